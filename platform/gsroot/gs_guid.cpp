/*
 * Makes random GUIDs, writes them as text, parses them back and orders them. Both text outputs
 * share writeText, which gives uppercase digits, while parsing takes either case.
 * ConvertFromString gathers the groups in locals and assigns only once all have been read, so a
 * bad text leaves the GUID as it was.
 */
#include "platform/gsroot/gs_guid.h"

#include <cstring>
#include <tuple>

#include <uuid/uuid.h>

namespace GS {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hexadecimal digits; false on any other character.
bool readHex(const char* text, int digits, UInt32& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int v = hexValue(text[i]);
        if (v < 0) return false;
        value = (value << 4) | UInt32(v);
    }
    return true;
}

} // namespace

Guid::Guid(UInt32 d1, UInt16 d2, UInt16 d3, const UInt8 (&d4)[8]) : data1(d1), data2(d2), data3(d3) {
    std::memcpy(data4, d4, sizeof data4);
}

bool Guid::IsNull() const {
    return *this == Guid();
}

void Guid::Clear() {
    *this = Guid();
}

void Guid::Generate() {
    uuid_t bytes;
    uuid_generate_random(bytes);
    // libuuid's bytes are in text order, the first three groups big-endian.
    data1 = (UInt32(bytes[0]) << 24) | (UInt32(bytes[1]) << 16) | (UInt32(bytes[2]) << 8) | UInt32(bytes[3]);
    data2 = UInt16((bytes[4] << 8) | bytes[5]);
    data3 = UInt16((bytes[6] << 8) | bytes[7]);
    // The last two groups are kept as plain bytes, so they are copied without regrouping.
    std::memcpy(data4, bytes + 8, sizeof data4);
}

namespace {

constexpr char upperDigits[] = "0123456789ABCDEF";

char* writeHex(char* out, UInt32 value, int digits) {
    // Fills from the right, lowest digit last, which keeps leading zeros: 0x1F in four digits
    // becomes 001F.
    for (int i = digits; i-- > 0;) {
        out[i] = upperDigits[value & 0xF];
        value >>= 4;
    }
    return out + digits;
}

// The 36 characters without a terminator: GUID texts are made often enough that formatting them through
// printf shows.
void writeText(const Guid& guid, char* out) {
    out = writeHex(out, guid.data1, 8);
    *out++ = '-';
    out = writeHex(out, guid.data2, 4);
    *out++ = '-';
    out = writeHex(out, guid.data3, 4);
    *out++ = '-';
    out = writeHex(out, guid.data4[0], 2);
    out = writeHex(out, guid.data4[1], 2);
    *out++ = '-';
    for (int i = 2; i < 8; ++i)
        out = writeHex(out, guid.data4[i], 2);
}

} // namespace

GSErrCode Guid::ConvertToString(char* buffer, USize size) const {
    // 36 characters and the terminator.
    if (buffer == nullptr || size < 37) return ErrParam;
    writeText(*this, buffer);
    buffer[36] = '\0';
    return NoError;
}

std::string Guid::ToString() const {
    std::string text(36, '\0');
    writeText(*this, text.data());
    return text;
}

GSErrCode Guid::ConvertFromString(const char* text) {
    if (text == nullptr) return ErrParam;
    const std::size_t length = std::strlen(text);
    // A text of 38 must be wrapped in braces. Stepping over the first one lets the same offsets
    // serve both forms, and the closing one lies beyond the last digit read.
    if (length == 38) {
        if (text[0] != '{' || text[37] != '}') return ErrParam;
        ++text;
    } else if (length != 36) {
        return ErrParam;
    }
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return ErrParam;

    UInt32 d1, d2, d3, b;
    // The groups start at 0, 9 and 14, just past the hyphens. A hyphen anywhere else fails in
    // readHex.
    if (!readHex(text, 8, d1) || !readHex(text + 9, 4, d2) || !readHex(text + 14, 4, d3)) return ErrParam;
    UInt8 d4[8];
    // Two bytes before the fourth hyphen, six after it.
    static constexpr int offsets[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!readHex(text + offsets[i], 2, b)) return ErrParam;
        d4[i] = UInt8(b);
    }
    *this = Guid(d1, UInt16(d2), UInt16(d3), d4);
    return NoError;
}

bool operator<(const Guid& a, const Guid& b) {
    // The numeric groups decide first, then the remaining bytes compared unsigned. This is the
    // same order as comparing the texts from ToString.
    if (std::tie(a.data1, a.data2, a.data3) != std::tie(b.data1, b.data2, b.data3))
        return std::tie(a.data1, a.data2, a.data3) < std::tie(b.data1, b.data2, b.data3);
    return std::memcmp(a.data4, b.data4, sizeof a.data4) < 0;
}

} // namespace GS
