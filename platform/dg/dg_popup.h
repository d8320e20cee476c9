// Pop-up menus and push menus: entries counted from 1, -1 for the last one. No call sends a message.
// Unless its line says otherwise, each answers false (or 0, or the empty text) for a dialog that is
// not open, an item that is no pop-up (push menu), or an entry it does not have.
#pragma once

#include "platform/dg/dg_types.h"

Int16 DGPopUpGetItemCount(Int16 dialog_id, Int16 item);
// 0 while the pop-up is empty.
Int16 DGPopUpGetSelected(Int16 dialog_id, Int16 item);
bool DGPopUpSelectItem(Int16 dialog_id, Int16 item, Int16 index);
// An empty entry at the index (-1, or one past the last, appends); the first entry becomes selected.
bool DGPopUpInsertItem(Int16 dialog_id, Int16 item, Int16 index);
// Removes the entry; the selection stays on its entry or, when that one went, on the entry that takes
// its place (the last one at the end).
bool DGPopUpDeleteItem(Int16 dialog_id, Int16 item, Int16 index);
bool DGPopUpSetItemText(Int16 dialog_id, Int16 item, Int16 index, const char* text);
// The text's length without a buffer (or size 0); else the characters copied, at most size - 1, and
// a terminator.
Int32 DGPopUpGetItemText(Int16 dialog_id, Int16 item, Int16 index, char* buffer, Int32 size);
bool DGPopUpSetItemUserData(Int16 dialog_id, Int16 item, Int16 index, DGUserData user_data);
DGUserData DGPopUpGetItemUserData(Int16 dialog_id, Int16 item, Int16 index);
bool DGPopUpSetItemIconId(Int16 dialog_id, Int16 item, Int16 index, Int16 icon);
Int16 DGPopUpGetItemIconId(Int16 dialog_id, Int16 item, Int16 index);

Int16 DGPushMenuGetItemCount(Int16 dialog_id, Int16 item);
// 0 while the push menu is empty.
Int16 DGPushMenuGetSelected(Int16 dialog_id, Int16 item);
bool DGPushMenuSelectItem(Int16 dialog_id, Int16 item, Int16 index);
