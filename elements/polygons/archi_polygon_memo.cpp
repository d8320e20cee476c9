/*
 * Turns the host's flat runs of coordinates into an outline with holes, and back again. Both reads
 * go through take, which has build_polygon assemble the contours in a temporary and replaces the
 * outline only on success; a mesh read also passes its level points, which supply z values and
 * make the read all or nothing. Writing first counts, then allocates the handles, then fills them
 * in one pass, and touches the caller's summary and memo only at the end. Coordinate indices start
 * at 1 in both directions.
 */
#include "elements/polygons/archi_polygon_memo.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/acapi/records/coordinates.h"
#include "platform/gsroot/bm_owned.h"

#include "geometry/numeric.h"
#include "geometry/path_point.h"
#include "geometry/point.h"

#include "elements/memo_handles.h"

namespace Archi_frame {
namespace {

// The level points of a mesh that z values are taken from.
struct mesh_levels {
    memo_entries<API_MeshLevelCoord> points;
    Int32 count;
};

// The z of coordinate i: a mesh's matching level point, else the z entry; 0 without z values.
double z_of(Int32 i, const API_Coord2D& c, const memo_entries<double>& zs, const mesh_levels* levels) {
    // Missing z values win over the level points: without a z handle a mesh vertex gets 0 even
    // where a level point matches.
    if (!zs.present()) return 0.0;
    if (levels != nullptr)
        for (Int32 l = 0; l < levels->count; ++l) {
            // Positions match when their differences round to zero, so slight numeric noise does
            // not hide a level point. The first match wins.
            const API_MeshLevelCoord point = levels->points.at(l);
            if (round_to_decimals(point.x - c.x, point_decimals) == 0.0 &&
                round_to_decimals(point.y - c.y, point_decimals) == 0.0)
                return point.z;
        }
    return zs.has(i) ? zs.at(i) : 0.0;
}

// The contours of the memo into `result`; false when nothing is to be taken over. With `levels`, a
// mesh's read, which takes no partial result.
bool build_polygon(const API_PolygonSummary& summary, const API_ElementMemo& memo, const mesh_levels* levels,
                   std::unique_ptr<Archi_polygon>& result) {
    const memo_entries<API_Coord2D> coords(memo.coords);
    // Entry 0 carries nothing, so a handle of n entries holds coordinates 1 to n - 1.
    const Int32 count = std::min(summary.coordinate_count, coords.count() - 1);
    // A missing coordinate handle makes count negative, so it is turned away here.
    if (count < 1 || summary.contour_count < 1) return false;
    const memo_entries<API_PolyArc> arcs(memo.polygon_arcs);
    const Int32 arc_count = std::clamp(summary.arc_count, 0, arcs.count());
    const memo_entries<UInt32> ids(memo.vertex_ids);
    const memo_entries<double> zs(memo.z_values);
    const handle_lock coords_lock(memo.coords), arcs_lock(memo.polygon_arcs), ids_lock(memo.vertex_ids),
        zs_lock(memo.z_values);

    // i walks the coordinates and j the arc records, both carrying on from contour to contour. A
    // four-corner outline with a three-corner hole has count 9: i covers 1 to 5 for the outline,
    // where 5 repeats 1, and 6 to 9 for the hole.
    Int32 i = 1, j = 0, left = summary.contour_count;
    while (left > 0) {
        // Contours are announced that the coordinates left cannot hold.
        if (count - i < 2) return false;
        // Only the contour that starts at coordinate 1 is not a hole. The second argument shares
        // the remaining coordinates among the contours left, here (9 - 1) / 2 = 4.
        auto contour = std::make_unique<Archi_polygon>(i != 1, (count - i) / left);
        bool complete = false;
        do {
            double angle = 0.0;
            // j moves only on a match, so the arc records have to come in rising begin_index
            // order.
            if (j < arc_count && arcs.at(j).begin_index == i) angle = arcs.at(j++).angle;
            const Int32 id = ids.has(i) ? Int32(ids.at(i)) : 0;
            const API_Coord2D c = coords.at(i);
            // Compared with the contour's first vertex as a plain point, without angle or id. A
            // match closes the contour and is not added as a vertex.
            const Archi_point p(c.x, c.y, z_of(i, c, zs, levels));
            if (!contour->has_points() || p != static_cast<const Archi_point&>(contour->get_point(0)))
                contour->add_point(Archi_path_point(p, angle, id), -1, false);
            else
                complete = true;
            ++i;
        } while (!complete && i <= count);
        --left;
        // With one contour announced and count 8, a contour closing at 5 leaves i at 6, so it is
        // dropped too and, with none before it, the read fails.
        if (!complete || (left == 0 && i <= count)) {
            // Cut short, or coordinates left after the last announced contour: the contours before it.
            return levels == nullptr && result != nullptr;
        }
        if (result == nullptr)
            result = std::move(contour);
        else
            result->add_hole(std::move(contour));
    }
    return true;
}

bool take(Archi_polygon& outline, const API_PolygonSummary& summary, const API_ElementMemo& memo,
          const mesh_levels* levels) {
    std::unique_ptr<Archi_polygon> result;
    if (!build_polygon(summary, memo, levels, result)) return false;
    outline = *result;
    return outline.has_points();
}

// An angle that rounds to zero is a straight edge. write_polygon sizes the arc handle and fills it
// by this same test, so the two counts agree.
bool is_arc(double angle) {
    return round_to_decimals(angle, point_decimals) != 0.0;
}

} // namespace

Archi_polygon_memo::Archi_polygon_memo() : outline(false, 5) {}

Archi_polygon_memo::Archi_polygon_memo(const Archi_polygon_memo& other)
    : Archi_memo(other), outline(other.outline) {}

Archi_polygon_memo& Archi_polygon_memo::operator=(const Archi_polygon_memo& other) {
    if (this == &other) return *this;
    outline = other.outline;
    // Copied by hand because the virtual base's assignment is not called here.
    loaded = other.loaded;
    return *this;
}

Archi_polygon_memo::~Archi_polygon_memo() = default;

Archi_polygon* Archi_polygon_memo::polygon() {
    return load_memo() ? &outline : nullptr;
}

void Archi_polygon_memo::set_polygon(const Archi_polygon& polygon) {
    if (!polygon.has_points()) return;
    // The result is not checked: the outline is replaced even when the load fails.
    load_memo();
    outline = polygon;
}

bool Archi_polygon_memo::read_polygon(const API_PolygonSummary& summary, const API_ElementMemo& memo) {
    return take(outline, summary, memo, nullptr);
}

bool Archi_polygon_memo::read_mesh_polygon(Int32 level_count, const API_PolygonSummary& summary,
                                           const API_ElementMemo& memo) {
    const memo_entries<API_MeshLevelCoord> points(memo.mesh_level_points);
    // The clamp turns a negative count into 0 and lets z_of loop to count without a further check.
    const mesh_levels levels{points, std::clamp(level_count, 0, points.count())};
    const handle_lock lock(memo.mesh_level_points);
    return take(outline, summary, memo, &levels);
}

bool Archi_polygon_memo::write_polygon(API_PolygonSummary& summary, API_ElementMemo& memo,
                                       bool with_vertex_ids, bool with_z_values) const {
    if (!outline.has_points()) return false;
    std::vector<const Archi_polygon*> contours{&outline};
    for (int k = 1; k <= outline.hole_count(); ++k)
        contours.push_back(&outline.get_hole(k));
    Int64 vertices = 0, arc_total = 0;
    for (const Archi_polygon* contour : contours)
        for (int v = 0; v < contour->point_count(0); ++v) {
            ++vertices;
            arc_total += is_arc(contour->get_point(v).get_arc_angle());
        }
    const Int64 contour_count = Int64(contours.size());
    // Each contour needs one more coordinate to close it: 4 + 3 vertices in two contours give 9
    // coordinates, in handles of 10 entries.
    const Int64 coordinate_count = vertices + contour_count;
    // No other handle here needs more bytes than the coordinates, so this one limit keeps them all
    // within Int32. The counts are Int64 so that the test itself cannot overflow.
    if (coordinate_count + 1 > Int64(INT32_MAX) / Int64(sizeof(API_Coord2D))) return false;

    auto ends = BM::owned_handle::allocate(GSSize((contour_count + 1) * 4), ALLOCATE_CLEAR);
    auto arcs = BM::owned_handle::allocate(GSSize(arc_total * 16), ALLOCATE_CLEAR);
    auto coords = BM::owned_handle::allocate(GSSize((coordinate_count + 1) * 16), ALLOCATE_CLEAR);
    BM::owned_handle ids, zs;
    if (with_vertex_ids) ids = BM::owned_handle::allocate(GSSize((coordinate_count + 1) * 4), ALLOCATE_CLEAR);
    if (with_z_values) zs = BM::owned_handle::allocate(GSSize((coordinate_count + 1) * 8), ALLOCATE_CLEAR);
    if (!ends || !arcs || !coords || (with_vertex_ids && !ids) || (with_z_values && !zs)) return false;

    const handle_lock locks[] = {handle_lock(ends.get()), handle_lock(arcs.get()), handle_lock(coords.get()),
                                 handle_lock(ids.get()), handle_lock(zs.get())};
    memo_writer<Int32> end_at(ends.get());
    memo_writer<API_PolyArc> arc_at(arcs.get());
    memo_writer<API_Coord2D> coord_at(coords.get());
    memo_writer<UInt32> id_at(ids.get());
    memo_writer<double> z_at(zs.get());
    // Entry 0 holds the highest id in use. The last coordinate only closes a contour, so 9
    // coordinates give 8.
    if (with_vertex_ids) id_at.put(0, UInt32(coordinate_count - 1));
    Int32 c = 0, a = 0, n = 0, end = 0;
    for (const Archi_polygon* contour : contours) {
        const Int32 first = c + 1;
        const Int32 size = contour->point_count(0);
        for (Int32 v = 0; v < size; ++v) {
            const Archi_path_point& vertex = contour->get_point(v);
            ++c;
            coord_at.put(c, vertex.get_coord());
            if (with_vertex_ids) id_at.put(c, UInt32(c));
            if (with_z_values) z_at.put(c, vertex.z());
            // The arc of a contour's last vertex ends at the closing coordinate, which is written
            // after the loop.
            if (is_arc(vertex.get_arc_angle()))
                arc_at.put(a++, API_PolyArc{c, c + 1, vertex.get_arc_angle()});
        }
        const Archi_path_point& start = contour->get_point(0);
        ++c;
        coord_at.put(c, start.get_coord());
        // The closing coordinate takes the id of the contour's first vertex: 1, 2, 3, 4, 1, 6, 7,
        // 8, 6 in the example above.
        if (with_vertex_ids) id_at.put(c, UInt32(first));
        if (with_z_values) z_at.put(c, start.z());
        // A running total over the contours; with entry 0 left cleared, the example gives 0, 5, 9.
        end += size + 1;
        end_at.put(++n, end);
    }

    summary = API_PolygonSummary{};
    summary.coordinate_count = Int32(coordinate_count);
    summary.contour_count = Int32(contour_count);
    summary.arc_count = Int32(arc_total);
    // release hands the handles over to the memo. The id and z slots keep what they had when those
    // values were not asked for.
    memo.polygon_ends = ends.release();
    memo.polygon_arcs = arcs.release();
    memo.coords = coords.release();
    if (with_vertex_ids) memo.vertex_ids = ids.release();
    if (with_z_values) memo.z_values = zs.release();
    return true;
}

} // namespace Archi_frame
