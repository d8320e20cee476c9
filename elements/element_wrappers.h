// Puts the element wrappers of this folder into the element-creator registry.
#pragma once

namespace Archi_frame {

// Registers the creator of every element type that has its wrapper here, replacing any registered
// before. Windows, doors, lamps and zones (4, 5, 7, 17) wait for the library-part wrappers they are
// built on; the registry wraps them in the root class meanwhile.
void install_element_wrappers();

} // namespace Archi_frame
