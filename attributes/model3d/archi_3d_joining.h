// Faces of a body turned into a flat outline: joining two faces along their common edge, and laying a
// face's outline out flat, its run along the face on x and its height on y. Both work on the faces' edge
// references; the edges and vertices they name belong to the body, which must outlive the results.
#pragma once

#include "geometry/point.h"
#include "geometry/polygon.h"

#include "attributes/model3d/archi_3d_mesh.h"

namespace Archi_frame {

// `out` becomes a's numbers with the references of both faces but their first common edge: a's before
// it, b's after it, b's before it, a's after it, so that the walk round a turns into b at the common
// edge and comes back. The edges' polygon lists are not told. False, `out` with a's numbers and no
// references, when the faces share no edge. `out` may be a or b.
bool join_3d_polygons(const Archi_3d_polygon& a, const Archi_3d_polygon& b, Archi_3d_polygon& out);

// Appends to `out` the face's outline laid out flat: walked from the reference whose origin lies
// nearest to `near`, each reference moves on by its run in plan (its sign turning whenever the walk
// turns back or sideways in plan) and its rise; a point already in the outline is not added again.
// True when the outline holds a point afterwards.
bool unfold_3d_polygon(const Archi_3d_polygon& polygon, Archi_polygon& out, Archi_point near);

// Appends to `out` the face's loops projected onto z = 0: the first loop to the outline, each later one
// as a hole. A loop ends with the reference that comes back to its own first point (in space); a point
// already in the loop is not added again. A loop still open at the end is kept all the same.
void flatten_3d_polygon(const Archi_3d_polygon& polygon, Archi_polygon& out);

} // namespace Archi_frame
