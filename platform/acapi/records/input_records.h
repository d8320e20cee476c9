// Records of the interactive input requests 'IPOI', 'ILIN', 'IARC', 'IPOL' and 'OBJS'.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

struct API_Coord3 {
    double x, y, z;
};

struct API_PointInput {
    char prompt[256];
    UInt8 flag256;
    UInt8 flag257;
    UInt8 padding0[22];
    Int32 cursors[8]; // +280
    UInt8 padding1[48];
    API_Coord3 point; // +360
    UInt8 block[32];  // +384
    UInt8 padding2[32];
};
static_assert(offsetof(API_PointInput, flag257) == 257);
static_assert(offsetof(API_PointInput, cursors) == 280);
static_assert(offsetof(API_PointInput, point) == 360);
static_assert(offsetof(API_PointInput, block) == 384);
static_assert(sizeof(API_PointInput) == 448);

struct API_LineInput {
    char prompt[256];
    UInt8 flag256;
    UInt8 flag257;
    UInt8 padding0[22];
    Int32 cursors[8]; // +280
    UInt8 padding1[24];
    API_Coord3 start; // +336
    API_Coord3 end;   // +360
    UInt8 padding2[32];
};
static_assert(offsetof(API_LineInput, cursors) == 280);
static_assert(offsetof(API_LineInput, start) == 336);
static_assert(offsetof(API_LineInput, end) == 360);
static_assert(sizeof(API_LineInput) == 416);

struct API_ArcInput {
    char prompt[256];
    UInt8 flag256;
    UInt8 direction; // +257, set by the host for a clockwise arc
    UInt8 flag258;
    UInt8 padding0[5];
    Int32 cursors[8];  // +264
    API_Coord3 centre; // +296
    API_Coord3 start;  // +320
    API_Coord3 end;    // +344
    UInt8 padding1[32];
};
static_assert(offsetof(API_ArcInput, direction) == 257);
static_assert(offsetof(API_ArcInput, cursors) == 264);
static_assert(offsetof(API_ArcInput, centre) == 296);
static_assert(offsetof(API_ArcInput, start) == 320);
static_assert(offsetof(API_ArcInput, end) == 344);
static_assert(sizeof(API_ArcInput) == 400);

struct API_PolygonInput {
    char prompt[256];
    UInt8 padding0[4];
    Int32 zero; // +260
    UInt8 padding1[56];
    API_Coord3 first; // +320
    char** vertices;  // +344: 2-D vertices, 16 bytes each; entry 0 unused
    UInt8 padding2[8];
    Int32 vertex_count; // +360
    UInt8 padding3[60];
};
static_assert(offsetof(API_PolygonInput, zero) == 260);
static_assert(offsetof(API_PolygonInput, first) == 320);
static_assert(offsetof(API_PolygonInput, vertices) == 344);
static_assert(offsetof(API_PolygonInput, vertex_count) == 360);
static_assert(sizeof(API_PolygonInput) == 424);

// The object placement 'OBJS': the caller gives the object tool's element record (type, variation and
// the part's library index); the host gives back the record of the object the user placed and a new
// handle of its parameters, which the caller releases.
struct API_ObjectPlacement {
    API_Element element;      // +0
    UInt8 host_fields0[2768]; // +2768
    char** params;            // +5536: 1080-byte parameter records; null for none
    UInt8 host_fields1[264];  // +5544
};
static_assert(std::is_standard_layout_v<API_ObjectPlacement>);
static_assert(offsetof(API_ObjectPlacement, element) == 0);
static_assert(offsetof(API_ObjectPlacement, params) == 5536);
static_assert(sizeof(API_ObjectPlacement) == 5808);
