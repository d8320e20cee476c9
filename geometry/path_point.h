// A vertex of a path or polygon outline: a point carrying the arc angle of the edge that starts at it
// (reduced modulo 2 pi, 0 straight) and the host's vertex id (0 for vertices made here).
#pragma once

#include <cstdint>

#include "platform/acapi/records/coordinates.h"

#include "geometry/matrix.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_path_point : public Archi_point {
public:
    Archi_path_point() = default;
    Archi_path_point(const Archi_point& position, double arc_angle, std::int32_t id);
    Archi_path_point(double x, double y, double z, double arc_angle);
    Archi_path_point(const Archi_path_point&) = default;
    Archi_path_point& operator=(const Archi_path_point&) = default;
    ~Archi_path_point() override = default;

    // The position as the point assignment takes it; arc angle and id become 0.
    Archi_path_point& operator=(const Archi_point& p);
    Archi_path_point& operator=(const API_Coord2D& c);
    Archi_path_point& operator=(const API_Coord3D& c);
    Archi_path_point& operator=(const API_VertexRecord& v);
    Archi_path_point& operator=(const API_NormalRecord& v);
    Archi_path_point& operator=(const Archi_polar& p);

    void set_arc_angle(double angle);
    double get_arc_angle() const { return arc_angle_; }
    std::int32_t get_id() const { return id_; }

    // Arc angles and positions equal at 6 decimals; the id is not compared.
    bool operator==(const Archi_path_point& o) const;
    bool operator!=(const Archi_path_point& o) const { return !(*this == o); }

    // The compound forms move the vertex and keep its angle and id.
    Archi_path_point& operator+=(const Archi_point& v);
    Archi_path_point& operator-=(const Archi_point& v);
    Archi_path_point& operator*=(const Archi_matrix& m);
    Archi_path_point& operator*=(double f);
    Archi_path_point& operator/=(double f);
    // The value forms return a plain vertex: angle 0, id 0.
    Archi_path_point operator+(const Archi_point& v) const;
    Archi_path_point operator+(const Archi_polar& p) const;
    Archi_path_point operator-(const Archi_point& v) const;
    Archi_path_point operator*(const Archi_matrix& m) const;
    Archi_path_point operator*(double f) const;
    Archi_path_point operator/(double f) const;

private:
    Archi_point& position() { return *this; }
    const Archi_point& position() const { return *this; }

    double arc_angle_ = 0.0;
    std::int32_t id_ = 0;
};

} // namespace Archi_frame
