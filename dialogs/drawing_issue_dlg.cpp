/*
 * Runs one modal form in three modes, picked in initialise from the issue pointer and view_only:
 * create for a null issue, edit for a given one, plain display when view_only is set. Field
 * changes go through validate, which keeps the accept button in step with the texts. A click on
 * that button goes through accept to create_issue or update_issue, and both write straight to the
 * live register. When either returns false, item_clicked returns 0 and the dialog stays open.
 */
#include "dialogs/drawing_issue_dlg.h"

#include <cctype>

#include "platform/gsroot/ti.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "register/records/folioset.h"
#include "register/records/issue_numbering.h"
#include "register/records/revision_code.h"

#include "dialogs/dialog_texts.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 resource_base = 32411;

// The numbers must match the items of the dialog resource. A twin gets the same text as its edit
// field: view mode hides the edits and shows the twins, the other two modes do the reverse.
enum item : Int16 {
    accept_button = 1,
    cancel_button = 2,
    code_edit = 4,
    code_twin = 5,
    description_edit = 7,
    description_twin = 8,
    creator_edit = 10,
    creator_twin = 11,
    date_item = 13,
    align_box = 14,
    number_from_label = 15,
    number_from_edit = 16,
    number_from_twin = 17,
    group_box = 18,
};

} // namespace

drawing_issue_dlg::drawing_issue_dlg() : drawing_issue_dlg(nullptr, false) {}

drawing_issue_dlg::drawing_issue_dlg(issue_record* issue, bool view_only)
    : Archi_dialog(UInt16(resource_base + language_offset), false), issue(issue), view_only(view_only) {}

// item_clicked returns accept_button only after accept has succeeded, so true also means that the
// changes went in.
bool drawing_issue_dlg::run_modal() {
    return Archi_dialog::run_modal() == accept_button;
}

// The validity check, the comparison with the stored code and the numbering calls all use this one
// form, so a typed "b2" counts as "B2" in each of them.
std::string drawing_issue_dlg::number_from() const {
    return string_to_upper(string_trim(item_text(number_from_edit), false));
}

// Fills edits and twins alike, because the caller hides one of the two sets only afterwards. The
// issue must not be null.
void drawing_issue_dlg::fill_from_issue() {
    set_item_text(code_edit, issue->code());
    set_item_text(code_twin, issue->code());
    set_item_text(description_edit, issue->description());
    set_item_text(description_twin, issue->description());
    set_item_text(creator_edit, issue->creator());
    set_item_text(creator_twin, issue->creator());
    set_item_long(date_item, Int32(issue->date()));
    set_item_long(align_box, issue->align_revision_numbers() ? 1 : 0);
    set_item_text(number_from_edit, issue->number_revisions_from());
    set_item_text(number_from_twin, issue->number_revisions_from());
    set_item_long(group_box, issue->group_by_release() ? 1 : 0);
}

void drawing_issue_dlg::initialise(DGMessageData) {
    folioset& reg = *folioset::instance();
    if (issue == nullptr) {
        // With no issue in the register there is no last index to ask for, so the proposed code is
        // the one that follows an empty text.
        const std::string last =
            reg.issue_count() > 0 ? reg.phases(reg.issue_count() - 1).code() : std::string();
        set_item_text(code_edit, revision_code(last).next().text());
        set_item_long(align_box, 0);
        set_title(dialog_string(dialog_text::new_drawing_issue));
        set_item_text(accept_button, dialog_string(dialog_text::create_issue));
        set_item_long(date_item, Int32(TIGetTime()));
        for (Int16 twin : {code_twin, description_twin, creator_twin, number_from_twin})
            hide_item(twin);
        disable_item(number_from_label);
        disable_item(number_from_edit);
        // Description and creator are not filled in here, so the accept button gets its first
        // state from the fields as they stand.
        validate();
    } else if (!view_only) {
        fill_from_issue();
        set_title(dialog_string(dialog_text::drawing_issue));
        set_item_text(accept_button, dialog_string(dialog_text::update_issue));
        // What may be changed depends on the place relative to the check point. With the check
        // point at index 3, issue 2 has all its numbering items locked, issue 3 may change only
        // its start code, and issue 4 may change the align box, with the start code disabled until
        // item_changed sees the box ticked.
        const Int32 check_point = reg.check_point_phase().index();
        if (issue->index() < check_point) {
            for (Int16 n : {align_box, number_from_label, number_from_edit})
                disable_item(n);
        } else if (issue->index() == check_point) {
            disable_item(align_box);
            enable_item(number_from_label);
            enable_item(number_from_edit);
        } else {
            enable_item(align_box);
            disable_item(number_from_label);
            disable_item(number_from_edit);
        }
        for (Int16 twin : {code_twin, description_twin, creator_twin, number_from_twin})
            hide_item(twin);
        disable_item(date_item);
        enable_item(accept_button);
    } else {
        fill_from_issue();
        set_title(dialog_string(dialog_text::view_drawing_issue));
        set_item_text(cancel_button, dialog_string(dialog_text::close));
        // The accept button is hidden below and Close takes its place: with their corners at 200
        // and 110, dx is 90 and Close moves right by 90.
        const Int16 dx =
            Int16(item_rect(accept_button).get_corner1().x() - item_rect(cancel_button).get_corner1().x());
        move_item(cancel_button, dx, 0);
        for (Int16 n : {code_edit, description_edit, creator_edit, number_from_edit, accept_button})
            hide_item(n);
        disable_item(date_item);
        disable_item(align_box);
    }
    set_size(293, 251, DG_CLIENT);
}

