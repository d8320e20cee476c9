/*
 * Packs polylines and dimension points into the byte blocks of an element's memo and unpacks them
 * again. Each put builds its blocks in local buffers, replaces whatever the memo slots held and
 * then writes the matching count into the element record; each get reads the same slots back. Both
 * sides share the slot constants and the record types, so a change of layout has to be made on
 * both at once.
 */
#include "host/project/line_shapes.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/acapi/records/coordinates.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/memo_entries.h"

namespace host {
namespace {

// The memo is keyed by a field's byte offset counted in eight-byte units, so offset 16 is slot 2.
constexpr Int32 slot_of(std::size_t offset) {
    return Int32(offset / 8);
}
constexpr Int32 coords_slot = slot_of(offsetof(API_ElementMemo, coords));
constexpr Int32 ends_slot = slot_of(offsetof(API_ElementMemo, polygon_ends));
constexpr Int32 arcs_slot = slot_of(offsetof(API_ElementMemo, polygon_arcs));
constexpr Int32 dimension_slot = slot_of(offsetof(API_ElementMemo, dimension_points));

template <typename T> void append(std::vector<UInt8>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const UInt8*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// A missing slot gives an empty list, and trailing bytes too few for a whole T are dropped by the
// division.
template <typename T> std::vector<T> entries_of(const element_model& element, Int32 slot) {
    const auto it = element.memo.find(slot);
    if (it == element.memo.end()) return {};
    std::vector<T> out(it->second.size() / sizeof(T));
    if (!out.empty()) std::memcpy(out.data(), it->second.data(), out.size() * sizeof(T));
    return out;
}

} // namespace

// Entry 0 of the coordinates is a filler, so indexes run from 1. A closed triangle gives five
// coordinates, n = 4 and ends {0, 4}.
void put_polyline(element_model& element, const std::vector<shape_vertex>& vertices, bool closed) {
    std::vector<UInt8> coords, ends, arcs;
    append(coords, API_Coord2D{0.0, 0.0});
    Int32 n = 0, arc_count = 0;
    for (const shape_vertex& v : vertices) {
        append(coords, API_Coord2D{v.x, v.y});
        ++n;
        if (v.arc != 0.0) {
            // On the last vertex of a closed outline, n + 1 is the closing copy appended after the
            // loop.
            append(arcs, API_PolyArc{n, n + 1, v.arc});
            ++arc_count;
        }
    }
    if (closed && !vertices.empty()) {
        append(coords, API_Coord2D{vertices.front().x, vertices.front().y});
        ++n;
    }
    append(ends, Int32(0));
    append(ends, n);
    element.memo[coords_slot] = std::move(coords);
    element.memo[ends_slot] = std::move(ends);
    element.memo[arcs_slot] = std::move(arcs);
    API_PolygonSummary summary{};
    summary.coordinate_count = n;
    summary.contour_count = 1;
    summary.arc_count = arc_count;
    put_field(element, offsetof(API_PolyLineType, polygon), summary);
}

bool get_polyline(const element_model& element, std::vector<shape_vertex>& vertices, bool& closed) {
    vertices.clear();
    const auto summary = get_field<API_PolygonSummary>(element, offsetof(API_PolyLineType, polygon));
    const std::vector<API_Coord2D> coords = entries_of<API_Coord2D>(element, coords_slot);
    const std::vector<API_PolyArc> arcs = entries_of<API_PolyArc>(element, arcs_slot);
    // The recorded count is capped by the entries really held, less the filler; an absent block
    // gives -1 and so fails the next test.
    const Int32 n = std::min<Int32>(summary.coordinate_count, Int32(coords.size()) - 1);
    if (n < 2) return false;
    // Exact comparison works because put_polyline copies the first vertex unchanged.
    closed = coords[1].x == coords[std::size_t(n)].x && coords[1].y == coords[std::size_t(n)].y;
    const Int32 last = closed ? n - 1 : n;
    for (Int32 i = 1; i <= last; ++i) {
        double arc = 0.0;
        for (const API_PolyArc& a : arcs)
            if (a.begin_index == i) arc = a.angle;
        vertices.push_back({coords[std::size_t(i)].x, coords[std::size_t(i)].y, arc});
    }
    // A closed outline with n = 2 leaves a single vertex, which fails here.
    return vertices.size() >= 2;
}

void put_dimension_points(element_model& element, const std::vector<std::array<double, 2>>& points) {
    std::vector<UInt8> bytes;
    for (const auto& p : points) {
        API_DimElem record{};
        record.position = record.second = API_Coord2D{p[0], p[1]};
        append(bytes, record);
    }
    element.memo[dimension_slot] = std::move(bytes);
    put_field(element, offsetof(API_DimensionType, point_count), Int32(points.size()));
}

// The number of points comes from the size of the memo block, not from the record's count.
std::vector<std::array<double, 2>> get_dimension_points(const element_model& element) {
    std::vector<std::array<double, 2>> points;
    for (const API_DimElem& record : entries_of<API_DimElem>(element, dimension_slot))
        points.push_back({record.position.x, record.position.y});
    return points;
}

} // namespace host
