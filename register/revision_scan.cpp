#include "register/revision_scan.h"

#include "register/issue_record.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// The zero bytes among 64 bytes as a mask: four 16-byte compares, or one 64-byte compare where the
// processor has them.
struct narrow_window {
    static std::uint64_t zeros(const char* at) {
        const __m128i zero = _mm_setzero_si128();
        const auto bits = [&](int i) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * i));
            return std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))));
        };
        return bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48;
    }
};

struct wide_window {
    [[gnu::target("avx512f,avx512bw,bmi,bmi2")]] static std::uint64_t zeros(const char* at) {
        const __m512i bytes = _mm512_loadu_si512(at);
        std::uint64_t mask = _mm512_testn_epi8_mask(bytes, bytes);
        // Held in a general register: the scan takes its bits there, and a mask register would have
        // each step move it out and back.
        asm("" : "+r"(mask));
        return mask;
    }
};

// Finds the zero bytes that end a record's texts from a mask of the zero bytes in 64 loaded bytes, so
// that texts in a row take a bit count each rather than a search each. A window is loaded only where
// all its 64 bytes lie in the data; nearer the end the record is read otherwise.
template <typename Window> class zero_scanner {
public:
    zero_scanner(const char* at, const char* end) : start_(at), end_(end) { load(at); }

    // The N texts that follow one another from `at`, each up to its zero byte, and `at` past the last
    // one's; false when that cannot be told from whole windows.
    template <int N> [[gnu::always_inline]] bool texts(const char*& at, std::uint32_t* ends) {
        while (at - base_ >= 64)
            if (!load(base_ + 64)) return false;
        // The bytes before `at` may be zero (they end earlier texts or are values).
        std::uint64_t zeros = mask_ & (~std::uint64_t(0) << (at - base_));
        // Unrolled: each text's end then takes a few instructions and no loop of its own. The ends are
        // counted from the window's offset, so that each takes one addition.
        std::uint32_t end = 0;
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) {
            while (zeros == 0) {
                if (!load(base_ + 64)) return false;
                zeros = mask_;
            }
            end = base_offset_ + std::uint32_t(std::countr_zero(zeros));
            ends[i] = end;
            zeros &= zeros - 1;
        }
        at = start_ + end + 1;
        return true;
    }

private:
    bool load(const char* at) {
        if (end_ - at < 64) return false;
        mask_ = Window::zeros(at);
        base_ = at;
        base_offset_ = std::uint32_t(at - start_);
        return true;
    }

    const char* base_ = nullptr;
    std::uint32_t base_offset_ = 0;
    // Where the record begins: the texts' ends are told from it.
    const char* start_;
    const char* end_;
    std::uint64_t mask_ = 0;
};

// The items of the revision whose bytes begin at `start`, through the scanner; the first byte past
// them, or null (nothing taken) where the scanner cannot tell them.
template <typename Window>
[[gnu::always_inline]] inline const char* scan_revision(const char* start, const char* end,
                                                        revision_record::stored_items& items) {
    if (end - start < 64) return nullptr;
    zero_scanner<Window> zeros(start, end);
    const char* at = start;
    auto int32 = [&](Int32& value) {
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
    };
    auto boolean = [&](bool& value) { value = *at++ != 0; };
    if (!zeros.template texts<4>(at, items.ends)) return nullptr;
    if (end - at < 5) return nullptr;
    int32(items.date);
    boolean(items.abandoned);
    if (!zeros.template texts<4>(at, items.ends + 4)) return nullptr;
    if (end - at < 5) return nullptr;
    int32(items.baseline_date);
    boolean(items.baseline_abandoned);
    if (!zeros.template texts<1>(at, items.ends + 8)) return nullptr;
    if (end - at < 10) return nullptr;
    boolean(items.locked);
    int32(items.issue_index);
    int32(items.revision_index);
    boolean(items.modified);
    items.bytes = start;
    return at;
}

// The items as take_stored takes them, through the scanner; false, nothing taken, where the scanner
// cannot tell them.
template <typename Window>
bool take_scanned(module_data_stream& stream, revision_record::stored_items& items) {
    const char* const start = stream.read_pointer();
    const char* const past = scan_revision<Window>(start, start + stream.remaining(), items);
    if (past == nullptr) return false;
    stream.skip(Int32(past - start));
    return true;
}

