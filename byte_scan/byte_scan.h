// The byte scans of both modules: sixteen bytes at a time (zero bytes, bytes that an XML text cannot
// carry as they are, bytes from 128 up, ASCII upper case, widening to UTF-16 units), the zero bytes of
// 64 at a time in two widths with the wider one chosen once by the processor, the first zero byte of a
// text, and asking for memory ahead of its use. The processor's intrinsics are written here and nowhere
// else. Each scan has a byte-by-byte reference beside it (`reference::`), which the tests hold it to and
// which a build without SSE2 runs instead.
//
// Bit i of a block's mask stands for byte i of the block (its lowest address).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace byte_scan {

inline constexpr std::size_t block_size = 16;

namespace reference {

constexpr bool escaped(unsigned char c) {
    return c < 0x20 || c >= 0x80 || c == '&' || c == '"' || c == '\'' || c == '<' || c == '>';
}

inline unsigned zero_bits(const char* at) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < block_size; ++i)
        if (at[i] == 0) bits |= 1u << i;
    return bits;
}

inline unsigned high_bits(const char* at) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < block_size; ++i)
        if (static_cast<unsigned char>(at[i]) >= 0x80) bits |= 1u << i;
    return bits;
}

// The controls (tabs and line ends among them), the bytes from 128 up and & " ' < >.
inline unsigned escape_bits(const char* at) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < block_size; ++i)
        if (escaped(static_cast<unsigned char>(at[i]))) bits |= 1u << i;
    return bits;
}

// a to z become A to Z; every other byte stays.
inline void ascii_upper(const char* at, char* to) {
    for (std::size_t i = 0; i < block_size; ++i)
        to[i] = at[i] >= 'a' && at[i] <= 'z' ? char(at[i] - 0x20) : at[i];
}

// Each byte as the UTF-16 unit of the same value.
inline void widen(const char* at, char16_t* to) {
    for (std::size_t i = 0; i < block_size; ++i)
        to[i] = char16_t(static_cast<unsigned char>(at[i]));
}

inline std::uint64_t window_zeros(const char* at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 64; ++i)
        if (at[i] == 0) bits |= std::uint64_t(1) << i;
    return bits;
}

inline std::size_t first_zero(const char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i] == 0) return i;
    return n;
}

} // namespace reference

// Sixteen bytes held in a register.
#if defined(__SSE2__)
using block = __m128i;

[[gnu::always_inline]] inline block load(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}
[[gnu::always_inline]] inline void store(void* to, block b) {
    _mm_storeu_si128(static_cast<__m128i*>(to), b);
}
[[gnu::always_inline]] inline unsigned zero_bits(block b) {
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(b, _mm_setzero_si128())));
}
[[gnu::always_inline]] inline unsigned high_bits(block b) {
    return unsigned(_mm_movemask_epi8(b));
}
[[gnu::always_inline]] inline unsigned escape_bits(block b) {
    // Signed: the bytes from 128 up count as below the blank too.
    __m128i hit = _mm_cmplt_epi8(b, _mm_set1_epi8(0x20));
    hit = _mm_or_si128(
        hit, _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('&')), _mm_cmpeq_epi8(b, _mm_set1_epi8('"'))));
    hit = _mm_or_si128(
        hit, _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\'')), _mm_cmpeq_epi8(b, _mm_set1_epi8('<'))));
    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(b, _mm_set1_epi8('>')));
    return unsigned(_mm_movemask_epi8(hit));
}
[[gnu::always_inline]] inline block ascii_upper(block b) {
    // Signed compares: the bytes from 128 up are below 'a'.
    const __m128i small =
        _mm_and_si128(_mm_cmpgt_epi8(b, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(b, _mm_set1_epi8('z' + 1)));
    return _mm_sub_epi8(b, _mm_and_si128(small, _mm_set1_epi8(0x20)));
}
[[gnu::always_inline]] inline void widen(block b, char16_t* to) {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi8(b, zero));
}
#else
struct block {
    char bytes[block_size];
};

inline block load(const void* at) {
    block b;
    std::memcpy(b.bytes, at, block_size);
    return b;
}
inline void store(void* to, block b) {
    std::memcpy(to, b.bytes, block_size);
}
inline unsigned zero_bits(block b) {
    return reference::zero_bits(b.bytes);
}
inline unsigned high_bits(block b) {
    return reference::high_bits(b.bytes);
}
inline unsigned escape_bits(block b) {
    return reference::escape_bits(b.bytes);
}
inline block ascii_upper(block b) {
    block upper;
    reference::ascii_upper(b.bytes, upper.bytes);
    return upper;
}
inline void widen(block b, char16_t* to) {
    reference::widen(b.bytes, to);
}
#endif

// Sixteen bytes from p can be read without reaching into the next page, which may not be there.
inline bool block_within_page(const void* p) {
    return (reinterpret_cast<std::uintptr_t>(p) & 4095) <= 4096 - block_size;
}

