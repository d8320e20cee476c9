// Library-part parameters as the host exchanges them: the 1080-byte parameter record, and the records of
// the parameter-list requests ('OPAR', 'GPAR', 'CPAR') on a placed element or a library part.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

// The host's parameter type codes, once for both sides: X(code, name).
#define API_PARAMETER_TYPES(X)                                                                               \
    X(1, integer)                                                                                            \
    X(2, length)                                                                                             \
    X(3, angle)                                                                                              \
    X(4, real_number)                                                                                        \
    X(5, light_switch)                                                                                       \
    X(6, colour)                                                                                             \
    X(7, intensity)                                                                                          \
    X(8, line_type)                                                                                          \
    X(9, material)                                                                                           \
    X(10, fill_pattern)                                                                                      \
    X(11, pen)                                                                                               \
    X(12, text)                                                                                              \
    X(13, boolean)                                                                                           \
    X(14, separator)                                                                                         \
    X(15, title)

enum class API_ParameterType : Int32 {
#define API_PARAMETER_TYPE_ENUMERATOR(code, name) name = code,
    API_PARAMETER_TYPES(API_PARAMETER_TYPE_ENUMERATOR)
#undef API_PARAMETER_TYPE_ENUMERATOR
};

// The array flag of an array; 0 marks a scalar, and any other value a scalar whose value is not read.
constexpr Int16 api_parameter_array = 2;
constexpr Int32 api_parameter_record_size = 1080;
// The name field, with the host's own fields after the name's NUL.
constexpr Int32 api_parameter_name_bytes = 544;
// A scalar text: at most 255 units and the NUL.
constexpr Int32 api_parameter_text_units = 256;

// A scalar's value, or the handle of an array's values: rows x columns doubles in row order, or as many
// NUL-terminated UTF-16 texts one after the other.
union host_parameter_value {
    double number;
    GS::UniChar text[api_parameter_text_units];
    char** array;
};
static_assert(sizeof(host_parameter_value) == 512);

struct host_parameter_record {
    Int32 type_code;                     // +0: API_ParameterType
    UInt8 host_field4[2];                // +4
    Int16 array_flag;                    // +6: api_parameter_array for an array
    char name[api_parameter_name_bytes]; // +8: NUL-terminated, host code page
    Int32 rows;                          // +552: an array's first dimension
    Int32 columns;                       // +556: an array's second dimension
    UInt8 host_field560[8];              // +560
    host_parameter_value value;          // +568
};
static_assert(std::is_standard_layout_v<host_parameter_record> &&
              std::is_trivially_copyable_v<host_parameter_record>);
static_assert(offsetof(host_parameter_record, type_code) == 0);
static_assert(offsetof(host_parameter_record, host_field4) == 4);
static_assert(offsetof(host_parameter_record, array_flag) == 6);
static_assert(offsetof(host_parameter_record, name) == 8);
static_assert(offsetof(host_parameter_record, rows) == 552);
static_assert(offsetof(host_parameter_record, columns) == 556);
static_assert(offsetof(host_parameter_record, host_field560) == 560);
static_assert(offsetof(host_parameter_record, value) == 568);
static_assert(offsetof(host_parameter_record, value.number) == 568);
static_assert(offsetof(host_parameter_record, value.text) == 568);
static_assert(offsetof(host_parameter_record, value.array) == 568);
static_assert(sizeof(host_parameter_record) == api_parameter_record_size);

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
