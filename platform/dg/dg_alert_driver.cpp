/*
 * Holds one unowned driver pointer for the whole program, null until a driver is set.
 */
#include "platform/dg/dg_alert_driver.h"

namespace DG {
namespace {

alert_driver* installed = nullptr;

} // namespace

void set_alert_driver(alert_driver* driver) {
    installed = driver;
}

alert_driver* current_alert_driver() {
    return installed;
}

} // namespace DG
