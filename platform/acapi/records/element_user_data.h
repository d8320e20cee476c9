// The host's element user-data record: one block of an add-on's own bytes attached to an element. The
// record does not own its handle; whoever allocated it, or received it from a read, frees it.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

struct element_user_data {
    UInt16 version;       // +0: the writer's data version
    UInt16 platform_sign; // +2: byte order of the data; 0x5757 on writing
    UInt32 flags;         // +4
    UInt32 second_word;   // +8
    UInt8 padding0[4];    // +12
    char** data_handle;   // +16: the bytes; null when the record carries none
};
static_assert(std::is_standard_layout_v<element_user_data> &&
              std::is_trivially_copyable_v<element_user_data>);
static_assert(offsetof(element_user_data, version) == 0);
static_assert(offsetof(element_user_data, platform_sign) == 2);
static_assert(offsetof(element_user_data, flags) == 4);
static_assert(offsetof(element_user_data, second_word) == 8);
static_assert(offsetof(element_user_data, padding0) == 12);
static_assert(offsetof(element_user_data, data_handle) == 16);
static_assert(sizeof(element_user_data) == 24);
