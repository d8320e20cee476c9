// The data callback of the material picker: it answers the picker's size and fill requests with the
// material list of the item's index array (or of every material of the project when the array is
// empty), read from the project's attributes.
//
// The list (UCMaterialListHeader, then UCMaterialEntry records): the header's tag, zero, entry count
// and the text "MISSING" (its other bytes are left as they are), then one entry per material: its
// name, fill name and texture name, the surface colour bytes, the fill's pattern, the flags and the
// material index twice; "GENERAL" alone for index 0.
#pragma once

#include "platform/uc/uc.h"

namespace Archi_frame {

// The buffer size for a list of `count` indexes: (count - 1) x 3336 + 3512.
constexpr Int64 material_list_size(Int64 count) {
    return (count - 1) * Int64(sizeof(UCMaterialEntry)) + Int64(sizeof(UCMaterialListHeader)) +
           Int64(sizeof(UCMaterialEntry));
}

// A size request gets the size for all indexes; a fill request with a buffer at least that large gets
// the list, in which materials that cannot be read are left out. A smaller buffer, a null request and
// an unknown request kind get nothing.
void material_picker_callback(UCMaterialRequest* request);

} // namespace Archi_frame
