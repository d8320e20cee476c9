/*
 * Shows the drawing issues and their transmittals as a tree and changes them directly in the live
 * register. Tree nodes carry register indexes, issues at depth 1 and releases at depth 2; the
 * selection helpers turn the selected node back into a record for each action, so no record
 * pointer is held between actions. The run takes a snapshot and loads the key texts before the
 * dialog opens, then keeps or restores the register by the button that ended it. Reserving the
 * form renews the snapshot, and releasing it stores the register early, which Cancel then has to
 * undo.
 */
#include "dialogs/revision_history_dlg.h"

#include <cstdio>

#include "platform/gsroot/ti.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "dialog_base/archi_teamwork_status.h"
#include "dialog_base/archi_tree_view.h"
#include "dialog_base/notify.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"

#include "register/records/folioset.h"
#include "register/records/release_record.h"

#include "dialogs/dialog_texts.h"
#include "dialogs/drawing_issue_dlg.h"
#include "dialogs/transmittal_texts.h"
#include "dialogs/update_layout_info.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 main_menu = 32401;
constexpr Int16 menu_item = 5;
constexpr const char* form_part = "velmoran transmittal form";
constexpr Int16 issue_icon = 32420;
constexpr Int16 release_icon = 32418;

enum item : Int16 {
    ok_button = 1,
    cancel_button = 2,
    view_button = 4,
    edit_button = 5,
    delete_button = 6,
    rollback_button = 7,
    tree_item = 8,
    issue_code = 12,
    issue_description = 13,
    reserve_button = 20,
    release_button = 21,
};

void enable(Archi_dialog& dialog, Int16 item, bool on) {
    on ? (void)dialog.enable_item(item) : (void)dialog.disable_item(item);
}

// Fills only the first "%s", so repeated calls fill the placeholders from left to right. A text
// without one comes back unchanged.
std::string with(std::string text, const std::string& value) {
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// True only for the first button, OK; any other answer leaves the data alone.
bool confirm(Int32 text) {
    const std::string heading = the_application.full_name();
    Archi_notify alert(Archi_notify::information_kind, heading);
    return alert.ask_with_help(Archi_notify::information_kind, heading, dialog_string(text),
                               dialog_string(transmittal_text::cannot_undo), dialog_string(dialog_text::ok),
                               dialog_string(dialog_text::cancel), "") == 1;
}

// Shows the message on failure but returns nothing, so callers carry on either way.
void save_or_tell(folioset& reg) {
    std::string message;
    if (reg.save(message)) return;
    Archi_error error("Error");
    error.show(message);
}

} // namespace

revision_history_dlg::revision_history_dlg() : Archi_dialog(UInt16(32422 + language_offset), false) {}

// Defined here because the header only declares the tree and status classes, and their unique_ptr
// members need the complete types to be destroyed.
revision_history_dlg::~revision_history_dlg() {
    format_texts.clear();
    reason_texts.clear();
}

// False passes on a command that belongs to another menu or item. A cancelled dialog still returns
// true, as the command was handled, but then nothing is saved or broadcast.
bool revision_history_dlg::on_menu_command(menu_event& event) {
    if (event.menu_id() != main_menu + language_offset || event.item_index() != menu_item) return false;
    if (!run()) return true;
    folioset& reg = *folioset::instance();
    std::string message;
    if (reg.save(message)) {
        // Sent only after a successful save, so listeners are not told of a change that was not
        // stored.
        broadcast_event changed(1, 0);
        the_application.broadcast(&changed);
        if (the_application.front_window_is(5)) {
            if (Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan)) {
                plan->rebuild();
                plan->touch_project();
            }
        }
    } else {
        const std::string heading = the_application.full_name();
        Archi_notify alert(Archi_notify::error_kind, heading);
        alert.ask(Archi_notify::error_kind, heading, message, dialog_string(dialog_text::ok), "", "");
    }
    return true;
}

// Tested before the snapshot is taken: without the form's library part there are no key texts, and
// run ends with nothing to undo.
bool revision_history_dlg::check_library_part() {
    Archi_library* library = Archi_environment::current_library();
    if (library != nullptr && library->definition_by_name(wide_from_narrow(form_part)) != nullptr)
        return true;
    const std::string heading = dialog_string(transmittal_text::history_heading);
    Archi_notify alert(Archi_notify::error_kind, heading);
    alert.ask(Archi_notify::error_kind, heading,
              with(dialog_string(transmittal_text::part_required), form_part), dialog_string(dialog_text::ok),
              "", "");
    return false;
}

