/*
 * Reads and changes the item records of open dialogs. A call looks up its dialog or item afresh in
 * the shared dialog manager, stops there when the lookup fails, and otherwise works on the record
 * in place. DGAppendDialogItem makes the records and hands out the numbers by which the other
 * calls find them. Moves and size changes all end in DGMoveGrowItem, which also carries the pages
 * of a tab control along.
 */
#include "platform/dg/dg_item.h"

#include <algorithm>

#include "platform/dg/dg_manager.h"

using DG::item_state;
using DG::detail::dg;

namespace {

item_state* find(Int16 dialog_id, Int16 item) {
    return dg().item(dialog_id, item);
}

// A range test: it holds as long as the type constants run without gaps from the button to the
// tree view.
bool known_type(Int16 type) {
    return type >= DG_ITM_BUTTON && type <= DG_ITM_TREEVIEW;
}

} // namespace

bool DGEnableItem(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    it->enabled = true;
    return true;
}

bool DGDisableItem(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    it->enabled = false;
    return true;
}

// A missing item answers 0 just as a disabled one does; DGIsItemVisible is the call that tells the
// two cases apart.
Int16 DGIsItemEnabled(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    return it != nullptr && it->enabled ? 1 : 0;
}

void DGSetFocus(Int16 dialog_id, Int16 item) {
    DG::dialog_state* d = dg().dialog(dialog_id);
    // The focus stays where it was when the dialog has no such item, so it is not pointed at a
    // missing one here.
    if (d != nullptr && find(dialog_id, item) != nullptr) d->focus = item;
}

bool DGRedrawItem(Int16 dialog_id, Int16 item) {
    DG::dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return false;
    if (item == 0) {
        // Item 0 stands for the whole dialog and succeeds even when the dialog has no items.
        for (item_state& it : d->items)
            ++it.redraws;
        return true;
    }
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    ++it->redraws;
    return true;
}

bool DGShowItem(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    it->visible = true;
    return true;
}

bool DGHideItem(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    it->visible = false;
    return true;
}

Int16 DGIsItemVisible(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return -1;
    return it->visible ? 1 : 0;
}

Int16 DGAppendDialogItem(Int16 dialog_id, Int16 type, Int16 subtype, Int16 value, Int16 left, Int16 top,
                         Int16 width, Int16 height) {
    DG::dialog_state* d = dg().dialog(dialog_id);
    // Item numbers are Int16, so 32767 is the last one that can be given out; a full dialog
    // answers 0 like an unknown type.
    if (d == nullptr || !known_type(type) || d->items.size() >= 32767) return 0;
    item_state it;
    // Numbers start at 1 and follow the order of appending: in a dialog with 4 items the new one
    // becomes 5.
    it.number = Int16(d->items.size() + 1);
    it.type = type;
    it.subtype = subtype;
    it.left = left;
    it.top = top;
    // The right and bottom edges lie just outside the item: left 10 and width 80 give right 90.
    it.right = Int16(left + width);
    it.bottom = Int16(top + height);
    it.visible = false;
    // A first value for the types that the switch below does not treat specially; limits are not
    // applied here.
    it.long_value = value;
    switch (type) {
    case DG_ITM_EDITTEXT:
        it.multi_line = (subtype & DG_ET_MULTILINE) != 0;
        it.read_only = (subtype & DG_ET_READONLY) != 0;
        break;
    case DG_ITM_LISTBOX: {
        it.multi_selection = (subtype & DG_LIST_MULTISELECT) != 0;
        // A new list gets one field that ends at the full width, so field 1 can be used before any
        // tab data is set. The list calls refuse a field number above the field count.
        DGListTabData whole;
        whole.end = width;
        it.tab_fields.push_back(whole);
        break;
    }
    case DG_ITM_LISTVIEW:
        it.multi_selection = (subtype & DG_LIST_MULTISELECT) != 0;
        break;
    case DG_ITM_TREEVIEW:
        it.multi_selection = (subtype & DG_LIST_MULTISELECT) != 0;
        // The root node exists from the start, under its own key, before any other node is added.
        it.nodes[DG_TVI_ROOT] = DG::tree_node{};
        break;
    case DG_ITM_POPUP:
    case DG_ITM_PUSHMENU:
    case DG_ITM_TABCONTROL:
        // The passed value is dropped: these types hold a selected entry or page, and a new item
        // starts with none, which is 0.
        it.long_value = 0;
        break;
    case DG_ITM_CHECKBOX:
    case DG_ITM_RADIOBUTTON:
        // Any value other than 0 counts as checked and is stored as 1. The other radios of a group
        // are not cleared here, as DGSelectRadio does.
        it.long_value = value != 0 ? 1 : 0;
        break;
    default:
        break;
    }
    d->items.push_back(std::move(it));
    // The record has been moved into the list, so the answer is taken from the new size, which
    // equals the number given above.
    return Int16(d->items.size());
}

