// The load's scans of stored revisions, sixteen and 64 bytes at a time: for texts of every length
// across the 64-byte windows, both find the same ends and values as the bytes hold, and both leave
// revisions too near the end of the data to the value-by-value read; the loops that make a list's
// revisions in their issues as they scan make each as its bytes hold, whether it follows one of its own
// issue or of another, leave no issue a revision for those they stop at, and stop at a revision naming
// no issue.
#include "register/issue_record.h"
#include "register/revision_scan.h"
#include "stream_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct written_revision {
    std::vector<std::string> texts;
    Int32 date;
    Int32 issue_index;
    Int32 revision_index;
};

void write(module_data_stream& out, const written_revision& r) {
    for (int i = 0; i < 4; ++i)
        out.write_string(r.texts[std::size_t(i)]);
    out.write_int(r.date).write_bool(true);
    for (int i = 4; i < 8; ++i)
        out.write_string(r.texts[std::size_t(i)]);
    out.write_int(r.date + 1).write_bool(false);
    out.write_string(r.texts[8]).write_bool(true).write_int(r.issue_index).write_int(r.revision_index);
    out.write_bool(false);
}

// Revisions whose texts take every length up to past a window, each text's length shifted from the
// last revision's so that the ends fall at every place of a window.
std::vector<written_revision> revisions() {
    std::vector<written_revision> list;
    for (int n = 0; n < 90; ++n) {
        // Stored issue by issue, as a store writes them, in runs of a few each.
        written_revision r{{}, 1300000000 + n, (n / 7) % 3, n};
        for (int i = 0; i < 9; ++i)
            r.texts.push_back(std::string(std::size_t((n * (i + 3)) % 71), char('a' + i)));
        list.push_back(r);
    }
    return list;
}

using take = bool (*)(module_data_stream&, revision_record::stored_items&);

bytes stored_list(const std::vector<written_revision>& list) {
    module_data_stream out(module_data_stream::writing, 4);
    for (const written_revision& r : list)
        write(out, r);
    return written(out);
}

void expect_scan_reads(take scan) {
    const std::vector<written_revision> list = revisions();
    const bytes stored = stored_list(list);
    auto in = reader(stored, 4);
    std::size_t taken = 0;
    for (const written_revision& r : list) {
        SCOPED_TRACE(r.revision_index);
        const Int32 left = in->remaining();
        revision_record::stored_items items;
        if (!scan(*in, items)) {
            // Only a revision within a window of the end is left to the value-by-value read.
            EXPECT_LT(left, 64 + 9 * 71 + 20);
            EXPECT_EQ(in->remaining(), left);
            revision_record skipped(*in);
            EXPECT_EQ(skipped.guid(), r.texts[8]);
            continue;
        }
        ++taken;
        std::uint32_t at = 0;
        for (int i = 0; i < 9; ++i) {
            at += std::uint32_t(r.texts[std::size_t(i)].size());
            EXPECT_EQ(items.ends[i], at) << "text " << i;
            at += 1 + revision_texts::values_after(i);
        }
        EXPECT_EQ(in->remaining(), left - Int32(at));
        EXPECT_EQ(items.date, r.date);
        EXPECT_EQ(items.baseline_date, r.date + 1);
        EXPECT_TRUE(items.abandoned);
        EXPECT_FALSE(items.baseline_abandoned);
        EXPECT_TRUE(items.locked);
        EXPECT_FALSE(items.modified);
        EXPECT_EQ(items.issue_index, r.issue_index);
        EXPECT_EQ(items.revision_index, r.revision_index);
    }
    EXPECT_GT(taken, list.size() - 3);
    EXPECT_EQ(in->remaining(), 0);
}

TEST(revision_scan, sixteen_byte_compares_read_every_revision_as_stored) {
    expect_scan_reads(revision_scan::take_narrow);
}

TEST(revision_scan, sixty_four_byte_compares_read_every_revision_as_stored) {
    if (!revision_scan::has_wide_compares()) GTEST_SKIP() << "the processor has no 64-byte compares";
    expect_scan_reads(revision_scan::take_wide);
}

using take_into = UInt32 (*)(module_data_stream&, UInt32, revision_record::stored_items&,
                             add_only_vector<issue_record>&, bool);

add_only_vector<issue_record> three_issues() {
    add_only_vector<issue_record> issues;
    for (const char* code : {"I0", "I1", "I2"})
        issues.push_back(issue_record(code, "", "", 0, false));
    return issues;
}

void expect_loop_makes(take_into loop) {
    std::vector<written_revision> list = revisions();
    const bytes stored = stored_list(list);
    add_only_vector<issue_record> issues = three_issues();
    auto in = reader(stored, 4);
    revision_record::stored_items items;
    const UInt32 taken = loop(*in, UInt32(list.size()), items, issues, true);
    EXPECT_GT(taken, list.size() - 3);
    EXPECT_LT(taken, list.size()) << "the last revisions lie within a window of the end";
    std::vector<std::size_t> seen(3);
    for (UInt32 n = 0; n < taken; ++n) {
        SCOPED_TRACE(n);
        const written_revision& r = list[n];
        const std::size_t issue = std::size_t(r.issue_index);
        ASSERT_LT(seen[issue], issues[issue].revisions().size());
        const revision_record& made = issues[issue].revisions()[seen[issue]];
        EXPECT_EQ(made.revision_index(), Int32(seen[issue]++));
        EXPECT_EQ(made.description().str(), r.texts[0]);
        EXPECT_EQ(made.baseline_approved().str(), r.texts[7]);
        EXPECT_EQ(made.guid().str(), r.texts[8]);
        EXPECT_EQ(made.date(), UInt32(r.date));
        EXPECT_TRUE(made.locked());
    }
    // No issue keeps a revision for those the scan left, and what is left is where the next one begins.
    EXPECT_EQ(issues[0].revisions().size() + issues[1].revisions().size() + issues[2].revisions().size(),
              taken);
    revision_record next(*in);
    EXPECT_EQ(next.guid().str(), list[taken].texts[8]);

    // A revision naming no issue raises, those before it made, the stream past it.
    list[5].issue_index = 7;
    list[3].issue_index = 2;
    const bytes bad_stored = stored_list(list);
    add_only_vector<issue_record> few = three_issues();
    auto bad_in = reader(bad_stored, 4);
    EXPECT_THROW(loop(*bad_in, UInt32(list.size()), items, few, true), Archi_frame::Archi_except_badindex);
    EXPECT_EQ(few[0].revisions().size() + few[1].revisions().size() + few[2].revisions().size(), 5u);
    EXPECT_EQ(revision_record(*bad_in).guid().str(), list[6].texts[8]);
}

TEST(revision_scan, the_narrow_loop_makes_each_revision_in_its_issue) {
    expect_loop_makes(revision_scan::take_into_issues_narrow);
}

TEST(revision_scan, the_wide_loop_makes_each_revision_in_its_issue) {
    if (!revision_scan::has_wide_compares()) GTEST_SKIP() << "the processor has no 64-byte compares";
    expect_loop_makes(revision_scan::take_into_issues_wide);
}

} // namespace
