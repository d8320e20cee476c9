/*
 * Answers size and position questions for any element with a polygon memo by measuring the box
 * around its outline. For a box from (2, 1) to (8, 4) the length is 6, the width 3 and the centre
 * (5, 2.5).
 */
#include "elements/polygons/outline_measures.h"

#include "geometry/poly_collection.h"
#include "geometry/rect.h"

#include "elements/polygons/archi_polygon_memo.h"

namespace Archi_frame {
namespace {

// The memo is not const because asking for its polygon may load it.
bool outline_box(Archi_polygon_memo& memo, Archi_rect& out) {
    const Archi_polygon* outline = memo.polygon();
    if (outline == nullptr) return false;
    out = outline->bounding_rect();
    return true;
}

} // namespace

bool outline_length(Archi_polygon_memo& memo, double& out) {
    Archi_rect box;
    if (!outline_box(memo, box)) return false;
    out = box.size(Archi_axis::x);
    return true;
}

bool outline_width(Archi_polygon_memo& memo, double& out) {
    Archi_rect box;
    if (!outline_box(memo, box)) return false;
    out = box.size(Archi_axis::y);
    return true;
}

bool outline_centre(Archi_polygon_memo& memo, Archi_point& out) {
    Archi_rect box;
    if (!outline_box(memo, box)) return false;
    out = box.centre();
    return true;
}

void collect_outline(Archi_polygon_memo& memo, Archi_poly_collection& collection) {
    if (const Archi_polygon* outline = memo.polygon()) collection.add(*outline, -1);
}

} // namespace Archi_frame
