/*
 * Turns type names into codes and back by walking the constant tables in order; both name lookups
 * share one template, so they compare and end alike.
 */
#include "framework/type_names.h"

#include "framework/constants.h"
#include "framework/text.h"

namespace Archi_frame {
namespace {

template <typename Table> std::int32_t code_from_name(const Table& table, const std::string& name) {
    const std::string wanted = to_upper(name);
    for (const auto& entry : table) {
        // The entry with code 0 ends the table. It is tested before the name, so its own name
        // never matches.
        if (entry.code == 0) return 0;
        if (to_upper(std::string(entry.name)) == wanted) return entry.code;
    }
    return 0;
}

} // namespace

std::int32_t element_type_from_name(const std::string& name) {
    return code_from_name(element_type_names, name);
}

std::string element_type_to_name(std::int32_t code) {
    for (const auto& entry : element_type_names) {
        if (entry.code == 0) return {};
        if (entry.code == code) return std::string(entry.name);
    }
    return {};
}

std::int32_t attribute_type_from_name(const std::string& name) {
    return code_from_name(attribute_type_names, name);
}

} // namespace Archi_frame