bool DGMoveItem(Int16 dialog_id, Int16 item, Int16 dx, Int16 dy) {
    return DGMoveGrowItem(dialog_id, item, dx, dy, 0, 0);
}

bool DGGrowItem(Int16 dialog_id, Int16 item, Int16 dw, Int16 dh) {
    return DGMoveGrowItem(dialog_id, item, 0, 0, dw, dh);
}

bool DGMoveGrowItem(Int16 dialog_id, Int16 item, Int16 dx, Int16 dy, Int16 dw, Int16 dh) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    // The offsets move all four edges, while the size changes touch the right and bottom ones
    // alone: left 10 and right 50 with dx 5 and dw 20 become 15 and 75.
    it->left = Int16(it->left + dx);
    it->top = Int16(it->top + dy);
    it->right = Int16(it->right + dx + dw);
    it->bottom = Int16(it->bottom + dy + dh);
    // Tab pages follow their tab control.
    if (it->type == DG_ITM_TABCONTROL)
        if (DG::dialog_state* d = dg().dialog(dialog_id))
            for (Int16 page_id : it->pages)
                if (DG::dialog_state* page = dg().dialog(page_id)) {
                    // A page is a dialog of its own, placed by adding the control's offset to the
                    // parent's place: a parent at x 100 and a control at left 15 put the page at
                    // 115. Pages that are no longer open are skipped.
                    page->x = Int16(d->x + it->left);
                    page->y = Int16(d->y + it->top);
                    page->width = it->width();
                    page->height = it->height();
                }
    return true;
}

void DGBeginMoveGrowItems(Int16 dialog_id) {
    if (DG::dialog_state* d = dg().dialog(dialog_id)) ++d->move_grow_depth;
}

bool DGEndMoveGrowItems(Int16 dialog_id) {
    DG::dialog_state* d = dg().dialog(dialog_id);
    // An end without an open bracket is refused, which keeps the depth from falling below 0.
    if (d == nullptr || d->move_grow_depth == 0) return false;
    --d->move_grow_depth;
    // Each closed bracket counts, inner ones too: two nested pairs add 2.
    ++d->move_grow_brackets;
    return true;
}

bool DGGetItemRect(Int16 dialog_id, Int16 item, Int16* left, Int16* top, Int16* right, Int16* bottom) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    // Each output may be null when the caller does not need that edge.
    if (left) *left = it->left;
    if (top) *top = it->top;
    if (right) *right = it->right;
    if (bottom) *bottom = it->bottom;
    return true;
}

bool DGSetItemText(Int16 dialog_id, Int16 item, const char* text) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    // A null text clears the item's text.
    DG::detail::set_text_value(*it, text != nullptr ? text : "");
    return true;
}

Int32 DGGetItemText(Int16 dialog_id, Int16 item, char* buffer, Int32 size) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) {
        // The buffer is terminated even when there is no such item, so the caller can read it as
        // an empty text without testing the answer.
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return 0;
    }
    return DG::detail::copy_text(it->text, buffer, size);
}

