/*
 * Shows the register's issues and their revisions as two-level trees and turns clicks into edits,
 * deletions and layout links. The shared base builds and finds rows, and asks the derived page
 * through lists_revision which revisions belong in a given tree. Rows carry issue and revision
 * indices instead of pointers, so a selection is looked up again in the live folioset. After a
 * change the page adjusts its own rows and tells the host. The tree objects exist from
 * create_controls to dialog_closed, and updates from the host outside that span do nothing.
 */
#include "dialogs/existing_tabpage.h"

#include <cstdio>
#include <vector>

#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

#include "register/records/folioset.h"
#include "register/records/revision_record.h"

#include "dialogs/amendry.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/drawing_issue_dlg.h"
#include "dialogs/revision_page_rules.h"

using namespace Archi_frame;

namespace {

constexpr Int16 issue_icon = 32420;
constexpr Int16 edit_button = 2;
constexpr Int16 delete_button = 3;
// In mode 1 this button edits the selected issue; otherwise it unlinks the selected revision from
// the layout.
constexpr Int16 fourth_button = 4;

// The assignment page's items.
enum assignment_item : Int16 {
    // The page has two trees: assigned_item lists the revisions linked to the shown layout and
    // other_item the rest. Each tree has its own delete button.
    edit_assigned = 1,
    delete_assigned = 2,
    assigned_item = 4,
    assign_button = 5,
    remove_button = 6,
    delete_other = 7,
    other_label = 8,
    other_item = 9,
};

std::string description_of(const revision_record& revision) {
    return revision.description().str();
}

} // namespace

// --- existing_tabpage_base ---

existing_tabpage_base::existing_tabpage_base(amendry* host, UInt16 resource_id, UInt16 tab_item)
    : Archi_tabpage(resource_id, tab_item, 1), host(host) {}

// Looks for the issue index among the top nodes, then for the revision index among that node's
// children. The result -1 is normal: the page may filter the revision out. The search ends at the
// first node of the issue, whether or not the row is there.
Int32 existing_tabpage_base::find_revision_item(const Archi_tree_view& tree,
                                                const revision_record& revision) const {
    for (Int32 node = tree.first_item(); node != -1; node = tree.related_item(node, DG_TVG_NEXT)) {
        if (tree.item_user_data(node) != revision.issue_index()) continue;
        for (Int32 child = tree.related_item(node, DG_TVG_CHILD); child != -1;
             child = tree.related_item(child, DG_TVG_NEXT))
            if (tree.item_user_data(child) == revision.revision_index()) return child;
        return -1;
    }
    return -1;
}

// Rows are sorted by description, so a row's position says nothing about the revision. The index
// stored as user data is the only way back to the record.
Int32 existing_tabpage_base::insert_revision(Archi_tree_view& tree, Int32 parent,
                                             const revision_record& revision) {
    const Int32 row =
        tree.insert_sorted(parent, description_of(revision), DGUserData(revision.revision_index()));
    tree.set_item_icon(row, Int16(revision_status_icon(revision)), DG_TVIT_NORMAL);
    return row;
}

// New rows go only under the top node, and a revision of any other issue is passed over silently.
// add_issue_node inserts at the front, so the top node is the issue added last. The new row is
// selected, hence the button update.
void existing_tabpage_base::add_revision_item(Archi_tree_view& tree, const revision_record& revision) {
    const Int32 first = tree.first_item();
    if (first == -1 || tree.item_user_data(first) != revision.issue_index()) return;
    const Int32 row = insert_revision(tree, first, revision);
    tree.expand_item(first);
    tree.select_item(row);
    update_buttons();
}

// Brings the row in line with the revision in whichever direction is needed. A revision that now
// belongs here but has no row gets one, a row whose revision was abandoned or no longer belongs is
// deleted, and a row that stays gets its text and icon again.
void existing_tabpage_base::update_revision_item(Archi_tree_view& tree, const revision_record& revision) {
    const Int32 row = find_revision_item(tree, revision);
    const bool accepted = lists_revision(tree, revision) && !revision.abandoned();
    if (row == -1) {
        if (accepted) add_revision_item(tree, revision);
    } else if (accepted) {
        tree.set_item_text(row, description_of(revision));
        tree.set_item_icon(row, Int16(revision_status_icon(revision)), DG_TVIT_NORMAL);
    } else {
        tree.delete_item(row);
        update_buttons();
    }
}

