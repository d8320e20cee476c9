// The entries of an element memo's handles that the polygon and cut-line readers walk, and the polygon
// summary inside a kind's record that counts them.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

// The counts of an element's memo outline. Each contour is a run of coordinates whose last one repeats
// its first; contours follow one another, the outline first.
struct API_PolygonSummary {
    Int32 coordinate_count; // +0: coordinates from entry 1, closing ones included
    Int32 contour_count;    // +4: the outline and its holes
    Int32 arc_count;        // +8
    UInt8 reserved[12];     // +12: zero when written
};
static_assert(std::is_standard_layout_v<API_PolygonSummary>);
static_assert(offsetof(API_PolygonSummary, coordinate_count) == 0);
static_assert(offsetof(API_PolygonSummary, contour_count) == 4);
static_assert(offsetof(API_PolygonSummary, arc_count) == 8);
static_assert(offsetof(API_PolygonSummary, reserved) == 12);
static_assert(sizeof(API_PolygonSummary) == 24);

// An arc record of the memo's arc handle: the edge from coordinate `begin_index` to `end_index` is an arc
// of `angle` radians. Straight edges have none.
struct API_PolyArc {
    Int32 begin_index; // +0
    Int32 end_index;   // +4
    double angle;      // +8
};
static_assert(offsetof(API_PolyArc, begin_index) == 0);
static_assert(offsetof(API_PolyArc, end_index) == 4);
static_assert(offsetof(API_PolyArc, angle) == 8);
static_assert(sizeof(API_PolyArc) == 16);

// A level point of a mesh's memo (+64 handle).
struct API_MeshLevelCoord {
    double x;          // +0
    double y;          // +8
    double z;          // +16
    Int32 vertex_id;   // +24
    UInt8 padding0[4]; // +28
};
static_assert(offsetof(API_MeshLevelCoord, x) == 0);
static_assert(offsetof(API_MeshLevelCoord, y) == 8);
static_assert(offsetof(API_MeshLevelCoord, z) == 16);
static_assert(offsetof(API_MeshLevelCoord, vertex_id) == 24);
static_assert(sizeof(API_MeshLevelCoord) == 32);
