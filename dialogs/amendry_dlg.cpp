/*
 * Runs the main revision dialog and keeps its two views in step over one live register. Each view
 * has its own editor page and tree of existing revisions, and the host methods pass a change made
 * in one page on to the others. Edits stay in the visible editor until store_fields reads them
 * into the register, so that has to happen before an editor is given another revision. The
 * register is changed directly while the dialog runs; the snapshot taken beforehand is what makes
 * Cancel possible.
 */
#include "dialogs/amendry_dlg.h"

#include <initializer_list>

#include "platform/dg/dg_edit_delay.h"

#include "framework/resource_strings.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "dialog_base/archi_teamwork_status.h"
#include "dialog_base/notify.h"

#include "register/records/folioset.h"
#include "register/records/preference_data.h"
#include "register/records/revision_record.h"

#include "dialogs/dialog_texts.h"
#include "dialogs/drawing_issue_dlg.h"
#include "dialogs/existing_tabpage.h"
#include "dialogs/revision_editor_tab.h"
#include "dialogs/revision_layout_pages.h"
#include "dialogs/revision_page_rules.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 resource_base = 32400;
constexpr UInt16 main_menu = 32401;
// Compared with the item index of the menu event, so other items of the same menu are left to
// other handlers.
constexpr Int16 menu_item = 3;

enum item : Int16 {
    ok_button = 1,
    cancel_button = 2,
    new_issue_button = 25,
    edit_issue_button = 26,
    delete_issue_button = 27,
    view_popup = 29,
    issue_code = 31,
    issue_description = 32,
    reserve_button = 39,
    release_button = 40,
};

// The two lists share no item: show_view shows one list and hides the other. An item that belongs
// to a single view has to be in its list, or it stays visible in both.
constexpr Int16 by_revision_items[] = {3, 4, 5, 7, 8, 9, 10};
constexpr Int16 by_layout_items[] = {12, 13, 14, 16, 17, 18, 20, 21, 22};

void enable(Archi_dialog& dialog, Int16 item, bool on) {
    on ? dialog.enable_item(item) : dialog.disable_item(item);
}

} // namespace

// The pages are created here and held as plain pointers; delete_pages in the destructor frees
// them. Each receives `this` while the dialog is still being constructed. Sections 10 and 5 belong
// to By Revision, and 22, 18 and 14 to By Layout, the same division as in the item lists above.
// The order of the calls matters, because add_page follows the section it fills.
amendry_dlg::amendry_dlg()
    : twirldown_dialog(UInt16(resource_base + language_offset)),
      editor_by_revision(new revision_editor_tab(this, revision_editor_tab::by_revision_mode)),
      links_tab(new revision_links_tab(this)), existing_by_revision(new existing_tabpage_dlg(this, 1)),
      editor_by_layout(new revision_editor_tab(this, revision_editor_tab::by_layout_mode)),
      existing_by_layout(new existing_tabpage_dlg(this, 2)), layout_tab(new revision_layout_tab(this)) {
    add_section(10, true, 316, 32550, dialog_string(dialog_text::revision_section), true);
    add_page(editor_by_revision);
    add_page(links_tab);
    add_section(5, true, 216, 32551, dialog_string(dialog_text::existing_revisions_section), true);
    add_page(existing_by_revision);
    add_section(22, true, 532, 32551, dialog_string(dialog_text::layouts_section), true);
    add_page(layout_tab);
    add_section(18, true, 316, 32550, dialog_string(dialog_text::revision_section), true);
    add_page(editor_by_layout);
    add_section(14, true, 216, 32550, dialog_string(dialog_text::linked_revisions_section), true);
    add_page(existing_by_layout);
}

// The pages point back to this dialog, so they are deleted while its own members still exist.
amendry_dlg::~amendry_dlg() {
    delete_pages();
}

// True means the command was handled, even when the user cancelled: the result of run() is not
// passed on.
bool amendry_dlg::on_menu_command(menu_event& event) {
    if (event.menu_id() != main_menu + language_offset || event.item_index() != menu_item) return false;
    run();
    return true;
}

