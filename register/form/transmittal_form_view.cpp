/*
 * Records which window and database hold the form object, and works out the current user's rights
 * on it by asking the host afresh at each call. The one state kept besides the three window values
 * is the release request: while it is pending the form counts as not reserved, reserve_form
 * withdraws it, and update_form_object hands it to the host and clears it once the release is
 * done.
 */
#include "register/form/transmittal_form_view.h"

#include <cstdlib>

#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

void transmittal_form_view::set_window(UInt32 window_type, UInt16 window_index, UInt32 database_id) {
    window_type_ = window_type;
    window_index_ = window_index;
    database_id_ = database_id;
}

void transmittal_form_view::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        // Order and widths must match the read below. The casts keep the bits: a window index of
        // 65535 is stored as -1 and comes back as 65535.
        stream.write_int(Int32(window_type_)).write_short(Int16(window_index_)).write_uint(database_id_);
        return;
    }
    // Older data hold no window values, so nothing is taken from the stream and the recorded
    // window stays.
    if (stream.version() <= 3) return;
    Int32 type = 0;
    Int16 index = 0;
    UInt32 database = 0;
    stream.read_int(type).read_short(index).read_uint(database);
    // Read into locals first, so a stream that breaks off midway leaves the earlier window whole.
    if (stream.failed()) return;
    set_window(UInt32(type), UInt16(index), database);
}

bool transmittal_form_view::is_reserved_by_user(const register_host_questions& services) const {
    if (!services.teamwork_available()) return true;
    if (!services.teamwork_online() || release_requested_) return false;
    const form_object_facts form = services.read_form_object(*this);
    // Owner 0 is a free object, which nobody has reserved.
    if (!form.found || form.owner_id == 0) return false;
    return form_owner_is_user(form.owner_id, services.current_user_id());
}

bool transmittal_form_view::is_modified_by_user(const register_host_questions& services) const {
    if (!services.teamwork_available()) return true;
    if (!services.teamwork_online()) return false;
    const form_object_facts form = services.read_form_object(*this);
    if (!form.found) return false;
    const Int32 user = services.current_user_id();
    // A free object counts as the user's when the user made its last update.
    if (form.owner_id == 0) return form_owner_is_user(form.modified_id, user);
    return form_owner_is_user(form.owner_id, user);
}

// The order of the tests decides the answer: a pending release gives 2 even if another member owns
// the form, and the host is not asked for it. `member` is written only with state 4; otherwise it
// keeps what the caller had in it.
Int32 transmittal_form_view::teamwork_state(const register_host_questions& services,
                                            std::string& member) const {
    if (!services.teamwork_available()) return 1;
    if (!services.teamwork_online()) return 6;
    if (release_requested_) return 2;
    const form_object_facts form = services.read_form_object(*this);
    // Tested before `found`, so that a database out of reach is not reported as a missing form
    // (5).
    if (!form.reached) return 2;
    if (!form.found) return 5;
    if (form.owner_id == 0) return 2;
    if (!form_owner_is_user(form.owner_id, services.current_user_id())) {
        member = services.user_name(form.owner_id);
        return 4;
    }
    return 3;
}

bool transmittal_form_view::is_current_window(const register_host_questions& services) const {
    return is_set() && services.is_form_window_current(*this);
}

bool transmittal_form_view::reserve_form(folioset& reg, const register_host_questions& services) {
    if (release_requested_) {
        release_requested_ = false;
        return true;
    }
    bool found = false;
    const bool granted = services.reserve_form_object(*this, found);
    // Granted or not, the register is read back: another member may have changed it.
    if (found) reg.read_from_form_object();
    // The grant alone is not enough: without a form object the answer is false.
    return found && granted;
}

bool transmittal_form_view::update_form_object(folioset& reg, const register_host_questions& services) {
    // Held stored data are written over only once the user has changed the register.
    if (!reg.store().may_replace_stored_data()) return false;
    const form_update done = services.update_form_object(reg, release_requested_);
    // False therefore does not mean that the writing failed; any outcome but a release gives it,
    // and a pending request then stays for the next call.
    if (done != form_update::released) return false;
    release_requested_ = false;
    return true;
}

void transmittal_form_view::enable_menu_items(bool initialised) const {
    const UInt16 menu = UInt16(32401 + language_offset);
    // Item 1 is enabled exactly when the items below are not.
    the_application.enable_menu_item(menu, 1, !initialised);
    for (Int16 item : {3, 4, 5, 6, 8, 10, 11, 13})
        the_application.enable_menu_item(menu, item, initialised);
}
