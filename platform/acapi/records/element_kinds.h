// The kind parts of the element record: for each element kind, the first bytes of the 2768-byte record
// that hold its fields, beginning with the element header. A kind whose fields nobody reads yet is an
// API_ElementPart of its size, to be given named fields when they are needed.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/records/annotation_kinds.h"
#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_types.h"

// A kind part of N bytes with no named fields after the header.
template <std::size_t N> struct API_ElementPart {
    static_assert(N > sizeof(API_Elem_Head) && N <= sizeof(API_Element));
    API_Elem_Head header;
    UInt8 fields[N - sizeof(API_Elem_Head)];
};

using API_CameraType = API_ElementPart<408>;
using API_GroupType = API_ElementPart<232>;

// Hotspots (type 24), 144 bytes.
struct API_HotspotType {
    API_Elem_Head header; // +0
    Int16 pen;            // +104: signed attribute index
    UInt8 padding0[6];    // +106
    double x;             // +112: the location
    double y;             // +120
    UInt8 padding1[16];   // +128
};
static_assert(offsetof(API_HotspotType, pen) == 104);
static_assert(offsetof(API_HotspotType, x) == 112);
static_assert(sizeof(API_HotspotType) == 144);

// Walls (type 1), 408 bytes.
struct API_WallType {
    API_Elem_Head header;       // +0
    Int16 pen_1;                // +104
    Int16 line_type;            // +106
    Int16 pen_2;                // +108
    Int16 unused_110;           // +110
    Int16 pen_3;                // +112
    Int16 pen_4;                // +114
    Int16 fill;                 // +116: a fill type, or a composite's index negated
    Int16 reference_material;   // +118
    Int16 opposite_material;    // +120
    Int16 edge_material;        // +122
    UInt8 padding0[12];         // +124
    UInt32 geometry_kind;       // +136: see api_wall_geometry
    Int32 location_code;        // +140
    double height;              // +144
    double base_level;          // +152
    double thickness;           // +160
    double end_thickness;       // +168
    double offset;              // +176
    double end_offset;          // +184
    UInt8 padding1[16];         // +192
    char record_text[16];       // +208
    UInt8 padding2[24];         // +224
    API_Coord2D start;          // +248
    API_Coord2D end;            // +264
    API_PolygonSummary polygon; // +280: a polygon wall's outline
    // +296 to +328, over the summary's reserved tail: the host's polygon block, whose address goes to
    // 'POLY'. The stand-in host keeps the wall's GUID in its last 16 bytes.
    UInt8 polygon_block_middle[8]; // +304
    API_Guid polygon_block_wall;   // +312
    double arc_angle;              // +328
    UInt8 padding3[17];            // +336
    UInt8 window_flag;             // +353
    UInt8 door_flag;               // +354
    UInt8 padding4[53];            // +355
};
static_assert(std::is_standard_layout_v<API_WallType>);
static_assert(offsetof(API_WallType, pen_1) == 104);
static_assert(offsetof(API_WallType, line_type) == 106);
static_assert(offsetof(API_WallType, pen_2) == 108);
static_assert(offsetof(API_WallType, pen_3) == 112);
static_assert(offsetof(API_WallType, pen_4) == 114);
static_assert(offsetof(API_WallType, fill) == 116);
static_assert(offsetof(API_WallType, reference_material) == 118);
static_assert(offsetof(API_WallType, opposite_material) == 120);
static_assert(offsetof(API_WallType, edge_material) == 122);
static_assert(offsetof(API_WallType, geometry_kind) == 136);
static_assert(offsetof(API_WallType, location_code) == 140);
static_assert(offsetof(API_WallType, height) == 144);
static_assert(offsetof(API_WallType, base_level) == 152);
static_assert(offsetof(API_WallType, thickness) == 160);
static_assert(offsetof(API_WallType, end_thickness) == 168);
static_assert(offsetof(API_WallType, offset) == 176);
static_assert(offsetof(API_WallType, end_offset) == 184);
static_assert(offsetof(API_WallType, record_text) == 208);
static_assert(offsetof(API_WallType, start) == 248);
static_assert(offsetof(API_WallType, end) == 264);
static_assert(offsetof(API_WallType, polygon) == 280);
static_assert(offsetof(API_WallType, polygon.contour_count) == 284);
static_assert(offsetof(API_WallType, polygon_block_wall) == 312);
static_assert(offsetof(API_WallType, arc_angle) == 328);
static_assert(offsetof(API_WallType, window_flag) == 353);
static_assert(offsetof(API_WallType, door_flag) == 354);
static_assert(sizeof(API_WallType) == 408);

