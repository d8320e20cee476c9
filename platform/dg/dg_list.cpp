/*
 * Works on the rows, fields and cells of list box items; an item of another type is treated like a
 * missing one. Fields belong to the list and are shared by its rows, while each row holds its own
 * cells, made when one is first written. Rows and fields count from 1 in the calls and from 0 in
 * the containers. The calls that take a row go through row_of, and the cell calls through cell_of
 * on top of it, so most range checks sit in those two helpers.
 */
#include "platform/dg/dg_list.h"

#include "platform/dg/dg_manager.h"

using DG::item_state;
using DG::list_cell;
using DG::list_row;
using DG::detail::dg;
using DG::detail::index_of;

namespace {

item_state* list(Int16 dialog_id, Int16 item) {
    return dg().item(dialog_id, item, DG_ITM_LISTBOX);
}

list_row* row_of(item_state* it, Int16 row) {
    // A null item is accepted, so callers can pass the result of list() straight in and test once.
    if (it == nullptr) return nullptr;
    Int32 at = index_of(row, it->rows.size());
    return at < 0 ? nullptr : &it->rows[std::size_t(at)];
}

// The cell of an existing row and field, made when it was never set; null for none.
list_cell* cell_of(Int16 dialog_id, Int16 item, Int16 row, Int16 field, bool make) {
    item_state* it = list(dialog_id, item);
    list_row* r = row_of(it, row);
    // The list's field count sets the range, not the number of cells the row holds, which may be
    // smaller.
    if (r == nullptr || field < 1 || std::size_t(field) > it->tab_fields.size()) return nullptr;
    if (r->cells.size() < std::size_t(field)) {
        if (!make) return nullptr;
        // Cells are made up to the wanted field: writing field 3 of a row with 1 cell gives it 3,
        // with field 2 in its default state. Reads pass false for make and so leave the row as it
        // was.
        r->cells.resize(std::size_t(field));
    }
    return &r->cells[std::size_t(field) - 1];
}

} // namespace

bool DGListInsertItem(Int16 dialog_id, Int16 item, Int16 row) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr || it->rows.size() >= 32767) return false;
    std::size_t count = it->rows.size();
    // With 4 rows, 1 to 5 and -1 are accepted, where 5 and -1 both append; 0 is refused. Later
    // rows move down by one, so row numbers kept by a caller shift.
    if (row != -1 && (row < 1 || std::size_t(row) > count + 1)) return false;
    std::size_t at = row == -1 ? count : std::size_t(row) - 1;
    it->rows.insert(it->rows.begin() + std::ptrdiff_t(at), list_row{});
    return true;
}

bool DGListDeleteItem(Int16 dialog_id, Int16 item, Int16 row) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr) return false;
    // Row 0 empties the whole list and succeeds even when it has no rows.
    if (row == 0) {
        it->rows.clear();
        return true;
    }
    Int32 at = index_of(row, it->rows.size());
    if (at < 0) return false;
    it->rows.erase(it->rows.begin() + at);
    return true;
}

Int16 DGListGetItemCount(Int16 dialog_id, Int16 item) {
    item_state* it = list(dialog_id, item);
    // DGListInsertItem stops at 32767 rows, which keeps the count within Int16.
    return it != nullptr ? Int16(it->rows.size()) : 0;
}

Int16 DGListGetItemWidth(Int16 dialog_id, Int16 item) {
    item_state* it = list(dialog_id, item);
    return it != nullptr ? it->width() : 0;
}

bool DGListSetTabData(Int16 dialog_id, Int16 item, Int16 count, const DGListTabData* fields) {
    item_state* it = list(dialog_id, item);
    // A count of 0 is accepted, also with null fields; the cell calls then refuse each field until
    // new ones are set.
    if (it == nullptr || count < 0 || (count > 0 && fields == nullptr)) return false;
    it->tab_fields.assign(fields, fields + count);
    return true;
}

bool DGListSetTabFieldCount(Int16 dialog_id, Int16 item, Int16 count) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr || count < 1) return false;
    // Fields that remain keep their tab data, and added ones start with the defaults.
    it->tab_fields.resize(std::size_t(count));
    // Cells of removed fields are dropped, so their texts and icons do not come back when the
    // count grows again.
    for (list_row& r : it->rows)
        if (r.cells.size() > std::size_t(count)) r.cells.resize(std::size_t(count));
    return true;
}

bool DGListSetTabItemText(Int16 dialog_id, Int16 item, Int16 row, Int16 field, const char* text) {
    list_cell* c = cell_of(dialog_id, item, row, field, true);
    if (c == nullptr) return false;
    c->text = text != nullptr ? text : "";
    return true;
}

Int32 DGListGetTabItemText(Int16 dialog_id, Int16 item, Int16 row, Int16 field, char* buffer, Int32 size) {
    list_cell* c = cell_of(dialog_id, item, row, field, false);
    // A cell that was never set, or a row or field that does not exist, reads as the empty text.
    return DG::detail::copy_text(c != nullptr ? c->text : std::string(), buffer, size);
}

bool DGListSetTabItemIconId(Int16 dialog_id, Int16 item, Int16 row, Int16 field, Int16 icon) {
    list_cell* c = cell_of(dialog_id, item, row, field, true);
    if (c == nullptr) return false;
    c->icon = icon;
    return true;
}

Int16 DGListGetTabItemIconId(Int16 dialog_id, Int16 item, Int16 row, Int16 field) {
    list_cell* c = cell_of(dialog_id, item, row, field, false);
    return c != nullptr ? c->icon : 0;
}

