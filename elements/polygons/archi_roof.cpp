/*
 * Joins a roof's record part, its memo and the geometry of its plane. The polygon counts live in
 * the part and the points in the memo, so reading the memo takes its counts from part.polygon and
 * writing it updates them. The attribute setters pass through set_field, which also marks the roof
 * modified. The height methods build on one another: pivot_normal gives the direction across the
 * pivot line, the uphill and downhill vectors choose its sign, local_height_at applies the slope,
 * and height_at adds the story level.
 */
#include "elements/polygons/archi_roof.h"

#include <cmath>

#include "platform/acapi/attribute_types.h"

#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/rect.h"

#include "database/elements/story_list.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"

#include "elements/memo_pattern.h"
#include "elements/polygons/outline_measures.h"

namespace Archi_frame {

Archi_roof::Archi_roof() : Archi_kind_element(type) {}

Archi_roof::Archi_roof(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

Archi_roof::Archi_roof(const API_Element& record, const API_ElementMemo& memo, Archi_drawing* database)
    : Archi_kind_element(record, database, nullptr) {
    // read_roof takes its counts from part, so the base has to be built from the record first. A
    // failed read leaves the roof marked as not loaded.
    loaded = read_roof(part.polygon, memo);
}

// The most derived class builds a virtual base, so Archi_memo(other) here is what carries the
// loaded flag; the same initialiser in the polygon memo's constructor is skipped.
Archi_roof::Archi_roof(const Archi_roof& other)
    : Archi_memo(other), Archi_kind_element(other), Archi_roof_memo(other) {}

Archi_roof& Archi_roof::operator=(const Archi_roof& other) {
    if (this == &other) return *this;
    Archi_kind_element::operator=(other);
    Archi_roof_memo::operator=(other);
    return *this;
}

Archi_roof::~Archi_roof() = default;

Archi_element* Archi_roof::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_roof(record, database, selection);
}

Archi_roof* Archi_roof::cast(Archi_element* element) {
    // A null element gives null as well.
    return dynamic_cast<Archi_roof*>(element);
}

bool Archi_roof::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    // send has to live until store_part returns, because the memo it hands out is used there.
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_roof::create(Archi_drawing* database) {
    // A new roof's memo never loads, and it has no stored one to fall back on.
    if (get_index() == 0 && !load_memo()) return false;
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_roof::load() {
    return load_part();
}

Archi_attribute* Archi_roof::fill(Int32) {
    // The sign picks the kind of attribute: 12 is looked up as fill type 12, and -12 as composite
    // 12. Zero goes to the fill types.
    const Int16 field = part.fill;
    return field >= 0 ? cached_attribute(field, api_fill_type_attribute)
                      : cached_attribute(Int16(-field), api_composite_attribute);
}

Int32 Archi_roof::fill_index(Int32) {
    // Returned with its sign, so a negative answer stands for a composite.
    return part.fill;
}

bool Archi_roof::collect_polygons(Archi_poly_collection& collection) {
    collect_outline(*this, collection);
    return true;
}

bool Archi_roof::extra_measure(double& out) {
    // In radians, since local_height_at passes the same field to std::tan.
    out = part.slope_angle;
    return true;
}

bool Archi_roof::length(double& out) {
    return outline_length(*this, out);
}

bool Archi_roof::width(double& out) {
    return outline_width(*this, out);
}

bool Archi_roof::centre(Archi_point& out) {
    return outline_centre(*this, out);
}

std::string Archi_roof::record_text() {
    return record_text_of(part.record_text);
}

void Archi_roof::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

void Archi_roof::set_fill(const Archi_fill_type& fill) {
    set_field(part.fill, fill);
}
// Writes the same field as the fill type overload, so each replaces the other's choice; fill()
// tells them apart by sign alone.
void Archi_roof::set_fill(const Archi_comp_wall& composite) {
    set_field(part.fill, composite);
}
void Archi_roof::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_roof::set_material_1(const Archi_material& material) {
    set_field(part.material_1, material);
}
void Archi_roof::set_material_2(const Archi_material& material) {
    set_field(part.material_2, material);
}
void Archi_roof::set_material_3(const Archi_material& material) {
    set_field(part.material_3, material);
}
void Archi_roof::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_roof::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
void Archi_roof::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_roof::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}

void Archi_roof::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_roof::load_memo() {
    // has_roof_data() is a constant false, even when an outline and records are held.
    return memo_pattern::load(*this, *this, has_roof_data());
}

bool Archi_roof::init_memo() {
    return memo_pattern::init(*this, *this, has_roof_data());
}

bool Archi_roof::reload_memo() {
    // The counts are taken from part when the lambda runs, so part has to describe the memo being
    // read.
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_roof(part.polygon, memo); });
}

