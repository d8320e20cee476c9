// The element-creator registry: for each host element type code, the function that wraps an element
// record of that type in its wrapper class. The element wrapper classes (and the library-part classes)
// register theirs; every type code the wrappers handle that has no class registered yet is wrapped by
// the root class, Archi_plain_element. Types without a creator (27, 31, 34 and above 35) give no
// wrapper and are skipped by the walks.
#pragma once

#include <vector>

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_types.h"

#include "database/elements/creator_registry.h"

namespace Archi_frame {

class Archi_drawing;
class Archi_element;

// A new wrapper of the record, owned by the caller; `database` and `selection` may be null.
using element_creator = Archi_element* (*)(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection);

namespace element_creators {

// The registry itself, for install(table) / uninstall() / installed() (the element wrappers' table).
creator_registry<element_creator>& registry();

// Replaces the creator of a type.
void register_creator(UInt32 type_code, element_creator creator);
// Gives the root class to every handled type that has no creator yet; the first drawing database
// calls it.
void fill();
// Null when the type has none.
element_creator find(UInt32 type_code);
bool empty();
// The registered type codes in ascending order.
std::vector<UInt32> registered_types();
// Empties the registry (module unload, tests).
void clear();

} // namespace element_creators
} // namespace Archi_frame