// The snapshot is taken before the dialog opens, because pages write into the live register from
// then on. Both ways out put the edit delay back and update the form object; only OK saves,
// broadcasts the change and refreshes a layout in front.
bool amendry_dlg::run() {
    folioset& reg = *folioset::instance();
    reg.take_snapshot();
    const Int32 delay = DGGetEditUpdateDelay();
    DGSetEditUpdateDelay(0);
    const bool accepted = run_modal() == ok_button;
    if (accepted) {
        // From here the edits stay in the live register: a failed save is reported, but nothing is
        // rolled back.
        reg.discard_snapshot();
        DGSetEditUpdateDelay(delay);
        // Also hands the form back when a release was asked for.
        reg.form_view().update_form_object(reg, folioset::host());
        std::string failure;
        if (reg.save(failure)) {
            // Code 1 is the one the palette's on_broadcast answers by refreshing itself.
            broadcast_event changed(1, 0);
            the_application.broadcast(&changed);
            refresh_layout_window();
        } else {
            Archi_notify alert(Archi_notify::error_kind, the_application.full_name());
            alert.ask(Archi_notify::error_kind, the_application.full_name(), failure,
                      dialog_string(dialog_text::ok), "", "");
        }
    } else {
        reg.restore_snapshot();
        DGSetEditUpdateDelay(delay);
        reg.form_view().update_form_object(reg, folioset::host());
    }
    return accepted;
}

// Anything but the first pop-up entry counts as By Layout, so the result is 1 or 2 even if nothing
// is selected.
UInt32 amendry_dlg::view_mode() const {
    return popup_selected(view_popup) == 1 ? 1 : 2;
}

void amendry_dlg::show_view(UInt32 view) {
    // show_item returns a value and hide_item does not; the cast to void gives both branches of
    // the conditional the same type.
    for (Int16 n : by_revision_items)
        view == 1 ? (void)show_item(n) : hide_item(n);
    for (Int16 n : by_layout_items)
        view == 1 ? hide_item(n) : (void)show_item(n);
    if (view != 1) layout_tab->refresh_icons();
}

// Sets the pop-up and the visible items together, because view_mode reads the pop-up and not the
// preference. A stored value other than 1, such as 0, opens By Layout.
void amendry_dlg::initialise(DGMessageData data) {
    twirldown_dialog::initialise(data);
    if (preference_data::instance()->view_mode != 1) {
        popup_select(view_popup, 2);
        show_view(2);
    } else {
        popup_select(view_popup, 1);
        show_view(1);
    }
    set_issue_buttons();
    show_latest_issue();
    // Null before the first initialise; refresh_teamwork_status and dialog_grown both allow for
    // that. A later run replaces the object of the earlier one.
    teamwork_status =
        std::make_unique<Archi_teamwork_status>(dialog_id(), 33, 34, 35, 36, 37, 38, 0, 39, 40, 0, 32701,
                                                32702, 32703, 32704, UInt16(32431 + language_offset));
    // A release asked for in an earlier run must not hand the form back at the end of this one, so
    // the request is dropped before the status is shown.
    folioset::instance()->form_view().clear_release_request();
    refresh_teamwork_status();
}

// The latest issue is the last one, so three issues give phases(2); has_issue is tested first
// because an empty register has no valid index. New is only ever disabled here, and
// refresh_teamwork_status is what enables it. Delete depends on whether the issue is editable, not
// directly on the reservation.
void amendry_dlg::set_issue_buttons() {
    folioset& reg = *folioset::instance();
    const bool reserved = reg.form_view().is_reserved_by_user(folioset::host());
    const bool has_issue = reg.issue_count() > 0;
    if (!reserved) disable_item(new_issue_button);
    enable(*this, edit_issue_button, reserved && has_issue);
    enable(*this, delete_issue_button, has_issue && reg.phases(reg.issue_count() - 1).is_editable());
}

void amendry_dlg::show_latest_issue() {
    folioset& reg = *folioset::instance();
    const bool has_issue = reg.issue_count() > 0;
    set_item_text(issue_code, has_issue ? reg.phases(reg.issue_count() - 1).code() : std::string());
    set_item_text(issue_description,
                  has_issue ? reg.phases(reg.issue_count() - 1).description() : std::string());
}

