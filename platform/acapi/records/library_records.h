// Library parts as the host exchanges them: the 1344-byte library-part record, the 3200-byte detail
// record, the 12-byte section header, the parameter change of 'CHGP' and the picture record of 'CPIC';
// with the host's library-part type codes and the answers of its library requests.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

namespace IO {
class Location;
}

// The host's library-part type codes, once for both sides: X(code, name). A walk over the codes runs
// from 0 to api_last_library_part_type; codes outside the rows are plain objects.
#define API_LIBRARY_PART_TYPES(X)                                                                            \
    X(2, window)                                                                                             \
    X(3, door)                                                                                               \
    X(4, object)                                                                                             \
    X(5, light)                                                                                              \
    X(6, zone_stamp)                                                                                         \
    X(7, property)                                                                                           \
    X(8, plan_sign)                                                                                          \
    X(9, label)                                                                                              \
    X(10, macro)                                                                                             \
    X(11, picture)

enum api_library_part_type : UInt32 {
#define API_LIBRARY_PART_TYPE_ENUMERATOR(code, name) api_##name##_part = code,
    API_LIBRARY_PART_TYPES(API_LIBRARY_PART_TYPE_ENUMERATOR)
#undef API_LIBRARY_PART_TYPE_ENUMERATOR
};
constexpr UInt32 api_last_library_part_type = 12;

// Texts of the record: names of at most 255 UTF-16 units and a NUL; unique ids of the form
// "{main GUID}-{revision GUID}" in 8-bit text, the first 38 characters being the braced main GUID.
constexpr Int32 api_library_part_name_units = 256;
constexpr Int32 api_library_part_id_bytes = 128;
constexpr Int32 api_library_part_main_guid_length = 38;

struct API_LibPart {
    UInt32 type_code;                                   // +0: api_library_part_type
    Int32 index;                                        // +4: place in the loaded library, from 1; 0 none
    GS::UniChar name[api_library_part_name_units];      // +8
    GS::UniChar file_name[api_library_part_name_units]; // +520
    UInt8 missing;                                      // +1032: 1 when the host could not deliver the part
    UInt8 padding0[39];                                 // +1033
    IO::Location* location;                             // +1072: the part's file; the host's
    UInt8 padding1[4];                                  // +1080
    char own_unique_id[api_library_part_id_bytes];      // +1084
    char parent_unique_id[api_library_part_id_bytes];   // +1212: the subtype the part descends from
    UInt8 padding2[4];                                  // +1340
};
static_assert(std::is_standard_layout_v<API_LibPart> && std::is_trivially_copyable_v<API_LibPart>);
static_assert(offsetof(API_LibPart, type_code) == 0);
static_assert(offsetof(API_LibPart, index) == 4);
static_assert(offsetof(API_LibPart, name) == 8);
static_assert(offsetof(API_LibPart, file_name) == 520);
static_assert(offsetof(API_LibPart, missing) == 1032);
static_assert(offsetof(API_LibPart, padding0) == 1033);
static_assert(offsetof(API_LibPart, location) == 1072);
static_assert(offsetof(API_LibPart, padding1) == 1080);
static_assert(offsetof(API_LibPart, own_unique_id) == 1084);
static_assert(offsetof(API_LibPart, parent_unique_id) == 1212);
static_assert(offsetof(API_LibPart, padding2) == 1340);
static_assert(sizeof(API_LibPart) == 1344);

struct API_LibPartDetails {
    UInt8 fixed_size;        // +0: non-zero when the part's sizes A and B are its own, not the user's
    UInt8 host_fields[3199]; // +1
};
static_assert(std::is_standard_layout_v<API_LibPartDetails>);
static_assert(offsetof(API_LibPartDetails, fixed_size) == 0);
static_assert(offsetof(API_LibPartDetails, host_fields) == 1);
static_assert(sizeof(API_LibPartDetails) == 3200);

// One section of a part: its type (a four-character code, 'PARD' for the parameter section) and its
// sub-index among the sections of that type.
struct API_LibPartSection {
    UInt32 section_type; // +0
    UInt16 sub_index;    // +4
    UInt8 padding0[6];   // +6: zero
};
static_assert(std::is_standard_layout_v<API_LibPartSection> &&
              std::is_trivially_copyable_v<API_LibPartSection>);
static_assert(offsetof(API_LibPartSection, section_type) == 0);
static_assert(offsetof(API_LibPartSection, sub_index) == 4);
static_assert(offsetof(API_LibPartSection, padding0) == 6);
static_assert(sizeof(API_LibPartSection) == 12);

constexpr UInt32 api_parameter_section = four_char_code("PARD");
// A part's preview picture, GIF data.
constexpr UInt32 api_picture_section = four_char_code("GIFF");

// 'CHGP': one cell of one parameter of the open parameter list takes a number or a text.
constexpr Int32 api_change_param_name_bytes = 36;
constexpr Int32 api_change_param_text_units = 256;
struct API_ChangeParam {
    char name[api_change_param_name_bytes];        // +0: NUL-terminated, compared without regard to case
    Int32 row;                                     // +36: an array's cell; 0 and 0 for a scalar
    Int32 column;                                  // +40
    UInt8 is_text;                                 // +44: 1 when the text below is the value
    UInt8 padding0[3];                             // +45
    double number;                                 // +48
    GS::UniChar text[api_change_param_text_units]; // +56: at most 255 units and a NUL
};
static_assert(std::is_standard_layout_v<API_ChangeParam>);
static_assert(offsetof(API_ChangeParam, name) == 0);
static_assert(offsetof(API_ChangeParam, row) == 36);
static_assert(offsetof(API_ChangeParam, column) == 40);
static_assert(offsetof(API_ChangeParam, is_text) == 44);
static_assert(offsetof(API_ChangeParam, padding0) == 45);
static_assert(offsetof(API_ChangeParam, number) == 48);
static_assert(offsetof(API_ChangeParam, text) == 56);
static_assert(sizeof(API_ChangeParam) == 568);

// 'CPIC' converts the data of one picture record into the format of another: 0 none, 1 BMP, 2 GIF,
// 3 TIFF, 4 JPEG, 5 PICT.
struct API_PictureRecord {
    UInt32 format;     // +0
    UInt8 padding0[4]; // +4
    char** data;       // +8: the picture file's bytes
};
static_assert(std::is_standard_layout_v<API_PictureRecord> &&
              std::is_trivially_copyable_v<API_PictureRecord>);
static_assert(offsetof(API_PictureRecord, format) == 0);
static_assert(offsetof(API_PictureRecord, data) == 8);
static_assert(sizeof(API_PictureRecord) == 16);

constexpr UInt32 api_picture_bmp = 1;
constexpr UInt32 api_picture_gif = 2;

// 'COMP' answers this for two ids of one part in different revisions (0 for the same id).
constexpr GSErrCode APIERR_PARTREVISION = GSErrCode(0x810600D2);
// No part of that library index, or none that a search finds.
constexpr GSErrCode APIERR_BADLIBPART = GSErrCode(0x810600B0);
// A part that a search found but that has no library index.
constexpr GSErrCode APIERR_NOLIBINDEX = GSErrCode(0x810600CC);
// A parameter name that the open list does not hold, or a value of the wrong kind for it.
constexpr GSErrCode APIERR_BADPARAMETER = GSErrCode(0x810600B1);
