// Who answers the dialog manager's alerts: the host installs a driver that answers for its (scripted)
// user; without one the dialog manager answers by itself (see DGAlert).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/gsroot/gs_types.h"

namespace DG {

// One alert as the user sees it; a text that was passed as none is absent.
struct alert_request {
    Int16 kind = 0;
    std::optional<std::string> heading;
    std::optional<std::string> text;
    std::optional<std::string> help;
    std::array<std::optional<std::string>, 3> buttons;
};

class alert_driver {
public:
    virtual ~alert_driver() = default;
    // The number of the button pressed, 1 to 3.
    virtual Int16 answer_alert(const alert_request& alert) = 0;
};

// The driver is not owned; null removes it.
void set_alert_driver(alert_driver* driver);
alert_driver* current_alert_driver();

} // namespace DG
