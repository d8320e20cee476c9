// Basic types of the dialog manager: callbacks, message codes, item types and the small records that
// travel with messages and queries.
//
// Conventions of every DG function:
// - dialogs, items, rows and entries are 16-bit numbers counted from 1; item numbers are those of the
//   dialog resource (or those DGAppendDialogItem answered);
// - -1 (65535 passed as an unsigned 16-bit value) as a row or entry index means the last one
//   ("bottom"): inserting there appends, reading or setting there addresses the last entry;
// - a call that names no open dialog, or no item of the right kind, changes nothing and answers the
//   neutral value its header line gives (false, 0, -1 or the empty text).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gsroot/gs_types.h"

// User data and message data travel at pointer width.
using DGUserData = std::uintptr_t;
using DGMessageData = std::uintptr_t;
// An item's or a list entry's picture: a value of the caller's (a handle's address, a bitmap's header).
using DGImageValue = std::intptr_t;
static_assert(sizeof(DGUserData) == 8 && sizeof(DGImageValue) == 8,
              "the dialog manager passes 64-bit values");

// The callback of a dialog: every message of the dialog and of its tab pages (with the page's id).
using DGDialCallBack = Int16 (*)(Int16 message, Int16 dialog_id, Int16 item, DGUserData user_data,
                                 DGMessageData message_data);

// Messages the dialog manager sends, from dg_messages.def.
enum DGMessage : Int16 {
#define DG_MESSAGE(code, name) DG_MSG_##name = code,
#include "platform/dg/dg_messages.def"
};

// Whether `code` is one of the messages above.
constexpr bool DGIsMessage(Int16 code) {
#define DG_MESSAGE(row_code, name)                                                                           \
    if (code == row_code) return true;
#include "platform/dg/dg_messages.def"
    return false;
}

// The item of a close box click; the default answer to it is DG_CANCEL.
constexpr Int16 DG_CLOSEBOX = -1; // 65535 as an unsigned item number
constexpr Int16 DG_OK = 1;
constexpr Int16 DG_CANCEL = 2;

// Item types, as DGAppendDialogItem takes them; resource texts name them by word (in brackets).
constexpr Int16 DG_ITM_BUTTON = 1;      // (button)
constexpr Int16 DG_ITM_ICONBUTTON = 2;  // (iconbutton)
constexpr Int16 DG_ITM_CHECKBOX = 3;    // (checkbox)
constexpr Int16 DG_ITM_LISTBOX = 4;     // (listbox): rows of tab fields
constexpr Int16 DG_ITM_RADIOBUTTON = 5; // (radio)
constexpr Int16 DG_ITM_POPUP = 6;       // (popup)
constexpr Int16 DG_ITM_PUSHMENU = 7;    // (pushmenu)
constexpr Int16 DG_ITM_INTEDIT = 8;     // (intedit)
constexpr Int16 DG_ITM_REALEDIT = 9;    // (realedit)
constexpr Int16 DG_ITM_DATE = 10;       // (date): its value is a host time
constexpr Int16 DG_ITM_LISTVIEW = 11;   // (listview)
constexpr Int16 DG_ITM_EDITTEXT = 12;   // (edit)
constexpr Int16 DG_ITM_STATICTEXT = 13; // (text)
constexpr Int16 DG_ITM_GROUPBOX = 14;   // (group)
constexpr Int16 DG_ITM_SEPARATOR = 15;  // (separator)
constexpr Int16 DG_ITM_ICON = 16;       // (icon)
constexpr Int16 DG_ITM_USERITEM = 17;   // (user): painted by its dialog on DG_MSG_UPDATE
constexpr Int16 DG_ITM_TABCONTROL = 18; // (tab): shows one tab page at a time
constexpr Int16 DG_ITM_TREEVIEW = 19;   // (tree)

// Subtype bits of DG_ITM_EDITTEXT.
constexpr Int16 DG_ET_MULTILINE = 2;
constexpr Int16 DG_ET_READONLY = 8;
// Subtype bits of DG_ITM_LISTBOX, DG_ITM_LISTVIEW and DG_ITM_TREEVIEW.
constexpr Int16 DG_LIST_MULTISELECT = 1;