bool Archi_roof::write_memo(API_ElementMemo& memo) {
    // write_roof also replaces the counts in part.polygon. A part sent to the host before this has
    // run could disagree with the new handles.
    return memo_pattern::write(*this, memo,
                               [this](API_ElementMemo& out) { return write_roof(part.polygon, out); });
}

std::string Archi_roof::fill_name() {
    const Archi_attribute* attribute = fill(0);
    return attribute != nullptr ? attribute->name() : std::string();
}

Archi_geo_line Archi_roof::pivot_line() const {
    return Archi_geo_line(Archi_point(part.pivot_start, part.pivot_level),
                          Archi_point(part.pivot_end, part.pivot_level));
}

void Archi_roof::set_pivot_line(const Archi_geo_line& line) {
    const Archi_point start = line.get_start(), end = line.get_end();
    part.pivot_start = start.get_coord();
    part.pivot_end = end.get_coord();
    // Ends at z 3 and 4 give a level of 3.5, and pivot_line() then returns both ends at 3.5.
    part.pivot_level = (start.z() + end.z()) / 2.0;
}

Archi_point Archi_roof::pivot_normal() const {
    // Both ends are put at z 0, so the normal is a plan direction. The negated comparison below
    // also catches a length that is not a number.
    const Archi_geo_line line(Archi_point(part.pivot_start, 0.0), Archi_point(part.pivot_end, 0.0));
    // A pivot line of no length has no direction to turn.
    if (!(line.length() > 0.0) || !std::isfinite(line.length())) return Archi_point(0.0, 0.0, 0.0);
    return line.normal_vector();
}

Archi_point Archi_roof::uphill_vector() const {
    const Archi_point n = pivot_normal();
    // With side_flag 0 and a slope of zero or more the roof rises along n. Another flag or a
    // negative slope turns that round, and both together cancel out.
    return ((part.side_flag == 0) != (part.slope_angle < 0.0)) ? n : n * -1.0;
}

Archi_point Archi_roof::downhill_vector() const {
    const Archi_point n = pivot_normal();
    // For a side_flag of 0 or 1 this is uphill_vector() times -1; a change to one of these
    // conditions needs the matching change in the other.
    return ((part.side_flag == 1) != (part.slope_angle < 0.0)) ? n : n * -1.0;
}

double Archi_roof::local_height_at(Archi_point point) const {
    const Archi_point origin(part.pivot_start, 0.0);
    const Archi_point downhill = downhill_vector();
    const double level = part.pivot_level + part.height_offset;
    // Without a pivot direction the plane has no slope to follow.
    if (downhill.length() == 0.0) return level;
    const Archi_plane plane(origin, downhill);
    // In the plane's frame the downhill side has negative y: y is the distance uphill.
    const Archi_point local = (point - origin) * plane.to_local_matrix();
    // The slope's sign was already used to choose the downhill direction, so only its size counts
    // here. At 45 degrees and a level of 3, a point 2 uphill gives 5 and one 2 downhill gives 1.
    return local.y() * std::tan(std::abs(part.slope_angle)) + level;
}

double Archi_roof::height_at(Archi_point point) const {
    // The story list is made anew on each call.
    story_list stories;
    return local_height_at(point) + stories.find_by_index(get_story_index()).level();
}

double Archi_roof::top_height(bool* has_outline) {
    // polygon() may load the memo, so this method cannot be const.
    const Archi_polygon* outline_polygon = polygon();
    if (has_outline != nullptr) *has_outline = outline_polygon != nullptr;
    // The start lies on the pivot line, where the slope adds nothing: the result is pivot level,
    // height offset and story level together.
    if (outline_polygon == nullptr) return height_at(Archi_point(part.pivot_start, 0.0));
    const Archi_plane plane(Archi_point(0.0, 0.0, 0.0), uphill_vector());
    // Turned so that uphill is -y, the rectangle's first corner reaches furthest uphill.
    const Archi_polygon turned = *outline_polygon * plane.to_local_matrix();
    // The corner need not lie on the outline: moving along the pivot direction does not change the
    // height, so only its distance uphill matters. It is turned back because height_at expects a
    // world point.
    return height_at(turned.bounding_rect().get_corner1() * plane.to_world_matrix());
}

} // namespace Archi_frame
