// One edge of a path: a straight segment or a circular arc between two points. The arc angle is the signed
// sweep from start to end: 0 straight, positive counter-clockwise (bulging to the right of the chord),
// negative clockwise (bulging to the left); |angle| = pi is a half circle.
#pragma once

#include <vector>

#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/point.h"
#include "geometry/rect.h"

namespace Archi_frame {

class Archi_path;

class Archi_edge : public Archi_geo_line {
public:
    Archi_edge() = default;
    // The angle is stored unchanged.
    Archi_edge(const Archi_point& start, const Archi_point& end, double arc_angle)
        : Archi_geo_line(start, end), arc_angle_(arc_angle) {}
    Archi_edge(const Archi_edge&) = default;
    // A straight edge between the line's ends.
    explicit Archi_edge(const Archi_geo_line& line) : Archi_geo_line(line) {}
    Archi_edge& operator=(const Archi_edge&) = default;
    // The arc angle becomes 0.
    Archi_edge& operator=(const Archi_geo_line& line);

    // Angle and chord equal at 6 decimals, the chord's ends in either order.
    bool operator==(const Archi_edge& o) const;
    double get_arc_angle() const { return arc_angle_; }
    // Reduced modulo 2 pi.
    void set_arc_angle(double angle);

    bool is_arc() const;
    bool is_straight() const;
    bool is_clockwise() const { return arc_angle_ < 0.0; }
    bool is_counter_clockwise() const { return arc_angle_ > 0.0; }

    // 0 for a straight edge; without the absolute flag a clockwise arc's radius is negative.
    double radius(bool absolute) const;
    // The chord's midpoint for a straight edge (and for an arc over coincident ends).
    Archi_point arc_centre() const;
    double length() const;
    // The area between chord and arc.
    double segment_area() const;
    Archi_rect bounding_rect() const;
    // The direction from the centre to p lies within the sweep (5 decimals, ends included).
    bool in_sweep(const Archi_point& p) const;

    using Archi_geo_line::normal_vector;
    // Unit direction of travel at a point on the edge.
    Archi_point tangent_vector(const Archi_point& p) const;
    Archi_point tangent_vector(bool at_start) const;
    // Unit normal to the right of travel at a point on the edge.
    Archi_point normal_vector(const Archi_point& p) const;
    Archi_point normal_vector(bool at_start) const;

    bool contains_point(const Archi_point& p, bool ends, int decimals) const;
    // p lies between chord and arc (chord and arc included); a straight edge answers whether p is on it.
    bool bulge_contains(const Archi_point& p, bool ends) const;
    // The other edge lies wholly on this one.
    bool contains(const Archi_edge& o) const;
    bool overlaps(const Archi_edge& o) const;
    // Parallel lines or concentric arcs.
    bool is_parallel(const Archi_edge& o) const;

    Archi_edge& operator+=(const Archi_point& v);
    Archi_edge& operator-=(const Archi_point& v);
    // The angle is kept, even by a mirroring matrix.
    Archi_edge& operator*=(const Archi_matrix& m);
    Archi_edge operator*(const Archi_matrix& m) const;
    // A straight edge between the moved ends.
    Archi_edge operator+(const Archi_point& v) const;
    Archi_edge operator-(const Archi_point& v) const;
    void reverse();
    void round(int decimals);

    // r = 0 makes the edge straight; a radius too small for the chord gives the half circle.
    void set_radius(double r);
    void set_arc_through(const Archi_point& p, int turning);
    double angle_at(const Archi_point& p, int side) const;

    // Meeting points with another edge; out is emptied first. Without full, a straight edge is its
    // segment and an arc its sweep; with it, whole lines and circles.
    void intersect(const Archi_edge& o, std::vector<Archi_point>& out, bool full) const;
    void intersect(const Archi_line_eq& eq, std::vector<Archi_point>& out, bool full) const;
    bool intersects(const Archi_edge& o, bool full) const;
    // Start, the meeting points with o in order along this edge, end; each piece keeps its part of the arc.
    Archi_path split_at(const Archi_edge& o) const;
    // Start, p, end when p lies on the edge away from its ends; else start, end.
    Archi_path split_at(const Archi_point& p) const;
    // The arc angle of the piece between two points on the edge; 0 when either is off it.
    double sweep_between(const Archi_point& a, const Archi_point& b) const;

    // Orders points along the edge from its start.
    class point_order {
    public:
        explicit point_order(const Archi_edge& edge);
        bool operator()(const Archi_point& a, const Archi_point& b) const;

    private:
        double key(const Archi_point& p) const;

        Archi_point centre_;
        Archi_point start_;
        bool straight_;
        bool clockwise_;
    };

private:
    // The sweep test on the polar values of start, end and the point about the centre.
    bool sweep_holds(const Archi_polar& s, const Archi_polar& e, const Archi_polar& t) const;

    double arc_angle_ = 0.0;
};

} // namespace Archi_frame