// Reads layout_index_, so the answer refers to the layout last given to show_layout. If no layout
// has that index the revision counts as not linked.
bool existing_tabpage_base::linked_to_layout(const revision_record& revision) const {
    const layout_record* layout = revision_pages::layout_at(*folioset::instance(), layout_index_);
    return layout != nullptr && revision_pages::linked_to(*layout, revision);
}

// Several selected rows give -1 just like none, so the actions work on exactly one row.
Int32 existing_tabpage_base::selected_item(const Archi_tree_view& tree) {
    std::vector<Int32> selected;
    return tree.selected_items(selected) == 1 ? selected.front() : -1;
}

// Depth 1 is an issue row, so a selected revision gives null. The index is checked against the
// register because the tree may be older than the register's present state.
issue_record* existing_tabpage_base::selected_issue(const Archi_tree_view& tree) {
    const Int32 row = selected_item(tree);
    if (row == -1 || tree.item_depth(row) != 1) return nullptr;
    const Int32 index = tree.item_user_data(row);
    folioset& reg = *folioset::instance();
    if (index < 0 || index >= reg.issue_count()) return nullptr;
    return &reg.phases(index);
}

// Depth 2 is a revision row: its own data is the revision index and its parent's data the issue
// index. A row with 4 under a node with 2 means revision 4 of issue 2. Both are range-checked
// before the record is fetched.
revision_record* existing_tabpage_base::selected_revision(const Archi_tree_view& tree) {
    const Int32 row = selected_item(tree);
    if (row == -1 || tree.item_depth(row) != 2) return nullptr;
    const Int32 issue = tree.item_user_data(tree.related_item(row, DG_TVG_PARENT));
    folioset& reg = *folioset::instance();
    if (issue < 0 || issue >= reg.issue_count()) return nullptr;
    const Int32 index = tree.item_user_data(row);
    issue_record& owner = reg.phases(issue);
    if (index < 0 || std::size_t(index) >= owner.revisions().size()) return nullptr;
    return &reg.revisions(owner, index);
}

void existing_tabpage_base::add_issue_node(Archi_tree_view& tree, const issue_record& issue) {
    const Int32 node = tree.insert_first(issue.description(), DGUserData(issue.index()));
    tree.set_item_icon(node, issue_icon, DG_TVIT_NORMAL);
    for (const revision_record& revision : issue.revisions())
        if (!revision.abandoned() && lists_revision(tree, revision)) insert_revision(tree, node, revision);
}

// Each node is inserted at the front, so issues listed as 0, 1, 2 appear as 2, 1, 0.
// add_revision_item relies on this order.
void existing_tabpage_base::add_all_issues(Archi_tree_view& tree) {
    for (const issue_record& issue : folioset::instance()->issue_list())
        add_issue_node(tree, issue);
}

bool existing_tabpage_base::confirm_delete(const revision_record& revision) {
    std::string text = dialog_string(dialog_text::confirm_revision_delete);
    // Only the first "%s" is replaced, and as plain text, so a percent sign in the description
    // does no harm. A text without the mark is shown as it is.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, description_of(revision));
    Archi_notify alert(Archi_notify::layer_question_kind, the_application.full_name());
    return alert.ask(Archi_notify::layer_question_kind, the_application.full_name(), text,
                     dialog_string(dialog_text::ok), dialog_string(dialog_text::cancel), "") == 1;
}

// Returns true only when the revision was really deleted; no single selection, a locked revision
// or a refused question gives false.
bool existing_tabpage_base::delete_selected_revision(Archi_tree_view& tree, bool confirm) {
    revision_record* revision = selected_revision(tree);
    if (revision == nullptr || revision->locked()) return false;
    if (confirm && !confirm_delete(*revision)) return false;
    // The record is still used after this call, for its indices and by the host, so
    // delete_revision has to leave the object in place.
    delete_revision(*revision);
    const Int32 row = find_revision_item(tree, *revision);
    if (row != -1) tree.delete_item(row);
    host->revision_deleted(*revision);
    return true;
}

void existing_tabpage_base::edit_selected_revision(const Archi_tree_view& tree) {
    if (revision_record* revision = selected_revision(tree)) host->edit_revision(*revision);
}

void existing_tabpage_base::set_button_text(Int16 item, Int32 index) {
    set_item_text(item, dialog_string(index));
}

// --- existing_tabpage_dlg ---

