/*
 * Carries out the polygon operations on records whose arrays live in handles. The booleans, the
 * contour resize and the edge move share one path: records are read into contour lists, the
 * clipper funnel works on those lists, and append_results writes the pieces into new records on
 * the caller's list. Orienting edits the record's own arrays in place instead, and the extent
 * query reads the vertices directly. Operations that build working lists run inside
 * without_throwing, which turns exhausted memory into an error code.
 */
#include "platform/geometry/polygon2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "platform/geometry/clipper_funnel.h"
#include "platform/geometry/polygon2d_contours.h"

namespace Geometry {

namespace {

using detail::polygon_2d;

// A handle points at the pointer to its block, so one dereference reaches entry 0. The size of the
// block is not checked here.
template <typename T> T* array_of(GSHandle h) {
    return h == nullptr ? nullptr : reinterpret_cast<T*>(*h);
}

// A new handle holding entries 0..count of the source; null for a null source.
bool copy_array(const void* source, UInt32 count, std::size_t item_size, GSHandle& out) {
    out = nullptr;
    // Success with a null handle: callers must go by the return value, not by the handle, to tell
    // an absent array from a failed allocation.
    if (source == nullptr) return true;
    // One more than the count, for entry 0: four vertices of 16 bytes take 80 bytes. The count is
    // widened before the addition.
    const std::size_t bytes = (std::size_t(count) + 1) * item_size;
    out = BMAllocateHandle(GSSize(bytes), 0, 0);
    if (out == nullptr) return false;
    std::memcpy(*out, source, bytes);
    return true;
}

// The area of the polygon with its holes taken off, whatever the windings.
double covered_area(const polygon_2d& polygon) {
    double area = 0.0;
    for (std::size_t c = 0; c < polygon.size(); ++c) {
        // The first contour adds and the others subtract, so a 10 by 10 outline with a 2 by 2 hole
        // gives 100 - 4 = 96.
        const double a = std::abs(detail::signed_area(polygon[c]));
        area += c == 0 ? a : -a;
    }
    return area;
}

double total_perimeter(const polygon_2d& polygon) {
    double total = 0.0;
    for (const detail::contour_2d& contour : polygon)
        total += detail::perimeter(contour);
    return total;
}

// Writes every piece into a record and appends them all, or none when memory runs out.
GSErr append_results(const std::vector<polygon_2d>& pieces, GS::VAArray<Polygon2DData>& result) {
    std::vector<Polygon2DData> records;
    // Room for every record is taken before the first handle exists, so push_back cannot throw
    // while the records own handles.
    records.reserve(pieces.size());
    for (const polygon_2d& piece : pieces) {
        Polygon2DData record;
        if (detail::write_polygon(piece, record) != NoError) {
            for (Polygon2DData& written : records)
                FreePolygon2DData(&written);
            return ErrMemoryFull;
        }
        records.push_back(record);
    }
    // Counts only the pushes that finished. If the third one throws, it stands at 2, and the two
    // deletions bring the list back to the length it had on entry; the handles are released after
    // that, since until then the list's entries refer to them.
    std::size_t pushed = 0;
    try {
        for (; pushed < records.size(); ++pushed)
            result.Push(records[pushed]);
    } catch (const std::bad_alloc&) {
        for (; pushed > 0; --pushed)
            result.DeleteLast();
        for (Polygon2DData& record : records)
            FreePolygon2DData(&record);
        return ErrMemoryFull;
    }
    return NoError;
}

GSErr run_boolean(detail::clip_operation op, const Polygon2DData* first, const Polygon2DData* second,
                  double tolerance, GS::VAArray<Polygon2DData>* result, RelativePosition* position) {
    // The position is optional and only makes sense for an intersection, because it compares the
    // area of the pieces with that of each operand.
    if (first == nullptr || second == nullptr || result == nullptr) return ErrParam;
    // Written as a negated comparison so that NaN is refused too.
    if (!(tolerance > 0.0) || !std::isfinite(tolerance)) return ErrParam;
    polygon_2d a;
    polygon_2d b;
    if (detail::read_polygon(*first, a) != NoError || detail::read_polygon(*second, b) != NoError)
        return ErrParam;
    std::vector<polygon_2d> pieces;
    const GSErr err = detail::clip_polygons(op, a, b, tolerance, pieces);
    if (err != NoError) return err;
    if (position != nullptr) {
        const double common = [&] {
            double total = 0.0;
            for (const polygon_2d& piece : pieces)
                total += covered_area(piece);
            return total;
        }();
        // Areas agree when they differ by less than a band of the tolerance along the outlines.
        const double slack = tolerance * (total_perimeter(a) + total_perimeter(b)) + 1e-12;
        // Two 10 by 10 squares at a tolerance of 1e-5 have 80 of outline, so areas within about
        // 8e-4 count as equal. A 2 by 2 square inside a 10 by 10 one has 4 in common, which
        // matches the first operand but not the second: FirstInSecond.
        const bool all_of_first = std::abs(common - covered_area(a)) <= slack;
        const bool all_of_second = std::abs(common - covered_area(b)) <= slack;
        // Tested first, because an empty operand has area 0 and would otherwise match the common
        // area 0 and pass for lying inside the other. Identical likewise has to come before the
        // two one-sided cases.
        if (pieces.empty() || common <= slack)
            *position = RelativePosition::Disjoint;
        else if (all_of_first && all_of_second)
            *position = RelativePosition::Identical;
        else if (all_of_first)
            *position = RelativePosition::FirstInSecond;
        else if (all_of_second)
            *position = RelativePosition::SecondInFirst;
        else
            *position = RelativePosition::Overlapping;
    }
    return append_results(pieces, *result);
}

// No exception leaves the library: its own working lists running out of memory is an answer like any other.
template <typename Work> GSErr without_throwing(Work work) {
    // Codes returned by the work pass through unchanged; only std::bad_alloc is translated.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return ErrMemoryFull;
    }
}

// Either sign is allowed, since a negative distance moves the other way; only the magnitude is
// limited.
bool usable_distance(double distance) {
    return std::isfinite(distance) && std::abs(distance) <= MaxPolygon2DCoordinate;
}

} // namespace

