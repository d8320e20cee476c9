/*
 * Brings in the complete tab page type that deleting a held page needs.
 */
#include "platform/tbui/tbui.h"

#include "platform/dg/dg_tab_page.h"

namespace TBUI {

APIToolUIPanel::~APIToolUIPanel() {
    delete tab_page;
}

} // namespace TBUI
