/*
 * Forwards operations on a dialog item to the dialog manager, narrowing the stored ids to Int16 at
 * each call. Geometry comes in as doubles, is truncated to whole numbers and is applied as
 * differences inside a begin/end bracket. The text control checks a cell against the counts it
 * keeps and then acts on the whole item, while the pop-up uses the row as its entry number. Those
 * counts change without a dialog manager call, so callers must keep them in step with the item.
 */
#include "dialog_base/archi_control.h"

#include "platform/dg/dg_item.h"
#include "platform/dg/dg_popup.h"

#include "dialog_base/dg_text.h"

namespace Archi_frame {

namespace {

// The fraction is dropped toward zero: 10.9 gives 10 and -10.9 gives -10. The value must fit
// Int32, because C++ leaves the conversion of a larger double undefined.
Int16 truncated(double value) {
    return Int16(Int32(value));
}

} // namespace

void Archi_control::show() {
    DGShowItem(Int16(dialog_id), Int16(item_id));
}
void Archi_control::hide() {
    DGHideItem(Int16(dialog_id), Int16(item_id));
}
void Archi_control::disable() {
    DGDisableItem(Int16(dialog_id), Int16(item_id));
}
void Archi_control::enable() {
    DGEnableItem(Int16(dialog_id), Int16(item_id));
}

void Archi_control::set_rect(Archi_rect rect) {
    const Archi_point c1 = rect.get_corner1();
    const Archi_point c2 = rect.get_corner2();
    const Int16 left = truncated(c1.x());
    const Int16 top = truncated(c1.y());
    // Taken from the untruncated corners, so it can differ from the gap between the truncated
    // edges: x from 0.5 to 10.4 gives 9, where the edges alone would give 10.
    const Int16 width = truncated(c2.x() - c1.x());
    const Int16 height = truncated(c2.y() - c1.y());
    Int16 a = 0, b = 0, c = 0, d = 0;
    DGGetItemRect(Int16(dialog_id), Int16(item_id), &a, &b, &c, &d);
    // The move and grow calls take differences, so the target is compared with the current edges.
    // An item at 10, 20, 110, 40 that is to span 15, 20 to 135, 40 gets dx 5, dy 0, dw 20 and dh
    // 0, and goes through the combined call.
    const auto dx = Int16(left - a);
    const auto dy = Int16(top - b);
    const auto dw = Int16(width - (c - a));
    const auto dh = Int16(height - (d - b));
    if (dx == 0 && dy == 0 && dw == 0 && dh == 0) return;
    DGBeginMoveGrowItems(Int16(dialog_id));
    const bool moves = dx != 0 || dy != 0;
    const bool grows = dw != 0 || dh != 0;
    if (moves && grows)
        DGMoveGrowItem(Int16(dialog_id), Int16(item_id), dx, dy, dw, dh);
    else if (moves)
        DGMoveItem(Int16(dialog_id), Int16(item_id), dx, dy);
    else
        DGGrowItem(Int16(dialog_id), Int16(item_id), dw, dh);
    DGEndMoveGrowItems(Int16(dialog_id));
}

Archi_rect Archi_control::get_rect() const {
    Int16 a = 0, b = 0, c = 0, d = 0;
    DGGetItemRect(Int16(dialog_id), Int16(item_id), &a, &b, &c, &d);
    return Archi_rect(Archi_point(a, b, 0.0), Archi_point(c, d, 0.0));
}

// The fraction is lost on each call and not carried over, so two moves by 0.5 leave the item where
// it was.
void Archi_control::move(Archi_point by) {
    DGBeginMoveGrowItems(Int16(dialog_id));
    DGMoveItem(Int16(dialog_id), Int16(item_id), truncated(by.x()), truncated(by.y()));
    DGEndMoveGrowItems(Int16(dialog_id));
}

void Archi_control::grow(Archi_point by) {
    DGBeginMoveGrowItems(Int16(dialog_id));
    DGGrowItem(Int16(dialog_id), Int16(item_id), truncated(by.x()), truncated(by.y()));
    DGEndMoveGrowItems(Int16(dialog_id));
}

bool Archi_control::is_enabled() const {
    return DGIsItemEnabled(Int16(dialog_id), Int16(item_id)) != 0;
}

bool Archi_text_control::is_valid_cell(Int16 row, Int16 column) const {
    return row != 0 && column != 0 && row <= Int16(rows) && column <= Int16(columns);
}

void Archi_text_control::set_size(Int16 row_count, Int16 column_count) {
    if (row_count >= 0) rows = UInt16(row_count);
    if (column_count >= 0) columns = UInt16(column_count);
}

// The row is ignored, since only the count matters here: with 2 rows, setting a text in row 3 does
// nothing until this has raised the count to 3.
void Archi_text_control::insert_item(Int16) {
    ++rows;
}

// The count is unsigned, so the test against 0 keeps it from wrapping to 65535.
void Archi_text_control::delete_item(Int16 row) {
    if (row == 0)
        rows = 1;
    else if (rows > 0)
        --rows;
}

void Archi_text_control::set_icon(Int16 icon, Int16 row, Int16 column) {
    if (is_valid_cell(row, column)) DGSetItemImageId(Int16(dialog_id), Int16(item_id), icon);
}

void Archi_text_control::set_text(std::string text, Int16 row, Int16 column) {
    if (is_valid_cell(row, column)) DGSetItemText(Int16(dialog_id), Int16(item_id), text.c_str());
}

Int16 Archi_text_control::get_icon(Int16& icon, Int16 row, Int16 column) const {
    icon = is_valid_cell(row, column) ? DGGetItemImageId(Int16(dialog_id), Int16(item_id)) : 0;
    return icon;
}

void Archi_text_control::get_text(std::string& text, Int16 row, Int16 column) const {
    if (!is_valid_cell(row, column)) return;
    text = read_dg_text([&](char* buffer, Int32 size) {
        return DGGetItemText(Int16(dialog_id), Int16(item_id), buffer, size);
    });
}

// The item starts with zero position and size, so set_rect has to place it. The answer is not
// stored: later calls keep using the item id given to the constructor.
Int16 Archi_static_text::create() {
    return DGAppendDialogItem(Int16(dialog_id), DG_ITM_STATICTEXT, 0, 0, 0, 0, 0, 0);
}

Int16 Archi_popup::create() {
    return DGAppendDialogItem(Int16(dialog_id), DG_ITM_POPUP, 0, 0, 0, 0, 0, 0);
}

void Archi_popup::set_icon(Int16 icon, Int16 row, Int16 column) {
    if (is_valid_cell(row, column)) DGPopUpSetItemIconId(Int16(dialog_id), Int16(item_id), row, icon);
}

void Archi_popup::set_text(std::string text, Int16 row, Int16 column) {
    if (is_valid_cell(row, column)) DGPopUpSetItemText(Int16(dialog_id), Int16(item_id), row, text.c_str());
}

Int16 Archi_popup::get_icon(Int16& icon, Int16 row, Int16) const {
    icon = DGPopUpGetItemIconId(Int16(dialog_id), Int16(item_id), row);
    return icon;
}

void Archi_popup::get_text(std::string& text, Int16 row, Int16 column) const {
    text.clear();
    if (!is_valid_cell(row, column)) return;
    text = read_dg_text([&](char* buffer, Int32 size) {
        return DGPopUpGetItemText(Int16(dialog_id), Int16(item_id), row, buffer, size);
    });
}

// The cell check rejects row 0, which would otherwise match a pop-up value of 0.
bool Archi_popup::is_selected(Int16 row) const {
    return is_valid_cell(row, 1) && first_selected(1) == row;
}

Int16 Archi_popup::first_selected(Int16) const {
    return Int16(DGGetItemValLong(Int16(dialog_id), Int16(item_id)));
}

void Archi_popup::select(Int16 row) {
    if (is_valid_cell(row, 1)) DGSetItemValLong(Int16(dialog_id), Int16(item_id), row);
}

} // namespace Archi_frame
