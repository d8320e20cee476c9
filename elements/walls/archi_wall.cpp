/*
 * Keeps a wall as a host record and works out its lines, faces and sections. Points, sizes and
 * attribute numbers are read from and written to `part`, while outlines are asked of the host and
 * sections are cut from the wall's 3D model. Location code, offset and thickness together fix
 * where the body lies; `middle` turns them into one signed distance from the reference line. For
 * the centre plan and the perimeter a temporary copy is created in the host, read and removed
 * again. Trapezoid and polygon walls override the answers that differ for them.
 */
#include "elements/walls/archi_wall.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/records/wall_openings.h"
#include "platform/acapi/request_selectors.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "framework/exceptions.h"

#include "geometry/matrix.h"
#include "geometry/numeric.h"
#include "geometry/plane.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/story_list.h"
#include "database/library/archi_specification.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"
#include "attributes/archi_material.h"
#include "attributes/model3d/archi_3d_description.h"
#include "attributes/model3d/archi_3d_joining.h"

#include "elements/memo_handles.h"
#include "elements/walls/archi_joinery.h"

namespace Archi_frame {
namespace {

// Drops the base level, so that distances and directions are taken in plan.
Archi_point flat(Archi_point p) {
    p.z() = 0.0;
    return p;
}

// The first attribute of a type, the caller's; null when the host has none.
std::unique_ptr<Archi_attribute> first_attribute(Archi_specification& specification, UInt32 type_code) {
    // The restriction stays on the specification after the call; centre_plan counts on that when
    // it steps on to the second material.
    if (!specification.restrict_to_type(type_code)) return nullptr;
    return std::unique_ptr<Archi_attribute>(specification.current_attribute());
}

const char* const no_fill_message =
    "This process requires ArchiCAD to contain at least one fill attribute.  Error reported by "
    "Archi_wall::centre_plan.";
const char* const no_materials_message =
    "This process requires ArchiCAD to contain at least two material attributes.  Error reported by "
    "Archi_wall::centre_plan.";

} // namespace

Archi_wall::Archi_wall() : Archi_gable_kind(type, tool_defaults) {}
// The default constructors of the trapezoid and polygon walls come through here, without the
// tool_defaults argument used above.
Archi_wall::Archi_wall(UInt32 type_code) : Archi_gable_kind(type_code) {}
Archi_wall::Archi_wall(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_gable_kind(record, database, selection) {}
// The copy has to read its gables from the host, so load_memo must run before its identity is
// cleared, as in duplicate and copy_at.
Archi_wall::Archi_wall(const Archi_wall& other) : Archi_memo(), Archi_gable_kind(other) {}
Archi_wall::~Archi_wall() = default;

Archi_element* Archi_wall::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    if (record.header.type_code != type) return nullptr;
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    // The geometry kind picks the class. A kind not listed here gives null, as does a record of
    // another type.
    switch (part.geometry_kind) {
    case api_straight_wall:
        return new Archi_wall(record, database, selection);
    case api_trapezoid_wall:
        return new Archi_trapezoid_wall(record, database, selection);
    case api_polygon_wall:
        return new Archi_polygon_wall(record, database, selection);
    }
    return nullptr;
}

Archi_wall* Archi_wall::cast(Archi_element* element) {
    return dynamic_cast<Archi_wall*>(element);
}

// --- Sizes, fills and texts. ---

Archi_attribute* Archi_wall::fill(Int32) {
    // The sign of the stored number picks the table: 5 is fill type 5, -3 is composite 3, and 0
    // goes to the fill types.
    const Int16 field = part.fill;
    return field >= 0 ? cached_attribute(field, api_fill_type_attribute)
                      : cached_attribute(Int16(-field), api_composite_attribute);
}

Int32 Archi_wall::fill_index(Int32) {
    return part.fill;
}

bool Archi_wall::collect_polygons(Archi_poly_collection& collection) {
    return cut_through(start_point(), end_point(), collection, false);
}

bool Archi_wall::length(double& out) {
    // The straight distance in plan between the ends; base level and arc angle don't enter.
    out = start_point().distance_2d(end_point());
    return true;
}

bool Archi_wall::width(double& out) {
    out = part.thickness;
    return true;
}

bool Archi_wall::height(double& out) {
    out = part.height;
    return true;
}

// Takes a box from the start to the top of the end and widens it by a point one offset aside at
// either end. With angle 0, ends (0, 0) and (4, 0) and offset 0.3, y runs from -0.3 to 0.0 for
// code 0 and from 0.0 to 0.3 for code 2. Code 1 first shifts the box to the other side and so gets
// -0.3 to 0.3.
bool Archi_wall::box(Archi_rect& out) {
    const Archi_point start = start_point();
    const Archi_point end = end_point();
    Archi_rect rect(start, end + Archi_point(0.0, 0.0, part.height));
    double theta = angle() + std::numbers::pi / 2.0;
    const double o1 = part.offset;
    const double o2 = end_offset();
    const Int32 code = location_code();
    if (code == 1) rect += Archi_point(o1 * std::cos(theta), o1 * std::sin(theta), 0.0);
    if (code == 0 || code == 1) theta -= std::numbers::pi;
    rect.add_point(start + Archi_point(o1 * std::cos(theta), o1 * std::sin(theta), 0.0));
    rect.add_point(end + Archi_point(o2 * std::cos(theta), o2 * std::sin(theta), 0.0));
    out = rect;
    return true;
}

// Writes x and y; the caller's z stays as it was.
bool Archi_wall::centre(Archi_point& out) {
    const Archi_point start = start_point();
    const Archi_point end = end_point();
    out.set_x((start.x() + end.x()) / 2.0);
    out.set_y((start.y() + end.y()) / 2.0);
    return true;
}

std::string Archi_wall::record_text() {
    return record_text_of(part.record_text);
}

void Archi_wall::set_record_text(const std::string& text) {
    put_record_text(part.record_text, text);
    mark_modified();
}

// --- Attributes. ---

void Archi_wall::set_field(Int16& field, const Archi_attribute& attribute) {
    field = field_value(attribute);
    mark_modified();
}

// --- Class slots. ---

double Archi_wall::end_offset() const {
    // A straight wall has one offset for its whole length. The trapezoid wall overrides this, and
    // box picks up the difference through the virtual call.
    return part.offset;
}

void Archi_wall::set_fill(const Archi_fill_type& fill) {
    set_field(part.fill, fill);
}
void Archi_wall::set_fill(const Archi_comp_wall& composite) {
    set_field(part.fill, composite);
}
void Archi_wall::set_line_type(const Archi_line_type& line_type) {
    set_field(part.line_type, line_type);
}
void Archi_wall::set_reference_material(const Archi_material& material) {
    set_field(part.reference_material, material);
}
void Archi_wall::set_opposite_material(const Archi_material& material) {
    set_field(part.opposite_material, material);
}
void Archi_wall::set_edge_material(const Archi_material& material) {
    set_field(part.edge_material, material);
}
void Archi_wall::set_pen_1(const Archi_pen& pen) {
    set_field(part.pen_1, pen);
}
void Archi_wall::set_pen_2(const Archi_pen& pen) {
    set_field(part.pen_2, pen);
}
void Archi_wall::set_pen_3(const Archi_pen& pen) {
    set_field(part.pen_3, pen);
}
void Archi_wall::set_pen_4(const Archi_pen& pen) {
    set_field(part.pen_4, pen);
}

// --- The record. ---

Archi_point Archi_wall::start_point() const {
    return Archi_point(part.start, part.base_level);
}

Archi_point Archi_wall::end_point() const {
    return Archi_point(part.end, part.base_level);
}

// Both ends share one base level, so the later of the two point setters decides it. Neither marks
// the wall modified.
void Archi_wall::set_start_point(const Archi_point& point) {
    part.start = point.get_coord();
    part.base_level = point.z();
}

void Archi_wall::set_end_point(const Archi_point& point) {
    part.end = point.get_coord();
    part.base_level = point.z();
}

double Archi_wall::angle() const {
    return Archi_line_eq(start_point(), end_point()).angle();
}

void Archi_wall::set_thickness(double value) {
    part.thickness = value;
    mark_modified();
}
void Archi_wall::set_end_thickness(double value) {
    part.end_thickness = value;
    mark_modified();
}
void Archi_wall::set_offset(double value) {
    part.offset = value;
    mark_modified();
}
void Archi_wall::set_height(double value) {
    part.height = value;
    mark_modified();
}
// Takes the number in the record's own form, where a negative one means a composite.
void Archi_wall::set_fill_index(Int16 index) {
    part.fill = index;
    mark_modified();
}
void Archi_wall::set_reference_material_index(Int16 index) {
    part.reference_material = index;
    mark_modified();
}
void Archi_wall::set_opposite_material_index(Int16 index) {
    part.opposite_material = index;
    mark_modified();
}
void Archi_wall::set_edge_material_index(Int16 index) {
    part.edge_material = index;
    mark_modified();
}

std::string Archi_wall::fill_name() {
    const Archi_attribute* attribute = fill(0);
    return attribute != nullptr ? attribute->name() : std::string();
}

// Falls back to the full thickness when the fill isn't a composite or can't be found.
double Archi_wall::core_thickness() {
    if (auto* composite = dynamic_cast<Archi_comp_wall*>(fill(0))) return composite->core_thickness();
    return part.thickness;
}

// --- Geometry. ---

Archi_geo_line Archi_wall::reference_line() const {
    return Archi_geo_line(flat(start_point()), flat(end_point()));
}

Archi_edge Archi_wall::reference_edge() const {
    return Archi_edge(flat(start_point()), flat(end_point()), part.arc_angle);
}

double Archi_wall::radius() const {
    return reference_edge().radius(false);
}

Archi_point Archi_wall::direction() const {
    return reference_line().unit_vector();
}

Archi_point Archi_wall::normal() const {
    return reference_line().normal_vector();
}

// The side on which `middle` counts distances as positive: against the normal for codes 0 and 3,
// along it for the others.
Archi_point Archi_wall::body_direction() const {
    const Int32 code = location_code();
    return code == 0 || code == 3 ? -normal() : normal();
}

namespace {
// Turns a vector by half a turn in plan: x and y change sign and z becomes 0.
const Archi_matrix turn_round(-1.0, 0.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0);
}

Archi_point Archi_wall::normal_to_centre() const {
    const bool at_or_past_half = part.offset >= part.thickness / 2.0;
    const bool code_2 = location_code() == 2;
    return (!code_2 && at_or_past_half) || (code_2 && !at_or_past_half) ? normal() : normal() * turn_round;
}

// The condition is the exact negation of the one in normal_to_centre, so the two answers are
// opposite for every code and offset. A change to one has to be made in the other.
Archi_point Archi_wall::normal_from_centre() const {
    const bool at_or_past_half = part.offset >= part.thickness / 2.0;
    const bool code_2 = location_code() == 2;
    return (!code_2 && !at_or_past_half) || (code_2 && at_or_past_half) ? normal() : normal() * turn_round;
}

// Gives the signed distance from the reference line to the middle of the body, or of the core,
// along body_direction. The body runs from a = -o to b = a + thickness: thickness 0.3 and offset
// 0.1 give -0.1 to 0.2 and m = 0.05. Codes 1 and 3 use half the thickness instead of the offset,
// which makes m zero for the whole body.
bool Archi_wall::middle(bool core, double& m) {
    const Int32 code = location_code();
    const double o = code == 1 || code == 3 ? part.thickness / 2.0 : part.offset;
    double a = -o;
    double b = a + part.thickness;
    // A plain fill has no core of its own, so the whole body is used for it even when the core is
    // asked for.
    if (core && part.fill < 0) {
        Archi_specification* specification = Archi_environment::current_specification();
        std::unique_ptr<Archi_attribute> attribute(
            specification != nullptr ? specification->attribute_at(Int16(-part.fill), api_composite_attribute)
                                     : nullptr);
        auto* composite = dynamic_cast<Archi_comp_wall*>(attribute.get());
        if (composite == nullptr) return false;
        // With offset 0.0, core offset 0.05 and core thickness 0.1 the core runs from 0.05 to
        // 0.15, so m is 0.1.
        a = -o + composite->core_offset();
        b = a + composite->core_thickness();
    }
    m = a + (b - a) / 2.0;
    return true;
}

// Throws where centre_line and centre_edge would answer false: when the core is asked for and the
// composite can't be read.
Archi_point Archi_wall::centre_vector(bool core) {
    double m = 0.0;
    if (!middle(core, m)) throw Archi_missing_attribute("Archi_wall::centre_vector");
    return body_direction() * m;
}

// Three ways: a composite's core is found by shifting the reference line, codes other than 0 and 2
// use the reference line itself, and codes 0 and 2 join the middles of the two end faces of the
// host's outline.
bool Archi_wall::centre_line(Archi_geo_line& out, bool core) {
    const Int32 code = location_code();
    if (core && part.fill < 0) {
        double m = 0.0;
        if (!middle(core, m)) return false;
        out = reference_line() + body_direction() * m;
        return true;
    }
    if (code != 0 && code != 2) {
        out = reference_line();
        return true;
    }
    std::unique_ptr<Archi_polygon> outline = polygon();
    if (!outline) return false;
    // Needed because face_middle takes the neighbouring vertex for the other corner of the end
    // face; an extra point on a side would give a wrong middle.
    outline->remove_collinear_points();
    const Archi_point start = flat(start_point());
    const Archi_point end = flat(end_point());
    const int i = outline->nearest_point(start);
    const int j = outline->nearest_point(end);
    auto face_middle = [&](int at, int other) {
        const Archi_point& vertex = outline->get_point(at);
        const Archi_point* next = &outline->get_point(at + 1);
        // The neighbour may lie along the reference line instead of across the wall; then the one
        // on the other side is taken. With corners (0, 0), (4, 0), (4, 0.3), (0, 0.3) and the
        // vertex (0, 0), the next corner is the wall's other end, so (0, 0.3) is used and the
        // middle is (0, 0.15).
        if (outline->get_point(at + 1) == outline->get_point(other)) next = &outline->get_point(at - 1);
        return Archi_point((vertex.x() + next->x()) / 2.0, (vertex.y() + next->y()) / 2.0, 0.0);
    };
    Archi_point m1 = face_middle(i, j);
    Archi_point m2 = face_middle(j, i);
    // Keeps the answer running from the wall's start to its end.
    if (m2.distance_2d(start) < m1.distance_2d(start)) std::swap(m1, m2);
    out = Archi_geo_line(m1, m2);
    return true;
}

bool Archi_wall::centre_edge(Archi_edge& out, bool core) {
    double m = 0.0;
    if (!middle(core, m)) return false;
    Archi_edge edge = reference_edge();
    if (edge.is_straight()) {
        edge += body_direction() * m;
    } else {
        // An arc is moved by changing its radius about the same centre. Both ends get the same
        // shift and the arc angle stays, so the result is concentric with the reference edge.
        const Archi_point c = edge.arc_centre();
        Archi_polar start(edge.get_start() - c);
        Archi_polar end(edge.get_end() - c);
        const double shift = location_code() == 2 ? m : -m;
        start[0] += shift;
        end[0] += shift;
        edge = Archi_edge(c + Archi_point(start), c + Archi_point(end), edge.get_arc_angle());
    }
    out = edge;
    return true;
}

// The face away from the reference line is what remains of the outline without the wall's start
// and end. This works for exactly two remaining points; any other number gives false.
bool Archi_wall::opposite_line(Archi_geo_line& out) {
    std::unique_ptr<Archi_polygon> outline = polygon();
    if (!outline) return false;
    const Archi_point start = flat(start_point());
    const Archi_point end = flat(end_point());
    std::vector<int> others;
    const int count = outline->point_count(-1);
    for (int k = 0; k < count; ++k) {
        const Archi_point& p = outline->get_point(k);
        if (p != start && p != end) others.push_back(k);
    }
    if (others.size() != 2) return false;
    Archi_geo_line line(outline->get_point(others[0]), outline->get_point(others[1]));
    // The outline may list the two points in either order, so they are swapped when needed to run
    // the same way as the reference line.
    if (line.unit_vector() != reference_line().unit_vector())
        line = Archi_geo_line(outline->get_point(others[1]), outline->get_point(others[0]));
    out = line;
    return true;
}

// Asks the host for the outline as it stands in plan. Null when the request fails or brings no
// points.
std::unique_ptr<Archi_polygon> Archi_wall::polygon() {
    host_calls::element_memo memo;
    // The host gets a pointer into `part` itself, and the contour count used below is read from
    // there after the request. Changing the record's layout would break this offset.
    char* block = reinterpret_cast<char*>(&part) + api_wall_polygon_block_offset;
    if (host_database_request(api_database::wall_polygon, block, memo.get(), nullptr) != NoError)
        return nullptr;
    Archi_polygon outline(false, 5);
    {
        // The inner block ends the locks and views before the memo they refer to is disposed.
        const memo_entries<API_Coord2D> coords(memo->coords);
        const memo_entries<Int32> ends(memo->polygon_ends);
        const handle_lock coords_lock(memo->coords);
        const handle_lock ends_lock(memo->polygon_ends);
        for (Int32 c = 1; c <= part.polygon.contour_count && ends.has(c); ++c) {
            // The last point of a contour repeats its first and is left out. With ends 0 and 5, k
            // runs from 1 to 4, which gives four corners. The `has` checks stop the loops when the
            // lists are shorter than the counts say.
            for (Int32 k = ends.at(c - 1) + 1; k < ends.at(c) && coords.has(k); ++k) {
                const API_Coord2D xy = coords.at(k);
                outline.add_point(Archi_point(xy.x, xy.y, 0.0), -1, false);
            }
        }
    }
    memo.dispose();
    if (!outline.has_points()) return nullptr;
    return std::make_unique<Archi_polygon>(outline);
}

// False without a loaded 3D model. `nested` chooses how the cut polygons are collected.
bool Archi_wall::cut_through(const Archi_point& a, const Archi_point& b, Archi_poly_collection& out,
                             bool nested) {
    element_3d_model& model = get_3d_description();
    if (!model.is_loaded()) return false;
    const Archi_plane plane(a, b, 2);
    return nested ? model.cut_polygons_nested(plane, out, 0.0) : model.cut_polygons(plane, out, 0.0);
}

// Asks for nested polygons: Archi_joinery::opening_outlines reads the openings as holes of the
// first one.
bool Archi_wall::reference_section(Archi_poly_collection& out) {
    const Archi_geo_line line = reference_line();
    return cut_through(line.get_start(), line.get_end(), out, true);
}

bool Archi_wall::centre_section(Archi_poly_collection& out, bool core) {
    Archi_geo_line line;
    if (!centre_line(line, core)) return false;
    return cut_through(line.get_start(), line.get_end(), out, false);
}

bool Archi_wall::is_near(const Archi_point& point, double along, double across) const {
    const Archi_point start = flat(start_point());
    const Archi_point end = flat(end_point());
    const Archi_matrix to_local = Archi_plane(start, end, 2).to_local_matrix();
    const Archi_point e = (end - start) * to_local;
    const Archi_point q = (flat(point) - start) * to_local;
    // The rectangle starts at the wall's start and reaches `along` past both ends and `across` to
    // either side of the reference line. The thickness doesn't enter, so `across` is not counted
    // from a face.
    const Archi_rect rect(Archi_point(-along, -across, 0.0), Archi_point(e.x() + along, across, 0.0));
    return rect.contains(q);
}

// Builds a temporary wall with one face on the centre plane, gives that face a material of its
// own, and reads the faces with that material back from the 3D model. Joined and unfolded, they
// are the plan. From here on, the ways out remove the temporary wall first.
Archi_poly_collection Archi_wall::centre_plan(bool core) {
    Archi_poly_collection result;
    std::unique_ptr<Archi_wall> temporary = duplicate(false);
    if (!temporary) return result;
    Archi_point cv;
    try {
        cv = centre_vector(core);
    } catch (...) {
        temporary->remove();
        throw;
    }
    const Archi_point u = body_direction().unit_vector();
    Archi_specification* specification = Archi_environment::current_specification();
    std::unique_ptr<Archi_attribute> fill_type =
        specification != nullptr ? first_attribute(*specification, api_fill_type_attribute) : nullptr;
    if (!fill_type) {
        temporary->remove();
        throw Archi_exception("", no_fill_message);
    }
    // A plain fill replaces the wall's own, so that the temporary body isn't a composite.
    temporary->set_fill_index(fill_type->get_index());
    fill_type.reset();
    // The specification can't be null here, because the fill type found above came from it. Two
    // materials are needed to tell the centre face from the others.
    std::unique_ptr<Archi_attribute> material_a = first_attribute(*specification, api_material_attribute);
    std::unique_ptr<Archi_attribute> material_b;
    if (material_a && specification->next()) material_b.reset(specification->current_attribute());
    if (!material_a || !material_b) {
        temporary->remove();
        throw Archi_exception("", no_materials_message);
    }
    const Int16 a = material_a->get_index();
    const Int16 b = material_b->get_index();
    const Int32 code = location_code();
    const bool centred = code == 1 || code == 3;
    const double t = part.thickness;
    const double f = part.offset;
    double w = 0.0;
    // Material a marks the face on the centre plane. By default that is the reference face; the
    // second branch below swaps the two.
    Int16 reference = a, opposite = b;
    if (cv == Archi_point(0.0, 0.0, 0.0)) {
        // A wall of no thickness has no faces to mark.
        w = 0.001;
        temporary->set_offset(0.0);
    } else if (cv.unit_vector() == u) {
        // The centre lies on the body side, so the body is cut back until its opposite face
        // reaches it. With offset 0.1 and the centre at 0.05, the width is 0.15 and the body runs
        // from -0.1 to 0.05.
        w = centred ? 2.0 * cv.length() : f + cv.length();
        reference = b;
        opposite = a;
    } else if (centred) {
        w = 2.0 * cv.length();
    } else {
        // The centre lies behind the reference line, so the reference face moves there. With
        // thickness 0.3, offset 0.2 and the centre 0.05 behind, the offset becomes 0.05 and the
        // width 0.3 - 0.2 + 0.05 = 0.15.
        temporary->set_offset(cv.length_2d());
        w = t - f + cv.length_2d();
    }
    temporary->set_thickness(w);
    temporary->set_end_thickness(w);
    temporary->set_reference_material_index(reference);
    temporary->set_opposite_material_index(opposite);
    // The edges get b as well, so that end faces are not picked up as part of the centre plane.
    temporary->set_edge_material_index(b);
    temporary->set_start_point(start_point());
    temporary->set_end_point(end_point());
    temporary->put_layer_index(1);
    if (!temporary->create(working_database(plan_scan::scan))) {
        temporary->remove();
        return result;
    }
    // The bodies are taken out of the description before the temporary wall is removed.
    std::vector<Archi_3d_body> bodies;
    if (auto* description = dynamic_cast<Archi_3d_description*>(&temporary->get_3d_description()))
        bodies = description->get_bodies();
    temporary->remove();

    story_list stories;
    Archi_point reference_point = start_point();
    // The base level is relative to the wall's story, so the story's level is added to get the
    // height used for unfolding.
    reference_point.z() += stories.find_by_index(get_story_index()).level();
    for (const Archi_3d_body& body : bodies) {
        Archi_3d_polygon merged;
        bool any = false;
        for (const auto& face : body.polygons()) {
            // The faces with the marking material are gathered into one polygon per body. A face
            // that can't be joined to what is already there is passed over.
            if (face->material_attribute() != UInt16(a)) continue;
            if (!any) {
                merged = *face;
                any = true;
                continue;
            }
            Archi_3d_polygon joined;
            if (join_3d_polygons(merged, *face, joined)) merged = joined;
        }
        if (!any) continue;
        Archi_polygon unfolded;
        if (!unfold_3d_polygon(merged, unfolded, reference_point)) continue;
        // Joining can leave points in the middle of straight sides.
        unfolded.remove_collinear_points();
        result.add(unfolded, -1);
    }
    return result;
}

// --- Copies placed in the host. ---

UInt32 Archi_wall::opening_mask() const {
    UInt32 mask = 0;
    if (has_doors()) mask |= api_memo_door_list_part;
    if (has_windows()) mask |= api_memo_window_list_part;
    return mask;
}

// Needs a copy already created in the host, since the opening lists are asked for under the copy's
// GUID. When they can't be read the copy is removed, so callers just answer null. The result tells
// whether the lists were read, not whether each opening could be placed.
bool Archi_wall::copy_openings_into(Archi_wall& copy, UInt32 mask) {
    host_calls::element_memo memo;
    const API_Guid wall = copy.get_guid();
    if (host_element_get_memo(&wall, memo.get(), mask) != NoError) {
        memo.dispose();
        copy.remove();
        return false;
    }
    // The lists are read first: copying an opening asks the host again.
    const std::vector<API_Guid> doors = api_opening_guids(*memo, api_memo_door_list_slot);
    const std::vector<API_Guid> windows = api_opening_guids(*memo, api_memo_window_list_slot);
    memo.dispose();
    for (const API_Guid& door : doors)
        copy_opening(wall, door, api_door_element);
    for (const API_Guid& window : windows)
        copy_opening(wall, window, api_window_element);
    return true;
}

// The answer is a plain Archi_wall over a new host element, also when called on a derived wall, so
// the overrides of the derived classes don't apply to it.
std::unique_ptr<Archi_wall> Archi_wall::duplicate(bool keep_openings) {
    Archi_wall copy(*this);
    if (!copy.load_memo()) return nullptr;
    copy.clear_identity();
    if (!copy.create(nullptr)) return nullptr;
    if (!keep_openings) {
        // These flags change in the returned object, after the create; the host sees them at the
        // next store or create.
        copy.set_has_doors(0);
        copy.set_has_windows(0);
    } else if (const UInt32 mask = opening_mask(); mask != 0) {
        if (!copy_openings_into(copy, mask)) return nullptr;
    }
    return std::make_unique<Archi_wall>(copy);
}

std::unique_ptr<Archi_wall> Archi_wall::copy_at(const Archi_point& at) {
    Archi_wall copy(*this);
    // Taken from this wall before the copy moves, so the copy keeps length and direction: a wall
    // from (0, 0) to (4, 0) put at (10, 5) ends at (14, 5). Both ends have the same base level, so
    // the copy takes its level from `at`.
    const Archi_point d = end_point() - start_point();
    if (!copy.load_memo()) return nullptr;
    copy.set_end_point(at + d);
    copy.set_start_point(at);
    copy.clear_identity();
    if (!copy.create(nullptr)) return nullptr;
    const UInt32 mask = opening_mask();
    if (mask == 0) return std::make_unique<Archi_wall>(copy);
    if (!copy_openings_into(copy, mask)) return nullptr;
    // A copy whose record cannot be read back is not answered; it goes again, so none is left over.
    if (!copy.load()) {
        copy.remove();
        return nullptr;
    }
    return std::make_unique<Archi_wall>(copy);
}

// Finds the opening in the current plan and has it copy itself into the wall. The object returned
// by copy_into_wall is dropped here, while the stored opening stays in the host.
bool Archi_wall::copy_opening(const API_Guid& wall, const API_Guid& opening, UInt32 type_code) {
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::scan);
    if (plan == nullptr) return false;
    std::unique_ptr<Archi_element> element(plan->element_by_guid(opening, type_code));
    Archi_joinery* joinery = Archi_joinery::cast(element.get());
    if (joinery == nullptr) return false;
    std::unique_ptr<Archi_joinery> placed = joinery->copy_into_wall(wall);
    return placed != nullptr;
}

