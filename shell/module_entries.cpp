/*
 * Connects the module to the host through a table of four entries: describe, register, initialize
 * and free. Each wrapper first checks that the host's functions are bound, then runs its body
 * inside shielded, which turns an exception into an error code. Initialize stores the host's
 * token, installs the seams, adds the tasks and hands over the callbacks; free takes the
 * application and seams down and clears the token last. Resource ids depend on the language
 * offset, so the bodies that use them set it first.
 */
#include "shell/module_entries.h"

#include <cstring>

#include "platform/acapi/callbacks.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/notification_codes.h"
#include "platform/acapi/records/menu_item_ref.h"
#include "platform/acapi/records/navigator_records.h"

#include "host_calls/host_calls.h"
#include "host_calls/host_scopes.h"
#include "host_calls/module_codes.h"

#include "addon/archi_application.h"
#include "addon/module_entry_count.h"

#include "dialog_base/archi_exception_dlg.h"

#include "shell/guarded_callbacks.h"
#include "shell/language_offset.h"
#include "shell/module_seams.h"
#include "shell/task_factory.h"

namespace Archi_frame {
namespace {

// Must equal the constant of the same name in guarded_callbacks.cpp: the panel callbacks compare
// the refcon they are given with that one, and a mismatch would make every page request refused.
constexpr Int32 cloud_panel_refcon = 2;

// With a language offset of 100, for example, 32401 becomes 32501.
UInt16 localised(UInt16 id) {
    return UInt16(id + language_offset);
}

// The cast drops the function's signature, so the compiler cannot notice a callback whose
// parameters differ from what the host passes.
void* callback(auto function) {
    return reinterpret_cast<void*>(function);
}

void install_new_element_handler(UInt32 element_type, UInt32 variation) {
    API_ToolBoxItem item{};
    item.element_type = element_type;
    item.variation = variation;
    host_install_new_element_handler(&item, callback(&element_event_callback));
}

seam<free_entry_probe> the_free_entry_probe;

// No exception may cross into the host: an entry that throws is shown in the internal-error dialog and
// answers a host error code.
template <typename Entry> GSErrCode shielded(Entry&& entry) {
    count_module_entry();
    try {
        return entry();
    } catch (...) {
        Archi_exception_dlg::show_current_exception();
        return APIERR_GENERAL;
    }
}

GSErrCode describe_entry(API_AddonToken, void* environment_record) {
    // Unbound, this entry answers 0, the same as for a record it does not fill in, while the other
    // three answer APIERR_REFUSEDENTRY.
    if (!host_binding::is_bound()) return 0;
    return shielded([&] { return describe_addon(environment_record); });
}

GSErrCode register_entry(API_AddonToken) {
    if (!host_binding::is_bound()) return APIERR_REFUSEDENTRY;
    return shielded([] { return register_addon_interface(); });
}

GSErrCode initialize_entry(API_AddonToken token) {
    if (!host_binding::is_bound()) return APIERR_REFUSEDENTRY;
    // Stored before the body runs, and kept even if the body fails; free_entry is what clears it.
    host_binding::set_token(token);
    return shielded([] { return initialize_addon(); });
}

GSErrCode free_entry(API_AddonToken) {
    if (!host_binding::is_bound()) return APIERR_REFUSEDENTRY;
    GSErrCode result = shielded([] {
        // Runs before any teardown, so a probe that throws leaves the application and the seams as
        // they were.
        if (free_entry_probe* probe = the_free_entry_probe.installed()) probe();
        return free_addon_data();
    });
    // Cleared after the shielded call rather than inside it, so the teardown still has the token
    // and a throw cannot skip this step.
    host_binding::set_token(nullptr);
    return result;
}

} // namespace

seam<free_entry_probe>& free_entry_probe_seam() {
    return the_free_entry_probe;
}

GSErrCode describe_addon(void* environment_record) {
    // The other seams wait for initialize_addon, but the language file's location is needed
    // already here to work out the offset. A location installed earlier is left in place.
    install_language_location();
    set_language_offset();
    auto* record = static_cast<API_EnvirParams*>(environment_record);
    // Returns before any field is written, though the language offset has been set by then.
    if (record == nullptr || record->request != 0) return 0;
    record->version = 6;
    record->flags = -1;
    // Named so that it lasts through both string reads; an unnamed temporary would end at once.
    const own_resources active;
    host_get_localised_string(record->name, sizeof record->name, Int16(localised(32400)), 1);
    host_get_localised_string(record->description, sizeof record->description, Int16(localised(32400)), 2);
    return 2;
}

GSErrCode register_addon_interface() {
    install_language_location();
    set_language_offset();
    host_table_call_13(0);
    host_table_call_15();
    host_register_menu(Int16(localised(32401)), 0, 0, 0);
    host_register_menu(Int16(localised(32402)), 0, API_MenuPositionPalettes, 0);
    host_register_addon_command(module_code::back_reference_command, 1);
    host_register_addon_command(module_code::cloud_command, 1);
    // The panel belongs to the cloud_tool variation of the object element, not to objects in
    // general.
    host_register_settings_panel(cloud_panel_refcon, api_object_element, module_code::cloud_tool,
                                 Int16(localised(32412)), 32421, 1); // the icon is the same in every language
    // The library parts the module's resources hold, the revision cloud tool's among them.
    host_register_builtin_library();
    // Only this last answer reaches the host; a failure of an earlier registration would not show
    // in it.
    return host_register_tool(module_code::cloud_tool, 32451, 0, Int16(localised(32411)), 32449, 32450, 1,
                              1371, 32436);
}

GSErrCode initialize_addon() {
    // Comes first because the language location is among these seams, and the offset on the next
    // line is taken from the language file.
    install_module_seams();
    set_language_offset();
    the_application.init("Velmoran Revisions", "Velmoran Revisions.apx");
    host_entry_hook(true);
    host_install_menu_handler(Int16(localised(32401)), callback(&menu_command_callback));
    host_install_menu_handler(Int16(localised(32402)), callback(&menu_command_callback));
    // Tasks are added in the order registration_order() gives, before the project, element and
    // view handlers are installed, so those events meet a full task list.
    for (task_kind kind : registration_order())
        the_application.add_task(make_task(kind), false);
    host_install_module_data_merge_handler(callback(&module_data_merge_callback));
    host_install_project_event_handler(api_project_event::installed_mask, callback(&project_event_callback));
    install_new_element_handler(api_placed_drawing_element, 0);
    install_new_element_handler(api_object_element, 0);
    host_install_element_notification_handler(callback(&element_event_callback));
    // A variation of its own, since the handler above covers object elements of variation 0. Both
    // lead to element_event_callback.
    install_new_element_handler(api_object_element, module_code::cloud_tool);
    host_install_view_event_handler(api_view_event::installed_mask, API_LayoutBookMap,
                                    callback(&view_event_callback));
    host_install_addon_command_handler(module_code::cloud_command, 1, callback(&addon_command_callback));
    GSErrCode result = host_install_module_data_save_old_format_handler(callback(&save_old_format_callback));
    // The revision-cloud tool's panel object is made by the cloud subsystem; until then the host is
    // told no page can be made.
    result =
        host_install_settings_panel_handler(cloud_panel_refcon, callback(&settings_panel_create_callback),
                                            callback(&settings_panel_destroy_callback));
    return result;
}

GSErrCode free_addon_data() {
    // The application exits while every seam is still installed, so its tasks can use them to the
    // end.
    the_application.exit();
    // The environment goes while its maker is still installed.
    the_application.drop_environment();
    uninstall_module_seams();
    // Throws with the names of the seams still installed; under free_entry that is shown to the
    // user and answered with APIERR_GENERAL.
    check_no_seam_left();
    return 0;
}

} // namespace Archi_frame

// The fields are filled by position. The register, initialize and free entries have the same type,
// so swapping them would compile and make the host call the wrong one.
API_EntryTable module_entry_table() {
    return API_EntryTable{api_entry_table_version,      &Archi_frame::describe_entry,
                          &Archi_frame::register_entry, &Archi_frame::initialize_entry,
                          &Archi_frame::free_entry,     api_entry_table_trailer};
}