// Sets the three issue buttons from the teamwork state alone, replacing what set_issue_buttons
// chose. Without a status object the register counts as editable.
void amendry_dlg::refresh_teamwork_status() {
    std::string member;
    const Int32 state = folioset::instance()->form_view().teamwork_state(folioset::host(), member);
    const bool editable = teamwork_status == nullptr || teamwork_status->set_state(UInt32(state), member);
    for (Int16 n : {new_issue_button, edit_issue_button, delete_issue_button})
        enable(*this, n, editable);
    existing_by_revision->update_issue_button();
}

// On success the buttons, the latest issue's fields and its name in both trees are brought up to
// date with the reloaded register. The status is refreshed after a failure too, so the display
// shows the state as it then is.
void amendry_dlg::reserve() {
    folioset& reg = *folioset::instance();
    if (reg.form_view().reserve_form(reg, folioset::host())) {
        // The reload brought the other members' work in: Cancel must not put an older register back.
        if (reg.has_snapshot()) reg.take_snapshot();
        set_issue_buttons();
        show_latest_issue();
        if (reg.issue_count() > 0) {
            existing_by_revision->rename_issue(reg.phases(reg.issue_count() - 1));
            existing_by_layout->rename_issue(reg.phases(reg.issue_count() - 1));
        }
    }
    refresh_teamwork_status();
}

// The visible fields are stored first, since the refreshes below load the editors again. If the
// issue dialog is cancelled, those stored fields remain in the register, but the pages are left
// alone.
void amendry_dlg::new_issue() {
    store_fields();
    drawing_issue_dlg dialog;
    folioset& reg = *folioset::instance();
    if (!dialog.run_modal() || reg.issue_count() == 0) return;
    show_latest_issue();
    editor_by_revision->refresh();
    existing_by_revision->show_new_issue();
    layout_tab->enable_tree();
    // Filled in by revision_exists and used only when that returns true.
    revision_record* shown = nullptr;
    if (editor_by_revision->revision_exists(shown)) links_tab->show_revision(*shown);
    if (layout_record* layout = layout_tab->selected_layout()) {
        editor_by_layout->refresh();
        existing_by_layout->show_new_issue();
        (void)layout;
    } else {
        editor_by_layout->clear_for_layout(nullptr);
        existing_by_layout->disable_tree();
    }
    set_issue_buttons();
}

// OK stores the visible fields before its number ends the dialog; run() compares that number with
// ok_button. Cancel stores nothing, as the snapshot is about to come back. Reserve and release are
// finished here and return 0, while the other buttons go on to the base class.
Int16 amendry_dlg::item_clicked(UInt16 item, DGMessageData data) {
    folioset& reg = *folioset::instance();
    switch (item) {
    case ok_button:
        store_fields();
        return ok_button;
    case cancel_button:
        return cancel_button;
    case new_issue_button:
        new_issue();
        break;
    case edit_issue_button:
        // The count is checked again because the button's state may come from
        // refresh_teamwork_status, which does not look at the number of issues.
        if (reg.issue_count() > 0) {
            store_fields();
            issue_record& latest = reg.phases(reg.issue_count() - 1);
            drawing_issue_dlg dialog(&latest, false);
            dialog.run_modal();
            // The issue is looked up again instead of using `latest`, so this does not rely on the
            // reference outliving the dialog's changes.
            issue_changed(reg.phases(reg.issue_count() - 1));
        }
        break;
    case delete_issue_button:
        if (reg.issue_count() > 0 && reg.phases(reg.issue_count() - 1).is_editable()) {
            // Copied before the deletion, because the pages still need the issue's data to remove
            // what they show of it.
            issue_record copy = reg.phases(reg.issue_count() - 1);
            reg.delete_latest_issue();
            issue_deleted(std::move(copy));
        }
        break;
    case reserve_button:
        reserve();
        return 0;
    case release_button:
        // This is just a request: the form is handed back by update_form_object in run(), after
        // the dialog has closed.
        reg.form_view().request_release();
        refresh_teamwork_status();
        return 0;
    default:
        break;
    }
    return twirldown_dialog::item_clicked(item, data);
}

