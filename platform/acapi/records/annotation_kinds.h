// The kind parts of the drafting elements: texts, labels, the four dimensions, lines, arcs, circles,
// polylines and splines (the record's first bytes, beginning with the element header), and the small
// host records they trade in: the dimension point of a dimension's memo, the text style and the arc
// description the text and arc wrappers can be made from.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/acapi/records/api_guid.h"
#include "platform/acapi/records/coordinates.h"
#include "platform/acapi/records/dimension_records.h"
#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/memo_entries.h"
#include "platform/gsroot/gs_types.h"

// Texts (type 15), 272 bytes.
struct API_TextType {
    // The header comes first in a standard-layout record, so a pointer to the record can be
    // converted to a pointer to its header and back. It takes up the bytes before +104, where the
    // kind's own fields begin.
    API_Elem_Head header; // +0
    Int16 pen;            // +104
    UInt16 style_106;     // +106: set from a text style only
    Int16 font;           // +108
    // The compiler would leave these two bytes before a four-byte field anyway. As a named member
    // they show in the layout, and the running offsets can be checked by adding up sizes: 108 + 2
    // + 2 = 112.
    UInt8 padding0[2];    // +110
    // Nine values make three rows of three. Value 5 is row 5 / 3 = 1 and column 5 % 3 = 2, the
    // middle row's right end; 0 is the top left and 8 the bottom right.
    Int32 anchor;         // +112: 0-8, rows from the top, left to right
    Int32 style_116;      // +116
    double style_height;  // +120
    UInt8 padding1[8];    // +128
    // A quarter turn is about 1.5708 here, so degrees have to be converted before they are stored.
    double angle;         // +136: radians
    UInt8 padding2[40];   // +144
    API_Coord2D position; // +184
    // A paper measure does not grow with the drawing scale: at 1:100 a width of 50 covers 5 metres
    // of the model.
    double block_width;   // +200: millimetres on paper
    double block_height;  // +208
    UInt8 style_216;      // +216
    UInt8 padding3[3];    // +217
    Int32 style_220;      // +220
    UInt8 padding4[48];   // +224
};
// offsetof is fully defined only for standard-layout types, so this check carries the ones below
// it. A virtual function or a mix of public and private fields would break it.
static_assert(std::is_standard_layout_v<API_TextType>);
static_assert(offsetof(API_TextType, pen) == 104);
static_assert(offsetof(API_TextType, style_106) == 106);
static_assert(offsetof(API_TextType, font) == 108);
static_assert(offsetof(API_TextType, anchor) == 112);
static_assert(offsetof(API_TextType, style_116) == 116);
static_assert(offsetof(API_TextType, style_height) == 120);
static_assert(offsetof(API_TextType, angle) == 136);
static_assert(offsetof(API_TextType, position) == 184);
static_assert(offsetof(API_TextType, block_width) == 200);
static_assert(offsetof(API_TextType, block_height) == 208);
static_assert(offsetof(API_TextType, style_216) == 216);
static_assert(offsetof(API_TextType, style_220) == 220);
// The offsets above say nothing about the bytes after the last named field. Only the size check
// notices a wrong tail: 224 + 48 = 272.
static_assert(sizeof(API_TextType) == 272);

// A text style a text can be made from, 80 bytes.
struct API_TextStyle {
    UInt8 padding0[22];   // +0
    // Here the font comes before style_106, while API_TextType has style_106 at +106 and the font
    // at +108. A block copy between the two records would exchange them, so a style has to be
    // carried over field by field.
    Int16 font;           // +22
    UInt16 style_106;     // +24
    UInt8 padding1[2];    // +26
    Int32 anchor;         // +28
    Int32 style_116;      // +32
    UInt8 padding2[4];    // +36
    API_Coord2D position; // +40
    // Height stands before width, the reverse of block_width and block_height in API_TextType.
    double height;        // +56
    double width;         // +64
    double angle;         // +72
};
static_assert(std::is_standard_layout_v<API_TextStyle>);
static_assert(offsetof(API_TextStyle, font) == 22);
static_assert(offsetof(API_TextStyle, style_106) == 24);
static_assert(offsetof(API_TextStyle, anchor) == 28);
static_assert(offsetof(API_TextStyle, style_116) == 32);
static_assert(offsetof(API_TextStyle, position) == 40);
static_assert(offsetof(API_TextStyle, height) == 56);
static_assert(offsetof(API_TextStyle, width) == 64);
static_assert(offsetof(API_TextStyle, angle) == 72);
static_assert(sizeof(API_TextStyle) == 80);

