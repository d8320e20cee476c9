/*
 * Provides the vector arithmetic, tolerant comparisons, angles and projections that the other
 * geometry types build on, and the conversions between Cartesian and polar form. Conversions to
 * polar form end in point_to_polar_angle, which negates y, and the way back negates it again, so
 * the two agree. Polar and direction angles must not be mixed: the vector (1, 1) has polar angle 7
 * pi / 4 but direction angle pi / 4.
 */
#include "geometry/point.h"

#include <cmath>

#include "geometry/line.h"

namespace Archi_frame {

namespace {

// A vector whose x and y both round to 0 has no direction and gets angle 0, so callers need no
// separate test for it.
double point_to_polar_angle(double x, double y) {
    if (round_to_decimals(x, line_test_decimals) == 0.0 && round_to_decimals(y, line_test_decimals) == 0.0)
        return 0.0;
    // Handled before the division below, which a near-zero x would upset; straight down is pi / 2
    // and straight up 3 pi / 2.
    if (std::abs(x) < geometry_tolerance) return y <= 0.0 ? geo_pi / 2.0 : 3.0 * geo_pi / 2.0;
    double angle = std::atan(-y / x);
    // atan covers only the half plane x > 0, so a negative x adds half a turn: (-1, 1) gives pi /
    // 4, then 5 pi / 4. The next test then catches only x > 0 with y > 0: (1, 1) gives -pi / 4,
    // then 7 pi / 4.
    if (x < 0.0) angle += geo_pi;
    if (angle < 0.0) angle += geo_two_pi;
    return angle;
}

} // namespace

double polar_angle(const Archi_point& v) {
    return point_to_polar_angle(v.x(), v.y());
}

// ---- Archi_point ----

Archi_point::Archi_point(const Archi_polar& p)
    : x_(p.radius * std::cos(p.angle)), y_(-p.radius * std::sin(p.angle)), z_(p.z) {}

// Set field by field because the constructor from a 2D coordinate also demands a z.
Archi_point& Archi_point::operator=(const API_Coord2D& c) {
    x_ = c.x;
    y_ = c.y;
    z_ = 0.0;
    return *this;
}

Archi_point& Archi_point::operator=(const API_Coord3D& c) {
    return *this = Archi_point(c);
}
Archi_point& Archi_point::operator=(const API_VertexRecord& v) {
    return *this = Archi_point(v);
}
Archi_point& Archi_point::operator=(const API_NormalRecord& v) {
    return *this = Archi_point(v);
}
Archi_point& Archi_point::operator=(const Archi_polar& p) {
    return *this = Archi_point(p);
}

API_Coord3D& Archi_point::to_coord3d(API_Coord3D& out) const {
    out = {x_, y_, z_};
    return out;
}

double& Archi_point::operator[](Archi_axis axis) {
    if (axis == Archi_axis::x) return x_;
    if (axis == Archi_axis::y) return y_;
    return z_;
}

double Archi_point::operator[](Archi_axis axis) const {
    return get_coordinate(axis);
}

double Archi_point::get_coordinate(Archi_axis axis) const {
    if (axis == Archi_axis::x) return x_;
    if (axis == Archi_axis::y) return y_;
    return z_;
}

Archi_point Archi_point::operator+(const Archi_polar& p) const {
    return *this + Archi_point(p);
}

// In a chain such as p * a * b, a therefore acts first.
Archi_point Archi_point::operator*(const Archi_matrix& m) const {
    return {m.element(0) * x_ + m.element(1) * y_ + m.element(2) * z_,
            m.element(3) * x_ + m.element(4) * y_ + m.element(5) * z_,
            m.element(6) * x_ + m.element(7) * y_ + m.element(8) * z_};
}

Archi_point& Archi_point::operator+=(const Archi_point& o) {
    x_ += o.x_;
    y_ += o.y_;
    z_ += o.z_;
    return *this;
}

Archi_point& Archi_point::operator-=(const Archi_point& o) {
    x_ -= o.x_;
    y_ -= o.y_;
    z_ -= o.z_;
    return *this;
}

Archi_point& Archi_point::operator*=(double f) {
    x_ *= f;
    y_ *= f;
    z_ *= f;
    return *this;
}

Archi_point& Archi_point::operator/=(double f) {
    x_ /= f;
    y_ /= f;
    z_ /= f;
    return *this;
}

// The product is complete before the first write, since each new coordinate may depend on all
// three old ones.
Archi_point& Archi_point::operator*=(const Archi_matrix& m) {
    const Archi_point turned = *this * m;
    x_ = turned.x_;
    y_ = turned.y_;
    z_ = turned.z_;
    return *this;
}

bool Archi_point::operator==(const Archi_point& o) const {
    return equal_to_decimals(x_, o.x_, point_decimals) && equal_to_decimals(y_, o.y_, point_decimals) &&
           equal_to_decimals(z_, o.z_, point_decimals);
}

bool Archi_point::equal_2d(const Archi_point& o, int n) const {
    return equal_to_decimals(x_, o.x_, n) && equal_to_decimals(y_, o.y_, n);
}

// Absolute values: a point far out on the negative side is not null.
bool Archi_point::is_null() const {
    return std::abs(x_) <= geometry_tolerance && std::abs(y_) <= geometry_tolerance &&
           std::abs(z_) <= geometry_tolerance;
}

double Archi_point::length() const {
    return std::sqrt(x_ * x_ + y_ * y_ + z_ * z_);
}
double Archi_point::length_2d() const {
    return std::sqrt(x_ * x_ + y_ * y_);
}
double Archi_point::distance(const Archi_point& o) const {
    return (*this - o).length();
}
double Archi_point::distance_2d(const Archi_point& o) const {
    return (*this - o).length_2d();
}

Archi_point Archi_point::unit_vector() const {
    const double len = length();
    if (round_to_decimals(len, point_decimals) == 0.0) return {};
    return *this / len;
}

Archi_point Archi_point::unit_vector_2d() const {
    return Archi_point(x_, y_, 0.0).unit_vector();
}

// Scaled by the 3D length before z is dropped, so a sloping vector gives a result shorter than 1:
// (3, 0, 4) yields (0, -0.6, 0), where normal_vector_2d yields (0, -1, 0).
Archi_point Archi_point::normal_vector() const {
    const Archi_point u = unit_vector();
    return {u.y_, -u.x_, 0.0};
}

Archi_point Archi_point::normal_vector_2d() const {
    const Archi_point u = unit_vector_2d();
    return {u.y_, -u.x_, 0.0};
}

double Archi_point::direction_angle(const Archi_point& o) const {
    if (*this == o) return 0.0;
    const double dx = o.x_ - x_;
    const double dy = o.y_ - y_;
    double angle;
    if (dx == 0.0)
        angle = dy > 0.0 ? geo_pi / 2.0 : -geo_pi / 2.0;
    else
        angle = std::atan(dy / dx);
    // For dx < 0 half a turn moves atan's result to the left side: towards (-1, 1) from the
    // origin, -pi / 4 becomes 3 pi / 4. Otherwise a negative angle is lifted by a full turn, so
    // straight down ends as 3 pi / 2.
    if (dx < 0.0)
        angle += geo_pi;
    else if (angle < 0.0)
        angle += geo_two_pi;
    return angle;
}

// Turning by minus dir's polar angle lays dir on +x, so the turned x is the signed length along
// dir. For (3, 4, 0) and dir (0, 2, 0) that is 4, giving (0, 4, 0).
Archi_point Archi_point::project_on(const Archi_point& dir) const {
    const double phi = polar_angle(dir);
    const Archi_point turned = *this * Archi_matrix::rotation(-phi);
    return Archi_geo_line(Archi_point(), dir).unit_vector() * turned.x_;
}

// Dividing by the cosine lengthens the result until its tip stands square above this tip: (2, 0,
// 0) along (1, 1, 0) has cosine 0.707 and gives (2, 2, 0). An opposite dir gives the same vector,
// because the cosine changes sign with it.
Archi_point Archi_point::project_along(const Archi_point& dir) const {
    const double len = length_2d();
    if (len == 0.0) return {};
    const double cos_theta = (x_ * dir.x_ + y_ * dir.y_) / (len * dir.length_2d());
    return dir.unit_vector() * (len / cos_theta);
}

// The remainder can land just below pi instead of at 0, so both ends are accepted: angles 0 and
// 6.2831 leave 3.1415, which rounds to 3.142 like pi. A null vector has polar angle 0 and so
// counts as parallel to the x axis.
bool Archi_point::is_parallel(const Archi_point& o) const {
    const double d = round_to_decimals(std::fmod(std::abs(polar_angle(*this) - polar_angle(o)), geo_pi),
                                       segment_angle_decimals);
    return d == 0.0 || d == round_to_decimals(geo_pi, segment_angle_decimals);
}

// The distance from a carries no sign, so this point must lie on b's side of a. With z 0 at a, z
// 10 at b, 4 apart in plan, a point 1 from a gets 2.5.
double Archi_point::interpolate_z(const Archi_point& a, const Archi_point& b) const {
    if (a == b) return a.z_;
    return a.z_ + (b.z_ - a.z_) * (distance_2d(a) / a.distance_2d(b));
}

void Archi_point::round(int n) {
    x_ = round_to_decimals(x_, n);
    y_ = round_to_decimals(y_, n);
    z_ = round_to_decimals(z_, n);
}

// ---- Archi_polar ----

Archi_polar::Archi_polar(const Archi_point& p)
    : radius(p.length_2d()), angle(point_to_polar_angle(p.x(), p.y())), z(p.z()) {}
Archi_polar::Archi_polar(const API_Coord2D& c) : Archi_polar(Archi_point(c, 0.0)) {}
Archi_polar::Archi_polar(const API_Coord3D& c) : Archi_polar(Archi_point(c)) {}
Archi_polar::Archi_polar(const API_VertexRecord& v) : Archi_polar(Archi_point(v)) {}
Archi_polar::Archi_polar(const API_NormalRecord& v) : Archi_polar(Archi_point(v)) {}
Archi_polar::Archi_polar(const Archi_geo_line& line) : Archi_polar(line.get_end() - line.get_start()) {}

Archi_polar& Archi_polar::operator=(const Archi_point& p) {
    return *this = Archi_polar(p);
}
Archi_polar& Archi_polar::operator=(const API_Coord2D& c) {
    return *this = Archi_polar(c);
}
Archi_polar& Archi_polar::operator=(const API_Coord3D& c) {
    return *this = Archi_polar(c);
}
Archi_polar& Archi_polar::operator=(const API_VertexRecord& v) {
    return *this = Archi_polar(v);
}
Archi_polar& Archi_polar::operator=(const API_NormalRecord& v) {
    return *this = Archi_polar(v);
}
Archi_polar& Archi_polar::operator=(const Archi_geo_line& line) {
    return *this = Archi_polar(line);
}

double& Archi_polar::operator[](int i) {
    if (i == 0) return radius;
    if (i == 1) return angle;
    return z;
}

double Archi_polar::get_component(int i) const {
    if (i == 0) return radius;
    if (i == 1) return angle;
    return z;
}

bool Archi_polar::operator==(const Archi_polar& o) const {
    return radius == o.radius && angle == o.angle && z == o.z;
}

// The angle must be near 0 too: radius 0 with angle 1 is not null.
bool Archi_polar::is_null() const {
    return radius <= geometry_tolerance && std::abs(angle) <= geo_angle_tolerance &&
           std::abs(z) <= geometry_tolerance;
}

Archi_polar& Archi_polar::operator*=(double f) {
    radius *= f;
    z *= f;
    return *this;
}

bool Archi_polar::is_between(const Archi_polar& a, const Archi_polar& b) const {
    const double t = round_to_decimals(angle, line_test_decimals);
    const double lo = round_to_decimals(a.angle, line_test_decimals);
    const double hi = round_to_decimals(b.angle, line_test_decimals);
    // When a exceeds b the sweep passes 2 pi, and only the open gap from b up to a is outside:
    // with a = 6 and b = 1, 0.5 is inside and 3 is not.
    if (a.angle > b.angle) return !(t > hi && t < lo);
    return lo <= t && t <= hi;
}

} // namespace Archi_frame