void amendry_dlg::item_changed(UInt16 item, DGMessageData data) {
    if (item != view_popup) {
        twirldown_dialog::item_changed(item, data);
        return;
    }
    preference_data& preferences = *preference_data::instance();
    // The pop-up already shows the new view here, so view_mode() names the view being entered.
    // store_fields would therefore read the wrong editor, and the one being left is read directly
    // instead.
    if (view_mode() == 2) {
        preferences.view_mode = 2;
        preferences.save();
        // The fields of the view being left.
        revision_record* shown = nullptr;
        if (editor_by_revision->revision_exists(shown)) {
            editor_by_revision->read_fields(*shown);
            links_tab->store(*shown);
            existing_by_revision->update_revision(*shown);
            existing_by_layout->update_revision(*shown);
        }
        show_view(2);
    } else {
        preferences.view_mode = 1;
        preferences.save();
        revision_record* shown = nullptr;
        if (editor_by_layout->revision_exists(shown)) {
            editor_by_layout->read_fields(*shown);
            existing_by_layout->update_revision(*shown);
            existing_by_revision->update_revision(*shown);
        }
        show_view(1);
    }
}

// Reads the visible editor into the register, then updates the pages that may show the same
// revision. With no existing revision in that editor there is nothing to store.
void amendry_dlg::store_fields() {
    revision_record* shown = nullptr;
    if (view_mode() == 1) {
        if (!editor_by_revision->revision_exists(shown)) return;
        editor_by_revision->read_fields(*shown);
        links_tab->store(*shown);
        existing_by_revision->update_revision(*shown);
        // The hidden editor may hold the same revision with its old field values, and these would
        // overwrite the new ones the next time it is stored. Storing the links may also have cut
        // the revision off from the selected layout, in which case the editor is cleared for that
        // layout.
        if (revision_pages::same_guid(editor_by_layout->revision_guid(), shown->guid())) {
            const layout_record* layout = layout_tab->selected_layout();
            if (layout != nullptr && revision_pages::linked_to(*layout, *shown))
                editor_by_layout->show_revision(*shown);
            else
                editor_by_layout->clear_for_layout(layout);
        }
        existing_by_layout->update_revision(*shown);
    } else {
        if (!editor_by_layout->revision_exists(shown)) return;
        editor_by_layout->read_fields(*shown);
        existing_by_layout->update_revision(*shown);
        layout_tab->refresh_selected_icon();
        // No link test is needed in this direction, since the By Revision editor is not tied to a
        // layout.
        if (revision_pages::same_guid(editor_by_revision->revision_guid(), shown->guid())) {
            editor_by_revision->show_revision(*shown);
            links_tab->show_revision(*shown);
        }
        existing_by_revision->update_revision(*shown);
    }
}

void amendry_dlg::add_revision() {
    folioset& reg = *folioset::instance();
    if (reg.issue_count() == 0) return;
    // Must come before show_revision below, which replaces the fields of the revision being
    // edited.
    store_fields();
    revision_record& added = reg.phases(reg.issue_count() - 1).new_revision();
    const bool by_layout = view_mode() == 2;
    // Null in By Revision and when no layout is selected; the new revision then starts without a
    // link.
    layout_record* layout = by_layout ? layout_tab->selected_layout() : nullptr;
    if (layout != nullptr) layout->link_revision(added);
    if (by_layout) {
        editor_by_layout->show_revision(added);
        existing_by_layout->add_revision(added);
        layout_tab->refresh_selected_icon();
    } else {
        editor_by_revision->show_revision(added);
        links_tab->show_revision(added);
    }
    // This tree receives the revision whichever view it was made in, the layout's tree only in By
    // Layout.
    existing_by_revision->add_revision(added);
}

void amendry_dlg::issue_deleted(issue_record deleted) {
    editor_by_revision->update_add_button();
    editor_by_layout->update_add_button();
    links_tab->clear();
    existing_by_revision->issue_deleted(deleted);
    existing_by_layout->issue_deleted(deleted);
    layout_tab->issue_deleted(deleted);
    show_latest_issue();
    set_issue_buttons();
}

