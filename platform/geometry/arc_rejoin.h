// Joins result vertices back into the arcs they came from. The polygon engine sees arcs only as chains of
// chords and keeps no trace of where a vertex came from, so the arcs are recognised by their geometry: a
// run of result edges whose ends and midpoints lie on one source arc's circle, inside its sweep, becomes
// that arc again. Private to the geometry library.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/geometry/polygon2d_contours.h"

namespace Geometry::detail {

// An arc of an operand: centre, radius, first vertex and signed sweep.
struct arc_source {
    Coord centre;
    double radius;
    Coord start;
    double sweep;
};

// The source arc of the edge from a to b; radius 0 for a straight edge.
arc_source arc_source_of(const Coord& a, const Coord& b, double sweep);

class arc_rejoiner {
public:
    // `near`: how far from a source circle a result vertex or edge midpoint may lie and still be on it.
    // `settled`: vertices this close to their circle are left where they are.
    arc_rejoiner(const std::vector<arc_source>& arcs, double near, double settled);

    // A closed ring of result vertices (its first not repeated) as a contour in which every run of edges
    // along one source arc is that arc again, from the run's first vertex to its last; other edges stay
    // straight. A run's end that the engine put on a chord is moved onto the arc's circle, along the
    // straight edge that leaves it or to the meeting point with the next arc's circle.
    contour_2d rejoin(const std::vector<Coord>& ring) const;

private:
    struct arc_shape {
        Coord centre;
        double radius;
        double sweep;
        double inner_sq; // squared radius bounds of the band around the circle
        double outer_sq;
        Coord from; // from - centre and to - centre, counter-clockwise, whatever the sweep's sign
        Coord to;
        Coord bisector;
        double slack; // the band's width in cross-product units
    };

    bool in_band(const arc_shape& arc, const Coord& p) const;
    bool in_sweep(const arc_shape& arc, const Coord& p) const;
    bool holds_edge(int index, const Coord& p, const Coord& q) const;
    // The arcs whose box holds p.
    std::pair<const int*, const int*> candidates(const Coord& p) const;
    double chain_sweep(int index, const Coord& first, const Coord& second, const Coord& last) const;
    // Moves run ends onto their circles and brings the sweeps of the runs in line with their moved ends.
    void settle_ends(contour_2d& contour, const std::vector<int>& owners) const;

    std::vector<arc_shape> arcs_;
    double near_;
    double settled_;
    // A uniform grid of cells over the arcs' boxes; cell k lists arc numbers cell_arcs[cell_start[k] ..
    // cell_start[k + 1]).
    double grid_x0_ = 0.0;
    double grid_y0_ = 0.0;
    double cell_w_ = 1.0;
    double cell_h_ = 1.0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<int> cell_start_;
    std::vector<int> cell_arcs_;
};

} // namespace Geometry::detail
