/*
 * Turns the host's project notifications into work on the register and the preferences, and routes
 * two add-on commands. Each project task compares the notification with the codes it serves and
 * ignores the rest. Open, save and receive go through installed_project_events(), so a double can
 * stand in for them; close and send call folioset directly. The command task answers true once it
 * has passed a command on.
 */
#include "shell/trap_tasks.h"

#include "platform/acapi/notification_codes.h"

#include "host_calls/module_codes.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "register/drawing/back_reference.h"
#include "register/records/folioset.h"
#include "register/records/preference_data.h"

#include "clouds/cloud_manager.h"

#include "shell/language_offset.h"
#include "shell/project_events.h"

namespace Archi_frame {
namespace {

constexpr Int16 transmittal_item = 4;
constexpr Int16 annotate_item = 10;

void execute_clud_command(addon_command_event& event) {
    cloud_manager::instance().execute_clud_command(event);
}

void enable_register_items() {
    // The menu's resource id moves with the language: an offset of 2 would give 32403. The item
    // numbers stay the same in every language.
    const UInt16 menu = UInt16(32401 + language_offset);
    the_application.enable_menu_item(menu, transmittal_item, true);
    the_application.enable_menu_item(menu, annotate_item, true);
}

} // namespace

bool trap_open_event::on_project_event(project_event& event) {
    const UInt32 code = event.notification;
    // A new project takes the same path as an opened one except for loading: its items are enabled
    // and the preferences reloaded, but the register reads nothing.
    if (code != api_project_event::new_project && code != api_project_event::new_and_reset &&
        code != api_project_event::open)
        return false;
    enable_register_items();
    if (code == api_project_event::open) {
        if (the_application.is_teamwork_project())
            installed_project_events().open_teamwork_project();
        else
            installed_project_events().load_and_report();
    }
    // Runs for all three codes, and on an open only after the register has been loaded.
    reload_preference_data();
    return false;
}

bool trap_save_event::on_project_event(project_event& event) {
    const UInt32 code = event.notification;
    // The second comparison doubles as the argument: pre_save passes false and save_done passes
    // true. Both halves must reach the same events object, since it remembers the first to judge
    // the second.
    if (code == api_project_event::pre_save || code == api_project_event::save_done)
        installed_project_events().save_event(code == api_project_event::save_done);
    return false;
}

bool trap_close_event::on_project_event(project_event& event) {
    if (event.notification == api_project_event::close) folioset::instance()->close_project();
    return false;
}

bool trap_send_event::on_project_event(project_event& event) {
    if (event.notification == api_project_event::teamwork_send) folioset::instance()->mark_sent();
    return false;
}

bool trap_receive_event::on_project_event(project_event& event) {
    if (event.notification != api_project_event::teamwork_receive) return false;
    std::string reason;
    // load only returns the reason, unlike load_and_report, so the message is shown here. The
    // broadcast below follows a failed load too, so listeners hear of every receive.
    const bool loaded = installed_project_events().load(reason);
    if (!loaded) Archi_error("Error").show(reason);
    broadcast_event changed(broadcast_register_changed, 0);
    the_application.broadcast(&changed);
    return false;
}

bool trap_comm_event::on_addon_command(addon_command_event& event) {
    // Both known commands are claimed with true whatever their handlers did; the outcome travels
    // in the event, if anywhere.
    if (event.command_id == module_code::cloud_command) {
        execute_clud_command(event);
        return true;
    }
    if (event.command_id == module_code::back_reference_command) {
        // Only 'CLUD' has a host handler, so this branch serves a 'BAKR' that reaches the task another way.
        reference_manager::instance().on_back_reference_command(event);
        return true;
    }
    return false;
}

} // namespace Archi_frame
