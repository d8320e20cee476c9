// The module's own four-character codes as one enumeration, expanded from module_codes.def:
// module_code::cloud_command is 'CLUD'. They convert to the UInt32 the host's calls take.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace module_code {
// clang-format off
#define MODULE_CODE(code, name) name = four_char_code(code),
enum : UInt32 {
#include "host_calls/module_codes.def"
};
// clang-format on
} // namespace module_code
