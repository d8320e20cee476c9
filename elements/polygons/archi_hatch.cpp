/*
 * Builds, reads, changes and stores hatches, each a record part plus an outline kept by the
 * polygon memo. A stored hatch fetches its outline from the host on first use, while a new one has
 * only what the wrapper holds. Setters change the record part in place and mark the hatch
 * modified. store and create first obtain a host memo through store_memo, then pass it to
 * store_part or create_part.
 */
#include "elements/polygons/archi_hatch.h"

#include <cmath>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "geometry/matrix.h"

#include "database/elements/archi_dimension_point.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"

#include "elements/groups/archi_elem_cutter.h"
#include "elements/memo_pattern.h"
#include "elements/polygons/outline_measures.h"

namespace Archi_frame {

Archi_hatch::Archi_hatch() : Archi_kind_element(type, tool_defaults) {}
Archi_hatch::Archi_hatch(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}
// Archi_memo is a virtual base, so this class initialises it, not Archi_polygon_memo; passing
// other keeps the loaded flag together with the copied outline.
Archi_hatch::Archi_hatch(const Archi_hatch& other)
    : Archi_memo(other), Archi_kind_element(other), Archi_polygon_memo(other) {}
Archi_hatch::~Archi_hatch() = default;

Archi_element* Archi_hatch::new_from_record(const API_Element& record, Archi_drawing* database,
                                            const API_Neig* selection) {
    return new Archi_hatch(record, database, selection);
}

Archi_hatch* Archi_hatch::cast(Archi_element* element) {
    return dynamic_cast<Archi_hatch*>(element);
}

bool Archi_hatch::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    // The holder must live until store_part returns, because it disposes a memo it made itself; a
    // caller's memo is passed on and stays the caller's.
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_hatch::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_hatch::load() {
    if (!load_part()) return false;
    // Cleared only once the record is read, so a failed load leaves the flag alone. Left set, it
    // would make load_memo keep the old outline beside the new record.
    loaded = false;
    return true;
}

Archi_attribute* Archi_hatch::fill(Int32) {
    // No composite case: the field is a fill type's index, read unsigned.
    return cached_attribute(part.fill, api_fill_type_attribute);
}

Int32 Archi_hatch::fill_index(Int32) {
    return part.fill;
}

bool Archi_hatch::collect_polygons(Archi_poly_collection& collection) {
    collect_outline(*this, collection);
    return true;
}

bool Archi_hatch::length(double& out) {
    return outline_length(*this, out);
}

bool Archi_hatch::width(double& out) {
    return outline_width(*this, out);
}

bool Archi_hatch::centre(Archi_point& out) {
    return outline_centre(*this, out);
}

std::string Archi_hatch::record_text() {
    return record_text_of(part.record_text);
}

void Archi_hatch::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

void Archi_hatch::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_hatch::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_hatch::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
void Archi_hatch::set_fill(const Archi_fill_type& fill) {
    set_field(part.fill, fill);
}
void Archi_hatch::set_fill(const Archi_comp_wall& composite) {
    set_field(part.fill, composite);
}
void Archi_hatch::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_hatch::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}

void Archi_hatch::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_hatch::load_memo() {
    // A new hatch without an outline does not count as loaded, so write_memo fails for it and
    // store_memo turns to get_memo.
    return memo_pattern::load(*this, *this, has_polygon());
}

bool Archi_hatch::init_memo() {
    return memo_pattern::init(*this, *this, has_polygon());
}

bool Archi_hatch::reload_memo() {
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_polygon(part.polygon, memo); });
}

bool Archi_hatch::write_memo(API_ElementMemo& memo) {
    // On success the caller owns the handles in memo. The pattern overwrites memo without
    // disposing it, so it must hold none on entry.
    return memo_pattern::write(
        *this, memo, [this](API_ElementMemo& out) { return write_polygon(part.polygon, out, false, false); });
}

Archi_elem_cutter* Archi_hatch::new_cutter() {
    return new Archi_hatch_cutter;
}

std::string Archi_hatch::fill_name() {
    const Archi_attribute* attribute = fill(0);
    return attribute != nullptr ? attribute->name() : std::string();
}

Archi_point Archi_hatch::orientation_vector() const {
    Archi_point vector(1.0, 0.0, 0.0);
    // Turns the stored pair (a, b) into (-b, a): (3, 4) becomes (-4, 3), with squared length 25,
    // factor 0.2 and result (-0.8, 0.6).
    if (part.orientation != 0) vector = Archi_point(-part.orientation_b, part.orientation_a, 0.0);
    const double squared = vector.x() * vector.x() + vector.y() * vector.y();
    // A stored vector of length 0 (or one that cannot be measured) has no direction to give.
    if (!(squared > 0.0) || !std::isfinite(squared)) return Archi_point(1.0, 0.0, 0.0);
    const double factor = std::sqrt(1.0 / squared);
    // A tiny vector can pass the first test and still fail here: for a squared length of 1e-310
    // the division overflows to infinity.
    if (!std::isfinite(factor)) return Archi_point(1.0, 0.0, 0.0);
    return vector * Archi_matrix(factor, 0.0, 0.0, 0.0, factor, 0.0, 0.0, 0.0, 0.0);
}

bool Archi_hatch::dimension_point(UInt32 vertex, Archi_dimension_point& out) {
    constexpr UInt32 hatch_vertex_pick_kind = 37;
    API_Neig pick{};
    pick.kind = hatch_vertex_pick_kind;
    // The pick names the hatch by guid for the host's request; the dimension record below names it
    // by database index.
    pick.guid = get_guid();
    pick.sub_index = UInt32(UInt16(vertex));
    pick.part_code = 0;
    API_DimElem record{};
    record.base.kind = api_hatch_element;
    record.base.element_index = get_index();
    record.base.end_index = Int32(vertex);
    API_Coord2D where{};
    if (host_utility_request(api_utility::neig_to_coordinate, &pick, &where, nullptr) != NoError)
        return false;
    record.second = where;
    out = Archi_dimension_point(record);
    return true;
}

} // namespace Archi_frame
