/*
 * Places doors and windows in walls and works out their size, position and outline. An opening's
 * data sits in one record, `part`, which a store or create copies into a full host record, sends
 * with a memo and copies back afterwards. The public store and create then refresh the
 * library-part parameters and store a second time. Copying into another wall runs through the same
 * steps, and the outlines come from such a copy in a temporary wall that is cut in section. The
 * door and window classes give the shared template their type and the signs of the box's half
 * sizes.
 */
#include "elements/walls/archi_joinery.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_kinds.h"

#include "host_calls/host_calls.h"

#include "geometry/polygon.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/story_list.h"
#include "database/parameters/archi_parameter.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"

#include "elements/archi_kind_element.h"
#include "elements/memo_pattern.h"
#include "elements/walls/archi_wall.h"
#include "elements/walls/lib_part_creation.h"

namespace Archi_frame {

// --- The abstract opening. ---

Archi_joinery::Archi_joinery(UInt32 type_code) : Archi_lib_part(type_code) {}
Archi_joinery::Archi_joinery(const API_Element& record, Int32 library_index, Archi_drawing* database,
                             const API_Neig* selection)
    : Archi_lib_part(record, library_index, database, selection) {}
// Archi_memo is a virtual base, so the class of the finished object builds it and the initialiser
// here is passed over for a door or a window. Whether a copy keeps the loaded flag is therefore
// settled in their own copy constructors.
Archi_joinery::Archi_joinery(const Archi_joinery& other) : Archi_memo(other), Archi_lib_part(other) {}
Archi_joinery& Archi_joinery::operator=(const Archi_joinery& other) {
    Archi_lib_part::operator=(other);
    return *this;
}
Archi_joinery::~Archi_joinery() = default;

Archi_joinery* Archi_joinery::cast(Archi_element* element) {
    return dynamic_cast<Archi_joinery*>(element);
}

Archi_poly_collection Archi_joinery::opening_outlines() {
    Archi_poly_collection result;
    Archi_drawing* plan = working_database(plan_scan::scan);
    Archi_wall wall;
    wall.set_start_point(Archi_point(100.0, 100.0, 0.0));
    // The wall is two metres longer than position plus width. At position 3.0 and width 0.9 it
    // runs from x = 100.0 to 105.9, so some wall is left beyond the opening.
    wall.set_end_point(Archi_point(wall_position() + 102.0 + opening_width(), 100.0, 0.0));
    wall.set_height(opening_height() + 2.0);
    wall.put_layer_index(1);
    // Up to a successful create there is nothing to clean up; after it, both ways out remove the
    // wall.
    if (plan == nullptr || !wall.create(plan)) return result;
    std::unique_ptr<Archi_joinery> copy = copy_into_wall(wall.get_guid());
    if (!copy) {
        wall.remove();
        return result;
    }
    // A metre of wall below and above the copy.
    copy->set_bottom_height(1.0);
    // The bottom height has so far changed in memory alone. This store sends it to the host, from
    // which the section below is taken.
    copy->store(nullptr, nullptr);
    copy.reset();
    Archi_poly_collection section;
    if (wall.reference_section(section) && section.count() > 0) {
        Archi_polygon moved = *section.get(0);
        story_list stories;
        // Takes out the temporary wall's base, the story level and the metre under the copy, then
        // puts in the opening's own bottom height. With base 0.0, story level 3.0 and bottom
        // height 0.9 the shift is 0.9 - 4.0 = -3.1, which brings a lower edge at 4.0 to 0.9.
        moved += Archi_point(0.0, bottom_height_ref() - (wall.base_level() + stories.current().level() + 1.0),
                             0.0);
        // The opening shows as a hole in the wall's section, and holes are counted from 1. A
        // section without holes leaves the result empty.
        for (int k = 1; k <= moved.hole_count(); ++k) {
            Archi_polygon& hole = moved.get_hole(k);
            hole.set_orientation(2);
            result.add(hole, -1);
        }
    }
    wall.remove();
    return result;
}

// --- The two kinds. ---

template <typename D> Archi_opening_kind<D>::Archi_opening_kind() : Archi_joinery(D::type) {}

// The base is built before `part`, so the library index has to be taken from the record itself.
template <typename D>
Archi_opening_kind<D>::Archi_opening_kind(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection)
    : Archi_joinery(record, api_kind_part<API_OpeningType>(record).library_index, database, selection) {
    std::memcpy(&part, &record, sizeof part);
}

template <typename D>
Archi_opening_kind<D>::Archi_opening_kind(const Archi_opening_kind& other)
    : Archi_memo(other), Archi_joinery(other), part(other.part) {}

template <typename D>
Archi_opening_kind<D>& Archi_opening_kind<D>::operator=(const Archi_opening_kind& other) {
    if (this != &other) {
        part = other.part;
        Archi_joinery::operator=(other);
    }
    return *this;
}

template <typename D> Archi_opening_kind<D>::~Archi_opening_kind() = default;

template <typename D>
Archi_element* Archi_opening_kind<D>::new_from_record(const API_Element& record, Archi_drawing* database,
                                                      const API_Neig* selection) {
    // Null when memory runs out, instead of an exception.
    return new (std::nothrow) D(record, database, selection);
}

template <typename D>
Archi_lib_part* Archi_opening_kind<D>::new_from_library_part(const API_LibPart& library_part,
                                                             UInt32 variation) {
    return new_placed_part<D>(library_part, variation, &API_OpeningType::library_index);
}

template <typename D> D* Archi_opening_kind<D>::cast(Archi_element* element) {
    return dynamic_cast<D*>(element);
}

template <typename D>
bool Archi_opening_kind<D>::store_record(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    if (!send) return false;
    API_Element record{};
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    // The flag is raised before the host is asked and put back when it refuses, so that a refused
    // store leaves the opening as it was.
    const UInt8 had_memo = header.has_memo;
    header.has_memo = 1;
    if (!Archi_element::store(record, change_record, send.get())) {
        header.has_memo = had_memo;
        return false;
    }
    // What the store changed in the record goes back into `part`. After a failure this line isn't
    // reached and `part` keeps its values.
    std::memcpy(&part, &record, sizeof part);
    return true;
}

// Unlike store_record this accepts an opening without a database: a null one is passed on, as
// copy_into_wall does.
template <typename D> bool Archi_opening_kind<D>::create_record(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    if (!send) return false;
    API_Element record{};
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    if (!Archi_element::create(record, send.get(), database)) return false;
    std::memcpy(&part, &record, sizeof part);
    return true;
}

template <typename D> void Archi_opening_kind<D>::take_length(const char* name, double& out) {
    // The cast gives null both for a missing parameter and for one that isn't a length.
    auto* parameter = dynamic_cast<Archi_length_parameter*>(find(name));
    double value = 0.0;
    if (parameter != nullptr && parameter->get_value(value, 0, 0)) out = value;
}

// The first store puts the current record in the host before the index and parameters are
// refreshed; the second sends the width and height taken from those parameters. A false answer
// from a later step doesn't undo the first store.
template <typename D>
bool Archi_opening_kind<D>::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (!store_record(change_record, memo)) return false;
    if (get_index() == 0 && !refresh_index()) return false;
    if (!refresh_parameters()) return false;
    take_length("A", part.width);
    take_length("B", part.height);
    return store_record(change_record, memo);
}

