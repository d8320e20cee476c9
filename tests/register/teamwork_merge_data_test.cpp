// The teamwork merge of two stored copies of the register as the host hands them over: module-data
// blocks of the module data's half, the form object's half read from the one placed form. The result
// block, the module's register after the merge, the conflicts shown, and what a failure leaves.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/module_data_block.h"

#include "register/storage/module_data_stream.h"

#include "tests/support/owned_block.h"
#include "tests/support/register_double.h"

#include "register_fixture.h"

namespace {

using bytes = std::vector<unsigned char>;

// Copies the block's bytes out, so that the result can still be compared after the handle is
// killed or filled again. A null handle gives an empty vector, the same as a block of size zero.
bytes bytes_of(const module_data_block& block) {
    if (block.data_handle == nullptr) return {};
    const auto* start = reinterpret_cast<const unsigned char*>(*block.data_handle);
    return bytes(start, start + BMGetHandleSize(block.data_handle));
}

using test_support::owned_block;

// The form object holds the form half given; the conflicts shown are kept with the result block's
// bytes at that moment.
class form_services : public scripted_services {
public:
    // Answers the same form half whichever form view is asked for, so the view's window numbers
    // never have to name a real form.
    form_user_data read_form_user_data(const transmittal_form_view&) const override { return form; }
    void show_conflicts(const conflict_list& conflicts) override {
        shown = conflicts;
        // The bytes are copied here because a later look at the block could not tell whether it
        // was filled before or after this call. With no block set the copy is empty.
        result_when_shown = result != nullptr ? bytes_of(*result) : bytes();
    }

    form_user_data form;
    // Not owned: SetUp points it at the fixture's result block, which tests hand to the merge as
    // its output.
    const module_data_block* result = nullptr;
    bytes result_when_shown;
};

// Holds the state both team members started from, in `shared`, and in the module's register a copy
// of it. Tests change copies of `shared`, write them as the first block (the user's own) and the
// second (the team member's), merge, and compare the result block and the register.
class teamwork_merge_data_test : public register_test {
protected:
    void SetUp() override {
        register_test::SetUp();
        // From here on the register asks `form` for the form half and shows its conflicts there.
        // The base SetUp has to run first, or its own set-up could put another double in place.
        test_support::put_register_double(form);
        issue_record& issue = test_support::append_issue(shared, "I1", "First", "MK", 100, false);
        test_support::append_revision(issue, "guid-door", "Door", 5000);
        test_support::append_revision(issue, "guid-window", "Window", 5000);
        layout_record& plans = test_support::append_layout(shared, "guid-plans");
        plans.add_link(layout_revision(0, issue.revisions()[0]));
        plans.add_link(layout_revision(0, issue.revisions()[1]));
        plans.add_release(issue.add_release()); // Door and Window released: locked
        // Added after the release, so Stair stays unlocked. The one issue thus holds Door at 0 and
        // Window at 1, both locked, and Stair at 2, which is free to change.
        test_support::append_revision(shared.phases(0), "guid-stair", "Stair", 5000);
        plans.add_link(layout_revision(0, shared.phases(0).revisions()[2]));
        renumber_all_layouts(shared.layout_list(false));
        // Makes this state the baseline, so that a field a test sets later in a copy counts as a
        // change against it: Stair's description changed to "Stair revised" keeps "Stair" as its
        // baseline.
        shared.commit_baseline();
        // A merge in mode 11 needs a form view to write its result; the test that clears the
        // register's view gets false back.
        shared.form_view().set_window(1, 0, 1);

        // The form half is written once, after all records and links are in place, and its bytes
        // are copied since the stream ends with SetUp. Whatever a test changes in a copy
        // afterwards reaches the merge through that copy's module block alone.
        module_data_stream stream(module_data_stream::writing, current_format_version);
        shared.store().write_form_data(stream);
        const auto* start = reinterpret_cast<const unsigned char*>(stream.data());
        form.form = {form_user_data::outcome::read, 4, 0x5757, bytes(start, start + stream.size())};
        reg() = shared;
        form.result = &result.block;
    }

    void TearDown() override {
        // `form` dies with the fixture, so the base's services go back in before the base class
        // tears down.
        test_support::put_register_double(services);
        register_test::TearDown();
    }

    // ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the
    // test that called it.
    static void write(folioset& copy, owned_block& block) {
        ASSERT_TRUE(copy.write_module_data_block(block.block, current_format_version));
    }

    revision_record& revision(folioset& r, std::size_t j) { return r.phases(0).revisions()[j]; }

    // Every record of the module's register reaches that register, and through it the layouts a
    // revision is placed on.
    void expect_records_reach_the_register() {
        // Owners are compared by address. A merge, or the undoing of one, that took over lists
        // from another folioset without setting their owner again would leave records pointing at
        // that other object, with equal values and so unnoticed by the list comparisons.
        for (const issue_record& issue : reg().issue_list()) {
            EXPECT_EQ(issue.owner(), &reg());
            for (const revision_record& r : issue.revisions())
                EXPECT_EQ(r.owner(), &reg());
        }
        for (const layout_record& layout : reg().layout_list()) {
            EXPECT_EQ(layout.owner(), &reg());
            for (const layout_revision& link : layout.link_map())
                EXPECT_EQ(link.owner(), &reg());
        }
        // The lookup goes from the revision through its owner to the layouts. Stair is linked to
        // the single layout, so the answer is index 0, once.
        EXPECT_EQ(revision_layout_indexes(reg().phases(0).revisions()[2]), std::vector<Int32>{0});
    }

