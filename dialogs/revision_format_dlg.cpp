/*
 * Lets the user edit the register's layout name format through three popups. On opening, the
 * register's format fills them; from then on they are the working copy, read back by read_format
 * for the example line and, on Apply, for the register. The format popup also decides which of the
 * other two is shown. Whether the popups can be used depends on who holds the form object, which
 * is looked up on opening, after a reserve attempt and after a release request.
 */
#include "dialogs/revision_format_dlg.h"

#include "framework/resource_strings.h"

#include "register/records/folioset.h"

#include "dialogs/dialog_texts.h"

namespace {

constexpr UInt16 resource_base = 32418;

enum item : Int16 {
    apply_button = 1,
    format_popup = 4,
    separator_label = 5,
    separator_popup = 6,
    parenthesis_label = 7,
    parenthesis_popup = 8,
    example_text = 10,
    teamwork_label = 12,
    teamwork_note = 13,
    reserve_button = 20,
    release_button = 21,
};

} // namespace

revision_format_dlg::revision_format_dlg() : Archi_dialog(UInt16(resource_base + language_offset), false) {}

bool revision_format_dlg::run_modal() {
    return Archi_dialog::run_modal() == apply_button;
}

// Popup positions are used directly as the format's values, so the order of entries in the dialog
// resource must match the constants of layout_name_format. show_format relies on the same match in
// the other direction.
layout_name_format revision_format_dlg::read_format() const {
    return layout_name_format(popup_selected(format_popup), popup_selected(separator_popup),
                              popup_selected(parenthesis_popup));
}

void revision_format_dlg::show_format(const layout_name_format& format) {
    popup_select(format_popup, Int16(format.format()));
    popup_select(separator_popup, Int16(format.separator()));
    popup_select(parenthesis_popup, Int16(format.parenthesis()));
}

void revision_format_dlg::initialise(DGMessageData) {
    const layout_name_format current = folioset::instance()->name_format();
    set_size(423, 190, DG_CLIENT);
    show_format(current);
    show_format_items();
    show_example();
    // Made before update_teamwork_status, which takes a missing status object as editable and
    // would then enable the popups whoever holds the form.
    teamwork_status = std::make_unique<Archi_frame::Archi_teamwork_status>(
        dialog_id(), 14, 15, 16, 17, 18, 19, 0, 20, 21, 0, 32701, 32702, 32703, 32704,
        UInt16(32431 + language_offset));
    folioset::instance()->form_view().clear_release_request();
    update_teamwork_status();
}

void revision_format_dlg::show_format_items() {
    switch (popup_selected(format_popup)) {
    // With the name alone there is nothing to separate: the separator stays in sight but disabled,
    // and the parentheses are hidden.
    case layout_name_format::name_alone:
        show_item(separator_label);
        show_item(separator_popup);
        disable_item(separator_label);
        disable_item(separator_popup);
        hide_item(parenthesis_label);
        hide_item(parenthesis_popup);
        return;
    case layout_name_format::revision_first:
    case layout_name_format::revision_last:
        show_item(separator_label);
        show_item(separator_popup);
        enable_item(separator_label);
        enable_item(separator_popup);
        hide_item(parenthesis_label);
        hide_item(parenthesis_popup);
        return;
    // Brackets replace the separator, so here the two pairs change places instead of one being
    // disabled.
    case layout_name_format::revision_in_brackets:
        hide_item(separator_label);
        hide_item(separator_popup);
        enable_item(separator_label);
        enable_item(separator_popup);
        show_item(parenthesis_label);
        show_item(parenthesis_popup);
        return;
    default:
        return;
    }
}

void revision_format_dlg::show_example() {
    set_item_text(example_text, read_format().compose(dialog_string(dialog_text::layout_name),
                                                      dialog_string(dialog_text::revision_code)));
}

void revision_format_dlg::item_changed(UInt16 item, DGMessageData) {
    if (item == format_popup) show_format_items();
    if (item == format_popup || item == separator_popup || item == parenthesis_popup) show_example();
}

void revision_format_dlg::reserve() {
    folioset& reg = *folioset::instance();
    if (reg.form_view().reserve_form(reg, folioset::host())) {
        // The reload brought the other members' work in: Cancel must not put an older register back.
        if (reg.has_snapshot()) reg.take_snapshot();
        // The reload may have brought in another format, so the popups are filled again from the
        // register; a choice not yet applied is dropped.
        show_format(reg.name_format());
        show_format_items();
        show_example();
    }
    // Runs after a failed attempt too, so that the status and the popups follow the present
    // holder.
    update_teamwork_status();
}

void revision_format_dlg::update_teamwork_status() {
    std::string member;
    const UInt32 state = UInt32(folioset::instance()->form_view().teamwork_state(folioset::host(), member));
    if (state == Archi_frame::teamwork_not_in_use) {
        hide_item(teamwork_label);
        hide_item(teamwork_note);
    }
    const bool editable = teamwork_status == nullptr || teamwork_status->set_state(state, member);
    for (Int16 popup : {format_popup, separator_popup, parenthesis_popup})
        editable ? enable_item(popup) : disable_item(popup);
}

Int16 revision_format_dlg::item_clicked(UInt16 item, DGMessageData data) {
    if (item == 1 || item == 2) return Int16(item);
    if (item == reserve_button) {
        reserve();
    } else if (item == release_button) {
        // Only records the request; it is carried out when dialog_closed updates the form object.
        folioset::instance()->form_view().request_release();
        update_teamwork_status();
    }
    return Archi_dialog::item_clicked(item, data);
}

void revision_format_dlg::dialog_closed(UInt16 item) {
    folioset& reg = *folioset::instance();
    // Must come before the update below, which writes the register, and with it the chosen format,
    // into the form object.
    if (item == apply_button) reg.name_format() = read_format();
    // Cancel too: a release asked for in the dialog is carried out here.
    reg.form_view().update_form_object(reg, folioset::host());
}
