// The teamwork merge proper on registers in memory: two copies of one shared state, the first with the
// member's changes, the second with the shared state the member receives, merged into an empty
// register under the edit rules, with the exact conflict texts of what the rules refuse.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "register_fixture.h"

namespace {

// Drives the merge the same way throughout: a committed state is copied into mine and theirs, one
// or both copies are edited, merge() runs, and the outcome is read from reg() and the returned
// conflicts. An edit left uncommitted in mine counts as the member's own change, while
// commit_baseline() makes it part of what was already shared. Since the merge takes over the lists
// of theirs, expected values come from shared, from literals or from a copy set aside beforehand.
// Tests that loop over cases empty the register and set its view window again before each round,
// so that no result leaks into the next.
const std::string released_cause =
    " Cause: A team leader has released this revision in a document transmittal.";

// Takes the revision's description, not its GUID. released_cause begins with a space, so it
// follows the full stop directly: "... to layout 'Plans'. Cause: A team leader ...".
std::string link_refused(const std::string& revision, const std::string& layout) {
    return "Unable to link revision '" + revision + "' to layout '" + layout + "'." + released_cause;
}

// A refused removal has a sentence of its own, without "Cause:" and with the new issue as a second
// possible reason, so it cannot be built from released_cause.
std::string unlink_refused(const std::string& revision, const std::string& layout) {
    return "Unable to remove revision '" + revision + "' from layout '" + layout +
           "'. A team leader has released this revision in a document transmittal or has created a new "
           "issue.";
}

// The shared state: issue I1 with "Door" released on Plans; the newest issue I2 with "Window" linked
// to Plans (unreleased) and "Stair" released on Plans; the layouts Plans and Sections (external, so
// that their titles are their own). Everything committed.
class teamwork_merge_test : public register_test {
protected:
    // The order of the steps makes the state. A release covers the links the layout has at that
    // moment, so "Door" and "Stair" are linked before their issue's release is added, and "Window"
    // after both, which leaves it the one unreleased link. The baseline is committed last, so that
    // a copy starts with nothing modified.
    void SetUp() override {
        register_test::SetUp();
        issue_record& older = test_support::append_issue(shared, "I1", "First", "MK", 100, false);
        test_support::append_revision(older, "guid-door", "Door", 5000);
        add_external_layout(shared.layout_list(false), "Plans", "A-101", "");
        add_external_layout(shared.layout_list(false), "Sections", "A-201", "");
        plans().add_link(layout_revision(0, door(shared)));
        plans().add_release(older.add_release());
        issue_record& newest = test_support::append_issue(shared, "I2", "Second", "MK", 200, false);
        test_support::append_revision(newest, "guid-window", "Window", 6000);
        test_support::append_revision(newest, "guid-stair", "Stair", 6000);
        plans().add_link(layout_revision(0, stair(shared)));
        plans().add_release(newest.add_release());
        plans().add_link(layout_revision(0, window(shared)));
        renumber_all_layouts(shared.layout_list(false));
        shared.commit_baseline();
        // The copies inherit this window from shared, and the merge looks at it: a first copy with
        // a default view leaves the issue list to the second copy. The register being merged into
        // is no copy of shared and needs the window set separately.
        shared.form_view().set_window(1, 0, 1);
        reg().form_view().set_window(1, 0, 1);
    }

    // These helpers go by position, as laid out in SetUp: Plans 0, Sections 1, "Door" first in I1,
    // "Window" and "Stair" first and second in I2. Revisions that a test appends come after them,
    // at 1 in I1 and at 2 in I2, so the helpers stay right in copies and in the merged register.
    layout_record& plans(folioset& r) { return r.layouts(0); }
    layout_record& plans() { return plans(shared); }
    layout_record& sections(folioset& r) { return r.layouts(1); }
    static revision_record& door(folioset& r) { return r.phases(0).revisions()[0]; }
    static revision_record& window(folioset& r) { return r.phases(1).revisions()[0]; }
    static revision_record& stair(folioset& r) { return r.phases(1).revisions()[1]; }

    // The user neither holds the form object nor made its last change.
    void not_leading() {
        // In the form triple the second field is the holder and the third the user of the last
        // change. User 5 matches neither 9; putting 5 in the second field, as a later test does,
        // makes the same user the holder.
        services.teamwork = true;
        services.user_id = 5;
        services.form = {true, 9, 9};
    }

