// Where a revision's stored bytes lie: its texts are held in their stored form (see revision_texts), so
// a store writes a revision by one copy of those bytes and puts its values over the room between the
// texts. Revisions loaded together lie one after the other, so a store copies many at once.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gsroot/gs_types.h"

#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"
#include "register/storage/record_bytes.h"

struct revision_span {
    // Only for a revision whose texts are stored as they are held (revision_texts::stored_as_held).
    explicit revision_span(const revision_record& revision)
        : from(revision.texts().bytes()), size(revision.texts().size()), dates(revision.texts().end(3) + 1),
          baseline_dates(revision.texts().end(7) + 1), last(revision.texts().end(8) + 1) {}

    revision_span() = default;

    const char* from = nullptr;
    // The stored bytes' size, and where the values after the texts begin: date and abandoned after the
    // fourth text, their baselines after the eighth, locked, issue index, revision index and modified
    // after the GUID.
    std::uint32_t size = 0;
    std::uint32_t dates = 0;
    std::uint32_t baseline_dates = 0;
    std::uint32_t last = 0;

    // Whether the bytes hold the revision's values already, `stored_index` as its revision index, as
    // they do when nothing before it in the register changed since it was loaded.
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

// Writes a revision whose texts are stored as held (revision_texts::stored_as_held): one copy of its
// bytes, its values put over the copy, `stored_index` as its revision index. Inline: a store writes
// each typed-in revision so.
inline void write_as_held(module_data_stream& stream, const revision_record& revision, Int32 stored_index) {
    const revision_span span(revision);
    char* to = record_bytes::append(stream, span.size);
    std::memcpy(to, span.from, span.size);
    span.put_values(to, revision, stored_index);
}
