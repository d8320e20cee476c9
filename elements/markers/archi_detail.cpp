/*
 * Sends floor plan markers with a boundary to the host and reads them back, the same way for both
 * marker types. Sending starts with a store_memo built from the wrapper, which must test true
 * before its memo is used; memo_to_send then decides from the record's coordinate count whether
 * the memo goes along. The memo operations pass the polygon reader and writer to the shared memo
 * pattern. The concrete classes at the end add only their type code, a factory and a cast.
 */
#include "elements/markers/archi_detail.h"

#include <cstring>

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "database/library/archi_object.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {

Archi_boundary_marker::Archi_boundary_marker(UInt32 type_code)
    : Archi_kind_element(type_code, tool_defaults) {}

Archi_boundary_marker::Archi_boundary_marker(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

// The polygon memo is default-built instead of copied, so the copy starts without the other
// marker's boundary and has to load its own.
Archi_boundary_marker::Archi_boundary_marker(const Archi_boundary_marker& other)
    : Archi_memo(), Archi_kind_element(other), Archi_polygon_memo() {}

Archi_boundary_marker::~Archi_boundary_marker() = default;

API_ElementMemo* Archi_boundary_marker::memo_to_send(API_ElementMemo* memo) const {
    return part.boundary.coordinate_count >= 1 ? memo : nullptr;
}

bool Archi_boundary_marker::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    if (!send) return false;
    // May be null although send holds a memo; send keeps ownership in both cases.
    API_ElementMemo* to_send = memo_to_send(send.get());
    // Without a boundary the stored memo is left as it is.
    const UInt8 had_memo = header.has_memo;
    // The record must not announce a memo that is not sent. The old flag is kept so that a refused
    // store leaves the header as it was.
    if (to_send == nullptr) header.has_memo = 0;
    if (store_part(change_record, to_send)) return true;
    header.has_memo = had_memo;
    return false;
}

bool Archi_boundary_marker::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    // send is tested first, so memo_to_send never sees the memo of a failed preparation.
    return send && create_part(memo_to_send(send.get()), database);
}

bool Archi_boundary_marker::load() {
    return load_part();
}

void Archi_boundary_marker::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_boundary_marker::set_pen(const Archi_pen& pen) {
    set_field(part.pen, pen);
}

// Shared by the pen and line type setters, since both are 16-bit fields of the part. Only the
// wrapper changes here; the host sees the new value with the next store.
void Archi_boundary_marker::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_boundary_marker::load_memo() {
    return memo_pattern::load(*this, *this, has_polygon());
}

bool Archi_boundary_marker::init_memo() {
    return memo_pattern::init(*this, *this, has_polygon());
}

bool Archi_boundary_marker::reload_memo() {
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_polygon(part.boundary, memo); });
}

bool Archi_boundary_marker::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) {
        // The two false arguments leave out vertex ids and z values.
        return write_polygon(part.boundary, out, false, false);
    });
}

bool Archi_boundary_marker::create_with_marker(Archi_drawing* database, const API_Element& marker_object,
                                               API_ElementMemo* marker_memo) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    if (!send) return false;
    API_Element marker;
    marker_record(marker_object, marker);
    // The request works on a copy. Only an accepted one is taken back into the part, so after a
    // refusal the marker still holds its former record.
    API_Element record = part_record();
    if (!Archi_element::create_with_marker(record, memo_to_send(send.get()), database, &marker, marker_memo,
                                           nullptr, nullptr))
        return false;
    take_part(record);
    return true;
}

bool Archi_boundary_marker::create_with_marker(Archi_drawing* database, Archi_object& marker_object) {
    API_Element marker;
    std::memcpy(static_cast<void*>(&marker), &marker_object.object_part(), sizeof(API_ObjectRecord));
    // Held in a local so that the memo outlives the call below, which only borrows its pointer.
    host_calls::element_memo marker_memo = marker_object.build_memo();
    return create_with_marker(database, marker, marker_memo.get());
}

API_DatabaseInfo& Archi_boundary_marker::view_database_record(API_DatabaseInfo& out) const {
    out = API_DatabaseInfo{};
    out.type_code = get_type() == api_worksheet_element ? API_WorksheetDatabase : API_DetailDatabase;
    set_database_unid(out, part.view_database);
    return out;
}

bool Archi_boundary_marker::is_view_database(const API_DatabaseInfo& record) const {
    // Only the ids are compared; the record's type code plays no part.
    return same_database_id(database_unid(record), part.view_database);
}

// `out` is zeroed before the copy, so it must not be the same record as `marker_object`. The
// returned reference is `out` itself.
API_Element& Archi_boundary_marker::marker_record(const API_Element& marker_object, API_Element& out) {
    out = API_Element{};
    std::memcpy(static_cast<void*>(&out), &marker_object, api_object_part_size);
    return out;
}

Archi_detail::Archi_detail() : Archi_boundary_marker(type) {}

Archi_detail::Archi_detail(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_boundary_marker(record, database, selection) {}

// Archi_memo is a virtual base, so the most derived class builds it; the initializer in
// Archi_boundary_marker's copy constructor has no effect when a detail is copied. Archi_worksheet
// repeats it for the same reason.
Archi_detail::Archi_detail(const Archi_detail& other) : Archi_memo(), Archi_boundary_marker(other) {}

Archi_detail::~Archi_detail() = default;

Archi_element* Archi_detail::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    return new Archi_detail(record, database, selection);
}

Archi_detail* Archi_detail::cast(Archi_element* element) {
    // A null element gives null as well, so the result is the only thing a caller has to test.
    return dynamic_cast<Archi_detail*>(element);
}

Archi_worksheet::Archi_worksheet() : Archi_boundary_marker(type) {}

Archi_worksheet::Archi_worksheet(const API_Element& record, Archi_drawing* database,
                                 const API_Neig* selection)
    : Archi_boundary_marker(record, database, selection) {}

Archi_worksheet::Archi_worksheet(const Archi_worksheet& other) : Archi_memo(), Archi_boundary_marker(other) {}

Archi_worksheet::~Archi_worksheet() = default;

Archi_element* Archi_worksheet::new_from_record(const API_Element& record, Archi_drawing* database,
                                                const API_Neig* selection) {
    return new Archi_worksheet(record, database, selection);
}

Archi_worksheet* Archi_worksheet::cast(Archi_element* element) {
    return dynamic_cast<Archi_worksheet*>(element);
}

} // namespace Archi_frame
