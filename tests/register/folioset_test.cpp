/*
 * Checks that the register stays consistent while its contents are stored, released, rolled back
 * and carried into a new issue. The tests share one register, reached through reg(), which some of
 * them reset by assigning a new folioset to the instance. Issues own revisions and releases, while
 * layouts hold links that name a revision by indexes, so the tests create issues and revisions
 * first, then link them, then release. Adding layouts to a release locks the linked revisions and
 * moves the layout's code on. For storage, collect calls copy the owned records into flat lists
 * and distribute calls hand them back.
 */
#include "register/records/folioset.h"

#include <functional>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "register/records/revision_code.h"

#include "register_fixture.h"

namespace {

class folioset_test : public register_test {};

TEST_F(folioset_test, a_fresh_register_is_empty) {
    EXPECT_EQ(reg().base_code(), "A");
    EXPECT_EQ(reg().name_format(), layout_name_format(1, 1, 1));
    EXPECT_EQ(reg().issue_count(), 0);
    EXPECT_TRUE(reg().layout_list(false).empty());
    EXPECT_FALSE(reg().is_sent());
    EXPECT_FALSE(reg().has_form_view());
    reg().mark_sent();
    EXPECT_TRUE(reg().is_sent());
    EXPECT_EQ(folioset::instance(), folioset::instance());
}

TEST_F(folioset_test, accessors_name_themselves_for_a_bad_index) {
    // The register gets one of everything except layouts, so the first index past the end is 1,
    // and 2 for layouts.
    issue_record& issue = add_issue("I1");
    issue.add_release();
    issue.new_revision();
    add_layout("L0");
    add_layout("L1");
    reg().package_list().push_back(package_record("P", {}));
    reg().recipient_list().push_back(recipient_record("R"));

    struct row {
        const char* name;
        std::function<void()> access;
    };
    const row rows[] = {
        {"folioset::phases", [&] { reg().phases(1); }},
        {"folioset::phases", [&] { reg().phases(-1); }},
        {"folioset::layouts", [&] { reg().layouts(-1); }},
        {"folioset::layouts", [&] { reg().layouts(2); }},
        {"folioset::packages", [&] { reg().packages(1); }},
        {"folioset::recipients", [&] { reg().recipients(-5); }},
        {"folioset::releases", [&] { reg().releases(issue, 1); }},
        {"folioset::revisions", [&] { reg().revisions(issue, -1); }},
        {"add_only_vector<T>::operator[]", [&] { reg().issue_list()[1]; }},
    };
    // The last row goes round the accessors and indexes the list itself, so its error carries the
    // name of the container.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(raised_by(r.access), badindex_text(r.name));
    }
    // The addresses are compared, because the accessor must hand out the stored layout: a change
    // made through a copy would be lost.
    EXPECT_EQ(&reg().layouts(1), &reg().layout_list(false)[1]);
    EXPECT_EQ(reg().phases(0).code(), "I1");
}

TEST_F(folioset_test, the_check_point_phase_is_the_newest_aligned_issue_else_the_first) {
    // An empty register has no first issue to fall back on, so the question itself is an error.
    EXPECT_EQ(raised_by([&] { reg().check_point_phase(); }), badindex_text("folioset::check_point_phase"));
    add_issue("A");
    add_issue("B");
    add_issue("C");
    EXPECT_EQ(reg().check_point_phase().code(), "A");
    // Both newer issues now have a numbering start. B would satisfy the search as well, so the
    // newest one has to win.
    reg().phases(1).set_numbering_start("1");
    reg().phases(2).set_numbering_start("1");
    EXPECT_EQ(reg().check_point_phase().code(), "C");
}

