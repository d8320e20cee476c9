// The kind parts of doors and windows (types 5 and 4, one layout) and of zones (type 17): the first
// bytes of the 2768-byte element record, header included.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/gsroot/gs_types.h"

// Doors and windows, 360 bytes.
struct API_OpeningType {
    // The header takes bytes 0 to 103, so pen_1 follows at 104 without a gap; if API_Elem_Head
    // changed size, the offset checks below would stop the build.
    API_Elem_Head header;        // +0
    Int16 pen_1;                 // +104
    Int16 line_type;             // +106
    Int16 material;              // +108
    // One signed field carries both meanings, so the sign has to be tested before the value is
    // used as an index: 12 is fill type 12, while -12 is composite 12.
    Int16 fill;                  // +110: a fill type, or a composite's index negated
    Int16 pen_2;                 // +112
    Int16 pen_3;                 // +114
    Int16 pen_4;                 // +116
    // These 7 bytes, the flag and the 2 bytes of padding1 run from 118 to 128, a multiple of 8, so
    // the doubles start there without hidden alignment bytes.
    UInt8 padding0[7];           // +118
    UInt8 optional_lengths_flag; // +125: the four optional lengths are in force
    UInt8 padding1[2];           // +126
    double width;                // +128
    double bottom_height;        // +136: of the lower edge above the wall's base level
    double height;               // +144
    double extra_length;         // +152
    double optional_length_1;    // +160
    double optional_length_2;    // +168
    double optional_length_3;    // +176
    double optional_length_4;    // +184
    UInt8 padding2[8];           // +192
    // The layout promises no terminating zero, so a read has to stop after 16 bytes at the latest.
    char record_text[16];        // +200
    UInt8 padding3[32];          // +216
    Int32 library_index;         // +248
    // Fills 252 to 264, the next multiple of 8 at which the host's double lies.
    UInt8 padding4[12];          // +252
    double wall_position;        // +264: from the owner wall's start point, along the wall
    API_Guid wall_guid;          // +272: the owner wall
    API_Guid further_guid;       // +288
    UInt8 padding5[4];           // +304
    UInt8 first_flip;            // +308
    UInt8 second_flip;           // +309
    // Ends the struct at 310 + 50 = 360, which is a multiple of 8, so no tail padding is added.
    UInt8 padding6[50];          // +310
};
// Standard layout is what makes the offsetof checks below well defined; a base class or virtual
// function would break it.
static_assert(std::is_standard_layout_v<API_OpeningType>);
static_assert(offsetof(API_OpeningType, pen_1) == 104);
static_assert(offsetof(API_OpeningType, line_type) == 106);
static_assert(offsetof(API_OpeningType, material) == 108);
static_assert(offsetof(API_OpeningType, fill) == 110);
static_assert(offsetof(API_OpeningType, pen_2) == 112);
static_assert(offsetof(API_OpeningType, pen_3) == 114);
static_assert(offsetof(API_OpeningType, pen_4) == 116);
static_assert(offsetof(API_OpeningType, optional_lengths_flag) == 125);
static_assert(offsetof(API_OpeningType, width) == 128);
static_assert(offsetof(API_OpeningType, bottom_height) == 136);
static_assert(offsetof(API_OpeningType, height) == 144);
static_assert(offsetof(API_OpeningType, extra_length) == 152);
static_assert(offsetof(API_OpeningType, optional_length_1) == 160);
static_assert(offsetof(API_OpeningType, optional_length_2) == 168);
static_assert(offsetof(API_OpeningType, optional_length_3) == 176);
static_assert(offsetof(API_OpeningType, optional_length_4) == 184);
static_assert(offsetof(API_OpeningType, record_text) == 200);
static_assert(offsetof(API_OpeningType, library_index) == 248);
static_assert(offsetof(API_OpeningType, wall_position) == 264);
static_assert(offsetof(API_OpeningType, wall_guid) == 272);
static_assert(offsetof(API_OpeningType, further_guid) == 288);
static_assert(offsetof(API_OpeningType, first_flip) == 308);
static_assert(offsetof(API_OpeningType, second_flip) == 309);
// This is the size of the door and window part alone; a buffer that receives the whole element
// record needs 2768 bytes.
static_assert(sizeof(API_OpeningType) == 360);

// Zones, 592 bytes.
struct API_ZoneType {
    API_Elem_Head header;       // +0
    Int16 pen;                  // +104
    Int16 zone_category;        // +106
    UInt8 padding0[4];          // +108
    char record_text[16];       // +112
    UInt8 padding1[352];        // +128
    Int32 library_index;        // +480: the zone stamp
    // Moves the polygon from 484 to 488; it takes the 24 bytes up to padding3 at 512.
    UInt8 padding2[4];          // +484
    API_PolygonSummary polygon; // +488
    UInt8 padding3[80];         // +512
};
static_assert(std::is_standard_layout_v<API_ZoneType>);
static_assert(offsetof(API_ZoneType, pen) == 104);
static_assert(offsetof(API_ZoneType, zone_category) == 106);
static_assert(offsetof(API_ZoneType, record_text) == 112);
static_assert(offsetof(API_ZoneType, library_index) == 480);
static_assert(offsetof(API_ZoneType, polygon) == 488);
// 512 + 80 = 592; as with openings, this is less than the full element record.
static_assert(sizeof(API_ZoneType) == 592);
