#include "platform/gsroot/ch.h"

#include <cstring>

namespace {

// Windows-1252 0x80-0x9F; the five bytes the code page leaves undefined stand for the C1 controls, as the
// Windows conversion treats them. Every other byte is its own Latin-1 code point.
constexpr GS::UniChar highControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

bool knownCode(GSCharCode code) {
    return code == CC_Default || code == CC_WestEuropean;
}

GS::UniChar toUnicode(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return highControls[c - 0x80];
    return c;
}

// The byte for a unit, or -1 when the code page lacks it.
int toCodePage(GS::UniChar u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (int i = 0; i < 32; ++i)
        if (highControls[i] == u) return 0x80 + i;
    return -1;
}

// Case pairs that both lie in the code page: ASCII, Latin-1 (without × and ÷) and the four extra ones.
unsigned char upperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0xFF:
        return 0x9F; // ÿ Ÿ
    case 0x9A:
        return 0x8A; // š Š
    case 0x9C:
        return 0x8C; // œ Œ
    case 0x9E:
        return 0x8E; // ž Ž
    default:
        return c;
    }
}

unsigned char lowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x9F:
        return 0xFF;
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    default:
        return c;
    }
}

template <typename Map> void mapInPlace(char* s, Int32 len, Map map) {
    if (s == nullptr) return;
    const std::size_t n = len < 0 ? std::strlen(s) : std::size_t(len);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(map(static_cast<unsigned char>(s[i])));
}

} // namespace

Int32 CHANSI2Unicode(const char* src, Int32 srcLen, GS::UniChar* dst, Int32 dstLen, GSCharCode charCode,
                     CHCache*) {
    if (dst == nullptr || dstLen < 0) return -1;
    auto fail = [&] {
        if (dstLen > 0) dst[0] = 0;
        return -1;
    };
    if (src == nullptr || !knownCode(charCode) || srcLen < -1) return fail();
    const std::size_t n = srcLen == -1 ? std::strlen(src) : std::size_t(srcLen);
    if (n > std::size_t(dstLen)) return fail();
    for (std::size_t i = 0; i < n; ++i)
        dst[i] = toUnicode(static_cast<unsigned char>(src[i]));
    if (n < std::size_t(dstLen)) dst[n] = 0;
    return static_cast<Int32>(n);
}

Int32 CHUnicode2ANSI(const GS::UniChar* src, Int32 srcLen, char* dst, Int32 dstSize, GSCharCode charCode,
                     bool zeroTerminate, CHCache*) {
    if (dst == nullptr || dstSize < 0) return -1;
    auto fail = [&] {
        if (dstSize > 0) dst[0] = 0;
        return -1;
    };
    if (src == nullptr || !knownCode(charCode) || srcLen < -1) return fail();
    std::size_t n = 0;
    if (srcLen == -1)
        while (src[n] != 0)
            ++n;
    else
        n = std::size_t(srcLen);
    if (n + (zeroTerminate ? 1 : 0) > std::size_t(dstSize)) return fail();
    for (std::size_t i = 0; i < n; ++i) {
        // Surrogates, paired or not, are outside the code page and fall out here.
        const int b = toCodePage(src[i]);
        if (b < 0) return fail();
        dst[i] = static_cast<char>(b);
    }
    if (zeroTerminate) dst[n] = 0;
    return static_cast<Int32>(n);
}

void CHtoUpper(char* s, Int32 len, GSCharCode) {
    mapInPlace(s, len, upperByte);
}

void CHtoLower(char* s, Int32 len, GSCharCode) {
    mapInPlace(s, len, lowerByte);
}

void CHCopyC(const char* src, char* dst) {
    if (src == nullptr || dst == nullptr) return;
    std::memmove(dst, src, std::strlen(src) + 1);
}

Int32 CHCompareTexts(const char* a, const char* b, CHCompareMode mode, GSCharCode) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a != nullptr ? a : "");
    const auto* pb = reinterpret_cast<const unsigned char*>(b != nullptr ? b : "");
    for (;; ++pa, ++pb) {
        unsigned char ca = *pa;
        unsigned char cb = *pb;
        if (mode == CHCompareMode::CaseInsensitive) {
            ca = lowerByte(ca);
            cb = lowerByte(cb);
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}
