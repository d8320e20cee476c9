/*
 * Runs the dialog that records a transmittal as a new release of the newest issue. The menu
 * command calls run, which takes a register snapshot, shows the dialog and then either drops the
 * snapshot or restores it. Inside the dialog three pages hold the release, layout and recipient
 * data, and OK validates them and stores them into the release. The snapshot is taken again
 * whenever newer data is read from the form, so that Cancel undoes the user's edits and not that
 * reading. Other parts of the add-on are told after the final save.
 */
#include "dialogs/document_transmittal_dlg.h"

#include "platform/dg/dg_edit_delay.h"

#include "host_calls/host_scopes.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "dialog_base/archi_teamwork_status.h"
#include "dialog_base/notify.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"
#include "database/library/archi_object.h"

#include "register/host/host_register_services.h"
#include "register/records/folioset.h"
#include "register/records/release_record.h"

#include "gdl_service/placed_parts_refresh.h"

#include "dialogs/dialog_texts.h"
#include "dialogs/drawing_issue_dlg.h"
#include "dialogs/select_view_dlg.h"
#include "dialogs/transmittal_pages.h"
#include "dialogs/transmittal_texts.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 main_menu = 32401;
constexpr Int16 menu_item = 4;

enum item : Int16 {
    ok_button = 1,
    cancel_button = 2,
    reserve_button = 9,
    release_button = 10,
    issue_code = 24,
    issue_description = 25,
    new_issue_button = 26,
};

} // namespace

// The pages are made with new here and released through delete_pages in the destructor. Each
// add_page follows the add_section it belongs to, so the pairs must stay together.
document_transmittal_dlg::document_transmittal_dlg()
    : twirldown_dialog(UInt16(32407 + language_offset)), release(new release_tabpage_dlg(this)),
      layouts(new layouts_tabpage_dlg(this)), recipients(new recipients_tabpage_dlg(this)) {
    add_section(21, true, 116, 32552, dialog_string(transmittal_text::release_section), false);
    add_page(release);
    add_section(17, true, 328, 32553, dialog_string(transmittal_text::layouts_section), false);
    add_page(layouts);
    add_section(13, true, 166, 32554, dialog_string(transmittal_text::recipients_section), false);
    add_page(recipients);
}

document_transmittal_dlg::~document_transmittal_dlg() {
    delete_pages();
}

bool document_transmittal_dlg::on_menu_command(menu_event& event) {
    if (event.menu_id() != main_menu + language_offset || event.item_index() != menu_item) return false;
    const std::string heading = the_application.full_name();
    if (!run()) return true;
    folioset& reg = *folioset::instance();
    std::string message;
    // Saved before the refresh and the broadcast, so that listeners are not told of a change that
    // failed to be stored.
    if (!reg.save(message)) {
        Archi_notify alert(Archi_notify::error_kind, heading);
        alert.ask(Archi_notify::error_kind, heading, message, dialog_string(dialog_text::ok), "", "");
        return true;
    }
    broadcast_event changed(1, 0);
    placed_parts_refresh().refresh_revision_parts();
    the_application.broadcast(&changed);
    return true;
}

bool document_transmittal_dlg::check_library_part() {
    Archi_library* library = Archi_environment::current_library();
    if (library != nullptr &&
        library->definition_by_name(wide_from_narrow("velmoran transmittal form")) != nullptr)
        return true;
    // The part's name replaces the two characters of the placeholder; a localised text without one
    // is shown as it stands.
    std::string text = dialog_string(transmittal_text::part_required);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, "velmoran transmittal form");
    const std::string heading = dialog_string(transmittal_text::document_transmittal);
    Archi_notify alert(Archi_notify::error_kind, heading);
    alert.ask(Archi_notify::error_kind, heading, text, dialog_string(dialog_text::ok), "", "");
    return false;
}

bool document_transmittal_dlg::run() {
    // Tested before the snapshot is taken, so that this early return has nothing to restore.
    if (!check_library_part()) return false;
    folioset& reg = *folioset::instance();
    reg.take_snapshot();
    const Int32 delay = DGGetEditUpdateDelay();
    // The delay is zero just while the dialog runs. The old value is put back before the result is
    // looked at, so both outcomes leave the setting as it was.
    DGSetEditUpdateDelay(0);
    const bool confirmed = run_modal() == ok_button;
    DGSetEditUpdateDelay(delay);
    if (confirmed) {
        reg.discard_snapshot();
        reg.refresh_drawing_scales();
        form_database_switch form(reg);
        if (form.switched()) {
            select_view_dlg::instance()->update_transmittal_forms();
            form.restore();
        }
        return true;
    }
    // The register goes back first, because the form object is then updated from it and must show
    // the restored state.
    reg.restore_snapshot();
    reg.form_view().update_form_object(reg, folioset::host());
    return false;
}

