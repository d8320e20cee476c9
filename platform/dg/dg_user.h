// The user of the headless dialog manager. The host installs a user driver that plays the user of
// modal dialogs; tests and session scripts operate modeless dialogs and palettes directly. Every
// operation below acts as a user would: it needs an open, visible dialog that takes events, and an
// enabled, visible item (on a tab page: the page its tab control shows), and it sends the messages
// that the action causes, in order. Each answers false, and sends nothing, when it cannot act.
#pragma once

#include <string>
#include <vector>

#include "platform/dg/dg_types.h"
#include "platform/gsroot/gs_guid.h"

namespace DG {

class dialog_driver {
public:
    virtual ~dialog_driver() = default;
    // A modal dialog has been initialised and waits for the user: act on it until it ends or there is
    // nothing more to do. Nested modal dialogs call this again while an outer call is running.
    virtual void play_modal(Int16 dialog_id) = 0;
    // The modal dialog was left open when `play_modal` returned; the dialog manager has closed it with
    // Cancel (the close box) and answers `result`.
    virtual void unanswered(Int16 dialog_id, Int16 resource_id, Int16 result) = 0;
};

// The driver is not owned; null removes it, and modal dialogs are then closed with Cancel as soon as
// they are initialised.
void set_dialog_driver(dialog_driver* driver);
dialog_driver* current_dialog_driver();

} // namespace DG

// Buttons, icon buttons and user items: a click (a non-zero answer ends the dialog with that
// answer); check boxes toggle and radios become selected, each with a change message.
bool DGUserClick(Int16 dialog_id, Int16 item);
// Lists, list views and trees.
bool DGUserDoubleClick(Int16 dialog_id, Int16 item);
// The close box: a click on DG_CLOSEBOX.
bool DGUserClose(Int16 dialog_id);
// Edits: the whole text replaced (cut to the item's length limit), one change message. Integer and
// real edits read the text as a number and keep it within their limits. False for read-only edits.
bool DGUserSetText(Int16 dialog_id, Int16 item, const std::string& text);
// Edits: the focus moves to the item, then each character goes to the character filter and, unless
// refused or beyond the length limit, is appended, with a change message. False when no character
// was taken.
bool DGUserType(Int16 dialog_id, Int16 item, const std::string& characters);
// Integer edits and dates (kept within their limits), check boxes (0 or 1), radios (1 selects),
// pop-ups and push menus (the entry, 1 to the count), tab controls (the page): one change message.
bool DGUserSetValue(Int16 dialog_id, Int16 item, Int32 value);
bool DGUserSetReal(Int16 dialog_id, Int16 item, double value);
// List boxes and list views: exactly these rows become selected (at most one in a single-selection
// list), then one change message. False for a row outside the list.
bool DGUserSelectRows(Int16 dialog_id, Int16 item, const std::vector<Int16>& rows);
// Trees: exactly these items become selected, then one change message.
bool DGUserSelectTreeItems(Int16 dialog_id, Int16 item, const std::vector<Int32>& tree_items);
// Trees: a click on the check box (state icon) of a tree item: a click message whose data is the tree
// item. False for an item the tree does not have.
bool DGUserClickTreeCheckBox(Int16 dialog_id, Int16 item, Int32 tree_item);
// Tab controls: shows the page (1 to the number of pages), with a change message.
bool DGUserSelectTabPage(Int16 dialog_id, Int16 tab_item, Int16 page);
// The focus moves: a focus message (data 0) to the item that had it, then one (data 1) to the item.
bool DGUserFocus(Int16 dialog_id, Int16 item);
// Resizes the dialog by the changes (kept at its minimum size), then a grow message with the changes
// that were applied.
bool DGUserResize(Int16 dialog_id, Int16 width_change, Int16 height_change);
// Asks for an item's help with the pointer resting on it, on row `row` of a list (0: on no row; a list
// whose rows have no help of their own is asked with row 0): the text the handler answered (empty
// when it answered none). False for a row the list does not have.
bool DGUserHelp(Int16 dialog_id, Int16 item, std::string& help_text, Int16 row = 0);
// User items: the dialog is asked to paint the item (draw context null).
bool DGUserPaint(Int16 dialog_id, Int16 item);
// One idle message, when the dialog enabled idle messages.
bool DGUserIdle(Int16 dialog_id);
// Moves the pointer over an item of a dialog (0, 0 for none); DGGetMousePosition reports it.
void DGUserMovePointer(Int16 dialog_id, Int16 item, Int16 x, Int16 y);

// The screens (rectangles on the desktop), the first one primary; an empty list restores the one
// default screen of 1280 x 1024.
void DGUserSetMonitors(const std::vector<DGRect>& monitors);
// The open dialog (not a tab page) made from the resource, the most recently opened one; 0 when none.
Int16 DGUserFindDialog(Int16 resource_id);
// The open palette with that GUID; 0 when none.
Int16 DGUserFindPalette(const GS::Guid& guid);
