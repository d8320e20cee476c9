#include "host/operations/requests.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/operations/input.h"
#include "host/operations/progress.h"
#include "host/user/user_controls.h"
#include "platform/acapi/records/menu_item_ref.h"

#include <cstdio>
#include <iterator>

namespace host {

GSErrCode dispatch_request(const selector_entry* begin, const selector_entry* end, UInt32 selector, void* p1,
                           void* p2, void* p3) {
    for (auto* entry = begin; entry != end; ++entry)
        if (entry->selector == selector) return entry->handler(p1, p2, p3);
    return APIERR_GENERAL;
}

namespace {

GSErrCode get_menu_item_flags(void* ref, void* flags, void*) {
    if (ref == nullptr || flags == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    auto& store = state().menu_item_flags;
    auto it = store.find({item->menu_res_id, item->item_index});
    *static_cast<Int32*>(flags) = it == store.end() ? 0 : it->second;
    return NoError;
}

GSErrCode set_menu_item_flags(void* ref, void* flags, void*) {
    if (ref == nullptr || flags == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    state().menu_item_flags[{item->menu_res_id, item->item_index}] = *static_cast<const Int32*>(flags);
    return NoError;
}

GSErrCode get_menu_item_text(void* ref, void* text, void*) {
    if (ref == nullptr || text == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    std::string value;
    auto it = state().menu_item_texts.find({item->menu_res_id, item->item_index});
    if (it != state().menu_item_texts.end()) {
        value = it->second;
    } else {
        bool found = false;
        for (const auto& menu : state().registered.menus) {
            if (menu.strings != Int16(item->menu_res_id)) continue;
            const auto paths = menu_item_paths(menu);
            if (item->item_index < 1 || std::size_t(item->item_index) > paths.size()) return APIERR_GENERAL;
            const std::string& path = paths[std::size_t(item->item_index) - 1];
            value = path.substr(path.rfind('/') + 1);
            found = true;
        }
        if (!found) return APIERR_GENERAL;
    }
    std::snprintf(static_cast<char*>(text), 256, "%s", value.c_str());
    return NoError;
}

GSErrCode set_menu_item_text(void* ref, void* text, void*) {
    if (ref == nullptr || text == nullptr) return APIERR_GENERAL;
    auto* item = static_cast<const API_MenuItemRef*>(ref);
    state().menu_item_texts[{item->menu_res_id, item->item_index}] = static_cast<const char*>(text);
    return NoError;
}

const selector_entry interface_selectors[] = {
    {four_char_code("GMIT"), get_menu_item_text},
    {four_char_code("SUCC"), set_up_user_control},
    {four_char_code("SMIT"), set_menu_item_text},
    {four_char_code("GMIF"), get_menu_item_flags},
    {four_char_code("SMIF"), set_menu_item_flags},
    {four_char_code("IPOI"), point_input},
    {four_char_code("ILIN"), line_input},
    {four_char_code("IARC"), arc_input},
    {four_char_code("IPOL"), polygon_input},
    {four_char_code("IPWD"), progress_open},
    {four_char_code("SPRP"), progress_set_phase},
    {four_char_code("IPRV"), progress_advance},
    {four_char_code("CANC"), progress_is_cancelled},
    {four_char_code("CPWD"), progress_close},
};

} // namespace
} // namespace host

GSErrCode host_op_interface_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(std::begin(host::interface_selectors), std::end(host::interface_selectors),
                                  selector, p1, p2, p3);
}
