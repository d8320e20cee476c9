/*
 * Reacts to element notifications while the register's form window is in front, so that one placed
 * form object carries the register's data. Codes 2 and 14 look up the one object the event names
 * and strip its user data if it is a form; batch_done looks at the form as a whole and fills or
 * places it. Nothing is remembered between events: what to do is found anew each time from the
 * placed objects.
 */
#include "register/form/doc_trans_manager.h"

#include <memory>

#include "platform/acapi/element_types.h"
#include "platform/acapi/notification_codes.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_scopes.h"

#include "framework/resource_strings.h"

#include "addon/event_records.h"

#include "dialog_base/notify.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_lib_part.h"
#include "database/library/archi_object.h"
#include "database/values/user_data.h"

#include "register/host/host_register_services.h"
#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/records/register_texts.h"
#include "register/storage/module_data_stream.h"

namespace {

constexpr Int32 form_deleted_heading = 157;
constexpr Int32 form_deleted_text = 158;
constexpr Int32 ok_text = 3;

// Both names the form search accepts: a copy of an older form must lose the data as well.
bool is_form_object(Archi_frame::Archi_object& object) {
    // The whole name is compared, letter case included, so a part whose name merely begins like a
    // form's keeps its data.
    const std::string name = object.part_name();
    return name == form_part_name || name == older_form_part_name;
}

} // namespace

bool doc_trans_manager::on_element_event(Archi_frame::element_event& event) {
    const Int32 code = event.notification();
    if (code == api_element_notification::batch_done || code == api_element_notification::code_2 ||
        code == api_element_notification::code_14)
        check_form_object(event);
    return false;
}

void doc_trans_manager::check_form_object(const Archi_frame::element_event& event) {
    // Tested before any lookup: events in other windows cost nothing more, and without a recorded
    // window this always returns.
    if (!register_.form_view().is_current_window(folioset::host())) return;
    const Int32 code = event.notification();
    // Taken before the element type test, because this step searches for the form itself and uses
    // no element of the event.
    if (code == api_element_notification::batch_done) {
        keep_form_object();
        return;
    }
    if (code != api_element_notification::code_2 && code != api_element_notification::code_14) return;
    if (UInt32(event.element_type()) != api_object_element) return;
    Archi_frame::Archi_plan* plan =
        Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::scan);
    if (plan == nullptr) return;
    // The element is owned here and freed on return. A guid that finds nothing gives null, which
    // the cast passes on as null, so the last test covers both a missing element and one of
    // another class.
    std::unique_ptr<Archi_frame::Archi_element> element(
        plan->element_by_guid(event.element_guid(), api_object_element));
    auto* object = dynamic_cast<Archi_frame::Archi_object*>(element.get());
    if (object != nullptr && is_form_object(*object)) drop_copied_data(*object);
}

void doc_trans_manager::drop_copied_data(Archi_frame::Archi_object& object) {
    element_user_data record;
    Archi_frame::init_user_data(record, UInt16(current_format_version));
    // An object without such data is left as it is, still watched.
    if (!object.get_user_data(record)) return;
    // The read filled this handle with a copy for the caller; it is released apart from the data
    // stored on the object, which the next call removes.
    BMKillHandle(&record.data_handle);
    object.delete_user_data();
    object.unwatch();
}

void doc_trans_manager::keep_form_object() {
    if (find_form_object(true) != nullptr) return;
    // Reached only when the first search, for a form with data, found none; a form found now is
    // bare and takes the register before it is watched.
    if (std::unique_ptr<Archi_frame::Archi_object> form = find_form_object(false)) {
        register_.write_to_form_object();
        form->watch(false);
        return;
    }
    std::unique_ptr<Archi_frame::Archi_lib_part> part =
        Archi_frame::Archi_lib_part::create_by_name(form_part_name, nullptr, 0);
    auto* object = dynamic_cast<Archi_frame::Archi_object*>(part.get());
    if (object == nullptr) return;
    // A copy is changed, so the sizes reach the object only through set_record, and that before
    // create places it.
    API_ObjectRecord sizes = object->object_part();
    sizes.x_ratio = 0.1;
    sizes.y_ratio = 0.2;
    object->set_record(sizes);
    object->set_boolean("update", true, 0, 0, false);
    bool created = false;
    {
        // The undo step closes with this block, before the user is shown the notice. If it did not
        // open, create is not called.
        undo_session step(register_string(register_text::update_form_step));
        created = step.opened() &&
                  object->create(Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::scan));
    }
    // This frees what `object` points to as well; it must not be used below.
    part.reset();
    // A failed placing is silent. As no form exists then, the next batch_done in this window tries
    // again.
    if (!created) return;
    Archi_frame::Archi_notify notify(Archi_frame::Archi_notify::information_kind, "");
    notify.ask(Archi_frame::Archi_notify::information_kind, register_string(form_deleted_heading),
               register_string(form_deleted_text), register_string(ok_text), "", "");
}
