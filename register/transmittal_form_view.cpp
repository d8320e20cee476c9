/*
 * Holds the window type, index and database id of a form, stores them in the module data, and
 * tells whether the current user has the form reserved or modified. Both questions pass the same
 * gates in turn: without teamwork the answer is yes, offline it is no, and only then are the form
 * object and the user id read.
 */
#include "register/transmittal_form_view.h"

#include "addon/archi_application.h"
#include "framework/resource_strings.h"
#include "register/module_data_stream.h"
#include "register/register_services.h"

#include <cstdlib>

namespace {

// Teamwork ids are compared by absolute value.
Int64 magnitude(Int32 id) {
    // Widened first, because the absolute value of -2147483648 does not fit in 32 bits.
    return std::llabs(Int64(id));
}

} // namespace

void transmittal_form_view::set_window(UInt32 window_type, UInt16 window_index, UInt32 database_id) {
    window_type_ = window_type;
    window_index_ = window_index;
    database_id_ = database_id;
}

void transmittal_form_view::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(Int32(window_type_)).write_short(Int16(window_index_)).write_uint(database_id_);
        return;
    }
    // Versions up to 3 hold no window fields, so nothing is consumed and the view keeps its
    // values.
    if (stream.version() <= 3) return;
    Int32 type = 0;
    Int16 index = 0;
    UInt32 database = 0;
    stream.read_int(type).read_short(index).read_uint(database);
    // The fields are read into locals so that a failed stream cannot leave the view half changed.
    if (stream.failed()) return;
    set_window(UInt32(type), UInt16(index), database);
}

bool transmittal_form_view::is_reserved_by_user(const register_services& services) const {
    if (!services.teamwork_available()) return true;
    if (!services.teamwork_online() || release_requested_) return false;
    const form_object_facts form = services.read_form_object(*this);
    if (!form.found || form.owner_id == 0) return false;
    const Int32 user = services.current_user_id();
    // Id 0 is what a failed user query gives: nobody.
    if (user == 0) return false;
    return magnitude(form.owner_id) == magnitude(user);
}

bool transmittal_form_view::is_modified_by_user(const register_services& services) const {
    if (!services.teamwork_available()) return true;
    if (!services.teamwork_online()) return false;
    const form_object_facts form = services.read_form_object(*this);
    if (!form.found) return false;
    const Int32 user = services.current_user_id();
    if (user == 0) return false;
    // Nobody owns the form, so modified_id decides: 7 matches user 7 or -7. A requested release
    // plays no part here, unlike in is_reserved_by_user.
    if (form.owner_id == 0) return Int64(form.modified_id) == magnitude(user);
    return magnitude(form.owner_id) == magnitude(user);
}

void transmittal_form_view::enable_menu_items(bool initialised) const {
    const UInt16 menu = UInt16(32401 + language_offset);
    // Item 1 is the opposite of the others: it is enabled only while not initialised.
    the_application.enable_menu_item(menu, 1, !initialised);
    for (Int16 item : {3, 4, 5, 6, 8, 10, 11, 13})
        the_application.enable_menu_item(menu, item, initialised);
}
