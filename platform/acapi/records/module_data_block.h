// The host's record of one block of add-on data stored with the project (64 bytes): the data's format
// version, the platform sign of its byte order and a memory handle holding the bytes.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <type_traits>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

struct module_data_block {
    UInt32 data_version;
    UInt16 platform_sign; // 0x5757 ('W' 'W') for little-endian data
    UInt8 padding0[2];
    GSHandle data_handle;
    UInt8 padding1[48];
};

static_assert(std::is_standard_layout_v<module_data_block>);
static_assert(offsetof(module_data_block, data_version) == 0);
static_assert(offsetof(module_data_block, platform_sign) == 4);
static_assert(offsetof(module_data_block, padding0) == 6);
static_assert(offsetof(module_data_block, data_handle) == 8);
static_assert(offsetof(module_data_block, padding1) == 16);
static_assert(sizeof(module_data_block) == 64);

// The host's table of the blocks to save in a project of the older file format, by module name. The
// host hands it to the add-on's save-in-older-format handler, which files its block in it, and frees
// every block's handle once the project is written.
struct module_data_table {
    std::map<std::string, module_data_block> blocks;
};