Coord* VertexArray(const Polygon2DData& polygon) {
    return array_of<Coord>(polygon.vertices);
}

PolyArcRec* ArcArray(const Polygon2DData& polygon) {
    return array_of<PolyArcRec>(polygon.arcs);
}

UInt32* ContourEndArray(const Polygon2DData& polygon) {
    return array_of<UInt32>(polygon.contourEnds);
}

GSErr InitPolygon2DData(Polygon2DData* polygon, UInt32 nVertices, const Coord* vertices, UInt32 nArcs,
                        const PolyArcRec* arcs, UInt32 nContours, const UInt32* contourEnds,
                        UInt32 nVertexIds, const UInt32* vertexIds, GSFlags status, UInt32 reserved,
                        const Box2DData* boundBox) {
    if (polygon == nullptr) return ErrParam;
    // Emptied before the remaining arguments are checked, so a refused call leaves a record
    // without stray handles or counts.
    std::memset(polygon, 0, sizeof *polygon);
    if (reserved != 0 || (nVertices > 0 && vertices == nullptr) || (nArcs > 0 && arcs == nullptr) ||
        (nContours > 0 && contourEnds == nullptr) || (nVertexIds > 0 && vertexIds == nullptr))
        return ErrParam;
    // Built aside and copied over only when complete. The copies stop at the first failure, and
    // the handles not reached are still null from this initialisation, so releasing this one
    // record covers every partial state.
    Polygon2DData made{};
    if (!copy_array(vertices, nVertices, sizeof(Coord), made.vertices) ||
        !copy_array(arcs, nArcs, sizeof(PolyArcRec), made.arcs) ||
        !copy_array(contourEnds, nContours, sizeof(UInt32), made.contourEnds) ||
        !copy_array(vertexIds, nVertexIds, sizeof(UInt32), made.vertexIds)) {
        FreePolygon2DData(&made);
        return ErrMemoryFull;
    }
    made.nVertices = vertices == nullptr ? 0 : nVertices;
    made.nArcs = arcs == nullptr ? 0 : nArcs;
    made.nContours = contourEnds == nullptr ? 0 : nContours;
    made.nVertexIds = vertexIds == nullptr ? 0 : nVertexIds;
    made.status = status;
    // Without a box the stale flag is added to the caller's status; with one, the status is stored
    // just as given.
    if (boundBox != nullptr)
        made.boundBox = *boundBox;
    else
        made.status |= Polygon2DDataBoxStale;
    *polygon = made;
    return NoError;
}

