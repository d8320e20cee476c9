// The host's element types as an enumeration, expanded from element_types.def, and what goes with
// them: the range of type codes and the selection kinds. The enumerators convert to the UInt32 of
// element headers.
#pragma once

#include "platform/gsroot/gs_types.h"

enum api_element_type : UInt32 {
#define ELEMENT_TYPE(code, name, text, selection_kind) api_##name##_element = code,
#include "platform/acapi/element_types.def"
};

// Element type codes run from 1 to 42; codes without a host element kind are never stored.
constexpr UInt32 api_first_element_type = 1;
constexpr UInt32 api_last_element_type = 42;

// Whether `type_code` is one of the types above.
constexpr bool api_is_named_element_type(UInt32 type_code) {
#define ELEMENT_TYPE(code, name, text, selection_kind)                                                       \
    if (type_code == code) return true;
#include "platform/acapi/element_types.def"
    return false;
}

// The selection kind of a type's selection records; 0 for a type without one in the table.
constexpr UInt32 api_selection_kind_of(UInt32 type_code) {
#define ELEMENT_TYPE(code, name, text, selection_kind)                                                       \
    if (type_code == code) return selection_kind;
#include "platform/acapi/element_types.def"
    return 0;
}
