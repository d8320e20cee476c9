// What the loaded add-on registered and installed with the host, and the host's side of posting events
// to it: each post calls the callback the add-on installed, as the user's action would.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/acapi/callbacks.h"

namespace host {

struct menu_registration {
    Int16 strings = 0;
    Int16 prompts = 0;
    Int32 position = 0;
    Int32 flags = 0;
    api_menu_callback handler = nullptr;
};

struct tool_registration {
    UInt32 variation = 0;
    Int16 library_part = 0;
    Int16 tool_strings = 0;
    Int16 icon = 0;
    Int16 descriptor = 0;
};

struct panel_registration {
    Int32 refcon = 0;
    Int32 element_type = 0;
    UInt32 variation = 0;
    Int16 title_strings = 0;
    Int16 icon = 0;
};

struct element_handler {
    API_ToolBoxItem item{};
    api_element_event_callback handler = nullptr;
};

struct registrations {
    std::vector<menu_registration> menus;
    std::vector<std::pair<UInt32, UInt32>> commands; // command, version
    std::vector<tool_registration> tools;
    std::vector<panel_registration> panels;
    api_module_data_merge_callback merge = nullptr;
    UInt32 project_mask = 0;
    api_project_event_callback project = nullptr;
    std::vector<element_handler> new_element_handlers;
    api_element_event_callback element_notification = nullptr;
    UInt32 view_mask = 0;
    Int32 view_map = 0;
    api_view_event_callback view = nullptr;
    std::map<std::pair<UInt32, UInt32>, api_addon_command_callback> command_handlers;
    api_save_old_format_callback save_old_format = nullptr;
    Int32 panel_refcon = 0;
    api_panel_create_callback panel_create = nullptr;
    api_panel_destroy_callback panel_destroy = nullptr;
};

// The texts of a registered menu, from the add-on's string table: "Title/Sub/Item" per item, in item
// order (item index from 1). Position 0 menus have two title strings, then items; others are items
// under the host's own menu of that position ("Window/Palettes" for 12). "-" items are separators.
std::vector<std::string> menu_item_paths(const menu_registration& menu);

// Finds a registered menu item by its path; false when there is none.
bool find_menu_item(const std::string& path, Int16& menu_strings, Int16& item_index);
// Whether the add-on has disabled the item ('SMIF'): a user cannot choose it then.
bool menu_item_disabled(Int16 menu_strings, Int16 item_index);

// Posting. Each answers the callback's answer, or APIERR_GENERAL when nothing is installed (or, for
// project events, when the installed mask leaves the notification out).
GSErrCode post_menu_command(Int16 menu_strings, Int16 item_index);
GSErrCode post_project_event(UInt32 notification, UInt32 parameter);
GSErrCode post_element_event(const API_NotifyElementType& notify);
GSErrCode post_view_event(const API_NotifyViewEventType& notify);
GSErrCode post_addon_command(UInt32 command, UInt32 version, UInt64 parameter_handle, UInt8 silent);
GSErrCode post_module_data_merge(UInt32 mode, const void* first, const void* second, void* result);
GSErrCode post_save_old_format(Int32 file_type, void* module_data_table);
GSErrCode create_settings_page(Int32 refcon, void* tab_control, void* data, void** page);
GSErrCode destroy_settings_page(Int32 refcon, void* page);

} // namespace host