// The kinds of label, four-character codes.
constexpr UInt32 api_label_symbol = 0x53594D42; // 'SYMB'
// The first letter is the highest byte: 'T' 0x54, 'E' 0x45, 'X' 0x58, 'T' 0x54. On a little-endian
// machine the bytes therefore lie in memory as TXET, so compare the kind as a number, not as text.
constexpr UInt32 api_label_text = 0x54455854;   // 'TEXT'

// Labels (type 16), 544 bytes. The style fields are those one label's style passes to another.
struct API_LabelType {
    API_Elem_Head header; // +0: has_memo tells whether the label keeps data in its memo
    Int16 pen_1;          // +104: the text's pen
    UInt8 padding0[2];    // +106
    Int16 font;           // +108
    // An odd length is right here: 110 + 13 = 123, and the one-byte field that follows may stand
    // at any offset.
    UInt8 padding1[13];   // +110
    UInt8 symbol_flag;    // +123
    UInt8 padding2[4];    // +124
    double symbol_value;  // +128
    UInt8 padding3[128];  // +136
    Int32 library_index;  // +264: a symbol label's library part
    UInt8 padding4[60];   // +268
    UInt32 kind;          // +328: api_label_symbol or api_label_text
    // These four bytes are not needed for alignment, since an Int32 could stand at +332. They hold
    // a place in the host's layout and cannot be dropped.
    UInt8 padding5[4];    // +332
    Int32 style_336;      // +336
    Int32 text_flag;      // +340: a text label keeps its text in the memo only while 0
    UInt8 padding6[18];   // +344
    // A second font field, apart from the one at +108; code that changes a label's fonts has two
    // places to consider.
    Int16 font_2;         // +362
    UInt16 style_364;     // +364
    UInt8 padding7[2];    // +366
    double style_368;     // +368
    UInt8 padding8[8];    // +376
    Int16 pen_2;          // +384
    UInt16 style_386;     // +386
    UInt8 style_388;      // +388
    UInt8 style_389;      // +389
    UInt8 style_390;      // +390
    // Three single bytes end at +391, and this one brings the next four-byte field to a multiple
    // of four.
    UInt8 padding9;       // +391
    Int32 style_392;      // +392
    UInt8 padding10[2];   // +396
    // The two bytes at +398 end exactly at +400, where the double needs its multiple of eight. A
    // wider pen field would push everything after it along.
    Int16 pen_3;          // +398
    double style_400;     // +400
    UInt8 padding11[32];  // +408
    // Type and guid together describe the parent, so they should be changed together. The gap
    // between them puts the guid at +448.
    UInt32 parent_type;   // +440: the element the label is attached to
    UInt8 padding12[4];   // +444
    API_Guid parent_guid; // +448
    // Three points of 16 bytes follow one another without a gap, from +464 up to +512.
    API_Coord2D point_1;  // +464
    API_Coord2D point_2;  // +480
    API_Coord2D point_3;  // +496
    UInt8 padding13[32];  // +512
};
static_assert(std::is_standard_layout_v<API_LabelType>);
static_assert(offsetof(API_LabelType, pen_1) == 104);
static_assert(offsetof(API_LabelType, font) == 108);
static_assert(offsetof(API_LabelType, symbol_flag) == 123);
static_assert(offsetof(API_LabelType, symbol_value) == 128);
static_assert(offsetof(API_LabelType, library_index) == 264);
static_assert(offsetof(API_LabelType, kind) == 328);
static_assert(offsetof(API_LabelType, style_336) == 336);
static_assert(offsetof(API_LabelType, text_flag) == 340);
static_assert(offsetof(API_LabelType, font_2) == 362);
static_assert(offsetof(API_LabelType, style_364) == 364);
static_assert(offsetof(API_LabelType, style_368) == 368);
static_assert(offsetof(API_LabelType, pen_2) == 384);
static_assert(offsetof(API_LabelType, style_386) == 386);
static_assert(offsetof(API_LabelType, style_388) == 388);
static_assert(offsetof(API_LabelType, style_389) == 389);
static_assert(offsetof(API_LabelType, style_390) == 390);
static_assert(offsetof(API_LabelType, style_392) == 392);
static_assert(offsetof(API_LabelType, pen_3) == 398);
static_assert(offsetof(API_LabelType, style_400) == 400);
static_assert(offsetof(API_LabelType, parent_type) == 440);
static_assert(offsetof(API_LabelType, parent_guid) == 448);
static_assert(offsetof(API_LabelType, point_1) == 464);
static_assert(offsetof(API_LabelType, point_2) == 480);
static_assert(offsetof(API_LabelType, point_3) == 496);
// 512 + 32 = 544. A field given a name inside one of the paddings has to shorten that padding by
// its own size, or this check and the later offsets fail.
static_assert(sizeof(API_LabelType) == 544);

