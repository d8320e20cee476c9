// The materials of a wall's box in the host's 3D model: its reference-side face carries the wall's
// reference-side material, the opposite face the opposite-side material, the other faces the edge
// material.
#pragma once

#include "host/project/database_model.h"
#include "host/project/model3d.h"

namespace host {

// `body` is the wall's box as prism_body made it.
void mark_wall_faces(const element_model& wall, body_model& body);

} // namespace host