// Reads a two-column table parameter of the form part: column 0 holds the key, column 1 its text.
// Only the first character of the key counts, so two rows whose keys begin alike share one entry
// and the later row wins. Rows with an empty key are skipped.
void revision_history_dlg::load_key_texts(const std::string& parameter,
                                          std::map<signed char, std::string>& texts) {
    Archi_library* library = Archi_environment::current_library();
    std::unique_ptr<Archi_libpart_definition> part =
        library != nullptr ? library->definition_by_name(wide_from_narrow(form_part)) : nullptr;
    if (part == nullptr) return;
    const Int32 rows = part->get_row_count(parameter);
    for (Int32 i = 0; i < rows; ++i) {
        const std::string key = narrow_from_wide(part->get_string(parameter, i, 0));
        if (!key.empty())
            texts[static_cast<signed char>(key[0])] = narrow_from_wide(part->get_string(parameter, i, 1));
    }
}

bool revision_history_dlg::run() {
    if (!check_library_part()) return false;
    folioset& reg = *folioset::instance();
    reg.take_snapshot();
    // Reset for each run, or an early store in a previous run would make a later Cancel write the
    // register again.
    stored_inside = false;
    // Both maps must be filled before run_modal, since initialise builds the tree and release_text
    // looks the keys up there.
    load_key_texts("format", format_texts);
    load_key_texts("reason", reason_texts);
    if (run_modal() == ok_button) {
        reg.discard_snapshot();
        reg.refresh_drawing_scales();
        // Stores both halves and stamps the form, the front window left as it is.
        update_layout_info update;
        update.update_transmittal_form(false);
        reg.form_view().update_form_object(reg, folioset::host());
        return true;
    }
    // Comes before the stores below, so that they write the old state over what was stored while
    // the dialog was open.
    reg.restore_snapshot();
    // Only what was stored inside the dialog is put back; otherwise both halves are as they were.
    if (stored_inside) {
        save_or_tell(reg);
        reg.form_view().update_form_object(reg, folioset::host());
    }
    return false;
}

void revision_history_dlg::create_controls(DGMessageData) {
    tree = std::make_unique<Archi_tree_view>(dialog_id(), tree_item);
}

void revision_history_dlg::dialog_closed(UInt16) {
    tree.reset();
}

void revision_history_dlg::initialise(DGMessageData) {
    fill_tree();
    show_current_issue();
    update_buttons();
    // Until this object exists update_teamwork_status counts the form as editable, so it is
    // created first and the real state applied last.
    teamwork_status =
        std::make_unique<Archi_teamwork_status>(dialog_id(), 14, 15, 16, 17, 18, 19, 0, 20, 21, 0, 32701,
                                                32702, 32703, 32704, UInt16(32431 + language_offset));
    folioset::instance()->form_view().clear_release_request();
    update_teamwork_status();
}

// The template's "%s" places are filled in the order date, reason, format, so a translated text
// must keep that order. The copy count has its own "%i" and may stand anywhere.
std::string revision_history_dlg::release_text(const release_record& release) const {
    char date[64] = {};
    TIGetTimeString(GSTime(release.date()), date, 0x810);
    const auto text_of = [](const std::vector<UInt8>& keys, const std::map<signed char, std::string>& texts) {
        // Only the first key is shown, even if the release has several. A release without keys, or
        // with a key the library part does not list, gets the "not supplied" text.
        if (keys.empty()) return dialog_string(transmittal_text::not_supplied);
        const auto found = texts.find(static_cast<signed char>(keys.front()));
        return found != texts.end() ? found->second : dialog_string(transmittal_text::not_supplied);
    };
    // Adds up the copies of all recipients: entries of 2, 1 and 3 copies give a total of 6.
    UInt32 copies = 0;
    for (const recipient_copies& entry : release.copies())
        copies += entry.copies();
    std::string text = dialog_string(transmittal_text::release_line);
    text = with(text, date);
    text = with(text, text_of(release.reason_keys(), reason_texts));
    text = with(text, text_of(release.format_keys(), format_texts));
    if (const std::size_t at = text.find("%i"); at != std::string::npos)
        text.replace(at, 2, std::to_string(copies));
    return text;
}