// Linear dimensions (type 11), 584 bytes. Every point added takes over the two values at +124 and +128.
struct API_DimensionType {
    API_Elem_Head header; // +0
    Int16 pen_1;          // +104
    UInt8 padding0[18];   // +106
    // Word and value are neighbours without a gap: 124 + 4 = 128, already a multiple of eight.
    Int32 point_word;     // +124
    double point_value;   // +128
    Int16 pen_2;          // +136
    UInt8 padding1[2];    // +138
    Int16 font;           // +140
    UInt8 padding2[176];  // +142
    Int16 pen_3;          // +318
    UInt8 padding3[152];  // +320
    // The count and the handle have to change together. A count above the records really held
    // would lead a reader past the handle's end, and one below would hide points.
    Int32 point_count;    // +472: the records of the memo's dimension-point handle
    UInt8 padding4[108];  // +476
};
static_assert(std::is_standard_layout_v<API_DimensionType>);
static_assert(offsetof(API_DimensionType, pen_1) == 104);
static_assert(offsetof(API_DimensionType, point_word) == 124);
static_assert(offsetof(API_DimensionType, point_value) == 128);
static_assert(offsetof(API_DimensionType, pen_2) == 136);
static_assert(offsetof(API_DimensionType, font) == 140);
static_assert(offsetof(API_DimensionType, pen_3) == 318);
static_assert(offsetof(API_DimensionType, point_count) == 472);
static_assert(sizeof(API_DimensionType) == 584);

// Radial (type 12) and angle (type 14) dimensions share their pens' places.
template <std::size_t N> struct API_ThreePenDimension {
    API_Elem_Head header;    // +0
    Int16 pen_1;             // +104
    UInt8 padding0[28];      // +106
    Int16 pen_2;             // +134
    UInt8 padding1[40];      // +136
    Int16 pen_3;             // +176
    // The tail fills the record up to N bytes: 488 - 178 = 310 for radial and 752 - 178 = 574 for
    // angle dimensions. N must be greater than 178, because the unsigned difference would
    // otherwise be zero or wrap to a huge length. N must also be a multiple of the record's
    // alignment, or sizeof is rounded up past it.
    UInt8 padding2[N - 178]; // +178
};
using API_RadialDimensionType = API_ThreePenDimension<488>;
using API_AngleDimensionType = API_ThreePenDimension<752>;
static_assert(std::is_standard_layout_v<API_RadialDimensionType>);
static_assert(offsetof(API_RadialDimensionType, pen_1) == 104);
static_assert(offsetof(API_RadialDimensionType, pen_2) == 134);
static_assert(offsetof(API_RadialDimensionType, pen_3) == 176);
static_assert(sizeof(API_RadialDimensionType) == 488);
// One pen offset is enough for this type: the fields before the tail do not depend on N, so the
// radial checks above cover the other two.
static_assert(offsetof(API_AngleDimensionType, pen_3) == 176);
static_assert(sizeof(API_AngleDimensionType) == 752);

