// Lookups over the element and attribute type-name tables. Names compare as upper-case copies of both
// sides; every walk starts at the first entry and stops at the first match or at the end entry.
#pragma once

#include <cstdint>
#include <string>

namespace Archi_frame {

// The host element type code of `name`; 0 when the name is not in the table (the empty name included).
std::int32_t element_type_from_name(const std::string& name);
// The name of the host element type `code`; the empty text when the code is not in the table.
std::string element_type_to_name(std::int32_t code);
// The attribute type code of `name`; 0 when the name is not in the table (the empty name included).
std::int32_t attribute_type_from_name(const std::string& name);

} // namespace Archi_frame
