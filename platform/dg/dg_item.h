// Items of a dialog: state, visibility, geometry, texts, values, radio groups and pictures. None of
// these sends a message: they are the program's changes, not the user's. Unless its line says
// otherwise, each answers false (or 0, or the empty text) for a dialog that is not open or an item it
// does not have.
#pragma once

#include "platform/dg/dg_types.h"

bool DGEnableItem(Int16 dialog_id, Int16 item);
bool DGDisableItem(Int16 dialog_id, Int16 item);
// 1 when enabled.
Int16 DGIsItemEnabled(Int16 dialog_id, Int16 item);
// Gives the item the focus, without focus messages.
void DGSetFocus(Int16 dialog_id, Int16 item);
// Counts a redraw of the item (item 0: of every item).
bool DGRedrawItem(Int16 dialog_id, Int16 item);

bool DGShowItem(Int16 dialog_id, Int16 item);
bool DGHideItem(Int16 dialog_id, Int16 item);
// 1 when visible, 0 when hidden, -1 for no such item.
Int16 DGIsItemVisible(Int16 dialog_id, Int16 item);

// Appends an item of a DG_ITM_* type, hidden, with its rectangle from the left, top, width and
// height; answers its number, 0 for an unknown type. `value` is its first value.
Int16 DGAppendDialogItem(Int16 dialog_id, Int16 type, Int16 subtype, Int16 value, Int16 left, Int16 top,
                         Int16 width, Int16 height);

// Relative moves and size changes, in the item's dialog coordinates.
bool DGMoveItem(Int16 dialog_id, Int16 item, Int16 dx, Int16 dy);
bool DGGrowItem(Int16 dialog_id, Int16 item, Int16 dw, Int16 dh);
bool DGMoveGrowItem(Int16 dialog_id, Int16 item, Int16 dx, Int16 dy, Int16 dw, Int16 dh);
// A bracket around moves, so that the dialog is redrawn once; brackets nest. The end answers false
// when no bracket is open.
void DGBeginMoveGrowItems(Int16 dialog_id);
bool DGEndMoveGrowItems(Int16 dialog_id);
// Left, top, right and bottom in dialog coordinates (right and bottom just outside).
bool DGGetItemRect(Int16 dialog_id, Int16 item, Int16* left, Int16* top, Int16* right, Int16* bottom);

// Static texts, edits, buttons, check boxes, radios, group boxes. An edit keeps at most its length
// limit.
bool DGSetItemText(Int16 dialog_id, Int16 item, const char* text);
// The text's length without a buffer (or size 0); else the characters copied, at most size - 1, and
// a terminator.
Int32 DGGetItemText(Int16 dialog_id, Int16 item, char* buffer, Int32 size);
bool DGSetItemFont(Int16 dialog_id, Int16 item, Int16 font);

// Integer edits and dates (kept within their limits), check boxes and radios (0 or 1), pop-ups and
// push menus (the selected entry), tab controls (the shown page).
Int32 DGGetItemValLong(Int16 dialog_id, Int16 item);
void DGSetItemValLong(Int16 dialog_id, Int16 item, Int32 value);
bool DGSetItemMinLong(Int16 dialog_id, Int16 item, Int32 value);
bool DGSetItemMaxLong(Int16 dialog_id, Int16 item, Int32 value);
// Real edits, kept within their limits.
double DGGetItemValDouble(Int16 dialog_id, Int16 item);
bool DGSetItemValDouble(Int16 dialog_id, Int16 item, double value);
bool DGSetItemMinDouble(Int16 dialog_id, Int16 item, double value);
bool DGSetItemMaxDouble(Int16 dialog_id, Int16 item, double value);

// The checked radio of a group; -1 when none is checked or the group is empty.
Int16 DGGetCheckedRadio(Int16 dialog_id, Int16 group);
// Checks the radio and clears the others of its group.
bool DGSelectRadio(Int16 dialog_id, Int16 item);

// An icon resource id for icons, icon buttons and buttons.
void DGSetItemImageId(Int16 dialog_id, Int16 item, Int16 image_id);
Int16 DGGetItemImageId(Int16 dialog_id, Int16 item);
// A picture value of the caller's, kept as it is.
bool DGSetItemImage(Int16 dialog_id, Int16 item, DGImageValue image);
DGImageValue DGGetItemImage(Int16 dialog_id, Int16 item);
