// The host's 344-byte dimension-point record: one point of a linear dimension, as dimensions, lines,
// hatches and object hotspots give it.
#pragma once

#include "platform/acapi/records/coordinates.h"
#include "platform/gsroot/gs_types.h"

#include <cstddef>
#include <type_traits>

struct API_DimensionPoint {
    UInt32 element_type;     // +0: the type of the element the point belongs to
    UInt8 flag4;             // +4
    UInt8 flag5;             // +5
    UInt8 padding0[2];       // +6
    Int32 element_index;     // +8
    UInt32 point_number;     // +12
    UInt8 leading[24];       // +16: the rest of the leading block
    API_Coord2D position;    // +40
    UInt8 host_fields0[200]; // +56
    double owner_value;      // +256: taken from the owning dimension
    Int32 owner_index;       // +264: taken from the owning dimension
    UInt8 added;             // +268: 0 for every added point
    UInt8 padding1[3];       // +269
    API_Coord2D second;      // +272: the second coordinate
    UInt8 host_fields1[56];  // +288
};
static_assert(std::is_standard_layout_v<API_DimensionPoint> &&
              std::is_trivially_copyable_v<API_DimensionPoint>);
static_assert(offsetof(API_DimensionPoint, element_type) == 0);
static_assert(offsetof(API_DimensionPoint, flag4) == 4);
static_assert(offsetof(API_DimensionPoint, flag5) == 5);
static_assert(offsetof(API_DimensionPoint, element_index) == 8);
static_assert(offsetof(API_DimensionPoint, point_number) == 12);
static_assert(offsetof(API_DimensionPoint, position) == 40);
static_assert(offsetof(API_DimensionPoint, owner_value) == 256);
static_assert(offsetof(API_DimensionPoint, owner_index) == 264);
static_assert(offsetof(API_DimensionPoint, added) == 268);
static_assert(offsetof(API_DimensionPoint, second) == 272);
static_assert(sizeof(API_DimensionPoint) == 344);