// The same guid sits in both issues, in capitals in the older one. The lower-case text must find
// that one too when issue 0 is asked directly.
TEST_F(folioset_test, find_revision_ignores_case_and_prefers_the_newer_issue) {
    add_issue("I1");
    add_issue("I2");
    reg().phases(0).add_revision_for_guid("ABCDEF01-0000-4000-8000-000000000001");
    reg().phases(1).add_revision_for_guid("abcdef01-0000-4000-8000-000000000001");
    revision_record* found = nullptr;
    ASSERT_TRUE(reg().find_revision("abcdef01-0000-4000-8000-000000000001", found));
    EXPECT_EQ(found->issue_index(), 1);
    ASSERT_TRUE(reg().phases(0).find_revision_by_guid("abcdef01-0000-4000-8000-000000000001", found));
    EXPECT_EQ(found->issue_index(), 0);

    // After a miss the pointer keeps its old value, so a caller has to look at the answer first.
    revision_record* untouched = nullptr;
    EXPECT_FALSE(reg().find_revision("no such guid", untouched));
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(folioset_test, collect_and_distribute_revisions_through_the_flat_list) {
    add_issue("I1");
    add_issue("I2");
    for (int i = 0; i < 2; ++i)
        reg().phases(0).new_revision();
    for (int i = 0; i < 3; ++i)
        reg().phases(1).new_revision();
    // The copies in the flat list are numbered through the whole register, 0 to 4, while the
    // issues' own records keep their place within the issue. The last revision is therefore 4 in
    // the list and still 2 in its issue.
    ASSERT_TRUE(reg().collect_revisions());
    const auto& stored = reg().stored_revisions();
    ASSERT_EQ(stored.size(), 5u);
    const Int32 issue_indexes[] = {0, 0, 1, 1, 1};
    for (Int32 i = 0; i < 5; ++i) {
        SCOPED_TRACE("stored revision " + std::to_string(i));
        EXPECT_EQ(stored[std::size_t(i)].revision_index(), i);
        EXPECT_EQ(stored[std::size_t(i)].issue_index(), issue_indexes[i]);
    }
    EXPECT_EQ(reg().phases(1).revisions()[2].revision_index(), 2);

    // The issues are emptied so that what they hold afterwards comes from the flat list. Its
    // positions 2, 3 and 4 must become 0, 1 and 2 again in the second issue.
    reg().phases(0).revisions().clear();
    reg().phases(1).revisions().clear();
    ASSERT_TRUE(reg().distribute_revisions());
    ASSERT_EQ(reg().phases(0).revisions().size(), 2u);
    ASSERT_EQ(reg().phases(1).revisions().size(), 3u);
    for (Int32 i = 0; i < 3; ++i)
        EXPECT_EQ(reg().phases(1).revisions()[std::size_t(i)].revision_index(), i);
    EXPECT_EQ(reg().stored_revisions().size(), 5u);
}

// The flat lists keep their records from one store to the next: each store must still hold exactly the
// register's current revisions and links, whether it has fewer or more of them than the last.
TEST_F(folioset_test, every_store_rebuilds_the_flat_lists_whole) {
    add_issue("I1");
    add_issue("I2");
    add_layout("L0");
    // Each new revision is linked to L0 at once, so there are as many links as revisions. The
    // prefix and number make the descriptions differ, so a record left over from an earlier store
    // cannot pass for the right one.
    const auto add_revisions = [&](Int32 issue, const char* prefix, int count) {
        for (int i = 0; i < count; ++i) {
            revision_record& revision = reg().phases(issue).new_revision();
            revision.set_description(prefix + std::to_string(i) + " of a long enough description");
            reg().layouts(0).link_revision(revision);
        }
    };
    const auto expect_flat_lists = [&](std::size_t revisions, std::size_t links) {
        ASSERT_TRUE(reg().collect_revisions());
        ASSERT_TRUE(reg().collect_layout_links());
        const auto& stored = reg().stored_revisions();
        ASSERT_EQ(stored.size(), revisions);
        std::size_t position = 0;
        for (const issue_record& issue : reg().issue_list()) {
            // The revision is taken by value: the copy gets its position in the whole register for
            // the comparison, and the issue's own index stays as it is.
            for (revision_record expected : issue.revisions()) {
                expected.set_revision_index(Int32(position));
                EXPECT_EQ(stored[position], expected) << "stored revision " << position;
                ++position;
            }
        }
        const layout_record& layout = reg().layouts(0);
        const std::vector<const layout_revision*> owned = layout.revision_links();
        ASSERT_EQ(reg().stored_links().size(), links);
        ASSERT_EQ(owned.size(), links);
        for (std::size_t i = 0; i < links; ++i)
            EXPECT_EQ(reg().stored_links()[i], *owned[i]) << "stored link " << i;
    };
    add_revisions(0, "a", 2);
    add_revisions(1, "b", 3);
    expect_flat_lists(5, 5);

    // Deleting I2 takes its three revisions and their links along, so the lists shrink from 5 to
    // 2. I3 then takes over index 1 and brings four, which makes 6, more than the lists have held
    // before.
    ASSERT_TRUE(reg().delete_latest_issue());
    expect_flat_lists(2, 2);

    add_issue("I3");
    add_revisions(1, "c", 4);
    expect_flat_lists(6, 6);
}

TEST_F(folioset_test, a_stored_revision_of_no_issue_stops_the_distribution) {
    for (Int32 bad : {-1, 2}) {
        SCOPED_TRACE("issue index " + std::to_string(bad));
        *folioset::instance() = folioset();
        add_issue("I1");
        add_issue("I2");
        // The bad index stands between two good ones. The first revision reaches issue 0, but the
        // third never reaches issue 1: the distribution stops there and does not undo what it has
        // done.
        reg().stored_revisions() = {revision_record(0), revision_record(bad), revision_record(1)};
        EXPECT_EQ(raised_by([&] { reg().distribute_revisions(); }),
                  badindex_text("add_only_vector<T>::operator[]"));
        // Those before the bad one have been handed out.
        EXPECT_EQ(reg().phases(0).revisions().size(), 1u);
        EXPECT_EQ(reg().phases(1).revisions().size(), 0u);
    }
}

TEST_F(folioset_test, only_internal_layouts_contribute_stored_links) {
    issue_record& issue = add_issue("I1");
    issue.new_revision();
    issue.new_revision();
    add_layout("L0");
    reg().layout_list(false).push_back(layout_record(&reg(), "External", "X1", ""));
    // This layout is pushed straight into the list, so its index is set by hand; the links below
    // take their layout index from it.
    reg().layout_list(false).back().set_index(1);
    for (layout_record& layout : reg().layout_list(false))
        for (Int32 r = 0; r < 2; ++r)
            layout.add_link(layout_revision(layout.index(), 0, r));
    ASSERT_TRUE(reg().collect_layout_links());
    // Four links exist, two for each layout, and those of the external one are left out.
    ASSERT_EQ(reg().stored_links().size(), 2u);
    for (const layout_revision& link : reg().stored_links())
        EXPECT_EQ(link.layout_index(), 0);

    // With layouts 0 and 1 in the register, 2 is the first index that leads nowhere.
    reg().stored_links().push_back(layout_revision(2, 0, 0));
    EXPECT_EQ(raised_by([&] { reg().distribute_layout_links(); }),
              badindex_text("add_only_vector<T>::operator[]"));
}

TEST_F(folioset_test, align_revision_numbers_sets_every_base_code) {
    // Without an issue there is nothing to align, and the base code stays as it was.
    reg().align_revision_numbers_at_latest("1");
    EXPECT_EQ(reg().base_code(), "A");

    add_issue("I1");
    add_issue("I2");
    // The layouts are committed first, so the modified mark found below comes from the aligning.
    add_layout("L0").commit_baseline();
    add_layout("L1").commit_baseline();
    reg().align_revision_numbers_at_latest("1");
    EXPECT_EQ(reg().base_code(), "1");
    for (const layout_record& layout : reg().layout_list(false)) {
        EXPECT_EQ(layout.base_code(), "1");
        EXPECT_TRUE(layout.modified());
    }
    EXPECT_TRUE(reg().phases(1).align_revision_numbers());
    EXPECT_EQ(reg().phases(1).number_revisions_from(), "1");
    EXPECT_FALSE(reg().phases(0).align_revision_numbers());
    // The first issue has no numbering start of its own, so the code passed in comes back
    // unchanged.
    EXPECT_EQ(reg().align_revision_numbers(reg().phases(0), "P"), "P");
}

// Layout L0 with revisions 0 and 1 of issue 0 linked and released in three transmittals.
class rollback_test : public register_test {
protected:
    // Each round links one revision and releases it before the next is linked. The link has to
    // come first, as the release numbers what the layout holds at that moment. Three rounds give
    // the codes A, B and C, and leave D as the next one.
    void SetUp() override {
        register_test::SetUp();
        issue_record& issue = add_issue("I1");
        for (int i = 0; i < 3; ++i)
            issue.new_revision();
        layout_record& layout = add_layout("L0");
        for (int i = 0; i < 3; ++i) {
            layout.link_revision(reg().phases(0).revisions()[std::size_t(i)]);
            reg().phases(0).add_release();
            reg().phases(0).releases()[std::size_t(i)].add_layouts({0});
        }
    }
};

TEST_F(rollback_test, releasing_locks_revisions_and_advances_codes) {
    const layout_record& layout = reg().layouts(0);
    const auto links = layout.revision_links();
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->code(), "A");
    EXPECT_EQ(links[1]->code(), "B");
    EXPECT_EQ(links[2]->code(), "C");
    EXPECT_EQ(links[2]->release_index(), 2);
    EXPECT_EQ(layout.base_code(), "D");
    for (const revision_record& revision : reg().phases(0).revisions())
        EXPECT_TRUE(revision.locked());
}

