// A module-data block whose bytes its holder frees, as the host frees the blocks it was handed.
// Header only and free of the test framework, for benchmarks and fuzz targets too.
#pragma once

#include <cstring>

#include "platform/acapi/records/module_data_block.h"
#include "platform/gsroot/gs_memory.h"

namespace test_support {

struct owned_block {
    owned_block() { std::memset(&block, 0, sizeof block); }
    ~owned_block() { BMKillHandle(&block.data_handle); }
    owned_block(const owned_block&) = delete;
    owned_block& operator=(const owned_block&) = delete;
    module_data_block block;
};

} // namespace test_support