// Unlike store, this leaves the width and height as the record has them and doesn't refresh the
// index.
template <typename D> bool Archi_opening_kind<D>::create(Archi_drawing* database) {
    if (!create_record(database)) return false;
    if (!refresh_parameters()) return false;
    return store_record(nullptr, nullptr);
}

// Record and header change together, after the host has answered; a failed read leaves both alone.
template <typename D> bool Archi_opening_kind<D>::load() {
    API_Element record;
    if (!get_record(record)) return false;
    std::memcpy(&part, &record, sizeof part);
    set_header(record.header);
    return true;
}

template <typename D> bool Archi_opening_kind<D>::length(double& out) {
    out = part.width;
    return true;
}

template <typename D> bool Archi_opening_kind<D>::height(double& out) {
    out = part.height;
    return true;
}

// Reads the wall's record straight from the host, so it needs no database. For a wall from (0, 0)
// to (3, 4) and position 2.5 the length is 5, and the point is (2.5 * 3 / 5, 2.5 * 4 / 5) = (1.5,
// 2.0).
template <typename D> bool Archi_opening_kind<D>::centre(Archi_point& out) {
    API_Element record{};
    record.header.type_code = api_wall_element;
    record.header.guid = part.wall_guid;
    if (host_element_get(&record) != NoError) return false;
    const API_WallType wall = api_kind_part<API_WallType>(record);
    const double dx = wall.end.x - wall.start.x;
    const double dy = wall.end.y - wall.start.y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A wall of no length has no direction to place the opening along.
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    out.set_x(wall.start.x + part.wall_position * dx / len);
    out.set_y(wall.start.y + part.wall_position * dy / len);
    return true;
}

