/*
 * Treats a path vertex as a point with two extras, the arc angle of its edge and an id, and
 * settles what becomes of them in each operation. Position work goes to Archi_point through
 * position(). Assigning a point, polar value or host record resets both extras, the compound
 * operators leave them alone, and the value operators build a new vertex with both at 0.
 */
#include "geometry/path_point.h"

#include <cmath>

namespace Archi_frame {

Archi_path_point::Archi_path_point(const Archi_point& position, double arc_angle, std::int32_t id)
    : Archi_point(position), id_(id) {
    set_arc_angle(arc_angle);
}

Archi_path_point::Archi_path_point(double x, double y, double z, double arc_angle) : Archi_point(x, y, z) {
    set_arc_angle(arc_angle);
}

// Going through position() selects the base class's assignment; a plain *this = p would call this
// function again without end. If p is itself a vertex, its angle and id are not taken over.
Archi_path_point& Archi_path_point::operator=(const Archi_point& p) {
    position() = p;
    arc_angle_ = 0.0;
    id_ = 0;
    return *this;
}

Archi_path_point& Archi_path_point::operator=(const API_Coord2D& c) {
    Archi_point p;
    p = c;
    return *this = p;
}

Archi_path_point& Archi_path_point::operator=(const API_Coord3D& c) {
    return *this = Archi_point(c);
}
Archi_path_point& Archi_path_point::operator=(const API_VertexRecord& v) {
    return *this = Archi_point(v);
}
Archi_path_point& Archi_path_point::operator=(const API_NormalRecord& v) {
    return *this = Archi_point(v);
}
Archi_path_point& Archi_path_point::operator=(const Archi_polar& p) {
    return *this = Archi_point(p);
}

// fmod keeps the sign, so the stored angle lies strictly between -2 pi and 2 pi: -5 pi / 2 becomes
// -pi / 2, and a full turn becomes 0.
void Archi_path_point::set_arc_angle(double angle) {
    arc_angle_ = std::fmod(angle, geo_two_pi);
}

// Angles are compared as stored, so -pi / 2 and 3 pi / 2 count as different.
bool Archi_path_point::operator==(const Archi_path_point& o) const {
    return equal_to_decimals(arc_angle_, o.arc_angle_, point_decimals) && position() == o.position();
}

Archi_path_point& Archi_path_point::operator+=(const Archi_point& v) {
    position() += v;
    return *this;
}

Archi_path_point& Archi_path_point::operator-=(const Archi_point& v) {
    position() -= v;
    return *this;
}

Archi_path_point& Archi_path_point::operator*=(const Archi_matrix& m) {
    position() *= m;
    return *this;
}

Archi_path_point& Archi_path_point::operator*=(double f) {
    position() *= f;
    return *this;
}

Archi_path_point& Archi_path_point::operator/=(double f) {
    position() /= f;
    return *this;
}

Archi_path_point Archi_path_point::operator+(const Archi_point& v) const {
    return {position() + v, 0.0, 0};
}
Archi_path_point Archi_path_point::operator+(const Archi_polar& p) const {
    return {position() + p, 0.0, 0};
}
Archi_path_point Archi_path_point::operator-(const Archi_point& v) const {
    return {position() - v, 0.0, 0};
}
Archi_path_point Archi_path_point::operator*(const Archi_matrix& m) const {
    return {position() * m, 0.0, 0};
}
Archi_path_point Archi_path_point::operator*(double f) const {
    return {position() * f, 0.0, 0};
}
Archi_path_point Archi_path_point::operator/(double f) const {
    return {position() / f, 0.0, 0};
}

} // namespace Archi_frame