// `revision` must still be readable, because its guid decides which editors are cleared. Only the
// hidden view's tree loses the item here; the tree in front is left to its own page.
void amendry_dlg::revision_deleted(revision_record& revision) {
    if (revision_pages::same_guid(editor_by_revision->revision_guid(), revision.guid())) {
        editor_by_revision->clear();
        links_tab->clear();
    }
    if (revision_pages::same_guid(editor_by_layout->revision_guid(), revision.guid()))
        editor_by_layout->clear_for_layout(layout_tab->selected_layout());
    if (view_mode() == 2) {
        existing_by_revision->remove_revision_item(revision);
        layout_tab->refresh_selected_icon();
    } else {
        existing_by_layout->remove_revision_item(revision);
    }
}

// The previous revision is stored first, because show_revision puts other values into the same
// fields.
void amendry_dlg::edit_revision(revision_record& revision) {
    store_fields();
    if (view_mode() == 1) {
        editor_by_revision->show_revision(revision);
        links_tab->show_revision(revision);
    } else {
        editor_by_layout->show_revision(revision);
    }
}

void amendry_dlg::issue_changed(issue_record& issue) {
    existing_by_revision->rename_issue(issue);
    existing_by_layout->rename_issue(issue);
    show_latest_issue();
}

// The revision still exists and has merely lost a link, so the By Revision side shows it again,
// while the By Layout editor is cleared for the selected layout.
void amendry_dlg::revision_unlinked(revision_record& revision) {
    if (revision_pages::same_guid(editor_by_revision->revision_guid(), revision.guid()))
        links_tab->show_revision(revision);
    if (revision_pages::same_guid(editor_by_layout->revision_guid(), revision.guid()))
        editor_by_layout->clear_for_layout(layout_tab->selected_layout());
    if (view_mode() == 2) layout_tab->refresh_selected_icon();
}

void amendry_dlg::layout_selected(layout_record* layout) {
    if (view_mode() != 2) return;
    // Stores the revision of the layout being left before the editor is cleared for the new one.
    store_fields();
    editor_by_layout->clear_for_layout(layout);
    existing_by_layout->show_layout(layout);
}

void amendry_dlg::mark_editor_modified() {
    editor_by_revision->enable_update();
}

// The changes arrive unsigned but may be negative: shrinking by 10 comes in as 65526, which the
// conversion to Int16 turns back into -10.
void amendry_dlg::dialog_grown(UInt16 width_change, UInt16 height_change) {
    const Int16 dx = Int16(width_change);
    const Int16 dy = Int16(height_change);
    begin_move_grow();
    move_item(1, dx, dy);
    move_item(2, dx, dy);
    for (Int16 n : {28, 29, 25, 26, 27})
        move_item(n, dx, 0);
    grow_item(24, dx, 0);
    grow_item(32, dx, 0);
    // The first pair is the move and the second the growth: item 3 goes down by dy and becomes dx
    // wider.
    move_grow_item(3, 0, dy, dx, 0);
    move_grow_item(7, 0, dy, dx, 0);
    grow_item(10, dx, 0);
    move_grow_item(5, 0, dy, dx, 0);
    grow_item(9, 0, dy);
    grow_item(8, dx, dy);
    move_grow_item(4, 0, dy, dx, 0);
    move_grow_item(12, dx, 0, 0, dy);
    move_item(16, dx, dy);
    move_grow_item(20, 0, dy, dx, 0);
    grow_item(22, dx, 0);
    move_item(18, dx, 0);
    move_item(14, dx, dy);
    grow_item(21, dx, dy);
    move_grow_item(17, dx, 0, 0, dy);
    move_item(13, dx, dy);
    end_move_grow();
    // The two editors are passed 0 for the width, so they adapt to the height alone; the other
    // pages take both changes.
    editor_by_revision->arrange_items(0, dy);
    links_tab->arrange_items(dx, dy);
    existing_by_revision->arrange_items(dx, dy);
    editor_by_layout->arrange_items(0, dy);
    existing_by_layout->arrange_items(dx, dy);
    layout_tab->arrange_items(dx, dy);
    if (teamwork_status) teamwork_status->move_grow(dx, 0);
    // These are the section items given to add_section in the constructor.
    for (Int16 n : {10, 5, 22, 18, 14})
        redraw_item(n);
}
