/*
 * Sets up and refreshes the transmittal form. The menu command checks the library part, then
 * initialize_project makes sure that an issue exists, makes a worksheet and places the form object
 * in it. The dialog's OK button uses the same two creating steps or takes the database in front as
 * the form view. Both ways depend on the window recorded in the register's form view, which must
 * be written before the window is brought forward. Placing and updating each end by saving the
 * register, and the form is stamped only after a save that succeeded.
 */
#include "dialogs/select_view_dlg.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/project_info.h"
#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "framework/resource_strings.h"
#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "dialog_base/notify.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_lib_part.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"
#include "database/library/archi_object.h"

#include "register/host/host_register_services.h"
#include "register/records/folioset.h"

#include "dialogs/dialog_texts.h"
#include "dialogs/drawing_issue_dlg.h"
#include "dialogs/transmittal_texts.h"

using namespace Archi_frame;

namespace {

constexpr UInt16 main_menu = 32401;
constexpr Int16 menu_item = 1;
constexpr const char* part_name = "Velmoran Transmittal Form";

// Set by instance() and cleared by the destructor, so instance() makes a new dialog after a
// deletion instead of answering a dangling pointer.
select_view_dlg* the_instance = nullptr;

void alert(const std::string& heading, const std::string& text) {
    Archi_notify notify(Archi_notify::error_kind, heading);
    notify.ask(Archi_notify::error_kind, heading, text, dialog_string(dialog_text::ok), "", "");
}

std::string with_name(std::string text, const std::string& name) {
    // Only the first "%s" is replaced; a text without one comes back unchanged.
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, name);
    return text;
}

void missing_part_alert() {
    alert(dialog_string(transmittal_text::missing_part_heading),
          with_name(dialog_string(transmittal_text::missing_part), part_name));
}

// Every placed form object of the current database, by its part's name in any letter case.
class form_collector : public Archi_element_functor {
public:
    bool take(Archi_element* element, Int32) override {
        // The functor takes over the element it is handed: held deletes whatever is not the form,
        // and a match is released from held before forms becomes its owner, so it is not deleted
        // twice.
        std::unique_ptr<Archi_element> held(element);
        Archi_object* object = Archi_object::cast(element);
        // The part's name is lowered before the comparison, so the literal has to stay in lower
        // case to match at all.
        if (object != nullptr && to_lower(object->part_name()) == "velmoran transmittal form") {
            held.release();
            forms.emplace_back(object);
        }
        return true;
    }
    std::vector<std::unique_ptr<Archi_object>> forms;
};

// Saves and stamps the form; a refused save is told and the menus stay as they are.
void save_and_stamp(folioset& reg) {
    // Both place_form_object and update_transmittal_forms end here, so a new form and a refreshed
    // one are stored and stamped in the same way.
    std::string message;
    if (reg.save(message)) {
        reg.form_view().enable_menu_items(true);
        reg.form_view().request_release();
        reg.form_view().update_form_object(reg, folioset::host());
    } else {
        Archi_error error("Error");
        error.show(message);
    }
}

} // namespace

select_view_dlg* select_view_dlg::instance() {
    if (the_instance == nullptr) the_instance = new select_view_dlg;
    return the_instance;
}

// The resource number is the English one plus the language's offset; an offset of 100 gives the
// German 32536. The calls of items_of form the same sum.
select_view_dlg::select_view_dlg() : Archi_dialog(UInt16(32436 + language_offset), false) {}

form_view_items select_view_dlg::items_of(UInt16) {
    // English and German number them alike.
    return {1, 2, 4, 5, 6};
}

bool select_view_dlg::run_create_or_locate() {
    // item_clicked answers the number of the button that ended the dialog, so OK gives 1 and true,
    // Cancel 2 and false.
    return run_modal() == items_of(UInt16(32436 + language_offset)).ok;
}

void select_view_dlg::initialise(DGMessageData) {
    const form_view_items items = items_of(UInt16(32436 + language_offset));
    if (items.cancel != 0) {
        // Cancel can be used only when a form view is already recorded. The casts to void give
        // both branches of the conditional the same type.
        folioset::instance()->form_view().is_set() ? (void)enable_item(items.cancel)
                                                   : (void)disable_item(items.cancel);
    }
    select_radio(items.create_radio);
    set_item_text(items.note, dialog_string(transmittal_text::new_worksheet_note));
}