bool Archi_wall::perimeter(Archi_polygon& out) {
    std::unique_ptr<Archi_wall> copy = duplicate(true);
    if (!copy) return false;
    // With both flags cleared before the create, the section is taken from a wall without
    // openings.
    copy->set_has_doors(0);
    copy->set_has_windows(0);
    copy->put_layer_index(1);
    bool found = false;
    if (copy->create(working_database(plan_scan::scan))) {
        Archi_poly_collection section;
        if (copy->collect_polygons(section) && section.count() > 0) {
            // Copied out before the temporary wall is removed; `out` stays untouched when no
            // section is found.
            out = *section.get(0);
            found = true;
        }
    }
    copy->remove();
    return found;
}

// --- Trapezoid walls. ---

Archi_trapezoid_wall::Archi_trapezoid_wall() : Archi_wall(type) {}
Archi_trapezoid_wall::Archi_trapezoid_wall(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection)
    : Archi_wall(record, database, selection) {}
Archi_trapezoid_wall::Archi_trapezoid_wall(const Archi_trapezoid_wall& other)
    : Archi_memo(), Archi_wall(other) {}
Archi_trapezoid_wall::~Archi_trapezoid_wall() = default;

bool Archi_trapezoid_wall::width(double& out) {
    // The thickness at the end, where a straight wall gives its one thickness.
    out = part.end_thickness;
    return true;
}

