/*
 * Two tab pages of the main dialog, each built around a layout tree. The first reports the
 * selected layout to the owner dialog and keeps the unreleased icons up to date. The second shows
 * which layouts are linked to a revision: show_revision loads the check marks, clicks change them
 * in the tree only, and store passes them to the register. The trees exist from create_controls to
 * dialog_closed, so methods the owner may call outside that time test for them first.
 */
#include "dialogs/revision_layout_pages.h"

#include <vector>

#include "framework/resource_strings.h"

#include "register/records/check_state.h"
#include "register/records/folioset.h"
#include "register/records/revision_record.h"

#include "dialogs/amendry_dlg.h"
#include "dialogs/revision_page_rules.h"

using namespace Archi_frame;

namespace {
constexpr UInt16 grey = 0xC000;
}

// --- Layout Selection ---

revision_layout_tab::revision_layout_tab(amendry_dlg* owner)
    : Archi_tabpage(UInt16(32404 + language_offset), 21, 1), owner(owner) {}

revision_layout_tab::~revision_layout_tab() = default;

void revision_layout_tab::create_controls(DGMessageData) {
    layout_tree = std::make_unique<layout_tree_dlg_item>(dialog_id(), 1, false);
}

void revision_layout_tab::dialog_closed(UInt16) {
    layout_tree.reset();
}

void revision_layout_tab::initialise(DGMessageData) {
    layout_tree->rebuild();
    layout_tree->show_unreleased_icons();
    layout_tree->expand_all();
    // With no issue in the register the tree cannot be used for selecting.
    if (folioset::instance()->issue_count() == 0) disable_item(1);
}

void revision_layout_tab::item_changed(UInt16 item, DGMessageData) {
    // Passes null on when the selected node is not a layout, so the owner has to handle that case.
    if (item == 1) owner->layout_selected(selected_layout());
}

// Null without a tree, without a selection or on a node that only groups layouts. Otherwise the
// node's user data is the layout's index in the register.
layout_record* revision_layout_tab::selected_layout() const {
    if (!layout_tree) return nullptr;
    const Int32 item = layout_tree->selected_item();
    if (item == -1 || !layout_tree->is_layout_item(item)) return nullptr;
    return revision_pages::layout_at(*folioset::instance(), layout_tree->item_user_data(item));
}

void revision_layout_tab::refresh_selected_icon() {
    if (!layout_tree) return;
    const Int32 item = layout_tree->selected_item();
    if (item != -1) layout_tree->show_unreleased_icon(item);
}

void revision_layout_tab::refresh_icons() {
    if (layout_tree) layout_tree->show_unreleased_icons();
}

void revision_layout_tab::issue_deleted(const issue_record&) {
    // The count comes from the register, so the issue must already be gone from it when this is
    // called.
    if (folioset::instance()->issue_count() == 0) disable_item(1);
}

// --- Linked Layouts ---

revision_links_tab::revision_links_tab(amendry_dlg* owner)
    : Archi_tabpage(UInt16(32402 + language_offset), 8, 1), owner(owner) {}

revision_links_tab::~revision_links_tab() = default;

void revision_links_tab::create_controls(DGMessageData) {
    layout_tree = std::make_unique<layout_tree_dlg_item>(dialog_id(), 2, false);
}

void revision_links_tab::dialog_closed(UInt16) {
    layout_tree.reset();
}

void revision_links_tab::initialise(DGMessageData) {
    layout_tree->rebuild();
    layout_tree->expand_all();
    // The page starts empty and disabled until show_revision gives it a revision.
    clear();
}

void revision_links_tab::clear() {
    if (!layout_tree) return;
    layout_tree->set_checked_layouts({});
    disable_item(2);
}

void revision_links_tab::show_revision(const revision_record& revision) {
    if (!layout_tree) return;
    layout_tree->set_checked_layouts(revision_layout_indexes(revision));
    layout_tree->show_revision_icons(revision);
    enable_item(2);
    // Comes after the check marks are set, because it refines them with each link's own state and
    // works out the parents.
    apply_check_states(revision, layout_tree->first_item());
}

// Walks the siblings from the given item and descends into children first, so a parent gets the
// combined state of everything below it. The result is the combination for this level; with no
// items it stays at the starting value, checked and enabled.
check_state revision_links_tab::apply_check_states(const revision_record& revision, Int32 first) {
    const bool locked = revision.locked();
    const bool offline = revision_pages::teamwork_offline();
    // Grey text means fully released or offline. A revision that is merely locked keeps black
    // text, though its boxes are fixed.
    const bool greyed_text = revision_fully_released(revision) || offline;
    folioset& reg = *folioset::instance();
    check_state combined(true, true);
    for (Int32 item = first; item != -1; item = layout_tree->related_item(item, DG_TVG_NEXT)) {
        const UInt16 shade = greyed_text ? grey : 0;
        layout_tree->set_item_colour(item, shade, shade, shade);
        check_state state;
        const Int32 child = layout_tree->related_item(item, DG_TVG_CHILD);
        if (child != -1) {
            state = apply_check_states(revision, child);
            layout_tree->set_check_state(item, state);
        } else if (layout_tree->is_layout_item(item)) {
            const layout_record* layout = revision_pages::layout_at(reg, layout_tree->item_user_data(item));
            const layout_revision* link = layout != nullptr ? layout->link_of_revision(revision) : nullptr;
            // A linked layout takes the state its link dictates. An unlinked one is unchecked and
            // can be ticked only while the revision is unlocked and teamwork is online: a locked
            // revision gives (false, false).
            state = link != nullptr ? link->link_check_state() : check_state(false, !locked && !offline);
            layout_tree->set_check_state(item, state);
        } else {
            // A group without children counts as checked, so that it does not pull its parent to
            // unchecked.
            state = check_state(true, !(locked || offline));
            layout_tree->check_fixed(item, locked || offline);
        }
        combined &= state;
    }
    return combined;
}

Int16 revision_links_tab::item_clicked(UInt16 item, DGMessageData data) {
    if (item != 2) return Archi_dialog::item_clicked(item, data);
    // For a click in the tree, the message data is the number of the clicked node. Disabled nodes,
    // such as those of a locked revision, are not toggled.
    const Int32 tree_item = Int32(data);
    if (layout_tree && tree_item > 0 && layout_tree->is_enabled(tree_item))
        layout_tree->toggle_item(tree_item);
    owner->mark_editor_modified();
    return 0;
}

void revision_links_tab::store(const revision_record& revision) {
    if (!layout_tree) return;
    std::vector<Int32> layouts;
    layout_tree->checked_layouts(layouts);
    // Hands over the complete list of checked layouts, not just the changes, so the tree must be
    // showing this same revision.
    set_revision_layouts(revision, layouts);
    // The links have just changed and they determine the check states, so these are worked out
    // again.
    apply_check_states(revision, layout_tree->first_item());
}
