// The host's 2D polygon library: a polygon with holes and arc edges in one record, and the boolean, offset,
// orientation and extent operations on it.
//
// Record conventions:
//   - every array is 1-based and its entry 0 is zero;
//   - contour 1 is the outline, contours 2.. are the holes;
//   - every contour is stored closed: its last vertex repeats its first, and contourEnds[c] is the vertex
//     index of contour c's closing vertex (contourEnds[0] is 0);
//   - an arc record {k, k + 1, angle} makes the edge from vertex k to vertex k + 1 an arc of that signed
//     sweep in radians (positive counter-clockwise, bulging to the right of travel); arc records run in
//     ascending begin index; edges without a record are straight.
// Oriented records run their outline counter-clockwise and their holes clockwise (x right, y up).
//
// The operations append their results to a list; the records in it belong to the caller, who releases each
// with FreePolygon2DData. Results are oriented, carry no vertex ids, and keep the arcs of the operands
// (arcs reach the booleans as chords within the tolerance and are joined back afterwards).
#pragma once

#include "platform/geometry/va_array.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

// The extent of a polygon's vertices.
struct Box2DData {
    double xMin;
    double yMin;
    double xMax;
    double yMax;
};
static_assert(sizeof(Box2DData) == 32);

namespace Geometry {

struct Coord {
    double x;
    double y;
};
static_assert(sizeof(Coord) == 16);

struct PolyArcRec {
    UInt32 begIndex;
    UInt32 endIndex;
    double arcAngle;
};
static_assert(sizeof(PolyArcRec) == 16);

// Status flags of a record.
constexpr GSFlags Polygon2DDataComplete = 0x0001; // contours closed, arrays filled as the counts say
constexpr GSFlags Polygon2DDataBoxStale = 0x0002; // boundBox does not follow the vertices yet

struct Polygon2DData {
    GSFlags status;
    Box2DData boundBox;
    UInt32 nVertices;
    GSHandle vertices; // Coord[nVertices + 1]
    UInt32 nArcs;
    GSHandle arcs; // PolyArcRec[nArcs + 1]
    UInt32 nContours;
    GSHandle contourEnds; // UInt32[nContours + 1]
    UInt32 nVertexIds;
    GSHandle vertexIds; // UInt32[nVertexIds + 1], the host's own vertex numbers
};

// Typed views of a record's handles; null for a null handle.
Coord* VertexArray(const Polygon2DData& polygon);
PolyArcRec* ArcArray(const Polygon2DData& polygon);
UInt32* ContourEndArray(const Polygon2DData& polygon);

// How two polygons lie, as the intersection finds them.
enum class RelativePosition : Int32 {
    Disjoint = 0,      // no common area (they may touch)
    Overlapping = 1,   // some common area, neither inside the other
    FirstInSecond = 2, // the first lies inside the second
    SecondInFirst = 3, // the second lies inside the first
    Identical = 4      // the same area
};

// Vertices beyond this distance from the origin in either axis are out of the library's range.
constexpr double MaxPolygon2DCoordinate = 1e8;
// The tolerance of the operations that take none: arcs become chords within it.
constexpr double DefaultPolygon2DTolerance = 1e-5;

// Sets the record up afresh (whatever it held is not released) with copies of the given 1-based arrays,
// entry 0 included, in new handles; zero counts with null arrays make an empty record. The box is taken from
// boundBox, or marked stale when that is null. `reserved` must be 0. ErrParam for a null record, a count
// without its array or a non-zero reserved; ErrMemoryFull when no memory can be had (the record is then
// empty).
GSErr InitPolygon2DData(Polygon2DData* polygon, UInt32 nVertices, const Coord* vertices, UInt32 nArcs,
                        const PolyArcRec* arcs, UInt32 nContours, const UInt32* contourEnds,
                        UInt32 nVertexIds, const UInt32* vertexIds, GSFlags status, UInt32 reserved,
                        const Box2DData* boundBox);

// Releases the record's handles and empties it; a null record does nothing.
void FreePolygon2DData(Polygon2DData* polygon);

// The extent of the vertices (all 0 for an empty record); ErrParam for a null or malformed record.
GSErr GetPolygon2DDataBoundBox(const Polygon2DData* polygon, Box2DData* box);

// Turns the outline counter-clockwise and the holes clockwise, keeping each contour's first vertex and
// moving the arcs with their edges. Optional outs: how many contours were turned, the area (holes taken
// off, arcs honoured) and the perimeter. ErrParam for a null or malformed record, which stays unchanged.
GSErr OrientPolygon2DData(Polygon2DData* polygon, UInt32* reversedContours, double* area, double* perimeter);

// The booleans append the pieces of first and second, first minus second, first or second; an empty
// record is an empty area. Answer ErrParam for a null or malformed record, a null list, a vertex out of
// range or (intersection) a tolerance that is not positive; ErrMemoryFull when no memory can be had;
// nothing is appended on an error.
GSErr IntersectPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                             GS::VAArray<Polygon2DData>* result, RelativePosition* position,
                             double tolerance);
GSErr SubstractPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                             GS::VAArray<Polygon2DData>* result);
GSErr UnifyPolygon2DData(const Polygon2DData* first, const Polygon2DData* second,
                         GS::VAArray<Polygon2DData>* result);

// Moves every edge of contour `contourIndex` (1 the outline) by the distance, mitred at the corners; a
// positive distance makes that contour larger (an outline grows, a hole widens). Appends what is left,
// possibly several pieces or none. Errors as for the booleans, and ErrParam for a contour that is missing.
GSErr ResizePolygon2DDataContour(const Polygon2DData* polygon, UInt32 contourIndex, double distance,
                                 GS::VAArray<Polygon2DData>* result);

// Moves the edge that starts at vertex `vertexIndex` by the distance, a positive one into the polygon; an arc
// stays concentric. A straight edge's straight neighbours follow along their lines; otherwise the moved edge
// is joined to its neighbours by straight steps. Appends what is left. Errors as for the booleans, and
// ErrParam for a vertex that starts no edge (a closing vertex) or an arc moved past its centre.
GSErr OffsetPolygon2DDataEdge(const Polygon2DData* polygon, UInt32 vertexIndex, double distance,
                              GS::VAArray<Polygon2DData>* result);

} // namespace Geometry
