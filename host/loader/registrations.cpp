/*
 * Turns user actions and host events into calls of the callbacks an add-on installed, and resolves
 * menu paths to the ids those calls need. A menu choice goes from find_menu_item, which compares
 * against the texts menu_item_paths builds from the add-on's resources, to post_menu_command. The
 * posting functions read the registrations in the global state and answer APIERR_GENERAL when no
 * callback is there, a code a callback could answer too.
 */
#include "host/loader/registrations.h"

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/menu_item_ref.h"
#include "platform/gsroot/rs.h"

#include "host/host_state.h"

namespace host {
namespace {

registrations& registered() {
    return state().registered;
}

std::string host_menu_of_position(Int32 position) {
    switch (position) {
    case API_MenuPositionPalettes:
        return "Window/Palettes";
    default:
        return "Add-Ons";
    }
}

} // namespace

std::vector<std::string> menu_item_paths(const menu_registration& menu) {
    std::vector<std::string> paths;
    const RS_resources* resources = RSGetResources(state().addon_resource_module);
    if (resources == nullptr) return paths;
    auto it = resources->localised_strings.find(menu.strings);
    if (it == resources->localised_strings.end()) return paths;
    const auto& strings = it->second;
    std::size_t first_item = 0;
    std::string prefix;
    if (menu.position == 0) {
        // The prefix reads the first two strings, so a table with fewer gives no paths at all.
        if (strings.size() < 2) return paths;
        prefix = strings[0] + "/" + strings[1];
        first_item = 2;
    } else {
        prefix = host_menu_of_position(menu.position);
    }
    for (std::size_t i = first_item; i < strings.size(); ++i)
        paths.push_back(prefix + "/" + strings[i]);
    return paths;
}

bool find_menu_item(const std::string& path, Int16& menu_strings, Int16& item_index) {
    for (const auto& menu : registered().menus) {
        const auto paths = menu_item_paths(menu);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (paths[i] != path) continue;
            menu_strings = menu.strings;
            // Separators keep their place in the list and are counted: with the strings Title,
            // Sub, Open, "-", Close, the path Title/Sub/Close is found at i = 2 and gets index 3.
            // If two menus hold the same path, the one registered first wins.
            item_index = Int16(i + 1);
            return true;
        }
    }
    return false;
}

bool menu_item_disabled(Int16 menu_strings, Int16 item_index) {
    const auto& flags = state().menu_item_flags;
    const auto it = flags.find({menu_strings, item_index});
    // An item without an entry in the map counts as enabled.
    return it != flags.end() && (it->second & API_MenuItemDisabled) != 0;
}

GSErrCode post_menu_command(Int16 menu_strings, Int16 item_index) {
    for (const auto& menu : registered().menus) {
        // A menu without a handler is passed over and the search goes on, so a later registration
        // with the same strings can still take the command.
        if (menu.strings != menu_strings || menu.handler == nullptr) continue;
        API_MenuParams params{};
        params.menu_res_id = UInt16(menu_strings);
        params.item_index = item_index;
        return menu.handler(&params);
    }
    return APIERR_GENERAL;
}

GSErrCode post_project_event(UInt32 notification, UInt32 parameter) {
    const auto& r = registered();
    // The mask is tested bit by bit: a mask of 6 lets notifications 2 and 4 through and stops 1.
    // The initial mask of 0 stops them all.
    if (r.project == nullptr || (r.project_mask & notification) == 0) return APIERR_GENERAL;
    return r.project(notification, parameter);
}

GSErrCode post_element_event(const API_NotifyElementType& notify) {
    const auto& r = registered();
    if (r.element_notification == nullptr) return APIERR_GENERAL;
    return r.element_notification(&notify);
}

GSErrCode post_view_event(const API_NotifyViewEventType& notify) {
    const auto& r = registered();
    // A view event must pass the mask and also carry the map id the callback was installed with.
    if (r.view == nullptr || (r.view_mask & notify.notification_kind) == 0 ||
        notify.map_id != UInt32(r.view_map))
        return APIERR_GENERAL;
    return r.view(&notify);
}

GSErrCode post_addon_command(UInt32 command, UInt32 version, UInt64 parameter_handle, UInt8 silent) {
    const auto& handlers = registered().command_handlers;
    // Command and version form one key, so a handler installed for version 1 is not called for
    // version 2.
    auto it = handlers.find({command, version});
    if (it == handlers.end() || it->second == nullptr) return APIERR_GENERAL;
    return it->second(parameter_handle, nullptr, silent);
}

GSErrCode post_module_data_merge(UInt32 mode, const void* first, const void* second, void* result) {
    const auto& r = registered();
    if (r.merge == nullptr) return APIERR_GENERAL;
    return r.merge(mode, 0, first, second, result);
}

GSErrCode post_save_old_format(Int32 file_type, void* module_data_table) {
    const auto& r = registered();
    if (r.save_old_format == nullptr) return APIERR_GENERAL;
    return r.save_old_format(file_type, module_data_table);
}

GSErrCode create_settings_page(Int32 refcon, void* tab_control, void* data, void** page) {
    const auto& r = registered();
    // On this return *page is not written, so the caller has to initialise it or check the answer
    // before using it.
    if (r.panel_create == nullptr) return APIERR_GENERAL;
    return r.panel_create(refcon, tab_control, data, page);
}

GSErrCode destroy_settings_page(Int32 refcon, void* page) {
    const auto& r = registered();
    if (r.panel_destroy == nullptr) return APIERR_GENERAL;
    return r.panel_destroy(refcon, page);
}

} // namespace host
