// Behaviour of the register's records: issues, revisions, releases and recipients, the transmittal form
// rights, packages and check states.
#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "register/records/check_state.h"
#include "register/records/issue_record.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/records/release_record.h"
#include "register/records/revision_record.h"

#include "register_fixture.h"

namespace {

// Builds small sets of records in the shared register and checks the state that each call leaves
// behind. The fixture empties that register before each test and scripts the services, so teamwork
// starts off, the clock stands still and GUID texts count up from 1. Where releases matter, the
// order is issue, revision, layout, link, release: adding a layout to a release marks the links
// that layout holds at that moment. Records are mostly fetched again by position through the
// register, since their index is how they refer to one another.
class records_test : public register_test {};

// An issue counts as the latest by its position in the register, so appending I2 takes that
// standing from I1. Teamwork is off here, which leaves the position alone to decide what is
// editable.
TEST_F(records_test, only_the_last_issue_is_the_latest) {
    // This issue was never put in a register, so no later issue can exist and it counts as the
    // latest.
    issue_record loose("X", "", "", 0, false);
    EXPECT_TRUE(loose.is_latest());
    add_issue("I0");
    add_issue("I1");
    add_issue("I2");
    EXPECT_TRUE(reg().phases(2).is_latest());
    EXPECT_FALSE(reg().phases(1).is_latest());
    EXPECT_FALSE(reg().phases(1).is_editable());
    EXPECT_TRUE(reg().phases(2).is_editable());
}

TEST_F(records_test, who_may_edit_the_latest_issue_in_teamwork) {
    struct row {
        const char* name;
        bool online;
        Int32 user;
        form_object_facts form;
        bool published;
        bool editable;
    };
    // The form facts read as found, holder, last modifier, where holder 0 means the form is free.
    // Holding the form is enough even after publishing, and a negative id matches its positive
    // user. On a free form the last modifier may edit only until the issue is published. User 0 is
    // unknown and must not match a holder or modifier of 0, as the row {true, 0, 0} shows.
    const row rows[] = {
        {"offline", false, 5, {true, 5, 5}, false, false},
        {"reserved, published", true, 5, {true, 5, 0}, true, true},
        {"reserved under the negative id", true, 5, {true, -5, 0}, true, true},
        {"free, last modified by the user, unpublished", true, 5, {true, 0, 5}, false, true},
        {"free, last modified by the user, published", true, 5, {true, 0, 5}, true, false},
        {"reserved by someone else", true, 5, {true, 7, 5}, false, false},
        {"form object not found", true, 5, {false, 5, 5}, false, false},
        {"unknown user on a free form never stamped", true, 0, {true, 0, 0}, false, false},
        {"unknown user on a free form stamped by another", true, 0, {true, 0, 3}, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        *folioset::instance() = folioset();
        // The register outlives each row, so it is emptied before this call; otherwise phases(0)
        // would still be the first row's issue.
        add_issue("I0");
        if (r.published) reg().phases(0).publish();
        services.teamwork = true;
        services.online = r.online;
        services.user_id = r.user;
        services.form = r.form;
        EXPECT_EQ(reg().phases(0).is_editable(), r.editable);
    }
}

// Outside teamwork both questions are answered yes whatever the form facts say. Within it, a
// requested release turns the reserved answer to no although the form still names user 5 as
// holder, and clearing the request restores it.
TEST_F(records_test, form_rights_outside_teamwork_and_with_a_release_requested) {
    transmittal_form_view& form = reg().form_view();
    EXPECT_TRUE(form.is_reserved_by_user(services));
    EXPECT_TRUE(form.is_modified_by_user(services));
    services.teamwork = true;
    services.user_id = 5;
    services.form = {true, 5, 0};
    EXPECT_TRUE(form.is_reserved_by_user(services));
    form.request_release();
    EXPECT_FALSE(form.is_reserved_by_user(services));
    // The last modifier is 0 here, yet the answer is yes: user 5 still holds the form, and the
    // release request does not affect this question.
    EXPECT_TRUE(form.is_modified_by_user(services));
    form.clear_release_request();
    EXPECT_TRUE(form.is_reserved_by_user(services));
}

TEST_F(records_test, issue_assignment_copies_every_field) {
    issue_record source("S", "d", "c", 5, true);
    source.set_numbering_start("3");
    source.add_release();
    source.new_revision();
    // The target starts with different texts and with grouping off, so a true group_by_release
    // afterwards can only have come from the source.
    issue_record target("T", "", "", 0, false);
    target = source;
    EXPECT_EQ(target, source);
    EXPECT_TRUE(target.group_by_release());
    const issue_record copy(source);
    EXPECT_EQ(copy, source);
}

TEST_F(records_test, new_revisions_and_their_baseline) {
    issue_record& issue = add_issue("I0");
    revision_record& fresh = issue.new_revision();
    EXPECT_EQ(fresh.description(), "(New Revision)");
    EXPECT_EQ(fresh.guid(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(fresh.date(), UInt32(fixed_time));
    EXPECT_EQ(fresh.baseline_date(), UInt32(fixed_time));
    EXPECT_FALSE(fresh.abandoned());
    // The baseline of a new revision reads as abandoned while the revision itself does not. The
    // two differ from the start, so the revision already counts as modified before any setter is
    // called.
    EXPECT_TRUE(fresh.baseline_abandoned());
    EXPECT_TRUE(fresh.modified());
    EXPECT_EQ(fresh.revision_index(), 0);
    EXPECT_EQ(fresh.issue_index(), 0);
    // The given GUID is used as it stands and no default description is filled in, unlike
    // new_revision. The index still continues the same list, so this one is 1.
    revision_record& cloud = issue.add_revision_for_guid("cloud-guid");
    EXPECT_EQ(cloud.guid(), "cloud-guid");
    EXPECT_EQ(cloud.description(), "");
    EXPECT_EQ(cloud.revision_index(), 1);
}

// Setting a field to the value it already holds changes nothing, while a real change marks the
// revision modified and also brings it back from being abandoned.
TEST_F(records_test, setters_mark_changes_only) {
    revision_record revision(0, "g");
    revision.set_drawn("JS");
    revision.commit_baseline();
    // Abandoning does not raise the modified flag by itself, so the repeated "JS" below must leave
    // both flags as they are.
    revision.set_abandoned(true);
    revision.set_drawn("JS");
    EXPECT_FALSE(revision.modified());
    EXPECT_TRUE(revision.abandoned());
    revision.set_drawn("KL");
    EXPECT_TRUE(revision.modified());
    EXPECT_FALSE(revision.abandoned());
    revision.set_date(7);
    EXPECT_EQ(revision.date(), 7u);
}

TEST_F(records_test, deleting_a_revision_drops_only_its_unreleased_links) {
    issue_record& issue = add_issue("I0");
    issue.new_revision();
    add_layout("L0").link_revision(reg().phases(0).revisions()[0]);
    add_layout("L1").link_revision(reg().phases(0).revisions()[0]);
    // Only layout 0 goes into the release, which leaves the same revision with one released link
    // and one unreleased link.
    reg().phases(0).add_release().add_layouts({0});
    revision_record& revision = reg().phases(0).revisions()[0];
    // The released link on L0 is kept as a record of what was issued. The link on L1 stays in
    // place but is flagged as deleted, and the list of layout indexes then skips it, giving {0}.
    delete_revision(revision);
    EXPECT_TRUE(reg().layouts(0).link_of_revision(revision)->is_released());
    EXPECT_TRUE(reg().layouts(1).link_of_revision(revision)->is_deleted());
    EXPECT_TRUE(revision.abandoned());
    EXPECT_FALSE(revision.baseline_abandoned());
    EXPECT_TRUE(revision.modified());
    EXPECT_EQ(revision_layout_indexes(revision), std::vector<Int32>{0});
}

TEST_F(records_test, the_status_icon_counts_present_and_released_links) {
    issue_record& issue = add_issue("I0");
    issue.new_revision();
    for (const char* guid : {"L0", "L1", "L2"})
        add_layout(guid);
    revision_record& revision = reg().phases(0).revisions()[0];
    // An unlocked revision without links shows 32426. Locking alone moves it to 32427, and 32428
    // needs present links that are all released.
    EXPECT_EQ(revision_status_icon(revision), 32426);
    revision.lock();
    EXPECT_EQ(revision_status_icon(revision), 32427);
    // With no links there is nothing left unreleased, so a locked revision counts as fully
    // released even though its icon is not 32428.
    EXPECT_TRUE(revision_fully_released(revision));

    set_revision_layouts(revision, {0, 1, 2});
    EXPECT_EQ(revision_layout_indexes(revision), (std::vector<Int32>{0, 1, 2}));
    // One of three links is now released, so the icon stays at 32427 until the second release
    // covers layouts 0 and 2.
    reg().phases(0).add_release().add_layouts({1});
    EXPECT_EQ(revision_status_icon(revision), 32427);
    EXPECT_FALSE(revision_fully_released(revision));
    EXPECT_TRUE(revision.has_unreleased_links());
    EXPECT_TRUE(is_revision_released_on_layout(revision, 1));
    EXPECT_FALSE(is_revision_released_on_layout(revision, 0));
    // Index 3 is past the three layouts; the question is answered with false and raises nothing.
    EXPECT_FALSE(is_revision_released_on_layout(revision, 3));
    reg().phases(0).add_release().add_layouts({0, 2});
    EXPECT_EQ(revision_status_icon(revision), 32428);
    EXPECT_TRUE(revision_fully_released(revision));

    // Released links cannot be taken away, so asking for an empty set leaves all three. The
    // indexes -1 and 9 name no layout and are ignored.
    set_revision_layouts(revision, {});
    unlink_revision_from_layout(revision, -1);
    unlink_revision_from_layout(revision, 9);
    EXPECT_EQ(revision_layout_indexes(revision), (std::vector<Int32>{0, 1, 2}));
}

TEST_F(records_test, an_unlocked_revision_is_never_fully_released) {
    issue_record& issue = add_issue("I0");
    issue.new_revision();
    add_layout("L0").link_revision(reg().phases(0).revisions()[0]);
    reg().phases(0).add_release().add_layouts({0});
    revision_record& revision = reg().phases(0).revisions()[0];
    // The only link is released, so the missing lock alone makes the answer false.
    // relock_from_layouts then restores the lock from the released link.
    revision.set_locked(false);
    EXPECT_FALSE(revision_fully_released(revision));
    revision.relock_from_layouts();
    EXPECT_TRUE(revision.locked());
}

TEST_F(records_test, an_abandoned_revision_is_not_found_by_its_old_guid) {
    issue_record& issue = add_issue("I0");
    revision_record& revision = issue.new_revision();
    // The text is copied first because abandon_moved changes the revision's GUID by adding
    // "-abandoned", which keeps a search for the old GUID from finding it.
    const std::string guid = revision.guid().str();
    revision.abandon_moved();
    revision_record* found = nullptr;
    EXPECT_FALSE(reg().phases(0).find_revision_by_guid(guid, found));
    EXPECT_TRUE(reg().phases(0).find_revision_by_guid(guid + "-abandoned", found));
}

// A revision is pending while it is neither locked nor abandoned.
TEST_F(records_test, pending_revisions_of_an_issue) {
    issue_record& issue = add_issue("I0");
    EXPECT_FALSE(issue.has_pending_revision());
    issue.new_revision().abandon_moved();
    EXPECT_FALSE(reg().phases(0).has_pending_revision());
    reg().phases(0).new_revision();
    EXPECT_TRUE(reg().phases(0).has_pending_revision());
    // Locking passes over the abandoned revision 0, which stays unlocked, and locks revision 1, so
    // nothing is pending any more.
    reg().phases(0).lock_revisions();
    EXPECT_FALSE(reg().phases(0).revisions()[0].locked());
    EXPECT_FALSE(reg().phases(0).has_pending_revision());
}

TEST_F(records_test, the_numbering_start_of_old_data_follows_the_layout_walk) {
    struct row {
        const char* name;
        std::vector<std::vector<Int32>> links_per_layout; // revisions of issue 0 on each layout
        const char* expected;
    };
    // Each layout numbers its links from its own base code: L0 from B, L1 from A, L2 from C. A layout
    // without links clears the running code, so the walk's order counts.
    const row rows[] = {
        {"B, none, C", {{0}, {}, {0}}, "C"},   {"B, none", {{0}, {}, {}}, "Q"},
        {"none anywhere", {{}, {}, {}}, "Q"},  {"B, A, C", {{0}, {0}, {0}}, "A"},
        {"none, none, C", {{}, {}, {1}}, "C"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        *folioset::instance() = folioset();
        reg().set_base_code("Q");
        issue_record& issue = add_issue("I0");
        issue.new_revision();
        issue.new_revision();
        const char* bases[] = {"B", "A", "C"};
        for (std::size_t l = 0; l < 3; ++l) {
            layout_record& layout = add_layout("L" + std::to_string(l));
            layout.set_base_code(bases[l]);
            for (Int32 revision : r.links_per_layout[l])
                layout.link_revision(reg().phases(0).revisions()[std::size_t(revision)]);
        }
        // For "B, A, C" the walk takes B, replaces it with the lower A and keeps A when it meets
        // C. For "B, none, C" the middle layout drops B, so C is the result. If no code is left at
        // the end, the register's own base code Q is used.
        reg().phases(0).upgrade_number_revisions_from();
        EXPECT_EQ(reg().phases(0).number_revisions_from(), r.expected);
    }
}

TEST_F(records_test, copies_per_recipient) {
    for (const char* name : {"R0", "R1", "R2"}) {
        reg().recipient_list().push_back(recipient_record(name));
        // Copies refer to a recipient by index, so each index must equal the recipient's position
        // in the list.
        reg().recipient_list().back().set_index(Int32(reg().recipient_list().size() - 1));
    }
    issue_record& issue = add_issue("I0");
    release_record& release = issue.add_release();
    EXPECT_EQ(release.index(), 0);
    EXPECT_EQ(release.date(), UInt32(fixed_time));
    EXPECT_EQ(release.issue_index(), 0);

    const recipient_record& r1 = reg().recipients(1);
    // A count of 0 for a recipient without an entry must not create one.
    release.set_copies(r1, 0);
    EXPECT_TRUE(release.copies().empty());
    release.set_copies(r1, 3);
    EXPECT_EQ(release.copies_for(r1), 3u);
    release.set_copies(r1, 0);
    EXPECT_EQ(release.copies_for(r1), 0u);

    for (Int32 i = 0; i < 3; ++i)
        release.set_copies_by_index(i, i + 1);
    // Recipients 0, 1 and 2 hold 1, 2 and 3 copies; setting 0 for recipient 1 removes its entry.
    // The remaining entries sit at positions 0 and 1 but still name recipients 0 and 2.
    release.set_copies_by_index(1, 0);
    ASSERT_EQ(release.copies().size(), 2u);
    EXPECT_EQ(release.copies()[0].recipient_index(), 0);
    EXPECT_EQ(release.copies()[1].recipient_index(), 2);
    EXPECT_EQ(release.copies_for(reg().recipients(2)), 3u);
    release.set_copies_by_index(2, 8);
    EXPECT_EQ(release.copies_for(reg().recipients(2)), 8u);
    EXPECT_EQ(&release.copies()[0].recipient(), &reg().recipients(0));
    EXPECT_EQ(&release.issue(), &reg().phases(0));

    EXPECT_THROW(release.set_copies_by_index(3, 1), Archi_frame::Archi_except_badindex);
    reg().recipient_list().clear();
    EXPECT_THROW((void)release.copies_for(r1), Archi_frame::Archi_except_badindex);
}

TEST_F(records_test, release_issue_and_revision_issue_go_through_the_register) {
    // The release is built from an issue outside the register and has no owner, so looking up its
    // issue raises a bad index.
    release_record release(issue_record("X", "", "", 0, false));
    EXPECT_THROW((void)release.issue(), Archi_frame::Archi_except_badindex);
    revision_record revision(3, "g");
    EXPECT_THROW((void)revision.issue(), Archi_frame::Archi_except_badindex);
    EXPECT_TRUE(revision_record::issue_order(revision_record(1, "a"), revision_record(2, "b")));
    // Equal issue indexes give false, so the comparison is strict, as a sort requires.
    EXPECT_FALSE(revision_record::issue_order(revision_record(2, "a"), revision_record(2, "b")));
}

// Needs no register, so it runs without the fixture.
TEST(check_state, icons_and_folding) {
    struct row {
        bool checked, enabled;
        Int32 icon;
    };
    const row rows[] = {
        {true, true, 32422}, {false, true, 32424}, {true, false, 32423}, {false, false, 32425}};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.checked) + "/" + std::to_string(r.enabled));
        EXPECT_EQ(check_state(r.checked, r.enabled).icon(), r.icon);
    }
    check_state folded(true, true);
    // Each flag is combined by a logical and: checked becomes true and false, which is false,
    // while enabled stays true. One unchecked item therefore unchecks the folded state without
    // disabling it.
    folded &= check_state(false, true);
    EXPECT_EQ(folded, check_state(false, true));
    EXPECT_EQ(folded.icon(), 32424);
    EXPECT_EQ(check_state(), check_state(false, false));
}

} // namespace