void revision_history_dlg::fill_tree() {
    if (tree == nullptr) return;
    // Item 0 is the root under which the issues are inserted; clearing it lets the tree be filled
    // again after a reload.
    tree->delete_item(0);
    for (issue_record& issue : folioset::instance()->issue_list()) {
        const Int32 node =
            tree->insert_with_icon(0, issue.description(), DGUserData(issue.index()), -65535, issue_icon);
        // Counts down from the last release. The test takes the old value of j and then lowers it,
        // so the unsigned counter also stops correctly on an empty list.
        for (std::size_t j = issue.releases().size(); j-- > 0;) {
            const release_record& release = issue.releases()[j];
            // Deleted releases stay in the record but get no node. With release 1 of 0, 1 and 2
            // deleted, the nodes carry 0 and 2, which is why the stored index, not the position in
            // the tree, leads back to the release.
            if (release.deleted()) continue;
            tree->insert_with_icon(node, release_text(release), DGUserData(release.index()), -65534,
                                   release_icon);
        }
    }
    tree->expand_all();
    const Int32 first = tree->first_item();
    if (first != -1) tree->select_item(first);
}

// The current issue is the last in the register, whichever node is selected: with three issues it
// is index 2. With none, both fields are emptied.
void revision_history_dlg::show_current_issue() {
    folioset& reg = *folioset::instance();
    const bool has_issue = reg.issue_count() > 0;
    set_item_text(issue_code, has_issue ? reg.phases(reg.issue_count() - 1).code() : std::string());
    set_item_text(issue_description,
                  has_issue ? reg.phases(reg.issue_count() - 1).description() : std::string());
}

// Gives -1 for no selection and for several selected nodes alike, so actions work on exactly one
// node.
Int32 revision_history_dlg::single_selected_item() const {
    if (tree == nullptr) return -1;
    std::vector<Int32> items;
    return tree->selected_items(items) == 1 ? items.front() : -1;
}

// Null unless exactly one issue node is selected. The range check guards against a node whose
// index the register no longer has.
issue_record* revision_history_dlg::selected_issue() const {
    const Int32 node = single_selected_item();
    if (node == -1 || tree->item_depth(node) != 1) return nullptr;
    folioset& reg = *folioset::instance();
    const Int32 index = tree->item_user_data(node);
    return index >= 0 && index < reg.issue_count() ? &reg.phases(index) : nullptr;
}

release_record* revision_history_dlg::selected_release() const {
    const Int32 node = single_selected_item();
    if (node == -1 || tree->item_depth(node) != 2) return nullptr;
    folioset& reg = *folioset::instance();
    // A release index counts within its own issue, so the parent node has to supply the issue
    // index first.
    const Int32 issue = tree->item_user_data(tree->related_item(node, DG_TVG_PARENT));
    if (issue < 0 || issue >= reg.issue_count()) return nullptr;
    const Int32 index = tree->item_user_data(node);
    issue_record& owner = reg.phases(issue);
    return index >= 0 && index < Int32(owner.releases().size()) ? &owner.releases()[std::size_t(index)]
                                                                : nullptr;
}

// Viewing needs only a selected issue, while editing also needs the form to be reserved by the
// user. Must run after every change of selection or of the register.
void revision_history_dlg::update_buttons() {
    folioset& reg = *folioset::instance();
    const bool reserved = reg.form_view().is_reserved_by_user(folioset::host());
    const issue_record* issue = selected_issue();
    const release_record* release = selected_release();
    enable(*this, view_button, issue != nullptr);
    enable(*this, edit_button, issue != nullptr && reserved);
    enable(*this, delete_button, issue != nullptr && issue->is_editable());
    // A release can be rolled back only in the latest issue.
    enable(*this, rollback_button, release != nullptr && release->issue().is_latest() && reserved);
}

void revision_history_dlg::update_teamwork_status() {
    std::string member;
    const Int32 state = folioset::instance()->form_view().teamwork_state(folioset::host(), member);
    const bool editable = teamwork_status == nullptr || teamwork_status->set_state(UInt32(state), member);
    if (editable) {
        update_buttons();
    } else {
        // While the status reports the form as not editable, all four actions are switched off,
        // whatever is selected.
        for (Int16 n : {view_button, edit_button, delete_button, rollback_button})
            disable_item(n);
    }
}

void revision_history_dlg::item_changed(UInt16 item, DGMessageData) {
    if (item == tree_item) update_buttons();
}

