// The attribute-creator registry: for each attribute type code, the function that wraps a host attribute
// record of that type in its wrapper class. The layer and layer-combination classes are given their
// types by the first attribute database; the other attribute classes register theirs. Types without a
// creator give no wrapper, and the attribute database's walks pass over them.
#pragma once

#include <vector>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_types.h"

#include "database/elements/creator_registry.h"

namespace Archi_frame {

class Archi_attribute;
class Archi_specification;

// A new wrapper of the record, owned by the caller; null when it cannot be made. `database` may be null.
using attribute_creator = Archi_attribute* (*)(const API_Attribute& record, Archi_specification* database);

namespace attribute_creator_registry {

// The registry itself, for install(table) / uninstall() / installed() (the attribute wrappers' table).
creator_registry<attribute_creator>& registry();

// Replaces the creator of a type; a null creator removes it.
void register_creator(UInt32 type_code, attribute_creator creator);
// The first call (after start-up or clear) gives the layer (2) and layer-combination (8) types their
// classes when they have no creator yet; later calls change nothing.
void fill();
// Null when the type has none.
attribute_creator find(UInt32 type_code);
bool empty();
// The registered type codes in ascending order.
std::vector<UInt32> registered_types();
// Empties the registry and lets the next fill register again (module unload, tests).
void clear();

} // namespace attribute_creator_registry
} // namespace Archi_frame
