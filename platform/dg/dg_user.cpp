/*
 * Plays the user's part on open dialogs: clicks, typing, selecting, resizing, asking for help. An
 * action on an item first checks that a user could get at it, then changes the item's state, and
 * last sends the message, so the dialog's callback already reads the new value. An action that is
 * refused by these checks answers false and sends nothing. A callback may close or rebuild the
 * dialog, so a dialog or item pointer must not be used after a send without looking it up again.
 */
#include "platform/dg/dg_user.h"

#include <algorithm>
#include <cstdlib>

#include "platform/dg/dg_manager.h"
#include "platform/gsroot/gs_memory.h"

using DG::dialog_kind;
using DG::dialog_state;
using DG::item_state;
using DG::detail::dg;

namespace {

// The dialog as the user can reach it: open, not ending, shown, taking events, and not behind a
// running modal dialog; a tab page also has to be the page its tab control shows.
dialog_state* reachable(Int16 dialog_id) {
    // Whether the dialog has ended, is shown and takes events is read from the root, so a tab page
    // shares the state of the dialog that holds it.
    auto& m = dg();
    dialog_state* d = m.dialog(dialog_id);
    dialog_state* top = m.root(dialog_id);
    if (d == nullptr || top == nullptr || top->ended || !top->visible || !top->processing_events)
        return nullptr;
    if (d->kind == dialog_kind::tab_page && !d->visible) return nullptr;
    // Only the innermost modal dialog counts: with 3 and then 5 on the stack, 5 and its pages can
    // be reached, while 3 and any modeless dialog cannot.
    if (!m.modal_stack.empty() && m.modal_stack.back() != top->id) return nullptr;
    return d;
}

// Adds the item's own state to the dialog's: a disabled or hidden item takes no input.
item_state* usable(Int16 dialog_id, Int16 item) {
    if (reachable(dialog_id) == nullptr) return nullptr;
    item_state* it = dg().item(dialog_id, item);
    if (it == nullptr || !it->enabled || !it->visible) return nullptr;
    return it;
}

// Call this after the value is stored, since the message carries no value and the callback has to
// read it from the item.
void change(Int16 dialog_id, Int16 item) {
    dg().send(dialog_id, DG_MSG_CHANGE, item, 0);
}

// A nonzero answer from the callback ends the dialog with that answer; 0 leaves it open.
void click(Int16 dialog_id, Int16 item) {
    Int16 answer = dg().send(dialog_id, DG_MSG_CLICK, item, 0);
    if (answer != 0) dg().end(dialog_id, answer);
}

// Date items are left out: their value is set as a number through DGUserSetValue, not as text.
bool is_edit(const item_state& it) {
    return it.type == DG_ITM_EDITTEXT || it.type == DG_ITM_INTEDIT || it.type == DG_ITM_REALEDIT;
}

} // namespace

void DG::set_dialog_driver(dialog_driver* driver) {
    dg().driver = driver;
}
DG::dialog_driver* DG::current_dialog_driver() {
    return dg().driver;
}

bool DGUserClick(Int16 dialog_id, Int16 item) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr) return false;
    switch (it->type) {
    case DG_ITM_BUTTON:
    case DG_ITM_ICONBUTTON:
    case DG_ITM_USERITEM:
        click(dialog_id, item);
        return true;
    case DG_ITM_CHECKBOX:
        // Any nonzero value counts as checked and goes to 0; 0 goes to 1.
        it->long_value = it->long_value != 0 ? 0 : 1;
        change(dialog_id, item);
        return true;
    case DG_ITM_RADIOBUTTON:
        // Unlike the check box, a radio button goes through the shared setter with its dialog, the
        // same path DGUserSetValue takes. Clicking one that is already selected still sends the
        // change.
        DG::detail::set_long_value(*dg().dialog(dialog_id), *it, 1);
        change(dialog_id, item);
        return true;
    default:
        return false;
    }
}

bool DGUserDoubleClick(Int16 dialog_id, Int16 item) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr ||
        (it->type != DG_ITM_LISTBOX && it->type != DG_ITM_LISTVIEW && it->type != DG_ITM_TREEVIEW))
        return false;
    // The answer is ignored, so a double click does not end the dialog here, and the selection
    // stays as it was.
    dg().send(dialog_id, DG_MSG_DOUBLECLICK, item, 0);
    return true;
}

