// The database model's side of the image wrapper's library-part pictures: a picture part is found by
// name in the environment's library. The shell installs the finder at start-up.
#pragma once

#include "dialog_base/archi_image.h"

namespace Archi_frame {

// The one finder; it keeps no state.
picture_part_finder& library_picture_finder();

} // namespace Archi_frame
