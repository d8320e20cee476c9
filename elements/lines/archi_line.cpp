/*
 * Keeps lines, arcs and circles as typed copies of the host's record, with queries and setters
 * working on that copy. The two arc and circle creators read the ratio from the raw record before
 * building anything: exactly 1 gives the round class, any other value its elliptic subclass, which
 * differs in how width is worked out. Pen and line type setters change the copy and mark the
 * element modified, while a circle's radius and centre setters change only the copy. Asking for a
 * line's dimension point is the one step here that sends the host a request directly.
 */
#include "elements/lines/archi_line.h"

#include <cmath>
#include <cstring>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "geometry/point.h"

#include "database/elements/archi_dimension_point.h"

#include "attributes/archi_attribute_kinds.h"

namespace Archi_frame {
namespace {

// The part a record's ratio is read from; the record itself is the host's 2768 bytes.
template <typename Record> double ratio_of(const API_Element& record) {
    // Copying into a local of the right type avoids reading the record through a pointer of
    // another type. It needs a Record that is trivially copyable, no larger than API_Element, and
    // laid out from the record's first byte.
    Record part;
    std::memcpy(&part, &record, sizeof part);
    return part.ratio;
}

// The kinds of the point and selection records that name a line's end to the host.
constexpr UInt32 line_end_point_kind = 19;
constexpr UInt32 line_end_pick_kind = 39;

} // namespace

// --- Lines. ---

Archi_line::Archi_line() : Archi_frame_kind(type, tool_defaults) {}
Archi_line::Archi_line(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_line::Archi_line(const Archi_line& other) = default;
Archi_line::~Archi_line() = default;

Archi_element* Archi_line::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_line(record, database, selection);
}

// A null element gives null too, so the answer needs one check for both cases.
Archi_line* Archi_line::cast(Archi_element* element) {
    return dynamic_cast<Archi_line*>(element);
}

Int32 Archi_line::line_type_index() {
    return part.line_type;
}

// Both ends get z 0, so only the plan counts: ends (0, 0) and (3, 4) give 5.
bool Archi_line::length(double& out) {
    out = Archi_point(part.begin, 0.0).distance_2d(Archi_point(part.end, 0.0));
    return true;
}

bool Archi_line::centre(Archi_point& out) {
    out.set_x((part.begin.x + part.end.x) / 2);
    out.set_y((part.begin.y + part.end.y) / 2);
    return true;
}

// Goes through the replace_line_type override instead of writing the field as the pen setters do,
// so a change to that override changes this setter as well.
void Archi_line::set_line_type(const Archi_line_type& line_type) {
    replace_line_type(line_type);
}

void Archi_line::set_pen_2(const Archi_pen& pen) {
    part.pen_2 = field_value(pen);
    mark_modified();
}

void Archi_line::set_pen(const Archi_pen& pen) {
    part.pen = field_value(pen);
    mark_modified();
}

Archi_attribute* Archi_line::line_type() {
    return cached_attribute(part.line_type, api_line_type_attribute);
}

// An index with no attribute in the cache gives the same empty string as an attribute with an
// empty name; call line_type() to tell them apart.
std::string Archi_line::line_type_name() {
    const Archi_attribute* attribute = line_type();
    return attribute != nullptr ? attribute->name() : std::string();
}

// Two records are filled for the same end: `pick` names it to the host by guid, and `record` names
// it by element index and receives the position.
bool Archi_line::dimension_point(Int32 end_index, Archi_dimension_point& out) {
    API_DimElem record{};
    record.base.kind = line_end_point_kind;
    record.base.flag_4 = record.base.flag_5 = 0;
    record.base.element_index = get_index();
    record.base.end_index = end_index;
    API_Neig pick{};
    pick.kind = line_end_pick_kind;
    pick.guid = get_guid();
    // Cut to 16 bits before widening, so a negative index does not fill the upper half: -1 becomes
    // 65535, and 65537 becomes 1. The end_index above is assigned from the uncut value.
    pick.sub_index = UInt32(UInt16(end_index));
    pick.part_code = 0;
    // The host writes into the local record, so a refused request cannot leave a half-filled point
    // with the caller.
    if (host_utility_request(api_utility::neig_to_coordinate, &pick, &record.position, nullptr) != NoError)
        return false;
    // Has to follow the request, since the position is still zero before it.
    record.second = record.position;
    record.flag_268 = 0;
    out = Archi_dimension_point(record);
    return true;
}

// --- Arcs and circles. ---

template <typename Record> bool Archi_round_kind<Record>::centre(Archi_point& out) {
    // Replaces the whole point, z included, whereas a line's centre keeps the caller's z. The
    // `this->` is required because the base class depends on Record.
    out = Archi_point(this->part.centre, 0.0);
    return true;
}

template <typename Record> void Archi_round_kind<Record>::set_line_type(const Archi_line_type& line_type) {
    set_field(this->part.line_type, line_type);
}

// Radius 10 and ratio 0.5 give 20 / 0.5 = 40. Ratio 0 divides to infinity and a NaN ratio stays
// NaN, so both fall back to 20.
template <typename Record> double Archi_round_kind<Record>::elliptic_width() const {
    const double width = 2.0 * this->part.radius / this->part.ratio;
    return std::isfinite(width) ? width : 2.0 * this->part.radius;
}

// The template bodies above are visible only in this source, so other sources link against these
// two instantiations. Another record type needs its own line here, after the definitions.
template class Archi_round_kind<API_ArcType>;
template class Archi_round_kind<API_CircleType>;

Archi_arc::Archi_arc() : Archi_round_kind(type, tool_defaults) {}
Archi_arc::Archi_arc(UInt32 type_code) : Archi_round_kind(type_code) {}
Archi_arc::Archi_arc(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_round_kind(record, database, selection) {}
// The tool defaults go in first and the description's fields over them, so whatever is not
// assigned below, the pens among them, keeps its default.
Archi_arc::Archi_arc(const API_ArcDescription& description) : Archi_round_kind(type, tool_defaults) {
    part.line_type = description.line_type;
    part.centre = description.centre;
    part.radius = description.radius;
    part.value_c = description.value_c;
    part.ratio = description.ratio;
    part.value_d = description.value_d;
    part.value_e = description.value_e;
    part.flag_f = description.flag_f;
    part.value_a = description.value_a;
}
Archi_arc::Archi_arc(const Archi_arc& other) = default;
Archi_arc::~Archi_arc() = default;

// The class is chosen once, from the record as given. A later change of part.ratio does not turn
// the object into the other class, so its width formula stays the same.
Archi_element* Archi_arc::new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection) {
    // Any ratio other than 1, NaN among them, is elliptic.
    if (ratio_of<API_ArcType>(record) == 1.0) return new Archi_arc(record, database, selection);
    return new Archi_ellipse_arc(record, database, selection);
}

void Archi_arc::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}

