// Tree views: items with ids that the tree hands out (0 the invisible root, -1 none), each with a
// text, normal and state icons, pointer-wide user data, a colour, expansion and selection. No call
// sends a message. Unless its line says otherwise, each answers false (or 0, or the empty text) for a
// dialog that is not open, an item that is no tree view, or a tree item it does not have.
#pragma once

#include "platform/dg/dg_types.h"

// A new item under `parent` (0 for the top level): first (DG_TVI_TOP), last (DG_TVI_BOTTOM) or right
// after the sibling given. DG_TVI_NONE for a parent or sibling that is not there.
Int32 DGTreeViewInsertItem(Int16 dialog_id, Int16 item, Int32 parent, Int32 position);
// Removes the item and everything below it; the root (0) empties the tree.
bool DGTreeViewDeleteItem(Int16 dialog_id, Int16 item, Int32 tree_item);
// The item related to `tree_item` by a DG_TVG_* relation; DG_TVI_NONE when there is none.
Int32 DGTreeViewGetItem(Int16 dialog_id, Int16 item, Int32 tree_item, Int16 relation);

bool DGTreeViewSetItemText(Int16 dialog_id, Int16 item, Int32 tree_item, const char* text);
// The text's length without a buffer (or size 0); else the characters copied, at most size - 1, and
// a terminator.
Int32 DGTreeViewGetItemText(Int16 dialog_id, Int16 item, Int32 tree_item, char* buffer, Int32 size);
bool DGTreeViewSetItemUserData(Int16 dialog_id, Int16 item, Int32 tree_item, DGUserData user_data);
DGUserData DGTreeViewGetItemUserData(Int16 dialog_id, Int16 item, Int32 tree_item);
// Icon kinds DG_TVIT_NORMAL and DG_TVIT_STATE.
bool DGTreeViewSetItemIconId(Int16 dialog_id, Int16 item, Int32 tree_item, Int16 kind, Int16 icon);
Int16 DGTreeViewGetItemIconId(Int16 dialog_id, Int16 item, Int32 tree_item, Int16 kind);
bool DGTreeViewSetItemColor(Int16 dialog_id, Int16 item, Int32 tree_item, UInt16 red, UInt16 green,
                            UInt16 blue);

bool DGTreeViewExpandItem(Int16 dialog_id, Int16 item, Int32 tree_item);
// A single-selection tree drops the item selected before.
bool DGTreeViewSelectItem(Int16 dialog_id, Int16 item, Int32 tree_item);
bool DGTreeViewDeselectItem(Int16 dialog_id, Int16 item, Int32 tree_item);
Int32 DGTreeViewGetSelCount(Int16 dialog_id, Int16 item);
// Writes up to `count` selected items, in tree order, and answers how many it wrote.
Int32 DGTreeViewGetSelItems(Int16 dialog_id, Int16 item, Int32* tree_items, Int32 count);

// Drawing is held off while DisableDraw calls outnumber EnableDraw calls.
bool DGTreeViewDisableDraw(Int16 dialog_id, Int16 item);
bool DGTreeViewEnableDraw(Int16 dialog_id, Int16 item);
