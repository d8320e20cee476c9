// List views: entries counted from 1 (-1 the last one), each with a text, user data, a picture, a
// style and a colour; the list's own picture strip; the entries' size. No call sends a message.
// Unless its line says otherwise, each answers false (or 0, or the empty text) for a dialog that is
// not open, an item that is no list view, or an entry it does not have.
#pragma once

#include "platform/dg/dg_types.h"

// Drawing is held off while DisableDraw calls outnumber EnableDraw calls.
bool DGListViewDisableDraw(Int16 dialog_id, Int16 item);
bool DGListViewEnableDraw(Int16 dialog_id, Int16 item);
Int16 DGListViewGetItemCount(Int16 dialog_id, Int16 item);
// An empty entry at the index (-1, or one past the last, appends).
bool DGListViewInsertItem(Int16 dialog_id, Int16 item, Int16 index);
// Index 0 deletes every entry.
bool DGListViewDeleteItem(Int16 dialog_id, Int16 item, Int16 index);
bool DGListViewSetItemText(Int16 dialog_id, Int16 item, Int16 index, const char* text);
// The text's length without a buffer (or size 0); else the characters copied, at most size - 1, and
// a terminator.
Int32 DGListViewGetItemText(Int16 dialog_id, Int16 item, Int16 index, char* buffer, Int32 size);

// The first selected entry at or after `from` (below 1: from the first); 0 when none is.
Int16 DGListViewGetSelected(Int16 dialog_id, Int16 item, Int16 from);
// Selects the entry; a single-selection list view drops the entry selected before.
bool DGListViewSelectItem(Int16 dialog_id, Int16 item, Int16 index);
// Index 0 deselects every entry.
bool DGListViewDeselectItem(Int16 dialog_id, Int16 item, Int16 index);

bool DGListViewSetItemUserData(Int16 dialog_id, Int16 item, Int16 index, DGUserData user_data);
DGUserData DGListViewGetItemUserData(Int16 dialog_id, Int16 item, Int16 index);
bool DGListViewSetItemStyle(Int16 dialog_id, Int16 item, Int16 index, Int16 style);
bool DGListViewSetItemColor(Int16 dialog_id, Int16 item, Int16 index, UInt16 first, UInt16 second,
                            UInt16 third);
bool DGListViewSetItemSize(Int16 dialog_id, Int16 item, Int16 width, Int16 height);
bool DGListViewGetItemSize(Int16 dialog_id, Int16 item, Int16* width, Int16* height);

// An entry's picture: a picture value of a kind, an icon id of a kind, an index into the list's
// picture strip, or painted by the dialog (owner drawn). Each replaces the one before.
bool DGListViewSetItemImage(Int16 dialog_id, Int16 item, Int16 index, Int16 kind, DGImageValue image);
bool DGListViewSetItemImageId(Int16 dialog_id, Int16 item, Int16 index, Int16 kind, Int16 image_id);
bool DGListViewSetItemImageIndex(Int16 dialog_id, Int16 item, Int16 index, Int16 image_index);
bool DGListViewSetItemOwnerDrawFlag(Int16 dialog_id, Int16 item, Int16 index);
// The entry's icon id (0 without one) and picture value (0 without one).
Int16 DGListViewGetItemImageId(Int16 dialog_id, Int16 item, Int16 index);
DGImageValue DGListViewGetItemImage(Int16 dialog_id, Int16 item, Int16 index);

// The list's picture strip: `count` pictures in `columns` columns.
bool DGListViewSetImage(Int16 dialog_id, Int16 item, Int16 kind, DGImageValue image, Int16 columns,
                        Int16 count);
// 0 when the list has no picture strip.
DGImageValue DGListViewGetImage(Int16 dialog_id, Int16 item);
bool DGListViewGetImageLayout(Int16 dialog_id, Int16 item, Int16* count, Int16* columns);
