/*
 * Derives a normal from two points and an axis, then expresses the frame as a shift and a rotation
 * taken from that normal's polar angle. The matrices only rotate, so the way in needs origin_shift
 * first and the way out adds the origin last.
 */
#include "geometry/plane.h"

#include <cmath>

namespace Archi_frame {

namespace {

struct axis_matrices {
    Archi_matrix projection;
    Archi_matrix quarter_turn;
};

axis_matrices matrices_of_axis(int axis) {
    switch (Archi_axis(axis)) {
    case Archi_axis::x:
        return {Archi_matrix(0, 0, 0, 0, 1, 0, 0, 0, 1), Archi_matrix(1, 0, 0, 0, 0, 1, 0, -1, 0)};
    case Archi_axis::y:
        return {Archi_matrix(1, 0, 0, 0, 0, 0, 0, 0, 1), Archi_matrix(0, 0, 1, 0, 1, 0, -1, 0, 0)};
    case Archi_axis::z:
        return {Archi_matrix(1, 0, 0, 0, 1, 0, 0, 0, 0), Archi_matrix(0, 1, 0, -1, 0, 0, 0, 0, 1)};
    default:
        return {Archi_matrix(), Archi_matrix()};
    }
}

} // namespace

Archi_plane::Archi_plane(const Archi_point& p1, const Archi_point& p2, int axis) {
    const axis_matrices m = matrices_of_axis(axis);
    origin_ = p1 * m.projection;
    // The component along the axis is kept. With axis z, (3, 4, 0) turns to (4, -3, 0); the square
    // is 25, s is 0.2 and the normal becomes (0.8, -0.6, 0).
    normal_ = (p2 - p1) * m.quarter_turn;
    const double square = normal_.x() * normal_.x() + normal_.y() * normal_.y() + normal_.z() * normal_.z();
    // No direction, no normal: scaling would divide by zero.
    if (square == 0.0) return;
    const double s = std::sqrt(1.0 / square);
    normal_ *= Archi_matrix(s, 0, 0, 0, s, 0, 0, 0, s);
}

Archi_plane::Archi_plane(const Archi_geo_line& line, int axis)
    : Archi_plane(line.start(), line.end(), axis) {}

// A line along +x has normal (0, -1, 0) with polar angle pi / 2, hence the subtraction: that line
// needs no turn.
Archi_matrix Archi_plane::to_local_matrix() const {
    return Archi_matrix::rotation(-(polar_angle(normal_) - geo_pi / 2.0));
}

Archi_matrix Archi_plane::to_world_matrix() const {
    return Archi_matrix::rotation(polar_angle(normal_) - geo_pi / 2.0);
}

Archi_point Archi_plane::origin_shift() const {
    return origin_ * Archi_matrix(-1, 0, 0, 0, -1, 0, 0, 0, -1);
}

// z is cleared before scaling, so the result has unit length in plan.
Archi_point Archi_plane::direction() const {
    Archi_point turned = normal_ * Archi_matrix::rotation(-geo_pi / 2.0);
    turned.z() = 0.0;
    return Archi_geo_line(Archi_point(), turned).unit_vector();
}

} // namespace Archi_frame
