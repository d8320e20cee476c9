/*
 * Brings the transmittal forms up to date, from the menu or from a direct call. The layout list
 * and the drawing scales are refreshed first; the update then runs either in the form's window or
 * behind a temporary database switch.
 */
#include "dialogs/update_layout_info.h"

#include "framework/resource_strings.h"

#include "addon/event_records.h"

#include "register/records/folioset.h"

#include "dialogs/select_view_dlg.h"

using namespace Archi_frame;

namespace {
constexpr UInt16 main_menu = 32401;
constexpr Int16 menu_item = 6;
} // namespace

bool update_layout_info::on_menu_command(menu_event& event) {
    if (event.menu_id() != main_menu + language_offset || event.item_index() != menu_item) return false;
    update_transmittal_form(true);
    // The command counts as handled even if the update failed.
    return true;
}

bool update_layout_info::update_transmittal_form(bool bring_to_front) {
    folioset& reg = *folioset::instance();
    reg.layout_list(true);
    reg.refresh_drawing_scales();
    if (bring_to_front) {
        // Without a recorded window this runs the form set-up, which checks nothing about teamwork
        // members; the menu's own set-up checks them first.
        if (!reg.form_view().is_set()) {
            select_view_dlg& setup = *select_view_dlg::instance();
            if (setup.check_form_library_part()) setup.initialize_project(true);
            // False after the set-up too, so the result does not tell whether the set-up
            // succeeded.
            return false;
        }
        if (!show_form_window(reg)) return false;
        return select_view_dlg::instance()->update_transmittal_forms();
    }
    form_database_switch form(reg);
    if (!form.switched()) return false;
    const bool updated = select_view_dlg::instance()->update_transmittal_forms();
    // Called on its own line so that it also runs after a failed update; inside the && below it
    // would be skipped.
    const bool restored = form.restore();
    return updated && restored;
}
