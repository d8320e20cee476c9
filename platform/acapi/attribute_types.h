// The host's attribute types as an enumeration, expanded from attribute_types.def. The enumerators
// convert to the UInt32 of attribute headers.
#pragma once

#include "platform/gsroot/gs_types.h"

enum api_attribute_type : UInt32 {
#define ATTRIBUTE_TYPE(code, name) api_##name##_attribute = code,
#include "platform/acapi/attribute_types.def"
};

// The last attribute type code of the host's tables.
constexpr UInt32 api_last_attribute_type = 14;

// Whether `code` is one of the types above.
constexpr bool api_is_named_attribute_type(UInt32 code) {
#define ATTRIBUTE_TYPE(row_code, name)                                                                       \
    if (code == row_code) return true;
#include "platform/acapi/attribute_types.def"
    return false;
}
