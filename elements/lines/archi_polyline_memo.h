// The memo mixin of polylines: one path of vertices, each with the arc angle of the edge that starts at
// it, read from and written to the memo's coordinate, sub-polygon end, arc, vertex-id and z handles with
// the polygon summary of the kind part. A closed polyline repeats its first coordinate at its end.
//
// Counts the summary gives are held to what the handles hold: nothing outside a handle is read, and a
// missing handle has no entries.
#pragma once

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"

#include "geometry/path.h"

#include "database/elements/archi_memo.h"

namespace Archi_frame {

class Archi_polyline_memo : public virtual Archi_memo {
public:
    // An empty open path.
    Archi_polyline_memo();
    // The path (deep); the loaded flag goes with the virtual base, which the element class builds.
    Archi_polyline_memo(const Archi_polyline_memo& other);
    // The path and the loaded flag.
    Archi_polyline_memo& operator=(const Archi_polyline_memo& other);
    ~Archi_polyline_memo() override;

    bool has_path() const { return polyline_path.has_points(); }
    // The path once the wrapper's memo loads; null when it cannot. The memo keeps it.
    Archi_path* path();
    // A path with points becomes the polyline's, after load_memo so that a later load keeps it; one
    // without points changes nothing.
    void set_path(const Archi_path& new_path);

    // Builds the path from the summary and the memo; repeated trailing coordinates are dropped from the
    // summary's count. False, with the path as it was, when the counts announce nothing, when
    // coordinates are left after the last sub-polygon or sub-polygons after the last coordinate, or when
    // the path read is empty. The loaded flag is not touched.
    bool read_path(API_PolygonSummary& summary, const API_ElementMemo& memo);
    // Fills the summary (one sub-polygon) and puts new coordinate, sub-polygon end and arc handles, and
    // vertex ids and z values when asked, into the memo's slots, which it does not free. False when the
    // path has no points or no memory can be had (no handle is then put in).
    bool write_path(API_PolygonSummary& summary, API_ElementMemo& memo, bool with_vertex_ids,
                    bool with_z_values) const;

protected:
    Archi_path polyline_path;
};

} // namespace Archi_frame