    // Starts with an empty conflict list on each call, so a second merge in one test reports its
    // own messages alone. It does not empty the register or refill theirs; the caller has to do
    // both before merging again.
    conflict_list merge() {
        conflict_list conflicts;
        reg().merge(mine, theirs, conflicts);
        return conflicts;
    }

    folioset shared;
    folioset mine;   // the first copy: the member's changes
    folioset theirs; // the second copy: the shared state received, taken over by the merge
};

TEST_F(teamwork_merge_test, two_equal_copies_give_the_second_copy_committed_and_no_conflict) {
    shared.package_list().push_back(package_record("Tender set", {0, 1}));
    test_support::append_recipient(shared, "Structural Ltd");
    mine = shared;
    theirs = shared;
    EXPECT_TRUE(merge().empty());
    ASSERT_EQ(reg().issue_count(), 2);
    for (Int32 i = 0; i < 2; ++i) {
        const auto& merged = reg().phases(i).revisions();
        // Compared with shared and not with theirs, whose lists the merge has taken over by now.
        ASSERT_EQ(merged.size(), shared.phases(i).revisions().size());
        for (std::size_t j = 0; j < merged.size(); ++j) {
            EXPECT_EQ(merged[j].guid(), shared.phases(i).revisions()[j].guid());
            EXPECT_FALSE(merged[j].modified());
        }
    }
    ASSERT_EQ(reg().layout_list(false).size(), 2u);
    for (const layout_record& layout : reg().layout_list(false)) {
        EXPECT_FALSE(layout.modified());
        for (const layout_revision& link : layout.link_map())
            EXPECT_FALSE(link.is_modified());
    }
    EXPECT_EQ(reg().layouts(0).link_map(), plans().link_map());
    EXPECT_EQ(reg().layouts(1).link_map(), shared.layouts(1).link_map());
    EXPECT_EQ(reg().package_list(), shared.package_list());
    EXPECT_EQ(reg().recipient_list(), shared.recipient_list());
}

TEST_F(teamwork_merge_test, a_leaders_removal_wins_over_a_release_and_takes_its_release) {
    mine = shared;
    theirs = shared;
    // Left uncommitted, so that the merge sees the removal as the member's change. Committed, it
    // would look like something already shared.
    plans(mine).link_of_revision(window(mine))->mark_removed();
    // Meanwhile the shared state released the link.
    plans(theirs).add_release(theirs.phases(1).add_release());
    ASSERT_TRUE(plans(theirs).link_of_revision(window(theirs))->is_released());

    EXPECT_TRUE(merge().empty());
    // The link is looked up by the merged register's own revision, not by the one in mine or
    // theirs. An index of -1 means no release, so the release made in theirs did not survive the
    // removal.
    const layout_revision* link = plans(reg()).link_of_revision(window(reg()));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->is_deleted());
    EXPECT_EQ(link->release_index(), -1);
    EXPECT_TRUE(link->is_modified());
}

TEST_F(teamwork_merge_test, a_member_who_does_not_lead_cannot_move_released_links) {
    struct link_case {
        const char* name;
        bool older_issue; // the link of "Door" (I1), else of "Window" released in I2
        bool link_again;  // the member linked a removed link again, else removed a present one
        std::string expected;
    };
    // The names in the expected texts must match the revision the flags select: "Window" for the
    // newest issue, "Door" for the older one. No case links again in the newest issue.
    const link_case cases[] = {
        {"removal in the newest issue", false, false, unlink_refused("Window", "Plans")},
        {"removal in an older issue", true, false, unlink_refused("Door", "Plans")},
        {"link again in an older issue", true, true, link_refused("Door", "Plans")},
    };
    for (const link_case& c : cases) {
        SCOPED_TRACE(c.name);
        *folioset::instance() = folioset();
        reg().form_view().set_window(1, 0, 1);
        not_leading();
        // Each case builds its own base from the untouched shared, so the extra release or removal
        // of one case does not reach the next.
        folioset base = shared;
        if (c.link_again) {
            // The removal is committed into the base, so both copies agree that the link is gone
            // and restoring it in mine is the single difference left to judge.
            plans(base).link_of_revision(door(base))->mark_removed();
            base.commit_baseline();
        }
        // SetUp leaves "Window" unreleased, and its removal would then not be refused. The release
        // has to be in the base before copying, so that both copies know it.
        if (!c.older_issue) plans(base).add_release(base.phases(1).add_release());
        base.commit_baseline();
        mine = base;
        theirs = base;
        layout_revision* link = plans(mine).link_of_revision(c.older_issue ? door(mine) : window(mine));
        if (c.link_again)
            link->restore();
        else
            link->mark_removed();

        EXPECT_EQ(merge(), conflict_list({conflict_message(c.expected, 0)}));
        const revision_record& revision = c.older_issue ? door(reg()) : window(reg());
        const layout_revision* merged = plans(reg()).link_of_revision(revision);
        ASSERT_NE(merged, nullptr);
        // A refusal leaves the link as the base had it. A refused removal gives a link still
        // present and released; a refused second link gives one still deleted and without a
        // release.
        EXPECT_EQ(merged->is_deleted(), c.link_again);
        EXPECT_EQ(merged->is_released(), !c.link_again);
    }
}