// A wall record's polygon block, which 'POLY' takes by address: the 32 bytes from +296; the wall's GUID
// at +16 in it.
constexpr std::size_t api_wall_polygon_block_offset = 296;
constexpr std::size_t api_wall_polygon_block_size = 32;
static_assert(offsetof(API_WallType, polygon_block_wall) == api_wall_polygon_block_offset + 16);

enum api_wall_geometry : UInt32 {
    api_straight_wall = 0,
    api_trapezoid_wall = 1,
    api_polygon_wall = 2,
};

// Slabs (type 8), 328 bytes.
struct API_SlabType {
    API_Elem_Head header;       // +0
    Int16 pen_1;                // +104
    Int16 line_type;            // +106
    Int16 fill;                 // +108: a fill type, or a composite's index negated
    Int16 pen_2;                // +110
    Int16 pen_3;                // +112
    Int16 pen_4;                // +114
    UInt8 padding0[2];          // +116
    Int16 material_1;           // +118
    Int16 material_2;           // +120
    Int16 material_3;           // +122
    UInt8 padding1[4];          // +124
    double thickness;           // +128
    UInt8 padding2[8];          // +136
    char record_text[16];       // +144
    UInt8 padding3[3];          // +160
    UInt8 orientation_flag;     // +163: the orientation vector is in force
    UInt8 padding4[44];         // +164
    API_PolygonSummary polygon; // +208
    UInt8 padding5[32];         // +232
    double orientation_a;       // +264
    double orientation_b;       // +272
    UInt8 padding6[48];         // +280
};
static_assert(std::is_standard_layout_v<API_SlabType>);
static_assert(offsetof(API_SlabType, pen_1) == 104);
static_assert(offsetof(API_SlabType, line_type) == 106);
static_assert(offsetof(API_SlabType, fill) == 108);
static_assert(offsetof(API_SlabType, pen_2) == 110);
static_assert(offsetof(API_SlabType, pen_3) == 112);
static_assert(offsetof(API_SlabType, pen_4) == 114);
static_assert(offsetof(API_SlabType, material_1) == 118);
static_assert(offsetof(API_SlabType, material_2) == 120);
static_assert(offsetof(API_SlabType, material_3) == 122);
static_assert(offsetof(API_SlabType, thickness) == 128);
static_assert(offsetof(API_SlabType, record_text) == 144);
static_assert(offsetof(API_SlabType, orientation_flag) == 163);
static_assert(offsetof(API_SlabType, polygon) == 208);
static_assert(offsetof(API_SlabType, orientation_a) == 264);
static_assert(offsetof(API_SlabType, orientation_b) == 272);
static_assert(sizeof(API_SlabType) == 328);

