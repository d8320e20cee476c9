// Host operations on the add-on's menu items: their flags and texts.
#include "host/operations/menus.h"

#include <cstdio>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/menu_item_ref.h"

#include "host/host_state.h"

namespace host {

// Items are keyed by menu resource id and item index together. The registered menus are not
// consulted, so an item they lack also answers 0.
GSErrCode get_menu_item_flags(void* ref, void* flags, void*) {
    if (ref == nullptr || flags == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    auto& store = state().menu_item_flags;
    // A lookup with find adds no entry, so reading an item's flags leaves the store unchanged.
    auto it = store.find({item->menu_res_id, item->item_index});
    *static_cast<Int32*>(flags) = it == store.end() ? 0 : it->second;
    return NoError;
}

GSErrCode set_menu_item_flags(void* ref, void* flags, void*) {
    if (ref == nullptr || flags == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    // Replaces the whole word; a caller that wants to change one flag reads the word first and
    // writes it back.
    state().menu_item_flags[{item->menu_res_id, item->item_index}] = *static_cast<const Int32*>(flags);
    return NoError;
}

GSErrCode get_menu_item_text(void* ref, void* text, void*) {
    if (ref == nullptr || text == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    std::string value;
    // A text that was set wins over the registered one, even an empty text, because the test is
    // for the entry and not for its content.
    auto it = state().menu_item_texts.find({item->menu_res_id, item->item_index});
    if (it != state().menu_item_texts.end()) {
        value = it->second;
    } else {
        bool found = false;
        for (const auto& menu : state().registered.menus) {
            if (menu.strings != Int16(item->menu_res_id)) continue;
            const auto paths = menu_item_paths(menu);
            // Items count from 1: a menu with three paths takes 1 to 3, and an index outside ends
            // the call with an error.
            if (item->item_index < 1 || std::size_t(item->item_index) > paths.size()) return APIERR_GENERAL;
            const std::string& path = paths[std::size_t(item->item_index) - 1];
            // The text is the last step of the path: "Tools/Export/Plan" gives "Plan". Without a
            // slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken.
            value = path.substr(path.rfind('/') + 1);
            found = true;
        }
        if (!found) return APIERR_GENERAL;
    }
    // Writes at most 255 characters and the closing NUL; a longer text is cut.
    std::snprintf(static_cast<char*>(text), 256, "%s", value.c_str());
    return NoError;
}

GSErrCode set_menu_item_text(void* ref, void* text, void*) {
    if (ref == nullptr || text == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    state().menu_item_texts[{item->menu_res_id, item->item_index}] = static_cast<const char*>(text);
    return NoError;
}

} // namespace host
