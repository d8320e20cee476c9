#include "register/storage/record_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "byte_scan/byte_scan.h"

#include "register/records/issue_record.h"
#include "register/storage/module_data_stream.h"

namespace {

#if defined(__SSE2__)
using byte_scan::narrow_window;
using byte_scan::wide_window;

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

// Puts the scanned items into stored_items, as the revision reader hands them out.
class into_items {
public:
    explicit into_items(revision_record::stored_items& items) noexcept : items_(items) {}
    std::uint32_t* ends() noexcept { return items_.ends; }
    void bytes(const char* at) noexcept { items_.bytes = at; }
    void date(Int32 value) noexcept { items_.date = value; }
    void baseline_date(Int32 value) noexcept { items_.baseline_date = value; }
    void abandoned(bool value) noexcept { items_.abandoned = value; }
    void baseline_abandoned(bool value) noexcept { items_.baseline_abandoned = value; }
    void locked(bool value) noexcept { items_.locked = value; }
    void modified(bool value) noexcept { items_.modified = value; }
    void issue_index(Int32 value) noexcept { items_.issue_index = value; }
    void revision_index(Int32 value) noexcept { items_.revision_index = value; }

private:
    revision_record::stored_items& items_;
};

// The items of the revision whose bytes begin at `start`, through the scanner, each handed to `into`
// (into_items or revision_record::in_place); the first byte past them, or null where the scanner
// cannot tell them (`into` then holds part of them).
template <typename Window, typename Into>
[[gnu::always_inline]] inline const char* scan_revision(const char* start, const char* end, Into& into) {
    if (end - start < 64) return nullptr;
    zero_scanner<Window> zeros(start, end);
    const char* at = start;
    auto int32 = [&]() {
        Int32 value;
        std::memcpy(&value, at, sizeof value);
        at += sizeof value;
        return value;
    };
    auto boolean = [&]() { return *at++ != 0; };
    std::uint32_t* const ends = into.ends();
    if (!zeros.template texts<4>(at, ends)) return nullptr;
    if (end - at < 5) return nullptr;
    into.date(int32());
    into.abandoned(boolean());
    if (!zeros.template texts<4>(at, ends + 4)) return nullptr;
    if (end - at < 5) return nullptr;
    into.baseline_date(int32());
    into.baseline_abandoned(boolean());
    if (!zeros.template texts<1>(at, ends + 8)) return nullptr;
    if (end - at < 10) return nullptr;
    into.locked(boolean());
    into.issue_index(int32());
    into.revision_index(int32());
    into.modified(boolean());
    into.bytes(start);
    return at;
}

// The items as the revision reader takes them, through the scanner; false, nothing taken, where the scanner
// cannot tell them.
template <typename Window>
bool take_scanned(module_data_stream& stream, revision_record::stored_items& items) {
    const char* const start = stream.read_pointer();
    into_items into(items);
    const char* const past = scan_revision<Window>(start, start + stream.remaining(), into);
    if (past == nullptr) return false;
    stream.skip(Int32(past - start));
    return true;
}

// The revisions taken one after the other, each made in its issue's list, while the scan tells them.
// Each revision begins where the last one's texts end, so the scan is one chain: the read position is
// kept here and given to the stream once, as the stream's own would be stored and read back between
// every two revisions, lengthening the chain. Revisions are stored issue by issue, so each is made at
// the end of the last one's issue before it is scanned, and its items are put straight into it; one
// that names another issue is made there instead.
template <typename Window>
[[gnu::always_inline]] inline UInt32 take_each(module_data_stream& stream, UInt32 count,
                                               revision_record::stored_items& items,
                                               add_only_vector<issue_record>& issues, bool keep_texts) {
    if (stream.swaps_bytes()) return 0;
    const char* at = stream.read_pointer();
    const char* const end = at + stream.remaining();
    UInt32 taken = 0;
    try {
        if (!keep_texts || issues.empty()) {
            while (taken < count) {
                into_items into(items);
                const char* const past = scan_revision<Window>(at, end, into);
                if (past == nullptr) break;
                at = past;
                ++taken;
                issues[std::size_t(std::make_unsigned_t<Int32>(items.issue_index))].add_stored_revision(
                    items, keep_texts);
            }
        } else {
            std::size_t last = 0;
            issue_record* issue = &issues[last];
            while (taken < count) {
                revision_record::in_place into(issue->add_revision_to_fill());
                const char* const past = scan_revision<Window>(at, end, into);
                if (past == nullptr) {
                    issue->drop_revision_to_fill();
                    break;
                }
                at = past;
                ++taken;
                const std::size_t named = std::size_t(std::make_unsigned_t<Int32>(into.stored_issue_index()));
                if (named != last) [[unlikely]] {
                    items = into.items();
                    issue->drop_revision_to_fill();
                    issue = &issues[named];
                    last = named;
                    issue->add_stored_revision(items, true);
                }
            }
        }
    } catch (...) {
        // The stream past the revision that raised.
        stream.skip(Int32(at - stream.read_pointer()));
        throw;
    }
    stream.skip(Int32(at - stream.read_pointer()));
    return taken;
}

// Told once, as the module is loaded.
const bool wide_compares = byte_scan::has_wide_compares();

// The scan made whole in each, so that the wide compare is inlined where the processor is known to
// have it.
[[gnu::flatten]] bool take_narrow(module_data_stream& stream, revision_record::stored_items& items) {
    return take_scanned<narrow_window>(stream, items);
}
[[gnu::flatten, gnu::target(BYTE_SCAN_WIDE_TARGET)]] bool take_wide(module_data_stream& stream,
                                                                    revision_record::stored_items& items) {
    return take_scanned<wide_window>(stream, items);
}

// Flattened as those: the compares, the scan and the making of the revisions in one loop.
[[gnu::flatten]] UInt32 take_each_narrow(module_data_stream& stream, UInt32 count,
                                         revision_record::stored_items& items,
                                         add_only_vector<issue_record>& issues, bool keep_texts) {
    return take_each<narrow_window>(stream, count, items, issues, keep_texts);
}
[[gnu::flatten, gnu::target(BYTE_SCAN_WIDE_TARGET)]] UInt32
take_each_wide(module_data_stream& stream, UInt32 count, revision_record::stored_items& items,
               add_only_vector<issue_record>& issues, bool keep_texts) {
    return take_each<wide_window>(stream, count, items, issues, keep_texts);
}
#else
constexpr bool wide_compares = false;
#endif

#if defined(__SSE2__)
constexpr bool narrow_compares = true;
#else
constexpr bool narrow_compares = false;
#endif

const record_scan::accelerator best = wide_compares     ? record_scan::accelerator::wide
                                      : narrow_compares ? record_scan::accelerator::narrow
                                                        : record_scan::accelerator::records;

} // namespace

