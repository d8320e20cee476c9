// The kind parts of element records that the 3D model reads: each the first bytes of the 2768-byte
// element record, header included. Only the fields the 3D model and the stand-in host's bodies use are
// named; the rest is the host's.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/coordinates.h"
#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

// How a wall's reference-line location code places its body across the line: against the line's normal
// (codes 0 and 3) or along it (every other code), and at half its thickness from the line (codes 1 and
// 3) or at its offset field (every other code).
constexpr bool api_wall_body_against_normal(Int32 location_code) {
    return location_code == 0 || location_code == 3;
}
constexpr bool api_wall_line_centred(Int32 location_code) {
    return location_code == 1 || location_code == 3;
}

struct API_WallRecord {
    API_Elem_Head header; // +0
    UInt8 reserved0[36];  // +104
    Int32 location_code;  // +140: see api_wall_body_against_normal
    double height;        // +144
    double base_level;    // +152: above the wall's story
    double thickness;     // +160
    UInt8 reserved1[8];   // +168
    double offset;        // +176: from the reference line to the reference-side face
    UInt8 reserved2[64];  // +184
    API_Coord2D start;    // +248
    API_Coord2D end;      // +264
    UInt8 reserved3[128]; // +280
};
static_assert(std::is_standard_layout_v<API_WallRecord>);
static_assert(offsetof(API_WallRecord, header) == 0);
static_assert(offsetof(API_WallRecord, reserved0) == 104);
static_assert(offsetof(API_WallRecord, location_code) == 140);
static_assert(offsetof(API_WallRecord, height) == 144);
static_assert(offsetof(API_WallRecord, base_level) == 152);
static_assert(offsetof(API_WallRecord, thickness) == 160);
static_assert(offsetof(API_WallRecord, reserved1) == 168);
static_assert(offsetof(API_WallRecord, offset) == 176);
static_assert(offsetof(API_WallRecord, reserved2) == 184);
static_assert(offsetof(API_WallRecord, start) == 248);
static_assert(offsetof(API_WallRecord, end) == 264);
static_assert(offsetof(API_WallRecord, reserved3) == 280);
static_assert(sizeof(API_WallRecord) == 408);

// Doors and windows share the layout.
struct API_OpeningRecord {
    API_Elem_Head header; // +0
    UInt8 reserved0[32];  // +104
    double bottom_height; // +136: of the lower edge above the wall's base level
    UInt8 reserved1[120]; // +144
    double wall_position; // +264: from the owner wall's start point, along the wall
    API_Guid wall_guid;   // +272: the owner wall
    UInt8 reserved2[72];  // +288
};
static_assert(std::is_standard_layout_v<API_OpeningRecord>);
static_assert(offsetof(API_OpeningRecord, header) == 0);
static_assert(offsetof(API_OpeningRecord, reserved0) == 104);
static_assert(offsetof(API_OpeningRecord, bottom_height) == 136);
static_assert(offsetof(API_OpeningRecord, reserved1) == 144);
static_assert(offsetof(API_OpeningRecord, wall_position) == 264);
static_assert(offsetof(API_OpeningRecord, wall_guid) == 272);
static_assert(offsetof(API_OpeningRecord, reserved2) == 288);
static_assert(sizeof(API_OpeningRecord) == 360);

// The outline is the memo's first contour.
struct API_SlabRecord {
    API_Elem_Head header; // +0
    UInt8 reserved0[24];  // +104
    double thickness;     // +128
    UInt8 reserved1[192]; // +136
};
static_assert(std::is_standard_layout_v<API_SlabRecord>);
static_assert(offsetof(API_SlabRecord, header) == 0);
static_assert(offsetof(API_SlabRecord, reserved0) == 104);
static_assert(offsetof(API_SlabRecord, thickness) == 128);
static_assert(offsetof(API_SlabRecord, reserved1) == 136);
static_assert(sizeof(API_SlabRecord) == 328);