TEST_F(rollback_test, rolling_back_the_second_release_undoes_it_and_the_later_ones) {
    // Release 2 goes as well, although release 1 was the one named. Both stay in the list marked
    // as deleted, so the indexes of the releases do not shift.
    ASSERT_TRUE(reg().rollback_release(reg().phases(0).releases()[1]));
    const auto& releases = reg().phases(0).releases();
    EXPECT_FALSE(releases[0].deleted());
    EXPECT_TRUE(releases[1].deleted());
    EXPECT_TRUE(releases[2].deleted());
    const auto& revisions = reg().phases(0).revisions();
    EXPECT_TRUE(revisions[0].locked());
    EXPECT_FALSE(revisions[1].locked());
    EXPECT_FALSE(revisions[2].locked());
    const auto links = reg().layouts(0).revision_links();
    EXPECT_TRUE(links[0]->is_released());
    EXPECT_FALSE(links[1]->is_released());
    // The base code falls back to the first code set free. The two links stay in place without a
    // release and count on from there, B and then C.
    EXPECT_EQ(reg().layouts(0).base_code(), "B");
    EXPECT_EQ(links[1]->code(), "B");
    EXPECT_EQ(links[2]->code(), "C");
}

TEST_F(rollback_test, only_releases_of_the_latest_issue_roll_back) {
    add_issue("I2");
    // A copy of the whole register is kept, to show that the refused call changed neither the
    // issue nor the layout.
    const folioset before = reg();
    EXPECT_FALSE(reg().rollback_release(reg().phases(0).releases()[1]));
    EXPECT_EQ(reg().phases(0), before.phases(0));
    EXPECT_EQ(reg().layouts(0), before.layout_list()[0]);

    *folioset::instance() = folioset();
    // This release belongs to an issue that was never added, and the register is empty. The call
    // must answer false without reaching for a latest issue.
    issue_record scratch("I", "", "", 0, false);
    EXPECT_FALSE(reg().rollback_release(release_record(scratch)));
}

