// Puts the element wrappers of this folder into the element-creator registry.
#pragma once

namespace Archi_frame {

// Registers the creator of every element type that has its wrapper here, replacing any registered
// before, and the library-part creators of windows, doors, lights and zone stamps.
void install_element_wrappers();

} // namespace Archi_frame
