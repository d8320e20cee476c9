// The host's geometry library: set-up and release around the add-on's life.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace Geometry {

void Init();
void Free();
// Nesting count of Init/Free pairs; tests use it.
Int32 InitCount();

} // namespace Geometry
