// Puts the attribute wrappers of this folder into the attribute-creator registry.
#pragma once

namespace Archi_frame {

// Registers the creators of pens (1), line types (3), fill types (4), composites (5), materials (6),
// cities (7), zone categories (9) and fonts (10), replacing any registered before.
void install_attribute_wrappers();

} // namespace Archi_frame