// Level dimensions (type 13), 576 bytes.
struct API_LevelDimensionType {
    API_Elem_Head header; // +0
    Int16 pen_1;          // +104
    UInt8 padding0[54];   // +106
    Int16 pen_2;          // +160
    // 162 + 414 = 576. Only two pens are named for this kind, and the second is at +160, not at
    // the +134 of radial and angle dimensions.
    UInt8 padding1[414];  // +162
};
static_assert(std::is_standard_layout_v<API_LevelDimensionType>);
static_assert(offsetof(API_LevelDimensionType, pen_1) == 104);
static_assert(offsetof(API_LevelDimensionType, pen_2) == 160);
static_assert(sizeof(API_LevelDimensionType) == 576);

// Lines (type 19), 232 bytes.
struct API_LineType {
    API_Elem_Head header; // +0
    Int16 pen;            // +104
    Int16 line_type;      // +106
    UInt8 padding0[10];   // +108
    // Lines, arcs and splines have this second pen at +118. Circles and polylines name no field
    // there, so code shared by the five kinds cannot rely on it.
    Int16 pen_2;          // +118
    UInt8 padding1[48];   // +120
    API_Coord2D begin;    // +168
    API_Coord2D end;      // +184
    UInt8 padding2[32];   // +200
};
static_assert(std::is_standard_layout_v<API_LineType>);
static_assert(offsetof(API_LineType, pen) == 104);
static_assert(offsetof(API_LineType, line_type) == 106);
static_assert(offsetof(API_LineType, pen_2) == 118);
static_assert(offsetof(API_LineType, begin) == 168);
static_assert(offsetof(API_LineType, end) == 184);
static_assert(sizeof(API_LineType) == 232);

// Arcs (type 21), 272 bytes; a ratio other than 1 makes the arc elliptic. The values A to F are the
// host's, only carried.
struct API_ArcType {
    API_Elem_Head header; // +0
    Int16 pen;            // +104
    Int16 line_type;      // +106
    UInt8 padding0[10];   // +108
    Int16 pen_2;          // +118
    UInt8 padding1[8];    // +120
    double value_a;       // +128
    // Nothing in the type promises a terminating zero, so a reader has to stop after 16 bytes at
    // the latest. Arcs, polylines and splines keep this text at +136, circles at +120.
    char record_text[16]; // +136
    UInt8 padding2[32];   // +152
    API_Coord2D centre;   // +184
    double radius;        // +200
    double value_c;       // +208
    // A zeroed record holds 0 here, not 1, so a plain circular arc needs the ratio set explicitly.
    double ratio;         // +216
    double value_d;       // +224
    double value_e;       // +232
    // A single byte is enough, as the flag after it is one byte wide and may stand at the odd
    // offset 241.
    UInt8 padding3;       // +240
    UInt8 flag_f;         // +241
    UInt8 padding4[30];   // +242
};
static_assert(std::is_standard_layout_v<API_ArcType>);
static_assert(offsetof(API_ArcType, pen) == 104);
static_assert(offsetof(API_ArcType, line_type) == 106);
static_assert(offsetof(API_ArcType, pen_2) == 118);
static_assert(offsetof(API_ArcType, value_a) == 128);
static_assert(offsetof(API_ArcType, record_text) == 136);
static_assert(offsetof(API_ArcType, centre) == 184);
static_assert(offsetof(API_ArcType, radius) == 200);
static_assert(offsetof(API_ArcType, value_c) == 208);
static_assert(offsetof(API_ArcType, ratio) == 216);
static_assert(offsetof(API_ArcType, value_d) == 224);
static_assert(offsetof(API_ArcType, value_e) == 232);
static_assert(offsetof(API_ArcType, flag_f) == 241);
static_assert(sizeof(API_ArcType) == 272);

