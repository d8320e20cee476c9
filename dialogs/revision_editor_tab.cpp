/*
 * Shows the fields of one revision and tells the host dialog when they are to be stored; the host
 * picks the record and calls back into read_fields. The shown revision is held both by GUID, for
 * looking it up in the register, and by pointer, which also serves a revision not yet in the
 * register. Filling the page decides which fields can be edited from the revision's issue, its
 * lock and the teamwork state. An edit is then either stored and saved at once or merely enables
 * the update button, depending on stores_at_once.
 */
#include "dialogs/revision_editor_tab.h"

#include "platform/gsroot/ti.h"

#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "register/records/folioset.h"

#include "dialogs/amendry.h"
#include "dialogs/revision_page_rules.h"

using namespace Archi_frame;

namespace {

// Each text field has a read-only twin at the next number: 2 and 3, 5 and 6, 8 and 9, 11 and 12.
// set_pair and fill_pair depend on this spacing.
enum item : Int16 {
    description_edit = 2,
    notes_edit = 5,
    drawn_edit = 8,
    drawn_label = 7,
    approved_label = 10,
    approved_edit = 11,
    date_item = 13,
    date_control = 14,
    add_button = 15,
    update_button = 16,
};

struct mode_page {
    UInt16 resource;
    UInt16 tab_item;
};

// The resource is a base number to which the constructor adds language_offset. A mode not named
// here gets the default page.
mode_page page_of(UInt32 mode) {
    switch (mode) {
    case revision_editor_tab::by_layout_mode:
        return {32405, 17};
    case revision_editor_tab::palette_mode:
        return {32416, 1};
    case revision_editor_tab::cloud_mode:
        return {32433, 1};
    default:
        return {32401, 9};
    }
}

bool edits_item(UInt16 item) {
    return item == description_edit || item == notes_edit || item == drawn_edit || item == approved_edit ||
           item == date_control;
}

} // namespace

revision_editor_tab::revision_editor_tab(amendry* host, UInt32 mode)
    : Archi_tabpage(UInt16(page_of(mode).resource + language_offset), page_of(mode).tab_item, 1), host(host),
      mode_(mode) {}

// Ids 0 and 65535 both count as having no dialog; set_revision and show_revision then just note
// the revision and leave the items alone.
bool revision_editor_tab::host_open() const {
    return dialog_id() != 0 && dialog_id() != 65535 && is_open();
}

// An empty GUID means that nothing is shown. In that case the caller's pointer is left untouched,
// so callers set it to null beforehand.
bool revision_editor_tab::revision_exists(revision_record*& found) const {
    if (revision_guid_.empty()) return false;
    return folioset::instance()->find_revision(revision_guid_, found);
}

void revision_editor_tab::show_revision(const revision_record& shown) {
    revision_guid_ = shown.guid().str();
    if (host_open()) fill(shown);
}

// The record's address is kept, so it must stay valid until another set_revision or clear;
// refresh_shown reads through it. show_revision, by contrast, notes the GUID alone.
void revision_editor_tab::set_revision(revision_record& shown) {
    revision_guid_ = shown.guid().str();
    revision = &shown;
    if (host_open()) fill(shown);
}

// One item of the pair is visible in each state. Disabled shows the edit field greyed, while
// read-only swaps in the twin.
void revision_editor_tab::set_pair(Int16 field, pair_state state) {
    const Int16 twin = Int16(field + 1);
    switch (state) {
    case pair_state::editable:
        show_item(field);
        enable_item(field);
        hide_item(twin);
        return;
    case pair_state::read_only:
        hide_item(field);
        show_item(twin);
        enable_item(twin);
        return;
    case pair_state::disabled:
        show_item(field);
        disable_item(field);
        hide_item(twin);
        return;
    }
}

void revision_editor_tab::fill_pair(Int16 field, const std::string& text) {
    set_item_text(field, text);
    set_item_text(Int16(field + 1), text);
}

