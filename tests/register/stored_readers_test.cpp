// Every accelerator of the stored-record readers against the value-by-value read of the same bytes:
// lists of revisions and of layout links, random and at the edges (texts ending at every place of a
// 64-byte window, data ending within a window, cut anywhere in the last records, an index naming no
// issue or layout, codes held in the link and on the heap, keys out of order and twice), read as a
// list and one record at a time, with the texts kept in place and copied. Each accelerator makes the
// same records, raises the same and, but for a raise, leaves the stream where the values read does.
#include "register/storage/stored_readers.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "register/records/issue_record.h"
#include "register/records/layout_record.h"

#include "stream_bytes.h"

namespace {

using record_scan::accelerator;

// Texts of bytes that are never zero, `size` long.
std::string text_of(std::mt19937& random, std::size_t size) {
    std::string text(size, 'x');
    for (char& c : text)
        c = char(1 + random() % 255);
    return text;
}

void write_revision(module_data_stream& out, std::mt19937& random, const std::vector<std::size_t>& sizes,
                    Int32 issue_index) {
    auto flag = [&] { return random() % 2 == 0; };
    for (int i = 0; i < 4; ++i)
        out.write_string(text_of(random, sizes[std::size_t(i)]));
    out.write_int(Int32(random())).write_bool(flag());
    for (int i = 4; i < 8; ++i)
        out.write_string(text_of(random, sizes[std::size_t(i)]));
    out.write_int(Int32(random())).write_bool(flag());
    out.write_string(text_of(random, sizes[8])).write_bool(flag()).write_int(issue_index);
    out.write_int(Int32(random() % 1000)).write_bool(flag());
}

constexpr std::size_t issue_count = 3;

// A stored list of `count` revisions: texts of random sizes up to `longest`, or with `edges` sizes
// shifted from one revision to the next so that the texts end at every place of a window. Stored issue
// by issue in runs, as a store writes them, with `bad` naming an issue the list lacks.
bytes revision_list(unsigned seed, std::size_t count, std::size_t longest, bool edges,
                    std::optional<std::size_t> bad = {}) {
    std::mt19937 random(seed);
    module_data_stream out(module_data_stream::writing, 4);
    for (std::size_t n = 0; n < count; ++n) {
        std::vector<std::size_t> sizes;
        for (std::size_t i = 0; i < 9; ++i)
            sizes.push_back(edges ? (n * (i + 3)) % 71 : random() % (longest + 1));
        Int32 issue = Int32((n / 7) % issue_count);
        if (random() % 5 == 0) issue = Int32(random() % issue_count);
        if (bad && *bad == n) issue = n % 2 == 0 ? -1 : Int32(issue_count);
        write_revision(out, random, sizes, issue);
    }
    return written(out);
}

// The bytes in a handle of their own, read in place (texts kept) or copied, at most `size` of them.
struct stored_bytes {
    stored_bytes(const bytes& content, std::size_t size, bool in_place) {
        handle = BMAllocateHandle(GSSize(size), 0, 0);
        if (size != 0) std::memcpy(*handle, content.data(), size);
        if (in_place)
            stream.attach_handle_in_place(handle, true);
        else
            stream.attach_handle(handle);
    }
    ~stored_bytes() { BMKillHandle(&handle); }
    stored_bytes(const stored_bytes&) = delete;
    stored_bytes& operator=(const stored_bytes&) = delete;

