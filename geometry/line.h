// Lines in plan: the implicit line a*x + b*y + c = 0, and the segment between two points. z rides along on
// the segment ends but the equations ignore it. Degenerate cases throw the empty tags Bad_line and
// No_intersect_err (base Geometry_err).
#pragma once

#include "platform/acapi/records/coordinates.h"

#include "framework/exceptions.h"

#include "geometry/matrix.h"
#include "geometry/numeric.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_geo_line;

class Archi_line_eq {
public:
    Archi_line_eq(double a, double b, double c) : a(a), b(b), c(c) {}
    // Throws Bad_line when the points coincide in x and y at 8 decimals.
    Archi_line_eq(const Archi_point& p1, const Archi_point& p2);
    // Throws Bad_line for a null segment.
    explicit Archi_line_eq(const Archi_geo_line& line);

    Archi_line_eq operator-() const { return {-a, -b, -c}; }
    // Counter-clockwise direction angle in [0, 2 pi).
    double angle() const;
    bool operator<(const Archi_line_eq& o) const { return angle() < o.angle(); }
    bool is_parallel(const Archi_line_eq& o) const;
    bool coefficients_swapped(const Archi_line_eq& o) const;
    // On the line at 5 decimals.
    bool contains(const Archi_point& p) const;
    // Throws Bad_line when a and b are both 0.
    Archi_side side_of(const Archi_point& p) const;
    // z 0; throws No_intersect_err for parallel lines.
    Archi_point intersection(const Archi_line_eq& o) const;
    // The crossing with the line p1-p2 inside the rectangle of p1 and p2; throws Bad_line when they
    // coincide, No_intersect_err when parallel or outside.
    Archi_point segment_intersection(const Archi_point& p1, const Archi_point& p2) const;
    Archi_line_eq perpendicular_through(const Archi_point& p) const;
    Archi_line_eq parallel_through(const Archi_point& p) const;
    // The point at distance d from p against the line's direction, z 0.
    Archi_point point_at(const Archi_point& p, double d) const;
    Archi_point any_point() const;

    double a;
    double b;
    double c;
};

// p lies in the sector from apex->a counter-clockwise to apex->b, rays included; false when a point
// coincides with the apex.
bool is_in_angle(const Archi_point& p, const Archi_point& a, const Archi_point& apex, const Archi_point& b);

class Archi_geo_line {
public:
    Archi_geo_line() = default;
    Archi_geo_line(const Archi_point& start, const Archi_point& end) : start_(start), end_(end) {}
    Archi_geo_line(const API_Segment2D& segment, double z)
        : start_(segment.x1, segment.y1, z), end_(segment.x2, segment.y2, z) {}

    Archi_point& start() { return start_; }
    Archi_point& end() { return end_; }
    const Archi_point& start() const { return start_; }
    const Archi_point& end() const { return end_; }
    Archi_point get_start() const { return start_; }
    Archi_point get_end() const { return end_; }

    void reverse();
    Archi_geo_line& operator+=(const Archi_point& v);
    Archi_geo_line operator+(const Archi_point& v) const;
    Archi_geo_line& operator-=(const Archi_point& v);
    Archi_geo_line operator-(const Archi_point& v) const;
    Archi_geo_line& operator*=(const Archi_matrix& m);
    Archi_geo_line operator*(const Archi_matrix& m) const;
    void round(int n);

    // Equal ends (6 decimals, x, y, z) in the same or swapped order.
    bool operator==(const Archi_geo_line& o) const;
    // The same in x and y only.
    bool same_ends_2d(const Archi_geo_line& o) const;
    // 0 for an axis other than x, y, z.
    double get_min(Archi_axis axis) const;
    double get_max(Archi_axis axis) const;

    // Length in plan.
    double length() const;
    // NaN coordinates for a null segment.
    Archi_point unit_vector() const;
    // The zero vector for a null segment.
    Archi_point unit_vector_2d() const;
    // Right-hand normal of the direction of travel; NaN for a null segment.
    Archi_point normal_vector() const;
    Archi_point midpoint() const;
    void extend(double d);
    bool is_horizontal() const;
    bool is_vertical() const;
    bool is_oblique() const { return !is_horizontal() && !is_vertical(); }
    bool is_parallel(const Archi_geo_line& o) const;
    bool is_perpendicular(const Archi_geo_line& o) const;
    bool is_collinear(const Archi_geo_line& o) const;

    // By polar values; the ends answer the flag.
    bool contains(const Archi_point& p, bool ends) const;
    // In the segment's own frame at n decimals across it; the ends answer the flag.
    bool contains(const Archi_point& p, bool ends, int n) const;
    // Both ends of o lie on this segment (ends counting, 5 decimals).
    bool contains(const Archi_geo_line& o) const;
    bool overlaps(const Archi_geo_line& o, int n) const;
    // The common stretch; false when there is none (out may be half written).
    bool overlap(const Archi_geo_line& o, Archi_geo_line& out) const;
    // The union of overlapping or touching parallel segments; false otherwise.
    bool join(const Archi_geo_line& o, Archi_geo_line& out) const;
    // Throws Bad_line for a null o, No_intersect_err when the segments do not cross.
    Archi_point intersection(const Archi_geo_line& o) const;
    // Throws Bad_line for a null segment, No_intersect_err when the line misses it.
    Archi_point intersection(const Archi_line_eq& eq) const;
    // Never throws.
    bool intersects(const Archi_geo_line& o) const;
    // Throws Bad_line for a null segment.
    double distance_to(const Archi_point& p) const;

private:
    Archi_point start_;
    Archi_point end_;
};

// Orders points by their signed distance from a reference point: the radius, negated when the polar
// angle lies in [pi, 2 pi). Points on one line through the reference come out in order along it.
class point_order {
public:
    explicit point_order(const Archi_point& reference) : reference_(reference) {}
    bool operator()(Archi_point p, Archi_point q) const;

private:
    Archi_point reference_;
};

} // namespace Archi_frame