existing_tabpage_dlg::existing_tabpage_dlg(amendry* host, UInt32 mode)
    : existing_tabpage_base(host, UInt16((mode == 2 ? 32406 : 32403) + language_offset), mode == 2 ? 13 : 4),
      mode(mode) {}

existing_tabpage_dlg::~existing_tabpage_dlg() = default;

// initialise fills the tree in mode 1 without testing the pointer, so this has to run first.
void existing_tabpage_dlg::create_controls(DGMessageData) {
    tree = std::make_unique<Archi_tree_view>(dialog_id(), 1);
}

void existing_tabpage_dlg::dialog_closed(UInt16) {
    tree.reset();
}

// Mode 2 shows one layout's revisions and leaves out those not linked to it; the other mode lists
// every revision it is asked about.
bool existing_tabpage_dlg::lists_revision(const Archi_tree_view&, const revision_record& revision) const {
    return mode != 2 || linked_to_layout(revision);
}

void existing_tabpage_dlg::initialise(DGMessageData) {
    // Mode 1 shows the whole register at once. Otherwise the list stays disabled and empty until
    // show_layout names a layout.
    if (mode == 1) {
        add_all_issues(*tree);
        if (tree->first_item() != -1) tree->expand_item(tree->first_item());
        if (folioset::instance()->issue_count() == 0) disable_item(1);
    } else {
        disable_item(1);
    }
    update_buttons();
}

void existing_tabpage_dlg::item_changed(UInt16 item, DGMessageData) {
    if (item == 1) update_buttons();
}

void existing_tabpage_dlg::item_double_clicked(UInt16 item, DGMessageData) {
    if (item == 1 && tree) edit_selected_revision(*tree);
}

Int16 existing_tabpage_dlg::item_clicked(UInt16 item, DGMessageData data) {
    if (!tree) return Archi_dialog::item_clicked(item, data);
    switch (item) {
    case edit_button:
        edit_selected_revision(*tree);
        return 0;
    case delete_button:
        // No question is asked here, while the assignment page passes true. The buttons are
        // refreshed whether or not the deletion took place.
        delete_selected_revision(*tree, false);
        update_buttons();
        return 0;
    case fourth_button:
        if (mode == 1) {
            if (issue_record* issue = selected_issue(*tree)) {
                drawing_issue_dlg dialog(issue, false);
                dialog.run_modal();
                // The host is told however the dialog ended, after Cancel too.
                host->issue_changed(*issue);
            }
        } else if (revision_record* revision = selected_revision(*tree);
                   revision != nullptr && !revision->locked()) {
            unlink_revision_from_layout(*revision, layout_index_);
            // The row is found by indices, not by the link, so it can still be found after the
            // unlink.
            const Int32 row = find_revision_item(*tree, *revision);
            if (row != -1) tree->delete_item(row);
            host->revision_unlinked(*revision);
            update_buttons();
        }
        return 0;
    default:
        return Archi_dialog::item_clicked(item, data);
    }
}

// Editing an issue needs both a selected issue row and the user's own reservation of the form. In
// mode 2 the same button has another meaning, so this leaves it to update_buttons.
void existing_tabpage_dlg::update_issue_button() {
    if (mode != 1 || !tree) return;
    const bool reserved = folioset::instance()->form_view().is_reserved_by_user(folioset::host());
    if (selected_issue(*tree) != nullptr && reserved)
        enable_item(fourth_button);
    else
        disable_item(fourth_button);
}

void existing_tabpage_dlg::update_buttons() {
    if (!tree) return;
    update_issue_button();
    const revision_record* revision = selected_revision(*tree);
    const bool offline = revision_pages::teamwork_offline();
    bool edit = false, remove = false, unlink = false;
    // The viewing text is the default, because a locked revision can still be opened but not
    // deleted. Without a single selected revision, or with teamwork offline, all the flags stay
    // false.
    Int32 text = dialog_text::view_revision;
    if (revision != nullptr && !offline) {
        edit = true;
        if (!revision->locked()) {
            text = dialog_text::edit_revision;
            remove = unlink = true;
        } else if (mode == 2 && !is_revision_released_on_layout(*revision, layout_index_)) {
            text = dialog_text::edit_revision;
            unlink = true;
        }
    }
    edit ? enable_item(edit_button) : disable_item(edit_button);
    set_button_text(edit_button, text);
    remove ? enable_item(delete_button) : disable_item(delete_button);
    if (mode == 2) unlink ? enable_item(fourth_button) : disable_item(fourth_button);
}

