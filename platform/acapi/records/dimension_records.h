// The host's 344-byte dimension-point record: one point of a linear dimension, as dimensions, lines,
// hatches and object hotspots give it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/records/coordinates.h"
#include "platform/gsroot/gs_types.h"

// What a dimension point stands on, the first 40 bytes of its record: an element's end, or nothing.
struct API_DimBase {
    UInt32 kind;         // +0
    UInt8 flag_4;        // +4
    UInt8 flag_5;        // +5
    UInt8 padding0[2];   // +6
    Int32 element_index; // +8
    Int32 end_index;     // +12
    UInt8 host_rest[24]; // +16
};
static_assert(offsetof(API_DimBase, kind) == 0);
static_assert(offsetof(API_DimBase, flag_4) == 4);
static_assert(offsetof(API_DimBase, flag_5) == 5);
static_assert(offsetof(API_DimBase, element_index) == 8);
static_assert(offsetof(API_DimBase, end_index) == 12);
static_assert(sizeof(API_DimBase) == 40);

// One point of a linear dimension's memo (+80 handle), 344 bytes.
struct API_DimElem {
    API_DimBase base;     // +0
    API_Coord2D position; // +40
    UInt8 padding0[200];  // +56
    double value_256;     // +256: the dimension's +128
    Int32 word_264;       // +264: the dimension's +124
    UInt8 flag_268;       // +268
    UInt8 padding1[3];    // +269
    API_Coord2D second;   // +272
    UInt8 padding2[56];   // +288
};
static_assert(std::is_standard_layout_v<API_DimElem> && std::is_trivially_copyable_v<API_DimElem>);
static_assert(offsetof(API_DimElem, base) == 0);
static_assert(offsetof(API_DimElem, position) == 40);
static_assert(offsetof(API_DimElem, value_256) == 256);
static_assert(offsetof(API_DimElem, word_264) == 264);
static_assert(offsetof(API_DimElem, flag_268) == 268);
static_assert(offsetof(API_DimElem, second) == 272);
static_assert(sizeof(API_DimElem) == 344);