// Hatches (type 18), 504 bytes.
struct API_HatchType {
    API_Elem_Head header;       // +0
    Int16 pen_1;                // +104
    Int16 pen_2;                // +106
    Int16 pen_3;                // +108
    Int16 fill;                 // +110
    Int16 line_type;            // +112
    UInt8 padding0[6];          // +114
    char record_text[16];       // +120
    UInt8 padding1[8];          // +136
    Int16 pen_4;                // +144
    UInt8 padding2[174];        // +146
    API_PolygonSummary polygon; // +320
    UInt8 padding3[24];         // +344
    UInt32 orientation;         // +368: 0 when no orientation is stored
    UInt8 padding4[28];         // +372
    double orientation_a;       // +400
    double orientation_b;       // +408
    UInt8 padding5[88];         // +416
};
static_assert(std::is_standard_layout_v<API_HatchType>);
static_assert(offsetof(API_HatchType, pen_1) == 104);
static_assert(offsetof(API_HatchType, pen_2) == 106);
static_assert(offsetof(API_HatchType, pen_3) == 108);
static_assert(offsetof(API_HatchType, fill) == 110);
static_assert(offsetof(API_HatchType, line_type) == 112);
static_assert(offsetof(API_HatchType, record_text) == 120);
static_assert(offsetof(API_HatchType, pen_4) == 144);
static_assert(offsetof(API_HatchType, polygon) == 320);
static_assert(offsetof(API_HatchType, orientation) == 368);
static_assert(offsetof(API_HatchType, orientation_a) == 400);
static_assert(offsetof(API_HatchType, orientation_b) == 408);
static_assert(sizeof(API_HatchType) == 504);

// Section and elevation lines (types 25 and 33), 1496 bytes.
struct API_CutPlaneType {
    API_Elem_Head header;     // +0
    UInt8 padding0[8];        // +104
    Int16 pen_1;              // +112
    Int16 pen_2;              // +114
    Int16 line_type;          // +116
    Int16 pen_3;              // +118
    Int16 pen_4;              // +120
    UInt8 padding1[22];       // +122
    UInt8 start_marker_shown; // +144
    UInt8 end_marker_shown;   // +145
    // +146: set when the line runs the way the view looks along it; clear, it runs against it.
    UInt8 direction_flag;
    UInt8 depth_limited;            // +147
    UInt8 padding2[12];             // +148
    double near_depth;              // +160
    double far_depth;               // +168
    char16_t text_1[256];           // +176: zero-terminated
    char16_t text_2[256];           // +688: zero-terminated
    UInt8 padding3[12];             // +1200
    Int16 fill;                     // +1212: a fill type
    UInt8 padding4[34];             // +1214
    Int32 start_marker;             // +1248: database indexes of the marker objects (type 6)
    Int32 middle_marker;            // +1252
    Int32 end_marker;               // +1256
    UInt8 padding5[28];             // +1260
    UInt16 point_count;             // +1288: points of the cut line in the memo
    UInt8 padding6[6];              // +1290
    API_DatabaseUnId view_database; // +1296: the section or elevation view it opens
    // +1304: the stories its marker shows on: 0 all, 1 its home story, 2 those within the range, 3 those
    // touching it.
    UInt32 story_mode;
    UInt8 padding7[4];   // +1308
    double range_low;    // +1312: the range's levels
    double range_high;   // +1320
    UInt8 padding8[168]; // +1328
};
static_assert(std::is_standard_layout_v<API_CutPlaneType>);
// API_CutPlaneType::story_mode.
constexpr UInt32 API_CutPlaneAllStories = 0;
constexpr UInt32 API_CutPlaneHomeStory = 1;
constexpr UInt32 API_CutPlaneStoriesWithin = 2;
constexpr UInt32 API_CutPlaneStoriesTouching = 3;
static_assert(offsetof(API_CutPlaneType, pen_1) == 112);
static_assert(offsetof(API_CutPlaneType, pen_2) == 114);
static_assert(offsetof(API_CutPlaneType, line_type) == 116);
static_assert(offsetof(API_CutPlaneType, pen_3) == 118);
static_assert(offsetof(API_CutPlaneType, pen_4) == 120);
static_assert(offsetof(API_CutPlaneType, start_marker_shown) == 144);
static_assert(offsetof(API_CutPlaneType, end_marker_shown) == 145);
static_assert(offsetof(API_CutPlaneType, direction_flag) == 146);
static_assert(offsetof(API_CutPlaneType, depth_limited) == 147);
static_assert(offsetof(API_CutPlaneType, near_depth) == 160);
static_assert(offsetof(API_CutPlaneType, far_depth) == 168);
static_assert(offsetof(API_CutPlaneType, text_1) == 176);
static_assert(offsetof(API_CutPlaneType, text_2) == 688);
static_assert(offsetof(API_CutPlaneType, fill) == 1212);
static_assert(offsetof(API_CutPlaneType, start_marker) == 1248);
static_assert(offsetof(API_CutPlaneType, middle_marker) == 1252);
static_assert(offsetof(API_CutPlaneType, end_marker) == 1256);
static_assert(offsetof(API_CutPlaneType, point_count) == 1288);
static_assert(offsetof(API_CutPlaneType, view_database) == 1296);
static_assert(offsetof(API_CutPlaneType, view_database.window_index) == 1298);
static_assert(offsetof(API_CutPlaneType, view_database.number) == 1300);
static_assert(offsetof(API_CutPlaneType, story_mode) == 1304);
static_assert(offsetof(API_CutPlaneType, range_low) == 1312);
static_assert(offsetof(API_CutPlaneType, range_high) == 1320);
static_assert(sizeof(API_CutPlaneType) == 1496);

