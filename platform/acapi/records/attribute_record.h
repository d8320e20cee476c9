// The host's attribute record (968 bytes): a 296-byte header shared by every attribute type, then the
// type's own part.
#pragma once

#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/gs_types.h"

#include <cstddef>
#include <type_traits>

struct API_AttributeHeader {
    UInt32 type_code;   // +0: 1 pen, 2 layer, 3 line type ... 14
    Int16 index;        // +4: from 1; 0 for a new attribute or a search by name
    Int16 flags;        // +6
    char name[256];     // +8: zero-terminated, host code page
    API_Guid guid;      // +264
    UInt8 reserved[16]; // +280
};
static_assert(std::is_standard_layout_v<API_AttributeHeader>);
static_assert(offsetof(API_AttributeHeader, index) == 4);
static_assert(offsetof(API_AttributeHeader, flags) == 6);
static_assert(offsetof(API_AttributeHeader, name) == 8);
static_assert(offsetof(API_AttributeHeader, guid) == 264);
static_assert(offsetof(API_AttributeHeader, reserved) == 280);
static_assert(sizeof(API_AttributeHeader) == 296);

struct API_Attribute {
    API_AttributeHeader header;
    UInt8 type_part[672];
};
static_assert(offsetof(API_Attribute, type_part) == 296);
static_assert(sizeof(API_Attribute) == 968);

constexpr UInt32 api_layer_attribute = 2;
// Layer flags.
constexpr Int16 api_layer_hidden = 0x0001;
constexpr Int16 api_layer_locked = 0x0002;
constexpr Int16 api_layer_not_in_workspace = 0x0004;
