/*
 * Builds, edits and stores the four kinds of dimension. The linear one pairs its record part with
 * a list of points: setters change the part, add_point and set_points change the list, and store,
 * create and make_default send both together. Stored points are read late, under the loaded flag,
 * so an edit of the list has to load them first. The part's point_count follows the list only when
 * a memo is written; on reading it serves as a limit. The other three kinds have no points, and
 * their pen setters all go through put_pens.
 */
#include "elements/lines/archi_dimension.h"

#include "geometry/point.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/memo_pattern.h"

namespace Archi_frame {

Archi_dimension_base::Archi_dimension_base() = default;
Archi_dimension_base::Archi_dimension_base(UInt32 type_code) : Archi_element(type_code) {}
Archi_dimension_base::Archi_dimension_base(const API_Elem_Head& header, Archi_drawing* database,
                                           const API_Neig* selection)
    : Archi_element(header, database, selection) {}
Archi_dimension_base::Archi_dimension_base(const Archi_dimension_base& other) = default;
Archi_dimension_base::~Archi_dimension_base() = default;

// --- Linear dimensions. ---

Archi_dimension::Archi_dimension() : Archi_kind_element(type, tool_defaults) {}
Archi_dimension::Archi_dimension(const API_Element& record, Archi_drawing* database,
                                 const API_Neig* selection)
    : Archi_kind_element(record, database, selection) {}
// The virtual base Archi_memo is not named here and is therefore default-built: the points are
// copied, but the loaded flag is not.
Archi_dimension::Archi_dimension(const Archi_dimension& other)
    : Archi_kind_element(other), Archi_dimension_memo(other) {}
Archi_dimension::~Archi_dimension() = default;

Archi_element* Archi_dimension::new_from_record(const API_Element& record, Archi_drawing* database,
                                                const API_Neig* selection) {
    return new Archi_dimension(record, database, selection);
}

// Unlike a group, a dimension needs no index here, since its memo can be made from the points it
// holds itself.
bool Archi_dimension::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    // Comes before store_part because writing the memo also sets part.point_count, and the part
    // must go out with the count that matches its points.
    const memo_pattern::store_memo send(*this, *this, memo);
    return send && store_part(change_record, send.get());
}

bool Archi_dimension::create(Archi_drawing* database_to) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    return send && create_part(send.get(), database_to);
}

bool Archi_dimension::load() {
    if (!load_part()) return false;
    // Only the flag is reset; the old points stay in the list until the next read replaces them.
    // When load_part fails, flag and points are both left alone.
    loaded = false;
    return true;
}

void Archi_dimension::set_font(const Archi_font& font) {
    set_field(part.font, font);
}
void Archi_dimension::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_dimension::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_dimension::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}

// The field is a reference into the part, so one helper serves the font and all three pens, and
// none of those setters can forget to mark the change.
void Archi_dimension::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

// Gives every added point the dimension's own word and value and a zero flag, whatever the point
// carried before. It takes the point by value, so these writes go to its own copy.
bool Archi_dimension::add_carried(Archi_dimension_point point) {
    *point.flag_268() = 0;
    *point.word_264() = part.point_word;
    *point.value_256() = part.point_value;
    // append_point loads the stored points first when that has not happened yet, so the new one
    // lands behind them.
    return append_point(point);
}

bool Archi_dimension::add_point(const Archi_point& at) {
    Archi_dimension_point point;
    *point.get_position() = at.get_coord();
    *point.second_coordinate() = at.get_coord();
    return add_carried(point);
}

// Only the three parts set here are taken over. The source's flag, word and value are not, so a
// point taken from another dimension ends up with this one's values.
bool Archi_dimension::add_point(const Archi_dimension_point& from) {
    Archi_dimension_point point;
    *point.leading_block() = from.leading_block_copy();
    *point.get_position() = from.position();
    *point.second_coordinate() = from.second_coordinate_copy();
    return add_carried(point);
}

bool Archi_dimension::set_points(const std::vector<Archi_point>& at) {
    // Read first, so that stored points read later cannot come back after the new ones.
    load_memo();
    // Clearing leaves the loaded flag set. For a stored dimension with 3 points and 2 new ones,
    // the load gives 3, the clear 0 and the adds 2. Without the load, the first add would bring
    // the 3 back and the list would end at 5.
    clear_points();
    for (const Archi_point& p : at)
        if (!add_point(p)) return false;
    return true;
}

