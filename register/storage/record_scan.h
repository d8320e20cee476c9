// The register's accelerators, all in one place: the ways the stored records can be read faster than
// value by value, which of them this processor runs, the one chosen for it, and the byte searches and
// fetches ahead they are built of. The readers of the stored records (stored_readers.h) take an
// accelerator and fall back to the value-by-value read wherever it cannot tell the bytes.
#pragma once

#include "database/memo/memo_stream.h"
#include "platform/gsroot/gs_types.h"
#include "register/records/add_only_vector.h"
#include "register/records/revision_record.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class issue_record;
class module_data_stream;

namespace record_scan {

enum class accelerator : std::uint8_t {
    // No accelerator: every value through the stream, as data in swapped byte order are read. The
    // reference the others answer as.
    values,
    // A whole record at a time from the stream's bytes, sixteen bytes searched at once for a text's end;
    // a list of links counted per layout first, so that each layout's links are made in place.
    records,
    // As records, and a revision's texts told from the zero bytes of 64-byte windows found by
    // sixteen-byte compares.
    narrow,
    // As narrow, with 64-byte compares (AVX-512).
    wide,
};

// The fastest this processor runs, chosen once as the module loads.
accelerator chosen();
// Every accelerator this processor runs, `values` first.
std::vector<accelerator> usable();
const char* name(accelerator with);

// Where the first zero byte among the n bytes at p is; n when there is none. Sixteen bytes are tested
// at once while sixteen are left, so a stored text of a few dozen bytes takes two or three steps.
inline std::size_t zero_position(const char* p, std::size_t n) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
        if (mask != 0) return i + std::size_t(std::countr_zero(mask));
    }
    return i + memo_stream::nul_position(p + i, n - i);
#else
    return memo_stream::nul_position(p, n);
#endif
}

// zero_position where the first zero byte is likely at `guess`: that place is tested first, and when it
// holds the answer is `guess` itself, which a walk can go on from before the test's bytes have come.
// The test must stay a branch: an answer chosen from the bytes would make the walk wait for them.
inline std::size_t zero_position_guessed(const char* p, std::size_t n, std::size_t guess) {
#if defined(__SSE2__)
    if (guess < 16 && n >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
        if ((mask & ((2u << guess) - 1)) == 1u << guess) [[likely]]
            return guess;
    }
#endif
    return zero_position(p, n);
}

// Asks for the bytes at `p` ahead of their use. Inline: a call of a function that only fetches would
// be taken for one without effect, and dropped.
[[gnu::always_inline]] inline void fetch_early(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// Each 64-byte line of the `size` bytes at `p`, asked for at once.
[[gnu::always_inline]] inline void fetch_lines_early(const void* p, std::size_t size) {
    const char* const first = static_cast<const char*>(p);
    for (std::size_t at = 0; at < size; at += 64)
        fetch_early(first + at);
}

// --- The revision scans (narrow and wide); for another accelerator they take nothing. ---

// The items of the revision at the stream's read position in native byte order, the stream past them;
// false, the stream as it was, where the scan cannot tell them.
bool scan_revision(accelerator with, module_data_stream& stream, revision_record::stored_items& items);
// The stored revisions at the stream's read position, up to `count`, taken while the scan can tell
// them, each made straight in its issue's list in `issues` (its texts the stream's bytes with
// `keep_texts`, else a copy of them), inside the scan's loop; answers how many, the stream past them.
// Nothing is taken from data whose byte order must be swapped. A revision naming no issue of the list
// raises Archi_except_badindex, the stream past it.
UInt32 scan_revisions(accelerator with, module_data_stream& stream, UInt32 count,
                      revision_record::stored_items& items, add_only_vector<issue_record>& issues,
                      bool keep_texts);

} // namespace record_scan
