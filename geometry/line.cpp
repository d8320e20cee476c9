/*
 * Does plan geometry on infinite lines, held as the coefficients of a x + b y + c = 0, and on
 * segments between two points. To cross segments, one is turned into an equation, the crossing is
 * solved, and the rectangles over the segments' ends decide whether it counts. Failures travel as
 * exceptions: Bad_line for a line without direction, No_intersect_err for parallel lines or a
 * crossing off a segment. intersects and is_in_angle turn them into false, and the other methods
 * let them reach the caller.
 */
#include "geometry/line.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/rect.h"

namespace Archi_frame {

// ---- Archi_line_eq ----

Archi_line_eq::Archi_line_eq(const Archi_point& p1, const Archi_point& p2) {
    const double dx = round_to_decimals(p2.x() - p1.x(), line_build_decimals);
    const double dy = round_to_decimals(p1.y() - p2.y(), line_build_decimals);
    if (dx == 0.0 && dy == 0.0) throw Bad_line();
    // The signs of a and b keep the direction from p1 to p2, which angle() reads back. (0, 0) to
    // (2, 1) gives dx = 2, dy = -1, so a = 0.5 and b = -1; the reverse gives -0.5 and 1. Lines
    // along an axis get 0 and 1 or -1, since one reciprocal does not exist.
    if (dx != 0.0 && dy != 0.0) {
        a = 1.0 / dx;
        b = 1.0 / dy;
    } else if (dy == 0.0) {
        a = 0.0;
        b = -dx / std::abs(dx);
    } else {
        a = -dy / std::abs(dy);
        b = 0.0;
    }
    c = -a * p1.x() - b * p1.y();
}

Archi_line_eq::Archi_line_eq(const Archi_geo_line& line) : Archi_line_eq(line.start(), line.end()) {}

double Archi_line_eq::angle() const {
    const double t = (b != 0.0) ? std::atan(a / -b) : geo_pi / 2.0;
    // The arc tangent covers only a half turn. A negative a, or b > 0 on a horizontal line, marks
    // travel to the left or straight down and adds the other half, so the result is the
    // counter-clockwise direction from 0 up to 2 pi.
    if (a < 0.0 || (a == 0.0 && b > 0.0)) return t + geo_pi;
    if (t < 0.0) return t + geo_two_pi;
    return t;
}

bool Archi_line_eq::is_parallel(const Archi_line_eq& o) const {
    // The same line can carry coefficients of different size, so this one is scaled to the other
    // before comparing. With an a of 0 on either side there is no ratio and the values are
    // compared as they are.
    const double k = (a != 0.0 && o.a != 0.0) ? std::abs(o.a / a) : 1.0;
    if (!equal_to_decimals(std::abs(k * a), std::abs(o.a), line_test_decimals) ||
        !equal_to_decimals(std::abs(k * b), std::abs(o.b), line_test_decimals))
        return false;
    if (a == 0.0) return true;
    // The absolute values above also match mirrored slopes: (0.5, -1) and (0.5, 1) pass them, but
    // b / a is -2 against 2.
    return equal_to_decimals(b / a, o.b / o.a, line_test_decimals);
}

bool Archi_line_eq::coefficients_swapped(const Archi_line_eq& o) const {
    // perpendicular_through swaps a and b and negates one, so signs are ignored here. The sizes
    // are compared unscaled, which makes the answer depend on how the two equations were built.
    return round_to_decimals(std::abs(o.a) - std::abs(b), line_test_decimals) == 0.0 &&
           round_to_decimals(std::abs(o.b) - std::abs(a), line_test_decimals) == 0.0;
}

bool Archi_line_eq::contains(const Archi_point& p) const {
    // The line's x at the height of p and its y at the abscissa of p must both agree with p. A
    // coordinate that the line leaves free is taken from p and always agrees.
    const double x = (a != 0.0) ? (-b * p.y() - c) / a : p.x();
    const double y = (b != 0.0) ? (-a * p.x() - c) / b : p.y();
    return equal_to_decimals(p.x(), x, line_test_decimals) && equal_to_decimals(p.y(), y, line_test_decimals);
}

Archi_side Archi_line_eq::side_of(const Archi_point& p) const {
    double line_coordinate;
    double point_coordinate;
    if (a != 0.0) {
        line_coordinate = (-b * p.y() - c) / a;
        point_coordinate = p.x();
    } else {
        if (b == 0.0) throw Bad_line();
        line_coordinate = -c / b;
        point_coordinate = p.y();
    }
    if (equal_to_decimals(line_coordinate, point_coordinate, line_build_decimals)) return side_none;
    // Side 1 is towards smaller x, or below a horizontal line. It does not depend on the line's
    // direction, so reversing the line leaves the answer unchanged.
    return line_coordinate > point_coordinate ? side_1 : side_2;
}

Archi_point Archi_line_eq::intersection(const Archi_line_eq& o) const {
    // Must come first: the divisor below is 0 for parallel lines.
    if (is_parallel(o)) throw No_intersect_err();
    const double y = (a * o.c - c * o.a) / (b * o.a - a * o.b);
    // x comes from an equation whose a is not 0. Both cannot be 0 here, as two horizontal lines
    // are parallel and have thrown.
    const double x = (a != 0.0) ? (-b * y - c) / a : (-o.b * y - o.c) / o.a;
    return {x, y, 0.0};
}

Archi_point Archi_line_eq::segment_intersection(const Archi_point& p1, const Archi_point& p2) const {
    const Archi_point crossing = intersection(Archi_line_eq(p1, p2));
    // The crossing already lies on the line through p1 and p2, so being inside the rectangle over
    // them means being on the segment.
    if (!Archi_rect(p1, p2).contains(crossing)) throw No_intersect_err();
    return crossing;
}

Archi_line_eq Archi_line_eq::perpendicular_through(const Archi_point& p) const {
    // (b, -a) is (a, b) turned a quarter; c is then chosen so that p satisfies the equation.
    return {b, -a, -b * p.x() + a * p.y()};
}

Archi_line_eq Archi_line_eq::parallel_through(const Archi_point& p) const {
    return {a, b, -a * p.x() - b * p.y()};
}

Archi_point Archi_line_eq::point_at(const Archi_point& p, double d) const {
    const double t = angle();
    // A positive d moves against the direction of angle(): on a line running right, (5, 0) with d
    // = 2 gives (3, 0). p is not projected first, so from a point off the line the result is off
    // it too.
    return {p.x() - d * std::cos(t), p.y() - d * std::sin(t), 0.0};
}

Archi_point Archi_line_eq::any_point() const {
    // A vertical line has no crossing with the y axis, so its crossing with the x axis is used.
    if (b == 0.0) return {-c / a, 0.0, 0.0};
    return {0.0, -c / b, 0.0};
}

bool is_in_angle(const Archi_point& p, const Archi_point& a, const Archi_point& apex, const Archi_point& b) {
    double angle_a;
    double angle_b;
    double angle_p;
    try {
        angle_a = Archi_line_eq(apex, a).angle();
        angle_b = Archi_line_eq(apex, b).angle();
        angle_p = Archi_line_eq(apex, p).angle();
    } catch (const Geometry_err&) {
        // One of the points coincides with the apex and has no direction.
        return false;
    }
    // The range runs counter-clockwise from a to b. When a has the larger angle it passes through
    // 0: from 350 to 10 degrees, 5 degrees passes by the second test and 355 by the first.
    if (angle_a > angle_b) return angle_p >= angle_a || angle_p <= angle_b;
    return angle_a <= angle_p && angle_p <= angle_b;
}

// ---- Archi_geo_line ----

void Archi_geo_line::reverse() {
    std::swap(start_, end_);
}

Archi_geo_line& Archi_geo_line::operator+=(const Archi_point& v) {
    start_ += v;
    end_ += v;
    return *this;
}

Archi_geo_line Archi_geo_line::operator+(const Archi_point& v) const {
    Archi_geo_line result = *this;
    result += v;
    return result;
}

Archi_geo_line& Archi_geo_line::operator-=(const Archi_point& v) {
    start_ -= v;
    end_ -= v;
    return *this;
}

Archi_geo_line Archi_geo_line::operator-(const Archi_point& v) const {
    Archi_geo_line result = *this;
    result -= v;
    return result;
}

Archi_geo_line& Archi_geo_line::operator*=(const Archi_matrix& m) {
    start_ *= m;
    end_ *= m;
    return *this;
}

Archi_geo_line Archi_geo_line::operator*(const Archi_matrix& m) const {
    Archi_geo_line result = *this;
    result *= m;
    return result;
}

void Archi_geo_line::round(int n) {
    start_.round(n);
    end_.round(n);
}

bool Archi_geo_line::operator==(const Archi_geo_line& o) const {
    return (start_ == o.start_ && end_ == o.end_) || (start_ == o.end_ && end_ == o.start_);
}

bool Archi_geo_line::same_ends_2d(const Archi_geo_line& o) const {
    return (start_.equal_2d(o.start_, point_decimals) && end_.equal_2d(o.end_, point_decimals)) ||
           (start_.equal_2d(o.end_, point_decimals) && end_.equal_2d(o.start_, point_decimals));
}

double Archi_geo_line::get_min(Archi_axis axis) const {
    if (axis != Archi_axis::x && axis != Archi_axis::y && axis != Archi_axis::z) return 0.0;
    return std::min(start_[axis], end_[axis]);
}

double Archi_geo_line::get_max(Archi_axis axis) const {
    if (axis != Archi_axis::x && axis != Archi_axis::y && axis != Archi_axis::z) return 0.0;
    return std::max(start_[axis], end_[axis]);
}

double Archi_geo_line::length() const {
    return (end_ - start_).length_2d();
}

Archi_point Archi_geo_line::unit_vector() const {
    // The divisor is the length in plan, so ends that coincide in plan leave nothing to divide by;
    // callers must rule that out.
    return (end_ - start_) / length();
}

Archi_point Archi_geo_line::unit_vector_2d() const {
    return (end_ - start_).unit_vector_2d();
}

Archi_point Archi_geo_line::normal_vector() const {
    const Archi_point u = unit_vector();
    // The direction turned right: travel along (1, 0) gives (0, -1). Archi_edge relies on this
    // side for the bulge of its arcs.
    return {u.y(), -u.x(), 0.0};
}

Archi_point Archi_geo_line::midpoint() const {
    return start_ + (end_ - start_) / 2.0;
}

void Archi_geo_line::extend(double d) {
    // d is a distance in plan, and a negative d shortens the line.
    end_ += unit_vector() * d;
}

bool Archi_geo_line::is_horizontal() const {
    return round_to_decimals(start_.y() - end_.y(), segment_angle_decimals) == 0.0;
}

bool Archi_geo_line::is_vertical() const {
    return round_to_decimals(start_.x() - end_.x(), segment_angle_decimals) == 0.0;
}

bool Archi_geo_line::is_parallel(const Archi_geo_line& o) const {
    return (end_ - start_).is_parallel(o.end_ - o.start_);
}

bool Archi_geo_line::is_perpendicular(const Archi_geo_line& o) const {
    const double phi1 = polar_angle(end_ - start_);
    const double phi2 = polar_angle(o.end_ - o.start_);
    // Removing half turns makes a line and its reverse equal. Directions of 10 and 280 degrees
    // become 10 and 100, which differ by the required 90.
    const double d = std::abs(std::fmod(phi1, geo_pi) - std::fmod(phi2, geo_pi)) - geo_pi / 2.0;
    return round_to_decimals(d, segment_angle_decimals) == 0.0;
}

bool Archi_geo_line::is_collinear(const Archi_geo_line& o) const {
    // The connecting line must have a length to have a direction, so if the lines meet end to
    // start it runs to the other end of o. Parallel lines side by side fail on it.
    const Archi_geo_line connecting(end_, end_ == o.start_ ? o.end_ : o.start_);
    return is_parallel(o) && is_parallel(connecting);
}

bool Archi_geo_line::contains(const Archi_point& p, bool ends) const {
    if (p == start_ || p == end_) return ends;
    const Archi_polar segment(end_ - start_);
    const Archi_polar point(p - start_);
    // This form compares directions from the start, so the offset it tolerates grows with the
    // distance from there; the form with n compares the offset itself.
    return round_to_decimals(segment.angle - point.angle, segment_angle_decimals) == 0.0 &&
           segment.radius >= point.radius;
}

bool Archi_geo_line::contains(const Archi_point& p, bool ends, int n) const {
    if (p.equal_2d(start_, point_decimals) || p.equal_2d(end_, point_decimals)) return ends;
    // Turning the segment onto the x axis makes y the offset from the line and x the position
    // along it. For (0, 0) to (0, 4), the point (0, 1) lands at x = 1, within 0 to 4.
    const Archi_matrix turn = Archi_matrix::rotation(-polar_angle(end_ - start_));
    const Archi_point turned_end = (end_ - start_) * turn;
    const Archi_point turned_p = (p - start_) * turn;
    if (round_to_decimals(turned_p.y(), n) != 0.0) return false;
    const double xp = round_to_decimals(turned_p.x(), point_decimals);
    const double xe = round_to_decimals(turned_end.x(), point_decimals);
    return 0.0 <= xp && xp <= xe;
}

bool Archi_geo_line::contains(const Archi_geo_line& o) const {
    return contains(o.start_, true, line_test_decimals) && contains(o.end_, true, line_test_decimals);
}

bool Archi_geo_line::overlaps(const Archi_geo_line& o, int n) const {
    if (!is_parallel(o)) return false;
    if (contains(o.start_, false, n) || contains(o.end_, false, n) || o.contains(start_, false, n) ||
        o.contains(end_, false, n))
        return true;
    // Lines with the same ends hold no end strictly inside one another, so the tests above miss
    // them.
    return same_ends_2d(o);
}

bool Archi_geo_line::overlap(const Archi_geo_line& o, Archi_geo_line& out) const {
    if (!is_parallel(o)) return false;
    // The two containment cases come first, since the partial case below expects each line to have
    // an end inside the other.
    if (o.contains(*this)) {
        out = *this;
        return true;
    }
    if (contains(o)) {
        out = o;
        return true;
    }
    // The common part runs from an end of o inside this line to an end of this line inside o: 0 to
    // 4 and 3 to 6 give 3 to 4. Lines that only touch at an end have no such point and fail. Use
    // out only after true, as its start may already have been set.
    if (contains(o.start_, false, line_test_decimals))
        out.start_ = o.start_;
    else if (contains(o.end_, false, line_test_decimals))
        out.start_ = o.end_;
    else
        return false;
    if (o.contains(start_, false, line_test_decimals))
        out.end_ = start_;
    else if (o.contains(end_, false, line_test_decimals))
        out.end_ = end_;
    else
        return false;
    return true;
}

bool Archi_geo_line::join(const Archi_geo_line& o, Archi_geo_line& out) const {
    if (!is_parallel(o)) return false;
    int count = 0;
    for (const Archi_point* p : {&o.start_, &o.end_})
        if (contains(*p, true, line_test_decimals)) ++count;
    for (const Archi_point* p : {&start_, &end_})
        if (o.contains(*p, true, line_test_decimals)) ++count;
    // Touching lines share one end, which counts once from each side, and a contained line brings
    // both its ends. Across a gap nothing counts: 0 to 4 and 5 to 7 stay apart.
    if (count < 2) return false;
    std::array<Archi_point, 4> points = {start_, end_, o.start_, o.end_};
    // The outermost of the four points become the new ends. Their direction follows the ordering
    // and not this line: (0, 0)-(0, 4) joined with (0, 4)-(0, 6) gives (0, 6)-(0, 0).
    std::sort(points.begin(), points.end(), point_order(start_));
    out = Archi_geo_line(points.front(), points.back());
    return true;
}

Archi_point Archi_geo_line::intersection(const Archi_geo_line& o) const {
    const Archi_point crossing = Archi_line_eq(o).segment_intersection(start_, end_);
    // segment_intersection has limited the crossing to this segment only; o entered as an
    // unbounded line and needs its own test.
    if (!Archi_rect(o.start_, o.end_).contains(crossing)) throw No_intersect_err();
    return crossing;
}

Archi_point Archi_geo_line::intersection(const Archi_line_eq& eq) const {
    return eq.segment_intersection(start_, end_);
}

bool Archi_geo_line::intersects(const Archi_geo_line& o) const {
    try {
        // Parallel lines throw here and so answer false, even when they overlap.
        const Archi_point crossing = Archi_line_eq(*this).segment_intersection(o.start_, o.end_);
        return Archi_rect(start_, end_).contains(crossing);
    } catch (const Geometry_err&) {
        return false;
    }
}

double Archi_geo_line::distance_to(const Archi_point& p) const {
    const Archi_line_eq eq(*this);
    const Archi_line_eq through_start = eq.perpendicular_through(start_);
    const Archi_line_eq through_end = eq.perpendicular_through(end_);
    const Archi_side side_start = through_start.side_of(p);
    // The perpendiculars at the two ends bound a strip. A point on the same side of both is
    // outside it, so an end is nearest. For (0, 0) to (4, 0), the point (7, 4) lies beyond the end
    // and is 5 away, while (2, 3) falls inside and is 3 away.
    if (side_start == through_end.side_of(p)) {
        // If p is on the side of the start's perpendicular where the end lies, it is past the end;
        // otherwise it is before the start.
        const Archi_point& nearer = (through_start.side_of(end_) == side_start) ? end_ : start_;
        return p.distance(nearer);
    }
    const Archi_point foot = eq.intersection(eq.perpendicular_through(p));
    return p.distance_2d(foot);
}

// ---- point_order ----

bool point_order::operator()(Archi_point p, Archi_point q) const {
    auto signed_distance = [this](const Archi_point& v) {
        const Archi_polar polar(v - reference_);
        // Clockwise angles from pi up to 2 pi, to the left or upwards, count as negative. Points
        // on both sides of the reference on one line thus get a single running order.
        return (polar.angle >= geo_pi && polar.angle < geo_two_pi) ? -polar.radius : polar.radius;
    };
    return signed_distance(p) < signed_distance(q);
}

} // namespace Archi_frame
