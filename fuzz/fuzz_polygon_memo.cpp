// Arbitrary bytes as a polygon memo: the counts of a polygon summary and the coordinate, arc, vertex-id,
// z and mesh level handles, read into a polygon memo. No read may pass a handle's end; what is read has
// points, its holes are holes, and, its coordinates finite and its contours of two vertices or more, it
// writes out and reads back the same.
//
// Input: byte 0 the mode: bit 0 a mesh's read, bits 1-5 which handles there are (coordinates, arcs,
// vertex ids, z values, level points), bit 6 whole doubles in place of small whole numbers. Then the
// coordinate, contour, arc and level counts (int16 each). Then, for each handle there is, an entry count
// (byte) and its entries: coordinates two int8 (or two doubles), arcs two int8 indexes and an int8
// angle in eighths (or the whole 16-byte record), ids uint32, z values int8 (or a double), level points
// three int8 (or the whole 32-byte record).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/acapi/records/coordinates.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/gsroot/gs_memory.h"

#include "geometry/numeric.h"

#include "elements/polygons/archi_polygon_memo.h"

#include "fuzz/fuzz_input.h"

using namespace Archi_frame;

namespace {

using fuzz_input::check;
using fuzz_input::reader;

// A polygon memo that is simply loaded.
class probe final : public Archi_polygon_memo {
public:
    probe() { loaded = true; }
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
    const Archi_polygon& shape() const { return outline; }
};

template <typename Entry> GSHandle handle_of(const std::vector<Entry>& entries) {
    GSHandle handle = BMAllocateHandle(GSSize(entries.size() * sizeof(Entry)), 0, 0);
    if (handle != nullptr && !entries.empty())
        std::memcpy(*handle, entries.data(), entries.size() * sizeof(Entry));
    return handle;
}

void release(API_ElementMemo& memo) {
    for (Int32 slot = 0; slot < api_memo_slot_count; ++slot) {
        if (slot == api_memo_pointer_slot) continue;
        GSHandle handle = api_memo_handle(memo, slot);
        BMKillHandle(&handle);
    }
    memo = API_ElementMemo{};
}

double small(reader& in) {
    return double(in.value<std::int8_t>());
}

// Finite coordinates, and no contour of a single vertex: a reader wants three coordinates where a
// contour starts, so a one-vertex contour read in the middle would not be read back at the end.
bool round_trips(const Archi_polygon& polygon) {
    for (int k = 0; k <= polygon.hole_count(); ++k) {
        const Archi_polygon& contour = k == 0 ? polygon : polygon.get_hole(k);
        if (contour.point_count(0) < 2) return false;
        for (int i = 0; i < contour.point_count(0); ++i) {
            const Archi_path_point& v = contour.get_point(i);
            if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.z()) ||
                !std::isfinite(v.get_arc_angle()))
                return false;
        }
    }
    return true;
}

void check_same(const Archi_polygon& a, const Archi_polygon& b) {
    check(a.hole_count() == b.hole_count());
    for (int k = 0; k <= a.hole_count(); ++k) {
        const Archi_polygon& ca = k == 0 ? a : a.get_hole(k);
        const Archi_polygon& cb = k == 0 ? b : b.get_hole(k);
        check(ca.point_count(0) == cb.point_count(0));
        check(k == 0 || cb.is_hole());
        for (int i = 0; i < ca.point_count(0); ++i) {
            check(static_cast<const Archi_point&>(ca.get_point(i)) ==
                  static_cast<const Archi_point&>(cb.get_point(i)));
            check(equal_to_decimals(ca.get_point(i).get_arc_angle(), cb.get_point(i).get_arc_angle(),
                                    point_decimals));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader in(data, size);
    const std::uint8_t mode = in.value<std::uint8_t>();
    const bool mesh = mode & 1, whole = mode & 64;
    API_PolygonSummary summary{};
    summary.coordinate_count = in.value<std::int16_t>();
    summary.contour_count = in.value<std::int16_t>();
    summary.arc_count = in.value<std::int16_t>();
    const Int32 level_count = in.value<std::int16_t>();

    API_ElementMemo memo{};
    if (mode & 2) {
        std::vector<API_Coord2D> coords(in.value<std::uint8_t>());
        for (API_Coord2D& c : coords)
            if (whole) {
                in.take(&c, sizeof c);
            } else {
                c.x = small(in);
                c.y = small(in);
            }
        memo.coords = handle_of(coords);
    }
    if (mode & 4) {
        std::vector<API_PolyArc> arcs(in.value<std::uint8_t>());
        for (API_PolyArc& a : arcs)
            if (whole) {
                in.take(&a, sizeof a);
            } else {
                a.begin_index = in.value<std::int8_t>();
                a.end_index = in.value<std::int8_t>();
                a.angle = small(in) / 8.0;
            }
        memo.polygon_arcs = handle_of(arcs);
    }
    if (mode & 8) {
        std::vector<UInt32> ids(in.value<std::uint8_t>());
        for (UInt32& id : ids)
            id = in.value<UInt32>();
        memo.vertex_ids = handle_of(ids);
    }
    if (mode & 16) {
        std::vector<double> zs(in.value<std::uint8_t>());
        for (double& z : zs)
            z = whole ? in.value<double>() : small(in);
        memo.z_values = handle_of(zs);
    }
    if (mode & 32) {
        std::vector<API_MeshLevelCoord> levels(in.value<std::uint8_t>());
        for (API_MeshLevelCoord& l : levels)
            if (whole) {
                in.take(&l, sizeof l);
            } else {
                l = API_MeshLevelCoord{small(in), small(in), small(in), 0, {}};
            }
        memo.mesh_level_points = handle_of(levels);
    }

    probe polygon;
    const bool read =
        mesh ? polygon.read_mesh_polygon(level_count, summary, memo) : polygon.read_polygon(summary, memo);
    release(memo);
    if (!read) {
        check(!polygon.has_polygon());
        return 0;
    }
    check(polygon.has_polygon());
    check(polygon.polygon() != nullptr);
    if (!round_trips(polygon.shape())) return 0;

    API_ElementMemo written{};
    API_PolygonSummary counts{};
    check(polygon.write_polygon(counts, written, true, true));
    const int vertices = polygon.shape().point_count(-1), contours = polygon.shape().hole_count() + 1;
    check(counts.coordinate_count == vertices + contours);
    check(counts.contour_count == contours);
    check(counts.arc_count == Int32(BMGetHandleSize(written.polygon_arcs) / GSSize(sizeof(API_PolyArc))));
    Int32 last_end = 0;
    std::memcpy(&last_end, *written.polygon_ends + std::size_t(contours) * sizeof(Int32), sizeof last_end);
    check(last_end == counts.coordinate_count);
    probe again;
    check(again.read_polygon(counts, written));
    check_same(polygon.shape(), again.shape());
    release(written);
    return 0;
}
