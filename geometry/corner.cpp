/*
 * Answers geometric questions about the corner p1-p2-p3: its directions, its angles, and whether
 * other edges or corners meet it at the vertex. Side 1 is to the right of the direction of travel
 * and side 2 to the left, while bend 0 is the inner region of the turn and bend 1 the outer one.
 * The methods translate between the two, and the contact tests compare on which side of a line
 * each direction falls.
 */
#include "geometry/corner.h"

#include <cmath>

namespace Archi_frame {

namespace {

// A quarter turn in the plane, with z kept: (1, 0) becomes (0, 1) for side 2 and (0, -1) for side
// 1.
Archi_point turned_to_side(const Archi_point& d, int side) {
    if (side == 2) return {-d.y(), d.x(), d.z()};
    return {d.y(), -d.x(), d.z()};
}

bool is_zero(const Archi_point& v) {
    return v == Archi_point();
}

} // namespace

Archi_corner::Archi_corner(const Archi_point& p1, const Archi_point& p2, const Archi_point& p3)
    : before_(p1, p2, 0.0), after_(p2, p3, 0.0) {}

Archi_point Archi_corner::tangent() const {
    return (t_in() + t_out()).unit_vector_2d();
}

Archi_point Archi_corner::normal(int side) const {
    return turned_to_side(tangent(), side == 2 ? 2 : 1);
}

// The difference of the two directions points into the bend. Going in along (1, 0) and out along
// (0, 1) gives (-1, 1) scaled to length 1; side 1 gets the opposite.
Archi_point Archi_corner::mitre(int side) const {
    const Archi_point m = (t_out() - t_in()).unit_vector();
    return side == 1 ? -m : m;
}

// True for a right turn. A straight run or a full reversal has no usable mitre or tangent and
// gives false, so it is then handled like a left turn.
bool Archi_corner::turns_to_side_1() const {
    const Archi_point m = mitre(0);
    if (is_zero(m) || is_zero(tangent())) return false;
    return normal(1) == m;
}

int Archi_corner::side_of_bend(int which) const {
    if (turns_to_side_1()) return which == 1 ? 2 : 1;
    return which == 0 ? 2 : 1;
}

// The inverse of `side_of_bend`: in a left turn side 2 is the inner bend 0, in a right turn side 1
// is.
int Archi_corner::bend_of_side(int side) const {
    if (turns_to_side_1()) return side == 2 ? 1 : 0;
    return side == 1 ? 1 : 0;
}

Archi_point Archi_corner::before_normal(int side) const {
    return turned_to_side(t_in(), side == 2 ? 2 : 1);
}

Archi_point Archi_corner::after_normal(int side) const {
    return turned_to_side(t_out(), side == 2 ? 2 : 1);
}

Archi_point Archi_corner::before_normal_of_bend(int which) const {
    return before_normal(side_of_bend(which));
}

Archi_point Archi_corner::after_normal_of_bend(int which) const {
    return after_normal(side_of_bend(which));
}

// Measured between the outgoing direction and the way back along the incoming edge. In along (1,
// 0) and out along (0, 1) gives 90 and 180 degrees, so bend 0 has 90 and bend 1 has 270.
double Archi_corner::angle_of_bend(int which) const {
    const double a = polar_angle(t_out());
    const double b = polar_angle(-t_in());
    double d = std::abs(b - a);
    if ((which == 0 && d > geo_pi) || (which == 1 && d < geo_pi)) d = geo_two_pi - d;
    return d;
}

double Archi_corner::angle(int side) const {
    return angle_of_bend(bend_of_side(side));
}

// The edge must start or end at the vertex, and its direction is taken as leaving it. It is inside
// when it lies on the inner side of both edges. In the left turn from (1, 0) to (0, 1), (-1, 1) is
// inside, and (1, 1) fails against the outgoing edge. An edge that cannot be placed gives false
// for either value of `outside`.
bool Archi_corner::edge_in_bend(const Archi_edge& edge, bool outside) const {
    const Archi_point entry = before_normal_of_bend(0);
    const Archi_point exit = after_normal_of_bend(0);
    Archi_point trajectory;
    if (edge.start() == vertex())
        trajectory = edge.tangent_vector(true);
    else if (edge.end() == vertex())
        trajectory = -edge.tangent_vector(false);
    else
        return false;
    const Archi_point along_entry =
        resolve_direction(trajectory.project_on(entry).unit_vector(), before_, edge);
    const Archi_point along_exit = resolve_direction(trajectory.project_on(exit).unit_vector(), after_, edge);
    if (is_zero(along_entry) || is_zero(along_exit)) return false;
    const bool inside = along_entry == entry && along_exit == exit;
    return outside ? !inside : inside;
}

bool Archi_corner::edge_on_side(const Archi_edge& edge, int side) const {
    return edge_in_bend(edge, bend_of_side(side) != 0);
}

// Decides the side when `e2` runs along `e1` at the vertex and the projection is zero. An arc
// bends towards its centre, so the curvature settles it. With both centres on one side, the
// smaller radius bends more: radii 2 and 5 put `e2` away from the centres. Two straight edges or
// equal arcs give zero.
Archi_point Archi_corner::resolve_direction(Archi_point dir, Archi_edge e1, Archi_edge e2) const {
    if (!is_zero(dir)) return dir;
    const Archi_point& v = vertex();
    if (e1.is_straight() && e2.is_arc()) return (e2.arc_centre() - v).unit_vector();
    if (e1.is_arc() && e2.is_straight()) return (v - e1.arc_centre()).unit_vector();
    if (e1.is_arc() && e2.is_arc()) {
        const Archi_point u1 = (e1.arc_centre() - v).unit_vector();
        const Archi_point u2 = (e2.arc_centre() - v).unit_vector();
        if (u1 != u2) return u2;
        const double r1 = e1.radius(true);
        const double r2 = e2.radius(true);
        if (r2 > r1) return (v - e2.arc_centre()).unit_vector();
        if (r1 > r2) return (e2.arc_centre() - v).unit_vector();
    }
    return {};
}

// Tells touching from crossing: both arms of the corner must lie on the same side of the edge. For
// an edge along x, arms going up-left and up-right both project to (0, 1), so the corner touches.
// Overlapping edges do not count.
bool Archi_corner::touches_edge(const Archi_edge& edge) const {
    if (!edge.contains_point(vertex(), false, point_decimals)) return false;
    if (before_.overlaps(edge) || after_.overlaps(edge)) return false;
    const Archi_point n = turned_to_side(edge.tangent_vector(vertex()), 1);
    const Archi_point entry = resolve_direction((-t_in()).project_on(n).unit_vector(), before_, edge);
    const Archi_point exit = resolve_direction(t_out().project_on(n).unit_vector(), after_, edge);
    return entry == exit;
}

bool Archi_corner::touches_corner(const Archi_corner& other) const {
    if (!same_vertex(other)) return false;
    if (other.before_.overlaps(before_) || other.before_.overlaps(after_) || other.after_.overlaps(before_) ||
        other.after_.overlaps(after_))
        return false;
    // Both edges of the other corner in the same region means it only touches; one in and one out
    // means that it crosses.
    return edge_in_bend(other.before_, false) == edge_in_bend(other.after_, false);
}

bool Archi_corner::vertex_on_edge(const Archi_edge& edge, bool ends) const {
    return edge.contains_point(vertex(), ends, point_decimals);
}

} // namespace Archi_frame