    GSHandle handle = nullptr;
    module_data_stream stream{module_data_stream::reading, 4};
};

// What a read left: the records, whether it raised, the stream's state; the bytes, which texts kept
// in place are views of, live as long.
template <typename Records> struct outcome {
    std::shared_ptr<stored_bytes> source;
    Records records;
    bool raised = false;
    bool failed = false;
    Int32 remaining = 0;
};

template <typename Records>
void expect_same(const outcome<Records>& got, const outcome<Records>& values, accelerator with) {
    SCOPED_TRACE(record_scan::name(with));
    EXPECT_EQ(got.raised, values.raised);
    EXPECT_EQ(got.failed, values.failed);
    if (!values.raised) {
        EXPECT_EQ(got.remaining, values.remaining);
    }
    ASSERT_EQ(got.records.size(), values.records.size());
    for (std::size_t i = 0; i < got.records.size(); ++i)
        EXPECT_TRUE(got.records[i] == values.records[i]) << "record " << i;
}

add_only_vector<issue_record> issues() {
    add_only_vector<issue_record> list;
    for (std::size_t i = 0; i < issue_count; ++i)
        list.push_back(issue_record("I" + std::to_string(i), "", "", 0, false));
    return list;
}

outcome<add_only_vector<issue_record>> read_revision_list(const bytes& content, std::size_t size,
                                                          UInt32 count, bool in_place, accelerator with) {
    outcome<add_only_vector<issue_record>> got{std::make_shared<stored_bytes>(content, size, in_place),
                                               issues()};
    stored_bytes& stored = *got.source;
    try {
        stored_readers::read_revisions(stored.stream, count, got.records, in_place, with);
    } catch (const Archi_frame::Archi_except_badindex&) {
        got.raised = true;
    }
    got.failed = stored.stream.failed();
    got.remaining = stored.stream.remaining();
    return got;
}

// Each record on its own, until the stream fails.
outcome<std::vector<revision_record>> read_revisions_one_by_one(const bytes& content, std::size_t size,
                                                                UInt32 count, bool in_place,
                                                                accelerator with) {
    outcome<std::vector<revision_record>> got{std::make_shared<stored_bytes>(content, size, in_place), {}};
    stored_bytes& stored = *got.source;
    for (UInt32 i = 0; i < count && !stored.stream.failed(); ++i)
        got.records.emplace_back(stored.stream, with);
    got.failed = stored.stream.failed();
    got.remaining = stored.stream.remaining();
    return got;
}

void expect_revisions_read_alike(const bytes& content, std::size_t size, UInt32 count) {
    for (bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "texts kept in place" : "texts copied");
        const auto values = read_revision_list(content, size, count, in_place, accelerator::values);
        const auto each = read_revisions_one_by_one(content, size, count, in_place, accelerator::values);
        for (accelerator with : record_scan::usable()) {
            expect_same(read_revision_list(content, size, count, in_place, with), values, with);
            expect_same(read_revisions_one_by_one(content, size, count, in_place, with), each, with);
        }
    }
}

TEST(stored_readers, every_accelerator_is_offered_and_the_chosen_one_runs_here) {
    const std::vector<accelerator> usable = record_scan::usable();
    ASSERT_FALSE(usable.empty());
    EXPECT_EQ(usable.front(), accelerator::values);
    EXPECT_NE(std::find(usable.begin(), usable.end(), record_scan::chosen()), usable.end());
#if defined(__SSE2__)
    EXPECT_NE(record_scan::chosen(), accelerator::records) << "the scans are built for this processor";
#endif
    // The scans take revisions themselves, not only hand them on to the reads after them.
    const bytes content = revision_list(9, 20, 90, false);
    for (accelerator with : usable) {
        if (with != accelerator::narrow && with != accelerator::wide) continue;
        SCOPED_TRACE(record_scan::name(with));
        stored_bytes stored(content, content.size(), false);
        revision_record::stored_items items;
        EXPECT_TRUE(record_scan::scan_revision(with, stored.stream, items));
        add_only_vector<issue_record> list = issues();
        EXPECT_GT(record_scan::scan_revisions(with, stored.stream, 19, items, list, false), 10u);
    }
}

TEST(stored_readers, revisions_read_alike_with_every_accelerator) {
    struct list_case {
        const char* name;
        unsigned seed;
        std::size_t count;
        std::size_t longest;
        bool edges;
    };
    const list_case cases[] = {
        {"texts ending at every place of a window", 1, 90, 0, true},
        {"short texts", 2, 200, 8, false},
        {"texts around a window", 3, 120, 70, false},
        {"long texts", 4, 40, 300, false},
        {"empty texts only", 5, 50, 0, false},
        {"one revision", 6, 1, 20, false},
        {"none", 7, 0, 20, false},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(c.name);
        const bytes content = revision_list(c.seed, c.count, c.longest, c.edges);
        expect_revisions_read_alike(content, content.size(), UInt32(c.count));
        // A count above what the data hold.
        expect_revisions_read_alike(content, content.size(), UInt32(c.count + 2));
    }
}