// Keeps the same order of load, clear and add as the overload above, and for the same reason.
bool Archi_dimension::set_points(const std::vector<Archi_dimension_point>& from) {
    load_memo();
    clear_points();
    for (const Archi_dimension_point& p : from)
        if (!add_point(p)) return false;
    return true;
}

bool Archi_dimension::make_default(Archi_drawing* database_to) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    if (!send) return false;
    // Copied only after send is built: writing the memo updates part.point_count, and a record
    // copied earlier could carry the old count.
    API_Element record = part_record();
    return set_default_record(record, send.get(), database_to);
}

bool Archi_dimension::load_memo() {
    return memo_pattern::load(*this, *this, has_points());
}

bool Archi_dimension::init_memo() {
    return memo_pattern::init(*this, *this, has_points());
}

// The record's own count limits how many points are taken from the host's memo; a count of 0 takes
// all of them.
bool Archi_dimension::reload_memo() {
    return memo_pattern::reload(
        *this, *this, [this](const API_ElementMemo& memo) { return read_points(memo, part.point_count); });
}

// part.point_count is passed by reference, so writing the memo also changes the record part.
bool Archi_dimension::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo,
                               [this](API_ElementMemo& out) { return write_points(out, part.point_count); });
}

// --- Radial, level and angle dimensions. ---

Archi_dimension_radial::Archi_dimension_radial() : Archi_pen_dimension(type) {}
Archi_dimension_radial::Archi_dimension_radial(const API_Element& record, Archi_drawing* database,
                                               const API_Neig* selection)
    : Archi_pen_dimension(record, database, selection) {}
// There are no points to carry over, so the defaulted copy is enough, unlike for the linear
// dimension.
Archi_dimension_radial::Archi_dimension_radial(const Archi_dimension_radial& other) = default;
Archi_dimension_radial::~Archi_dimension_radial() = default;

Archi_element* Archi_dimension_radial::new_from_record(const API_Element& record, Archi_drawing* database,
                                                       const API_Neig* selection) {
    return new Archi_dimension_radial(record, database, selection);
}

// The member pointer tells put_pens which field of the part to write; it then marks the dimension
// modified once, however many fields it was given.
void Archi_dimension_radial::set_pen_1(const Archi_pen& pen) {
    put_pens(pen, &API_RadialDimensionType::pen_1);
}
void Archi_dimension_radial::set_pen_2(const Archi_pen& pen) {
    put_pens(pen, &API_RadialDimensionType::pen_2);
}
void Archi_dimension_radial::set_pen_3(const Archi_pen& pen) {
    put_pens(pen, &API_RadialDimensionType::pen_3);
}

Archi_dimension_level::Archi_dimension_level() : Archi_pen_dimension(type) {}
Archi_dimension_level::Archi_dimension_level(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection)
    : Archi_pen_dimension(record, database, selection) {}
Archi_dimension_level::Archi_dimension_level(const Archi_dimension_level& other) = default;
Archi_dimension_level::~Archi_dimension_level() = default;

Archi_element* Archi_dimension_level::new_from_record(const API_Element& record, Archi_drawing* database,
                                                      const API_Neig* selection) {
    return new Archi_dimension_level(record, database, selection);
}

// The pointer is into this kind's own record type, so a pen field of another kind would not
// compile here.
void Archi_dimension_level::set_pen_1(const Archi_pen& pen) {
    put_pens(pen, &API_LevelDimensionType::pen_1);
}
void Archi_dimension_level::set_pen_2(const Archi_pen& pen) {
    put_pens(pen, &API_LevelDimensionType::pen_2);
}

Archi_dimension_angle::Archi_dimension_angle() : Archi_pen_dimension(type) {}
Archi_dimension_angle::Archi_dimension_angle(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection)
    : Archi_pen_dimension(record, database, selection) {}
Archi_dimension_angle::Archi_dimension_angle(const Archi_dimension_angle& other) = default;
Archi_dimension_angle::~Archi_dimension_angle() = default;

Archi_element* Archi_dimension_angle::new_from_record(const API_Element& record, Archi_drawing* database,
                                                      const API_Neig* selection) {
    return new Archi_dimension_angle(record, database, selection);
}

void Archi_dimension_angle::set_pen_1(const Archi_pen& pen) {
    put_pens(pen, &API_AngleDimensionType::pen_1);
}
void Archi_dimension_angle::set_pen_2(const Archi_pen& pen) {
    put_pens(pen, &API_AngleDimensionType::pen_2);
}
void Archi_dimension_angle::set_pen_3(const Archi_pen& pen) {
    put_pens(pen, &API_AngleDimensionType::pen_3);
}

} // namespace Archi_frame