bool DGUserClickTreeCheckBox(Int16 dialog_id, Int16 item, Int32 tree_item) {
    item_state* it = usable(dialog_id, item);
    // Ids from 1 up are accepted, which shuts out the root (0) and DG_TVI_NONE (-1) before the
    // lookup.
    if (it == nullptr || it->type != DG_ITM_TREEVIEW || tree_item <= 0 || it->nodes.count(tree_item) == 0)
        return false;
    // The tree item's id travels as the message data, which click() would send as 0. No node is
    // changed here; the callback decides what the click does.
    const Int16 answer = dg().send(dialog_id, DG_MSG_CLICK, item, DGMessageData(tree_item));
    if (answer != 0) dg().end(dialog_id, answer);
    return true;
}

bool DGUserClose(Int16 dialog_id) {
    dialog_state* d = reachable(dialog_id);
    // True means that the click was delivered, not that the dialog closed: the callback can answer
    // 0 to keep it open.
    if (d == nullptr || d->kind == dialog_kind::tab_page) return false;
    click(dialog_id, DG_CLOSEBOX);
    return true;
}

bool DGUserSetText(Int16 dialog_id, Int16 item, const std::string& text) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr || !is_edit(*it) || it->read_only) return false;
    if (it->type == DG_ITM_EDITTEXT) {
        DG::detail::set_text_value(*it, text);
    } else {
        char* end = nullptr;
        if (it->type == DG_ITM_INTEDIT) {
            long long value = std::strtoll(text.c_str(), &end, 10);
            // The whole text must be a number: "12a" stops at the a and is refused. Empty text
            // needs its own test, because parsing it also ends on the terminator. Refusal comes
            // before the value is touched.
            if (text.empty() || *end != '\0') return false;
            // strtoll already stops at the 64-bit limits, and the clamp brings the result into 32
            // bits: "3000000000" is stored as 2147483647.
            DG::detail::set_long_value(*dg().dialog(dialog_id), *it,
                                       Int32(std::clamp<long long>(value, INT32_MIN, INT32_MAX)));
        } else {
            double value = std::strtod(text.c_str(), &end);
            if (text.empty() || *end != '\0') return false;
            DG::detail::set_real_value(*it, value);
        }
    }
    change(dialog_id, item);
    return true;
}

bool DGUserType(Int16 dialog_id, Int16 item, const std::string& characters) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr || it->type != DG_ITM_EDITTEXT || it->read_only) return false;
    // Typing needs the focus, so it is moved first, with the focus messages that brings. If it
    // cannot be moved, no character is sent.
    if (dg().dialog(dialog_id)->focus != item && !DGUserFocus(dialog_id, item)) return false;
    Int32 taken = 0;
    for (char c : characters) {
        // Every message may change the dialog: look the item up again each time.
        if ((it = usable(dialog_id, item)) == nullptr) break;
        // A nonzero answer swallows this character and typing goes on with the next. The cast to
        // unsigned keeps a byte such as 0xE9 at 233 instead of a sign-extended value.
        if (dg().send(dialog_id, DG_MSG_FILTERCHAR, item, DGMessageData(UChar(c))) != 0) continue;
        if ((it = usable(dialog_id, item)) == nullptr) break;
        // A max_length of 0 means no limit. A full field skips the character but does not stop the
        // loop, so the filter still sees the rest: typing "abcd" into an empty field of length 3
        // filters four and keeps three.
        if (it->max_length > 0 && Int32(it->text.size()) >= it->max_length) continue;
        it->text += c;
        ++taken;
        change(dialog_id, item);
    }
    return taken > 0;
}

bool DGUserSetValue(Int16 dialog_id, Int16 item, Int32 value) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr) return false;
    switch (it->type) {
    case DG_ITM_INTEDIT:
    case DG_ITM_DATE:
    case DG_ITM_CHECKBOX:
    case DG_ITM_POPUP:
    case DG_ITM_PUSHMENU:
    case DG_ITM_TABCONTROL:
        break;
    case DG_ITM_RADIOBUTTON:
        if (value != 1) return false; // a user selects a radio; clearing it is its group's business
        break;
    default:
        return false;
    }
    // The setter can refuse the value, and then no change is sent.
    if (!DG::detail::set_long_value(*dg().dialog(dialog_id), *it, value)) return false;
    change(dialog_id, item);
    return true;
}

