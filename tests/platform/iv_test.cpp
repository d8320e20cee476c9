/*
 * Tests the functions that turn values stored under a platform sign into the byte order of the
 * running machine, in place. Inputs are spelled out as bytes in memory order, and the expected
 * values hold on a little-endian host. Signs for local data leave a value alone, and the
 * big-endian sign reverses its bytes.
 */
#include "platform/gsroot/iv.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble.
// The array length must equal the size of T or the code does not compile.
template <typename T, std::size_t N> T fromBytes(const unsigned char (&bytes)[N]) {
    static_assert(sizeof(T) == N);
    T value;
    std::memcpy(&value, bytes, N);
    return value;
}

TEST(ByteOrder, LocalSignsChangeNothing) {
    // The last sign matches no named platform and is treated as local, so an unknown sign does not
    // swap.
    for (GS::PlatformSign sign :
         {GS::Win_Platform_Sign, GS::Mactel_Platform_Sign, GS::PlatformSign(0x1234)}) {
        Int16 s = fromBytes<Int16>({0x01, 0x80});
        IVShort(sign, &s);
        EXPECT_EQ(s, Int16(0x8001)) << "sign " << sign;
        Int32 l = fromBytes<Int32>({0x01, 0x00, 0x00, 0x00});
        IVLong(sign, &l);
        EXPECT_EQ(l, 1) << "sign " << sign;
        double d = fromBytes<double>({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
        IVDouble(sign, &d);
        EXPECT_EQ(d, 1.0) << "sign " << sign;
        EXPECT_FALSE(GS::NeedsByteSwap(sign)) << "sign " << sign;
    }
    EXPECT_EQ(GS::Act_Platform_Sign, 0x5757u);
}

TEST(ByteOrder, BigEndianSignSwaps) {
    const GS::PlatformSign mac = GS::Mac_Platform_Sign;
    EXPECT_TRUE(GS::NeedsByteSwap(mac));
    Int16 s = fromBytes<Int16>({0x12, 0x34});
    IVShort(mac, &s);
    // The bytes 12 34 load as 0x3412 on a little-endian host and become 0x1234 once reversed.
    EXPECT_EQ(s, 0x1234);
    UInt16 us = fromBytes<UInt16>({0xFF, 0x00});
    IVUShort(mac, &us);
    EXPECT_EQ(us, 0xFF00);
    Int32 l = fromBytes<Int32>({0xFF, 0xFF, 0xFF, 0xFE});
    IVLong(mac, &l);
    EXPECT_EQ(l, -2);
    UInt32 ul = fromBytes<UInt32>({0x12, 0x34, 0x56, 0x78});
    IVULong(mac, &ul);
    EXPECT_EQ(ul, 0x12345678u);
    Int64 ll = fromBytes<Int64>({0, 0, 0, 0, 0, 0, 0x01, 0x00});
    IVInt64(mac, &ll);
    EXPECT_EQ(ll, 256);
    UInt64 ull = fromBytes<UInt64>({0x80, 0, 0, 0, 0, 0, 0, 0x01});
    IVUInt64(mac, &ull);
    EXPECT_EQ(ull, 0x8000000000000001ull);
    double d = fromBytes<double>({0x3F, 0xF0, 0, 0, 0, 0, 0, 0});
    IVDouble(mac, &d);
    EXPECT_EQ(d, 1.0);
    // Nothing in the value records that it was converted, so each value must pass through exactly
    // once.
    IVDouble(mac, &d);
    EXPECT_NE(d, 1.0) << "a second call swaps back";
}

TEST(ByteOrder, BoolAndNull) {
    bool b;
    const unsigned char two = 2;
    // Copied in as a raw byte, since assigning 2 to a bool would already store 1 and leave IVBool
    // nothing to do.
    std::memcpy(&b, &two, 1);
    IVBool(GS::Win_Platform_Sign, &b);
    unsigned char stored;
    std::memcpy(&stored, &b, 1);
    EXPECT_EQ(stored, 1) << "any non-zero byte becomes true";
    const unsigned char zero = 0;
    std::memcpy(&b, &zero, 1);
    IVBool(GS::Mac_Platform_Sign, &b);
    EXPECT_FALSE(b);
    // These calls have no expectation of their own; the test passes if they return without
    // touching the null pointer.
    IVShort(GS::Mac_Platform_Sign, nullptr);
    IVDouble(GS::Mac_Platform_Sign, nullptr);
    IVBool(GS::Win_Platform_Sign, nullptr);
}

} // namespace
