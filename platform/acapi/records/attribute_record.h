// The host's attribute record (968 bytes): a 296-byte header shared by every attribute type, then the
// type's own part.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/bm_owned.h"
#include "platform/gsroot/gs_types.h"

struct API_AttributeHeader {
    UInt32 type_code;   // +0: an api_attribute_type, up to api_last_attribute_type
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

// The own parts of the other attribute kinds: each the first bytes of the 968-byte record, header
// included. The fill type uses the whole record.

struct API_PenRecord {
    API_AttributeHeader header;
    UInt8 own[160]; // +296
};
static_assert(std::is_standard_layout_v<API_PenRecord>);
static_assert(offsetof(API_PenRecord, header) == 0);
static_assert(offsetof(API_PenRecord, own) == 296);
static_assert(sizeof(API_PenRecord) == 456);

struct API_LineTypeRecord {
    API_AttributeHeader header;
    UInt8 own[32]; // +296
};
static_assert(std::is_standard_layout_v<API_LineTypeRecord>);
static_assert(offsetof(API_LineTypeRecord, header) == 0);
static_assert(offsetof(API_LineTypeRecord, own) == 296);
static_assert(sizeof(API_LineTypeRecord) == 328);

struct API_CompositeRecord {
    API_AttributeHeader header;
    UInt8 reserved0[8]; // +296
    Int16 fill_count;   // +304: the fill records the composite memo holds
    UInt8 reserved1[6]; // +306
};
static_assert(std::is_standard_layout_v<API_CompositeRecord>);
static_assert(offsetof(API_CompositeRecord, header) == 0);
static_assert(offsetof(API_CompositeRecord, reserved0) == 296);
static_assert(offsetof(API_CompositeRecord, fill_count) == 304);
static_assert(offsetof(API_CompositeRecord, reserved1) == 306);
static_assert(sizeof(API_CompositeRecord) == 312);

namespace IO {
class Location;
}

// Material flags.
constexpr UInt16 api_material_has_texture = 0x1000;

// The material's own part runs to the record's end.
struct API_MaterialRecord {
    API_AttributeHeader header;
    UInt8 reserved0[24];           // +296
    double colour[3];              // +320: surface red, green, blue, 0 to 1
    UInt8 reserved1[48];           // +344
    Int16 fill_index;              // +392: the index of its fill type attribute
    UInt8 reserved2[6];            // +394
    UInt16 flags;                  // +400: api_material_has_texture
    UInt8 reserved3[38];           // +402
    GS::UniChar texture_name[256]; // +440: not always terminated inside its field
    IO::Location* texture;         // +952: the texture file, null for none; the host's
    UInt8 reserved4[8];            // +960
};
static_assert(std::is_standard_layout_v<API_MaterialRecord>);
static_assert(offsetof(API_MaterialRecord, header) == 0);
static_assert(offsetof(API_MaterialRecord, reserved0) == 296);
static_assert(offsetof(API_MaterialRecord, colour) == 320);
static_assert(offsetof(API_MaterialRecord, reserved1) == 344);
static_assert(offsetof(API_MaterialRecord, fill_index) == 392);
static_assert(offsetof(API_MaterialRecord, reserved2) == 394);
static_assert(offsetof(API_MaterialRecord, flags) == 400);
static_assert(offsetof(API_MaterialRecord, reserved3) == 402);
static_assert(offsetof(API_MaterialRecord, texture_name) == 440);
static_assert(offsetof(API_MaterialRecord, texture) == 952);
static_assert(offsetof(API_MaterialRecord, reserved4) == 960);
static_assert(sizeof(API_MaterialRecord) == 968);

// Fill kinds.
constexpr Int32 api_symbol_fill = 3;

// The fill type's own part; the wrappers hold the whole record.
struct API_FillTypeRecord {
    API_AttributeHeader header;
    Int32 kind;           // +296: api_symbol_fill among others
    UInt8 reserved0[4];   // +300
    UInt8 pattern[8];     // +304
    UInt8 reserved1[656]; // +312
};
static_assert(std::is_standard_layout_v<API_FillTypeRecord>);
static_assert(offsetof(API_FillTypeRecord, header) == 0);
static_assert(offsetof(API_FillTypeRecord, kind) == 296);
static_assert(offsetof(API_FillTypeRecord, reserved0) == 300);
static_assert(offsetof(API_FillTypeRecord, pattern) == 304);
static_assert(offsetof(API_FillTypeRecord, reserved1) == 312);
static_assert(sizeof(API_FillTypeRecord) == 968);

struct API_CityRecord {
    API_AttributeHeader header;
    UInt8 own[8]; // +296
};
static_assert(std::is_standard_layout_v<API_CityRecord>);
static_assert(offsetof(API_CityRecord, header) == 0);
static_assert(offsetof(API_CityRecord, own) == 296);
static_assert(sizeof(API_CityRecord) == 304);

struct API_ZoneCatRecord {
    API_AttributeHeader header;
    UInt8 own[72]; // +296
};
static_assert(std::is_standard_layout_v<API_ZoneCatRecord>);
static_assert(offsetof(API_ZoneCatRecord, header) == 0);
static_assert(offsetof(API_ZoneCatRecord, own) == 296);
static_assert(sizeof(API_ZoneCatRecord) == 368);

struct API_FontRecord {
    API_AttributeHeader header;
    UInt8 own[16]; // +296
};
static_assert(std::is_standard_layout_v<API_FontRecord>);
static_assert(offsetof(API_FontRecord, header) == 0);
static_assert(offsetof(API_FontRecord, own) == 296);
static_assert(sizeof(API_FontRecord) == 312);

// One fill (skin) of a composite structure, as the composite memo's fill handle holds them.
constexpr UInt16 api_composite_core_fill = 0x0002;

struct API_CompositeFillRecord {
    UInt8 reserved0[6]; // +0
    UInt16 flags;       // +6: api_composite_core_fill for a core fill
    UInt8 reserved1[8]; // +8
    double thickness;   // +16
};
static_assert(std::is_standard_layout_v<API_CompositeFillRecord>);
static_assert(offsetof(API_CompositeFillRecord, reserved0) == 0);
static_assert(offsetof(API_CompositeFillRecord, flags) == 6);
static_assert(offsetof(API_CompositeFillRecord, reserved1) == 8);
static_assert(offsetof(API_CompositeFillRecord, thickness) == 16);
static_assert(sizeof(API_CompositeFillRecord) == 24);

// The attribute memo (200 bytes): handles of an attribute's variable-length parts, which belong to the
// caller once the host has filled them (free each with BMKillHandle).
struct API_AttributeMemo {
    UInt8 reserved0[88];    // +0
    char** composite_fills; // +88: API_CompositeFillRecord records of a composite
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

// An attribute memo that frees both its handles when it ends.
using API_OwnedAttributeMemo = BM::owned_record<API_AttributeMemo, &API_AttributeMemo::composite_fills,
                                                &API_AttributeMemo::layer_states>;

// The definition record (112 bytes) that may go with a create or modify: handles of an attribute's
// definitions, released with host_dispose_attribute_defs.
struct API_AttributeDefs {
    char** handles[14]; // +0
};
static_assert(std::is_standard_layout_v<API_AttributeDefs>);
static_assert(offsetof(API_AttributeDefs, handles) == 0);
static_assert(sizeof(API_AttributeDefs) == 112);
