// The memo mixin of every element whose shape is a polygon with holes (slabs, hatches, meshes, zones,
// roofs, polygon walls, placed drawings, details, worksheets): the outline as an Archi_polygon, and its
// conversion to and from the host's description, the polygon summary inside the kind part and the
// coordinate, contour-end, arc, vertex-id and z handles of the element memo.
//
// In the host's layout each contour is a run of coordinates (from entry 1) whose last one repeats its
// first; contours follow one another, the outline first. Reading finds a contour's end by that
// repetition; arc records are taken in order, each naming the coordinate its arc starts at. Counts the
// summary gives are held to what the handles hold: nothing outside a handle is read, and a missing
// handle has no entries.
#pragma once

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/gsroot/gs_types.h"

#include "geometry/polygon.h"

#include "database/elements/archi_memo.h"

namespace Archi_frame {

class Archi_polygon_memo : public virtual Archi_memo {
public:
    // An empty closed outline, not a hole.
    Archi_polygon_memo();
    // The outline (deep); the loaded flag goes with the virtual base, which the element class builds.
    Archi_polygon_memo(const Archi_polygon_memo& other);
    // The outline and the loaded flag.
    Archi_polygon_memo& operator=(const Archi_polygon_memo& other);
    ~Archi_polygon_memo() override;

    // The outline has a point.
    bool has_polygon() const { return outline.has_points(); }
    // The element's outline once the wrapper's memo loads (load_memo); null when it cannot. The memo
    // keeps it.
    Archi_polygon* polygon();
    // A polygon with points becomes the outline, after load_memo so that a later load keeps it; one
    // without points changes nothing.
    void set_polygon(const Archi_polygon& polygon);

    // Builds the outline from the summary and the memo. False, with the outline as it was, when the
    // counts announce nothing, when contours are announced that the coordinates cannot hold, or when
    // no contour was complete; a contour cut short (or one with coordinates left after it, the last
    // announced) ends the read with the contours before it. The loaded flag is not touched.
    bool read_polygon(const API_PolygonSummary& summary, const API_ElementMemo& memo);
    // The same for a mesh, the z of a vertex taken from the first of the `level_count` level points at
    // its x and y (else its z entry; 0 when the memo has no z values). Any contour cut short, or
    // coordinates left over, fails.
    bool read_mesh_polygon(Int32 level_count, const API_PolygonSummary& summary, const API_ElementMemo& memo);
    // Fills the summary and puts new coordinate, contour-end and arc handles (and vertex ids and z
    // values when asked) into the memo's slots, which it does not free. False when the outline has no
    // points, or memory cannot be had (no handle is then put in).
    bool write_polygon(API_PolygonSummary& summary, API_ElementMemo& memo, bool with_vertex_ids,
                       bool with_z_values) const;

protected:
    Archi_polygon outline;
};

} // namespace Archi_frame
