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
static_assert(offsetof(API_AttributeHeader, type_code) == 0);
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
static_assert(std::is_standard_layout_v<API_Attribute>);
static_assert(offsetof(API_Attribute, header) == 0);
static_assert(offsetof(API_Attribute, type_part) == 296);
static_assert(sizeof(API_Attribute) == 968);

constexpr UInt32 api_layer_attribute = 2;
// Layer flags.
constexpr Int16 api_layer_hidden = 0x0001;
constexpr Int16 api_layer_locked = 0x0002;
constexpr Int16 api_layer_not_in_workspace = 0x0004;

// The own part of layers and layer combinations: the first 304 bytes of the attribute record.
struct API_LayerRecord {
    API_AttributeHeader header;
    Int32 layer_value; // +296: a new layer sets it to 1
    UInt8 reserved[4]; // +300
};
static_assert(std::is_standard_layout_v<API_LayerRecord>);
static_assert(offsetof(API_LayerRecord, header) == 0);
static_assert(offsetof(API_LayerRecord, layer_value) == 296);
static_assert(offsetof(API_LayerRecord, reserved) == 300);
static_assert(sizeof(API_LayerRecord) == 304);

struct API_LayerCombRecord {
    API_AttributeHeader header;
    Int16 layer_count; // +296: the layers the combination holds states for
    UInt8 reserved[6]; // +298
};
static_assert(std::is_standard_layout_v<API_LayerCombRecord>);
static_assert(offsetof(API_LayerCombRecord, header) == 0);
static_assert(offsetof(API_LayerCombRecord, layer_count) == 296);
static_assert(offsetof(API_LayerCombRecord, reserved) == 298);
static_assert(sizeof(API_LayerCombRecord) == 304);

constexpr UInt32 api_layer_comb_attribute = 8;

// One layer's state inside a layer combination, as the memo's layer-state handle holds them.
struct API_LayerStateEntry {
    UInt16 layer_index; // +0
    UInt16 flags;       // +2: bit 0 hidden in the combination, as the layer flags
    UInt8 reserved[4];  // +4
};
static_assert(std::is_standard_layout_v<API_LayerStateEntry>);
static_assert(offsetof(API_LayerStateEntry, layer_index) == 0);
static_assert(offsetof(API_LayerStateEntry, flags) == 2);
static_assert(offsetof(API_LayerStateEntry, reserved) == 4);
static_assert(sizeof(API_LayerStateEntry) == 8);

// The attribute memo (200 bytes): handles of an attribute's variable-length parts, which belong to the
// caller once the host has filled them (free each with BMKillHandle).
struct API_AttributeMemo {
    UInt8 reserved0[88];    // +0
    char** composite_fills; // +88: 24-byte fill records of a composite
    UInt8 reserved1[8];     // +96
    char** layer_states;    // +104: API_LayerStateEntry records of a layer combination
    UInt8 reserved2[88];    // +112
};
static_assert(std::is_standard_layout_v<API_AttributeMemo>);
static_assert(offsetof(API_AttributeMemo, reserved0) == 0);
static_assert(offsetof(API_AttributeMemo, composite_fills) == 88);
static_assert(offsetof(API_AttributeMemo, reserved1) == 96);
static_assert(offsetof(API_AttributeMemo, layer_states) == 104);
static_assert(offsetof(API_AttributeMemo, reserved2) == 112);
static_assert(sizeof(API_AttributeMemo) == 200);

// The definition record (112 bytes) that may go with a create or modify: handles of an attribute's
// definitions, released with host_dispose_attribute_defs.
struct API_AttributeDefs {
    char** handles[14]; // +0
};
static_assert(std::is_standard_layout_v<API_AttributeDefs>);
static_assert(offsetof(API_AttributeDefs, handles) == 0);
static_assert(sizeof(API_AttributeDefs) == 112);
