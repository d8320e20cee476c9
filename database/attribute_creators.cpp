/*
 * Keeps the table that tells which function wraps a host attribute record of a given type, with a
 * flag saying whether the two layer types were put in. Both live in one function-local static, so
 * they exist from the first call on, even one made while other statics are being initialised.
 */
#include "database/attribute_creators.h"

#include "database/archi_layer.h"
#include "database/creator_registry.h"

namespace Archi_frame::attribute_creator_registry {
namespace {

struct registry_state {
    creator_registry<attribute_creator> creators;
    bool filled = false;
};

registry_state& registry() {
    static registry_state state;
    return state;
}

} // namespace

void register_creator(UInt32 type_code, attribute_creator creator) {
    registry().creators.register_creator(type_code, creator);
}

void fill() {
    if (registry().filled) return;
    // A type removed with a null creator after this point stays removed, because a later fill
    // returns above until clear resets the flag.
    registry().filled = true;
    // A class that a later subsystem registered before the first attribute database stays.
    registry().creators.add_missing(api_layer_attribute, &Archi_layer::creator);
    registry().creators.add_missing(api_layer_comb_attribute, &Archi_layer_combo::creator);
}

attribute_creator find(UInt32 type_code) {
    return registry().creators.find(type_code);
}

bool empty() {
    return registry().creators.empty();
}

std::vector<UInt32> registered_types() {
    return registry().creators.registered_types();
}

void clear() {
    registry().creators.clear();
    registry().filled = false;
}

} // namespace Archi_frame::attribute_creator_registry