// Section segments (type 29), 168 bytes: the floor-plan element a section or elevation cuts.
struct API_SectionSegmentType {
    API_Elem_Head header; // +0
    UInt32 parent_type;   // +104
    UInt8 padding0[4];    // +108
    API_Guid parent;      // +112
    UInt8 padding1[40];   // +128
};
static_assert(offsetof(API_SectionSegmentType, parent_type) == 104);
static_assert(offsetof(API_SectionSegmentType, parent) == 112);
static_assert(sizeof(API_SectionSegmentType) == 168);

// Drawings placed on layouts (type 30), 896 bytes.
struct API_DrawingType {
    API_Elem_Head header;        // +0
    char title_1[256];           // +104: zero-terminated
    Int32 title_1_mode;          // +360: 2 the drawing's own text, else the link's
    Int32 title_2_mode;          // +364
    char title_2[256];           // +368
    UInt8 padding0[8];           // +624
    double angle;                // +632: on the layout, radians
    double scale_factor_1;       // +640
    UInt8 padding1[8];           // +648
    double scale_factor_2;       // +656
    UInt8 padding2[24];          // +664
    UInt8 cloud_flag;            // +688: tested by the revision clouds
    UInt8 padding3[3];           // +689
    Int16 line_type;             // +692
    Int16 pen;                   // +694
    UInt8 padding4[36];          // +696
    Int32 linked_object;         // +732: database index of an object (type 6); below 1 none
    UInt8 padding5[56];          // +736
    API_PolygonSummary boundary; // +792
    UInt8 labels_skip_flag;      // +816: set, the cloud labels pass the drawing over
    UInt8 padding6[3];           // +817
    Int32 cloud_value;           // +820
    API_Guid record_guid;        // +824
    UInt8 padding7[16];          // +840
    double position_x;           // +856: on the layout
    double position_y;           // +864
    UInt8 padding8[24];          // +872
};
static_assert(std::is_standard_layout_v<API_DrawingType>);
static_assert(offsetof(API_DrawingType, title_1) == 104);
static_assert(offsetof(API_DrawingType, title_1_mode) == 360);
static_assert(offsetof(API_DrawingType, title_2_mode) == 364);
static_assert(offsetof(API_DrawingType, title_2) == 368);
static_assert(offsetof(API_DrawingType, angle) == 632);
static_assert(offsetof(API_DrawingType, scale_factor_1) == 640);
static_assert(offsetof(API_DrawingType, scale_factor_2) == 656);
static_assert(offsetof(API_DrawingType, cloud_flag) == 688);
static_assert(offsetof(API_DrawingType, line_type) == 692);
static_assert(offsetof(API_DrawingType, pen) == 694);
static_assert(offsetof(API_DrawingType, linked_object) == 732);
static_assert(offsetof(API_DrawingType, boundary) == 792);
static_assert(offsetof(API_DrawingType, labels_skip_flag) == 816);
static_assert(offsetof(API_DrawingType, cloud_value) == 820);
static_assert(offsetof(API_DrawingType, record_guid) == 824);
static_assert(offsetof(API_DrawingType, position_x) == 856);
static_assert(offsetof(API_DrawingType, position_y) == 864);
static_assert(sizeof(API_DrawingType) == 896);