TEST(stored_readers, revisions_cut_short_read_alike_with_every_accelerator) {
    const bytes content = revision_list(11, 30, 90, false);
    // Every cut through the last revisions, so the data end within a window of each accelerator.
    for (std::size_t cut = 1; cut < 400 && cut < content.size(); cut += cut < 80 ? 1 : 7) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        expect_revisions_read_alike(content, content.size() - cut, 30);
    }
}

TEST(stored_readers, a_revision_naming_no_issue_raises_alike_with_every_accelerator) {
    for (std::size_t bad : {std::size_t(0), std::size_t(5), std::size_t(13), std::size_t(39)}) {
        SCOPED_TRACE("bad revision " + std::to_string(bad));
        const bytes content = revision_list(21 + unsigned(bad), 40, 60, false, bad);
        expect_revisions_read_alike(content, content.size(), 40);
    }
}

// --- Layout links. ---

constexpr std::size_t layout_count = 4;

// A stored list of `count` links in runs per layout, each layout's keys mostly rising: codes none,
// held in the link, and longer than it holds; some keys falling back or twice, and `bad` naming a layout
// the list lacks.
bytes link_list(unsigned seed, std::size_t count, std::optional<std::size_t> bad = {}) {
    std::mt19937 random(seed);
    module_data_stream out(module_data_stream::writing, 4);
    Int32 layout = 0;
    Int32 issue = 0;
    Int32 revision = 0;
    for (std::size_t n = 0; n < count; ++n) {
        if (random() % 6 == 0) {
            layout = Int32(random() % layout_count);
            issue = 0;
            revision = 0;
        }
        const unsigned step = random() % 10;
        if (step == 0)
            revision -= 2;
        else if (step == 1)
            ++issue;
        else if (step != 2)
            ++revision;
        const std::size_t code = random() % 3 == 0 ? 0 : random() % (link_code::inline_capacity + 10);
        out.write_int(bad && *bad == n ? (n % 2 == 0 ? -1 : Int32(layout_count)) : layout);
        out.write_int(issue).write_int(Int32(random() % 3) - 1).write_int(revision);
        out.write_string(text_of(random, code));
        out.write_bool(random() % 2 == 0).write_bool(random() % 2 == 0).write_bool(random() % 2 == 0);
    }
    return written(out);
}

// What can go wrong in a list stored in order.
enum class flaw { none, bad_layout, key_falls, key_twice };

// A stored list as a store writes it: layout after layout, each layout's keys rising, codes none, held
// in the link and longer than it holds; at link `at` the flaw.
bytes ordered_link_list(unsigned seed, std::size_t count, flaw what = flaw::none, std::size_t at = 0) {
    std::mt19937 random(seed);
    module_data_stream out(module_data_stream::writing, 4);
    const std::size_t per_layout = count / layout_count + 1;
    for (std::size_t n = 0; n < count; ++n) {
        Int32 layout = Int32(n / per_layout);
        Int32 revision = Int32(n % per_layout) * 2;
        if (n == at && what == flaw::bad_layout) layout = n % 2 == 0 ? -1 : Int32(layout_count);
        if (n == at && what == flaw::key_falls) revision -= 3;
        if (n == at && what == flaw::key_twice) revision -= 2;
        const std::size_t code = n % 4 == 0 ? 0 : random() % (link_code::inline_capacity + 10);
        out.write_int(layout).write_int(Int32(n % per_layout / 8)).write_int(Int32(random() % 3) - 1);
        out.write_int(revision);
        out.write_string(text_of(random, code));
        out.write_bool(random() % 2 == 0).write_bool(random() % 2 == 0).write_bool(random() % 2 == 0);
    }
    return written(out);
}

add_only_vector<layout_record> layouts() {
    add_only_vector<layout_record> list;
    for (std::size_t i = 0; i < layout_count; ++i)
        list.push_back(layout_record(nullptr, "L" + std::to_string(i)));
    return list;
}

outcome<add_only_vector<layout_record>> read_link_list(const bytes& content, std::size_t size, UInt32 count,
                                                       accelerator with) {
    outcome<add_only_vector<layout_record>> got{std::make_shared<stored_bytes>(content, size, false),
                                                layouts()};
    stored_bytes& stored = *got.source;
    try {
        stored_readers::read_links(stored.stream, count, got.records, with);
    } catch (const Archi_frame::Archi_except_badindex&) {
        got.raised = true;
    }
    got.failed = stored.stream.failed();
    got.remaining = stored.stream.remaining();
    return got;
}

