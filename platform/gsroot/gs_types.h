// Basic integer and text unit types of the host's base library.
#pragma once

#include <cstddef>
#include <cstdint>

using Int8 = std::int8_t;
using UInt8 = std::uint8_t;
using Int16 = std::int16_t;
using UInt16 = std::uint16_t;
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using UChar = unsigned char;
using GSSize = std::int64_t;
using USize = std::size_t;
using GSFlags = UInt32;
using GSType = UInt32;

// 32-bit host error code; 0 is success.
using GSErrCode = Int32;
using GSErr = GSErrCode;
constexpr GSErrCode NoError = 0;
// The base library's own failure codes.
constexpr GSErrCode ErrParam = -50;       // an argument is null, out of range or malformed
constexpr GSErrCode ErrMemoryFull = -108; // no memory could be had

namespace GS {
using UniChar = char16_t;
} // namespace GS

// A 4-character code as the host spells it: 'CLUD' == four_char_code("CLUD") == 0x434C5544.
constexpr UInt32 four_char_code(const char (&c)[5]) {
    return (UInt32(UChar(c[0])) << 24) | (UInt32(UChar(c[1])) << 16) | (UInt32(UChar(c[2])) << 8) |
           UInt32(UChar(c[3]));
}
