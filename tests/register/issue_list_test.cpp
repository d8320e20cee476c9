// The issue timeline: adding an issue with each answer to the unreleased-revisions question, the
// initial issue, and taking the latest issue back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/records/folioset.h"
#include "register/records/register_texts.h"

#include "tests/support/register_double.h"

#include "register_fixture.h"

namespace {

class asking_services : public scripted_services {
public:
    Int32 ask_unreleased_revisions() override {
        // Counts first, then leaves the answer to the base class, so tests script it through
        // unreleased_answer.
        ++asked;
        return scripted_services::ask_unreleased_revisions();
    }
    int asked = 0;
};

class issue_list_test : public register_test {
protected:
    // The base setup runs first, so the counting double is the one in place when the test body
    // starts.
    void SetUp() override {
        register_test::SetUp();
        test_support::put_register_double(asking);
    }

    // Issue I0 and layouts L0 and L1 with revisions
    //   r0 unreleased on L0,
    //   r1 released on L0 and L1,
    //   r2 released on L0 and unreleased on L1 (partly released),
    //   r3 deleted, unreleased on L1,
    //   r4 locked with no layouts left (released, then rolled back on every layout but kept locked).
    void build_first_issue() {
        // The single release in the middle splits the links: the three made before it are
        // released, the three after it stay unreleased. Moving a link across that line changes
        // which case its revision stands for.
        issue_record& first = add_issue("I0");
        for (int i = 0; i < 5; ++i)
            first.new_revision();
        add_layout("L0");
        add_layout("L1");
        layout_record& l0 = reg().layouts(0);
        layout_record& l1 = reg().layouts(1);
        l0.link_revision(revision(0, 1));
        l1.link_revision(revision(0, 1));
        l0.link_revision(revision(0, 2));
        first.add_release().add_layouts({0, 1});
        l0.link_revision(revision(0, 0));
        l1.link_revision(revision(0, 2));
        l1.link_revision(revision(0, 3));
        revision(0, 3).set_abandoned(true);
        // r4 is locked directly, with no link on either layout, so its lock can't be derived from
        // a released link.
        revision(0, 4).lock();
        // Recorded last and from empty, because the table test rebuilds the issue for every row
        // and adding an issue can change the GUIDs of old revisions.
        guids.clear();
        for (const revision_record& revision : first.revisions())
            guids.push_back(revision.guid().str());
    }

    // Looks the revision up afresh on every call, so it holds after the register is replaced or an
    // issue is added.
    revision_record& revision(Int32 issue, Int32 r) { return reg().revisions(reg().phases(issue), r); }