void select_view_dlg::item_changed(UInt16 item, DGMessageData) {
    const form_view_items items = items_of(UInt16(32436 + language_offset));
    // Only the two radio buttons decide which note is shown, so a change of another item leaves it
    // alone.
    if (item != items.create_radio && item != items.locate_radio) return;
    const bool create = item_long(items.create_radio) != 0;
    set_item_text(items.note, dialog_string(create ? transmittal_text::new_worksheet_note
                                                   : transmittal_text::switch_view_note));
}

Int16 select_view_dlg::item_clicked(UInt16 item, DGMessageData data) {
    const form_view_items items = items_of(UInt16(32436 + language_offset));
    folioset& reg = *folioset::instance();
    if (item == items.ok) {
        // The step closes before the menu items are enabled.
        const undo_session step(dialog_string(transmittal_text::set_form_view_step));
        // The worksheet is made and brought to the front first, because place_form_object puts the
        // form into the current plan. A step that fails answers 0 instead of the item's number, so
        // run_create_or_locate gets no OK from it.
        if (item_long(items.create_radio) != 0 && !(create_form_view() && place_form_object())) return 0;
        // The database in front is recorded as the form view; this is how the locate choice takes
        // effect. When the request fails, the window recorded before stays.
        API_DatabaseInfo current{};
        if (host_database_request(api_database::get_current_database, &current, nullptr, nullptr) == NoError)
            reg.form_view().set_window(UInt32(current.type_code), current.window_index,
                                       UInt32(current.database_id));
        // A false answer means there was no plan or no form on it. The user may then have a form
        // placed, and the update runs a second time so that it covers the new form.
        if (!update_transmittal_forms()) {
            const std::string heading = dialog_string(transmittal_text::no_form_heading);
            Archi_notify ask(Archi_notify::layer_question_kind, heading);
            const bool create =
                ask.ask(Archi_notify::layer_question_kind, heading, dialog_string(transmittal_text::no_form),
                        dialog_string(transmittal_text::create), dialog_string(transmittal_text::no),
                        "") == 1;
            if (!create || !place_form_object() || !update_transmittal_forms()) return 0;
        }
    } else if (item != items.cancel || items.cancel == 0) {
        // Items other than OK and Cancel go to the base class. A cancel role of 0 stands for a
        // missing button, so an item numbered 0 also ends up here and is not taken for Cancel.
        return Archi_dialog::item_clicked(item, data);
    }
    // Reached after a completed OK and after Cancel, which is enabled only when a form view is
    // already recorded.
    reg.form_view().enable_menu_items(true);
    return Int16(item);
}

select_view_dlg::~select_view_dlg() {
    // The constructor is public, so another dialog object may be destroyed while the shared one
    // lives; the test leaves the shared pointer alone then.
    if (the_instance == this) the_instance = nullptr;
}

bool select_view_dlg::on_menu_command(menu_event& event) {
    if (event.menu_id() != main_menu + language_offset || event.item_index() != menu_item) return false;
    // True below says that the command belonged to this dialog, not that the set-up succeeded.
    if (check_form_library_part()) initialize_project(true);
    return true;
}

bool select_view_dlg::check_form_library_part() {
    Archi_library* library = Archi_environment::current_library();
    std::unique_ptr<Archi_lib_part> part =
        library != nullptr ? Archi_lib_part::create_by_name(part_name, library, 0) : nullptr;
    // object points to what part owns, so it may be used only while part lives.
    Archi_object* object = Archi_object::cast(part.get());
    if (object == nullptr) {
        missing_part_alert();
        return false;
    }
    // The parameter serves as the mark of a recent enough part; a form part without it is refused
    // as belonging to an old library.
    if (object->find("modifiedID") == nullptr) {
        alert(dialog_string(transmittal_text::old_library_heading),
              dialog_string(transmittal_text::old_library));
        return false;
    }
    return true;
}

bool select_view_dlg::initialize_project(bool check_teamwork) {
    Archi_library* library = Archi_environment::current_library();
    // An index of 0 stands for a part that was not found.
    if (library == nullptr || library->find_index(wide_from_narrow(part_name), 0) == 0) {
        missing_part_alert();
        return false;
    }
    // A count of 1 passes and a count of 2 is refused. show_form_window skips this test by passing
    // false.
    if (check_teamwork && the_application.is_teamwork_project() &&
        the_application.connected_user_count() > 1) {
        alert(dialog_string(transmittal_text::users_connected_heading),
              dialog_string(transmittal_text::users_connected));
        return false;
    }
    folioset& reg = *folioset::instance();
    if (reg.issue_count() == 0) {
        drawing_issue_dlg dialog;
        // The count is read again after the dialog, because ending it with OK does not by itself
        // prove that an issue was added.
        if (!dialog.run_modal() || reg.issue_count() == 0) return false;
    }
    // Opened only after the checks, so a refused set-up leaves no undo step behind. Both the
    // worksheet and the form object are made while it is open.
    const undo_session step(dialog_string(transmittal_text::set_form_view_step));
    return create_form_view() && place_form_object();
}

