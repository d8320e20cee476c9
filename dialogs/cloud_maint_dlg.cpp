/*
 * Lets the user pick a range of layouts and passes it to the installed cloud maintenance as a
 * rebuild or a delete of labels. The shared base presets the radio buttons from the state of the
 * register and the front window, and turns the final choice into two members. The derived dialogs
 * run themselves modally and, after OK, hand those members on, so the members mean something only
 * once the dialog has closed.
 */
#include "dialogs/cloud_maint_dlg.h"

#include "platform/acapi/records/project_info.h"

#include "framework/resource_strings.h"

#include "addon/event_records.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/release_record.h"

#include "dialogs/cloud_maintenance.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 rebuild_resource = 32434;
constexpr UInt16 delete_resource = 32435;
constexpr UInt16 cloud_menu = 32401;
constexpr Int16 rebuild_item = 8;
// No menu item has this index: the delete dialog is reached from no menu.
constexpr Int16 delete_item = -1;

enum item : Int16 {
    ok_button = 1,
    cancel_button = 2,
    current_radio = 4,
    transmitted_radio = 5,
    all_radio = 6,
    external_check = 7,
};

} // namespace

cloud_maintenace_base::cloud_maintenace_base(UInt16 resource_id) : Archi_dialog(resource_id, false) {}

bool cloud_maintenace_base::front_layout_known() {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    API_DatabaseInfo window;
    // The order of the tests matters: the plan must exist before it is asked for its window, and
    // the window record must be filled before its type code is read.
    if (plan == nullptr || !plan->get_current_window(window) || window.type_code != 5) return false;
    return folioset::instance()->find_layout_by_database(database_unid(window)) != nullptr;
}

bool cloud_maintenace_base::has_transmittal() {
    for (const issue_record& issue : folioset::instance()->issue_list())
        for (const release_record& release : issue.releases())
            if (!release.deleted()) return true;
    return false;
}

// Prefers the front layout, then the transmittal, then all layouts, and disables the choices that
// have no target, so the preselected radio is an enabled one. With an unknown front window and one
// release still standing, transmitted_radio is selected and just current_radio is disabled.
void cloud_maintenace_base::initialise(DGMessageData) {
    const bool transmitted = has_transmittal();
    if (front_layout_known()) {
        select_radio(current_radio);
        if (!transmitted) disable_item(transmitted_radio);
    } else if (transmitted) {
        select_radio(transmitted_radio);
        disable_item(current_radio);
    } else {
        select_radio(all_radio);
        disable_item(current_radio);
        disable_item(transmitted_radio);
    }
}

// Translates the checked radio into the scope number cloud_maintenance takes: transmitted_radio,
// item 5, becomes 1. With none of the three checked, scope keeps its previous value.
void cloud_maintenace_base::dialog_closed(UInt16) {
    switch (checked_radio(1)) {
    case current_radio:
        scope = 0;
        break;
    case transmitted_radio:
        scope = 1;
        break;
    case all_radio:
        scope = 2;
        break;
    default:
        break;
    }
    include_external = item_long(external_check) != 0 ? 1 : 0;
}

// The two buttons answer with their own number, which run compares with ok_button after the modal
// call.
Int16 cloud_maintenace_base::item_clicked(UInt16 item, DGMessageData data) {
    if (item == ok_button || item == cancel_button) return Int16(item);
    return Archi_dialog::item_clicked(item, data);
}

cloud_maint_rebuild_dlg::cloud_maint_rebuild_dlg()
    : cloud_maintenace_base(UInt16(rebuild_resource + language_offset)) {}

bool cloud_maint_rebuild_dlg::on_menu_command(menu_event& event) {
    if (event.menu_id() != cloud_menu + language_offset || event.item_index() != rebuild_item) return false;
    run();
    return true;
}

void cloud_maint_rebuild_dlg::run() {
    if (run_modal() != ok_button) return;
    guid_paged_array reserved;
    bool reservation_failed = false;
    // Scope and check box come from the members dialog_closed filled. The two reservation results
    // are demanded by the interface and not looked at here.
    cloud_maintenance::current().rebuild(scope, include_external != 0, reserved, reservation_failed);
}

cloud_maint_delete_dlg::cloud_maint_delete_dlg()
    : cloud_maintenace_base(UInt16(delete_resource + language_offset)) {}

bool cloud_maint_delete_dlg::on_menu_command(menu_event& event) {
    if (event.menu_id() != cloud_menu + language_offset || event.item_index() != delete_item) return false;
    run();
    return true;
}

void cloud_maint_delete_dlg::run() {
    if (run_modal() != ok_button) return;
    cloud_maintenance::current().remove(scope, include_external != 0);
}
