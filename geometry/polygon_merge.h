// Merging polygons without the host's library: the crossings of two outlines are put into both, the outer
// boundary is traced along the shared vertices, and the loops enclosed between the two polygons become
// holes. Only outlines take part; the inputs' holes and arcs do not (the merged outline is straight). The
// overlap test that decides which polygons to join is Archi_polygon::overlaps (polygon.h).
#pragma once

#include <vector>

#include "geometry/path.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

class Archi_poly_merge {
public:
    Archi_poly_merge();
    virtual ~Archi_poly_merge();

    // True when the list merges into exactly one polygon, written to out; otherwise out holds what the
    // last pairwise attempt wrote (nothing when none did).
    bool merge_all(std::vector<Archi_polygon> list, Archi_polygon& out);
    // One polygon of the two; false (out possibly holding a partial result) when either has no outline
    // vertex or the outlines share no crossing.
    bool merge_pair(Archi_polygon a, Archi_polygon b, Archi_polygon& out);
    // a's outline gains every crossing with b's outline; a loses its arcs and holes, and every vertex is
    // rounded to 5 decimals.
    void split_at(Archi_polygon& a, const Archi_polygon& b);

    // The steps of a merge, from the split outlines on. Each answers through the working area.

    // False when neither outline has a vertex outside the other to start from.
    bool trace_union(Archi_polygon a, Archi_polygon b);
    // p starts at its first vertex that is neither on q's outline nor inside q; false when there is none.
    bool start_outside(Archi_polygon& p, Archi_polygon q);
    // Walks prim, crossing over to other at every crossing: the traced outline becomes the result, or in
    // hole mode a closed loop is added to the holes.
    void trace(const Archi_path& prim, const Archi_path& other, bool hole_mode);
    // Appends to traced the way from prim's start round both outlines; last is the index on prim from which
    // prim's own tail completes it.
    void walk(const Archi_path& prim, const Archi_path& other, Archi_path& traced, int& last);
    // The stretch of prim that the walk passed over, less its start running back along other, traced as
    // a loop.
    void check_skipped(Archi_path skipped, const Archi_path& other);
    // The result with short edges and collinear points removed and the loops as holes; false with fewer
    // than three outline vertices.
    bool finish(Archi_polygon& out);

private:
    Archi_polygon result_;
    std::vector<Archi_polygon> loops_;
    // Loops found inside loops; bounded so that a walk that cannot close stops.
    int depth_ = 0;
};

// Orders points by their plan distance from a reference point, nearest first.
class poly_merge_sort {
public:
    explicit poly_merge_sort(const Archi_point& reference) : reference_(reference) {}
    virtual ~poly_merge_sort() = default;

    // a lies strictly nearer to the reference than b.
    bool operator()(const Archi_point& a, const Archi_point& b) const;

private:
    Archi_point reference_;
};

} // namespace Archi_frame