record_scan::accelerator record_scan::chosen() {
    return best;
}

std::vector<record_scan::accelerator> record_scan::usable() {
    std::vector<accelerator> all{accelerator::values, accelerator::records};
    if (narrow_compares) all.push_back(accelerator::narrow);
    if (wide_compares) all.push_back(accelerator::wide);
    return all;
}

const char* record_scan::name(accelerator with) {
    switch (with) {
    case accelerator::values:
        return "values";
    case accelerator::records:
        return "records";
    case accelerator::narrow:
        return "narrow";
    case accelerator::wide:
        return "wide";
    }
    return "";
}

bool record_scan::scan_revision(accelerator with, module_data_stream& stream,
                                revision_record::stored_items& items) {
#if defined(__SSE2__)
    if (stream.swaps_bytes()) return false;
    if (with == accelerator::wide && wide_compares) return take_wide(stream, items);
    if (with == accelerator::narrow || with == accelerator::wide) return take_narrow(stream, items);
#else
    (void)with;
    (void)stream;
    (void)items;
#endif
    return false;
}

UInt32 record_scan::scan_revisions(accelerator with, module_data_stream& stream, UInt32 count,
                                   revision_record::stored_items& items,
                                   add_only_vector<issue_record>& issues, bool keep_texts) {
#if defined(__SSE2__)
    if (with == accelerator::wide && wide_compares)
        return take_each_wide(stream, count, items, issues, keep_texts);
    if (with == accelerator::narrow || with == accelerator::wide)
        return take_each_narrow(stream, count, items, issues, keep_texts);
#else
    (void)with;
    (void)stream;
    (void)count;
    (void)items;
    (void)issues;
    (void)keep_texts;
#endif
    return 0;
}
