// The element tool commands and the element edit kinds as enumerations, expanded from
// element_commands.def. They convert to the UInt32 the host's records and operations take.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace api_element_tool {
enum command : UInt32 {
#define ELEMENT_TOOL_COMMAND(code, name) name = four_char_code(code),
#include "platform/acapi/element_commands.def"
};
} // namespace api_element_tool

namespace api_edit_operation {
enum kind : UInt32 {
#define EDIT_OPERATION(code, name) name = four_char_code(code),
#include "platform/acapi/element_commands.def"
};

// Whether `value` is one of the kinds above.
constexpr bool is_known(UInt32 value) {
#define EDIT_OPERATION(code, name)                                                                           \
    if (value == name) return true;
#include "platform/acapi/element_commands.def"
    return false;
}
} // namespace api_edit_operation