    folioset shared;
    form_services form;
    owned_block first, second, result;
};

TEST_F(teamwork_merge_data_test, another_mode_takes_the_first_copy_and_loads_it) {
    folioset mine = shared;
    revision(mine, 2).set_description("Stair revised");
    write(mine, first);
    write(shared, second);
    // Emptied first, so that the issue and the revised description found below must have come from
    // the first block. The form view is then set anew.
    reg() = folioset();
    reg().form_view().set_window(1, 0, 1);

    // Mode 10 does not merge; the other tests use 11. The second block still has "Stair", so
    // "Stair revised" in the register shows which copy was loaded.
    EXPECT_TRUE(reg().merge_module_data(10, first.block, second.block, result.block));
    EXPECT_EQ(result.block.data_version, 4u);
    EXPECT_EQ(result.block.platform_sign, 0x5757);
    EXPECT_EQ(bytes_of(result.block), bytes_of(first.block));
    EXPECT_NE(result.block.data_handle, first.block.data_handle);
    ASSERT_EQ(reg().issue_count(), 1);
    EXPECT_EQ(revision(reg(), 2).description(), "Stair revised");
    EXPECT_TRUE(form.shown.empty());
}

TEST_F(teamwork_merge_data_test, the_merged_register_is_written_and_its_conflicts_shown_after) {
    folioset mine = shared;
    revision(mine, 0).set_drawn("KL");                  // locked: refused
    revision(mine, 1).set_drawn("PQ");                  // refused as well, told alike
    revision(mine, 2).set_description("Stair revised"); // taken
    write(mine, first);
    write(shared, second);

    EXPECT_TRUE(reg().merge_module_data(11, first.block, second.block, result.block));
    EXPECT_EQ(revision(reg(), 0).drawn(), "JS");
    EXPECT_EQ(revision(reg(), 2).description(), "Stair revised");
    // Each refused revision gives a heading at level 0 and one line at level 1 for each refused
    // field. Two revisions with one field each make four messages, in revision order; Stair, which
    // was taken, adds none.
    const conflict_list expected = {
        conflict_message("Unable to modified one or more fields in revision 'Door'.", 0),
        conflict_message(
            "The drawn field cannot be altered from 'JS' to 'KL'. Cause: A team leader has released "
            "this revision in a document transmittal.",
            1),
        conflict_message("Unable to modified one or more fields in revision 'Window'.", 0),
        conflict_message(
            "The drawn field cannot be altered from 'JS' to 'PQ'. Cause: A team leader has released "
            "this revision in a document transmittal.",
            1)};
    EXPECT_EQ(form.shown, expected);

    // The result is the merged register's module data, written before the conflicts were shown.
    owned_block merged;
    write(reg(), merged);
    EXPECT_EQ(bytes_of(result.block), bytes_of(merged.block));
    EXPECT_EQ(form.result_when_shown, bytes_of(merged.block));
    // Nothing lost: every revision and link of the shared state is there.
    EXPECT_EQ(reg().phases(0).revisions().size(), 3u);
    EXPECT_EQ(reg().layouts(0).link_map().size(), 3u);
    EXPECT_EQ(reg().issue_count(), 1);
    expect_records_reach_the_register();
}

TEST_F(teamwork_merge_data_test, the_first_merge_after_a_send_commits_the_baseline_once) {
    folioset mine = shared;
    revision(mine, 2).set_description("Stair revised");
    write(mine, first);
    write(shared, second);
    // The sent mark is what makes the next merge commit the baseline. That merge clears the mark,
    // so the second one below finds none and commits nothing.
    reg().mark_sent();

    ASSERT_TRUE(reg().merge_module_data(11, first.block, second.block, result.block));
    EXPECT_FALSE(reg().is_sent());
    for (const revision_record& r : reg().phases(0).revisions()) {
        EXPECT_FALSE(r.modified());
        EXPECT_EQ(r.baseline_description(), r.description());
    }
    for (const layout_revision& link : reg().layouts(0).link_map())
        EXPECT_FALSE(link.is_modified());

    // The block is used as output again, so the handle from the first merge is killed before the
    // second sets a new one.
    BMKillHandle(&result.block.data_handle);
    ASSERT_TRUE(reg().merge_module_data(11, first.block, second.block, result.block));
    // The same two blocks now give the other outcome: without a commit the description taken from
    // the first copy stays a change against "Stair".
    EXPECT_TRUE(revision(reg(), 2).modified());
    EXPECT_EQ(revision(reg(), 2).baseline_description(), "Stair");
}

TEST_F(teamwork_merge_data_test, without_a_form_view_the_first_copy_comes_back_and_nothing_changes) {
    folioset mine = shared;
    revision(mine, 2).set_description("Stair revised");
    write(mine, first);
    write(shared, second);
    reg().form_view() = transmittal_form_view();
    // Sent, with a change of its own: the merge commits everything before it finds it cannot write.
    reg().mark_sent();
    revision(reg(), 2).set_notes("Local note");
    // Taken after the mark and the local note, so the comparison below expects both to survive the
    // failed merge.
    const folioset before = reg();

    EXPECT_FALSE(reg().merge_module_data(11, first.block, second.block, result.block));
    EXPECT_EQ(bytes_of(result.block), bytes_of(first.block));
    EXPECT_EQ(reg().issue_list(), before.issue_list());
    EXPECT_EQ(reg().layout_list(), before.layout_list());
    // A commit clears the mark, so finding it still set shows that the commit was undone too.
    EXPECT_TRUE(reg().is_sent());
    expect_records_reach_the_register();
}

TEST_F(teamwork_merge_data_test, a_merge_that_fails_half_way_leaves_the_register_and_the_first_copy) {
    folioset mine = shared;
    revision(mine, 2).set_description("Stair revised");
    // A changed link naming a revision the copy does not hold.
    layout_revision broken(0, 0, 99);
    // Issue 0 holds revisions 0 to 2, so 99 is past its end and the merge raises when it follows
    // the link.
    mine.layouts(0).add_link(broken);
    write(mine, first);
    write(shared, second);
    const folioset before = reg();

    EXPECT_THROW(reg().merge_module_data(11, first.block, second.block, result.block),
                 Archi_frame::Archi_except_badindex);
    // Even with the exception on its way out the result block is already filled with the user's
    // own copy.
    EXPECT_EQ(bytes_of(result.block), bytes_of(first.block));
    EXPECT_EQ(reg().issue_list(), before.issue_list());
    EXPECT_EQ(reg().layout_list(), before.layout_list());
    expect_records_reach_the_register();
    EXPECT_TRUE(form.shown.empty());
}

TEST_F(teamwork_merge_data_test, a_copy_of_a_newer_format_is_taken_unchanged_and_the_user_told) {
    write(shared, first);
    write(shared, second);
    // The bytes stay as written and just the version number goes up, so the number alone must stop
    // the merge.
    second.block.data_version = 5;
    const folioset before = reg();
    // Clears alerts shown earlier, so the count of one below belongs to this merge.
    host::state().alerts = host::alert_user{};

    EXPECT_TRUE(reg().merge_module_data(11, first.block, second.block, result.block));
    EXPECT_EQ(result.block.data_version, 5u);
    EXPECT_EQ(bytes_of(result.block), bytes_of(second.block));
    EXPECT_EQ(reg().issue_list(), before.issue_list());
    EXPECT_TRUE(reg().store().holds_stored_data()) << "the next save does not store over the newer copy";
    const auto& alerts = host::state().alerts.shown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(
        alerts[0].alert.text.value_or(""),
        "A team member has saved the Amendry information with a newer version of the Amendry. It was taken "
        "over without merging your changes. You need to obtain an updated version of the Amendry to merge "
        "them.");
}

TEST_F(teamwork_merge_data_test, a_copy_that_does_not_read_whole_gives_the_user_s_own_copy_back) {
    folioset mine = shared;
    revision(mine, 2).set_description("Stair revised");
    owned_block good;
    write(shared, good);
    const bytes whole = bytes_of(good.block);
    const struct {
        const char* what;
        bool first_damaged;
        bytes damaged;
    } cases[] = {{"their copy cut short", false, bytes(whole.begin(), whole.begin() + 40)},
                 {"their copy of foreign bytes", false, bytes(300, 0xA5)},
                 {"my copy cut short", true, bytes(whole.begin(), whole.begin() + 40)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The blocks serve all three cases, so each case first kills the handles the one before
        // left in them.
        BMKillHandle(&first.block.data_handle);
        BMKillHandle(&second.block.data_handle);
        BMKillHandle(&result.block.data_handle);
        write(mine, first);
        write(shared, second);
        // Just the handle is replaced. The block keeps its version number, so the damage has to be
        // found by reading the bytes.
        module_data_block& damaged = c.first_damaged ? first.block : second.block;
        BMKillHandle(&damaged.data_handle);
        damaged.data_handle = BMAllocateHandle(GSSize(c.damaged.size()), 0, 0);
        std::memcpy(*damaged.data_handle, c.damaged.data(), c.damaged.size());
        reg() = mine;
        const folioset before = reg();
        host::state().alerts = host::alert_user{};

        // True, unlike the merge without a form view, although nothing was merged: the result
        // block is filled for the host to take.
        EXPECT_TRUE(reg().merge_module_data(11, first.block, second.block, result.block));
        EXPECT_EQ(result.block.data_version, first.block.data_version);
        // Holds in the third case as well, where the first copy is the damaged one: its 40 bytes
        // come back as they are.
        EXPECT_EQ(bytes_of(result.block), bytes_of(first.block));
        EXPECT_EQ(reg().issue_list(), before.issue_list());
        EXPECT_EQ(reg().layout_list(), before.layout_list());
        EXPECT_TRUE(form.shown.empty());
        const auto& alerts = host::state().alerts.shown();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].alert.text.value_or(""),
                  "The Amendry information could not be merged: a copy of it is damaged and cannot be read. "
                  "Your own copy was kept unchanged.");
    }
}

TEST_F(teamwork_merge_data_test, an_unsent_change_the_other_copy_holds_already_is_no_conflict) {
    // A locked revision of mine marked as changed, whose values the shared copy holds as they are.
    folioset mine = shared;
    revision_record& door = revision(mine, 0);
    door.set_drawn("KL");
    folioset theirs = shared;
    revision(theirs, 0).set_drawn("KL");
    // Both copies now have "KL" on the locked Door, but in theirs it is the baseline while in mine
    // it is a change from "JS". Had theirs kept "JS", the merge would refuse the change and show a
    // conflict.
    theirs.commit_baseline();
    write(mine, first);
    write(theirs, second);

    ASSERT_TRUE(reg().merge_module_data(11, first.block, second.block, result.block));
    EXPECT_TRUE(form.shown.empty());
    EXPECT_EQ(revision(reg(), 0).drawn(), "KL");
    EXPECT_FALSE(revision(reg(), 0).modified()) << "the shared state has it";
}

} // namespace
