/*
 * Watches element events and strips the register's user data from a matching form object. The
 * tests on the event and the window come first, so the element is fetched from the plan just for
 * events that pass them. A form without user data is left alone and stays watched.
 */
#include "register/doc_trans_manager.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"
#include "database/archi_drawing.h"
#include "database/archi_environment.h"
#include "database/archi_object.h"
#include "database/user_data.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/notification_codes.h"
#include "register/folioset.h"
#include "register/host_register_services.h"
#include "register/module_data_stream.h"
#include "register/register_services.h"

#include <memory>

bool doc_trans_manager::on_element_event(Archi_frame::element_event& event) {
    const Int32 code = event.notification();
    if (code != api_element_notification::code_2 && code != api_element_notification::code_14) return false;
    if (UInt32(event.element_type()) != api_object_element) return false;
    const folioset& reg = *folioset::instance();
    if (!reg.form_view().is_current_window(folioset::services())) return false;
    Archi_frame::Archi_environment* environment = the_application.environment(0);
    Archi_frame::Archi_plan* plan = environment != nullptr ? environment->plan() : nullptr;
    if (plan == nullptr) return false;
    // This owns the fetched element and frees it on every return; `object` below is a view into
    // it.
    std::unique_ptr<Archi_frame::Archi_element> element(plan->element_by_guid(event.element_guid(), api_object_element));
    auto* object = dynamic_cast<Archi_frame::Archi_object*>(element.get());
    if (object == nullptr || object->part_name() != form_part_name) return false;
    element_user_data record;
    Archi_frame::init_user_data(record, UInt16(current_format_version));
    if (!object->get_user_data(record)) return false;
    // The record is read to learn whether the data exist; its handle is then ours to free.
    BMKillHandle(&record.data_handle);
    object->delete_user_data();
    object->unwatch();
    return false;
}