void existing_tabpage_dlg::update_revision(const revision_record& revision) {
    if (tree) update_revision_item(*tree, revision);
}

void existing_tabpage_dlg::add_revision(const revision_record& revision) {
    if (tree) add_revision_item(*tree, revision);
}

void existing_tabpage_dlg::remove_revision_item(const revision_record& revision) {
    if (!tree) return;
    const Int32 row = find_revision_item(*tree, revision);
    if (row != -1) tree->delete_item(row);
    update_buttons();
}

void existing_tabpage_dlg::show_layout(const layout_record* layout) {
    if (!tree) return;
    // Item 0 stands for the whole tree, which is emptied before it is filled again.
    tree->delete_item(0);
    if (layout != nullptr) {
        // Must be set before add_all_issues: lists_revision filters by this index, and the old
        // value would list the previous layout's revisions.
        layout_index_ = layout->index();
        add_all_issues(*tree);
        enable_item(1);
        if (tree->first_item() != -1) tree->expand_item(tree->first_item());
    } else {
        disable_item(1);
    }
    update_buttons();
}

void existing_tabpage_dlg::show_new_issue() {
    if (!tree) return;
    folioset& reg = *folioset::instance();
    // With more than one issue, the top node is still the issue before the new one. Rows whose
    // revisions have meanwhile been abandoned are taken out of it before the new node goes on top.
    if (reg.issue_count() > 1) {
        const Int32 first = tree->first_item();
        if (first != -1) {
            issue_record& previous = reg.phases(tree->item_user_data(first));
            for (const revision_record& revision : previous.revisions()) {
                if (!revision.abandoned()) continue;
                const Int32 row = find_revision_item(*tree, revision);
                if (row != -1) tree->delete_item(row);
            }
        }
    }
    if (reg.issue_count() > 0) {
        add_issue_node(*tree, reg.phases(reg.issue_count() - 1));
        tree->expand_item(tree->first_item());
        tree->select_item(tree->first_item());
        enable_item(1);
        // Reads the icons of all rows again, not just those under the new node.
        refresh_status_icons();
    }
    update_buttons();
}

void existing_tabpage_dlg::issue_deleted(const issue_record& issue) {
    if (!tree) return;
    for (Int32 node = tree->first_item(); node != -1; node = tree->related_item(node, DG_TVG_NEXT)) {
        if (tree->item_user_data(node) == issue.index()) {
            tree->delete_item(node);
            // The loop must end here, since its next step would ask for the neighbour of a node
            // that no longer exists. The remaining nodes keep the indices they were built with.
            break;
        }
    }
    if (folioset::instance()->issue_count() == 0) disable_item(1);
    update_buttons();
}

// Changes the text in place, so the node keeps its children and the tree is not rebuilt.
void existing_tabpage_dlg::rename_issue(const issue_record& issue) {
    if (!tree) return;
    for (Int32 node = tree->first_item(); node != -1; node = tree->related_item(node, DG_TVG_NEXT))
        if (tree->item_user_data(node) == issue.index()) tree->set_item_text(node, issue.description());
}

// Touches icons only and neither adds nor removes rows. Rows whose indices no longer fit the
// register are skipped.
void existing_tabpage_dlg::refresh_status_icons() {
    if (!tree) return;
    folioset& reg = *folioset::instance();
    for (Int32 node = tree->first_item(); node != -1; node = tree->related_item(node, DG_TVG_NEXT)) {
        const Int32 issue = tree->item_user_data(node);
        if (issue < 0 || issue >= reg.issue_count()) continue;
        issue_record& owner = reg.phases(issue);
        for (Int32 child = tree->related_item(node, DG_TVG_CHILD); child != -1;
             child = tree->related_item(child, DG_TVG_NEXT)) {
            const Int32 index = tree->item_user_data(child);
            if (index < 0 || std::size_t(index) >= owner.revisions().size()) continue;
            tree->set_item_icon(child, Int16(revision_status_icon(reg.revisions(owner, index))),
                                DG_TVIT_NORMAL);
        }
    }
}

// Only the width is followed, and only in mode 1: with dx 40 the tree becomes 40 wider and the
// button moves 40 along with its edge.
void existing_tabpage_dlg::arrange_items(Int16 dx, Int16 dy) {
    (void)dy;
    if (mode != 1) return;
    grow_item(1, dx, 0);
    move_item(fourth_button, dx, 0);
}