TEST_F(teamwork_merge_test, a_locked_revision_is_linked_only_by_a_leader) {
    // "Stair" counts as locked because it is already released on Plans. Its 300 characters exceed
    // the limit for descriptions in messages, so the same case also checks the shortening.
    stair(shared).set_description(std::string(300, 'x'));
    shared.commit_baseline();
    for (bool leads : {false, true}) {
        SCOPED_TRACE(leads ? "leads" : "does not lead");
        *folioset::instance() = folioset();
        reg().form_view().set_window(1, 0, 1);
        // The round before set teamwork to true through not_leading(), and the services outlive
        // the register's reset. With teamwork off the user counts as leading.
        services.teamwork = false;
        if (!leads) not_leading();
        mine = shared;
        theirs = shared;
        // Sections has no link to "Stair" in the shared state, so this is a new link and not the
        // return of a removed one.
        sections(mine).add_link(layout_revision(1, stair(mine)));

        const conflict_list conflicts = merge();
        const layout_revision* link = sections(reg()).link_of_revision(stair(reg()));
        if (leads) {
            EXPECT_TRUE(conflicts.empty());
            EXPECT_NE(link, nullptr);
        } else {
            // The description is cut to 250 characters.
            EXPECT_EQ(conflicts, conflict_list({conflict_message(
                                     link_refused(std::string(250, 'x') + "...", "Sections"), 0)}));
            EXPECT_EQ(link, nullptr);
        }
    }
}

TEST_F(teamwork_merge_test, a_layout_only_in_the_first_copy_comes_with_its_links_but_locked_ones) {
    not_leading();
    mine = shared;
    theirs = shared;
    // Both members made a revision of the newest issue: the member's lands after the shared one.
    test_support::append_revision(theirs.phases(1), "guid-roof", "Roof", 7000);
    // "Beam" gets position 2 in mine, the same as "Roof" in theirs. The reference is used for the
    // link below before anything else is appended to that issue, since growing the vector could
    // invalidate it.
    revision_record& mine_new = test_support::append_revision(mine.phases(1), "guid-beam", "Beam", 7000);
    layout_record& details = add_external_layout(mine.layout_list(false), "Details", "A-501", "");
    details.add_link(layout_revision(2, mine_new));
    details.add_link(layout_revision(2, window(mine)));
    details.add_link(layout_revision(2, stair(mine))); // locked and present: left out
    // The link is marked removed before it is added, so the layout never holds it as present.
    layout_revision removed(2, door(mine));
    removed.mark_removed();
    details.add_link(removed); // locked but removed: kept

    // The link to "Stair" is left out without a message, although the user does not lead. Unlike a
    // new link on a shared layout, it is no conflict here.
    EXPECT_TRUE(merge().empty());
    ASSERT_EQ(reg().layout_list(false).size(), 3u);
    layout_record& merged = reg().layouts(2);
    EXPECT_EQ(merged.index(), 2);
    EXPECT_EQ(merged.stored_title(), "Details");
    const auto& newest = reg().phases(1).revisions();
    ASSERT_EQ(newest.size(), 4u);
    EXPECT_EQ(newest[2].guid(), "guid-roof");
    EXPECT_EQ(newest[3].guid(), "guid-beam");
    // The link must follow its revision and not its position: "Beam" moved from 2 to 3, and a link
    // kept by position would now point to "Roof".
    EXPECT_NE(merged.link_of_revision(newest[3]), nullptr);
    EXPECT_EQ(merged.link_of_revision(newest[2]), nullptr);
    EXPECT_NE(merged.link_of_revision(window(reg())), nullptr);
    EXPECT_EQ(merged.link_of_revision(stair(reg())), nullptr);
    ASSERT_NE(merged.link_of_revision(door(reg())), nullptr);
    EXPECT_TRUE(merged.link_of_revision(door(reg()))->is_deleted());
    for (const layout_revision& link : merged.link_map())
        EXPECT_EQ(link.layout_index(), 2);
}

