/*
 * Answers for columns and beams from their host records and changes those records field by field.
 * A column's sizes are stored values, while a beam's length and centre are worked out from its two
 * end points. Setters turn an attribute into a field value and mark the element modified, leaving
 * the store to other calls. Record handling and gables come from the shared base template, which
 * both classes fill with their own record type.
 */
#include "elements/walls/archi_column.h"

#include <cmath>

#include "platform/acapi/attribute_types.h"

#include "geometry/point.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"

namespace Archi_frame {

// --- Columns. ---

Archi_column::Archi_column() : Archi_gable_kind(type, tool_defaults) {}
Archi_column::Archi_column(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_gable_kind(record, database, selection) {}
// The virtual base Archi_memo is default constructed on purpose: passing `other` would bring over
// its memo state, while the copy is meant to read its gables afresh.
Archi_column::Archi_column(const Archi_column& other) : Archi_memo(), Archi_gable_kind(other) {}
Archi_column::~Archi_column() = default;

Archi_element* Archi_column::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    // Throws when memory runs out, so the result is not null; the caller receives a new object.
    return new Archi_column(record, database, selection);
}

Archi_attribute* Archi_column::fill(Int32 selector) {
    // Selectors other than zero all mean the second fill, so 1 and 5 give the same answer.
    const Int16 field = selector != 0 ? part.fill_2 : part.fill_1;
    // A field of 12 looks up fill type 12, and -4 looks up composite 4; the minus sign is a marker
    // and is removed before the lookup.
    return field >= 0 ? cached_attribute(field, api_fill_type_attribute)
                      : cached_attribute(Int16(-field), api_composite_attribute);
}

// Uses the same selector rule as fill(), but keeps the sign, so a composite comes back as a
// negative number.
Int32 Archi_column::fill_index(Int32 selector) {
    return selector != 0 ? part.fill_2 : part.fill_1;
}

bool Archi_column::length(double& out) {
    out = part.length;
    return true;
}

bool Archi_column::width(double& out) {
    out = part.width;
    return true;
}

bool Archi_column::height(double& out) {
    out = part.height;
    return true;
}

bool Archi_column::centre(Archi_point& out) {
    // The position has just x and y, so z is given here; the column's height plays no part in its
    // centre.
    out = Archi_point(part.position, 0.0);
    return true;
}

std::string Archi_column::record_text() {
    return record_text_of(part.record_text);
}

void Archi_column::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

void Archi_column::set_fill_1(const Archi_fill_type& fill) {
    set_field(part.fill_1, fill);
}
// Shares its field with the fill type overload: the last call wins, and fill() tells the two apart
// by the sign.
void Archi_column::set_fill_1(const Archi_comp_wall& composite) {
    set_field(part.fill_1, composite);
}
void Archi_column::set_fill_2(const Archi_fill_type& fill) {
    set_field(part.fill_2, fill);
}
void Archi_column::set_fill_2(const Archi_comp_wall& composite) {
    set_field(part.fill_2, composite);
}
void Archi_column::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_column::set_material(const Archi_material& material) {
    set_field(part.material, material);
}
void Archi_column::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_column::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
void Archi_column::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_column::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}
void Archi_column::set_pen_5(const Archi_pen& pen) {
    set_field(part.pen_5, pen);
}
void Archi_column::set_pen_6(const Archi_pen& pen) {
    set_field(part.pen_6, pen);
}

// Takes the field by reference so that one function serves fills, line types, materials and pens.
// A setter that wrote its field directly would also have to mark the column modified.
void Archi_column::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

// --- Beams. ---

Archi_beam::Archi_beam() : Archi_gable_kind(type, tool_defaults) {}
Archi_beam::Archi_beam(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_gable_kind(record, database, selection) {}
// As for the column, the memo state starts empty here instead of following `other`.
Archi_beam::Archi_beam(const Archi_beam& other) : Archi_memo(), Archi_gable_kind(other) {}
Archi_beam::~Archi_beam() = default;

Archi_element* Archi_beam::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_beam(record, database, selection);
}

bool Archi_beam::length(double& out) {
    // From (1, 2) to (4, 6) the differences are -3 and -4, which gives 5; their signs do not
    // matter. Equal end points give 0. Heights are left out, so this is the length in plan.
    out = std::hypot(part.begin.x - part.end.x, part.begin.y - part.end.y);
    return true;
}

bool Archi_beam::width(double& out) {
    out = part.width;
    return true;
}

bool Archi_beam::height(double& out) {
    out = part.height;
    return true;
}

bool Archi_beam::centre(Archi_point& out) {
    // The coordinates are set one by one instead of assigning a new point, which is what leaves z
    // alone. For (1, 2) and (4, 6) the result is x = 2.5 and y = 4, so a caller that needs z has
    // to set it beforehand.
    out.set_x((part.begin.x + part.end.x) / 2.0);
    out.set_y((part.begin.y + part.end.y) / 2.0);
    return true;
}

std::string Archi_beam::record_text() {
    return record_text_of(part.record_text);
}

void Archi_beam::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

// A beam has one fill field and, unlike a column, no overload for composites.
void Archi_beam::set_fill(const Archi_fill_type& fill) {
    set_field(part.fill, fill);
}
void Archi_beam::set_line_type_1(const Archi_line_type& line_type) {
    set_field(part.line_type_1, line_type);
}
void Archi_beam::set_line_type_2(const Archi_line_type& line_type) {
    set_field(part.line_type_2, line_type);
}
void Archi_beam::set_line_type_3(const Archi_line_type& line_type) {
    set_field(part.line_type_3, line_type);
}
void Archi_beam::set_material_1(const Archi_material& material) {
    set_field(part.material_1, material);
}
void Archi_beam::set_material_2(const Archi_material& material) {
    set_field(part.material_2, material);
}
void Archi_beam::set_material_3(const Archi_material& material) {
    set_field(part.material_3, material);
}
void Archi_beam::set_material_4(const Archi_material& material) {
    set_field(part.material_4, material);
}
void Archi_beam::set_material_5(const Archi_material& material) {
    set_field(part.material_5, material);
}
void Archi_beam::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_beam::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
void Archi_beam::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_beam::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}
void Archi_beam::set_pen_5(const Archi_pen& pen) {
    set_field(part.pen_5, pen);
}

// The beam's counterpart of the column function: the value is written first and the mark follows,
// so the mark is set even when the new value equals the old one.
void Archi_beam::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

} // namespace Archi_frame