bool select_view_dlg::create_form_view() {
    API_DatabaseInfo record{};
    record.type_code = API_WorksheetDatabase;
    const wide_string name = wide_from_narrow(dialog_string(transmittal_text::form_view_name));
    // At most 255 characters are copied into the zeroed record; a name of 300 would be cut after
    // the first 255.
    const std::size_t n = std::min<std::size_t>(name.size(), 255);
    std::memcpy(record.name, name.data(), n * sizeof(char16_t));
    if (host_database_request(api_database::new_database, &record, nullptr, nullptr) != NoError) {
        alert(dialog_string(transmittal_text::cannot_create_view_heading),
              dialog_string(transmittal_text::cannot_create_view));
        return false;
    }
    folioset& reg = *folioset::instance();
    // This has to come before show_form_window: that function calls initialize_project when no
    // window is recorded, which would lead back here and make another worksheet.
    reg.form_view().set_window(UInt32(record.type_code), record.window_index, UInt32(record.database_id));
    show_form_window(reg);
    reg.ensure_initial_issue();
    double scale = 1.0;
    bool flag = true;
    host_database_request(api_database::change_drawing_scale, &scale, &flag, nullptr);
    return true;
}

bool select_view_dlg::place_form_object() {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    Archi_library* library = Archi_environment::current_library();
    std::unique_ptr<Archi_lib_part> part =
        library != nullptr ? Archi_lib_part::create_by_name(part_name, library, 0) : nullptr;
    Archi_object* object = Archi_object::cast(part.get());
    if (plan == nullptr || object == nullptr) {
        missing_part_alert();
        return false;
    }
    // This is a local copy, so a changed ratio reaches the object only through set_record,
    // followed by mark_modified.
    API_ObjectRecord record = object->object_part();
    record.x_ratio = 0.1;
    object->set_record(record);
    object->mark_modified();
    record.y_ratio = 0.2;
    object->set_record(record);
    object->mark_modified();
    object->put_layer_index(1);
    object->create(plan);
    object->watch(false);
    // A refused save does not alter the answer: save_and_stamp shows the message and true is still
    // returned.
    save_and_stamp(*folioset::instance());
    return true;
}

bool select_view_dlg::update_transmittal_forms() {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    if (plan == nullptr) return false;
    form_collector collector;
    // The forms are gathered first and changed afterwards, so that storing them does not disturb
    // the scan.
    if (plan->set_scan(0, api_object_element, nullptr, 0)) plan->for_each(collector);
    const undo_session step(name());
    // This answer makes the OK branch of item_clicked offer to create a form.
    if (collector.forms.empty()) return false;
    for (auto& form : collector.forms) {
        form->set_boolean("update", true, 0, 0, false);
        form->store(nullptr, nullptr);
    }
    folioset& reg = *folioset::instance();
    if (find_form_object(true) != nullptr) {
        // What the register holds and has not stored yet goes into the form first, so the reload
        // brings nothing older back.
        std::string message;
        // When the save is refused the reload is left out, so the register keeps what it holds in
        // memory. The message is not shown here; save_and_stamp below tries once more and tells
        // the user.
        if (reg.save(message)) reg.read_from_form_object();
    }
    save_and_stamp(reg);
    return true;
}

bool show_form_window(folioset& reg) {
    const transmittal_form_view& view = reg.form_view();
    if (!view.is_set()) {
        select_view_dlg::instance()->initialize_project(false);
        return false;
    }
    API_DatabaseInfo record{};
    record.type_code = Int32(view.window_type());
    record.window_index = view.window_index();
    record.database_id = Int32(view.database_id());
    return host_automation_request(api_automation::change_window, &record, nullptr, nullptr) == NoError;
}

form_database_switch::form_database_switch(const folioset& reg) : database_(database_switch::changed) {
    const transmittal_form_view& view = reg.form_view();
    // Without a recorded window no change is requested and switched() stays false.
    if (!view.is_set()) return;
    API_DatabaseInfo record{};
    record.type_code = Int32(view.window_type());
    record.window_index = view.window_index();
    record.database_id = Int32(view.database_id());
    switched_ = database_.change_to(record);
}

bool form_database_switch::restore() {
    // Cleared before the host is asked, so switched() is false afterwards even when the way back
    // is refused.
    switched_ = false;
    return database_.switch_back();
}
