/*
 * Holds the one table from attribute type code to wrapping function and passes the calls on to it.
 * Since registry hands out the table itself, changes made through that reference and through the
 * functions here act on the same entries.
 */
#include "database/attributes/attribute_creators.h"

#include "database/attributes/archi_layer.h"
#include "database/elements/creator_registry.h"

namespace Archi_frame::attribute_creator_registry {
namespace {} // namespace

creator_registry<attribute_creator>& registry() {
    static creator_registry<attribute_creator> creators;
    return creators;
}

void register_creator(UInt32 type_code, attribute_creator creator) {
    registry().register_creator(type_code, creator);
}

void fill() {
    // When fill_once answers false nothing is added, so that call does not bring back a creator
    // that was removed.
    if (!registry().fill_once()) return;
    // A class that a later subsystem registered before the first attribute database stays.
    registry().add_missing(api_layer_attribute, &Archi_layer::creator);
    registry().add_missing(api_layer_comb_attribute, &Archi_layer_combo::creator);
}

attribute_creator find(UInt32 type_code) {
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

} // namespace Archi_frame::attribute_creator_registry