    asking_services asking;
    std::vector<std::string> guids; // of I0's revisions before the new issue
};

TEST_F(issue_list_test, the_first_issue_is_appended_without_a_question) {
    EXPECT_TRUE(reg().add_issue("A", "First", "JS", 1234, true));
    ASSERT_EQ(reg().issue_count(), 1);
    const issue_record& issue = reg().phases(0);
    EXPECT_EQ(issue.index(), 0);
    EXPECT_EQ(issue.code(), "A");
    EXPECT_EQ(issue.description(), "First");
    EXPECT_EQ(issue.creator(), "JS");
    EXPECT_EQ(issue.date(), 1234u);
    EXPECT_TRUE(issue.group_by_release());
    // Alignment is off for an issue added this way, while ensure_initial_issue is expected to turn
    // it on.
    EXPECT_FALSE(issue.align_revision_numbers());
    EXPECT_TRUE(issue.revisions().empty());
    EXPECT_EQ(asking.asked, 0);
}

TEST_F(issue_list_test, each_answer_to_the_unreleased_revisions_question) {
    // Answers 0 and 1 add the issue and differ only in what happens to r2; 2 and -1 must both
    // leave the register as it was.
    struct row {
        const char* name;
        Int32 answer;
        bool added;
        bool partly_released_copied;
    };
    const row rows[] = {
        {"move and copy", 0, true, true},
        {"move only", 1, true, false},
        {"cancel", 2, false, false},
        {"closed any other way", -1, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        *folioset::instance() = folioset();
        // The register has just been replaced by an empty one, so no row sees the issues or links
        // of the row before.
        build_first_issue();
        asking.asked = 0;
        asking.unreleased_answer = r.answer;
        // Copies by value, taken after the build and before the call, so a refused addition can be
        // compared with the full earlier state.
        const std::vector<issue_record> issues_before(reg().issue_list().begin(), reg().issue_list().end());
        const std::vector<layout_record> layouts_before = copy_layout_list(reg().layout_list(false));

        EXPECT_EQ(reg().add_issue("B", "Second", "JS", 99, false), r.added);
        // r0 and r2 both have unreleased links, yet one question covers them.
        EXPECT_EQ(asking.asked, 1);
        // After a refusal there is no second issue, so the checks below, which read phases(1),
        // must be skipped.
        if (!r.added) {
            EXPECT_EQ(std::vector<issue_record>(reg().issue_list().begin(), reg().issue_list().end()),
                      issues_before);
            EXPECT_EQ(copy_layout_list(reg().layout_list(false)), layouts_before);
            continue;
        }
        ASSERT_EQ(reg().issue_count(), 2);
        EXPECT_EQ(reg().phases(1).index(), 1);

        // r0 moved: the copy keeps the GUID and L0's link, the old one is abandoned.
        const auto& moved_into = reg().phases(1).revisions();
        // Answer 0 gives r0 and r2 in that order, answer 1 gives r0 alone. The locked r1 and r4
        // and the deleted r3 are not carried in either case.
        ASSERT_EQ(moved_into.size(), r.partly_released_copied ? 2u : 1u);
        const revision_record& moved = moved_into[0];
        EXPECT_EQ(moved.guid(), guids[0]);
        EXPECT_FALSE(moved.locked());
        EXPECT_TRUE(moved.modified());
        EXPECT_EQ(revision(0, 0).guid(), guids[0] + "-Abandoned");
        EXPECT_TRUE(revision(0, 0).abandoned());
        // The old record has given up its GUID, so L0 must no longer find a link for it; the link
        // now belongs to the moved revision.
        EXPECT_EQ(reg().layouts(0).link_of_revision(revision(0, 0)), nullptr);
        ASSERT_NE(reg().layouts(0).link_of_revision(moved), nullptr);
        EXPECT_FALSE(reg().layouts(0).link_of_revision(moved)->is_deleted());

        // r2, partly released: copied forward with its GUID, or left behind.
        if (r.partly_released_copied) {
            const revision_record& copy = moved_into[1];
            EXPECT_EQ(copy.guid(), guids[2]);
            EXPECT_FALSE(copy.locked());
            // The old r2 must take another GUID, or two revisions would share one. Its exact text
            // is left open here.
            EXPECT_NE(revision(0, 2).guid(), guids[2]);
            // When r2 is copied, L1 holds a live link for the copy, while the old r2's link there
            // is marked deleted, as checked below.
            EXPECT_FALSE(reg().layouts(1).link_of_revision(copy)->is_deleted());
        } else {
            EXPECT_EQ(revision(0, 2).guid(), guids[2]);
        }
        // Either way the older issue keeps what it released, locked, and its unreleased links are gone.
        for (Int32 i : {1, 2, 4}) {
            SCOPED_TRACE("r" + std::to_string(i));
            EXPECT_TRUE(revision(0, i).locked());
        }
        EXPECT_TRUE(revision(0, 3).abandoned());
        // r3 is the exception: being deleted, it stays behind without becoming locked.
        EXPECT_FALSE(revision(0, 3).locked());
        EXPECT_TRUE(reg().layouts(0).link_of_revision(revision(0, 2))->is_released());
        EXPECT_TRUE(reg().layouts(1).link_of_revision(revision(0, 2))->is_deleted());
        EXPECT_TRUE(reg().layouts(1).link_of_revision(revision(0, 3))->is_deleted());
        EXPECT_TRUE(reg().layouts(1).link_of_revision(revision(0, 1))->is_released());
    }
}

TEST_F(issue_list_test, nothing_is_asked_when_every_older_revision_is_released) {
    issue_record& first = add_issue("I0");
    first.new_revision();
    first.new_revision().set_abandoned(true);
    // Linked before the release and therefore released; the deleted revision is linked after it,
    // so its link stays open without raising the question.
    add_layout("L0").link_revision(first.revisions()[0]);
    first.add_release().add_layouts({0});
    reg().layouts(0).link_revision(first.revisions()[1]);

    EXPECT_TRUE(reg().add_issue("B", "Second", "JS", 99, false));
    EXPECT_EQ(asking.asked, 0);
    EXPECT_EQ(reg().issue_count(), 2);
    EXPECT_TRUE(reg().phases(1).revisions().empty());
    // Nothing else changes, not even the deleted revision's unreleased link.
    EXPECT_FALSE(reg().layouts(0).link_of_revision(reg().phases(0).revisions()[1])->is_deleted());
}

TEST_F(issue_list_test, carrying_forward_moves_only_unlocked_revisions_of_older_issues) {
    issue_record& only = add_issue("I0");
    only.new_revision();
    // With a single issue there is no later one to carry to, so the revision must stay where it
    // is.
    reg().carry_forward_revisions();
    EXPECT_EQ(reg().phases(0).revisions().size(), 1u);

    add_issue("I1").new_revision();
    reg().phases(0).new_revision().lock();
    reg().carry_forward_revisions();
    // I1 keeps its own revision and gains I0's unlocked one; I0's locked one stays.
    ASSERT_EQ(reg().phases(1).revisions().size(), 2u);
    // I1's own revision stays at index 0 and the carried one is appended at index 1. The old
    // record's GUID is the carried one's plus the suffix, which shows that the original GUID moved
    // along.
    EXPECT_EQ(reg().phases(1).revisions()[1].guid().str() + "-Abandoned",
              reg().phases(0).revisions()[0].guid());
    EXPECT_FALSE(reg().phases(0).revisions()[1].abandoned());
}

TEST_F(issue_list_test, the_initial_issue_is_made_once_and_numbers_from_a) {
    // The baseline is taken before the initial issue is made, so the modified() check below speaks
    // for changes that came after it.
    add_layout("L0").commit_baseline();
    reg().set_base_code("7");
    reg().ensure_initial_issue();
    ASSERT_EQ(reg().issue_count(), 1);
    const issue_record& issue = reg().phases(0);
    EXPECT_EQ(issue.code(), "A");
    EXPECT_EQ(issue.description(), "Initial Issue");
    EXPECT_EQ(issue.creator(), "System Created");
    EXPECT_EQ(issue.date(), UInt32(fixed_time));
    EXPECT_FALSE(issue.group_by_release());
    EXPECT_TRUE(issue.align_revision_numbers());
    EXPECT_EQ(issue.number_revisions_from(), "A");
    EXPECT_EQ(reg().base_code(), "A");
    EXPECT_EQ(reg().layouts(0).base_code(), "A");
    EXPECT_TRUE(reg().layouts(0).modified());

    // The new description would be lost if the second call rewrote the existing issue instead of
    // leaving it alone.
    reg().phases(0).set_description("Renamed");
    reg().ensure_initial_issue();
    EXPECT_EQ(reg().issue_count(), 1);
    EXPECT_EQ(reg().phases(0).description(), "Renamed");
    EXPECT_EQ(asking.asked, 0);
}

TEST_F(issue_list_test, a_german_user_gets_the_german_initial_issue) {
    // Set before the call, since the issue stores its texts when it is made; a later change of
    // language would come too late.
    language_offset = 100;
    reg().ensure_initial_issue();
    EXPECT_EQ(reg().phases(0).code(), "A");
    // The umlaut is expected as the single byte E4, not as a two-byte UTF-8 sequence.
    EXPECT_EQ(reg().phases(0).description(), "anf\xE4ngliche Ausgabe");
    EXPECT_EQ(reg().phases(0).creator(), "System erschaffen");
}

TEST_F(issue_list_test, taking_the_latest_issue_back) {
    EXPECT_FALSE(reg().delete_latest_issue());

    for (const char* code : {"I0", "I1", "I2"}) {
        add_issue(code).new_revision();
    }
    // I1 alone gets a numbering start, so the base code shows which remaining issue was consulted.
    reg().phases(1).set_numbering_start("5");
    layout_record& layout = add_layout("L0");
    for (Int32 i = 0; i < 3; ++i)
        layout.link_revision(reg().phases(i).revisions()[0]);
    // I2's release is added before I0's, so the entry to drop first is not the one added last.
    reg().phases(2).add_release().add_layouts({0});
    reg().phases(0).add_release().add_layouts({0});
    reg().set_base_code("Q");

    struct row {
        const char* name;
        Int32 issues_left;
        const char* base_code;
    };
    // The rows build on each other: the list shrinks from three issues to two, one and none, so
    // their order matters.
    const row rows[] = {
        {"the check-point issue gives the base code", 2, "5"},
        // I0 was never aligned: it has no numbering start to give.
        {"a check-point issue without a numbering start leaves A", 1, "A"},
        {"the only issue leaves A", 0, "A"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Reset for every row, because the last two both expect "A" and the second result could
        // otherwise be left over from the first.
        reg().set_base_code("Q");
        EXPECT_TRUE(reg().delete_latest_issue());
        ASSERT_EQ(reg().issue_count(), r.issues_left);
        for (Int32 i = 0; i < r.issues_left; ++i) {
            EXPECT_EQ(reg().phases(i).index(), i);
            EXPECT_EQ(reg().phases(i).revisions().size(), 1u);
        }
        EXPECT_EQ(reg().base_code(), r.base_code);
        // Links and release entries refer to issues by index, so one at or beyond the new count
        // would point to an issue that is gone.
        for (const layout_revision* link : layout.revision_links())
            EXPECT_LT(link->issue_index(), r.issues_left);
        for (const layout_release* entry : layout.layout_releases())
            EXPECT_LT(entry->issue_index(), r.issues_left);
        // Guards against dropping too much: L0 had one link per issue, so 2, 1 and 0 links must
        // remain.
        EXPECT_EQ(layout.revision_links().size(), std::size_t(r.issues_left));
    }
    // The list is empty again, so a further call must report failure just as it did at the start.
    EXPECT_FALSE(reg().delete_latest_issue());
}

} // namespace
