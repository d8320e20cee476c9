/*
 * Implements section lines and the elevation lines derived from them. The record part holds pens,
 * depths, texts, marker indexes and the view's id, while the cut line's points travel in the memo
 * through memo_pattern. Store and create obtain that memo before sending the part, and a
 * successful load empties the cut line. Markers are fetched from the plan on request and handed to
 * the caller, and the view record is built from the part.
 */
#include "elements/markers/archi_cut_plane.h"

#include <algorithm>

#include "platform/acapi/attribute_types.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {
namespace {

// Copies at most 255 units, leaving room for the NUL; a shorter text leaves the old units after
// its NUL in place.
void put_text(char16_t (&field)[256], const GS::UniString& text) {
    const std::size_t n = std::min<std::size_t>(text.GetLength(), std::size(field) - 1);
    std::copy_n(text.ToUStr(), n, field);
    field[n] = u'\0';
}

} // namespace

Archi_cut_plane::Archi_cut_plane() : Archi_kind_element(type, tool_defaults) {}

// Skips the tool defaults because the derived class fetches those of its own type.
Archi_cut_plane::Archi_cut_plane(UInt32 type_code) : Archi_kind_element(type_code) {}

Archi_cut_plane::Archi_cut_plane(const API_Element& record, Archi_drawing* database,
                                 const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

Archi_cut_plane::Archi_cut_plane(const Archi_cut_plane& other)
    : Archi_memo(), Archi_kind_element(other), Archi_cutplane_memo() {}

Archi_cut_plane::~Archi_cut_plane() = default;

Archi_element* Archi_cut_plane::new_from_record(const API_Element& record, Archi_drawing* database,
                                                const API_Neig* selection) {
    return new Archi_cut_plane(record, database, selection);
}

// An elevation passes as well, since it derives from this class.
Archi_cut_plane* Archi_cut_plane::cast(Archi_element* element) {
    return dynamic_cast<Archi_cut_plane*>(element);
}

bool Archi_cut_plane::store(const API_Element* change_record, API_ElementMemo* memo) {
    // Checked first, so no memo is prepared for a line that has no database to go to.
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_cut_plane::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_cut_plane::load() {
    if (!load_part()) return false;
    // Runs only after the part was read, so a failed load keeps the cut line already held.
    reset();
    return true;
}

Archi_attribute* Archi_cut_plane::fill(Int32) {
    return cached_attribute(part.fill, api_fill_type_attribute);
}

Int32 Archi_cut_plane::fill_index(Int32) {
    return part.fill;
}

// Far 3.0 and near -1.0 give 4.0. The two are not ordered first, so the result is negative when
// far lies below near.
bool Archi_cut_plane::height(double& out) {
    if (part.depth_limited == 0) return false;
    out = part.far_depth - part.near_depth;
    return true;
}

void Archi_cut_plane::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_cut_plane::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}
void Archi_cut_plane::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_cut_plane::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_cut_plane::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}

// The five pen and line type setters all go through here, so the new index and the modified mark
// are set together.
void Archi_cut_plane::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_cut_plane::load_memo() {
    return memo_pattern::load(*this, *this, has_cut_line());
}

bool Archi_cut_plane::init_memo() {
    return memo_pattern::init(*this, *this, has_cut_line());
}

// The point count is in the record part and the points are in the memo, so reading and writing
// both pass the count along; the two have to describe the same line.
bool Archi_cut_plane::reload_memo() {
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_cut_line(part.point_count, memo); });
}

bool Archi_cut_plane::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(
        *this, memo, [this](API_ElementMemo& out) { return write_cut_line(part.point_count, out); });
}

// The hold owns the wrapper until release(), so an early return deletes it and a successful one
// makes the caller its owner. The static_cast relies on the class check just before it.
Archi_object* Archi_cut_plane::marker(Int32 database_index) {
    Archi_drawing* drawing = working_database(plan_scan::scan);
    if (drawing == nullptr) return nullptr;
    auto_element_hold object(drawing->element_by_index(database_index, api_object_element));
    // A wrapper of another class is deleted with the hold.
    if (Archi_object::cast(object.get()) == nullptr) return nullptr;
    return static_cast<Archi_object*>(object.release());
}

// The record is zeroed before the type and id go in, as the reverse order would wipe them. Any
// type other than elevation is given the section database type, and the caller's own record is
// returned.
API_DatabaseInfo& Archi_cut_plane::view_database_record(API_DatabaseInfo& out) const {
    out = API_DatabaseInfo{};
    out.type_code = get_type() == api_elevation_element ? API_ElevationDatabase : API_SectionDatabase;
    set_database_unid(out, part.view_database);
    return out;
}

// Only the ids are compared; the record's type code plays no part.
bool Archi_cut_plane::is_view_database(const API_DatabaseInfo& record) const {
    return same_database_id(database_unid(record), part.view_database);
}

void Archi_cut_plane::set_text_1(const GS::UniString& text) {
    put_text(part.text_1, text);
}

void Archi_cut_plane::set_text_2(const GS::UniString& text) {
    put_text(part.text_2, text);
}

// The base is built by type code because its default constructor would take section defaults. Here
// `type` is the elevation's own constant, which hides the base's, so the default record fetched
// and copied into the part is that of an elevation.
Archi_elevation::Archi_elevation() : Archi_cut_plane(type) {
    API_Element record;
    get_default_record(record, type);
    take_part(record);
}

Archi_elevation::Archi_elevation(const API_Element& record, Archi_drawing* database,
                                 const API_Neig* selection)
    : Archi_cut_plane(record, database, selection) {}

// Archi_memo is a virtual base, so the most derived class builds it and the initialiser in the
// base's copy constructor is not used for an elevation.
Archi_elevation::Archi_elevation(const Archi_elevation& other) : Archi_memo(), Archi_cut_plane(other) {}

Archi_elevation::~Archi_elevation() = default;

Archi_element* Archi_elevation::new_from_record(const API_Element& record, Archi_drawing* database,
                                                const API_Neig* selection) {
    return new Archi_elevation(record, database, selection);
}

// A plain section line gives null here, although it shares the base class.
Archi_elevation* Archi_elevation::cast(Archi_element* element) {
    return dynamic_cast<Archi_elevation*>(element);
}

} // namespace Archi_frame