// The zero bytes among the 64 bytes at `at` as a mask, by one of two windows: `narrow_window` on every
// processor, `wide_window` (one 64-byte compare) only where has_wide_compares(), and only in code made
// for the processor that has it, under [[gnu::target(BYTE_SCAN_WIDE_TARGET)]].
#define BYTE_SCAN_WIDE_TARGET "avx512f,avx512bw,bmi,bmi2"

struct narrow_window {
    static std::uint64_t zeros(const char* at) {
        const auto bits = [&](int i) { return std::uint64_t(zero_bits(load(at + 16 * i))); };
        return bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
    }
};

#if defined(__SSE2__)
struct wide_window {
    [[gnu::target(BYTE_SCAN_WIDE_TARGET)]] static std::uint64_t zeros(const char* at) {
        const __m512i bytes = _mm512_loadu_si512(at);
        std::uint64_t mask = _mm512_testn_epi8_mask(bytes, bytes);
        // Held in a general register: a scan takes its bits there, and a mask register would have each
        // step move it out and back.
        asm("" : "+r"(mask));
        return mask;
    }
};

// Told once per module, at the first question: the processor's features are read first, as a static
// initializer may ask before they are.
inline bool detect_wide_compares() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}
#endif

// Whether wide_window may be used.
inline bool has_wide_compares() {
#if defined(__SSE2__)
    static const bool wide = detect_wide_compares();
    return wide;
#else
    return false;
#endif
}

// Where the first zero byte among the n bytes at p is; n when there is none. Most texts are short (a
// GUID text is 36 bytes), so their first 64 bytes are tested a word at a time here rather than through
// a library call.
inline std::size_t first_zero(const char* p, std::size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::size_t inline_bytes = 64;
        constexpr std::uint64_t ones = 0x0101010101010101u;
        const std::size_t words = (n < inline_bytes ? n : inline_bytes) / 8;
        for (std::size_t i = 0; i < words; ++i) {
            std::uint64_t word;
            std::memcpy(&word, p + 8 * i, 8);
            // The lowest flagged byte is the first zero; flags above it may be false.
            const std::uint64_t zero = (word - ones) & ~word & (ones << 7);
            if (zero != 0) return 8 * i + std::size_t(std::countr_zero(zero)) / 8;
        }
        const std::size_t scanned = 8 * words;
        if (n <= inline_bytes) {
            if (scanned == n) return n;
            if (n < 8) {
                for (std::size_t i = 0; i < n; ++i)
                    if (p[i] == 0) return i;
                return n;
            }
            // The last eight bytes, overlapping the words already tested (which hold no zero).
            std::uint64_t word;
            std::memcpy(&word, p + n - 8, 8);
            const std::uint64_t zero = (word - ones) & ~word & (ones << 7);
            return zero == 0 ? n : n - 8 + std::size_t(std::countr_zero(zero)) / 8;
        }
        const void* zero = std::memchr(p + scanned, 0, n - scanned);
        return zero == nullptr ? n : std::size_t(static_cast<const char*>(zero) - p);
    } else {
        const void* zero = std::memchr(p, 0, n);
        return zero == nullptr ? n : std::size_t(static_cast<const char*>(zero) - p);
    }
}

// first_zero sixteen bytes at once while sixteen are left, so that a text of a few dozen bytes takes
// two or three steps; the rest as first_zero.
inline std::size_t first_zero_by_blocks(const char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + block_size <= n; i += block_size)
        if (const unsigned bits = zero_bits(load(p + i)); bits != 0)
            return i + std::size_t(std::countr_zero(bits));
    return i + first_zero(p + i, n - i);
}

// first_zero_by_blocks where the first zero byte is likely at `guess`: that place is tested first, and
// when it holds the answer is `guess` itself, which a walk can go on from before the test's bytes have
// come. The test must stay a branch: an answer chosen from the bytes would make the walk wait for them.
inline std::size_t first_zero_guessed(const char* p, std::size_t n, std::size_t guess) {
#if defined(__SSE2__)
    if (guess < block_size && n >= block_size) {
        const unsigned bits = zero_bits(load(p));
        if ((bits & ((2u << guess) - 1)) == 1u << guess) [[likely]]
            return guess;
    }
#else
    (void)guess;
#endif
    return first_zero_by_blocks(p, n);
}

// Asks for the cache line holding p ahead of its use. Always inlined: a call of a function that only
// fetches would be taken for one without effect, and dropped.
[[gnu::always_inline]] inline void prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// prefetch for every 64-byte line of the n bytes from p.
[[gnu::always_inline]] inline void prefetch_lines(const void* p, std::size_t n) {
    const char* const first = static_cast<const char*>(p);
    for (std::size_t line = 0; line < n; line += 64)
        prefetch(first + line);
}

} // namespace byte_scan