// Returning the number of OK or Cancel ends the dialog and becomes the result that run compares; 0
// keeps it open after an action.
Int16 revision_history_dlg::item_clicked(UInt16 item, DGMessageData data) {
    switch (item) {
    case ok_button:
    case cancel_button:
        return Int16(item);
    case view_button:
        view_issue();
        return 0;
    case edit_button:
        edit_issue();
        return 0;
    case delete_button:
        delete_issue();
        return 0;
    case rollback_button:
        rollback();
        return 0;
    case reserve_button:
        reserve();
        return 0;
    case release_button:
        release_form();
        return 0;
    default:
        return Archi_dialog::item_clicked(item, data);
    }
}

void revision_history_dlg::view_issue() {
    if (issue_record* issue = selected_issue()) {
        drawing_issue_dlg dialog(issue, true);
        dialog.run_modal();
    }
}

void revision_history_dlg::edit_issue() {
    issue_record* issue = selected_issue();
    if (issue == nullptr) return;
    drawing_issue_dlg dialog(issue, false);
    dialog.run_modal();
    // The edited issue may be the current one, and the node's text is its description, so both are
    // shown afresh.
    show_current_issue();
    const Int32 node = single_selected_item();
    if (node != -1) tree->set_item_text(node, issue->description());
}

void revision_history_dlg::delete_issue() {
    if (selected_issue() == nullptr || !confirm(transmittal_text::confirm_issue_delete)) return;
    // The register decides first; when it refuses, the tree is left as it was.
    if (!folioset::instance()->delete_latest_issue()) return;
    const Int32 node = single_selected_item();
    if (node != -1) tree->delete_item(node);
    show_current_issue();
    update_buttons();
}

void revision_history_dlg::rollback() {
    release_record* release = selected_release();
    const Int32 node = single_selected_item();
    if (release == nullptr || node == -1 || !confirm(transmittal_text::confirm_rollback)) return;
    // Read before the rollback changes the release, as the loop below needs the index to find the
    // nodes to remove.
    const Int32 from = release->index();
    folioset::instance()->rollback_release(*release);
    const Int32 parent = tree->related_item(node, DG_TVG_PARENT);
    // Removes the chosen release and those after it from the tree: rolling back index 2 of 0 to 4
    // deletes nodes 2, 3 and 4 and leaves 0 and 1.
    for (Int32 child = tree->related_item(parent, DG_TVG_CHILD); child != -1;) {
        // Fetched before the deletion, since a deleted node can no longer lead to its neighbour.
        const Int32 next = tree->related_item(child, DG_TVG_NEXT);
        if (tree->item_user_data(child) >= from) tree->delete_item(child);
        child = next;
    }
    update_buttons();
}

void revision_history_dlg::reserve() {
    folioset& reg = *folioset::instance();
    if (reg.form_view().reserve_form(reg, folioset::host())) {
        // The reload brought in the other members' work; with the old snapshot, Cancel would put
        // the register back to a state before it.
        if (reg.has_snapshot()) reg.take_snapshot();
        fill_tree();
        show_current_issue();
        update_buttons();
    }
    update_teamwork_status();
}

// Stores the register at once, before asking for the release, so that the work done so far is in
// it. The request itself waits for the form update at the end of run.
void revision_history_dlg::release_form() {
    folioset& reg = *folioset::instance();
    save_or_tell(reg);
    // Tells run that Cancel must now store the restored snapshot as well, not just put it back in
    // memory.
    stored_inside = true;
    reg.form_view().request_release();
    update_teamwork_status();
}

void revision_history_dlg::dialog_grown(UInt16 width_change, UInt16 height_change) {
    // The signed cast lets a shrink through: 65526 becomes -10, and the items move back by ten.
    const Int16 dx = Int16(width_change);
    const Int16 dy = Int16(height_change);
    begin_move_grow();
    grow_item(issue_description, dx, 0);
    grow_item(10, dx, 0);
    // Only the tree takes up the extra height; the buttons beside it follow the right edge, and
    // the items below it move down.
    grow_item(tree_item, dx, dy);
    for (Int16 n : {view_button, edit_button, delete_button, rollback_button})
        move_item(n, dx, 0);
    move_grow_item(3, 0, dy, dx, 0);
    move_item(ok_button, dx, dy);
    move_item(cancel_button, dx, dy);
    if (teamwork_status != nullptr) teamwork_status->move_grow(dx, dy);
    end_move_grow();
}