double Archi_trapezoid_wall::end_offset() const {
    return part.end_offset;
}

// --- Polygon walls. ---

Archi_polygon_wall::Archi_polygon_wall() : Archi_wall(type) {}
Archi_polygon_wall::Archi_polygon_wall(const API_Element& record, Archi_drawing* database,
                                       const API_Neig* selection)
    : Archi_wall(record, database, selection) {}
Archi_polygon_wall::Archi_polygon_wall(const Archi_polygon_wall& other)
    : Archi_memo(), Archi_wall(other), Archi_polygon_memo() {}
Archi_polygon_wall::~Archi_polygon_wall() = default;

bool Archi_polygon_wall::collect_polygons(Archi_poly_collection& collection) {
    // The polygon belongs to this wall's memo and is copied into the collection. Without one the
    // collection stays as it is and the answer is still true.
    if (const Archi_polygon* outline_polygon = polygon()) collection.add(*outline_polygon, -1);
    return true;
}

bool Archi_polygon_wall::outline_box(Archi_rect& out) {
    const Archi_polygon* outline_polygon = polygon();
    if (outline_polygon == nullptr) return false;
    out = outline_polygon->bounding_rect();
    return true;
}

// Measured along the x axis of the plan, and width along y, not along the wall. An outline from x
// = 2 to 7 and y = 1 to 4 has length 5 and width 3.
bool Archi_polygon_wall::length(double& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.size(Archi_axis::x);
    return true;
}

bool Archi_polygon_wall::width(double& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.size(Archi_axis::y);
    return true;
}

bool Archi_polygon_wall::centre(Archi_point& out) {
    Archi_rect box;
    if (!outline_box(box)) return false;
    out = box.centre();
    return true;
}

// The outline is part of the memo here, so the wall counts as complete only with its polygon as
// well as the usual condition.
bool Archi_polygon_wall::load_memo() {
    return memo_pattern::load(*this, *this, is_valid() && has_polygon());
}

bool Archi_polygon_wall::init_memo() {
    return memo_pattern::init(*this, *this, is_valid() && has_polygon());
}

bool Archi_polygon_wall::reload_memo() {
    return memo_pattern::reload(*this, *this, [this](const API_ElementMemo& memo) {
        // Both parts have to be read; when the gables fail, the polygon isn't tried.
        return read_gables(memo) && read_polygon(part.polygon, memo);
    });
}

bool Archi_polygon_wall::write_memo(API_ElementMemo& memo) {
    return memo_pattern::write(*this, memo, [this](API_ElementMemo& out) {
        // The order matches reload_memo, and a failure in either part fails the whole write.
        return write_gables(out) && write_polygon(part.polygon, out, false, false);
    });
}

} // namespace Archi_frame
