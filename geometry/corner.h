// The meeting of two consecutive edges at a vertex: before ends there, after starts there. Side 1 lies to
// the right of travel, side 2 to the left; the inside of the bend (code 0) is the side the path turns to,
// the outside is code 1.
#pragma once

#include "geometry/edge.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_corner {
public:
    Archi_corner(const Archi_edge& before, const Archi_edge& after) : before_(before), after_(after) {}
    // The straight edges p1-p2 and p2-p3.
    Archi_corner(const Archi_point& p1, const Archi_point& p2, const Archi_point& p3);

    const Archi_edge& before() const { return before_; }
    const Archi_edge& after() const { return after_; }
    const Archi_point& vertex() const { return before_.end(); }

    bool operator==(const Archi_corner& o) const { return before_ == o.before_ && after_ == o.after_; }

    Archi_point tangent() const;
    Archi_point normal(int side) const;
    Archi_point mitre(int side) const;
    // False for a corner that runs straight on or turns back on itself.
    bool turns_to_side_1() const;
    int side_of_bend(int which) const;
    int bend_of_side(int side) const;
    Archi_point before_normal(int side) const;
    Archi_point after_normal(int side) const;
    Archi_point before_normal_of_bend(int which) const;
    Archi_point after_normal_of_bend(int which) const;
    // Inside the bend at most pi, outside at least pi.
    double angle_of_bend(int which) const;
    double angle(int side) const;

    // The edge leaves the vertex into the bend (or out of it with the flag); false when it does not touch
    // the vertex with an end or runs along a corner edge.
    bool edge_in_bend(const Archi_edge& edge, bool outside) const;
    bool edge_on_side(const Archi_edge& edge, int side) const;
    // A zero test direction replaced by the direction that arcs tangent at the vertex give; else unchanged.
    Archi_point resolve_direction(Archi_point dir, Archi_edge e1, Archi_edge e2) const;
    // The vertex rests on the edge without the corner crossing it.
    bool touches_edge(const Archi_edge& edge) const;
    // The two corners meet at one vertex without crossing.
    bool touches_corner(const Archi_corner& other) const;
    bool vertex_on_edge(const Archi_edge& edge, bool ends) const;
    bool same_vertex(const Archi_corner& other) const { return vertex() == other.vertex(); }

private:
    Archi_point t_in() const { return before_.tangent_vector(false); }
    Archi_point t_out() const { return after_.tangent_vector(true); }

    Archi_edge before_;
    Archi_edge after_;
};

} // namespace Archi_frame
