// Host operations that register the add-on's menus, commands, tool and panel, and install its handlers.
#include "host/host_state.h"
#include "host/loader/registrations.h"
#include "host/operations/function_table.h"

namespace {

host::registrations& registered() {
    return host::state().registered;
}

// Handlers arrive as untyped pointers. The cast checks nothing, so each installer must name the
// exact function type with which the handler will be called.
template <typename Callback> Callback as(void* callback) {
    return reinterpret_cast<Callback>(callback);
}

} // namespace

GSErrCode host_op_register_menu(API_AddonToken, Int16 menu_strings, Int16 prompt_strings, Int32 position,
                                Int32 flags) {
    for (const auto& menu : registered().menus)
        if (menu.strings == menu_strings) return APIERR_GENERAL; // a menu is registered once
    // The handler starts out null and is filled in by host_op_install_menu_handler, which finds
    // the menu by its menu_strings; registering therefore has to come first.
    registered().menus.push_back({menu_strings, prompt_strings, position, flags, nullptr});
    return NoError;
}

// There is no check for duplicates: registering the same command and version twice leaves two
// entries.
GSErrCode host_op_register_addon_command(API_AddonToken, UInt32 command, UInt32 version) {
    registered().commands.emplace_back(command, version);
    return NoError;
}

// Panels are appended in the order of registration. The unnamed last argument is not kept.
GSErrCode host_op_register_settings_panel(API_AddonToken, Int32 refcon, Int32 element_type, UInt32 variation,
                                          Int16 title_strings, Int16 icon, Int32) {
    registered().panels.push_back({refcon, element_type, variation, title_strings, icon});
    return NoError;
}

// Only the named arguments are recorded; the others have no effect on the entry.
GSErrCode host_op_register_tool(API_AddonToken, UInt32 variation, Int16 library_part, Int32,
                                Int16 tool_strings, Int16 icon, Int16, Int32, Int32, Int16 descriptor) {
    registered().tools.push_back({variation, library_part, tool_strings, icon, descriptor});
    return NoError;
}

GSErrCode host_op_install_menu_handler(API_AddonToken, Int16 menu_strings, void* callback) {
    for (auto& menu : registered().menus) {
        if (menu.strings != menu_strings) continue;
        // Installing again for the same menu replaces the earlier handler.
        menu.handler = as<api_menu_callback>(callback);
        return NoError;
    }
    return APIERR_GENERAL; // no such menu was registered
}

// There is one slot for this handler, so a later call replaces the earlier one.
GSErrCode host_op_install_module_data_merge_handler(API_AddonToken, void* callback) {
    registered().merge = as<api_module_data_merge_callback>(callback);
    return NoError;
}

GSErrCode host_op_install_project_event_handler(API_AddonToken, UInt32 mask, void* callback) {
    // The mask is stored beside the callback and not applied here; a new call replaces both, so
    // the masks of two calls are not combined.
    registered().project_mask = mask;
    registered().project = as<api_project_event_callback>(callback);
    return NoError;
}

GSErrCode host_op_install_new_element_handler(API_AddonToken, const void* toolbox_item16, void* callback) {
    if (toolbox_item16 == nullptr) return APIERR_GENERAL;
    host::element_handler handler;
    // The item is copied, so the caller's pointer need only be valid during the call.
    handler.item = *static_cast<const API_ToolBoxItem*>(toolbox_item16);
    handler.handler = as<api_element_event_callback>(callback);
    // Appended, so several handlers can coexist, even for the same item.
    registered().new_element_handlers.push_back(handler);
    return NoError;
}

// A single slot, unlike the list for new elements: the last handler installed is the one that
// stays.
GSErrCode host_op_install_element_notification_handler(API_AddonToken, void* callback) {
    registered().element_notification = as<api_element_event_callback>(callback);
    return NoError;
}

// The mask, map and callback form one set and are replaced together.
GSErrCode host_op_install_view_event_handler(API_AddonToken, UInt32 mask, Int32 map_id, void* callback) {
    registered().view_mask = mask;
    registered().view_map = map_id;
    registered().view = as<api_view_event_callback>(callback);
    return NoError;
}

GSErrCode host_op_install_addon_command_handler(API_AddonToken, UInt32 command, UInt32 version,
                                                void* callback) {
    // The key is the pair, so versions 1 and 2 of a command can have separate handlers, while the
    // same pair again replaces its handler. Whether the command was registered is not checked.
    registered().command_handlers[{command, version}] = as<api_addon_command_callback>(callback);
    return NoError;
}

GSErrCode host_op_install_module_data_save_old_format_handler(API_AddonToken, void* callback) {
    registered().save_old_format = as<api_save_old_format_callback>(callback);
    return NoError;
}

// One refcon and one pair of callbacks are held, although panels themselves form a list; a second
// call replaces all three values.
GSErrCode host_op_install_settings_panel_handler(API_AddonToken, Int32 refcon, void* create_callback,
                                                 void* destroy_callback) {
    registered().panel_refcon = refcon;
    registered().panel_create = as<api_panel_create_callback>(create_callback);
    registered().panel_destroy = as<api_panel_destroy_callback>(destroy_callback);
    return NoError;
}
