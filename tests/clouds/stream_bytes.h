// The cloud stream's primitives spelled out byte by byte (little-endian, no tags, no padding), so that
// the tests state the stored layout item by item, and streams over given bytes (tests/support).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "register/storage/module_data_stream.h"

#include "tests/support/byte_stream.h"

namespace cloud_bytes {

using test_support::bytes;
using test_support::reader;
using test_support::written;

inline void add_raw(bytes& out, const void* value, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(value);
    out.insert(out.end(), p, p + n);
}
inline void add_int(bytes& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>((std::uint32_t(v) >> (8 * i)) & 0xFF));
}
inline void add_double(bytes& out, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>((bits >> (8 * i)) & 0xFF));
}
inline void add_bool(bytes& out, bool v) {
    out.push_back(v ? 1 : 0);
}
inline void add_string(bytes& out, const std::string& text) {
    add_raw(out, text.data(), text.size());
    out.push_back(0);
}
inline void add_point(bytes& out, double x, double y, double z) {
    add_double(out, x);
    add_double(out, y);
    add_double(out, z);
}
// An outline of straight vertices at z 0 and no holes.
inline void add_outline(bytes& out, const std::vector<std::pair<double, double>>& vertices) {
    add_int(out, std::int32_t(vertices.size()));
    for (const auto& [x, y] : vertices) {
        add_point(out, x, y, 0.0);
        add_double(out, 0.0);
    }
    add_int(out, 0);
}

} // namespace cloud_bytes
