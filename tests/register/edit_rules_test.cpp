// The teamwork edit rules: which changes of an incoming copy of a revision are taken, and the conflict
// messages for the refused ones.
#include <functional>

#include <gtest/gtest.h>

#include "register/records/revision_record.h"

#include "register_fixture.h"

namespace {

constexpr UInt32 first_day = 1262304000;  // 2010-01-01
constexpr UInt32 second_day = 1262390400; // 2010-01-02

enum class rights { none, reserved, last_modified, unknown_user };

class edit_rules_test : public register_test {
protected:
    // Both issues get a revision with the same contents, so the cases differ by issue, lock,
    // rights and edit alone. The baseline is committed last: edits are judged against it, and
    // these first values would otherwise count as changes themselves.
    void SetUp() override {
        register_test::SetUp();
        for (const char* code : {"I1", "I2"}) {
            issue_record& issue = add_issue(code);
            revision_record& revision = issue.new_revision();
            revision.set_description("Door");
            revision.set_notes("N");
            revision.set_drawn("JS");
            revision.set_approved("AB");
            revision.set_date(first_day);
            revision.commit_baseline();
        }
    }

    // The user is 5 unless unknown. The second member of the form says who holds it and the third
    // who changed it last; 9 is somebody else and 0 is nobody. An unknown user has the id 0 as
    // well, so it equals the zeros in the form and must still gain no right from that.
    void grant(rights r) {
        services.teamwork = true;
        services.user_id = r == rights::unknown_user ? 0 : 5;
        switch (r) {
        case rights::none:
            services.form = {true, 0, 9};
            break;
        case rights::reserved:
            services.form = {true, 5, 9};
            break;
        case rights::last_modified:
            services.form = {true, 0, 5};
            break;
        case rights::unknown_user:
            services.form = {true, 0, 0};
            break;
        }
    }

