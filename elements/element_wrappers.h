// The element wrappers of this folder (and the database model's object) as tables for the element-creator
// and library-part-kind registries.
#pragma once

#include "database/elements/element_creators.h"
#include "database/library/archi_lib_part.h"

namespace Archi_frame {

// The creator of every element type that has its wrapper here, objects among them.
const creator_table<element_creator>& element_wrapper_creators();
// The library-part creators of objects, windows, doors, lights and zone stamps.
const creator_table<lib_part_creator>& placed_part_creators();

} // namespace Archi_frame
