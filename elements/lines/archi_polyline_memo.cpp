/*
 * Turns the host's polyline memo into an Archi_path and back. read_path walks one-based coordinate
 * entries, attaches arcs and z values to them, and replaces the held path only once the whole read
 * has succeeded. write_path does the reverse, building new handles and passing them to the memo
 * after the last step that can fail. path() and set_path() both go through load_memo first, so
 * they work on the same polyline_path that the two conversions use.
 */
#include "elements/lines/archi_polyline_memo.h"

#include <algorithm>

#include "platform/acapi/records/coordinates.h"
#include "platform/gsroot/bm_owned.h"

#include "geometry/numeric.h"
#include "geometry/path_point.h"

#include "elements/memo_handles.h"

namespace Archi_frame {
namespace {

// Each axis is rounded on its own, so two points can be less than one rounding step apart and
// still differ.
bool same_at_6(const API_Coord2D& a, const API_Coord2D& b) {
    return equal_to_decimals(a.x, b.x, point_decimals) && equal_to_decimals(a.y, b.y, point_decimals);
}

// The one test of an arc, for the count and for the entries alike.
bool is_arc(double angle) {
    // write_path sizes the arc handle with this test and fills it with the same one; two different
    // tests could write past its end or leave blank entries.
    return round_to_decimals(angle, point_decimals) != 0.0;
}

} // namespace

Archi_polyline_memo::Archi_polyline_memo() : polyline_path(5) {}

Archi_polyline_memo::Archi_polyline_memo(const Archi_polyline_memo& other)
    : polyline_path(other.polyline_path) {}

Archi_polyline_memo& Archi_polyline_memo::operator=(const Archi_polyline_memo& other) {
    if (this == &other) return *this;
    polyline_path = other.polyline_path;
    Archi_memo::operator=(other);
    return *this;
}

Archi_polyline_memo::~Archi_polyline_memo() = default;

// The pointer is to the member itself: edits made through it are what write_path sends, and a
// later successful read replaces the contents under it.
Archi_path* Archi_polyline_memo::path() {
    return load_memo() ? &polyline_path : nullptr;
}

void Archi_polyline_memo::set_path(const Archi_path& new_path) {
    if (!new_path.has_points()) return;
    // The result is ignored on purpose of the order alone: the new path is taken even when nothing
    // could be loaded.
    load_memo();
    polyline_path = new_path;
}

bool Archi_polyline_memo::read_path(API_PolygonSummary& summary, const API_ElementMemo& memo) {
    if (summary.coordinate_count < 1 || summary.contour_count < 1) return false;
    const memo_entries<API_Coord2D> coords(memo.coords);
    const memo_entries<API_PolyArc> arcs(memo.polygon_arcs);
    const memo_entries<double> zs(memo.z_values);
    const handle_lock locks[] = {handle_lock(memo.coords), handle_lock(memo.polygon_arcs),
                                 handle_lock(memo.z_values)};

    // Coordinates run from entry 1: never past the handle's last entry.
    Int32 n = std::min(summary.coordinate_count, std::max(coords.count() - 1, 0));
    // A negative count becomes 0, and one larger than the handle is cut to its entries, so the arc
    // lookup below stays within range.
    const Int32 arc_count = std::clamp(summary.arc_count, 0, arcs.count());
    // With 6 coordinates of which 5 and 6 round to the same point, n and the summary's count both
    // become 5. The loop stops at 1, and the lowered count stays in the summary even when the read
    // fails later.
    while (n > 1 && same_at_6(coords.at(n), coords.at(n - 1))) {
        --n;
        summary.coordinate_count = n;
    }

    Int32 i = 1, a = 0, r = summary.contour_count;
    bool failed = false;
    Archi_path current;
    // A single remaining coordinate never enters the loop, so r stays above 0 and the read is
    // refused. For a closed square, coordinates 1 to 5 with 5 equal to 1, the loop adds vertices 1
    // to 4, meets the start again at 5 and ends with i = 6 and r = 0.
    while (r != 0 && n >= 2 && i <= n) {
        const API_Coord2D first = coords.at(1), last = coords.at(n);
        // This comparison is exact, unlike the rounded one that drops trailing repeats.
        const bool closed = first.x == last.x && first.y == last.y;
        Archi_path path(closed ? (n - i) / r : n, closed);
        do {
            double arc = 0.0;
            // Arcs are taken strictly in handle order, which relies on ascending begin_index: an
            // entry whose index is not met holds back those after it.
            if (a < arc_count && arcs.at(a).begin_index == i) arc = arcs.at(a++).angle;
            const double z = zs.has(i) ? zs.at(i) : 0.0;
            const Archi_point point(coords.at(i), z);
            // The closing coordinate is consumed but not stored as a vertex, since the path
            // carries a closed flag; write_path adds it again.
            if (closed && path.has_points() && point == path.get_point(0)) {
                ++i;
                break;
            }
            path.add_point(Archi_path_point(point, arc, 0), -1, false);
            ++i;
        } while (i <= n);
        --r;
        // A closed outline that touches its start early ends here: with coordinates 1, 3 and 5
        // equal and one contour, the walk stops after 3 and leaves 4 and 5 over.
        if (r == 0 && i <= n) {
            failed = true;
            break;
        }
        current = std::move(path);
    }
    if (r != 0 || failed) return false;
    polyline_path = current;
    return polyline_path.has_points();
}

bool Archi_polyline_memo::write_path(API_PolygonSummary& summary, API_ElementMemo& memo, bool with_vertex_ids,
                                     bool with_z_values) const {
    const Int32 count = polyline_path.point_count();
    if (count == 0) return false;
    const bool closed = polyline_path.is_closed();
    // A closed triangle has count 3 and n 4, and its coordinate handle gets 5 entries because
    // entry 0 is not a vertex.
    const Int32 n = count + (closed ? 1 : 0);
    Int32 arc_total = 0;
    for (Int32 k = 0; k < count; ++k)
        arc_total += is_arc(polyline_path.get_point(k).get_arc_angle());

    auto ends = BM::owned_handle::allocate(2 * GSSize(sizeof(Int32)), ALLOCATE_CLEAR);
    // A path without arcs still asks for an arc handle, of zero bytes, and a null result counts as
    // failure then too.
    auto arcs = BM::owned_handle::allocate(GSSize(arc_total) * GSSize(sizeof(API_PolyArc)), ALLOCATE_CLEAR);
    auto coords = BM::owned_handle::allocate(GSSize(n + 1) * GSSize(sizeof(API_Coord2D)), ALLOCATE_CLEAR);
    BM::owned_handle ids, zs;
    if (with_vertex_ids)
        ids = BM::owned_handle::allocate(GSSize(n + 1) * GSSize(sizeof(Int32)), ALLOCATE_CLEAR);
    if (with_z_values)
        zs = BM::owned_handle::allocate(GSSize(n + 1) * GSSize(sizeof(double)), ALLOCATE_CLEAR);
    if (!ends || !arcs || !coords || (with_vertex_ids && !ids) || (with_z_values && !zs)) return false;

    {
        // The inner block ends the locks before the handles are released to the memo.
        const handle_lock locks[] = {handle_lock(ends.get()), handle_lock(arcs.get()),
                                     handle_lock(coords.get()), handle_lock(ids.get()),
                                     handle_lock(zs.get())};
        memo_writer<Int32> end_at(ends.get());
        memo_writer<API_PolyArc> arc_at(arcs.get());
        memo_writer<API_Coord2D> coord_at(coords.get());
        memo_writer<Int32> id_at(ids.get());
        memo_writer<double> z_at(zs.get());
        id_at.put(0, n - 1);
        z_at.put(0, 0.0);
        end_at.put(0, 0);
        Int32 a = 0;
        for (Int32 k = 0; k < count; ++k) {
            const Archi_path_point& vertex = polyline_path.get_point(k);
            coord_at.put(k + 1, vertex.get_coord());
            id_at.put(k + 1, k + 1);
            z_at.put(k + 1, vertex.z());
            // Vertex k is coordinate k + 1 and its edge ends at k + 2. The last edge of a closed
            // triangle therefore runs from 3 to 4, the repeated start.
            if (is_arc(vertex.get_arc_angle()))
                arc_at.put(a++, API_PolyArc{k + 1, k + 2, vertex.get_arc_angle()});
        }
        if (closed) {
            const Archi_path_point& start = polyline_path.get_point(0);
            coord_at.put(count + 1, start.get_coord());
            id_at.put(count + 1, 1);
            z_at.put(count + 1, start.z());
            end_at.put(1, count + 1);
        } else {
            end_at.put(1, count);
        }
    }

    // From here nothing can fail, so an earlier false leaves both summary and memo untouched.
    // Slots for ids or z values that were not asked for keep what they held.
    summary = API_PolygonSummary{};
    summary.contour_count = 1;
    summary.coordinate_count = n;
    summary.arc_count = arc_total;
    memo.polygon_ends = ends.release();
    memo.polygon_arcs = arcs.release();
    memo.coords = coords.release();
    if (with_vertex_ids) memo.vertex_ids = ids.release();
    if (with_z_values) memo.z_values = zs.release();
    return true;
}

} // namespace Archi_frame
