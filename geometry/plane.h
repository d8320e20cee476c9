// A working plane: a point and a normal, used as a local frame. Built from a plan line it is the vertical
// plane through the line; in its frame the line runs along +x, the plane is y = 0 and the normal's side has
// negative y.
#pragma once

#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_plane {
public:
    // Both stored unchanged.
    Archi_plane(const Archi_point& origin, const Archi_point& normal) : origin_(origin), normal_(normal) {}
    Archi_plane(const Archi_plane&) = default;
    Archi_plane& operator=(const Archi_plane&) = default;
    // origin = p1 projected along the axis, normal = p2 - p1 turned a quarter turn about it, unit length.
    // Coincident points, or an axis other than x, y, z, leave a zero normal.
    Archi_plane(const Archi_point& p1, const Archi_point& p2, int axis);
    Archi_plane(const Archi_geo_line& line, int axis);
    virtual ~Archi_plane() = default;

    Archi_point origin() const { return origin_; }
    Archi_point normal() const { return normal_; }

    Archi_matrix to_local_matrix() const;
    Archi_matrix to_world_matrix() const;
    // Minus the origin: a point enters the frame as (p + origin_shift) * to_local_matrix.
    Archi_point origin_shift() const;
    // The horizontal unit direction along the plane.
    Archi_point direction() const;

private:
    Archi_point origin_;
    Archi_point normal_;
};

} // namespace Archi_frame