// A title mode: the drawing shows its own title text.
constexpr Int32 api_drawing_own_title = 2;

// Detail and worksheet markers (types 32 and 35), 1360 bytes.
struct API_DetailType {
    API_Elem_Head header;           // +0
    Int16 pen;                      // +104
    Int16 line_type;                // +106
    UInt8 padding0[28];             // +108
    Int32 marker_index;             // +136: database index of the marker object (type 6)
    UInt8 padding1[1036];           // +140
    API_DatabaseUnId view_database; // +1176: the detail or worksheet view it opens
    UInt8 padding2[32];             // +1184
    API_PolygonSummary boundary;    // +1216
    UInt8 padding3[120];            // +1240
};
static_assert(std::is_standard_layout_v<API_DetailType>);
static_assert(offsetof(API_DetailType, pen) == 104);
static_assert(offsetof(API_DetailType, line_type) == 106);
static_assert(offsetof(API_DetailType, marker_index) == 136);
static_assert(offsetof(API_DetailType, view_database) == 1176);
static_assert(offsetof(API_DetailType, view_database.window_index) == 1178);
static_assert(offsetof(API_DetailType, view_database.number) == 1180);
static_assert(offsetof(API_DetailType, boundary) == 1216);
static_assert(sizeof(API_DetailType) == 1360);

// The object part of a placed library part (type 6), which a detail's marker record starts with.
constexpr std::size_t api_object_part_size = 328;

// --- Columns, beams, roofs and meshes. ---

// Columns (type 2), 328 bytes.
struct API_ColumnType {
    API_Elem_Head header; // +0
    Int16 pen_1;          // +104
    Int16 fill_1;         // +106: a fill type, or a composite's index negated
    Int16 pen_2;          // +108
    Int16 pen_3;          // +110
    Int16 pen_4;          // +112
    Int16 fill_2;         // +114: as fill 1
    Int16 pen_5;          // +116
    Int16 pen_6;          // +118
    UInt8 padding0[2];    // +120
    Int16 line_type;      // +122
    Int16 material;       // +124
    UInt8 padding1[18];   // +126
    double width;         // +144
    double length;        // +152
    UInt8 padding2[8];    // +160
    double height;        // +168
    UInt8 padding3[8];    // +176
    char record_text[16]; // +184
    UInt8 padding4[40];   // +200
    API_Coord2D position; // +240
    UInt8 padding5[72];   // +256
};
static_assert(std::is_standard_layout_v<API_ColumnType>);
static_assert(offsetof(API_ColumnType, pen_1) == 104);
static_assert(offsetof(API_ColumnType, fill_1) == 106);
static_assert(offsetof(API_ColumnType, pen_2) == 108);
static_assert(offsetof(API_ColumnType, pen_3) == 110);
static_assert(offsetof(API_ColumnType, pen_4) == 112);
static_assert(offsetof(API_ColumnType, fill_2) == 114);
static_assert(offsetof(API_ColumnType, pen_5) == 116);
static_assert(offsetof(API_ColumnType, pen_6) == 118);
static_assert(offsetof(API_ColumnType, line_type) == 122);
static_assert(offsetof(API_ColumnType, material) == 124);
static_assert(offsetof(API_ColumnType, width) == 144);
static_assert(offsetof(API_ColumnType, length) == 152);
static_assert(offsetof(API_ColumnType, height) == 168);
static_assert(offsetof(API_ColumnType, record_text) == 184);
static_assert(offsetof(API_ColumnType, position) == 240);
static_assert(sizeof(API_ColumnType) == 328);

