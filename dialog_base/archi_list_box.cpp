/*
 * Drives a host list box with several columns and keeps its own record of each column's tab field,
 * meaning its begin, end and text style. Row and column counts come from the base class, and
 * resizing is the hub: it fits the tab fields to the column count, sends them to the host, and
 * then adds or removes host rows until their number matches. Changes to a column's edge are made
 * in the local record and reach the host through that same resize. Texts, icons, selection and
 * user data are not stored here but read from and written to the host's list directly.
 */
#include "dialog_base/archi_list_box.h"

#include <cstring>

#include "platform/dg/dg_item.h"
#include "platform/dg/dg_list.h"
#include "platform/gsroot/gs_memory.h"

#include "dialog_base/dg_text.h"

namespace Archi_frame {

namespace {

constexpr Int16 last_row = -1; // 65535
constexpr Int16 second_style_word = 4096;

} // namespace

Archi_list_box::Archi_list_box(UInt16 dialog_id, UInt16 item_id, UInt16 columns, UInt16 rows)
    : Archi_text_control(dialog_id, item_id, columns, rows) {
    // Passing -1 for the columns makes set_size send the tab fields even when their number is
    // already right.
    set_size(-1, -1);
}

Int16 Archi_list_box::create() {
    return DGAppendDialogItem(Int16(dialog_id), DG_ITM_LISTBOX, 2, 0, 0, 0, 0, 0);
}

// Cells count from 1. Row 0 stands for the whole list in delete_item, so it must not pass as a
// cell; rows or columns above the base class's counts fail too.
bool Archi_list_box::is_valid_cell(Int16 row, Int16 column) const {
    return row != 0 && column != 0 && row <= Int16(rows) && column <= Int16(columns);
}

void Archi_list_box::set_size(Int16 row_count, Int16 column_count) {
    // Has to come first: the rest of the method works from the columns and rows that the base
    // class holds afterwards.
    Archi_text_control::set_size(row_count, column_count);
    const std::size_t n = tab_fields.size();
    bool send = true;
    if (n < columns) {
        // When columns are added, the width is divided evenly anew: 300 over 3 columns gives
        // 0-100, 100-200 and 200-300. Existing fields are moved as well, so edges set through
        // set_tab_begin or set_tab_end are lost. The division can't meet a zero, since columns is
        // greater than n here.
        const Int32 width = DGListGetItemWidth(Int16(dialog_id), Int16(item_id)) / Int32(columns);
        for (std::size_t i = 0; i < columns; ++i) {
            const auto begin = Int16(Int32(i) * width);
            const auto end = Int16(Int32(i) * width + width);
            if (i < tab_fields.size()) {
                tab_fields[i]->begin = begin;
                tab_fields[i]->end = end;
                continue;
            }
            auto field = std::make_unique<DGListTabData>();
            field->begin = begin;
            field->end = end;
            field->justification = 0;
            field->truncation = second_style_word;
            tab_fields.push_back(std::move(field));
        }
    } else if (n > columns) {
        // Dropping columns cuts fields off the end and leaves the edges of the remaining ones
        // alone.
        tab_fields.resize(columns);
    } else {
        // With the number unchanged the fields are sent just for -1, which set_tab_begin and
        // set_tab_end use to pass on a moved edge.
        send = column_count == -1;
    }
    if (send) send_tab_fields();
    synchronise_rows();
}

// The fields are separate heap objects while the host takes one contiguous array, so they are
// copied into a temporary block. It is sized by columns but filled by tab_fields, so the two
// counts must agree, as set_size sees to before calling. Without memory the host isn't called.
void Archi_list_box::send_tab_fields() {
    GSPtr block = BMAllocatePtr(GSSize(columns) * GSSize(sizeof(DGListTabData)), 2, 0);
    if (block == nullptr) return;
    for (std::size_t i = 0; i < tab_fields.size(); ++i)
        std::memcpy(block + i * sizeof(DGListTabData), tab_fields[i].get(), sizeof(DGListTabData));
    DGListSetTabData(Int16(dialog_id), Int16(item_id), Int16(columns),
                     reinterpret_cast<const DGListTabData*>(block));
    BMKillPtr(&block);
}

// The base class's count decides and the host's list follows: 2 host rows against a count of 5
// take three insertions. Rows are added and removed at the end, so the others keep their numbers
// and contents.
void Archi_list_box::synchronise_rows() {
    // Each step must change the count: a list that is not open (or refuses) ends the loop.
    for (Int32 count = DGListGetItemCount(Int16(dialog_id), Int16(item_id)); count < Int32(rows);) {
        if (!DGListInsertItem(Int16(dialog_id), Int16(item_id), last_row)) break;
        const Int32 now = DGListGetItemCount(Int16(dialog_id), Int16(item_id));
        if (now <= count) break;
        count = now;
    }
    for (Int32 count = DGListGetItemCount(Int16(dialog_id), Int16(item_id)); count > Int32(rows);) {
        if (!DGListDeleteItem(Int16(dialog_id), Int16(item_id), last_row)) break;
        const Int32 now = DGListGetItemCount(Int16(dialog_id), Int16(item_id));
        if (now >= count) break;
        count = now;
    }
}

void Archi_list_box::insert_item(Int16 row) {
    Archi_text_control::insert_item(row);
    DGListInsertItem(Int16(dialog_id), Int16(item_id), row);
}

void Archi_list_box::delete_item(Int16 row) {
    // Row 0 empties the list, so the count is 0: a later set_size must not bring a phantom row back.
    if (row == 0)
        rows = 0;
    else
        Archi_text_control::delete_item(row);
    DGListDeleteItem(Int16(dialog_id), Int16(item_id), row);
}

void Archi_list_box::set_icon(Int16 icon, Int16 row, Int16 column) {
    DGListSetTabItemIconId(Int16(dialog_id), Int16(item_id), row, column, icon);
}

void Archi_list_box::set_text(std::string text, Int16 row, Int16 column) {
    if (is_valid_cell(row, column))
        DGListSetTabItemText(Int16(dialog_id), Int16(item_id), row, column, text.c_str());
}

Int16 Archi_list_box::get_icon(Int16& icon, Int16 row, Int16 column) const {
    icon = 0;
    if (is_valid_cell(row, column))
        icon = DGListGetTabItemIconId(Int16(dialog_id), Int16(item_id), row, column);
    return icon;
}

void Archi_list_box::get_text(std::string& text, Int16 row, Int16 column) const {
    // Cleared first, so an invalid cell yields an empty string and not the caller's old text.
    text.clear();
    if (!is_valid_cell(row, column)) return;
    text = read_dg_text([&](char* buffer, Int32 size) {
        return DGListGetTabItemText(Int16(dialog_id), Int16(item_id), row, column, buffer, size);
    });
}

bool Archi_list_box::is_selected(Int16 row) const {
    // The host is asked for a selected row with this row as the starting point; an answer other
    // than the row itself means it isn't selected.
    return is_valid_cell(row, 1) && DGListGetSelected(Int16(dialog_id), Int16(item_id), row) == row;
}

Int16 Archi_list_box::first_selected(Int16 from) const {
    const Int16 row = DGListGetSelected(Int16(dialog_id), Int16(item_id), from);
    // The host's 0 for no selection is turned into -1 for callers.
    return row == 0 ? Int16(-1) : row;
}

bool Archi_list_box::set_status(Int16 row, Int16 status) {
    return DGListSetItemStatus(Int16(dialog_id), Int16(item_id), row, status);
}

Int16 Archi_list_box::get_status(Int16 row) const {
    return DGListGetItemStatus(Int16(dialog_id), Int16(item_id), row);
}

Int32 Archi_list_box::selection_count() const {
    return DGListGetSelCount(Int16(dialog_id), Int16(item_id));
}

void Archi_list_box::select(Int16 row) {
    if (is_valid_cell(row, 1)) DGListSelectItem(Int16(dialog_id), Int16(item_id), row);
}

DGListTabData* Archi_list_box::tab_field(Int32 index) const {
    if (index < 0 || std::size_t(index) >= tab_fields.size()) return nullptr;
    return tab_fields[std::size_t(index)].get();
}

// Moves a column's left edge and returns the position really used, or -1 when there is no such
// field. With fields 0-100 and 100-200, moving field 1 to 60 also pulls the end of field 0 back to
// 60, while asking for 250 gives 199, so that the column stays at least one wide.
Int16 Archi_list_box::set_tab_begin(Int32 index, Int16 position) {
    DGListTabData* field = tab_field(index);
    if (field == nullptr) return -1;
    if (position >= field->begin) {
        if (position >= field->end) position = Int16(field->end - 1);
    } else if (index >= 1) {
        DGListTabData* previous = tab_field(index - 1);
        if (position <= previous->begin) position = Int16(previous->begin + 1);
        // The neighbour yields only where it would overlap; moving the edge right leaves a gap.
        if (previous->end > position) previous->end = position;
    } else if (position < 0) {
        position = 0;
    }
    field->begin = position;
    set_size(-1, -1);
    return position;
}

// The mirror image of set_tab_begin: with fields 0-100 and 100-200, moving the end of field 0 to
// 150 pushes the start of field 1 to 150, and asking for 250 gives 199. The last field has no
// neighbour, so its end has no upper limit here.
Int16 Archi_list_box::set_tab_end(Int32 index, Int16 position) {
    DGListTabData* field = tab_field(index);
    if (field == nullptr) return -1;
    if (position <= field->end) {
        if (position <= field->begin) position = Int16(field->begin + 1);
    } else if (std::size_t(index) + 1 < tab_fields.size()) {
        DGListTabData* next = tab_field(index + 1);
        if (position >= next->end) position = Int16(next->end - 1);
        if (next->begin < position) next->begin = position;
    }
    field->end = position;
    set_size(-1, -1);
    return position;
}

bool Archi_list_box::set_tab_icon(Int16 row, Int16 field, Int16 icon) {
    return DGListSetTabItemIconId(Int16(dialog_id), Int16(item_id), row, field, icon);
}

Int32 Archi_list_box::item_user_data(Int16 row) const {
    // Keeps the low 32 bits, so a wider value stored through the wide setter loses its upper part
    // here.
    return Int32(UInt32(item_user_data_wide(row) & 0xFFFFFFFFu));
}

DGUserData Archi_list_box::item_user_data_wide(Int16 row) const {
    return DGListGetItemUserData(Int16(dialog_id), Int16(item_id), row);
}

bool Archi_list_box::set_item_user_data(Int16 row, Int32 value) {
    // Widened with its sign, so that -5 comes back as -5 from item_user_data.
    return set_item_user_data_wide(row, DGUserData(Int64(value)));
}

bool Archi_list_box::set_item_user_data_wide(Int16 row, DGUserData value) {
    return DGListSetItemUserData(Int16(dialog_id), Int16(item_id), row, value);
}

bool Archi_list_box::set_background(Int16 row, UInt16 red, UInt16 green, UInt16 blue) {
    return DGListSetItemBackgroundColor(Int16(dialog_id), Int16(item_id), row, red, green, blue);
}

bool Archi_list_box::set_style(Int16 row, Int16 style) {
    return DGListSetItemStyle(Int16(dialog_id), Int16(item_id), row, style);
}

// Calls the base class's set_size, because this class's own would divide the width into new tab
// fields straight away. They are built afresh at the next resize that finds columns.
void Archi_list_box::clear() {
    DGListDeleteItem(Int16(dialog_id), Int16(item_id), 0);
    DGListSetTabFieldCount(Int16(dialog_id), Int16(item_id), 1);
    tab_fields.clear();
    Archi_text_control::set_size(-1, -1);
}

} // namespace Archi_frame