template <typename D> std::string Archi_opening_kind<D>::record_text() {
    return record_text_of(part.record_text);
}

template <typename D> void Archi_opening_kind<D>::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

// The setters below differ in the field they pass. A fill and a composite share the field `fill`,
// so the later call replaces the earlier one.
template <typename D> void Archi_opening_kind<D>::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

template <typename D> void Archi_opening_kind<D>::set_fill(const Archi_fill_type& fill) {
    set_field(part.fill, fill);
}
template <typename D> void Archi_opening_kind<D>::set_fill(const Archi_comp_wall& composite) {
    set_field(part.fill, composite);
}
template <typename D> void Archi_opening_kind<D>::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
template <typename D> void Archi_opening_kind<D>::set_material(const Archi_material& material) {
    set_field(part.material, material);
}
template <typename D> void Archi_opening_kind<D>::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
template <typename D> void Archi_opening_kind<D>::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
template <typename D> void Archi_opening_kind<D>::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
template <typename D> void Archi_opening_kind<D>::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}

template <typename D> void Archi_opening_kind<D>::set_second_flip(UInt8 flag) {
    part.second_flip = flag;
    mark_modified();
}

template <typename D> void Archi_opening_kind<D>::set_first_flip(UInt8 flag) {
    part.first_flip = flag;
    mark_modified();
}

template <typename D> std::unique_ptr<Archi_joinery> Archi_opening_kind<D>::clone() const {
    return std::unique_ptr<Archi_joinery>(new (std::nothrow) D(static_cast<const D&>(*this)));
}

template <typename D> API_Guid& Archi_opening_kind<D>::owner_guid(API_Guid& out) const {
    out = part.wall_guid;
    return out;
}

template <typename D>
std::unique_ptr<Archi_joinery> Archi_opening_kind<D>::copy_into_wall(const API_Guid& wall) {
    D copy(static_cast<const D&>(*this));
    // The memo must be read while the copy still has the identity of the original, so this comes
    // before clear_identity.
    if (!copy.load_memo()) return nullptr;
    copy.clear_identity();
    if (wall != API_Guid{}) copy.part.wall_guid = wall;
    copy.part.further_guid = API_Guid{};
    if (!copy.create_record(nullptr)) return nullptr;
    // A copy that cannot be completed goes again, so that none is left over in the host.
    if (!copy.refresh_parameters() || !copy.store_record(nullptr, nullptr)) {
        copy.remove();
        return nullptr;
    }
    // D's copy constructor makes the answer, so a door comes back as not loaded while a window
    // keeps its flag.
    return std::make_unique<D>(copy);
}

