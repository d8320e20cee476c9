// The size and centre slots of the kinds measured by their outline (roofs, meshes, hatches): the
// outline's bounding rectangle, outline edges and holes included, from the polygon memo, which loads
// it first.
#pragma once

namespace Archi_frame {

class Archi_point;
class Archi_poly_collection;
class Archi_polygon_memo;

// The rectangle's x extent, y extent or centre into `out`; false, with `out` untouched, when there is
// no outline.
bool outline_length(Archi_polygon_memo& memo, double& out);
bool outline_width(Archi_polygon_memo& memo, double& out);
bool outline_centre(Archi_polygon_memo& memo, Archi_point& out);
// Appends a copy of the outline when there is one.
void collect_outline(Archi_polygon_memo& memo, Archi_poly_collection& collection);

} // namespace Archi_frame