TEST_F(teamwork_merge_test, an_unmodified_layout_keeps_its_texts_but_its_modified_links_merge) {
    mine = shared;
    theirs = shared;
    plans(theirs).set_title("Ground floor");
    // Once committed, the new title is shared state received from others and no longer an open
    // edit in theirs.
    theirs.commit_baseline();
    const folioset received = theirs;
    plans(mine).link_of_revision(window(mine))->mark_removed();
    // Removing a link must not mark the layout itself as modified. If it did, the old title in
    // mine would count as an edit and win over "Ground floor".
    ASSERT_FALSE(plans(mine).modified());
    EXPECT_TRUE(merge().empty());
    EXPECT_EQ(plans(reg()).stored_title(), "Ground floor");
    EXPECT_TRUE(plans(reg()).link_of_revision(window(reg()))->is_deleted());

    *folioset::instance() = folioset();
    reg().form_view().set_window(1, 0, 1);
    // Setting the title makes the layout modified, so this time the member's title replaces the
    // received one. The removed link is still in mine from the first half.
    plans(mine).set_title("Basement");
    theirs = received; // the merge took its lists over
    EXPECT_TRUE(merge().empty());
    EXPECT_EQ(plans(reg()).stored_title(), "Basement");
}

TEST_F(teamwork_merge_test, a_link_to_a_revision_the_merge_lacks_is_dropped_with_a_message) {
    mine = shared;
    // Differs from "Beam" in the test above by the commit that follows: an uncommitted revision
    // missing from theirs is new and carried over, a committed one counts as removed by others.
    revision_record& gone = test_support::append_revision(mine.phases(1), "guid-gone", "Lift", 7000);
    layout_record& added = add_external_layout(mine.layout_list(false), "Details", "A-501", "");
    added.add_link(layout_revision(2, gone));
    mine.commit_baseline(); // shared once, and no longer in the shared state
    theirs = shared;
    EXPECT_EQ(merge(),
              conflict_list({conflict_message(
                  "Unable to keep revision 'Lift' on layout 'Details'. Cause: The revision is no longer "
                  "part of the team work project.",
                  0)}));
    // Only the link is dropped. The layout that held it is committed and missing from theirs as
    // well, yet it still arrives, empty.
    ASSERT_EQ(reg().layout_list(false).size(), 3u);
    EXPECT_TRUE(reg().layouts(2).link_map().empty());
}

TEST_F(teamwork_merge_test, a_new_revision_goes_to_the_latest_issue_unless_the_user_holds_the_register) {
    for (bool holds : {false, true}) {
        SCOPED_TRACE(holds ? "holds" : "does not hold");
        *folioset::instance() = folioset();
        reg().form_view().set_window(1, 0, 1);
        not_leading();
        // Changes the holder from 9 to 5, the current user, and leaves the last change with 9, so
        // holding the form alone decides the outcome.
        if (holds) services.form = {true, 5, 9};
        mine = shared;
        theirs = shared;
        // Locked, so that carrying the older issues' revisions forward leaves it where it went.
        test_support::append_revision(mine.phases(0), "guid-late", "Late change", 7000).lock();

        merge();
        revision_record* found = nullptr;
        // The search ignores case: the revision was added as "guid-late". The assertion also
        // guards the pointer, which stays null when nothing is found.
        ASSERT_TRUE(reg().find_revision("GUID-LATE", found));
        EXPECT_EQ(found->issue_index(), holds ? 0 : 1);
        EXPECT_EQ(found->description(), "Late change");
    }
}