void FreePolygon2DData(Polygon2DData* polygon) {
    if (polygon == nullptr) return;
    BMKillHandle(&polygon->vertices);
    BMKillHandle(&polygon->arcs);
    BMKillHandle(&polygon->contourEnds);
    BMKillHandle(&polygon->vertexIds);
    // The counts go to zero together with the handles, so none is left promising entries that no
    // longer exist.
    std::memset(polygon, 0, sizeof *polygon);
}

GSErr GetPolygon2DDataBoundBox(const Polygon2DData* polygon, Box2DData* box) {
    if (polygon == nullptr || box == nullptr) return ErrParam;
    const UInt32 n = polygon->nVertices;
    // The block must hold entry 0 as well as the n vertices before the loop may read up to index
    // n.
    if (n > 0 && (polygon->vertices == nullptr ||
                  BMGetHandleSize(polygon->vertices) < GSSize((std::size_t(n) + 1) * sizeof(Coord))))
        return ErrParam;
    *box = {};
    const Coord* v = VertexArray(*polygon);
    for (UInt32 k = 1; k <= n; ++k) {
        // The first vertex seeds the box. Starting from the zero box would pull the origin in:
        // vertices between 5 and 9 would give a minimum of 0. Only vertices count, so the bulge of
        // an arc beyond its end points is not included.
        if (k == 1) *box = {v[k].x, v[k].y, v[k].x, v[k].y};
        *box = {std::min(box->xMin, v[k].x), std::min(box->yMin, v[k].y), std::max(box->xMax, v[k].x),
                std::max(box->yMax, v[k].y)};
    }
    return NoError;
}

GSErr OrientPolygon2DData(Polygon2DData* polygon, UInt32* reversedContours, double* area, double* perimeter) {
    return without_throwing([&]() -> GSErr {
        if (polygon == nullptr) return ErrParam;
        polygon_2d contours;
        if (detail::read_polygon(*polygon, contours) != NoError) return ErrParam;

        // Turned in place: a contour's inner vertices run backwards between its first and its closing vertex,
        // and every arc moves to the edge it now starts, with its sweep negated.
        Coord* vertices = VertexArray(*polygon);
        // The ids follow the vertices only when there is one for each vertex; a shorter list is
        // left as it is, since reversing it could run past its end.
        UInt32* ids =
            polygon->nVertexIds >= polygon->nVertices ? array_of<UInt32>(polygon->vertexIds) : nullptr;
        std::vector<PolyArcRec> arcs;
        // Reserved before any vertex moves, so running out of memory here leaves the record
        // untouched.
        arcs.reserve(polygon->nArcs);
        UInt32 turned = 0;
        for (std::size_t c = 0; c < contours.size(); ++c) {
            const detail::contour_2d& contour = contours[c];
            const UInt32 first = detail::first_vertex_index(contours, c);
            const auto n = UInt32(contour.size());
            const double signed_area = detail::signed_area(contour);
            const bool reverse = c == 0 ? signed_area < 0.0 : signed_area > 0.0;
            if (reverse) {
                ++turned;
                // With first 1 and n 4, entries 2 to 4 are reversed while 1 and the closing entry
                // 5, which are equal, stay. Contour ends therefore stay valid, and so does the
                // box, as vertices only change places.
                std::reverse(vertices + first + 1, vertices + first + n);
                if (ids != nullptr) std::reverse(ids + first + 1, ids + first + n);
            }
            for (UInt32 e = 0; e < n; ++e) {
                const double sweep = contour.sweeps[e];
                if (detail::is_straight_sweep(sweep)) continue;
                // Edge e becomes edge n - 1 - e when the contour is turned: with first 1 and n 4,
                // the arc from 1 to 2 now runs from 4 to 5. Travelling it the other way flips the
                // sign of its sweep.
                const UInt32 begin = first + (reverse ? n - 1 - e : e);
                arcs.push_back({begin, begin + 1, reverse ? -sweep : sweep});
            }
        }
        // A turned contour yields its arcs in descending order, but records must ascend by begin
        // index.
        std::sort(arcs.begin(), arcs.end(),
                  [](const PolyArcRec& a, const PolyArcRec& b) { return a.begIndex < b.begIndex; });
        // The existing block is reused without growing, so there must be no more curved edges than
        // it has room for. Entry 0 is left alone.
        PolyArcRec* stored = ArcArray(*polygon);
        for (std::size_t k = 0; k < arcs.size(); ++k)
            stored[k + 1] = arcs[k];
        polygon->nArcs = UInt32(arcs.size());

        if (reversedContours != nullptr) *reversedContours = turned;
        // The contour list still has the old windings, which matters to neither figure: areas are
        // taken as magnitudes, and a perimeter has no direction.
        if (area != nullptr) *area = covered_area(contours);
        if (perimeter != nullptr) *perimeter = total_perimeter(contours);
        return NoError;
    });
}