void revision_editor_tab::fill(const revision_record& shown) {
    const bool offline = revision_pages::teamwork_offline();
    fill_pair(description_edit, shown.description().str());
    fill_pair(notes_edit, shown.notes().str());
    fill_pair(drawn_edit, shown.drawn().str());
    fill_pair(approved_edit, shown.approved().str());
    set_item_long(date_control, Int32(shown.date()));
    // Issue indexes count from 0, so with four issues the latest has index 3. Description and
    // notes depend on this, whereas drawn, approved and date depend on the lock; an unlocked
    // revision of an earlier issue can thus have its date edited but not its description.
    const bool latest = shown.issue_index() == folioset::instance()->issue_count() - 1;
    const pair_state texts = latest && !offline ? pair_state::editable : pair_state::read_only;
    set_pair(description_edit, texts);
    set_pair(notes_edit, texts);
    if (!shown.locked() && !offline) {
        set_pair(drawn_edit, pair_state::editable);
        set_pair(approved_edit, pair_state::editable);
        enable_item(date_control);
    } else {
        set_pair(drawn_edit, pair_state::read_only);
        set_pair(approved_edit, pair_state::read_only);
        disable_item(date_control);
    }
    // Filling is not an edit, so there is nothing to update yet.
    disable_item(update_button);
    update_add_button();
}

void revision_editor_tab::clear() {
    for (Int16 field : {description_edit, notes_edit, drawn_edit, approved_edit}) {
        fill_pair(field, "");
        set_pair(field, pair_state::disabled);
    }
    set_item_long(date_control, Int32(TIGetTime()));
    disable_item(date_control);
    disable_item(update_button);
    update_add_button();
    // Both references are dropped last. link_cloud needs this before it releases its revision, or
    // a later refresh_shown would read freed memory.
    revision_guid_.clear();
    revision = nullptr;
}

// Looks the revision up again by GUID, so one that has left the register empties the fields.
void revision_editor_tab::refresh() {
    update_add_button();
    revision_record* found = nullptr;
    if (revision_exists(found))
        show_revision(*found);
    else
        clear();
}

// Prefers the held pointer and searches the register only when it is null; show_held_values takes
// the opposite order.
void revision_editor_tab::refresh_shown() {
    revision_record* shown = revision;
    if (shown == nullptr && !revision_exists(shown)) return;
    fill(*shown);
}

void revision_editor_tab::show_held_values() {
    revision_record* shown = nullptr;
    // The assignment in the condition is the fallback for a revision the register does not have,
    // such as the cloud dialog's new one.
    if (revision_exists(shown) || (shown = revision) != nullptr)
        fill(*shown);
    else
        clear();
}

void revision_editor_tab::clear_for_layout(const layout_record* layout) {
    // Must come first, because clear sets the add button without regard to the layout and the test
    // below then decides it.
    clear();
    if (layout != nullptr && folioset::instance()->issue_count() > 0 && !revision_pages::teamwork_offline())
        enable_item(add_button);
    else
        disable_item(add_button);
}

void revision_editor_tab::update_add_button() {
    if (folioset::instance()->issue_count() > 0 && !revision_pages::teamwork_offline())
        enable_item(add_button);
    else
        disable_item(add_button);
}

void revision_editor_tab::unlock_fields() {
    set_pair(drawn_edit, pair_state::editable);
    set_pair(approved_edit, pair_state::editable);
    enable_item(date_control);
}

// Reads the edit items, not their twins. A hidden edit item still holds the text fill_pair gave
// it, so a read-only field goes back unchanged.
void revision_editor_tab::read_fields(revision_record& target) {
    target.set_description(item_text(description_edit));
    target.set_notes(item_text(notes_edit));
    target.set_drawn(item_text(drawn_edit));
    target.set_approved(item_text(approved_edit));
    target.set_date(UInt32(item_long(date_control)));
    disable_item(update_button);
}

