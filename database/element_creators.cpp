/*
 * Keeps the table from element type code to the function that wraps elements of that type, and
 * fills it with the plain element class for the handled types. Creators registered earlier win,
 * since fill adds only what is missing.
 */
#include "database/element_creators.h"

#include "database/archi_plain_element.h"
#include "database/creator_registry.h"


namespace Archi_frame::element_creators {
namespace {

creator_registry<element_creator>& registry() {
    static creator_registry<element_creator> creators;
    return creators;
}

} // namespace

void register_creator(UInt32 type_code, element_creator creator) {
    registry().register_creator(type_code, creator);
}

void fill() {
    // No flag guards this loop, so a fill gives the plain creator back to handled types whose
    // creator was removed.
    for (UInt32 type = 1; type <= 35; ++type)
        if (is_handled_type(type)) registry().add_missing(type, &Archi_plain_element::creator);
}

element_creator find(UInt32 type_code) {
    return registry().find(type_code);
}

bool empty() {
    return registry().empty();
}

std::vector<UInt32> registered_types() {
    return registry().registered_types();
}

void clear() {
    registry().clear();
}

bool is_handled_type(UInt32 type_code) {
    return type_code >= 1 && type_code <= 35 && type_code != 27 && type_code != 31 && type_code != 34;
}

} // namespace Archi_frame::element_creators