class new_issue_test : public register_test {};

TEST_F(new_issue_test, carrying_forward_needs_two_issues) {
    issue_record& issue = add_issue("I1");
    issue.new_revision().lock();
    add_layout("L0").link_revision(issue.revisions()[0]);
    const folioset before = reg();
    reg().carry_partly_released_forward();
    EXPECT_EQ(reg().phases(0), before.phases(0));
}

TEST_F(new_issue_test, a_partly_released_revision_is_carried_with_its_guid) {
    issue_record& first = add_issue("I1");
    first.new_revision();
    first.new_revision();
    add_layout("L0").link_revision(first.revisions()[0]);
    add_layout("L1").link_revision(first.revisions()[0]);
    add_layout("L2").link_revision(first.revisions()[1]);
    // Revision 0 is on L0 and L1 but goes out with L0 alone, so it is partly released. Revision 1
    // is on L2 alone and is fully out, so it must stay behind.
    first.add_release().add_layouts({0, 2});
    // The guid is kept as a string because carrying passes it to the copy and gives the old record
    // a new one.
    const std::string carried_guid = first.revisions()[0].guid().str();
    add_issue("I2");
    EXPECT_TRUE(reg().has_unreleased_revisions());

    reg().carry_partly_released_forward();
    ASSERT_EQ(reg().phases(1).revisions().size(), 1u);
    const revision_record& copy = reg().phases(1).revisions()[0];
    EXPECT_EQ(copy.guid(), carried_guid);
    EXPECT_FALSE(copy.locked());
    EXPECT_TRUE(copy.modified());
    EXPECT_EQ(copy.issue_index(), 1);
    const revision_record& left = reg().phases(0).revisions()[0];
    EXPECT_NE(left.guid(), carried_guid);
    EXPECT_FALSE(left.guid().empty());
    // Both layouts that held the old revision now also hold the copy, unnumbered.
    for (Int32 l : {0, 1}) {
        SCOPED_TRACE("layout " + std::to_string(l));
        const layout_revision* link = reg().layouts(l).link_of_revision(copy);
        ASSERT_NE(link, nullptr);
        // The link from L0 to the old revision was released; its link to the copy starts again
        // without a release.
        EXPECT_FALSE(link->is_released());
    }
    EXPECT_EQ(reg().layouts(2).link_of_revision(copy), nullptr);
}