// Where an object shows besides its home story: on all stories above or below, or on a number of them.
struct API_StoryVisibility {
    UInt8 on_home_story; // +0
    UInt8 on_all_above;  // +1
    UInt8 on_all_below;  // +2
    UInt8 reserved;      // +3
    Int16 stories_above; // +4
    Int16 stories_below; // +6
};
static_assert(std::is_standard_layout_v<API_StoryVisibility>);
static_assert(offsetof(API_StoryVisibility, on_all_below) == 2);
static_assert(offsetof(API_StoryVisibility, stories_above) == 4);
static_assert(offsetof(API_StoryVisibility, stories_below) == 6);
static_assert(sizeof(API_StoryVisibility) == 8);

// Objects and lamps; the object wrappers keep this part as their working copy. Attribute fields hold
// the attribute's index x its index sign.
struct API_ObjectRecord {
    API_Elem_Head header;                 // +0
    Int16 pen;                            // +104
    Int16 line_type;                      // +106
    Int16 material;                       // +108
    Int16 section_fill;                   // +110: a composite structure is held negated
    Int16 section_pen;                    // +112
    Int16 section_background;             // +114
    Int16 contour_pen;                    // +116
    UInt8 reserved0[5];                   // +118
    UInt8 mirrored;                       // +123
    UInt8 reserved_124;                   // +124
    UInt8 layer_byte;                     // +125
    UInt8 reserved_126[2];                // +126
    double angle;                         // +128: radians
    double level;                         // +136: above the object's story
    double x_ratio;                       // +144: size along the object's own x
    double y_ratio;                       // +152: size along its own y
    API_StoryVisibility story_visibility; // +160
    UInt8 reserved1[8];                   // +168
    char text[16];                        // +176: at most 15 characters and a zero
    UInt8 reserved_192[72];               // +192
    Int32 library_index;                  // +264: the part placed
    UInt8 reserved_268[4];                // +268
    API_Coord2D position;                 // +272
    UInt8 reserved2[40];                  // +288
};
static_assert(std::is_standard_layout_v<API_ObjectRecord> && std::is_trivially_copyable_v<API_ObjectRecord>);
static_assert(offsetof(API_ObjectRecord, header) == 0);
static_assert(offsetof(API_ObjectRecord, pen) == 104);
static_assert(offsetof(API_ObjectRecord, line_type) == 106);
static_assert(offsetof(API_ObjectRecord, material) == 108);
static_assert(offsetof(API_ObjectRecord, section_fill) == 110);
static_assert(offsetof(API_ObjectRecord, section_pen) == 112);
static_assert(offsetof(API_ObjectRecord, section_background) == 114);
static_assert(offsetof(API_ObjectRecord, contour_pen) == 116);
static_assert(offsetof(API_ObjectRecord, reserved0) == 118);
static_assert(offsetof(API_ObjectRecord, mirrored) == 123);
static_assert(offsetof(API_ObjectRecord, layer_byte) == 125);
static_assert(offsetof(API_ObjectRecord, angle) == 128);
static_assert(offsetof(API_ObjectRecord, level) == 136);
static_assert(offsetof(API_ObjectRecord, x_ratio) == 144);
static_assert(offsetof(API_ObjectRecord, y_ratio) == 152);
static_assert(offsetof(API_ObjectRecord, story_visibility) == 160);
static_assert(offsetof(API_ObjectRecord, reserved1) == 168);
static_assert(offsetof(API_ObjectRecord, text) == 176);
static_assert(offsetof(API_ObjectRecord, library_index) == 264);
static_assert(offsetof(API_ObjectRecord, position) == 272);
static_assert(offsetof(API_ObjectRecord, reserved2) == 288);
static_assert(sizeof(API_ObjectRecord) == 328);

// The kind part of an element record in the kind's layout.
template <typename Kind> Kind api_kind_part(const API_Element& record) {
    static_assert(sizeof(Kind) <= sizeof(API_Element) && std::is_trivially_copyable_v<Kind>);
    Kind part;
    std::memcpy(&part, &record, sizeof part);
    return part;
}
