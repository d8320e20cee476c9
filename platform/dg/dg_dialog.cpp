/*
 * Opens, runs and closes dialogs and changes their stored state, which lives in the manager that
 * dg() returns. A modal dialog lives inside its one opening call, while modeless dialogs and
 * palettes stay after theirs. Dialogs are named by id, with 0 for none, and their state is looked
 * up again after callbacks and driver calls, since those may have destroyed it. Sizes and
 * positions are stored without the window frame, which is added or taken off on request.
 */
#include "platform/dg/dg_dialog.h"

#include <algorithm>

#include "platform/dg/dg_manager.h"
#include "platform/dg/dg_user.h"

using DG::dialog_kind;
using DG::dialog_state;
using DG::detail::dg;

namespace {

// Closes a dialog when its opening call is left, also by an exception of the callback.
class close_on_exit {
public:
    explicit close_on_exit(Int16 id) : id_(id) {}
    ~close_on_exit() {
        // Id 0 means released, so nothing is destroyed.
        if (id_ != 0) dg().destroy(id_);
    }
    void release() { id_ = 0; }
    close_on_exit(const close_on_exit&) = delete;
    close_on_exit& operator=(const close_on_exit&) = delete;

private:
    Int16 id_;
};

// Palettes count as modeless here; modal dialogs and tab pages give null, as does an unknown id.
dialog_state* modeless(Int16 id) {
    dialog_state* d = dg().dialog(id);
    if (d == nullptr || (d->kind != dialog_kind::modeless && d->kind != dialog_kind::palette)) return nullptr;
    return d;
}

// Kinds 1 and 3 measure with the window frame; other values mean the content area alone.
bool frame_kind(Int16 kind) {
    return kind == 1 || kind == 3;
}

Int32 overlap(const DGRect& a, const DGRect& b) {
    Int32 w = std::min(a.right, b.right) - std::max(a.left, b.left);
    Int32 h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides must be tested: for rectangles apart in both directions, w = -10 and h = -5 would
    // otherwise multiply to an overlap of 50. Touching edges give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

// Opens a modeless dialog or palette and initialises it; 0 when it is gone afterwards.
Int16 open_and_initialise(Int16 id) {
    // If the callback throws during initialisation, the guard destroys the half-opened dialog;
    // after a normal return it is released and the dialog stays open.
    close_on_exit guard(id);
    dg().send(id, DG_MSG_INIT, 0, 0);
    guard.release();
    // The callback may have closed its own dialog, so the id is checked again before it is handed
    // out.
    return dg().dialog(id) != nullptr ? id : 0;
}

} // namespace

Int16 DGModalDialog(Int16 resource_id, DGDialCallBack callback, DGUserData user_data) {
    auto& m = dg();
    Int16 id = m.create(resource_id, dialog_kind::modal, callback, user_data);
    if (id == 0) return 0;
    // From here on, each way out destroys the dialog, including the early returns and exceptions.
    close_on_exit guard(id);
    dialog_state* d = m.dialog(id);
    d->visible = true;
    d->active = true;
    m.modal_stack.push_back(id);
    m.send(id, DG_MSG_INIT, 0, 0);
    // The driver plays the user's part only if the dialog survived initialisation and the callback
    // did not already end it.
    if ((d = m.dialog(id)) != nullptr && !d->ended && m.driver != nullptr) m.driver->play_modal(id);
    if ((d = m.dialog(id)) == nullptr) return 0;
    if (!d->ended) {
        // Nobody ended the dialog, so a click on the close box is simulated. The callback's
        // nonzero answer becomes the result; 0 turns into DG_CANCEL, so this path does not return
        // 0.
        Int16 answer = m.send(id, DG_MSG_CLICK, DG_CLOSEBOX, 0);
        if ((d = m.dialog(id)) == nullptr) return 0;
        d->ended = true;
        d->result = answer != 0 ? answer : DG_CANCEL;
        if (m.driver != nullptr) m.driver->unanswered(id, resource_id, d->result);
        if ((d = m.dialog(id)) == nullptr) return 0;
    }
    // Copied before the close message, because that callback may destroy the dialog and leave d
    // dangling. Its answer is ignored.
    Int16 result = d->result;
    m.send(id, DG_MSG_CLOSE, result, 0);
    return result;
}

// Only marks the dialog as ended; DGModalDialog destroys it while returning. The caller then gets
// 0, the same value as for a dialog that could not be created.
bool DGAbortModalDialog(Int16 dialog_id) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr || d->kind != dialog_kind::modal || d->ended) return false;
    d->ended = true;
    d->result = 0;
    return true;
}