Int16 DGListGetSelected(Int16 dialog_id, Int16 item, Int16 from) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr) return 0;
    // The search includes the row `from` itself, so a caller walks a multiple selection by passing
    // the last answer plus 1. With rows 2 and 5 selected, from 1 gives 2, from 3 gives 5 and from
    // 6 gives 0.
    for (std::size_t r = from < 1 ? 0 : std::size_t(from) - 1; r < it->rows.size(); ++r)
        if (it->rows[r].selected) return Int16(r + 1);
    return 0;
}

bool DGListSelectItem(Int16 dialog_id, Int16 item, Int16 row) {
    item_state* it = list(dialog_id, item);
    list_row* r = row_of(it, row);
    // Tested before anything is cleared, so a wrong row number leaves the old selection in place.
    if (r == nullptr) return false;
    // A single-selection list drops the earlier selection first; with multiple selection the row
    // is added to it.
    if (!it->multi_selection)
        for (list_row& other : it->rows)
            other.selected = false;
    r->selected = true;
    return true;
}

Int16 DGListGetSelCount(Int16 dialog_id, Int16 item) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr) return 0;
    Int16 n = 0;
    for (const list_row& r : it->rows)
        n = Int16(n + (r.selected ? 1 : 0));
    return n;
}

bool DGListSetItemStatus(Int16 dialog_id, Int16 item, Int16 row, Int16 status) {
    list_row* r = row_of(list(dialog_id, item), row);
    if (r == nullptr) return false;
    r->status = status;
    return true;
}

Int16 DGListGetItemStatus(Int16 dialog_id, Int16 item, Int16 row) {
    list_row* r = row_of(list(dialog_id, item), row);
    return r != nullptr ? r->status : 0;
}

bool DGListSetItemUserData(Int16 dialog_id, Int16 item, Int16 row, DGUserData user_data) {
    list_row* r = row_of(list(dialog_id, item), row);
    if (r == nullptr) return false;
    r->user_data = user_data;
    return true;
}

DGUserData DGListGetItemUserData(Int16 dialog_id, Int16 item, Int16 row) {
    list_row* r = row_of(list(dialog_id, item), row);
    return r != nullptr ? r->user_data : 0;
}

bool DGListSetItemBackgroundColor(Int16 dialog_id, Int16 item, Int16 row, UInt16 red, UInt16 green,
                                  UInt16 blue) {
    list_row* r = row_of(list(dialog_id, item), row);
    if (r == nullptr) return false;
    r->background = DG::colour{red, green, blue};
    return true;
}

bool DGListSetItemStyle(Int16 dialog_id, Int16 item, Int16 row, Int16 style) {
    list_row* r = row_of(list(dialog_id, item), row);
    if (r == nullptr) return false;
    r->style = style;
    return true;
}

bool DGListDisableDraw(Int16 dialog_id, Int16 item) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr) return false;
    // A counter, not a flag: drawing that was disabled twice must be enabled twice.
    ++it->draw_disabled;
    return true;
}

bool DGListEnableDraw(Int16 dialog_id, Int16 item) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr) return false;
    // An extra call is harmless to the count, which stays at 0, and still answers true.
    if (it->draw_disabled > 0) --it->draw_disabled;
    return true;
}

bool DGListRedrawItem(Int16 dialog_id, Int16 item, Int16 row) {
    item_state* it = list(dialog_id, item);
    if (it == nullptr) return false;
    // Row 0 counts a redraw for each row of the list.
    if (row == 0) {
        for (list_row& r : it->rows)
            ++r.redraws;
        return true;
    }
    list_row* r = row_of(it, row);
    if (r == nullptr) return false;
    ++r->redraws;
    return true;
}

bool DGListSetDialItemOnTabField(Int16 dialog_id, Int16 item, Int16 field, Int16 dial_item) {
    item_state* it = list(dialog_id, item);
    // The list cannot be placed on itself, since that would overwrite the rectangle the place is
    // computed from.
    if (it == nullptr || dial_item == item || field < 1 || std::size_t(field) > it->tab_fields.size())
        return false;
    // The row is not passed in: the first selected one is used, so a row has to be selected before
    // this call.
    const Int16 row = DGListGetSelected(dialog_id, item, 1);
    item_state* placed = dg().item(dialog_id, dial_item);
    if (row == 0 || placed == nullptr) return false;
    const DGListTabData& tab = it->tab_fields[std::size_t(field) - 1];
    // Field edges are measured from the list's left edge: a list at left 20 with a field from 30
    // to 90 puts the item at 50 to 110.
    placed->left = Int16(it->left + tab.begin);
    placed->right = Int16(it->left + tab.end);
    // Row 1 starts at the list's top edge, and row 3 lies two row heights below it.
    placed->top = Int16(it->top + (row - 1) * DG_LIST_ROW_HEIGHT);
    placed->bottom = Int16(placed->top + DG_LIST_ROW_HEIGHT);
    // The item records the list, field and row it was placed on. The place is computed from the
    // current selection and tab data, so call again after changing them.
    placed->on_list = item;
    placed->on_field = field;
    placed->on_row = row;
    return true;
}

bool DGListSetHelpStyle(Int16 dialog_id, Int16 item, Int16 style) {
    item_state* it = list(dialog_id, item);
    // Styles other than 0 and 1 are refused, and the old one stays.
    if (it == nullptr || (style != 0 && style != 1)) return false;
    it->help_style = style;
    return true;
}

Int16 DGListGetHelpStyle(Int16 dialog_id, Int16 item) {
    item_state* it = list(dialog_id, item);
    return it != nullptr ? it->help_style : 0;
}
