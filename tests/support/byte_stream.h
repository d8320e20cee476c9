// Streams of the module's stored format over given bytes, and the bytes a writing stream made. Header
// only: it reaches the register's stream itself, and benchmarks and fuzz targets use it too.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "register/storage/module_data_stream.h"

namespace test_support {

using bytes = std::vector<unsigned char>;

inline bytes written(const memo_stream& stream) {
    const auto* start = reinterpret_cast<const unsigned char*>(stream.data());
    return bytes(start, start + stream.size());
}

// A reading stream of the version over a copy of the bytes; null when the copy's handle cannot be had.
inline std::unique_ptr<module_data_stream> reader(const void* data, std::size_t size, UInt32 version) {
    auto stream = std::make_unique<module_data_stream>(module_data_stream::reading, version);
    GSHandle handle = BMAllocateHandle(GSSize(size), 0, 0);
    if (handle == nullptr) return nullptr;
    if (size > 0) std::memcpy(*handle, data, size);
    stream->attach_handle(handle);
    BMKillHandle(&handle);
    return stream;
}
inline std::unique_ptr<module_data_stream> reader(const bytes& content, UInt32 version) {
    return reader(content.data(), content.size(), version);
}

} // namespace test_support
