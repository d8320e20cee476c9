/*
 * Runs two small text forms, one with a single field and one with three, and keeps OK in step with
 * what is typed. A caller may set the public text members, then calls run and reads them back.
 * initialise copies them into the fields where the form kind asks for it, and dialog_closed stores
 * the trimmed fields or empties the members.
 */
#include "dialogs/enter_text_dlg.h"

#include <cctype>

#include "platform/dg/dg_edit_delay.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "register/records/revision_code.h"

#include "dialogs/dialog_texts.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 enter_text_resource = 32413;
constexpr UInt16 external_layout_resource = 32412;

std::string trimmed(const Archi_frame::Archi_dialog& dialog, Int16 item) {
    return string_trim(dialog.item_text(item), false);
}

struct text_form {
    Int32 title;
    Int32 label;
    Int32 button;
    bool ok_enabled;
};

// Every keystroke reaches the change handler, so OK follows the fields as they are typed.
Int16 run_without_edit_delay(Archi_frame::Archi_dialog& dialog) {
    // The delay belongs to no single dialog, so the old value is put back before returning;
    // otherwise later dialogs would run with 0 as well.
    const Int32 delay = DGGetEditUpdateDelay();
    DGSetEditUpdateDelay(0);
    const Int16 result = dialog.run_modal();
    DGSetEditUpdateDelay(delay);
    return result;
}

} // namespace

Int16 close_on_ok_or_cancel(Archi_frame::Archi_dialog& dialog, UInt16 item, DGMessageData data) {
    if (item == 1 || item == 2) return Int16(item);
    // The qualified name calls the base version directly. A plain virtual call would come back
    // through the derived item_clicked into this function and never end.
    return dialog.Archi_dialog::item_clicked(item, data);
}

enter_text_dlg::enter_text_dlg(Int32 form_kind)
    : Archi_dialog(UInt16(enter_text_resource + language_offset), false), form_kind(form_kind) {}

void enter_text_dlg::item_changed(UInt16 item, DGMessageData) {
    if (item != 4) return;
    // A field with only blanks counts as empty, matching the trimmed value that dialog_closed
    // stores.
    trimmed(*this, 4).empty() ? disable_item(1) : enable_item(1);
}

Int16 enter_text_dlg::item_clicked(UInt16 item, DGMessageData data) {
    return close_on_ok_or_cancel(*this, item, data);
}

// Any close other than OK also wipes the text the caller put in, so a caller that still needs the
// old name must keep its own copy.
void enter_text_dlg::dialog_closed(UInt16 item) {
    entered_text = item == 1 ? trimmed(*this, 4) : std::string();
}

void enter_text_dlg::initialise(DGMessageData) {
    set_size(268, 105, DG_CLIENT);
    // form_kind is the index, so the rows must keep the order of the form enum. Kind 1 takes texts
    // 19, 20 and 21 and starts with OK disabled; only kind 2 leaves OK as it is.
    static const text_form forms[] = {{16, 17, 18, false}, {19, 20, 21, false}, {22, 23, 24, true}};
    if (form_kind >= 0 && form_kind <= 2) {
        const text_form& f = forms[form_kind];
        set_title(dialog_string(f.title));
        set_item_text(3, dialog_string(f.label));
        set_item_text(1, dialog_string(f.button));
        if (!f.ok_enabled) disable_item(1);
    }
    set_item_text(4, entered_text);
}

bool enter_text_dlg::run() {
    return run_without_edit_delay(*this) == 1;
}

external_layout_dlg::external_layout_dlg(Int32 form_kind)
    : Archi_dialog(UInt16(external_layout_resource + language_offset), false), form_kind(form_kind) {}

// The revision is upper-cased before the test because dialog_closed stores it that way: a typed
// "b" is checked and handed back as "B".
void external_layout_dlg::validate() {
    const bool complete = !trimmed(*this, 4).empty() && !trimmed(*this, 6).empty() &&
                          revision_code::is_valid_text(string_to_upper(trimmed(*this, 8)));
    complete ? enable_item(1) : disable_item(1);
}

void external_layout_dlg::item_changed(UInt16 item, DGMessageData) {
    if (item == 4 || item == 6 || item == 8) validate();
}

Int16 external_layout_dlg::item_clicked(UInt16 item, DGMessageData data) {
    return close_on_ok_or_cancel(*this, item, data);
}

Int16 external_layout_dlg::filter_character(UInt16 item, DGMessageData data) {
    if (item != 8) return 0;
    // Codes are letters and digits, as the drawing issue dialog takes them.
    return std::isalnum(int(UInt8(data))) ? 0 : 1;
}

void external_layout_dlg::dialog_closed(UInt16 item) {
    if (item != 1) {
        reference_text.clear();
        title_text.clear();
        revision_text.clear();
        return;
    }
    reference_text = trimmed(*this, 4);
    title_text = trimmed(*this, 6);
    revision_text = string_to_upper(trimmed(*this, 8));
}

void external_layout_dlg::initialise(DGMessageData) {
    set_size(298, 140, DG_CLIENT);
    // The edit form shows the caller's three values and leaves OK alone. The new form proposes
    // revision A but has no reference or title yet, so OK waits until validate finds all three.
    if (form_kind == edit_layout) {
        set_title(dialog_string(dialog_text::edit_external_layout));
        set_item_text(1, dialog_string(dialog_text::update_layout));
        set_item_text(4, reference_text);
        set_item_text(6, title_text);
        set_item_text(8, revision_text);
    } else if (form_kind == new_layout) {
        set_title(dialog_string(dialog_text::new_external_layout));
        set_item_text(8, "A");
        disable_item(1);
    }
}

bool external_layout_dlg::run() {
    return run_without_edit_delay(*this) == 1;
}
