// The attribute wrappers of this folder as one table for the attribute-creator registry.
#pragma once

#include "database/attributes/attribute_creators.h"

namespace Archi_frame {

// The creators of pens (1), line types (3), fill types (4), composites (5), materials (6), cities (7),
// zone categories (9) and fonts (10).
const creator_table<attribute_creator>& attribute_wrapper_creators();

} // namespace Archi_frame
