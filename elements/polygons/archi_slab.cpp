/*
 * Keeps a slab as a host record plus an outline polygon that is read on demand, and puts both
 * together again when the slab is stored or created. Plan extents and centre are taken from the
 * outline's bounding rectangle, while the thickness comes straight from the record. The
 * single-field setters change the record in memory and mark the slab modified; sending it to the
 * host is left to store() and create(). The memo functions hand memo_pattern the slab's own way of
 * reading and writing its outline, so the order of that work is decided there.
 */
#include "elements/polygons/archi_slab.h"

#include <cmath>
#include <new>

#include "platform/acapi/attribute_types.h"

#include "geometry/matrix.h"
#include "geometry/poly_collection.h"
#include "geometry/rect.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {

Archi_slab::Archi_slab() : Archi_kind_element(type, tool_defaults) {}

Archi_slab::Archi_slab(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}

Archi_slab::Archi_slab(const API_Element& record, const API_ElementMemo& memo, Archi_drawing* database)
    : Archi_kind_element(record, database, nullptr) {
    // The base has already filled the record part here, and read_polygon() works on its polygon
    // fields. A failed read leaves the slab usable but not loaded.
    loaded = read_polygon(part.polygon, memo);
}

// Archi_memo is a virtual base, so a complete slab has to initialise it here; left out, it would
// be default constructed and its state would not come from `other`.
Archi_slab::Archi_slab(const Archi_slab& other)
    : Archi_memo(other), Archi_kind_element(other), Archi_polygon_memo(other) {}

Archi_slab::~Archi_slab() = default;

Archi_element* Archi_slab::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_slab(record, database, selection);
}

bool Archi_slab::store(const API_Element* change_record, API_ElementMemo* memo) {
    // Tested before the memo is prepared, so a slab without a database does no memo work. `send`
    // lives until the return, which keeps the memo available during store_part().
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_slab::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database);
}

bool Archi_slab::load() {
    return load_part();
}

Archi_attribute* Archi_slab::fill(Int32) {
    // The sign of the field picks the kind of attribute: 7 looks up fill type 7, while -3 looks up
    // composite 3. Zero counts as a fill type.
    const Int16 field = part.fill;
    return field >= 0 ? cached_attribute(field, api_fill_type_attribute)
                      : cached_attribute(Int16(-field), api_composite_attribute);
}

// The raw field with its sign, so a caller has to tell composites (-3) from fill types (3) itself.
Int32 Archi_slab::fill_index(Int32) {
    return part.fill;
}

bool Archi_slab::collect_polygons(Archi_poly_collection& collection) {
    if (const Archi_polygon* outline_polygon = polygon()) collection.add(*outline_polygon, -1);
    return true;
}

// Shared by the three measures below; `out` is written after the null test, so it keeps its value
// when there is no outline.
bool Archi_slab::outline_box(Archi_rect& out) {
    const Archi_polygon* outline_polygon = polygon();
    if (outline_polygon == nullptr) return false;
    out = outline_polygon->bounding_rect();
    return true;
}

// Measured along the x axis, not along the longer side: an outline 4 wide in x and 10 in y gives
// length 4 and width 10, and a turned slab gives the extents of the box around it.
bool Archi_slab::length(double& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.size(Archi_axis::x);
    return true;
}

bool Archi_slab::width(double& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.size(Archi_axis::y);
    return true;
}

bool Archi_slab::height(double& out) {
    out = part.thickness;
    return true;
}

bool Archi_slab::centre(Archi_point& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.centre();
    return true;
}

std::string Archi_slab::record_text() {
    return record_text_of(part.record_text);
}

void Archi_slab::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

void Archi_slab::set_fill(const Archi_fill_type& fill) {
    set_field(part.fill, fill);
}
// Writes the same field as the fill type overload, so a composite replaces a fill type and the
// other way round.
void Archi_slab::set_fill(const Archi_comp_wall& composite) {
    set_field(part.fill, composite);
}
void Archi_slab::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_slab::set_material_1(const Archi_material& material) {
    set_field(part.material_1, material);
}
void Archi_slab::set_material_2(const Archi_material& material) {
    set_field(part.material_2, material);
}
void Archi_slab::set_material_3(const Archi_material& material) {
    set_field(part.material_3, material);
}
void Archi_slab::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_slab::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
void Archi_slab::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_slab::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}

// The setters of this class go through here, so that no field changes without the modified mark.
void Archi_slab::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

bool Archi_slab::load_memo() {
    return memo_pattern::load(*this, *this, has_polygon());
}

bool Archi_slab::init_memo() {
    return memo_pattern::init(*this, *this, has_polygon());
}

bool Archi_slab::reload_memo() {
    // The lambda captures `this` because the polygon fields of the record and the memo are read
    // together; it has to be called while the slab exists.
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_polygon(part.polygon, memo); });
}

bool Archi_slab::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(
        *this, memo, [this](API_ElementMemo& out) { return write_polygon(part.polygon, out, false, false); });
}

std::string Archi_slab::fill_name() {
    const Archi_attribute* attribute = fill(0);
    return attribute != nullptr ? attribute->name() : std::string();
}

Archi_point Archi_slab::orientation_vector() const {
    Archi_point vector(1.0, 0.0, 0.0);
    // Turns the stored (a, b) a quarter turn anticlockwise into (-b, a): a = 3, b = 4 gives (-4,
    // 3).
    if (part.orientation_flag != 0) vector = Archi_point(-part.orientation_b, part.orientation_a, 0.0);
    const double squared = vector.x() * vector.x() + vector.y() * vector.y();
    // A stored vector of length 0 (or one that cannot be measured) has no direction to give.
    if (!(squared > 0.0) || !std::isfinite(squared)) return Archi_point(1.0, 0.0, 0.0);
    // Scales by one over the length: (-4, 3) has squared length 25, so the factor is 0.2 and the
    // result (-0.8, 0.6). The test above must come first, as it keeps zero out of the division.
    const double factor = std::sqrt(1.0 / squared);
    return vector * Archi_matrix(factor, 0.0, 0.0, 0.0, factor, 0.0, 0.0, 0.0, 0.0);
}

} // namespace Archi_frame
