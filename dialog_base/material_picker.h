// The data callback of the material picker: it answers the picker's size and fill requests with the
// material list of the item's index array (or of every material of the project when the array is
// empty), read from the project's attributes.
//
// The list (integers little-endian): a 176-byte header (u32 128, u32 0, u32 entry count, the text
// "MISSING" at byte 48; its other bytes are left as they are), then one 3336-byte entry per material:
// its name, fill name and texture name (each zero-terminated, one after the other, an empty text for
// none; "GENERAL" alone for index 0), the surface colour bytes at 2048, the fill's pattern at 2916,
// the flags at 3300 and the material index twice, at 3314 and 3316.
#pragma once

#include "platform/uc/uc.h"

namespace Archi_frame {

constexpr Int32 material_list_header_size = 176;
constexpr Int32 material_entry_size = 3336;
constexpr Int32 material_entry_colour = 2048;
constexpr Int32 material_entry_pattern = 2916;
constexpr Int32 material_entry_flags = 3300;
constexpr Int32 material_entry_index = 3314;
constexpr Int32 material_entry_index_again = 3316;

constexpr UInt32 material_flag = 0x80050000;
constexpr UInt32 material_fill_flag = 0x80000;
constexpr UInt32 material_texture_flag = 0x20000;
constexpr UInt32 general_material_flag = 0x80010000;

// The buffer size for a list of `count` indexes: (count - 1) x 3336 + 3512.
constexpr Int64 material_list_size(Int64 count) {
    return (count - 1) * material_entry_size + material_list_header_size + material_entry_size;
}

// A size request gets the size for all indexes; a fill request with a buffer at least that large gets
// the list, in which materials that cannot be read are left out. A smaller buffer, a null request and
// an unknown request kind get nothing.
void material_picker_callback(UCMaterialRequest* request);

} // namespace Archi_frame