bool DGSetItemFont(Int16 dialog_id, Int16 item, Int16 font) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    it->font = font;
    return true;
}

Int32 DGGetItemValLong(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    return it != nullptr ? it->long_value : 0;
}

void DGSetItemValLong(Int16 dialog_id, Int16 item, Int32 value) {
    item_state* it = find(dialog_id, item);
    // The dialog is used without a test of its own, because an item can be found only in an open
    // dialog.
    if (it != nullptr) DG::detail::set_long_value(*dg().dialog(dialog_id), *it, value);
}

bool DGSetItemMinLong(Int16 dialog_id, Int16 item, Int32 value) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr || (it->type != DG_ITM_INTEDIT && it->type != DG_ITM_DATE)) return false;
    it->long_min = value;
    // std::clamp needs a lower bound that is not above the upper one, hence the std::max. With a
    // maximum of 10, a new minimum of 20 makes both bounds 20 and the value 20; the stored maximum
    // stays 10.
    it->long_value = std::clamp(it->long_value, it->long_min, std::max(it->long_min, it->long_max));
    return true;
}

bool DGSetItemMaxLong(Int16 dialog_id, Int16 item, Int32 value) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr || (it->type != DG_ITM_INTEDIT && it->type != DG_ITM_DATE)) return false;
    it->long_max = value;
    // A maximum below the minimum gives way to it: minimum 5 and maximum 3 leave the value at 5.
    // Callers that change both limits may thus see the value move at the first call.
    it->long_value = std::clamp(it->long_value, it->long_min, std::max(it->long_min, it->long_max));
    return true;
}

double DGGetItemValDouble(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    return it != nullptr ? it->real_value : 0.0;
}

bool DGSetItemValDouble(Int16 dialog_id, Int16 item, double value) {
    item_state* it = find(dialog_id, item);
    return it != nullptr && DG::detail::set_real_value(*it, value);
}

bool DGSetItemMinDouble(Int16 dialog_id, Int16 item, double value) {
    item_state* it = dg().item(dialog_id, item, DG_ITM_REALEDIT);
    if (it == nullptr) return false;
    it->real_min = value;
    // The same rule as for integer limits: a minimum above the maximum wins, and the value moves
    // to it at once.
    it->real_value = std::clamp(it->real_value, it->real_min, std::max(it->real_min, it->real_max));
    return true;
}

bool DGSetItemMaxDouble(Int16 dialog_id, Int16 item, double value) {
    item_state* it = dg().item(dialog_id, item, DG_ITM_REALEDIT);
    if (it == nullptr) return false;
    it->real_max = value;
    it->real_value = std::clamp(it->real_value, it->real_min, std::max(it->real_min, it->real_max));
    return true;
}

Int16 DGGetCheckedRadio(Int16 dialog_id, Int16 group) {
    DG::dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return -1;
    // The items are searched in number order, and the first checked radio of the group is the
    // answer.
    for (const item_state& it : d->items)
        if (it.type == DG_ITM_RADIOBUTTON && it.radio_group == group && it.long_value != 0) return it.number;
    return -1;
}

bool DGSelectRadio(Int16 dialog_id, Int16 item) {
    item_state* it = dg().item(dialog_id, item, DG_ITM_RADIOBUTTON);
    return it != nullptr && DG::detail::set_long_value(*dg().dialog(dialog_id), *it, 1);
}

void DGSetItemImageId(Int16 dialog_id, Int16 item, Int16 image_id) {
    if (item_state* it = find(dialog_id, item)) it->image_id = image_id;
}

Int16 DGGetItemImageId(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    return it != nullptr ? it->image_id : 0;
}

bool DGSetItemImage(Int16 dialog_id, Int16 item, DGImageValue image) {
    item_state* it = find(dialog_id, item);
    if (it == nullptr) return false;
    it->image = image;
    return true;
}

DGImageValue DGGetItemImage(Int16 dialog_id, Int16 item) {
    item_state* it = find(dialog_id, item);
    return it != nullptr ? it->image : 0;
}
