// List boxes: rows of tab fields (columns), each cell with a text and an icon, rows with user data,
// status, style, background colour and selection. Rows and fields count from 1; -1 as a row is the
// last one. No call sends a message. Unless its line says otherwise, each answers false (or 0, or the
// empty text) for a dialog that is not open, an item that is no list box, or a row or field it does
// not have.
#pragma once

#include "platform/dg/dg_types.h"

// An empty row at the row number (-1, or one past the last, appends).
bool DGListInsertItem(Int16 dialog_id, Int16 item, Int16 row);
// Row 0 deletes every row.
bool DGListDeleteItem(Int16 dialog_id, Int16 item, Int16 row);
Int16 DGListGetItemCount(Int16 dialog_id, Int16 item);
// The width the tab fields share: the item's width.
Int16 DGListGetItemWidth(Int16 dialog_id, Int16 item);

// Replaces the tab fields with `count` records (none for 0).
bool DGListSetTabData(Int16 dialog_id, Int16 item, Int16 count, const DGListTabData* fields);
// Keeps the first `count` fields, adding empty ones; false for a count below 1.
bool DGListSetTabFieldCount(Int16 dialog_id, Int16 item, Int16 count);
bool DGListSetTabItemText(Int16 dialog_id, Int16 item, Int16 row, Int16 field, const char* text);
// The text's length without a buffer (or size 0); else the characters copied, at most size - 1, and
// a terminator.
Int32 DGListGetTabItemText(Int16 dialog_id, Int16 item, Int16 row, Int16 field, char* buffer, Int32 size);
bool DGListSetTabItemIconId(Int16 dialog_id, Int16 item, Int16 row, Int16 field, Int16 icon);
Int16 DGListGetTabItemIconId(Int16 dialog_id, Int16 item, Int16 row, Int16 field);

// The first selected row at or after `from` (below 1: from the first row); 0 when none is.
Int16 DGListGetSelected(Int16 dialog_id, Int16 item, Int16 from);
// Selects the row; a single-selection list drops the row selected before.
bool DGListSelectItem(Int16 dialog_id, Int16 item, Int16 row);
Int16 DGListGetSelCount(Int16 dialog_id, Int16 item);

bool DGListSetItemStatus(Int16 dialog_id, Int16 item, Int16 row, Int16 status);
Int16 DGListGetItemStatus(Int16 dialog_id, Int16 item, Int16 row);
bool DGListSetItemUserData(Int16 dialog_id, Int16 item, Int16 row, DGUserData user_data);
DGUserData DGListGetItemUserData(Int16 dialog_id, Int16 item, Int16 row);
bool DGListSetItemBackgroundColor(Int16 dialog_id, Int16 item, Int16 row, UInt16 red, UInt16 green,
                                  UInt16 blue);
bool DGListSetItemStyle(Int16 dialog_id, Int16 item, Int16 row, Int16 style);

// The height of a row, in pixels; row 1 starts at the list's top edge.
constexpr Int16 DG_LIST_ROW_HEIGHT = 16;
// Drawing suspended and resumed (nested); nothing is drawn, the nesting is kept.
bool DGListDisableDraw(Int16 dialog_id, Int16 item);
bool DGListEnableDraw(Int16 dialog_id, Int16 item);
// Draws the row again (row 0: every row).
bool DGListRedrawItem(Int16 dialog_id, Int16 item, Int16 row);
// Puts `dial_item` of the same dialog over tab field `field` of the list's selected row: the item
// takes the field's rectangle on that row and stays there until it is put again. False when no row is
// selected, or for a field the list does not have, or an item that is the list itself.
bool DGListSetDialItemOnTabField(Int16 dialog_id, Int16 item, Int16 field, Int16 dial_item);
// 0: one help text for the whole list; 1: one per row, each help request (DG_MSG_HELP) naming the row
// under the pointer. False for any other style.
bool DGListSetHelpStyle(Int16 dialog_id, Int16 item, Int16 style);
Int16 DGListGetHelpStyle(Int16 dialog_id, Int16 item);
