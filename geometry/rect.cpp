/*
 * Box arithmetic on two corner points. The measures and the containment tests accept the corners
 * in either order, while add_point and unite leave them ordered. Shifting and transforming move
 * both corners without ordering them. grow_for_rotation is the one step that relies on ordered
 * corners, so normalise has to come before it if the order is not certain.
 */
#include "geometry/rect.h"

#include <algorithm>
#include <cmath>

namespace Archi_frame {

namespace {

// Archi_axis can hold other values, as the loops below start from Archi_axis(3); this keeps the
// measures from indexing a point with one.
bool is_axis(Archi_axis axis) {
    return axis == Archi_axis::x || axis == Archi_axis::y || axis == Archi_axis::z;
}

} // namespace

Archi_point Archi_rect::centre() const {
    return corner1_ + (corner2_ - corner1_) / 2.0;
}

void Archi_rect::normalise() {
    // The test sees the value before the decrement, so the body runs for z, y and x and stops
    // after x.
    for (Archi_axis axis = Archi_axis(3); axis-- != Archi_axis::x;) {
        // Both values are taken before either corner is written; corners 5 and 2 become 2 and 5.
        const double lo = std::min(corner1_[axis], corner2_[axis]);
        const double hi = std::max(corner1_[axis], corner2_[axis]);
        corner1_[axis] = lo;
        corner2_[axis] = hi;
    }
}

double Archi_rect::get_min(Archi_axis axis) const {
    if (!is_axis(axis)) return 0.0;
    return std::min(corner1_[axis], corner2_[axis]);
}

double Archi_rect::get_max(Archi_axis axis) const {
    if (!is_axis(axis)) return 0.0;
    return std::max(corner1_[axis], corner2_[axis]);
}

double Archi_rect::size(Archi_axis axis) const {
    if (!is_axis(axis)) return 0.0;
    return std::abs(corner2_[axis] - corner1_[axis]);
}

double Archi_rect::area() const {
    return size(Archi_axis::x) * size(Archi_axis::y);
}

double Archi_rect::volume() const {
    return size(Archi_axis::x) * size(Archi_axis::y) * size(Archi_axis::z);
}

bool Archi_rect::contains(const Archi_point& p) const {
    Archi_rect box = *this;
    box.normalise();
    const double px = round_to_decimals(p.x(), point_decimals);
    const double py = round_to_decimals(p.y(), point_decimals);
    return round_to_decimals(box.corner1_.x(), point_decimals) <= px &&
           px <= round_to_decimals(box.corner2_.x(), point_decimals) &&
           round_to_decimals(box.corner1_.y(), point_decimals) <= py &&
           py <= round_to_decimals(box.corner2_.y(), point_decimals);
}

// Two opposite corners are enough, because both boxes lie along the axes.
bool Archi_rect::contains(const Archi_rect& other) const {
    return contains(other.corner1_) && contains(other.corner2_);
}

void Archi_rect::add_point(Archi_point p) {
    // The comparisons take corner 1 as the minimum: with 4 and 1 left unordered, adding 6 would
    // overwrite the 1.
    normalise();
    for (Archi_axis axis = Archi_axis(3); axis-- != Archi_axis::x;) {
        if (corner1_[axis] > p[axis])
            corner1_[axis] = p[axis];
        else if (p[axis] > corner2_[axis])
            corner2_[axis] = p[axis];
    }
}

void Archi_rect::add_rect(Archi_rect other) {
    add_point(other.corner1_);
    add_point(other.corner2_);
}

// All four values are compared, so neither box needs ordering first, and the result is ordered.
void Archi_rect::unite(const Archi_rect& other) {
    for (Archi_axis axis = Archi_axis(3); axis-- != Archi_axis::x;) {
        const double lo =
            std::min({corner1_[axis], corner2_[axis], other.corner1_[axis], other.corner2_[axis]});
        const double hi =
            std::max({corner1_[axis], corner2_[axis], other.corner1_[axis], other.corner2_[axis]});
        corner1_[axis] = lo;
        corner2_[axis] = hi;
    }
}

Archi_rect Archi_rect::operator+(const Archi_rect& other) const {
    Archi_rect result = *this;
    result.unite(other);
    return result;
}

Archi_rect& Archi_rect::operator+=(const Archi_point& v) {
    corner1_ += v;
    corner2_ += v;
    return *this;
}

Archi_rect Archi_rect::operator+(const Archi_point& v) const {
    Archi_rect result = *this;
    result += v;
    return result;
}

// A quarter turn counter-clockwise takes (0, 0) and (2, 1) to (0, 0) and (-1, 2), which is no
// longer ordered in x.
Archi_rect& Archi_rect::operator*=(const Archi_matrix& m) {
    corner1_ *= m;
    corner2_ *= m;
    return *this;
}

// dx and dy are the turned box's extents less the present ones, half going to each side. A 4 by 2
// box at a quarter turn gets dx = -2 and dy = 2 and becomes 2 by 4, so a side can also shrink. The
// angle is in radians and z stays as it is.
void Archi_rect::grow_for_rotation(double angle) {
    const double w = std::abs(corner2_.x() - corner1_.x());
    const double h = std::abs(corner2_.y() - corner1_.y());
    const double dx = std::abs(w * std::cos(angle)) + std::abs(h * std::sin(angle)) - w;
    const double dy = std::abs(w * std::sin(angle)) + std::abs(h * std::cos(angle)) - h;
    corner1_ += Archi_point(-dx / 2.0, -dy / 2.0, 0.0);
    corner2_ += Archi_point(dx / 2.0, dy / 2.0, 0.0);
}

} // namespace Archi_frame
