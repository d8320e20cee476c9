// The geometry of the add-on, in the host's model units with angles in radians and x to the right, y up.
//
// Vocabulary:
//   point     an Archi_point, also used as a vector; equal when x, y and z agree at 6 decimals.
//   polar     radius, clockwise angle from +x, z (Archi_polar).
//   segment   the straight Archi_geo_line between two points; line: the implicit Archi_line_eq.
//   arc       an Archi_edge with a non-zero arc angle: the signed sweep from start to end, positive
//             counter-clockwise; the arc bulges to the right of its chord for a positive angle.
//   vertex    an Archi_path_point: a point carrying the arc angle of the edge that starts at it.
//   path      an open or closed chain of vertices (Archi_path).
//   outline   the closed path of a polygon; hole: a polygon inside it marked as a hole.
//   contour   0 the outline, k >= 1 hole k.
//   winding   the orientation code: 1 clockwise, 2 counter-clockwise, 0 not known.
//   side      1 and 2: for a polygon's edges 1 is inside; for directions and corners 1 is right of travel.
//   corner    the two edges that meet at a vertex (Archi_corner).
//
// Equality is decided by rounding to a fixed number of decimals (numeric.h), never by a distance.
// Degenerate line arithmetic throws the empty tags Bad_line and No_intersect_err; edge and polygon
// operations catch them and answer an empty result.
#pragma once

#include "platform/acapi/records/coordinates.h"

#include "geometry/corner.h"
#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/numeric.h"
#include "geometry/path.h"
#include "geometry/path_point.h"
#include "geometry/plane.h"
#include "geometry/point.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon.h"
#include "geometry/rect.h"
