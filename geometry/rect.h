// The axis-aligned box of two corner points. The corners stay in the order given until normalise (or
// add_point, add_rect, unite) orders them: corner 1 the minimum, corner 2 the maximum on every axis.
#pragma once

#include "geometry/matrix.h"
#include "geometry/numeric.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_rect {
public:
    Archi_rect() = default;
    Archi_rect(const Archi_point& corner1, const Archi_point& corner2)
        : corner1_(corner1), corner2_(corner2) {}

    Archi_point get_corner1() const { return corner1_; }
    Archi_point get_corner2() const { return corner2_; }
    void set_corner1(const Archi_point& p) { corner1_ = p; }
    void set_corner2(const Archi_point& p) { corner2_ = p; }
    // Corner 1 plus half the difference of the corners.
    Archi_point centre() const;

    void normalise();
    // 0 for an axis other than x, y, z.
    double get_min(Archi_axis axis) const;
    double get_max(Archi_axis axis) const;
    double size(Archi_axis axis) const;
    double area() const;
    double volume() const;

    // In x and y at 6 decimals, boundary included; the corners need not be ordered.
    bool contains(const Archi_point& p) const;
    bool contains(const Archi_rect& other) const;

    void add_point(Archi_point p);
    void add_rect(Archi_rect other);
    void unite(const Archi_rect& other);
    Archi_rect operator+(const Archi_rect& other) const;

    Archi_rect& operator+=(const Archi_point& v);
    Archi_rect operator+(const Archi_point& v) const;
    // The corners are transformed, not re-ordered.
    Archi_rect& operator*=(const Archi_matrix& m);

    // Grows an ordered box about its centre to the box of itself turned by the angle.
    void grow_for_rotation(double angle);

private:
    Archi_point corner1_;
    Archi_point corner2_;
};

} // namespace Archi_frame