// The first missing text disables the button and ends the check. The start code counts only while
// the align box is on, so an unusable code left in the disabled field does not block the user.
void drawing_issue_dlg::validate() {
    for (Int16 n : {code_edit, description_edit, creator_edit}) {
        if (string_trim(item_text(n), false).empty()) {
            disable_item(accept_button);
            return;
        }
    }
    if (item_long(align_box) != 0 && !revision_code::is_valid_text(number_from())) {
        disable_item(accept_button);
        return;
    }
    enable_item(accept_button);
}

void drawing_issue_dlg::item_changed(UInt16 item, DGMessageData) {
    switch (item) {
    case code_edit:
    case description_edit:
    case creator_edit:
    case number_from_edit:
    case group_box:
        validate();
        return;
    case align_box:
        // Clearing the box only disables the start code and keeps its text, which validate tests
        // again when the box is ticked once more.
        if (item_long(align_box) != 0) {
            enable_item(number_from_label);
            enable_item(number_from_edit);
        } else {
            disable_item(number_from_label);
            disable_item(number_from_edit);
        }
        validate();
        return;
    default:
        return;
    }
}

Int16 drawing_issue_dlg::item_clicked(UInt16 item, DGMessageData data) {
    if (item == accept_button) return accept() ? Int16(accept_button) : Int16(0);
    if (item == cancel_button) return cancel_button;
    return Archi_dialog::item_clicked(item, data);
}

// 0 lets the character through and 1 drops it. The cast to UInt8 keeps the value in the range
// isalnum accepts, as a negative one would be undefined behaviour.
Int16 drawing_issue_dlg::filter_character(UInt16 item, DGMessageData data) {
    if (item != number_from_edit) return 0;
    return std::isalnum(int(UInt8(data))) ? 0 : 1;
}

bool drawing_issue_dlg::accept() {
    if (issue == nullptr) return create_issue();
    if (view_only) return true;
    return update_issue();
}

bool drawing_issue_dlg::create_issue() {
    folioset& reg = *folioset::instance();
    const UInt32 date = UInt32(item_long(date_item));
    const std::string first = dialog_string(dialog_text::first_code);
    // The issue is added before any numbering, because the calls below work on the latest issue.
    // If the register refuses it, nothing has been renumbered.
    if (!reg.add_issue(item_text(code_edit), item_text(description_edit), item_text(creator_edit), date,
                       item_long(group_box) != 0))
        return false;
    // A ticked box numbers from the typed code. Otherwise a count of 1 means the issue just added
    // is the first, which starts at the default code, and any later issue advances the base codes
    // of the layouts.
    if (item_long(align_box) != 0)
        reg.align_revision_numbers_at_latest(number_from());
    else if (reg.issue_count() == 1)
        reg.align_revision_numbers_at_latest(first);
    else
        advance_all_layout_base_codes(reg.layout_list(false));
    renumber_all_layouts(reg.layout_list(false));
    return true;
}

// Compares the first part of each release key with the index and stops at the first hit. A release
// under issue 3 gives true for index 2 and false for index 4.
bool drawing_issue_dlg::transmitted_from(Int32 index) {
    for (layout_record& layout : folioset::instance()->layout_list(false))
        for (layout_release* entry : layout.layout_releases())
            if (entry->key().first >= index) return true;
    return false;
}

bool drawing_issue_dlg::update_issue() {
    folioset& reg = *folioset::instance();
    const std::string code = number_from();
    const bool align = item_long(align_box) != 0;
    const bool group = item_long(group_box) != 0;
    // Only numbering and grouping count as a change. Edited code, description or creator texts are
    // stored without a question.
    const bool changed = align != issue->align_revision_numbers() || code != issue->number_revisions_from() ||
                         group != issue->group_by_release();
    if (changed) {
        if (transmitted_from(issue->index())) {
            Archi_frame::Archi_notify notify(Archi_frame::Archi_notify::information_kind,
                                             the_application.full_name());
            const Int32 answer =
                notify.ask(Archi_frame::Archi_notify::information_kind, the_application.full_name(),
                           dialog_string(dialog_text::renumber_question), dialog_string(dialog_text::ok),
                           dialog_string(dialog_text::cancel), "");
            // Any answer but the first button leaves before the first write, so the header texts
            // are not stored either and the user returns to the open form.
            if (answer != 1) return false;
        }
        apply_issue_numbering(reg, *issue, align, code, group);
    }
    issue->set_code(item_text(code_edit));
    issue->set_description(item_text(description_edit));
    issue->set_creator(item_text(creator_edit));
    return true;
}