// Starts on the reference line at the wall position, half the opening's height above its bottom,
// then moves the point across the wall to the middle of its thickness.
template <typename D>
bool Archi_opening_kind<D>::opening_box(Archi_point& centre, double& angle, Archi_point& half_sizes) {
    Archi_drawing* database = get_database();
    if (database == nullptr) return false;
    std::unique_ptr<Archi_element> element(database->element_by_guid(part.wall_guid, api_wall_element));
    const Archi_wall* wall = Archi_wall::cast(element.get());
    if (wall == nullptr) return false;
    double length = 0.0;
    // length() isn't const, so it is called through the element and not through `wall`.
    Archi_wall::cast(element.get())->length(length);
    // The thickness and offset at the opening are interpolated along the wall's length.
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    const double a = wall->angle();
    const double pos = wall_position();
    const double b = bottom_height_ref();
    const double w = opening_width();
    const double h = opening_height();
    Archi_point c = wall->start_point() + Archi_point(pos * std::cos(a), pos * std::sin(a), b + h / 2.0);
    const double r = pos / length;
    // At position 2.0 on a wall of length 4.0, r is 0.5; a thickness running from 0.3 to 0.5 is
    // then 0.4 here. For a wall whose end_offset repeats its offset, the offset stays the same
    // along the length.
    const double t = wall->thickness() + (wall->end_thickness() - wall->thickness()) * r;
    const double o = wall->offset() + (wall->end_offset() - wall->offset()) * r;
    const Int32 code = wall->location_code();
    // With thickness 0.4 and offset 0.1 the point moves 0.4 / 2 - 0.1 = 0.1 square to the wall,
    // and code 2 sends it to the other side. Codes 1 and 3 need no move, in line with
    // Archi_wall::middle, which puts their centre on the reference line.
    if (code != 1 && code != 3) {
        double s = t / 2.0 - o;
        if (code == 2) s = -s;
        const double across = a + std::numbers::pi / 2.0;
        c += Archi_point(s * std::cos(across), s * std::sin(across), 0.0);
    }
    angle = a;
    centre = c;
    const Archi_point half = D::half_sizes(part, w, t, h);
    half_sizes[Archi_axis::x] = half.x();
    half_sizes[Archi_axis::y] = half.y();
    half_sizes[Archi_axis::z] = half.z();
    return true;
}

template <typename D> void Archi_opening_kind<D>::assign_record(const D& other, bool keep_index) {
    // Saved first, because the next line overwrites the whole record.
    const Int32 index = part.library_index;
    part = other.part;
    if (keep_index) part.library_index = index;
    set_header(other.part.header);
}

// The template's members are defined in this source file, and the header declares these two
// instances extern. Another opening class would need its own line here and there.
template class Archi_opening_kind<Archi_door>;
template class Archi_opening_kind<Archi_window>;

// --- Doors and windows. ---

Archi_door::Archi_door() = default;
Archi_door::Archi_door(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_opening_kind(record, database, selection) {}
Archi_door::Archi_door(const Archi_door& other) : Archi_memo(), Archi_opening_kind(other) {}
Archi_door::~Archi_door() = default;

// The flags are compared as set or not set, so 1 and 2 count as equal. With w 0.9, t 0.3, h 2.1,
// the first flip set and the second not, the answer is (0.45, -0.15, -1.05); the height's half is
// negative in both classes.
Archi_point Archi_door::half_sizes(const API_OpeningType& part, double w, double t, double h) {
    const bool differ = (part.first_flip != 0) != (part.second_flip != 0);
    return Archi_point(differ ? w / 2.0 : w / -2.0, part.second_flip != 0 ? t / 2.0 : t / -2.0, -h / 2.0);
}

Archi_window::Archi_window() = default;
Archi_window::Archi_window(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_opening_kind(record, database, selection) {}
Archi_window::Archi_window(const Archi_window& other) : Archi_memo(other), Archi_opening_kind(other) {}
Archi_window& Archi_window::operator=(const Archi_window& other) {
    Archi_opening_kind::operator=(other);
    return *this;
}
Archi_window::~Archi_window() = default;

// The two rules of the door change places. With the same numbers as there, the first flip set and
// the second not, the answer is (-0.45, 0.15, -1.05).
Archi_point Archi_window::half_sizes(const API_OpeningType& part, double w, double t, double h) {
    const bool differ = (part.first_flip != 0) != (part.second_flip != 0);
    return Archi_point(part.second_flip != 0 ? w / 2.0 : w / -2.0, differ ? t / 2.0 : t / -2.0, -h / 2.0);
}

} // namespace Archi_frame