// Beams (type 3), 336 bytes. The materials are numbered as the beam handles them, not by offset.
struct API_BeamType {
    API_Elem_Head header; // +0
    Int16 pen_1;          // +104
    Int16 line_type_1;    // +106
    Int16 pen_2;          // +108
    Int16 line_type_2;    // +110
    Int16 pen_3;          // +112
    Int16 pen_4;          // +114
    Int16 pen_5;          // +116
    Int16 fill;           // +118: a fill type
    Int16 material_4;     // +120
    Int16 material_2;     // +122
    Int16 material_5;     // +124
    Int16 material_1;     // +126
    Int16 material_3;     // +128
    Int16 line_type_3;    // +130
    UInt8 padding0[60];   // +132
    double height;        // +192
    double width;         // +200
    UInt8 padding1[16];   // +208
    char record_text[16]; // +224
    API_Coord2D begin;    // +240
    API_Coord2D end;      // +256
    UInt8 padding2[64];   // +272
};
static_assert(std::is_standard_layout_v<API_BeamType>);
static_assert(offsetof(API_BeamType, pen_1) == 104);
static_assert(offsetof(API_BeamType, line_type_1) == 106);
static_assert(offsetof(API_BeamType, pen_2) == 108);
static_assert(offsetof(API_BeamType, line_type_2) == 110);
static_assert(offsetof(API_BeamType, pen_3) == 112);
static_assert(offsetof(API_BeamType, pen_4) == 114);
static_assert(offsetof(API_BeamType, pen_5) == 116);
static_assert(offsetof(API_BeamType, fill) == 118);
static_assert(offsetof(API_BeamType, material_4) == 120);
static_assert(offsetof(API_BeamType, material_2) == 122);
static_assert(offsetof(API_BeamType, material_5) == 124);
static_assert(offsetof(API_BeamType, material_1) == 126);
static_assert(offsetof(API_BeamType, material_3) == 128);
static_assert(offsetof(API_BeamType, line_type_3) == 130);
static_assert(offsetof(API_BeamType, height) == 192);
static_assert(offsetof(API_BeamType, width) == 200);
static_assert(offsetof(API_BeamType, record_text) == 224);
static_assert(offsetof(API_BeamType, begin) == 240);
static_assert(offsetof(API_BeamType, end) == 256);
static_assert(sizeof(API_BeamType) == 336);

