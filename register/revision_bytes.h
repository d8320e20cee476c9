// A revision's stored bytes written straight into a stream's memory, on the two common paths of a
// store: a revision loaded and not edited since, whose bytes are copied where they lie (revision_span),
// and one whose texts are all short (put_short_texts). A store takes one of them for every revision, so
// neither tests anything per text.
#pragma once

#include "database/memo_stream.h"
#include "platform/gsroot/gs_types.h"
#include "register/revision_record.h"
#include "register/stored_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Where a loaded revision's stored bytes lie. A revision whose texts are views lying one after the other
// in the bytes it was loaded from, the values between them a fixed number of bytes, lies there as a
// stream stores it: it is written by one copy of those bytes, its values put over theirs, which may
// have changed. Revisions loaded together lie one after the other, so a store copies many at once.
struct revision_span {
    const char* from = nullptr;
    // The stored bytes' size, and where the values after the texts begin: date and abandoned after the
    // fourth text, their baselines after the eighth, locked, issue index, revision index and modified
    // after the GUID.
    std::uint32_t size = 0;
    std::uint32_t dates = 0;
    std::uint32_t baseline_dates = 0;
    std::uint32_t last = 0;

    // False when the texts do not lie so (one typed in, or read from elsewhere); the span is then of
    // no use. Told without a test per text: a store takes it for every revision.
    bool take(const revision_record& revision) {
        from = revision.description().data();
        // Addresses as numbers, so that texts that do not lie so make no pointer beyond the bytes.
        const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from);
        std::size_t next = 0;
        std::uint64_t checks = 0;
        auto follows = [&](const stored_text& text, std::size_t values_after) {
            std::size_t text_size;
            checks |= text.view_bits_at(reinterpret_cast<const char*>(start + next), text_size);
            const std::size_t values = next + text_size + 1;
            next = values + values_after;
            return std::uint32_t(values);
        };
        follows(revision.description(), 0);
        follows(revision.notes(), 0);
        follows(revision.drawn(), 0);
        dates = follows(revision.approved(), 5);
        follows(revision.baseline_description(), 0);
        follows(revision.baseline_notes(), 0);
        follows(revision.baseline_drawn(), 0);
        baseline_dates = follows(revision.baseline_approved(), 5);
        last = follows(revision.guid(), 10);
        size = std::uint32_t(next);
        return stored_text::short_views(checks);
    }

    // Whether the bytes hold the revision's values already, `stored_index` as its revision index, as
    // they do when nothing before it in the register changed since it was loaded. Only for a span
    // taken.
    bool holds_values(const revision_record& revision, Int32 stored_index) const {
        auto int_at = [&](std::uint32_t at) {
            Int32 value;
            std::memcpy(&value, from + at, sizeof value);
            return std::uint32_t(value);
        };
        auto flag_at = [&](std::uint32_t at) { return std::uint32_t(static_cast<unsigned char>(from[at])); };
        const std::uint32_t differs =
            (int_at(dates) ^ revision.date()) | (flag_at(dates + 4) ^ std::uint32_t(revision.abandoned())) |
            (int_at(baseline_dates) ^ revision.baseline_date()) |
            (flag_at(baseline_dates + 4) ^ std::uint32_t(revision.baseline_abandoned())) |
            (flag_at(last) ^ std::uint32_t(revision.locked())) |
            (int_at(last + 1) ^ std::uint32_t(revision.issue_index())) |
            (int_at(last + 5) ^ std::uint32_t(stored_index)) |
            (flag_at(last + 9) ^ std::uint32_t(revision.modified()));
        return differs == 0;
    }

    // The revision's values over its copied bytes at `to`, `stored_index` in place of its revision
    // index.
    void put_values(char* to, const revision_record& revision, Int32 stored_index) const {
        auto put_int = [](char* at, Int32 value) { std::memcpy(at, &value, sizeof value); };
        put_int(to + dates, Int32(revision.date()));
        to[dates + 4] = revision.abandoned() ? 1 : 0;
        put_int(to + baseline_dates, Int32(revision.baseline_date()));
        to[baseline_dates + 4] = revision.baseline_abandoned() ? 1 : 0;
        to[last] = revision.locked() ? 1 : 0;
        put_int(to + last + 1, revision.issue_index());
        put_int(to + last + 5, stored_index);
        to[last + 9] = revision.modified() ? 1 : 0;
    }
};

namespace revision_bytes {

// A short text without a zero byte inside: its bytes and zero byte at `at`; past them answered.
[[gnu::always_inline]] inline char* put_short(char* at, const stored_text& text) {
    const std::size_t size = text.short_size_bits();
    memo_stream::copy_text(at, text.data(), size + 1);
    return at + size + 1;
}

[[gnu::always_inline]] inline char* put_int(char* at, Int32 value) {
    std::memcpy(at, &value, sizeof value);
    return at + sizeof value;
}

// What `of` answers for each of the revision's nine texts, in the order they are stored.
template <typename Of> [[gnu::always_inline]] inline auto of_stored_texts(const revision_record& revision, Of of) {
    return std::array{of(revision.description()),          of(revision.notes()),
                      of(revision.drawn()),                of(revision.approved()),
                      of(revision.baseline_description()), of(revision.baseline_notes()),
                      of(revision.baseline_drawn()),       of(revision.baseline_approved()),
                      of(revision.guid())};
}

// The stored size of a revision whose texts are all short without a zero byte inside, as typed-in
// texts are, told from their words alone; 0 when a text is not so.
[[gnu::always_inline]] inline std::size_t short_texts_size(const revision_record& revision) {
    const auto sizes =
        of_stored_texts(revision, [](const stored_text& text) { return text.short_size_bits(); });
    const std::size_t all = ((sizes[0] | sizes[1]) | (sizes[2] | sizes[3])) |
                            ((sizes[4] | sizes[5]) | (sizes[6] | sizes[7])) | sizes[8];
    if (!stored_text::short_stored(all)) return 0;
    // Each text with its zero byte; four int32 and four flags beside them.
    return ((sizes[0] + sizes[1]) + (sizes[2] + sizes[3])) + ((sizes[4] + sizes[5]) + (sizes[6] + sizes[7])) +
           sizes[8] + 9 + 4 * 4 + 4;
}

// Such a revision's stored bytes at `at`, `stored_index` in place of its revision index; past them
// answered.
[[gnu::always_inline]] inline char* put_short_texts(char* at, const revision_record& revision,
                                                    Int32 stored_index) {
    at = put_short(at, revision.description());
    at = put_short(at, revision.notes());
    at = put_short(at, revision.drawn());
    at = put_short(at, revision.approved());
    at = put_int(at, Int32(revision.date()));
    *at++ = revision.abandoned() ? 1 : 0;
    at = put_short(at, revision.baseline_description());
    at = put_short(at, revision.baseline_notes());
    at = put_short(at, revision.baseline_drawn());
    at = put_short(at, revision.baseline_approved());
    at = put_int(at, Int32(revision.baseline_date()));
    *at++ = revision.baseline_abandoned() ? 1 : 0;
    at = put_short(at, revision.guid());
    *at++ = revision.locked() ? 1 : 0;
    at = put_int(at, revision.issue_index());
    at = put_int(at, stored_index);
    *at = revision.modified() ? 1 : 0;
    return at + 1;
}

} // namespace revision_bytes
