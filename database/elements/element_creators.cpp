/*
 * Keeps one registry of element creators for the whole program and forwards the free functions to
 * it.
 */
#include "database/elements/element_creators.h"

#include "platform/acapi/element_types.h"

#include "database/elements/archi_plain_element.h"
#include "database/elements/creator_registry.h"

namespace Archi_frame::element_creators {

creator_registry<element_creator>& registry() {
    // Built on the first call, so it is ready even for registrations made during static
    // initialisation.
    static creator_registry<element_creator> creators;
    return creators;
}

void register_creator(UInt32 type_code, element_creator creator) {
    registry().register_creator(type_code, creator);
}

void fill() {
// Each row of the included list expands to one add_missing call, which uses only the code and
// keeps a creator registered earlier.
#define ELEMENT_TYPE(code, name, text, selection_kind)                                                       \
    registry().add_missing(code, &Archi_plain_element::creator);
#include "platform/acapi/element_types.def"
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

} // namespace Archi_frame::element_creators