void revision_editor_tab::initialise(DGMessageData) {
    if (folioset::instance()->issue_count() > 0) {
        if (mode_ == 1 || (mode_ == 3 && the_application.front_window_is(5))) {
            clear();
            return;
        }
        if (mode_ == 4) {
            // Fills in a revision that was set while the page was still closed.
            refresh_shown();
            return;
        }
    }
    // Reached without an issue, or in the cases not handled above; adding is switched off even if
    // clear has just enabled it.
    clear();
    disable_item(add_button);
}

Int16 revision_editor_tab::item_clicked(UInt16 item, DGMessageData data) {
    if (item == add_button) {
        // Where changes are stored at once, permission is asked before the host adds anything; a
        // refusal leaves the page as it was.
        if (stores_at_once() && !revision_pages::may_change_register()) return 0;
        host->add_revision();
        set_focus(description_edit);
        disable_item(update_button);
        return 0;
    }
    if (item == update_button) {
        host->store_fields();
        return 0;
    }
    return Archi_dialog::item_clicked(item, data);
}

void revision_editor_tab::item_changed(UInt16 item, DGMessageData) {
    if (!edits_item(item)) return;
    if (stores_at_once()) {
        if (!revision_pages::may_change_register()) {
            // The edit would not be stored: the fields go back to what the revision holds.
            show_held_values();
            return;
        }
        modified.insert(item);
        // The host reads the fields into the record before the register is saved; in the other
        // order the save would write the old values.
        host->store_fields();
        revision_pages::save_register("Error");
    } else {
        enable_item(update_button);
    }
}

// Refreshes the layout window once on leaving a changed field instead of at each edit. Gaining
// focus removes an old mark, and erase returns 1 on leaving only if item_changed has marked the
// field since.
void revision_editor_tab::focus_changed(UInt16 item, bool gained) {
    if (mode_ != 3 || !edits_item(item)) return;
    if (gained) {
        modified.erase(item);
    } else if (modified.erase(item) != 0) {
        host->refresh_layout_window();
    }
}

void revision_editor_tab::arrange_items(Int16 dx, Int16 dy) {
    begin_move_grow();
    // The description pair takes all the extra height, so the items below it move down by dy.
    grow_item(2, dx, dy);
    grow_item(3, dx, dy);
    move_item(4, 0, dy);
    move_grow_item(5, 0, dy, dx, 0);
    move_grow_item(6, 0, dy, dx, 0);
    move_item(date_item, 0, dy);
    move_item(date_control, 0, dy);
    if (mode_ == 1 || mode_ == 2) {
        for (Int16 n : {7, 8, 9, 10, 11, 12, 15, 16})
            move_item(n, 0, dy);
    } else {
        const Int16 width = tab_page_width();
        // Drawn and approved share the width, each at most 120. A page width of 206 gives a half
        // of 100, so drawn gets 100 and approved 206 - 7 - 100 = 99; a width of 406 gives 120 for
        // both.
        const Int16 half = Int16((width - 6) / 2);
        UInt16 old_width = 0, height = 0;
        item_size(drawn_edit, old_width, height);
        const Int16 drawn_width = std::min<Int16>(half, 120);
        const Int16 drawn_change = Int16(drawn_width - Int16(old_width));
        UInt16 approved_width = 0;
        item_size(approved_edit, approved_width, height);
        const Int16 approved_change =
            Int16(std::min<Int16>(Int16(width - 7 - half), 120) - Int16(approved_width));
        for (Int16 n : {8, 9})
            move_grow_item(n, 0, dy, drawn_change, 0);
        // Approved starts to the right of drawn, so it shifts by the amount drawn grew: from 90 to
        // 100 moves it by 10.
        for (Int16 n : {11, 12})
            move_grow_item(n, drawn_change, dy, approved_change, 0);
        move_item(drawn_label, 0, dy);
        move_item(approved_label, drawn_change, dy);
        move_item(add_button, dx, 0);
    }
    end_move_grow();
}