// A curve's description an arc can be made from, 88 bytes.
struct API_ArcDescription {
    UInt8 padding0[16]; // +0
    Int16 line_type;    // +16
    UInt8 padding1;     // +18
    UInt8 flag_f;       // +19
    UInt8 padding2[4];  // +20
    double value_a;     // +24
    API_Coord2D centre; // +32
    double radius;      // +48
    // The order differs from API_ArcType. Here D and E follow the radius, then C and the ratio;
    // there C and the ratio come first, then D and E. All are doubles, so a block copy from the
    // radius on would compile and silently mix them up.
    double value_d;     // +56
    double value_e;     // +64
    double value_c;     // +72
    double ratio;       // +80
};
static_assert(std::is_standard_layout_v<API_ArcDescription>);
static_assert(offsetof(API_ArcDescription, line_type) == 16);
static_assert(offsetof(API_ArcDescription, flag_f) == 19);
static_assert(offsetof(API_ArcDescription, value_a) == 24);
static_assert(offsetof(API_ArcDescription, centre) == 32);
static_assert(offsetof(API_ArcDescription, radius) == 48);
static_assert(offsetof(API_ArcDescription, value_d) == 56);
static_assert(offsetof(API_ArcDescription, value_e) == 64);
static_assert(offsetof(API_ArcDescription, value_c) == 72);
static_assert(offsetof(API_ArcDescription, ratio) == 80);
static_assert(sizeof(API_ArcDescription) == 88);

// Circles (type 22), 240 bytes; a ratio other than 1 makes an ellipse.
struct API_CircleType {
    API_Elem_Head header; // +0
    Int16 pen;            // +104
    Int16 line_type;      // +106
    // These twelve bytes run over +118, the place of the second pen in API_LineType and
    // API_ArcType.
    UInt8 padding0[12];   // +108
    char record_text[16]; // +120
    UInt8 padding1[32];   // +136
    // From the text on, the fields lie 16 bytes lower than in API_ArcType, which has eight unnamed
    // bytes and value_a before its text. The centre is at 184 - 16 = 168, the radius at 200 - 16 =
    // 184 and the ratio at 216 - 16 = 200.
    API_Coord2D centre;   // +168
    double radius;        // +184
    double value_b;       // +192
    double ratio;         // +200
    UInt8 padding2[32];   // +208
};
static_assert(std::is_standard_layout_v<API_CircleType>);
static_assert(offsetof(API_CircleType, pen) == 104);
static_assert(offsetof(API_CircleType, line_type) == 106);
static_assert(offsetof(API_CircleType, record_text) == 120);
static_assert(offsetof(API_CircleType, centre) == 168);
static_assert(offsetof(API_CircleType, radius) == 184);
static_assert(offsetof(API_CircleType, value_b) == 192);
static_assert(offsetof(API_CircleType, ratio) == 200);
static_assert(sizeof(API_CircleType) == 240);

// Polylines (type 20), 240 bytes.
struct API_PolyLineType {
    API_Elem_Head header;       // +0
    // The other element records in this header have a pen at +104. A polyline names none, so code
    // that sets pens by that offset must leave this kind out.
    UInt8 padding0[2];          // +104
    Int16 line_type;            // +106
    UInt8 padding1[28];         // +108
    char record_text[16];       // +136
    UInt8 padding2[32];         // +152
    // The summary takes 24 bytes, from +184 to +208.
    API_PolygonSummary polygon; // +184
    UInt8 padding3[32];         // +208
};
static_assert(std::is_standard_layout_v<API_PolyLineType>);
static_assert(offsetof(API_PolyLineType, line_type) == 106);
static_assert(offsetof(API_PolyLineType, record_text) == 136);
static_assert(offsetof(API_PolyLineType, polygon) == 184);
static_assert(sizeof(API_PolyLineType) == 240);

// Splines (type 23), 184 bytes.
struct API_SplineType {
    API_Elem_Head header; // +0
    Int16 pen;            // +104
    Int16 line_type;      // +106
    UInt8 padding0[10];   // +108
    Int16 pen_2;          // +118
    UInt8 padding1[16];   // +120
    char record_text[16]; // +136
    // The record ends here at 152 + 32 = 184. It names no coordinates, unlike lines, arcs and
    // circles, so the curve's shape cannot be read from these fields.
    UInt8 padding2[32];   // +152
};
static_assert(std::is_standard_layout_v<API_SplineType>);
static_assert(offsetof(API_SplineType, pen) == 104);
static_assert(offsetof(API_SplineType, line_type) == 106);
static_assert(offsetof(API_SplineType, pen_2) == 118);
static_assert(offsetof(API_SplineType, record_text) == 136);
static_assert(sizeof(API_SplineType) == 184);