// Roofs (type 9), 336 bytes: an inclined plane through the pivot line.
struct API_RoofType {
    API_Elem_Head header;       // +0
    Int16 pen_1;                // +104
    Int16 line_type;            // +106
    Int16 fill;                 // +108: a fill type, or a composite's index negated
    Int16 pen_2;                // +110
    Int16 pen_3;                // +112
    Int16 pen_4;                // +114
    UInt8 padding0[2];          // +116
    Int16 material_1;           // +118
    Int16 material_2;           // +120
    Int16 material_3;           // +122
    UInt8 padding1[4];          // +124
    double pivot_level;         // +128: the pivot line's height above the story
    double height_offset;       // +136: added to every height of the plane
    double slope_angle;         // +144: radians; its sign takes part in choosing the rising side
    char record_text[16];       // +152
    UInt8 padding2[48];         // +168
    API_PolygonSummary polygon; // +216
    API_Coord2D pivot_start;    // +240
    API_Coord2D pivot_end;      // +256
    UInt8 side_flag;            // +272: 0 rises right of the pivot line, 1 left (a positive slope)
    UInt8 padding3[63];         // +273
};
static_assert(std::is_standard_layout_v<API_RoofType>);
static_assert(offsetof(API_RoofType, pen_1) == 104);
static_assert(offsetof(API_RoofType, line_type) == 106);
static_assert(offsetof(API_RoofType, fill) == 108);
static_assert(offsetof(API_RoofType, pen_2) == 110);
static_assert(offsetof(API_RoofType, pen_3) == 112);
static_assert(offsetof(API_RoofType, pen_4) == 114);
static_assert(offsetof(API_RoofType, material_1) == 118);
static_assert(offsetof(API_RoofType, material_2) == 120);
static_assert(offsetof(API_RoofType, material_3) == 122);
static_assert(offsetof(API_RoofType, pivot_level) == 128);
static_assert(offsetof(API_RoofType, height_offset) == 136);
static_assert(offsetof(API_RoofType, slope_angle) == 144);
static_assert(offsetof(API_RoofType, record_text) == 152);
static_assert(offsetof(API_RoofType, polygon) == 216);
static_assert(offsetof(API_RoofType, pivot_start) == 240);
static_assert(offsetof(API_RoofType, pivot_end) == 256);
static_assert(offsetof(API_RoofType, side_flag) == 272);
static_assert(sizeof(API_RoofType) == 336);

// A roof record of the memo's roof handle (+48): 16 bytes the host keeps, copied whole.
struct API_RoofMemoRecord {
    UInt8 bytes[16];
};
static_assert(sizeof(API_RoofMemoRecord) == 16);

// The counts of a mesh's level lines: their points in the +64 handle, the running ends of the lines
// in the +72 handle.
struct API_MeshLevelSummary {
    Int32 coordinate_count; // +0
    Int32 line_count;       // +4
};
static_assert(offsetof(API_MeshLevelSummary, coordinate_count) == 0);
static_assert(offsetof(API_MeshLevelSummary, line_count) == 4);
static_assert(sizeof(API_MeshLevelSummary) == 8);

// Meshes (type 10), 288 bytes.
struct API_MeshType {
    API_Elem_Head header;        // +0
    Int16 pen_1;                 // +104
    Int16 pen_2;                 // +106
    Int16 line_type;             // +108
    Int16 fill;                  // +110: a fill type, or a composite's index negated
    Int16 pen_3;                 // +112
    Int16 pen_4;                 // +114
    Int16 pen_5;                 // +116
    Int16 material_1;            // +118
    Int16 material_2;            // +120
    Int16 material_3;            // +122
    UInt8 padding0[28];          // +124
    char record_text[16];        // +152
    UInt8 padding1[40];          // +168
    API_PolygonSummary polygon;  // +208
    API_MeshLevelSummary levels; // +232
    UInt8 padding2[48];          // +240
};
static_assert(std::is_standard_layout_v<API_MeshType>);
static_assert(offsetof(API_MeshType, pen_1) == 104);
static_assert(offsetof(API_MeshType, pen_2) == 106);
static_assert(offsetof(API_MeshType, line_type) == 108);
static_assert(offsetof(API_MeshType, fill) == 110);
static_assert(offsetof(API_MeshType, pen_3) == 112);
static_assert(offsetof(API_MeshType, pen_4) == 114);
static_assert(offsetof(API_MeshType, pen_5) == 116);
static_assert(offsetof(API_MeshType, material_1) == 118);
static_assert(offsetof(API_MeshType, material_2) == 120);
static_assert(offsetof(API_MeshType, material_3) == 122);
static_assert(offsetof(API_MeshType, record_text) == 152);
static_assert(offsetof(API_MeshType, polygon) == 208);
static_assert(offsetof(API_MeshType, levels) == 232);
static_assert(offsetof(API_MeshType, levels.line_count) == 236);
static_assert(sizeof(API_MeshType) == 288);