bool DGUserSetReal(Int16 dialog_id, Int16 item, double value) {
    item_state* it = usable(dialog_id, item);
    // No item type is tested here; the setter's false is what turns away an item that takes no
    // real value.
    if (it == nullptr || !DG::detail::set_real_value(*it, value)) return false;
    change(dialog_id, item);
    return true;
}

bool DGUserSelectRows(Int16 dialog_id, Int16 item, const std::vector<Int16>& rows) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr || (it->type != DG_ITM_LISTBOX && it->type != DG_ITM_LISTVIEW)) return false;
    // An empty list of rows passes and clears the selection. The test counts entries, so the same
    // row given twice is refused in a single-selection list.
    if (!it->multi_selection && rows.size() > 1) return false;
    std::size_t count = it->type == DG_ITM_LISTBOX ? it->rows.size() : it->view_entries.size();
    // All rows are checked before any flag is written, so a refused call leaves the old selection
    // whole. -1 does not stand for the last row here.
    for (Int16 row : rows)
        if (row < 1 || std::size_t(row) > count) return false;
    // Turns the index from 0 into a row number from 1: rows {2} selects index 1. Rows not named
    // lose their selection, so the call replaces it instead of adding to it.
    auto selected = [&](std::size_t index) {
        return std::find(rows.begin(), rows.end(), Int16(index + 1)) != rows.end();
    };
    if (it->type == DG_ITM_LISTBOX)
        for (std::size_t r = 0; r < count; ++r)
            it->rows[r].selected = selected(r);
    else
        for (std::size_t r = 0; r < count; ++r)
            it->view_entries[r].selected = selected(r);
    change(dialog_id, item);
    return true;
}

bool DGUserSelectTreeItems(Int16 dialog_id, Int16 item, const std::vector<Int32>& tree_items) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr || it->type != DG_ITM_TREEVIEW) return false;
    if (!it->multi_selection && tree_items.size() > 1) return false;
    // Refusing the root keeps its flag clear, which DGTreeViewGetSelCount relies on when it counts
    // every node.
    for (Int32 id : tree_items)
        if (id == DG_TVI_ROOT || it->nodes.count(id) == 0) return false;
    for (auto& [id, node] : it->nodes)
        node.selected = std::find(tree_items.begin(), tree_items.end(), id) != tree_items.end();
    change(dialog_id, item);
    return true;
}

bool DGUserSelectTabPage(Int16 dialog_id, Int16 tab_item, Int16 page) {
    item_state* it = usable(dialog_id, tab_item);
    if (it == nullptr || it->type != DG_ITM_TABCONTROL) return false;
    // Only the item type is checked here; the page number is the control's value, so the general
    // setter does the rest.
    return DGUserSetValue(dialog_id, tab_item, page);
}

bool DGUserFocus(Int16 dialog_id, Int16 item) {
    if (usable(dialog_id, item) == nullptr) return false;
    dialog_state* d = dg().dialog(dialog_id);
    Int16 previous = d->focus;
    if (previous == item) return true;
    // The new focus is stored before either message, so the callback sees it even while the old
    // item is told of its loss.
    d->focus = item;
    // The item that had the focus may no longer exist, and then only the gain is reported. Data 0
    // means focus lost, 1 gained.
    if (previous != 0 && dg().item(dialog_id, previous) != nullptr)
        dg().send(dialog_id, DG_MSG_FOCUS, previous, 0);
    dg().send(dialog_id, DG_MSG_FOCUS, item, 1);
    return true;
}

