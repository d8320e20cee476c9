// Records of the parameter-list requests ('OPAR', 'GPAR', 'CPAR') on a placed element or a library part.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <cstddef>
#include <type_traits>

// Whose parameters: a library part (by library index, element type, index 0) or a placed element (by
// element type and index).
struct API_ParamOwner {
    Int32 library_index; // +0
    UInt32 type_code;    // +4
    Int32 index;         // +8
    UInt8 padding0[20];
};
static_assert(offsetof(API_ParamOwner, type_code) == 4);
static_assert(offsetof(API_ParamOwner, index) == 8);
static_assert(sizeof(API_ParamOwner) == 32);

// 'GPAR' fills it: the parameter records of the open list, owned by the caller.
struct API_GetParams {
    Int32 parameter_count; // +0
    UInt8 padding0[12];
    char** params; // +16: 1080-byte parameter records
    UInt8 padding1[8];
};
static_assert(std::is_standard_layout_v<API_GetParams>);
static_assert(offsetof(API_GetParams, params) == 16);
static_assert(sizeof(API_GetParams) == 32);
