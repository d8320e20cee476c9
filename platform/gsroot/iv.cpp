#include "platform/gsroot/iv.h"

#include <bit>
#include <cstring>

namespace GS {

bool NeedsByteSwap(PlatformSign sign) {
    const bool bigEndianData = sign == Mac_Platform_Sign;
    return bigEndianData != (std::endian::native == std::endian::big);
}

} // namespace GS

namespace {

// Byte-wise so that doubles and misaligned targets need no special case.
template <typename T> void swapIn(GS::PlatformSign from, T* p) {
    if (p == nullptr || !GS::NeedsByteSwap(from)) return;
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, p, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
        const unsigned char b = bytes[i];
        bytes[i] = bytes[sizeof(T) - 1 - i];
        bytes[sizeof(T) - 1 - i] = b;
    }
    std::memcpy(p, bytes, sizeof(T));
}

} // namespace

void IVShort(GS::PlatformSign from, Int16* p) {
    swapIn(from, p);
}
void IVUShort(GS::PlatformSign from, UInt16* p) {
    swapIn(from, p);
}
void IVLong(GS::PlatformSign from, Int32* p) {
    swapIn(from, p);
}
void IVULong(GS::PlatformSign from, UInt32* p) {
    swapIn(from, p);
}
void IVInt64(GS::PlatformSign from, Int64* p) {
    swapIn(from, p);
}
void IVUInt64(GS::PlatformSign from, UInt64* p) {
    swapIn(from, p);
}
void IVDouble(GS::PlatformSign from, double* p) {
    swapIn(from, p);
}

void IVBool(GS::PlatformSign, bool* p) {
    if (p == nullptr) return;
    // The byte came from outside and may hold any value; read it as a byte, not as a bool.
    unsigned char byte;
    std::memcpy(&byte, p, 1);
    const bool value = byte != 0;
    std::memcpy(p, &value, 1);
}
