/*
 * Reads and changes the entries of pop-ups and push menus, which both keep them in their
 * item_state. Each call looks the item up afresh by dialog, number and type, and a failed lookup
 * ends in false, 0 or an empty text. The selection is long_value, a 1-based entry number with 0
 * for none, so inserting and deleting must adjust it to stay on the same entry.
 */
#include "platform/dg/dg_popup.h"

#include "platform/dg/dg_manager.h"

using DG::item_state;
using DG::popup_entry;
using DG::detail::dg;
using DG::detail::index_of;

namespace {

item_state* popup(Int16 dialog_id, Int16 item) {
    return dg().item(dialog_id, item, DG_ITM_POPUP);
}

// Passes a null item through, so callers can nest the lookup and check once. The pointer is into
// the vector and does not outlast an insertion or deletion.
popup_entry* entry(item_state* it, Int16 index) {
    if (it == nullptr) return nullptr;
    Int32 at = index_of(index, it->entries.size());
    return at < 0 ? nullptr : &it->entries[std::size_t(at)];
}

bool select(item_state* it, Int16 index) {
    if (it == nullptr) return false;
    Int32 at = index_of(index, it->entries.size());
    if (at < 0) return false;
    // With four entries, index -1 becomes position 3 and is stored as 4. A refused index leaves
    // the old selection.
    it->long_value = at + 1;
    return true;
}

} // namespace

Int16 DGPopUpGetItemCount(Int16 dialog_id, Int16 item) {
    item_state* it = popup(dialog_id, item);
    return it != nullptr ? Int16(it->entries.size()) : 0;
}

Int16 DGPopUpGetSelected(Int16 dialog_id, Int16 item) {
    item_state* it = popup(dialog_id, item);
    return it != nullptr ? Int16(it->long_value) : 0;
}

bool DGPopUpSelectItem(Int16 dialog_id, Int16 item, Int16 index) {
    return select(popup(dialog_id, item), index);
}

bool DGPopUpInsertItem(Int16 dialog_id, Int16 item, Int16 index) {
    item_state* it = popup(dialog_id, item);
    // Counts and indices travel as Int16, whose largest value is 32767.
    if (it == nullptr || it->entries.size() >= 32767) return false;
    std::size_t count = it->entries.size();
    // Unlike the other calls, this one accepts one past the end: with three entries, both 4 and -1
    // append.
    if (index != -1 && (index < 1 || std::size_t(index) > count + 1)) return false;
    std::size_t at = index == -1 ? count : std::size_t(index) - 1;
    it->entries.insert(it->entries.begin() + std::ptrdiff_t(at), popup_entry{});
    // With nothing selected, entry 1 becomes the selection. Otherwise, with entry 2 selected,
    // inserting at 2 moves the selection to 3, while inserting at 3 leaves it.
    if (it->long_value == 0)
        it->long_value = 1;
    else if (Int32(at) < it->long_value)
        ++it->long_value;
    return true;
}

bool DGPopUpDeleteItem(Int16 dialog_id, Int16 item, Int16 index) {
    item_state* it = popup(dialog_id, item);
    if (it == nullptr) return false;
    Int32 at = index_of(index, it->entries.size());
    if (at < 0) return false;
    it->entries.erase(it->entries.begin() + at);
    // With entry 3 of 4 selected, deleting entry 1 moves the selection to 2, the same entry.
    // Deleting entry 3 itself keeps the number, now the former entry 4; deleting a selected last
    // entry selects the one before, or 0 when none is left.
    if (at + 1 < it->long_value || it->long_value > Int32(it->entries.size())) --it->long_value;
    if (it->long_value == 0 && !it->entries.empty()) it->long_value = 1;
    return true;
}

bool DGPopUpSetItemText(Int16 dialog_id, Int16 item, Int16 index, const char* text) {
    popup_entry* e = entry(popup(dialog_id, item), index);
    if (e == nullptr) return false;
    e->text = text != nullptr ? text : "";
    return true;
}

Int32 DGPopUpGetItemText(Int16 dialog_id, Int16 item, Int16 index, char* buffer, Int32 size) {
    // A missing entry is answered as an empty text, through the same buffer rules.
    popup_entry* e = entry(popup(dialog_id, item), index);
    return DG::detail::copy_text(e != nullptr ? e->text : std::string(), buffer, size);
}

bool DGPopUpSetItemUserData(Int16 dialog_id, Int16 item, Int16 index, DGUserData user_data) {
    popup_entry* e = entry(popup(dialog_id, item), index);
    if (e == nullptr) return false;
    e->user_data = user_data;
    return true;
}

DGUserData DGPopUpGetItemUserData(Int16 dialog_id, Int16 item, Int16 index) {
    popup_entry* e = entry(popup(dialog_id, item), index);
    return e != nullptr ? e->user_data : 0;
}

bool DGPopUpSetItemIconId(Int16 dialog_id, Int16 item, Int16 index, Int16 icon) {
    popup_entry* e = entry(popup(dialog_id, item), index);
    if (e == nullptr) return false;
    e->icon = icon;
    return true;
}

Int16 DGPopUpGetItemIconId(Int16 dialog_id, Int16 item, Int16 index) {
    popup_entry* e = entry(popup(dialog_id, item), index);
    return e != nullptr ? e->icon : 0;
}

// Only the type in the lookup differs from the pop-up calls, so a pop-up's number answers 0 here.
Int16 DGPushMenuGetItemCount(Int16 dialog_id, Int16 item) {
    item_state* it = dg().item(dialog_id, item, DG_ITM_PUSHMENU);
    return it != nullptr ? Int16(it->entries.size()) : 0;
}

Int16 DGPushMenuGetSelected(Int16 dialog_id, Int16 item) {
    item_state* it = dg().item(dialog_id, item, DG_ITM_PUSHMENU);
    return it != nullptr ? Int16(it->long_value) : 0;
}

bool DGPushMenuSelectItem(Int16 dialog_id, Int16 item, Int16 index) {
    return select(dg().item(dialog_id, item, DG_ITM_PUSHMENU), index);
}