Int16 DGModelessInit(Int16 resource_id, DGDialCallBack callback, DGUserData user_data, Int16 visible) {
    Int16 id = dg().create(resource_id, dialog_kind::modeless, callback, user_data);
    if (id == 0) return 0;
    dg().dialog(id)->visible = visible != 0;
    return open_and_initialise(id);
}

Int16 DGCreateDockablePalette(Int16 resource_id, DGDialCallBack callback, DGUserData user_data,
                              const GS::Guid& guid) {
    // A palette GUID can be open once only; a second attempt gives 0 and leaves the first palette
    // alone.
    if (DGUserFindPalette(guid) != 0) return 0;
    auto& m = dg();
    Int16 id = m.create(resource_id, dialog_kind::palette, callback, user_data);
    if (id == 0) return 0;
    dialog_state* d = m.dialog(id);
    d->palette_guid = guid;
    // Stays off until DGBeginProcessEvents is called for this palette.
    d->processing_events = false;
    // A remembered place is restored before the init message, so the callback already sees it. The
    // rectangle is turned into origin and size: left 100 and right 400 give x = 100 and width =
    // 300.
    if (auto place = m.palette_places.find(guid); place != m.palette_places.end()) {
        d->x = Int16(place->second.left);
        d->y = Int16(place->second.top);
        d->width = Int16(place->second.right - place->second.left);
        d->height = Int16(place->second.bottom - place->second.top);
    }
    return open_and_initialise(id);
}

bool DGBeginProcessEvents(Int16 dialog_id) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr || d->kind != dialog_kind::palette) return false;
    d->processing_events = true;
    return true;
}

bool DGShowModelessDialog(Int16 dialog_id, Int16 value) {
    dialog_state* d = modeless(dialog_id);
    if (d == nullptr) return false;
    d->visible = true;
    d->show_value = value;
    return true;
}

bool DGHideModelessDialog(Int16 dialog_id) {
    dialog_state* d = modeless(dialog_id);
    if (d == nullptr) return false;
    d->visible = false;
    return true;
}

bool DGModelessClose(Int16 dialog_id) {
    if (modeless(dialog_id) == nullptr) return false;
    dg().destroy(dialog_id);
    return true;
}

// Three answers: -1 for an id that is not modeless, 0 for hidden, 1 for visible.
Int16 DGIsModelessDialogVisible(Int16 dialog_id) {
    dialog_state* d = modeless(dialog_id);
    if (d == nullptr) return -1;
    return d->visible ? 1 : 0;
}

bool DGActivateModelessDialog(Int16 dialog_id) {
    if (modeless(dialog_id) == nullptr) return false;
    // Clears the flag on the other modeless dialogs and palettes, so one of them is active at a
    // time; modal dialogs keep theirs.
    for (Int16 id : dg().ids())
        if (dialog_state* other = modeless(id)) other->active = id == dialog_id;
    return true;
}

bool DGSetModelessDialogStatus(Int16 dialog_id, Int16 item, Int32 status) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return false;
    d->statuses[item] = status;
    return true;
}

Int32 DGGetModelessDialogStatus(Int16 dialog_id, Int16 item) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return 0;
    auto it = d->statuses.find(item);
    // An item without a stored status reads as 0, just like an unknown dialog.
    return it == d->statuses.end() ? 0 : it->second;
}

Int16 DGIsDialogOpen(Int16 dialog_id) {
    return dg().dialog(dialog_id) != nullptr ? dialog_id : 0;
}

Int16 DGTabControlGetTabPageId(Int16 dialog_id, Int16 tab_item, Int16 page) {
    const DG::item_state* tab = dg().item(dialog_id, tab_item, DG_ITM_TABCONTROL);
    // Pages count from 1: with three pages, 1 to 3 are valid and page 3 is element 2.
    if (tab == nullptr || page < 1 || std::size_t(page) > tab->pages.size()) return 0;
    return tab->pages[std::size_t(page) - 1];
}

bool DGGetTabPageRect(Int16 page_id, Int16* left, Int16* top, Int16* right, Int16* bottom) {
    dialog_state* page = dg().dialog(page_id);
    if (page == nullptr || page->kind != dialog_kind::tab_page) return false;
    // A page's rectangle is that of the tab control in its parent dialog, so both have to exist
    // still.
    const DG::item_state* tab = dg().item(page->parent, page->tab_item, DG_ITM_TABCONTROL);
    if (tab == nullptr) return false;
    if (left) *left = tab->left;
    if (top) *top = tab->top;
    if (right) *right = tab->right;
    if (bottom) *bottom = tab->bottom;
    return true;
}

