// Byte-order conversion by platform sign, as the host's base library offers it for stored data. A block of
// data carries the sign of the platform that wrote it; a reader converts each value in place from that
// sign's byte order into its own. The conversion is a swap or nothing, so the same call also turns a local
// value into the order of a sign.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace GS {

// 32-bit values, stored in 16-bit record fields by the host's records.
enum PlatformSign : UInt32 {
    Win_Platform_Sign = 0x5757,    // 'WW', little-endian
    Mac_Platform_Sign = 0x4D4D,    // 'MM', big-endian
    Mactel_Platform_Sign = 0x4D54, // 'MT', little-endian
    Act_Platform_Sign = Win_Platform_Sign,
};

// True when data written under `sign` must be byte-swapped here. Only 'MM' names the big-endian order;
// every other sign, unknown ones included, is taken as little-endian.
bool NeedsByteSwap(PlatformSign sign);

} // namespace GS

// Each converts *p in place from the byte order of `from` into the local one; a null `p` is left alone.
void IVShort(GS::PlatformSign from, Int16* p);
void IVUShort(GS::PlatformSign from, UInt16* p);
void IVLong(GS::PlatformSign from, Int32* p);
void IVULong(GS::PlatformSign from, UInt32* p);
void IVInt64(GS::PlatformSign from, Int64* p);
void IVUInt64(GS::PlatformSign from, UInt64* p);
void IVDouble(GS::PlatformSign from, double* p);
// One byte: nothing to swap; any non-zero byte reads as true (the byte is normalised to 0 or 1).
void IVBool(GS::PlatformSign from, bool* p);
