/*
 * Counts nested set-ups and releases; a release at zero leaves it zero.
 */
#include "platform/geometry/geometry.h"

namespace Geometry {
namespace {
Int32 init_count = 0;
}

void Init() {
    ++init_count;
}
void Free() {
    if (init_count > 0) --init_count;
}
Int32 InitCount() {
    return init_count;
}

} // namespace Geometry