void document_transmittal_dlg::reload_from_form() {
    folioset& reg = *folioset::instance();
    form_database_switch form(reg);
    if (!form.switched()) return;
    // The tests build on each other: the form is read only if it was found, and the snapshot is
    // renewed only after a successful read and if one existed. Without the renewal, Cancel would
    // bring back the register as it was before the form was read.
    if (find_form_object(true) != nullptr && reg.read_from_form_object() && reg.has_snapshot())
        reg.take_snapshot();
    form.restore();
}

void document_transmittal_dlg::initialise(DGMessageData data) {
    set_size(476, 767, DG_CLIENT);
    twirldown_dialog::initialise(data);
    // The register is reloaded before the issue fields are filled, otherwise they would show the
    // data from before the reading.
    reload_from_form();
    show_current_issue();
    teamwork_status =
        std::make_unique<Archi_teamwork_status>(dialog_id(), 3, 4, 5, 6, 7, 8, 0, 9, 10, 0, 32701, 32702,
                                                32703, 32704, UInt16(32431 + language_offset));
    folioset::instance()->form_view().clear_release_request();
    update_teamwork_status();
}

void document_transmittal_dlg::show_current_issue() {
    folioset& reg = *folioset::instance();
    if (reg.issue_count() == 0) return;
    // The newest issue is the last one: with three issues it has index 2. An empty register
    // returned above, as the index would be -1.
    const issue_record& issue = reg.phases(reg.issue_count() - 1);
    set_item_text(issue_code, issue.code());
    set_item_text(issue_description, issue.description());
}

Int16 document_transmittal_dlg::item_clicked(UInt16 item, DGMessageData data) {
    switch (item) {
    case ok_button:
        return create_transmittal();
    case cancel_button:
        return cancel_button;
    case reserve_button:
        reserve_clicked();
        break;
    case release_button:
        release_clicked();
        break;
    case new_issue_button:
        new_issue_clicked();
        break;
    default:
        break;
    }
    // OK and Cancel have returned by now; the other items also reach the base class, including the
    // buttons handled above.
    return twirldown_dialog::item_clicked(item, data);
}

// Returns 1, the number of ok_button that run waits for, once the release is made, and 0 to keep
// the dialog open when there is no issue or a page rejects its input.
Int16 document_transmittal_dlg::create_transmittal() {
    folioset& reg = *folioset::instance();
    // Without an issue there is nothing a release could belong to.
    if (reg.issue_count() == 0) return 0;
    // The pages are validated before add_release, so rejected input leaves no half-filled release
    // in the register. The first page that fails stops the checks.
    if (!release->validate() || !layouts->validate() || !recipients->validate()) return 0;
    issue_record& issue = reg.phases(reg.issue_count() - 1);
    release_record& made = issue.add_release();
    release->store_release(made);
    layouts->store_release(made);
    recipients->store_release(made);
    // The named object lives to the end of the function, so the save below falls inside this undo
    // step.
    const undo_session step(dialog_string(transmittal_text::update_form_step));
    std::string message;
    if (!reg.save(message)) {
        Archi_error error("Error");
        error.show(message);
    }
    return 1;
}

void document_transmittal_dlg::update_teamwork_status() {
    std::string member;
    const Int32 state = folioset::instance()->form_view().teamwork_state(folioset::host(), member);
    // While no status object exists the dialog counts as editable; otherwise set_state decides
    // from the state and the member's name.
    const bool editable = teamwork_status == nullptr || teamwork_status->set_state(UInt32(state), member);
    if (editable) {
        enable_item(new_issue_button);
        recipients->allow_editing();
        release->allow_editing();
        layouts->allow_editing();
    } else {
        disable_item(new_issue_button);
        recipients->forbid_editing();
        release->forbid_editing();
        layouts->forbid_editing();
    }
}

void document_transmittal_dlg::reserve_clicked() {
    folioset& reg = *folioset::instance();
    if (reg.form_view().reserve_form(reg, folioset::host())) {
        // Reserving may have brought in newer register data, so the snapshot moves forward with it
        // and Cancel does not fall back behind the reservation. The fields and pages are then
        // filled again from the register.
        if (reg.has_snapshot()) reg.take_snapshot();
        show_current_issue();
        release->refresh_enabled();
        layouts->reload();
        recipients->reload();
    }
    // Runs after a failed reservation too, so the buttons and pages follow the actual state.
    update_teamwork_status();
}

void document_transmittal_dlg::release_clicked() {
    folioset::instance()->form_view().request_release();
    update_teamwork_status();
}

void document_transmittal_dlg::new_issue_clicked() {
    drawing_issue_dlg dialog;
    folioset& reg = *folioset::instance();
    // The count is tested as well, since the steps below open the pages for an issue that must
    // exist.
    if (!dialog.run_modal() || reg.issue_count() == 0) return;
    show_current_issue();
    recipients->enable_editing();
    release->enable_editing();
    layouts->refresh_enabled();
}