// --- revision_assignment_tab ---

revision_assignment_tab::revision_assignment_tab(amendry* host)
    : existing_tabpage_base(host, UInt16(32417 + language_offset), 3) {}

revision_assignment_tab::~revision_assignment_tab() = default;

void revision_assignment_tab::create_controls(DGMessageData) {
    assigned_tree = std::make_unique<Archi_tree_view>(dialog_id(), assigned_item);
    other_tree = std::make_unique<Archi_tree_view>(dialog_id(), other_item);
}

void revision_assignment_tab::dialog_closed(UInt16) {
    assigned_tree.reset();
    other_tree.reset();
}

// The tree is told apart by its address, and the two answers are opposites, so a revision belongs
// to exactly one of the trees.
bool revision_assignment_tab::lists_revision(const Archi_tree_view& tree,
                                             const revision_record& revision) const {
    const bool linked = linked_to_layout(revision);
    return &tree == assigned_tree.get() ? linked : !linked;
}

// Takes the layout from the database now current, and returns null when there is none of type 5.
// Assign and remove act on this layout while the trees are filtered by layout_index_, so the host
// must call show_layout whenever the current layout changes.
layout_record* revision_assignment_tab::current_layout() {
    Archi_drawing drawing(Archi_environment::current(), true);
    API_DatabaseInfo info{};
    if (!drawing.get_current_database(info) || info.type_code != 5) return nullptr;
    API_DatabaseUnId id{};
    id.head = info.id_head;
    id.window_index = info.window_index;
    id.number = info.database_id;
    return folioset::instance()->find_layout_by_database(id);
}

// The latest issue decides for the whole page: with three issues, the one at index 2 must be
// editable. Being offline or having no issue also forbids changes.
bool revision_assignment_tab::may_edit() {
    if (revision_pages::teamwork_offline()) return false;
    folioset& reg = *folioset::instance();
    return reg.issue_count() > 0 && reg.phases(reg.issue_count() - 1).is_editable();
}

void revision_assignment_tab::item_changed(UInt16 item, DGMessageData) {
    if (item == assigned_item || item == other_item) update_buttons();
}

void revision_assignment_tab::item_double_clicked(UInt16 item, DGMessageData) {
    if (item != assigned_item || !assigned_tree) return;
    if (revision_record* revision = selected_revision(*assigned_tree)) host->edit_revision(*revision);
}

Int16 revision_assignment_tab::item_clicked(UInt16 item, DGMessageData data) {
    if (!assigned_tree || !other_tree) return Archi_dialog::item_clicked(item, data);
    switch (item) {
    case edit_assigned:
        if (revision_record* revision = selected_revision(*assigned_tree)) host->edit_revision(*revision);
        return 0;
    case delete_assigned:
    case delete_other:
        if (!may_edit()) return 0;
        // A real deletion leaves the switch and reaches the save at the end. A refused one skips
        // the save and only refreshes the display.
        if (delete_selected_revision(item == delete_assigned ? *assigned_tree : *other_tree, true)) break;
        host->refresh_layout_window();
        update_buttons();
        return 0;
    case assign_button: {
        // Fetched before the row is deleted, because the selection goes with the row. The pointer
        // leads to the register's record, so it stays valid afterwards.
        revision_record* revision = selected_revision(*other_tree);
        if (revision == nullptr || !may_edit()) return 0;
        const Int32 row = find_revision_item(*other_tree, *revision);
        if (row != -1) other_tree->delete_item(row);
        if (layout_record* layout = current_layout()) {
            layout->link_revision(*revision);
            add_revision_item(*assigned_tree, *revision);
        }
        break;
    }
    case remove_button: {
        revision_record* revision = selected_revision(*assigned_tree);
        if (revision == nullptr || !may_edit()) return 0;
        const Int32 row = find_revision_item(*assigned_tree, *revision);
        if (row != -1) assigned_tree->delete_item(row);
        if (layout_record* layout = current_layout()) layout->unlink_revision(*revision);
        // Only a revision of the top issue gets its row here; one of an older issue shows up again
        // when show_layout rebuilds the trees.
        add_revision_item(*other_tree, *revision);
        host->revision_unlinked(*revision);
        break;
    }
    default:
        return Archi_dialog::item_clicked(item, data);
    }
    // The palette keeps no snapshot: a following teamwork receive must find the change stored.
    revision_pages::save_register("Error");
    host->refresh_layout_window();
    update_buttons();
    return 0;
}

