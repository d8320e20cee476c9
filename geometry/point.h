// The one point and vector type of the system, and its polar twin. Polar angles run clockwise from +x in a
// y-up plan; direction angles of points run counter-clockwise. Both are radians in [0, 2 pi).
#pragma once

#include "platform/acapi/records/coordinates.h"

#include "geometry/matrix.h"
#include "geometry/numeric.h"

namespace Archi_frame {

class Archi_polar;
class Archi_geo_line;

class Archi_point {
public:
    Archi_point() = default;
    Archi_point(double x, double y, double z) : x_(x), y_(y), z_(z) {}
    Archi_point(const Archi_point&) = default;
    Archi_point& operator=(const Archi_point&) = default;
    Archi_point(const API_Coord2D& c, double z) : x_(c.x), y_(c.y), z_(z) {}
    explicit Archi_point(const API_Coord3D& c) : x_(c.x), y_(c.y), z_(c.z) {}
    explicit Archi_point(const API_VertexRecord& v) : x_(v.x), y_(v.y), z_(v.z) {}
    explicit Archi_point(const API_NormalRecord& v) : x_(v.x), y_(v.y), z_(v.z) {}
    explicit Archi_point(const Archi_polar& p);
    // Virtual so that vertices, which derive from points, can be deleted through a point.
    virtual ~Archi_point() = default;

    // z becomes 0.
    Archi_point& operator=(const API_Coord2D& c);
    Archi_point& operator=(const API_Coord3D& c);
    Archi_point& operator=(const API_VertexRecord& v);
    Archi_point& operator=(const API_NormalRecord& v);
    Archi_point& operator=(const Archi_polar& p);

    API_Coord2D get_coord() const { return {x_, y_}; }
    API_Coord3D to_coord3d() const { return {x_, y_, z_}; }
    API_Coord3D& to_coord3d(API_Coord3D& out) const;

    // x for axis x, y for axis y, z for every other value.
    double& operator[](Archi_axis axis);
    double operator[](Archi_axis axis) const;
    double get_coordinate(Archi_axis axis) const;

    double& x() { return x_; }
    double& y() { return y_; }
    double& z() { return z_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double z() const { return z_; }
    void set_x(double v) { x_ = v; }
    void set_y(double v) { y_ = v; }

    Archi_point operator+(const Archi_point& o) const { return {x_ + o.x_, y_ + o.y_, z_ + o.z_}; }
    Archi_point operator-(const Archi_point& o) const { return {x_ - o.x_, y_ - o.y_, z_ - o.z_}; }
    Archi_point operator-() const { return {-x_, -y_, -z_}; }
    Archi_point operator+(const Archi_polar& p) const;
    Archi_point operator*(double f) const { return {x_ * f, y_ * f, z_ * f}; }
    Archi_point operator/(double f) const { return {x_ / f, y_ / f, z_ / f}; }
    // The matrix times this point as a column.
    Archi_point operator*(const Archi_matrix& m) const;
    Archi_point& operator+=(const Archi_point& o);
    Archi_point& operator-=(const Archi_point& o);
    Archi_point& operator*=(double f);
    Archi_point& operator/=(double f);
    Archi_point& operator*=(const Archi_matrix& m);

    // x, y and z each equal at 6 decimals.
    bool operator==(const Archi_point& o) const;
    bool operator!=(const Archi_point& o) const { return !(*this == o); }
    // x and y equal at n decimals.
    bool equal_2d(const Archi_point& o, int n) const;
    // Every coordinate within the tolerance of 0.
    bool is_null() const;

    double length() const;
    double length_2d() const;
    double distance(const Archi_point& o) const;
    double distance_2d(const Archi_point& o) const;
    bool is_within(const Archi_point& o, double d) const { return distance(o) < d; }
    bool is_within_2d(const Archi_point& o, double d) const { return distance_2d(o) < d; }

    // (0, 0, 0) when the length is 0 at 6 decimals.
    Archi_point unit_vector() const;
    Archi_point unit_vector_2d() const;
    // The unit vector turned a quarter turn clockwise (to the right of travel), z 0.
    Archi_point normal_vector() const;
    Archi_point normal_vector_2d() const;
    // Counter-clockwise angle of the direction to o, in [0, 2 pi); 0 when the points are equal.
    double direction_angle(const Archi_point& o) const;
    // Projection onto the direction of dir in plan; NaN coordinates for a null direction.
    Archi_point project_on(const Archi_point& dir) const;
    // The vector along dir whose perpendicular projection onto this ends at this tip; huge or infinite
    // when the directions are perpendicular.
    Archi_point project_along(const Archi_point& dir) const;
    // The directions are equal or opposite (polar angles modulo pi at 3 decimals).
    bool is_parallel(const Archi_point& o) const;
    // z at this point on the segment a-b, by the plan distance from a.
    double interpolate_z(const Archi_point& a, const Archi_point& b) const;
    void round(int n);

private:
    double x_ = 0.0;
    double y_ = 0.0;
    double z_ = 0.0;
};

class Archi_polar {
public:
    Archi_polar() = default;
    Archi_polar(double radius, double angle, double z) : radius(radius), angle(angle), z(z) {}
    Archi_polar(const Archi_polar&) = default;
    Archi_polar& operator=(const Archi_polar&) = default;
    explicit Archi_polar(const Archi_point& p);
    explicit Archi_polar(const API_Coord2D& c);
    explicit Archi_polar(const API_Coord3D& c);
    explicit Archi_polar(const API_VertexRecord& v);
    explicit Archi_polar(const API_NormalRecord& v);
    // The polar value of end - start.
    explicit Archi_polar(const Archi_geo_line& line);

    Archi_polar& operator=(const Archi_point& p);
    Archi_polar& operator=(const API_Coord2D& c);
    Archi_polar& operator=(const API_Coord3D& c);
    Archi_polar& operator=(const API_VertexRecord& v);
    Archi_polar& operator=(const API_NormalRecord& v);
    Archi_polar& operator=(const Archi_geo_line& line);

    // The radius for 0, the angle for 1, z for every other value.
    double& operator[](int i);
    double get_component(int i) const;

    // Exact, without rounding.
    bool operator==(const Archi_polar& o) const;
    bool is_null() const;

    // Radius and z scaled, the angle kept.
    Archi_polar operator*(double f) const { return {radius * f, angle, z * f}; }
    Archi_polar& operator*=(double f);

    // This angle lies in the sweep from a to b in increasing angle, wrapping past 2 pi, ends included,
    // compared at 5 decimals.
    bool is_between(const Archi_polar& a, const Archi_polar& b) const;

    double radius = 0.0;
    double angle = 0.0; // clockwise from +x, [0, 2 pi)
    double z = 0.0;
};

// The clockwise polar angle of a vector, in [0, 2 pi).
double polar_angle(const Archi_point& v);

} // namespace Archi_frame