bool DGUserResize(Int16 dialog_id, Int16 width_change, Int16 height_change) {
    dialog_state* d = reachable(dialog_id);
    if (d == nullptr || d->kind == dialog_kind::tab_page) return false;
    Int16 width = std::max<Int16>(Int16(d->width + width_change), d->min_width);
    Int16 height = std::max<Int16>(Int16(d->height + height_change), d->min_height);
    // The change is measured after the minimum is applied: width 300, change -200 and minimum 150
    // give a width of 150 and a reported change of -150.
    Int16 dw = Int16(width - d->width);
    Int16 dh = Int16(height - d->height);
    d->width = width;
    d->height = height;
    if (dw == 0 && dh == 0) return true;
    // Width change in the low 16 bits, height change in the next 16. Going through UInt16 stops a
    // negative width from filling the upper bits: -10 and 5 give 0x0005FFF6.
    DGMessageData data = DGMessageData(UInt16(dw)) | (DGMessageData(UInt16(dh)) << 16);
    dg().send(dialog_id, DG_MSG_GROW, 0, data);
    return true;
}

bool DGUserHelp(Int16 dialog_id, Int16 item, std::string& help_text, Int16 row) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr || row < 0) return false;
    const bool rows_have_help = it->type == DG_ITM_LISTBOX && it->help_style == 1;
    // Row 0 passes and means no particular row; the highest valid row equals the number of rows.
    if (rows_have_help && std::size_t(row) > it->rows.size()) return false;
    DGHelpData help;
    help.item = item;
    help.row = rows_have_help ? row : 0;
    const Int16 answer = dg().send(dialog_id, DG_MSG_HELP, item, DGMessageData(&help));
    // The text has to be copied before the block is freed below. Without help the caller's string
    // is emptied, and the call still answers true.
    help_text = answer != 0 && help.text != nullptr ? std::string(help.text) : std::string();
    // The block is freed whatever the answer was, so a handler that sets the text but answers 0
    // does not leak it.
    if (help.text != nullptr) {
        GSPtr block = help.text;
        BMKillPtr(&block);
    }
    return true;
}

bool DGUserPaint(Int16 dialog_id, Int16 item) {
    item_state* it = usable(dialog_id, item);
    if (it == nullptr || it->type != DG_ITM_USERITEM) return false;
    // The record lives on the stack, so the handler may use it only during the message. Its draw
    // context stays null; only the rectangle is filled in.
    DGUserUpdateData update;
    update.left = it->left;
    update.top = it->top;
    update.right = it->right;
    update.bottom = it->bottom;
    dg().send(dialog_id, DG_MSG_UPDATE, item, DGMessageData(&update));
    return true;
}

bool DGUserIdle(Int16 dialog_id) {
    dialog_state* d = reachable(dialog_id);
    // Idle messages go only to a dialog that has enabled them, under item number 0 for the dialog
    // as a whole.
    if (d == nullptr || d->enabled_messages.count({0, DG_MSG_IDLE}) == 0) return false;
    dg().send(dialog_id, DG_MSG_IDLE, 0, 0);
    return true;
}

void DGUserMovePointer(Int16 dialog_id, Int16 item, Int16 x, Int16 y) {
    // Only records the position for later queries, with no modifiers; no message is sent and
    // nothing is checked.
    dg().pointer = DGMousePosData{dialog_id, item, x, y, 0};
}

void DGUserSetMonitors(const std::vector<DGRect>& monitors) {
    // An empty list brings back the single default monitor, so the stored list is never left
    // empty.
    if (monitors.empty()) {
        dg().monitors.assign(1, DG::detail::default_monitor);
        return;
    }
    dg().monitors = monitors;
}

Int16 DGUserFindDialog(Int16 resource_id) {
    std::vector<Int16> ids = dg().ids();
    // Searches from the back, so of several dialogs made from one resource the last in the list is
    // found. Hidden or blocked dialogs are found too, as reachability is not asked.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const dialog_state* d = dg().dialog(*it);
        if (d->kind != dialog_kind::tab_page && d->resource_id == resource_id) return *it;
    }
    return 0;
}

Int16 DGUserFindPalette(const GS::Guid& guid) {
    for (Int16 id : dg().ids()) {
        const dialog_state* d = dg().dialog(id);
        // The kind is tested first, so the GUID is compared for palettes only; the first match in
        // the list is the answer.
        if (d->kind == dialog_kind::palette && d->palette_guid == guid) return id;
    }
    return 0;
}
