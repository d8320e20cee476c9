// The materials of a wall's box in the host's 3D model: its reference-side face carries the wall's
// reference-side material, the opposite face the opposite-side material, the other faces the edge
// material.
#pragma once

#include <optional>

#include "host/project/database_model.h"
#include "host/project/model3d.h"

namespace host {

// `body` is the wall's box as prism_body made it, or the box with tunnels below.
void mark_wall_faces(const element_model& wall, body_model& body);

// The box of a straight wall with a tunnel through it for each of its doors and windows (from its
// wall position over its width, from its bottom height over its height, cut to the wall); none when
// the wall holds no opening or has no length or thickness.
std::optional<body_model> wall_body_with_openings(const element_model& wall, double bottom);

} // namespace host