TEST_F(new_issue_test, moving_a_revision_abandons_the_old_one) {
    issue_record& first = add_issue("I1");
    first.new_revision();
    first.new_revision();
    add_layout("L0").link_revision(first.revisions()[1]);
    add_issue("I2");
    // Moving goes further than carrying: the old revision is abandoned, its guid gets a suffix,
    // and the layout's link passes to the copy, where carrying leaves the layout with both.
    revision_record& copy = reg().move_revision(1, reg().phases(0).revisions()[1]);
    const std::string guid = copy.guid().str();
    EXPECT_EQ(copy.issue_index(), 1);
    EXPECT_FALSE(copy.locked());
    EXPECT_TRUE(copy.modified());
    const revision_record& old = reg().phases(0).revisions()[1];
    EXPECT_TRUE(old.abandoned());
    EXPECT_EQ(old.guid(), guid + "-Abandoned");
    EXPECT_FALSE(old.modified());
    EXPECT_EQ(reg().layouts(0).link_of_revision(old), nullptr);
    EXPECT_NE(reg().layouts(0).link_of_revision(reg().phases(1).revisions()[0]), nullptr);

    EXPECT_EQ(raised_by([&] { reg().move_revision(5, reg().phases(0).revisions()[0]); }),
              badindex_text("folioset::phases"));
}

TEST_F(new_issue_test, carrying_within_the_latest_issue_keeps_both_records_sound) {
    issue_record& only = add_issue("I1");
    for (int i = 0; i < 4; ++i)
        only.new_revision();
    only.revisions().reserve(4); // the append below must reallocate
    // The argument is an element of the very list that the append grows. A reallocation leaves
    // that reference dangling, so the method must have finished with it by then, or look the old
    // record up again before giving it a new guid.
    revision_record& copy = reg().carry_revision_forward(only.revisions()[3]);
    EXPECT_EQ(copy.revision_index(), 4);
    EXPECT_EQ(reg().phases(0).revisions().size(), 5u);
    EXPECT_NE(reg().phases(0).revisions()[3].guid(), copy.guid());
}