// Size and position kinds: 0 (and 2) the client area, 1 (and 3) the whole frame.
constexpr Int16 DG_CLIENT = 0;
constexpr Int16 DG_FRAME = 1;
// The frame around the client area, in pixels.
constexpr Int16 DG_FRAME_LEFT = 4;
constexpr Int16 DG_FRAME_TOP = 24;
constexpr Int16 DG_FRAME_RIGHT = 4;
constexpr Int16 DG_FRAME_BOTTOM = 4;

// Tree view: the root, "none", insert positions and relations of DGTreeViewGetItem.
constexpr Int32 DG_TVI_ROOT = 0;
constexpr Int32 DG_TVI_NONE = -1;
constexpr Int32 DG_TVI_TOP = -65535;    // first among the siblings
constexpr Int32 DG_TVI_BOTTOM = -65534; // last among the siblings
constexpr Int16 DG_TVG_TOPMOST = 0;     // asked of the root: the first top-level item
constexpr Int16 DG_TVG_NEXT = 1;
constexpr Int16 DG_TVG_PREVIOUS = 2;
constexpr Int16 DG_TVG_PARENT = 3; // 0 for a top-level item
constexpr Int16 DG_TVG_CHILD = 4;  // the first child
// Tree icon kinds.
constexpr Int16 DG_TVIT_NORMAL = 0;
constexpr Int16 DG_TVIT_STATE = 1;

// Kinds of a list view entry's picture: a picture value (-1 to 2; 2 bitmap pixels), an icon id (3, 4),
// an index into the list's picture strip, or painted by the dialog. Kinds known only by their number
// are named by it.
enum DGImageKind : Int16 {
    DG_IMAGE_VALUE_MINUS_1 = -1,
    DG_IMAGE_VALUE_0 = 0,
    DG_IMAGE_VALUE_1 = 1,
    DG_IMAGE_BITMAP = 2,
    DG_IMAGE_ICON = 3,
    DG_IMAGE_ICON_4 = 4,
    DG_IMAGE_INDEX = 5,
    DG_IMAGE_OWNER_DRAWN = 6,
};

// A rectangle in screen or dialog coordinates; right and bottom lie just outside.
struct DGRect {
    Int32 left = 0;
    Int32 top = 0;
    Int32 right = 0;
    Int32 bottom = 0;
};

// The host's unit record of DGGetUnit.
struct DGUnitData {
    Int32 version = 1;
    Int32 pixels_per_inch_x = 96;
    Int32 pixels_per_inch_y = 96;
    Int32 reserved = 0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    double point_size = 8.0;
    double spare[2] = {0.0, 0.0};
};
static_assert(sizeof(DGUnitData) == 56, "the host's unit record is 56 bytes");

// The pointer as DGGetMousePosition reports it: the dialog and item under it (0 for none).
struct DGMousePosData {
    Int16 dialog_id = 0;
    Int16 item = 0;
    Int16 x = 0;
    Int16 y = 0;
    Int16 modifiers = 0;
};

// The record of DG_MSG_HELP. The handler that answers 1 puts its help text, zero-terminated, into a
// block of its own from BMAllocatePtr; the dialog manager reads and frees it.
struct DGHelpData {
    Int16 help_type = 0; // 0: the short help shown where the pointer rests
    Int16 item = 0;
    Int16 row = 0; // a list with one help per row (DGListSetHelpStyle 1): the row under the pointer; else 0
    char* text = nullptr;
};

// The host's record of DG_MSG_UPDATE: where to paint and the item's rectangle in dialog coordinates.
struct DGUserUpdateData {
    void* draw_context = nullptr;
    UInt8 reserved[10] = {};
    Int16 left = 0; // +18
    Int16 top = 0;
    Int16 right = 0; // +22
    Int16 bottom = 0;
};
static_assert(offsetof(DGUserUpdateData, left) == 18 && offsetof(DGUserUpdateData, right) == 22,
              "the painters read the item's left and right at bytes 18 and 22");

// One tab field (column) of a list box, the host's 10-byte record.
struct DGListTabData {
    Int16 begin = 0; // left edge within the list
    Int16 end = 0;   // right edge
    Int16 justification = 0;
    Int16 truncation = 0;
    UInt8 has_separator = 0;
    UInt8 disabled = 0;
};
static_assert(sizeof(DGListTabData) == 10, "the host's tab-field record is 10 bytes");
