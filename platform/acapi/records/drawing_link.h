// 'GDLN': what a placed drawing shows. The receiver owns the location object (delete) and the host
// pointer (BMKillPtr) the host put into the record.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/gs_types.h"

namespace IO {
class Location;
}

struct API_DrawingLinkInfo {
    Int32 link_kind;        // +0: see api_drawing_link_kind
    UInt8 padding0[4];      // +4
    API_Guid item;          // +8: the navigator item of the view shown
    IO::Location* location; // +24: the project file the view is in; null for none
    UInt8 padding1[4];      // +32
    char title_1[256];      // +36: zero-terminated, host code page
    char title_2[256];      // +292
    Int32 value;            // +548
    UInt8 flag;             // +552
    UInt8 padding2[7];      // +553
    char* host_pointer;     // +560: a BM pointer of the host's, or null
    UInt8 padding3[16];     // +568
};
static_assert(std::is_standard_layout_v<API_DrawingLinkInfo>);
static_assert(offsetof(API_DrawingLinkInfo, link_kind) == 0);
static_assert(offsetof(API_DrawingLinkInfo, item) == 8);
static_assert(offsetof(API_DrawingLinkInfo, location) == 24);
static_assert(offsetof(API_DrawingLinkInfo, title_1) == 36);
static_assert(offsetof(API_DrawingLinkInfo, title_2) == 292);
static_assert(offsetof(API_DrawingLinkInfo, value) == 548);
static_assert(offsetof(API_DrawingLinkInfo, flag) == 552);
static_assert(offsetof(API_DrawingLinkInfo, host_pointer) == 560);
static_assert(sizeof(API_DrawingLinkInfo) == 584);

enum api_drawing_link_kind : Int32 {
    api_link_none = 0,
    api_link_internal = 1, // a view of this project
    api_link_external = 2, // a view of another project file
};