// Opening a revision needs only a selection, so a locked one can still be looked at. Deleting,
// assigning and removing also need an unlocked revision and may_edit, which item_clicked asks
// again because the state may have changed since the buttons were set.
void revision_assignment_tab::update_buttons() {
    if (!assigned_tree || !other_tree) return;
    const revision_record* a = selected_revision(*assigned_tree);
    const revision_record* o = selected_revision(*other_tree);
    const bool editing = may_edit();
    a != nullptr ? enable_item(edit_assigned) : disable_item(edit_assigned);
    for (Int16 n : {delete_assigned, remove_button})
        a != nullptr && !a->locked() && editing ? enable_item(n) : disable_item(n);
    for (Int16 n : {assign_button, delete_other})
        o != nullptr && !o->locked() && editing ? enable_item(n) : disable_item(n);
}

// Only the assigned tree follows the change; the other one is next filled by show_layout.
void revision_assignment_tab::update_revision(const revision_record& revision) {
    if (assigned_tree) update_revision_item(*assigned_tree, revision);
}

// Adds the row without asking lists_revision, so the caller should pass a revision linked to the
// shown layout.
void revision_assignment_tab::add_revision(const revision_record& revision) {
    if (assigned_tree) add_revision_item(*assigned_tree, revision);
}

void revision_assignment_tab::show_layout(const layout_record* layout) {
    if (!assigned_tree || !other_tree) return;
    assigned_tree->delete_item(0);
    other_tree->delete_item(0);
    if (layout != nullptr) {
        // Set before the trees are filled, because lists_revision uses it to split the revisions
        // between them. Both trees get the same issue nodes, even where a node has no rows.
        layout_index_ = layout->index();
        for (Archi_tree_view* tree : {assigned_tree.get(), other_tree.get()}) {
            add_all_issues(*tree);
            if (tree->first_item() != -1) tree->expand_item(tree->first_item());
        }
        enable_item(assigned_item);
        enable_item(other_item);
    } else {
        disable_item(assigned_item);
        disable_item(other_item);
    }
    update_buttons();
}

// Switches everything off directly instead of through update_buttons, which would consult the
// register. show_layout enables the trees again.
void revision_assignment_tab::clear() {
    if (!assigned_tree || !other_tree) return;
    assigned_tree->delete_item(0);
    other_tree->delete_item(0);
    for (Int16 n : {assigned_item, other_item, edit_assigned, delete_assigned, assign_button, remove_button,
                    delete_other})
        disable_item(n);
}

// The reference is assigned in either case, so it is null whenever the result is false.
bool revision_assignment_tab::selected_assigned(revision_record*& revision) const {
    revision = assigned_tree ? selected_revision(*assigned_tree) : nullptr;
    return revision != nullptr;
}

// A revision without a row in the tree leaves the selection as it was.
void revision_assignment_tab::select_assigned(const revision_record& revision) {
    if (!assigned_tree) return;
    const Int32 row = find_revision_item(*assigned_tree, revision);
    if (row != -1) assigned_tree->select_item(row);
}

void revision_assignment_tab::arrange_items(Int16 dx, Int16 dy) {
    (void)dy;
    const Int16 h = tab_page_height();
    UInt16 width = 0, old_height = 0;
    item_size(assigned_item, width, old_height);
    // The two trees share the page height less 55. At h = 256 that is 201, so the upper tree gets
    // 100 and the lower one 101, the odd unit going to the lower. Sizes come from the page height
    // and not from dy, so rounding does not add up over repeated resizing.
    const Int16 upper = Int16((h - 55) / 2);
    // An upper tree that was 80 high and becomes 100 gives 20, and all items below it move down by
    // the same 20.
    const Int16 change = Int16(upper - Int16(old_height));
    begin_move_grow();
    move_item(edit_assigned, dx, 0);
    move_item(delete_assigned, dx, 0);
    grow_item(assigned_item, dx, change);
    for (Int16 n : {assign_button, remove_button, delete_other})
        move_item(n, dx, change);
    move_item(other_label, 0, change);
    UInt16 other_width = 0, other_height = 0;
    item_size(other_item, other_width, other_height);
    // The last argument is growth, not height: with h = 256, upper 100 and an old height of 80 it
    // is 21, which makes the lower tree 101 high.
    move_grow_item(other_item, 0, change, dx, Int16(h - 55 - upper - Int16(other_height)));
    end_move_grow();
}
