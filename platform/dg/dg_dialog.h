// Dialogs of the dialog manager: modal runs, modeless dialogs, dockable palettes, tab pages, the
// dialog's size, place and title. Resources come from the active resource module.
#pragma once

#include "platform/dg/dg_types.h"
#include "platform/gsroot/gs_guid.h"

// Opens the dialog, sends DG_MSG_INIT, lets the user driver play it and answers the item that ended
// it, after DG_MSG_CLOSE. A dialog the driver leaves open is closed with Cancel (a close box click;
// DG_CANCEL when the dialog refuses that too) and the driver is told. 0 when the resource is missing.
// An exception of the callback passes through, and the dialog is closed without a message.
Int16 DGModalDialog(Int16 resource_id, DGDialCallBack callback, DGUserData user_data);
// Ends a running modal dialog with the answer 0; false for a dialog that is no running modal one.
bool DGAbortModalDialog(Int16 dialog_id);

// Opens a modeless dialog (shown when `visible` is not 0) and sends DG_MSG_INIT; answers its id, 0
// when the resource is missing or the dialog closed during its initialisation.
Int16 DGModelessInit(Int16 resource_id, DGDialCallBack callback, DGUserData user_data, Int16 visible);
// Opens a palette, hidden and not yet taking user events (DGBeginProcessEvents), at the place the
// palette of that GUID had when it last closed, and sends DG_MSG_INIT. 0 when the resource is missing,
// when a palette of that GUID is open, or when it closed during its initialisation.
Int16 DGCreateDockablePalette(Int16 resource_id, DGDialCallBack callback, DGUserData user_data,
                              const GS::Guid& guid);
// False for no open palette.
bool DGBeginProcessEvents(Int16 dialog_id);
// Modeless dialogs and palettes; false for any other. Closing sends no message.
bool DGShowModelessDialog(Int16 dialog_id, Int16 value);
bool DGHideModelessDialog(Int16 dialog_id);
bool DGModelessClose(Int16 dialog_id);
// 1 when shown, 0 when hidden, -1 for no open modeless dialog or palette.
Int16 DGIsModelessDialogVisible(Int16 dialog_id);
// Makes it the active (front) modeless dialog; false for no open modeless dialog or palette.
bool DGActivateModelessDialog(Int16 dialog_id);
// A status word per item (0 for the dialog itself); false, or 0, for no open dialog.
bool DGSetModelessDialogStatus(Int16 dialog_id, Int16 item, Int32 status);
Int32 DGGetModelessDialogStatus(Int16 dialog_id, Int16 item);
// The id itself while the dialog (or tab page) is open, else 0.
Int16 DGIsDialogOpen(Int16 dialog_id);

// The page dialog shown as page `page` (from 1) of a tab control; 0 when there is none.
Int16 DGTabControlGetTabPageId(Int16 dialog_id, Int16 tab_item, Int16 page);
// A tab page's area: its tab control's rectangle in the parent dialog; false for no open tab page.
bool DGGetTabPageRect(Int16 page_id, Int16* left, Int16* top, Int16* right, Int16* bottom);

// Sizes of the client area (kind 0) or the frame (kind 1); no grow message is sent. Nothing, or false,
// for no open dialog.
void DGGetDialogSize(Int16 dialog_id, Int16 size_kind, Int16* width, Int16* height);
// Kept at the minimum size; `anchor` and `redraw` are accepted and not used.
bool DGSetDialogSize(Int16 dialog_id, Int16 size_kind, Int16 width, Int16 height, Int16 anchor, bool redraw);
bool DGSetDialogMinSize(Int16 dialog_id, Int16 size_kind, Int16 width, Int16 height);
// The user's grow box of a dialog that has one; the program may still set the dialog's size.
bool DGGrowBoxEnable(Int16 dialog_id);
bool DGGrowBoxDisable(Int16 dialog_id);
// Screen positions of the client area (kind 0) or the frame (kind 1); the second kind is not used.
void DGGetDialogPosition(Int16 dialog_id, Int16 position_kind, Int16 second_kind, Int16* x, Int16* y);
bool DGSetDialogPosition(Int16 dialog_id, Int16 position_kind, Int16 second_kind, Int16 x, Int16 y);
bool DGMoveDialog(Int16 dialog_id, Int16 dx, Int16 dy);
// The screen holding most of `rect` (the primary screen when none does); false for a null output.
bool DGGetMonitorRectFromRect(const DGRect* rect, DGRect* monitor);

bool DGSetDialogTitle(Int16 dialog_id, const char* title);
// The title's length without a buffer; else the characters copied (at most size - 1, terminated).
// 0 for no open dialog.
Int32 DGGetDialogTitle(Int16 dialog_id, char* buffer, Int32 size);

DGUnitData DGGetUnit();
// Enables a message for an item (item 0: the dialog; message 0 with item 0: idle messages).
// `parameter` is accepted and not used. False for no open dialog.
bool DGEnableMessage(Int16 dialog_id, Int16 item, Int16 message, Int32 parameter);
// Fills the record with the pointer's place and answers the item under it when the pointer is over
// this dialog, else 0. 0 for a null record.
Int16 DGGetMousePosition(Int16 dialog_id, DGMousePosData* position);