void Archi_arc::set_pen(const Archi_pen& pen) {
    set_field(part.pen, pen);
}

// `type` is the one inherited from Archi_arc, so the host sees an ordinary arc. With the part
// zeroed, width computes 0 / 0 and falls back to 0.
Archi_ellipse_arc::Archi_ellipse_arc() : Archi_arc(type) {}
Archi_ellipse_arc::Archi_ellipse_arc(const API_Element& record, Archi_drawing* database,
                                     const API_Neig* selection)
    : Archi_arc(record, database, selection) {}
Archi_ellipse_arc::Archi_ellipse_arc(const Archi_ellipse_arc& other) = default;
Archi_ellipse_arc::~Archi_ellipse_arc() = default;

// Only the width depends on the ratio; length stays the diameter. Radius 10 and ratio 0.5 answer
// length 20 and width 40.
bool Archi_ellipse_arc::width(double& out) {
    out = elliptic_width();
    return true;
}

// The size fields are overwritten after the defaults are taken, so no geometry comes from the
// tool; pens and line type do.
Archi_circle::Archi_circle() : Archi_round_kind(type, tool_defaults) {
    part.centre = API_Coord2D{0.0, 0.0};
    part.radius = 0.0;
    part.value_b = 0.0;
    part.ratio = 1.0;
}
// The part starts zeroed, so the ratio must be set to 1: left at 0, new_from_record would take the
// same record for an ellipse. Pens and line type stay 0 until they are set.
Archi_circle::Archi_circle(Archi_point centre, double radius) : Archi_round_kind(type) {
    part.centre = centre.get_coord();
    part.radius = radius;
    part.value_b = 0.0;
    part.ratio = 1.0;
}
Archi_circle::Archi_circle(UInt32 type_code) : Archi_round_kind(type_code) {}
Archi_circle::Archi_circle(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_round_kind(record, database, selection) {}
Archi_circle::Archi_circle(const Archi_circle& other) = default;
Archi_circle::~Archi_circle() = default;

Archi_element* Archi_circle::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    if (ratio_of<API_CircleType>(record) == 1.0) return new Archi_circle(record, database, selection);
    return new Archi_ellipse(record, database, selection);
}

void Archi_circle::set_pen(const Archi_pen& pen) {
    set_field(part.pen, pen);
}

void Archi_circle::set_radius(double radius) {
    part.radius = radius;
}

void Archi_circle::set_centre(Archi_point centre) {
    part.centre = centre.get_coord();
}

// Carries the circle's type code, as the elliptic arc carries the arc's; the ratio alone tells the
// two apart in a record.
Archi_ellipse::Archi_ellipse() : Archi_circle(type) {}
Archi_ellipse::Archi_ellipse(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_circle(record, database, selection) {}
Archi_ellipse::Archi_ellipse(const Archi_ellipse& other) = default;
Archi_ellipse::~Archi_ellipse() = default;

bool Archi_ellipse::width(double& out) {
    out = elliptic_width();
    return true;
}

} // namespace Archi_frame