GSErr IntersectPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                             GS::VAArray<Polygon2DData>* result, RelativePosition* position,
                             double tolerance) {
    return without_throwing([&]() -> GSErr {
        // The one boolean that asks for a position and lets the caller choose the tolerance.
        return run_boolean(detail::clip_operation::intersection, first, second, tolerance, result, position);
    });
}

GSErr SubstractPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                             GS::VAArray<Polygon2DData>* result) {
    return without_throwing([&]() -> GSErr {
        // The order of the operands matters here: the second is taken away from the first.
        return run_boolean(detail::clip_operation::difference, first, second, DefaultPolygon2DTolerance,
                           result, nullptr);
    });
}

GSErr UnifyPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                         GS::VAArray<Polygon2DData>* result) {
    return without_throwing([&]() -> GSErr {
        return run_boolean(detail::clip_operation::union_of, first, second, DefaultPolygon2DTolerance, result,
                           nullptr);
    });
}

GSErr ResizePolygon2DDataContour(const Polygon2DData* polygon, UInt32 contourIndex, double distance,
                                 GS::VAArray<Polygon2DData>* result) {
    return without_throwing([&]() -> GSErr {
        if (polygon == nullptr || result == nullptr || !usable_distance(distance)) return ErrParam;
        polygon_2d contours;
        if (detail::read_polygon(*polygon, contours) != NoError) return ErrParam;
        // Callers count contours from 1 and the funnel from 0. Refusing 0 here keeps the
        // subtraction below from wrapping round, and an empty polygon refuses every index.
        if (contourIndex < 1 || contourIndex > contours.size()) return ErrParam;
        std::vector<polygon_2d> pieces;
        const GSErr err =
            detail::resize_contour(contours, contourIndex - 1, distance, DefaultPolygon2DTolerance, pieces);
        if (err != NoError) return err;
        return append_results(pieces, *result);
    });
}

GSErr OffsetPolygon2DDataEdge(const Polygon2DData* polygon, UInt32 vertexIndex, double distance,
                              GS::VAArray<Polygon2DData>* result) {
    return without_throwing([&]() -> GSErr {
        if (polygon == nullptr || result == nullptr || !usable_distance(distance)) return ErrParam;
        polygon_2d contours;
        if (detail::read_polygon(*polygon, contours) != NoError) return ErrParam;
        std::size_t contour = 0;
        std::size_t edge = 0;
        if (!detail::edge_of_vertex(contours, vertexIndex, contour, edge)) return ErrParam;

        // The inside lies left of an outline that runs counter-clockwise and left of a hole that runs
        // clockwise. The moved contour then takes those windings, which the clean-up reads as stored.
        const double before = detail::signed_area(contours[contour]);
        const bool wound_as_oriented = contour == 0 ? before > 0.0 : before < 0.0;
        if (!detail::move_edge(contours[contour], edge, distance, wound_as_oriented)) return ErrParam;
        for (std::size_t c = 0; c < contours.size(); ++c) {
            const double a = detail::signed_area(contours[c]);
            const bool oriented = c == 0 ? a > 0.0 : a < 0.0;
            // The moved contour keeps the winding it had; a crossing it gained must not turn it round.
            const bool keep = c == contour ? wound_as_oriented : oriented;
            if (!keep) detail::reverse(contours[c]);
        }
        std::vector<polygon_2d> pieces;
        // The clean-up is used rather than a boolean because clip_polygons disregards stored
        // windings, and here they carry the outcome of the move.
        const GSErr err = detail::clean_polygon(contours, DefaultPolygon2DTolerance, pieces);
        if (err != NoError) return err;
        return append_results(pieces, *result);
    });
}

} // namespace Geometry
