#include "shell/trap_tasks.h"

#include "addon/archi_application.h"
#include "shell/language_offset.h"
#include "shell/project_events.h"
#include "dialog_base/notify.h"
#include "register/folioset.h"
#include "register/preference_data.h"

namespace Archi_frame {
namespace {

constexpr Int32 new_project = 0x1;
constexpr Int32 new_and_reset = 0x2;
constexpr Int32 project_open = 0x4;
constexpr Int32 pre_save = 0x8;
constexpr Int32 project_close = 0x20;
constexpr Int32 save_done = 0x80;
constexpr Int32 teamwork_send = 0x8000;
constexpr Int32 teamwork_receive = 0x10000;

constexpr Int16 transmittal_item = 4;
constexpr Int16 annotate_item = 10;

// The cloud manager is not part of the module yet: the command is taken and nothing is answered.
void execute_clud_command(addon_command_event&) {}

void enable_register_items() {
    const UInt16 menu = UInt16(32401 + language_offset);
    the_application.enable_menu_item(menu, transmittal_item, true);
    the_application.enable_menu_item(menu, annotate_item, true);
}

} // namespace

bool trap_open_event::on_project_event(project_event& event) {
    const Int32 code = Int32(event.notification);
    if (code != new_project && code != new_and_reset && code != project_open) return false;
    enable_register_items();
    if (code == project_open) {
        if (the_application.is_teamwork_project())
            installed_project_events().open_teamwork_project();
        else
            installed_project_events().load_and_report();
    }
    reload_preference_data();
    return false;
}

bool trap_save_event::on_project_event(project_event& event) {
    const Int32 code = Int32(event.notification);
    if (code == pre_save || code == save_done) installed_project_events().save_and_report();
    return false;
}

bool trap_close_event::on_project_event(project_event& event) {
    if (Int32(event.notification) == project_close) folioset::instance()->close_project();
    return false;
}

bool trap_send_event::on_project_event(project_event& event) {
    if (Int32(event.notification) == teamwork_send) folioset::instance()->mark_sent();
    return false;
}

bool trap_receive_event::on_project_event(project_event& event) {
    if (Int32(event.notification) != teamwork_receive) return false;
    std::string reason;
    const bool loaded = installed_project_events().load(reason);
    if (!loaded) Archi_error("Error").show(reason);
    broadcast_event changed(broadcast_register_changed, 0);
    the_application.broadcast(&changed);
    return false;
}

bool trap_comm_event::on_addon_command(addon_command_event& event) {
    if (event.command_id == four_char_code("CLUD")) {
        execute_clud_command(event);
        return true;
    }
    // 'BAKR' is registered but the host never routes it here: the back-reference store is not served.
    return event.command_id == four_char_code("BAKR");
}

} // namespace Archi_frame
