// The one way into the polygon engine. Polygons go in as integer rings on a fixed grid far finer than any
// tolerance, their arcs cut into chords within the tolerance; results come back as polygons whose chords
// along a source arc are joined into that arc again. No engine type leaves this file pair. Private to the
// geometry library.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/geometry/polygon2d_contours.h"

namespace Geometry::detail {

enum class clip_operation { intersection, difference, union_of };

// Each answers ErrParam for a vertex out of range and ErrMemoryFull when no memory can be had or the arcs
// need more chords than the engine takes; `out` is emptied first and stays empty on an error. Results run
// their outline counter-clockwise and their holes clockwise.

// The pieces of a `op` b. Each operand's outline is taken counter-clockwise and its holes clockwise,
// whatever their stored winding.
GSErr clip_polygons(clip_operation op, const polygon_2d& a, const polygon_2d& b, double tolerance,
                    std::vector<polygon_2d>& out);
// Contour `contour` (0 the outline) moved outwards by the distance with mitred corners, the other contours
// kept; the pieces that are left.
GSErr resize_contour(const polygon_2d& p, std::size_t contour, double distance, double tolerance,
                     std::vector<polygon_2d>& out);
// The area the polygon covers with its windings as stored (outline counter-clockwise, holes clockwise),
// its self-crossings resolved.
GSErr clean_polygon(const polygon_2d& p, double tolerance, std::vector<polygon_2d>& out);

} // namespace Geometry::detail