// The revisions taken one after the other, each made in its issue's list, while the scan tells them.
// Each revision begins where the last one's texts end, so the scan is one chain: the read position is
// kept here and given to the stream once, as the stream's own would be stored and read back between
// every two revisions, lengthening the chain.
template <typename Window>
[[gnu::always_inline]] inline UInt32 take_each(module_data_stream& stream, UInt32 count,
                                               revision_record::stored_items& items,
                                               add_only_vector<issue_record>& issues, bool keep_texts) {
    if (stream.swaps_bytes()) return 0;
    const char* at = stream.read_pointer();
    const char* const end = at + stream.remaining();
    UInt32 taken = 0;
    try {
        while (taken < count) {
            const char* const past = scan_revision<Window>(at, end, items);
            if (past == nullptr) break;
            at = past;
            ++taken;
            issues[std::size_t(std::make_unsigned_t<Int32>(items.issue_index))].add_stored_revision(
                items, keep_texts);
        }
    } catch (...) {
        // The stream past the revision that raised.
        stream.skip(Int32(at - stream.read_pointer()));
        throw;
    }
    stream.skip(Int32(at - stream.read_pointer()));
    return taken;
}

// Told once, as the module is loaded: the processor's features are read first, as a static
// initializer may run before they are.
bool detect_wide_compares() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
}

const bool wide_compares = detect_wide_compares();
#endif

} // namespace

#if defined(__SSE2__)
bool revision_scan::has_wide_compares() {
    return wide_compares;
}

// The scan made whole in each, so that the wide compare is inlined where the processor is known to
// have it.
[[gnu::flatten]] bool revision_scan::take_narrow(module_data_stream& stream,
                                                 revision_record::stored_items& items) {
    return take_scanned<narrow_window>(stream, items);
}
[[gnu::flatten, gnu::target("avx512f,avx512bw,bmi,bmi2")]] bool
revision_scan::take_wide(module_data_stream& stream, revision_record::stored_items& items) {
    return take_scanned<wide_window>(stream, items);
}

// Flattened as those: the compares, the scan and the making of the revisions in one loop.
[[gnu::flatten]] UInt32 revision_scan::take_into_issues_narrow(module_data_stream& stream, UInt32 count,
                                                               revision_record::stored_items& items,
                                                               add_only_vector<issue_record>& issues,
                                                               bool keep_texts) {
    return take_each<narrow_window>(stream, count, items, issues, keep_texts);
}
[[gnu::flatten, gnu::target("avx512f,avx512bw,bmi,bmi2")]] UInt32
revision_scan::take_into_issues_wide(module_data_stream& stream, UInt32 count,
                                     revision_record::stored_items& items,
                                     add_only_vector<issue_record>& issues, bool keep_texts) {
    return take_each<wide_window>(stream, count, items, issues, keep_texts);
}

UInt32 revision_scan::take_into_issues(module_data_stream& stream, UInt32 count,
                                       revision_record::stored_items& items,
                                       add_only_vector<issue_record>& issues, bool keep_texts) {
    return wide_compares ? take_into_issues_wide(stream, count, items, issues, keep_texts)
                         : take_into_issues_narrow(stream, count, items, issues, keep_texts);
}
#else
bool revision_scan::has_wide_compares() {
    return false;
}
bool revision_scan::take_narrow(module_data_stream&, revision_record::stored_items&) {
    return false;
}
bool revision_scan::take_wide(module_data_stream&, revision_record::stored_items&) {
    return false;
}
UInt32 revision_scan::take_into_issues(module_data_stream&, UInt32, revision_record::stored_items&,
                                       add_only_vector<issue_record>&, bool) {
    return 0;
}
UInt32 revision_scan::take_into_issues_narrow(module_data_stream&, UInt32, revision_record::stored_items&,
                                              add_only_vector<issue_record>&, bool) {
    return 0;
}
UInt32 revision_scan::take_into_issues_wide(module_data_stream&, UInt32, revision_record::stored_items&,
                                            add_only_vector<issue_record>&, bool) {
    return 0;
}
#endif