void DGGetDialogSize(Int16 dialog_id, Int16 size_kind, Int16* width, Int16* height) {
    dialog_state* d = dg().dialog(dialog_id);
    // The outputs stay untouched for an unknown dialog, so callers should preset them.
    if (d == nullptr) return;
    bool frame = frame_kind(size_kind) && d->kind != dialog_kind::tab_page;
    if (width) *width = Int16(d->width + (frame ? DG_FRAME_LEFT + DG_FRAME_RIGHT : 0));
    if (height) *height = Int16(d->height + (frame ? DG_FRAME_TOP + DG_FRAME_BOTTOM : 0));
}

bool DGSetDialogSize(Int16 dialog_id, Int16 size_kind, Int16 width, Int16 height, Int16, bool) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr || d->kind == dialog_kind::tab_page) return false;
    // The frame comes off first, because the minimum below is stored as a content size.
    if (frame_kind(size_kind)) {
        width = Int16(width - DG_FRAME_LEFT - DG_FRAME_RIGHT);
        height = Int16(height - DG_FRAME_TOP - DG_FRAME_BOTTOM);
    }
    // Too small a request is raised, not refused: width 150 with a minimum of 200 gives 200 and
    // still answers true.
    d->width = std::max(width, d->min_width);
    d->height = std::max(height, d->min_height);
    return true;
}

bool DGSetDialogMinSize(Int16 dialog_id, Int16 size_kind, Int16 width, Int16 height) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return false;
    if (frame_kind(size_kind)) {
        width = Int16(width - DG_FRAME_LEFT - DG_FRAME_RIGHT);
        height = Int16(height - DG_FRAME_TOP - DG_FRAME_BOTTOM);
    }
    // Taking off the frame can go below zero, hence the floor. The current size is not adjusted;
    // the minimum takes effect at the next DGSetDialogSize.
    d->min_width = std::max<Int16>(width, 0);
    d->min_height = std::max<Int16>(height, 0);
    return true;
}

bool DGGrowBoxEnable(Int16 dialog_id) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return false;
    d->grow_box = true;
    return true;
}

bool DGGrowBoxDisable(Int16 dialog_id) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return false;
    d->grow_box = false;
    return true;
}

void DGGetDialogPosition(Int16 dialog_id, Int16 position_kind, Int16, Int16* x, Int16* y) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return;
    bool frame = frame_kind(position_kind) && d->kind != dialog_kind::tab_page;
    if (x) *x = Int16(d->x - (frame ? DG_FRAME_LEFT : 0));
    if (y) *y = Int16(d->y - (frame ? DG_FRAME_TOP : 0));
}

bool DGSetDialogPosition(Int16 dialog_id, Int16 position_kind, Int16, Int16 x, Int16 y) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr || d->kind == dialog_kind::tab_page) return false;
    bool frame = frame_kind(position_kind);
    // The inverse of DGGetDialogPosition: a position read and set with the same kind leaves the
    // dialog where it was.
    d->x = Int16(x + (frame ? DG_FRAME_LEFT : 0));
    d->y = Int16(y + (frame ? DG_FRAME_TOP : 0));
    return true;
}

bool DGMoveDialog(Int16 dialog_id, Int16 dx, Int16 dy) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr || d->kind == dialog_kind::tab_page) return false;
    d->x = Int16(d->x + dx);
    d->y = Int16(d->y + dy);
    return true;
}

bool DGGetMonitorRectFromRect(const DGRect* rect, DGRect* monitor) {
    if (monitor == nullptr) return false;
    const auto& screens = dg().monitors;
    // The first monitor is the fallback for a null rectangle or one that lies off all screens, so
    // the list must not be empty. The strict comparison below keeps the earlier monitor on a tie.
    const DGRect* best = &screens.front();
    Int32 best_overlap = 0;
    if (rect != nullptr)
        for (const DGRect& screen : screens)
            if (Int32 o = overlap(*rect, screen); o > best_overlap) {
                best = &screen;
                best_overlap = o;
            }
    *monitor = *best;
    return true;
}

bool DGSetDialogTitle(Int16 dialog_id, const char* title) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return false;
    d->title = title != nullptr ? title : "";
    return true;
}

Int32 DGGetDialogTitle(Int16 dialog_id, char* buffer, Int32 size) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return 0;
    return DG::detail::copy_text(d->title, buffer, size);
}

DGUnitData DGGetUnit() {
    return DGUnitData{};
}

bool DGEnableMessage(Int16 dialog_id, Int16 item, Int16 message, Int32) {
    dialog_state* d = dg().dialog(dialog_id);
    if (d == nullptr) return false;
    d->enabled_messages.insert({item, message});
    return true;
}

Int16 DGGetMousePosition(Int16 dialog_id, DGMousePosData* position) {
    if (position == nullptr) return 0;
    *position = dg().pointer;
    // The position is filled in even when the pointer is over another dialog; the item is returned
    // only on a match. Id 0 is excluded so that "no dialog" never matches.
    return position->dialog_id == dialog_id && dialog_id != 0 ? position->item : 0;
}