TEST_F(teamwork_merge_test, a_revision_moved_to_a_later_issue_leaves_its_old_entry_abandoned) {
    // An unlocked revision of the older issue, in the shared state.
    revision_record& sketch = test_support::append_revision(shared.phases(0), "guid-sketch", "Sketch", 5000);
    sketch.commit_baseline();
    mine = shared;
    theirs = shared;
    // The second revision of I1 is "Sketch", after "Door". The move is made in mine alone, so
    // theirs still has it in I1 under the same GUID. The text is then changed through the returned
    // reference, which is the entry in I2.
    revision_record& moved = mine.move_revision(1, mine.phases(0).revisions()[1]);
    moved.set_description("Sketch revised");

    EXPECT_TRUE(merge().empty());
    revision_record* found = nullptr;
    ASSERT_TRUE(reg().find_revision("guid-sketch", found));
    EXPECT_EQ(found->issue_index(), 1);
    EXPECT_EQ(found->description(), "Sketch revised");
    // The old entry keeps its place, and the suffix on its GUID leaves the plain GUID to the moved
    // revision, which is how the search above finds the one in I2.
    EXPECT_EQ(reg().phases(0).revisions()[1].guid(), "guid-sketch-Abandoned");
}

TEST_F(teamwork_merge_test, a_guid_held_by_two_issues_merges_into_the_newest_issue_s_revision) {
    // A bare GUID (found by its bytes, whatever its case) and a text that is none.
    for (const auto& [older_guid, newest_guid] :
         {std::pair<std::string, std::string>{"6f1c2b9a-1d2e-4f00-8a0b-00000000000a",
                                              "6F1C2B9A-1D2E-4F00-8A0B-00000000000A"},
          {"guid-twice", "GUID-TWICE"}}) {
        SCOPED_TRACE(older_guid);
        *folioset::instance() = folioset();
        reg().form_view().set_window(1, 0, 1);
        folioset copy = shared;
        // Locked, so that carrying the older issue's revisions forward leaves it there.
        test_support::append_revision(copy.phases(0), older_guid, "Older", 5000).lock();
        test_support::append_revision(copy.phases(1), newest_guid, "Newest", 6000);
        copy.commit_baseline();
        mine = copy;
        theirs = copy;
        // Position 2, after "Window" and "Stair". This is the single edit, so text turning up in
        // the older revision would show that the GUID was matched to the wrong issue.
        mine.phases(1).revisions()[2].set_description("Newest revised");

        EXPECT_TRUE(merge().empty());
        EXPECT_EQ(reg().phases(1).revisions()[2].description(), "Newest revised");
        EXPECT_EQ(reg().phases(0).revisions()[1].description(), "Older");
    }
}

TEST_F(teamwork_merge_test, packages_and_recipients_come_with_the_issue_list) {
    for (bool first_has_view : {true, false}) {
        SCOPED_TRACE(first_has_view ? "first copy supplies" : "second copy supplies");
        *folioset::instance() = folioset();
        reg().form_view().set_window(1, 0, 1);
        mine = shared;
        theirs = shared;
        // A default view in the first copy hands the issue list to the second. The issue "I3",
        // added to mine below, is then lost with it, which gives 2 issues instead of 3.
        if (!first_has_view) mine.form_view() = transmittal_form_view();
        test_support::append_issue(mine, "I3", "Mine", "MK", 300, false);
        mine.package_list().push_back(package_record("Mine", {0}));
        test_support::append_recipient(mine, "Mine Ltd");
        theirs.package_list().push_back(package_record("Theirs", {1}));
        test_support::append_recipient(theirs, "Theirs Ltd");

        merge();
        EXPECT_EQ(reg().issue_count(), first_has_view ? 3 : 2);
        // Each copy added one package and one recipient, so a merge that joined the lists would
        // give 2. They come whole from the copy that supplies the issues.
        ASSERT_EQ(reg().package_list().size(), 1u);
        EXPECT_EQ(reg().packages(0).name(), first_has_view ? "Mine" : "Theirs");
        ASSERT_EQ(reg().recipient_list().size(), 1u);
        EXPECT_EQ(reg().recipients(0).name(), first_has_view ? "Mine Ltd" : "Theirs Ltd");
    }
}

} // namespace