    revision_record& target(Int32 issue) { return reg().phases(issue).revisions()[0]; }
};

// `check` looks at the target after the merge. `expected` is compared in order: a heading at level
// 0 first, then the messages for the fields at level 1.
struct merge_case {
    const char* name;
    Int32 issue; // 0 older, 1 newest
    bool target_locked;
    rights user_rights;
    std::function<void(revision_record&)> change; // the member's edit of the incoming copy
    std::function<void(const revision_record& target)> check;
    std::vector<conflict_message> expected;
};

// The heading names the revision by its incoming description. That is Door as long as the edit
// leaves it alone; the case that changes every field needs a heading of its own with D2.
conflict_message heading() {
    return conflict_message("Unable to modified one or more fields in revision 'Door'.", 0);
}

// Two separate barriers are at work. Description and notes are held back in an older issue, unless
// the user holds the form or was the last to change it. Drawn, approved, date and deletion are
// held back by a lock on the target, and holding the form does not lift that: the date case has it
// reserved and is refused.
TEST_F(edit_rules_test, incoming_changes_are_taken_or_refused_by_the_rules) {
    const std::string newer_issue = " Cause: A team leader has started a new issue.";
    const std::string released =
        " Cause: A team leader has released this revision in a document transmittal.";
    const merge_case cases[] = {
        {"description in the newest issue, no rights",
         1,
         false,
         rights::none,
         [](revision_record& r) { r.set_description("Window"); },
         [](const revision_record& t) {
             EXPECT_EQ(t.description(), "Window");
             // The accepted text becomes the current value and not the baseline, so it remains a
             // pending change of the target.
             EXPECT_EQ(t.baseline_description(), "Door");
             EXPECT_TRUE(t.modified());
         },
         {}},
        {"notes of an older issue, no rights",
         0,
         false,
         rights::none,
         [](revision_record& r) { r.set_notes("M"); },
         [](const revision_record& t) {
             EXPECT_EQ(t.notes(), "N");
             EXPECT_FALSE(t.modified());
         },
         {heading(), conflict_message(
                         "The additional notes field cannot be altered from 'N' to 'M'." + newer_issue, 1)}},
        {"notes of an older issue, form reserved",
         0,
         false,
         rights::reserved,
         [](revision_record& r) { r.set_notes("M"); },
         [](const revision_record& t) { EXPECT_EQ(t.notes(), "M"); },
         {}},
        {"notes of an older issue, last modified by the user",
         0,
         false,
         rights::last_modified,
         [](revision_record& r) { r.set_notes("M"); },
         [](const revision_record& t) { EXPECT_EQ(t.notes(), "M"); },
         {}},
        {"notes of an older issue, unknown user",
         0,
         false,
         rights::unknown_user,
         [](revision_record& r) { r.set_notes("M"); },
         [](const revision_record& t) { EXPECT_EQ(t.notes(), "N"); },
         {heading(), conflict_message(
                         "The additional notes field cannot be altered from 'N' to 'M'." + newer_issue, 1)}},
        {"date of a locked revision",
         1,
         true,
         rights::reserved,
         [](revision_record& r) { r.set_date(second_day); },
         [](const revision_record& t) { EXPECT_EQ(t.date(), first_day); },
         {heading(),
          conflict_message(
              "The revision date cannot be altered from '2010-01-01' to '2010-01-02'." + released, 1)}},
        {"deletion of a locked revision",
         1,
         true,
         rights::none,
         [](revision_record& r) { r.set_abandoned(true); },
         [](const revision_record& t) { EXPECT_FALSE(t.abandoned()); },
         {heading(), conflict_message("The revision cannot be deleted." + released, 1)}},
        {"every field of a locked older revision, no rights",
         0,
         true,
         rights::none,
         [](revision_record& r) {
             // Six edits give one heading and six messages, in a fixed order from description to
             // deletion. The first two name the newer issue as their cause although the target is
             // locked as well.
             r.set_description("D2");
             r.set_notes("N2");
             r.set_drawn("X");
             r.set_approved("Y");
             r.set_date(second_day);
             r.set_abandoned(true);
         },
         [](const revision_record& t) {
             EXPECT_EQ(t.description(), "Door");
             EXPECT_EQ(t.drawn(), "JS");
         },
         {conflict_message("Unable to modified one or more fields in revision 'D2'.", 0),
          conflict_message("The description field cannot be altered from 'Door' to 'D2'." + newer_issue, 1),
          conflict_message("The additional notes field cannot be altered from 'N' to 'N2'." + newer_issue, 1),
          conflict_message("The drawn field cannot be altered from 'JS' to 'X'." + released, 1),
          conflict_message("The approved field cannot be altered from 'AB' to 'Y'." + released, 1),
          conflict_message(
              "The revision date cannot be altered from '2010-01-01' to '2010-01-02'." + released, 1),
          conflict_message("The revision cannot be deleted." + released, 1)}},
        {"drawn and approved of an unlocked revision",
         0,
         false,
         rights::none,
         [](revision_record& r) {
             r.set_drawn("X");
             r.set_approved("Y");
         },
         [](const revision_record& t) {
             EXPECT_EQ(t.drawn(), "X");
             EXPECT_EQ(t.approved(), "Y");
             EXPECT_EQ(t.baseline_drawn(), "JS");
             EXPECT_TRUE(t.modified());
         },
         {}},
        {"nothing changed",
         0,
         true,
         rights::none,
         [](revision_record&) {},
         [](const revision_record& t) { EXPECT_FALSE(t.modified()); },
         {}},
    };
    for (const merge_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once before the test body, so this call has to start
        // the register over. If issues piled up from row to row, index 1 would no longer be the
        // newest.
        SetUp();
        grant(c.user_rights);
        revision_record& local = target(c.issue);
        if (c.target_locked) {
            local.set_locked(true);
            // The mark is cleared after locking, so that modified() in a check tells of the merge
            // alone.
            local.set_modified(false);
        }
        // The copy is made after the lock, so both sides share their values, lock and baseline,
        // and the edit is the one difference between them.
        revision_record incoming = local;
        c.change(incoming);
        conflict_list conflicts;
        local.merge_from(incoming, conflicts);
        c.check(local);
        EXPECT_EQ(conflicts, c.expected);
        TearDown();
    }
}

TEST_F(edit_rules_test, a_refused_deletion_marks_the_incoming_copy) {
    revision_record& local = target(1);
    local.set_locked(true);
    revision_record incoming = local;
    incoming.set_abandoned(true);
    conflict_list conflicts;
    local.merge_from(incoming, conflicts);
    // merge_from also writes to its argument: the refusal is noted on the incoming copy, while the
    // target that keeps its revision gets no such mark.
    EXPECT_TRUE(incoming.deletion_refused());
    EXPECT_FALSE(local.deletion_refused());
}

TEST_F(edit_rules_test, a_locked_incoming_copy_brings_the_frozen_fields_to_an_unlocked_target) {
    for (rights r : {rights::none, rights::reserved}) {
        SCOPED_TRACE(r == rights::none ? "without rights" : "holding the register");
        SetUp();
        grant(r);
        revision_record& local = target(0);
        revision_record incoming = local;
        incoming.lock();
        incoming.set_drawn("X");
        // Committing makes the new value part of the incoming baseline. It is then no longer a
        // member's edit to be judged, but the state of a locked revision, which the target takes
        // over.
        incoming.commit_baseline(); // unchanged against its own baseline
        incoming.set_abandoned(true);
        incoming.commit_baseline();
        conflict_list conflicts;
        local.merge_from(incoming, conflicts);
        EXPECT_TRUE(conflicts.empty());
        EXPECT_EQ(local.drawn(), "X");
        // The baseline follows here, unlike after an accepted edit, where it keeps the old value.
        // The target is marked as modified all the same.
        EXPECT_EQ(local.baseline_drawn(), "X");
        EXPECT_TRUE(local.abandoned());
        EXPECT_TRUE(local.modified());
        // `locked` itself is taken only by a user who holds the register.
        EXPECT_EQ(local.locked(), r == rights::reserved);
        TearDown();
    }
}

} // namespace