TEST_F(new_issue_test, older_revisions_are_locked_and_their_unreleased_links_detached) {
    // The register has no issues yet, and the call must simply return.
    reg().detach_older_links();
    issue_record& first = add_issue("I1");
    first.new_revision();
    first.new_revision();
    first.new_revision().abandon_moved();
    layout_record& layout = add_layout("L0");
    layout.link_revision(first.revisions()[0]);
    layout.link_revision(first.revisions()[1]);
    first.add_release().add_layouts({0});
    // Linked after the transmittal and unlinked again, this one never gets a release, unlike the
    // two before it.
    layout.link_revision(first.revisions()[2]);
    layout.unlink_revision(first.revisions()[2]);
    add_issue("I2").new_revision();
    layout.link_revision(reg().phases(1).revisions()[0]);
    // Committing clears the modified marks, so the one found on the removed link comes from the
    // calls that follow.
    layout.commit_baseline();

    reg().lock_older_revisions();
    reg().detach_older_links();
    const auto& older = reg().phases(0).revisions();
    EXPECT_TRUE(older[0].locked());
    EXPECT_TRUE(older[1].locked());
    EXPECT_FALSE(older[2].locked());
    EXPECT_TRUE(layout.link_of_revision(older[0])->is_released());
    const layout_revision* removed = layout.link_of_revision(older[2]);
    EXPECT_TRUE(removed->is_deleted());
    EXPECT_TRUE(removed->is_modified());
    EXPECT_EQ(removed->code(), "");
    EXPECT_FALSE(layout.link_of_revision(reg().phases(1).revisions()[0])->is_deleted());
}

TEST_F(new_issue_test, the_unreleased_revisions_question_is_put_to_the_user) {
    // The fixture's service answers 2 until a test sets something else, and the register passes
    // the answer on as it is.
    EXPECT_EQ(reg().ask_unreleased_revisions(), 2);
    services.unreleased_answer = 1;
    EXPECT_EQ(reg().ask_unreleased_revisions(), 1);
    const conflict_list conflicts = {conflict_message("heading", 0), conflict_message("field", 1)};
    reg().show_conflicts(conflicts);
    EXPECT_EQ(services.shown, conflicts);
}

TEST_F(folioset_test, commit_baseline_and_adopt_layouts_clear_the_modified_marks) {
    issue_record& issue = add_issue("I1");
    issue.new_revision().set_drawn("JS");
    layout_record& layout = add_layout("L0");
    layout.link_revision(issue.revisions()[0]);
    // Unlinking keeps the link in the layout and marks it as removed. The commit takes that mark
    // into the baseline, which is why the link can still be found below.
    layout.unlink_revision(issue.revisions()[0]);
    reg().commit_baseline();
    const revision_record& revision = reg().phases(0).revisions()[0];
    EXPECT_FALSE(revision.modified());
    EXPECT_EQ(revision.baseline_drawn(), "JS");
    EXPECT_FALSE(revision.baseline_abandoned());
    EXPECT_FALSE(layout.modified());
    EXPECT_TRUE(layout.link_of_revision(revision)->baseline_removed());

    folioset source;
    // The source is a register of its own with a single layout. Adopting replaces the list and
    // does not add to it: L0 is gone and L9 is left.
    source.layout_list(false).push_back(layout_record(&source, "L9"));
    reg().adopt_layouts(source);
    ASSERT_EQ(reg().layout_list(false).size(), 1u);
    EXPECT_EQ(reg().layouts(0).guid(), "L9");
    EXPECT_FALSE(reg().layouts(0).modified());
}

TEST_F(folioset_test, publish_marks_every_issue) {
    add_issue("I1");
    add_issue("I2");
    reg().publish_issues();
    for (const issue_record& issue : reg().issue_list())
        EXPECT_TRUE(issue.published());
}

} // namespace
