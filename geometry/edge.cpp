/*
 * Measures, tests, moves, intersects and splits path edges, where a curve is stored as nothing but
 * its chord and a signed sweep. Radius, centre and tangents are worked out again from these two at
 * each call, so moving or turning the chord carries the arc along with no other state to update.
 * Tests on arcs rest on arc_centre and in_sweep, while straight edges mostly fall back on the
 * Archi_geo_line base. intersect hands pairs with an arc to a helper working in a local frame, and
 * split_at orders the resulting points with point_order and shares the sweep among the pieces.
 */
#include "geometry/edge.h"

#include <algorithm>
#include <cmath>

#include "geometry/corner.h"
#include "geometry/path.h"
#include "geometry/plane.h"

namespace Archi_frame {

namespace {

bool is_zero(const Archi_point& v) {
    return v == Archi_point();
}

// A chord whose ends coincide in plan at 8 decimals has no line.
bool is_null_chord(const Archi_geo_line& line) {
    return round_to_decimals(line.end().x() - line.start().x(), line_build_decimals) == 0.0 &&
           round_to_decimals(line.end().y() - line.start().y(), line_build_decimals) == 0.0;
}

// The counter-clockwise angle about centre from the direction of a to that of b, in (0, 2 pi].
double ccw_angle_about(const Archi_point& a, const Archi_point& centre, const Archi_point& b) {
    // Side 1 is right of travel. Coming from a = (1, 0) to a centre at the origin, right is up, so
    // with b = (0, 1) side 1 spans the quarter turn pi / 2 and side 2 the remaining 3 pi / 2.
    return Archi_corner(a, centre, b).angle(1);
}

// The crossings of a line (the straight edge's segment, or its whole line) with an arc, in the frame of the
// line: the farther point along the line first.
void line_with_arc(const Archi_edge& line, const Archi_edge& arc_in, std::vector<Archi_point>& out,
                   bool full) {
    // Without a chord direction the normal used for the frame would divide by zero.
    if (is_null_chord(line)) return;
    const double r = arc_in.radius(true);
    const Archi_plane frame(line.start(), line.Archi_geo_line::normal_vector());
    const Archi_point shift = frame.origin_shift();
    const Archi_matrix to_local = frame.to_local_matrix();
    const Archi_matrix to_world = frame.to_world_matrix();

    // The compound operators on a copy matter here: the binary + and - of Archi_edge return a
    // straight edge and would lose the arc.
    Archi_edge arc = arc_in;
    arc += shift;
    arc *= to_local;
    const Archi_point centre = arc.arc_centre();
    if (std::abs(centre.y()) > r) return;
    Archi_edge local_line = line;
    local_line += shift;
    local_line *= to_local;
    // The foot of the perpendicular from the centre to the line. With the origin moved there the
    // crossings lie at x = h and x = -h: for r = 5 and a centre at (7, 3) in the frame, h = 4 and
    // the crossings are at 11 and 3.
    const Archi_point foot(centre.x(), 0.0, 0.0);
    arc -= foot;
    local_line -= foot;
    const double s = round_to_decimals(local_line.start().x(), point_decimals);
    const double e = round_to_decimals(local_line.end().x(), point_decimals);
    const double cy = arc.arc_centre().y();
    // For a line that touches the circle, rounding can leave cy slightly above r; the clamp keeps
    // the root from becoming NaN.
    const double h = std::sqrt(std::max(0.0, r * r - cy * cy));

    auto take = [&](const Archi_point& candidate) {
        if (!full) {
            // The candidate is rounded like s and e, so a crossing at an end of the segment still
            // counts despite rounding noise.
            const double at = round_to_decimals(candidate.x(), point_decimals);
            if (at < s || at > e || !arc.in_sweep(candidate)) return;
        }
        // Undoes the moves in reverse order: foot, turn, shift.
        out.push_back((candidate + foot) * to_world - shift);
    };
    take(Archi_point(h, 0.0, 0.0));
    // A touching line has h = 0, and the second candidate would repeat the first.
    if (round_to_decimals(h, point_decimals) == 0.0) return;
    take(Archi_point(-h, 0.0, 0.0));
}

// Solves in the same way as line_with_arc, but an equation has no ends: without full only the
// sweep of the arc limits the result.
void arc_with_line_eq(const Archi_edge& arc_in, const Archi_line_eq& eq, std::vector<Archi_point>& out,
                      bool full) {
    if (eq.a == 0.0 && eq.b == 0.0) return;
    const double r = arc_in.radius(true);
    const Archi_point p0 = eq.any_point();
    // The angle of the equation runs counter-clockwise and polar angles run clockwise, hence the
    // minus. q lies one unit along the line from p0.
    const Archi_point q = p0 + Archi_polar(1.0, -eq.angle(), 0.0);
    const Archi_plane frame(p0, q, 2);
    const Archi_point shift = frame.origin_shift();
    const Archi_matrix to_world = frame.to_world_matrix();

    Archi_edge arc = arc_in;
    arc += shift;
    arc *= frame.to_local_matrix();
    const Archi_point centre = arc.arc_centre();
    if (std::abs(centre.y()) > r) return;
    const Archi_point foot(centre.x(), 0.0, 0.0);
    arc -= foot;
    const double cy = arc.arc_centre().y();
    const double h = std::sqrt(std::max(0.0, r * r - cy * cy));

    auto take = [&](const Archi_point& candidate) {
        if (!full && !arc.in_sweep(candidate)) return;
        out.push_back((candidate + foot) * to_world - shift);
    };
    take(Archi_point(h, 0.0, 0.0));
    if (round_to_decimals(h, point_decimals) == 0.0) return;
    take(Archi_point(-h, 0.0, 0.0));
}

void two_arcs(const Archi_edge& a_in, const Archi_edge& b_in, std::vector<Archi_point>& out, bool full) {
    // Arcs over one chord meet at its ends, whichever way each runs. Answering before the centre
    // test also gives two equal arcs their ends, where the test for concentric circles would give
    // nothing.
    if (static_cast<const Archi_geo_line&>(a_in) == static_cast<const Archi_geo_line&>(b_in)) {
        out.push_back(a_in.start());
        out.push_back(a_in.end());
        return;
    }
    const Archi_point c1 = a_in.arc_centre();
    const Archi_point c2 = b_in.arc_centre();
    // Concentric circles meet nowhere or all along; a common stretch is what overlaps reports.
    if (c1.equal_2d(c2, point_decimals)) return;
    const double r1 = a_in.radius(true);
    const double r2 = b_in.radius(true);
    const Archi_plane frame(c1, Archi_geo_line(c1, c2).normal_vector());
    const Archi_point shift = frame.origin_shift();
    const Archi_matrix to_local = frame.to_local_matrix();
    const Archi_matrix to_world = frame.to_world_matrix();

    Archi_edge a = a_in;
    a += shift;
    a *= to_local;
    Archi_edge b = b_in;
    b += shift;
    b *= to_local;
    // The first centre is the origin of the frame and the second lies on its x axis, so this x is
    // the distance between the centres.
    const double d = b.arc_centre().x();
    // Below the difference of the radii one circle lies inside the other; above their sum they lie
    // apart.
    if (std::abs(r1 - r2) > d || d > r1 + r2) return;
    // Subtracting the two circle equations leaves the x of their common chord: r1 = 3, r2 = 4 and
    // d = 5 give x = (9 - 16 + 25) / 10 = 1.8 and y = 2.4. d cannot be 0, since equal centres have
    // returned above.
    const double x = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double y = std::sqrt(std::max(0.0, r1 * r1 - x * x));

    auto take = [&](const Archi_point& candidate) {
        if (!full && (!a.in_sweep(candidate) || !b.in_sweep(candidate))) return;
        out.push_back(candidate * to_world - shift);
    };
    take(Archi_point(x, y, 0.0));
    // With x at r1 the circles touch on the axis and the mirrored candidate would be the same
    // point.
    if (round_to_decimals(x - r1, point_decimals) == 0.0) return;
    take(Archi_point(x, -y, 0.0));
}

} // namespace

// ---- construction and comparison ----

Archi_edge& Archi_edge::operator=(const Archi_geo_line& line) {
    // Assigning an edge's own base part to it changes nothing, so the arc angle survives in that
    // case.
    if (static_cast<const Archi_geo_line*>(this) == &line) return *this;
    Archi_geo_line::operator=(line);
    arc_angle_ = 0.0;
    return *this;
}

// Since the chord may match in either order but the angle keeps its sign, a straight edge equals
// its reversed copy and an arc does not.
bool Archi_edge::operator==(const Archi_edge& o) const {
    return round_to_decimals(arc_angle_ - o.arc_angle_, point_decimals) == 0.0 &&
           Archi_geo_line::operator==(o);
}

void Archi_edge::set_arc_angle(double angle) {
    // fmod keeps the sign, so the direction of travel survives: 5 pi / 2 becomes pi / 2 and -5 pi
    // / 2 becomes -pi / 2. A whole turn becomes 0 and thus a straight edge.
    arc_angle_ = std::fmod(angle, geo_two_pi);
}

bool Archi_edge::is_straight() const {
    // The constructor stores angles unreduced, so whole turns are taken off here too before the
    // test.
    return round_to_decimals(std::fmod(arc_angle_, geo_two_pi), point_decimals) == 0.0;
}

bool Archi_edge::is_arc() const {
    return !is_straight();
}

// ---- measures ----

double Archi_edge::radius(bool absolute) const {
    // A zero sweep would put sin 0 in the divisor.
    if (is_straight()) return 0.0;
    const double theta = absolute ? std::abs(arc_angle_) : arc_angle_;
    // Half the chord over the sine of half the sweep: a chord of 2 with sweep pi / 2 gives 1 /
    // sin(pi / 4) = 1.414.
    return (Archi_geo_line::length() / 2.0) / std::sin(theta / 2.0);
}

Archi_point Archi_edge::arc_centre() const {
    const Archi_point middle = midpoint();
    const double chord = Archi_geo_line::length();
    // Coincident ends have no chord normal; the circle shrinks to the midpoint.
    if (is_straight() || chord == 0.0) return middle;
    double d = 0.0;
    // At a half circle the centre is the chord's midpoint, and the tangent has a pole there, so d
    // stays 0.
    if (!equal_to_decimals(std::abs(arc_angle_), geo_pi, half_circle_decimals))
        d = (chord / 2.0) / std::tan(arc_angle_ / 2.0);
    // The normal points right, to the bulge of a positive arc, so its centre lies left of the
    // chord. From (0, 0) to (2, 0) with sweep pi / 2, d = 1 and the centre is (1, 1). Past a half
    // circle the tangent turns negative and the centre crosses to the bulge side; a negative sweep
    // mirrors all this.
    return middle - Archi_geo_line::normal_vector() * d;
}

double Archi_edge::length() const {
    if (is_straight()) return Archi_geo_line::length();
    return radius(true) * std::abs(arc_angle_);
}

double Archi_edge::segment_area() const {
    if (is_straight()) return 0.0;
    const double r = radius(true);
    const double sector = r * r * std::abs(arc_angle_) / 2.0;
    // In a half circle the chord passes through the centre, so there is no triangle to take off or
    // add.
    if (round_to_decimals(std::fmod(arc_angle_, geo_pi), point_decimals) == 0.0) return sector;
    const double half_chord = Archi_geo_line::length() / 2.0;
    const double h = half_chord / std::abs(std::tan(arc_angle_ / 2.0));
    // half_chord * h is the triangle between chord and centre. Up to a half circle it belongs to
    // the sector but not to the segment; beyond, the centre lies inside the segment and the
    // triangle is added. Chord 2 with sweep pi / 2: 1.571 - 1 = 0.571.
    return std::abs(arc_angle_) <= geo_pi ? sector - half_chord * h : sector + half_chord * h;
}

Archi_rect Archi_edge::bounding_rect() const {
    Archi_rect box(start(), end());
    if (is_straight()) return box;
    // The centre and the end directions once, for all four axis tests.
    const Archi_point c = arc_centre();
    const double r = radius(true);
    const Archi_polar s(start() - c);
    const Archi_polar e(end() - c);
    // The axis directions' own polar values: c + d - c could round off the axis and wrap past 2 pi.
    static const Archi_point directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    static const Archi_polar direction_polars[] = {Archi_polar(directions[0]), Archi_polar(directions[1]),
                                                   Archi_polar(directions[2]), Archi_polar(directions[3])};
    // Besides its ends, an arc can reach furthest only where its circle is extreme along an axis,
    // and only if the sweep passes there. From (0, 0) to (2, 0) with sweep pi / 2 only the
    // downward direction holds, which adds (1, -0.414).
    for (int k = 0; k < 4; ++k)
        if (sweep_holds(s, e, direction_polars[k])) box.add_point(c + directions[k] * r);
    return box;
}

bool Archi_edge::in_sweep(const Archi_point& p) const {
    const Archi_point c = arc_centre();
    return sweep_holds(Archi_polar(start() - c), Archi_polar(end() - c), Archi_polar(p - c));
}

bool Archi_edge::sweep_holds(const Archi_polar& s, const Archi_polar& e, const Archi_polar& t) const {
    // Polar angles grow clockwise, so a counter-clockwise arc runs from its start through falling
    // angles. Swapping the ends gives is_between the range in clockwise order for both kinds of
    // arc.
    if (arc_angle_ > 0.0) return t.is_between(e, s);
    return t.is_between(s, e);
}

// ---- directions ----

Archi_point Archi_edge::tangent_vector(const Archi_point& p) const {
    if (is_straight()) return unit_vector_2d();
    const Archi_point u = Archi_geo_line(arc_centre(), p).unit_vector();
    // The outward direction turned right is clockwise travel: at the rightmost point (1, 0) it
    // gives (0, -1). Counter-clockwise travel is the opposite.
    Archi_point t(u.y(), -u.x(), 0.0);
    if (arc_angle_ > 0.0) t = -t;
    return t.unit_vector_2d();
}

Archi_point Archi_edge::tangent_vector(bool at_start) const {
    return tangent_vector(at_start ? start() : end());
}

Archi_point Archi_edge::normal_vector(const Archi_point& p) const {
    if (is_straight()) return Archi_geo_line::normal_vector();
    Archi_point n = Archi_geo_line(arc_centre(), p).unit_vector();
    // Outward is to the right of counter-clockwise travel; on a clockwise arc the right side faces
    // the centre.
    if (arc_angle_ < 0.0) n = -n;
    return n;
}

Archi_point Archi_edge::normal_vector(bool at_start) const {
    return normal_vector(at_start ? start() : end());
}

// ---- point and edge tests ----

bool Archi_edge::contains_point(const Archi_point& p, bool ends, int decimals) const {
    // A straight edge ignores the decimals argument and tests with line_test_decimals; it counts
    // only for the distance to an arc's circle.
    if (is_straight()) return Archi_geo_line::contains(p, ends, line_test_decimals);
    if (p == start() || p == end()) return ends;
    const Archi_point c = arc_centre();
    return round_to_decimals(p.distance_2d(c) - radius(true), decimals) == 0.0 && in_sweep(p);
}

bool Archi_edge::bulge_contains(const Archi_point& p, bool ends) const {
    if (p.equal_2d(start(), point_decimals) || p.equal_2d(end(), point_decimals)) return ends;
    if (is_straight()) return Archi_geo_line::contains(p, true, line_test_decimals);
    // Beyond the circle p cannot be between chord and arc. Inside it, only the side of the chord
    // is left to decide, also for arcs longer than a half circle.
    if (round_to_decimals(radius(true) - p.distance_2d(arc_centre()), point_decimals) < 0.0) return false;
    Archi_point bulge_side = Archi_geo_line::normal_vector();
    if (arc_angle_ < 0.0) bulge_side = -bulge_side;
    bulge_side.z() = 0.0;
    // The part of p's offset across the chord must point to the bulge or vanish, which means p is
    // on the chord's line. For the arc from (0, 0) to (2, 0) with sweep pi / 2, (1, -0.2) passes
    // and (1, 0.2) fails.
    const Archi_point across = (p - start()).project_on(bulge_side).unit_vector();
    return across == bulge_side || is_zero(across);
}

bool Archi_edge::contains(const Archi_edge& o) const {
    if (is_straight() && o.is_straight())
        return Archi_geo_line::contains(static_cast<const Archi_geo_line&>(o));
    if (!is_arc() || !o.is_arc()) return false;
    const Archi_point c = arc_centre();
    if (c != o.arc_centre()) return false;
    const double r = radius(true);
    if (!equal_to_decimals(r, o.radius(true), point_decimals)) return false;
    if (!contains_point(o.start(), true, point_decimals) || !contains_point(o.end(), true, point_decimals))
        return false;
    // The circle point opposite the middle of this arc tells whether o runs inside this arc or round the
    // rest of the circle.
    const Archi_point u = unit_vector();
    const Archi_point left(-u.y(), u.x(), 0.0);
    // A counter-clockwise arc has its middle right of the chord, so the opposite point is to the
    // left of the centre; a clockwise arc has them the other way round.
    const double s = is_clockwise() ? -1.0 : 1.0;
    const Archi_point opposite = c + left * (r * s);
    return !o.contains_point(opposite, true, point_decimals);
}

bool Archi_edge::overlaps(const Archi_edge& o) const {
    if (is_straight() && o.is_straight()) return Archi_geo_line::overlaps(o, line_test_decimals);
    if (!is_arc() || !o.is_arc()) return false;
    if (arc_centre() != o.arc_centre()) return false;
    if (radius(true) != o.radius(true)) return false;
    if (contains(o) || o.contains(*this)) return true;
    // When neither arc holds the other, a common stretch must have an end of o strictly inside
    // this arc, so testing the ends of o is enough.
    return contains_point(o.start(), false, point_decimals) || contains_point(o.end(), false, point_decimals);
}

bool Archi_edge::is_parallel(const Archi_edge& o) const {
    if (is_arc() != o.is_arc()) return false;
    if (is_straight()) return Archi_geo_line::is_parallel(o);
    return arc_centre() == o.arc_centre();
}

// ---- moves ----

Archi_edge& Archi_edge::operator+=(const Archi_point& v) {
    Archi_geo_line::operator+=(v);
    return *this;
}

Archi_edge& Archi_edge::operator-=(const Archi_point& v) {
    Archi_geo_line::operator-=(v);
    return *this;
}

Archi_edge& Archi_edge::operator*=(const Archi_matrix& m) {
    Archi_geo_line::operator*=(m);
    return *this;
}

Archi_edge Archi_edge::operator*(const Archi_matrix& m) const {
    Archi_edge result = *this;
    result *= m;
    return result;
}

Archi_edge Archi_edge::operator+(const Archi_point& v) const {
    // Unlike +=, which keeps the sweep, the sum is built with angle 0.
    return {start() + v, end() + v, 0.0};
}

Archi_edge Archi_edge::operator-(const Archi_point& v) const {
    return {start() - v, end() - v, 0.0};
}

void Archi_edge::reverse() {
    Archi_geo_line::reverse();
    // The same curve travelled backwards turns the other way; without the sign change the bulge
    // would jump to the other side of the chord.
    arc_angle_ = -arc_angle_;
}

void Archi_edge::round(int decimals) {
    Archi_geo_line::round(decimals);
    arc_angle_ = round_to_decimals(arc_angle_, decimals);
}

void Archi_edge::set_radius(double r) {
    if (r == 0.0) {
        arc_angle_ = 0.0;
        return;
    }
    // The arc sine yields at most a quarter turn either way, so the sweep stays within a half
    // circle; a negative r gives a clockwise arc. Chord 2 and r = 2 give 2 asin(0.5) = pi / 3. The
    // clamp keeps the argument in the arc sine's domain.
    const double ratio = std::clamp((Archi_geo_line::length() / 2.0) / r, -1.0, 1.0);
    arc_angle_ = 2.0 * std::asin(ratio);
}

void Archi_edge::set_arc_through(const Archi_point& p, int turning) {
    // With 0 the edge's present direction supplies the code; a straight edge has none and is left
    // alone.
    if (turning == 0) {
        if (is_straight()) return;
        turning = is_clockwise() ? 1 : 2;
    }
    arc_angle_ = Archi_corner(start(), p, end()).angle(turning == 1 ? 2 : 1);
}

double Archi_edge::angle_at(const Archi_point& p, int side) const {
    double angle = Archi_corner(start(), p, end()).angle(side == 2 ? 1 : 2);
    if (is_clockwise()) angle -= geo_two_pi;
    return angle;
}

// ---- intersection and splitting ----

void Archi_edge::intersect(const Archi_edge& o, std::vector<Archi_point>& out, bool full) const {
    out.clear();
    const bool this_straight = is_straight();
    const bool other_straight = o.is_straight();
    if (this_straight && other_straight) {
        // Parallel lines, crossings off a segment and edges without length arrive as exceptions
        // and leave out empty. Overlapping collinear segments therefore give no point either;
        // overlaps detects those.
        try {
            if (full)
                out.push_back(Archi_line_eq(*this).intersection(Archi_line_eq(o)));
            else
                out.push_back(Archi_geo_line::intersection(static_cast<const Archi_geo_line&>(o)));
        } catch (const Geometry_err&) {
        }
        return;
    }
    if (this_straight) {
        line_with_arc(*this, o, out, full);
        return;
    }
    if (other_straight) {
        // The helper wants the straight edge first, so the points then follow o and not this edge.
        // A caller that needs them along this edge must sort them, as split_at does.
        line_with_arc(o, *this, out, full);
        return;
    }
    two_arcs(*this, o, out, full);
}

void Archi_edge::intersect(const Archi_line_eq& eq, std::vector<Archi_point>& out, bool full) const {
    out.clear();
    if (is_arc()) {
        arc_with_line_eq(*this, eq, out, full);
        return;
    }
    try {
        // Here too the equation is unbounded, and full only decides whether this edge is taken as
        // its whole line.
        if (full)
            out.push_back(eq.intersection(Archi_line_eq(*this)));
        else
            out.push_back(eq.segment_intersection(start(), end()));
    } catch (const Geometry_err&) {
    }
}

bool Archi_edge::intersects(const Archi_edge& o, bool full) const {
    std::vector<Archi_point> points;
    intersect(o, points, full);
    return !points.empty();
}

Archi_path Archi_edge::split_at(const Archi_edge& o) const {
    Archi_path path(5);
    const Archi_point c = arc_centre();
    const bool straight = is_straight();
    std::vector<Archi_point> points;
    intersect(o, points, false);

    auto remove_first_equal = [&points](const Archi_point& p) {
        // Line crossings come with z = 0 and point equality compares z, so the end is flattened
        // before the search.
        const Archi_point flat(p.x(), p.y(), 0.0);
        const auto found = std::find(points.begin(), points.end(), flat);
        if (found != points.end()) points.erase(found);
    };
    // A meeting point at either end would make a piece of no length. The start is put back in
    // front after sorting, and the end is added last.
    remove_first_equal(start());
    remove_first_equal(end());
    std::sort(points.begin(), points.end(), point_order(*this));
    points.insert(points.begin(), start());

    for (std::size_t i = 0; i < points.size(); ++i) {
        const Archi_point& next = (i + 1 < points.size()) ? points[i + 1] : end();
        double piece = 0.0;
        if (!straight) {
            // The angle from one point to the next is counter-clockwise and positive; taking off 2
            // pi gives the clockwise sweep. A clockwise quarter turn measures 3 pi / 2 and becomes
            // -pi / 2.
            piece = ccw_angle_about(points[i], c, next);
            if (is_clockwise()) piece -= geo_two_pi;
        }
        path.add_point(Archi_path_point(points[i], piece, 0), -1, false);
    }
    path.add_point(end(), -1, false);
    return path;
}

Archi_path Archi_edge::split_at(const Archi_point& p) const {
    Archi_path path(5);
    // On an arc the test accepts points between chord and arc as well, and p becomes the middle
    // vertex unmoved.
    if (bulge_contains(p, true) && p != start() && p != end()) {
        path.add_point(Archi_path_point(start(), sweep_between(start(), p), 0), -1, false);
        path.add_point(Archi_path_point(p, sweep_between(p, end()), 0), -1, false);
        path.add_point(end(), -1, false);
        return path;
    }
    path.add_point(start(), -1, false);
    path.add_point(end(), -1, false);
    return path;
}

double Archi_edge::sweep_between(const Archi_point& a_in, const Archi_point& b_in) const {
    if (!bulge_contains(a_in, true) || !bulge_contains(b_in, true)) return 0.0;
    if (is_straight() || a_in == b_in) return 0.0;
    Archi_point a = a_in;
    Archi_point b = b_in;
    // For points less than half a turn apart, the tangents add up to the direction from the
    // earlier to the later one. If the chord from a to b disagrees, the points came in reverse and
    // are swapped.
    const Archi_point t = (tangent_vector(a) + tangent_vector(b)).unit_vector();
    if (t != Archi_geo_line(a, b).unit_vector()) std::swap(a, b);
    double angle = ccw_angle_about(a, arc_centre(), b);
    // Gives the piece the same sign as this edge.
    if (is_clockwise()) angle -= geo_two_pi;
    return angle;
}

// ---- point_order ----

Archi_edge::point_order::point_order(const Archi_edge& edge)
    : centre_(edge.arc_centre()), start_(edge.start()), straight_(edge.is_straight()),
      clockwise_(edge.is_clockwise()) {}

double Archi_edge::point_order::key(const Archi_point& p) const {
    if (straight_) return p.distance_2d(start_);
    // The angle from the start is measured about the centre in the direction of travel, so it
    // grows along the arc whichever way it turns.
    return Archi_corner(start_, centre_, p).angle(clockwise_ ? 2 : 1);
}

bool Archi_edge::point_order::operator()(const Archi_point& a, const Archi_point& b) const {
    // A strict comparison, as std::sort requires: points with equal keys are not ordered before
    // each other.
    return key(b) > key(a);
}

} // namespace Archi_frame