outcome<std::vector<layout_revision>> read_links_one_by_one(const bytes& content, std::size_t size,
                                                            UInt32 count, accelerator with) {
    outcome<std::vector<layout_revision>> got{std::make_shared<stored_bytes>(content, size, false), {}};
    stored_bytes& stored = *got.source;
    for (UInt32 i = 0; i < count && !stored.stream.failed(); ++i)
        got.records.emplace_back(stored.stream, with);
    got.failed = stored.stream.failed();
    got.remaining = stored.stream.remaining();
    return got;
}

void expect_links_read_alike(const bytes& content, std::size_t size, UInt32 count) {
    const auto values = read_link_list(content, size, count, accelerator::values);
    const auto each = read_links_one_by_one(content, size, count, accelerator::values);
    for (accelerator with : record_scan::usable()) {
        expect_same(read_link_list(content, size, count, with), values, with);
        expect_same(read_links_one_by_one(content, size, count, with), each, with);
    }
}

TEST(stored_readers, links_read_alike_with_every_accelerator) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::size_t count = seed == 1 ? 0 : seed == 2 ? 1 : 40 * seed;
        const bytes content = link_list(seed, count);
        expect_links_read_alike(content, content.size(), UInt32(count));
        expect_links_read_alike(content, content.size(), UInt32(count + 1));
    }
}

TEST(stored_readers, links_cut_short_read_alike_with_every_accelerator) {
    const bytes content = link_list(31, 60);
    for (std::size_t cut = 1; cut < 120 && cut < content.size(); ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        expect_links_read_alike(content, content.size() - cut, 60);
    }
}

TEST(stored_readers, a_link_naming_no_layout_raises_alike_with_every_accelerator) {
    for (std::size_t bad : {std::size_t(0), std::size_t(7), std::size_t(59)}) {
        SCOPED_TRACE("bad link " + std::to_string(bad));
        const bytes content = link_list(41 + unsigned(bad), 60, bad);
        expect_links_read_alike(content, content.size(), 60);
    }
}

// Links stored in order are read in one walk, which takes back what it made wherever it cannot go on:
// a list read whole, run past, cut anywhere in its last links, and flawed in its first, a middle and
// its last run.
TEST(stored_readers, links_stored_in_order_read_alike_with_every_accelerator) {
    for (std::size_t count : {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(90)}) {
        SCOPED_TRACE("count " + std::to_string(count));
        const bytes content = ordered_link_list(unsigned(count) + 3, count);
        expect_links_read_alike(content, content.size(), UInt32(count));
        expect_links_read_alike(content, content.size(), UInt32(count + 1));
    }
    const bytes content = ordered_link_list(5, 60);
    for (std::size_t cut = 1; cut < 120; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        expect_links_read_alike(content, content.size() - cut, 60);
    }
    for (flaw what : {flaw::bad_layout, flaw::key_falls, flaw::key_twice})
        for (std::size_t at : {std::size_t(0), std::size_t(3), std::size_t(33), std::size_t(59)}) {
            SCOPED_TRACE("flaw " + std::to_string(int(what)) + " at " + std::to_string(at));
            const bytes flawed = ordered_link_list(7, 60, what, at);
            expect_links_read_alike(flawed, flawed.size(), 60);
        }
}

// A layout holding links already takes the stored ones after them, or among them where a key is lower.
TEST(stored_readers, links_read_into_layouts_holding_links_read_alike_with_every_accelerator) {
    const bytes content = ordered_link_list(9, 40);
    for (Int32 held_revision : {-1, 5, 1000}) {
        SCOPED_TRACE("held revision " + std::to_string(held_revision));
        auto read = [&](accelerator with) {
            outcome<add_only_vector<layout_record>> got{
                std::make_shared<stored_bytes>(content, content.size(), false), layouts()};
            for (layout_record& layout : got.records)
                layout.add_link(layout_revision(layout.index(), 0, held_revision));
            stored_readers::read_links(got.source->stream, 40, got.records, with);
            got.failed = got.source->stream.failed();
            got.remaining = got.source->stream.remaining();
            return got;
        };
        const auto values = read(accelerator::values);
        for (accelerator with : record_scan::usable())
            expect_same(read(with), values, with);
    }
}

} // namespace
