// The geometry library's working form of a record: contours as open vertex rings with one sweep per edge,
// read from a record after checking it and written back into new handles. Private to the library.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/geometry/polygon2d.h"

namespace Geometry::detail {

// Edge i runs from points[i] to points[(i + 1) % n] with sweep sweeps[i] (0 straight).
struct contour_2d {
    std::vector<Coord> points;
    std::vector<double> sweeps;

    std::size_t size() const { return points.size(); }
    void push(const Coord& p, double sweep) {
        points.push_back(p);
        sweeps.push_back(sweep);
    }
};

// Contour 0 the outline, then the holes.
using polygon_2d = std::vector<contour_2d>;

// The circle of an arc edge; radius 0 for a straight or degenerate edge.
struct arc_circle {
    Coord centre;
    double radius;
};

arc_circle circle_of(const Coord& a, const Coord& b, double sweep);
// Sweeps this small are straight edges.
bool is_straight_sweep(double sweep);

// Positive for a counter-clockwise contour; arcs honoured.
double signed_area(const contour_2d& contour);
double perimeter(const contour_2d& contour);
// The same ring travelled the other way, starting at the same vertex.
void reverse(contour_2d& contour);

// Moves edge `edge` by the distance towards the side where the polygon's inside lies (left of travel or
// right). A straight edge's straight neighbours are lengthened or shortened along their lines; any other
// neighbour is joined to the moved edge by a straight step, and an arc keeps its centre. False, with the
// contour unchanged, for an arc that would pass its centre or an edge that does not exist.
bool move_edge(contour_2d& contour, std::size_t edge, double distance, bool inside_left);

// ErrParam for a malformed record: arrays shorter than their counts, contour ends that are not ascending
// or do not end at the last vertex, an open contour, arcs that are not ascending or do not start an edge,
// coordinates or sweeps that are not finite. Contours keep every vertex as stored.
GSErr read_polygon(const Polygon2DData& record, polygon_2d& out);
// Fills an emptied record; ErrMemoryFull, with the record empty, when no memory can be had.
GSErr write_polygon(const polygon_2d& polygon, Polygon2DData& record);

// The host vertex index of a contour's first vertex, and back: the contour and edge that vertex `index`
// starts; false for a closing vertex or an index beyond the record.
UInt32 first_vertex_index(const polygon_2d& polygon, std::size_t contour);
bool edge_of_vertex(const polygon_2d& polygon, UInt32 index, std::size_t& contour, std::size_t& edge);

} // namespace Geometry::detail
