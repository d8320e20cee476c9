/*
 * Turns shapes into the raw bytes of an element's memo and back. A writer builds its parts in
 * local byte vectors, moves them into the memo under their slots and, where the kind record counts
 * them, stores the counts through put_field. Parts and counts must change together, since
 * get_polygon reads no further than both allow. wall_outline works from the record's fields alone,
 * unless the wall is a polygon wall, which it hands to get_polygon.
 */
#include "host/project/element_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/coordinates.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/acapi/records/opening_zone_kinds.h"

namespace host {
namespace {

// The memo slot of a memo field: its offset in eight-byte steps.
constexpr Int32 slot_of(std::size_t offset) {
    return Int32(offset / 8);
}
constexpr Int32 coords_slot = slot_of(offsetof(API_ElementMemo, coords));
constexpr Int32 ends_slot = slot_of(offsetof(API_ElementMemo, polygon_ends));
constexpr Int32 arcs_slot = slot_of(offsetof(API_ElementMemo, polygon_arcs));
constexpr Int32 ids_slot = slot_of(offsetof(API_ElementMemo, vertex_ids));
constexpr Int32 z_slot = slot_of(offsetof(API_ElementMemo, z_values));
constexpr Int32 text_slot = slot_of(offsetof(API_ElementMemo, text_content));
constexpr Int32 level_points_slot = slot_of(offsetof(API_ElementMemo, mesh_level_points));
constexpr Int32 level_ends_slot = slot_of(offsetof(API_ElementMemo, mesh_level_ends));

// Appends the value's bytes as they lie in memory, so repeated calls build a packed array of T
// that entry can copy out again.
template <typename T> void append(std::vector<UInt8>& bytes, const T& value) {
    const auto* p = reinterpret_cast<const UInt8*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
}

// Whole entries only: the division drops a trailing piece shorter than T. entry does not check its
// index, so callers keep it below this number.
template <typename T> std::size_t entries(const std::vector<UInt8>& bytes) {
    return bytes.size() / sizeof(T);
}

template <typename T> T entry(const std::vector<UInt8>& bytes, std::size_t i) {
    T value;
    std::memcpy(&value, bytes.data() + i * sizeof(T), sizeof value);
    return value;
}

// Null means the slot is absent; a part that is there but has no bytes gives an empty vector.
const std::vector<UInt8>* part_of(const element_model& element, Int32 slot) {
    auto it = element.memo.find(slot);
    return it == element.memo.end() ? nullptr : &it->second;
}

} // namespace

// The result must be tested for 0 before use: put_field and get_field subtract the header's size
// from the offset, and 0 would wrap to a huge unsigned position. A wall gets its offset whatever
// its geometry kind, so that kind has to be checked separately, as wall_outline does.
std::size_t polygon_summary_offset(UInt32 type_code) {
    switch (type_code) {
    case api_wall_element:
        return offsetof(API_WallType, polygon);
    case api_slab_element:
        return offsetof(API_SlabType, polygon);
    case api_hatch_element:
        return offsetof(API_HatchType, polygon);
    case api_placed_drawing_element:
        return offsetof(API_DrawingType, boundary);
    case api_detail_element:
    case api_worksheet_element:
        return offsetof(API_DetailType, boundary);
    case api_roof_element:
        return offsetof(API_RoofType, polygon);
    case api_mesh_element:
        return offsetof(API_MeshType, polygon);
    case api_zone_element:
        return offsetof(API_ZoneType, polygon);
    default:
        return 0;
    }
}

void put_polygon(element_model& element, std::size_t summary_offset, const shape_polygon& polygon) {
    // coords and ends start with one zero entry because contour numbering begins at 1; arcs has no
    // such entry. Four corners with a three-cornered hole bring c to 5 and then 9, so coords gets
    // 10 entries and ends holds 0, 5, 9.
    std::vector<UInt8> coords(sizeof(API_Coord2D), 0), ends(sizeof(Int32), 0), arcs;
    Int32 c = 0, contours = 0, arc_count = 0;
    for (const shape_contour& contour : polygon) {
        if (contour.empty()) continue;
        for (const shape_vertex& vertex : contour) {
            append(coords, API_Coord2D{vertex.x, vertex.y});
            ++c;
            // c is already this vertex's own entry, so the edge runs from c to c + 1. For the last
            // of four corners that is 4 to 5, where 5 is the closing copy appended after the loop.
            if (vertex.arc != 0.0) {
                append(arcs, API_PolyArc{c, c + 1, vertex.arc});
                ++arc_count;
            }
        }
        // The closing copy must equal the first coordinate exactly, as get_polygon finds a
        // contour's end by comparing the two. It is counted in c, so the contour's end names this
        // copy.
        append(coords, API_Coord2D{contour.front().x, contour.front().y});
        append(ends, ++c);
        ++contours;
    }
    // Vertex ids and z values held for an earlier polygon would not match the new numbering, so
    // they go.
    element.memo.erase(ids_slot);
    element.memo.erase(z_slot);
    element.memo[coords_slot] = std::move(coords);
    element.memo[ends_slot] = std::move(ends);
    element.memo[arcs_slot] = std::move(arcs);
    API_PolygonSummary summary{};
    summary.coordinate_count = c;
    summary.contour_count = contours;
    summary.arc_count = arc_count;
    put_field(element, summary_offset, summary);
}

bool get_polygon(const element_model& element, std::size_t summary_offset, shape_polygon& polygon) {
    polygon.clear();
    const auto summary = get_field<API_PolygonSummary>(element, summary_offset);
    const std::vector<UInt8>* coords = part_of(element, coords_slot);
    if (coords == nullptr) return false;
    const std::vector<UInt8>* arcs = part_of(element, arcs_slot);
    // A negative count becomes 0 before the cast, which would otherwise make it huge; a count
    // beyond the memo's entries is cut down to them.
    const std::size_t count = std::min<std::size_t>(std::size_t(std::max(summary.coordinate_count, 0)),
                                                    entries<API_Coord2D>(*coords));
    const std::size_t arc_count = arcs ? entries<API_PolyArc>(*arcs) : 0;
    shape_contour contour;
    // Entry 0 is skipped, so a count of 5 needs 6 entries; the second condition stops the loop
    // where the memo has fewer.
    for (std::size_t i = 1; i < count + 1 && i < entries<API_Coord2D>(*coords); ++i) {
        const auto c = entry<API_Coord2D>(*coords, i);
        // Contours are split here by the repeated first coordinate, not by the contour ends part.
        // The copy is not stored as a vertex, so four corners come back as four.
        if (!contour.empty() && c.x == contour.front().x && c.y == contour.front().y) {
            polygon.push_back(std::move(contour));
            contour.clear();
            continue;
        }
        shape_vertex vertex{c.x, c.y, 0.0};
        for (std::size_t a = 0; a < arc_count; ++a)
            if (entry<API_PolyArc>(*arcs, a).begin_index == Int32(i))
                vertex.arc = entry<API_PolyArc>(*arcs, a).angle;
        contour.push_back(vertex);
    }
    // A contour still open when the coordinates run out has not been pushed and does not count.
    return !polygon.empty();
}

bool wall_outline(const element_model& wall, shape_polygon& polygon) {
    polygon.clear();
    const auto part = [&](std::size_t offset) { return get_field<double>(wall, offset); };
    if (get_field<UInt32>(wall, offsetof(API_WallType, geometry_kind)) == api_polygon_wall)
        return get_polygon(wall, offsetof(API_WallType, polygon), polygon);
    const auto start = get_field<API_Coord2D>(wall, offsetof(API_WallType, start));
    const auto end = get_field<API_Coord2D>(wall, offsetof(API_WallType, end));
    const double dx = end.x - start.x, dy = end.y - start.y, length = std::hypot(dx, dy);
    // Written as a negation so that a NaN length fails too; dividing by such a length would spoil
    // the normal.
    if (!(length > 0.0) || !std::isfinite(length)) return false;
    // The body lies left of the reference line, from the offset on for the thickness.
    const double nx = -dy / length, ny = dx / length;
    const bool trapezoid =
        get_field<UInt32>(wall, offsetof(API_WallType, geometry_kind)) == api_trapezoid_wall;
    const double o1 = part(offsetof(API_WallType, offset)), t1 = part(offsetof(API_WallType, thickness));
    const double o2 = trapezoid ? part(offsetof(API_WallType, end_offset)) : o1;
    const double t2 = trapezoid ? part(offsetof(API_WallType, end_thickness)) : t1;
    // From (0, 0) to (10, 0) the normal is (0, 1); with offset 0 and thickness 0.3 the corners are
    // (0, 0), (10, 0), (10, 0.3), (0, 0.3). The closing corner is not repeated in a shape_polygon.
    polygon.push_back({{start.x + nx * o1, start.y + ny * o1, 0.0},
                       {end.x + nx * o2, end.y + ny * o2, 0.0},
                       {end.x + nx * (o2 + t2), end.y + ny * (o2 + t2), 0.0},
                       {start.x + nx * (o1 + t1), start.y + ny * (o1 + t1), 0.0}});
    return true;
}

void put_cut_line(element_model& element, const std::vector<std::array<double, 2>>& points) {
    // The record's point count is a UInt16: without the limit it would wrap while the memo held
    // more points.
    const std::size_t n = std::min<std::size_t>(points.size(), std::numeric_limits<UInt16>::max());
    std::vector<UInt8> coords;
    for (std::size_t i = 0; i < n; ++i)
        append(coords, API_Coord2D{points[i][0], points[i][1]});
    element.memo[coords_slot] = std::move(coords);
    put_field(element, offsetof(API_CutPlaneType, point_count), UInt16(n));
}

void put_text(element_model& element, const std::string& text) {
    std::vector<UInt8> bytes(text.begin(), text.end());
    // An empty text still yields a part of one byte, the NUL.
    bytes.push_back(0);
    element.memo[text_slot] = std::move(bytes);
}

// --- Mesh level lines. ---

void put_level_lines(element_model& element, const std::vector<level_line>& lines) {
    // Unlike a polygon's parts, these have no zero entry in front, and lines are not closed. Lines
    // of 3 and 2 points give vertex ids 1 to 5 and the ends 3 and 5.
    std::vector<UInt8> points, ends;
    Int32 k = 0, count = 0;
    for (const level_line& line : lines) {
        if (line.empty()) continue;
        for (const std::array<double, 3>& point : line) {
            API_MeshLevelCoord coord{};
            coord.x = point[0];
            coord.y = point[1];
            coord.z = point[2];
            coord.vertex_id = ++k;
            append(points, coord);
        }
        append(ends, k);
        ++count;
    }
    element.memo[level_points_slot] = std::move(points);
    element.memo[level_ends_slot] = std::move(ends);
    API_MeshLevelSummary summary{};
    summary.coordinate_count = k;
    summary.line_count = count;
    put_field(element, offsetof(API_MeshType, levels), summary);
}

} // namespace host
