// The small modal dialogs: a drawing issue created or cancelled, the question about unreleased
// revisions, the input text and external layout dialogs, and the issue-numbering rules they rely on.
#include <optional>

#include "platform/gsroot/gs_memory.h"

#include "register/records/issue_numbering.h"

#include "dialogs/drawing_issue_dlg.h"
#include "dialogs/enter_text_dlg.h"
#include "dialogs/unreleased_revision_dlg.h"

#include "tests/dialogs/register_dialog_fixture.h"
#include "tests/support/register_seed.h"

namespace {

// Opens the small dialogs one at a time and checks what each hands back and what it leaves in the
// register. A test first queues its user steps with answer() under the dialog's id, because the
// modal call that plays them returns after the dialog has closed. Lambdas given to inspect() look
// at items while the dialog is open and can pass values out through captured locals for later
// checks. The register is the shared singleton that the fixture resets around each test, so
// records are added before the dialog opens. The last test calls the numbering function directly,
// with no dialog.
class small_dialogs_test : public register_dialog_test {};

TEST_F(small_dialogs_test, a_new_issue_on_an_empty_register_is_A_and_aligns_every_layout_to_it) {
    // A fresh layout already has base code A, as the cancel test shows. Starting from X makes the
    // closing check prove that the new issue's code was written to the layout.
    reg().layouts(add_layout("Plan", "A-101")).set_base_code("X");
    std::string proposed;
    answer(32411, {inspect([&](Int16 id) {
                       // Read before any step has run. No step sets item 4, so the code A found on
                       // the stored issue is this proposal taken over.
                       proposed = item(id, 4).text;
                       EXPECT_FALSE(item(id, 1).enabled) << "nothing typed yet";
                   }),
                   step::set_text(7, "For tender"), step::set_text(10, "   "),
                   inspect([&](Int16 id) { EXPECT_FALSE(item(id, 1).enabled) << "blank creator"; }),
                   step::set_text(10, "JS"), step::click(1)});
    drawing_issue_dlg dialog;
    ASSERT_TRUE(dialog.run_modal()) << ::testing::PrintToString(reports());
    EXPECT_EQ(proposed, "A");
    ASSERT_EQ(reg().issue_count(), 1);
    EXPECT_EQ(reg().phases(0).code(), "A");
    EXPECT_EQ(reg().phases(0).creator(), "JS");
    EXPECT_EQ(reg().layouts(0).base_code(), "A");
}

TEST_F(small_dialogs_test, cancel_of_each_small_dialog_leaves_the_register_as_it_was) {
    add_layout("Plan", "A-101");
    const folioset before = reg();
    // Both texts that OK waits for are filled in, so the click on item 2 alone decides that no
    // issue is made.
    answer(32411, {step::set_text(7, "For tender"), step::set_text(10, "JS"), step::click(2)});
    drawing_issue_dlg issue_dialog;
    EXPECT_FALSE(issue_dialog.run_modal());
    answer(32412, {step::set_text(4, "E-1"), step::set_text(6, "Survey"), step::click(2)});
    external_layout_dlg layout_dialog(external_layout_dlg::new_layout);
    EXPECT_FALSE(layout_dialog.run());
    // E-1 was typed into item 4, yet the reference stays empty after a cancel.
    EXPECT_EQ(layout_dialog.reference(), "");
    EXPECT_EQ(reg().issue_count(), before.issue_count());
    EXPECT_EQ(reg().layout_list().size(), before.layout_list().size());
    EXPECT_EQ(reg().layouts(0).base_code(), "A");
}

TEST_F(small_dialogs_test, the_unreleased_revisions_question_answers_0_1_and_2) {
    issue_record& newest = test_support::append_issue(reg(), "A", "First", "JS", 0, false);
    // Two different elements carry the same description, so two revisions must give one row in the
    // list.
    newest.add_revision_for_guid("11111111-2222-3333-4444-555555555555").set_description("Door moved");
    newest.add_revision_for_guid("11111111-2222-3333-4444-666666666666").set_description("Door moved");
    struct question_case {
        const char* name;
        std::vector<host::dialog_step> steps;
        Int32 expected;
    };
    // Item 7 picks the second option: OK answers 0 without it and 1 after it. The last two cases
    // pick it too and still expect 2, so leaving the dialog must win over the chosen option.
    const std::vector<question_case> cases = {
        {"proceed with the first option", {step::click(1)}, 0},
        {"proceed with the second option", {step::click(7), step::click(1)}, 1},
        {"cancel", {step::click(7), step::click(2)}, 2},
        {"close box", {step::click(7), step::close()}, 2},
    };
    for (const question_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t rows = 0;
        // The row count has to be taken before the case's own steps, whose last one closes the
        // dialog.
        std::vector<host::dialog_step> steps = {inspect([&](Int16 id) { rows = item(id, 4).rows.size(); })};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        answer(32414, steps);
        unreleased_revision_dlg dialog;
        EXPECT_EQ(dialog.ask(), c.expected);
        EXPECT_EQ(rows, 1u) << "equal descriptions are listed once";
    }
}

// Long descriptions are read in the help of the row under the pointer, whichever row is selected.
TEST_F(small_dialogs_test, the_unreleased_revisions_help_is_the_whole_text_of_the_row_under_the_pointer) {
    const std::string long_text(300, 'w');
    issue_record& newest = test_support::append_issue(reg(), "A", "First", "JS", 0, false);
    newest.add_revision_for_guid("11111111-2222-3333-4444-555555555555").set_description("Door moved");
    newest.add_revision_for_guid("11111111-2222-3333-4444-666666666666").set_description(long_text);
    // Row 1 stays selected while help is asked for row 2, row 1 and then row 0, which is no row,
    // and last for item 6. The expected texts follow that order: the long text, "Door moved", and
    // two empty ones.
    answer(32414, {step::select_rows(4, {1}), step::help(4, 2), step::help(4, 1), step::help(4, 0),
                   step::help(6), step::click(2)});
    // Counted after the revisions are stored and before the dialog exists, so the later comparison
    // covers the blocks used for the dialog and its help texts. The dialog object is still alive
    // at that point, so they must be released by the time ask() returns.
    const Int64 blocks = BMLiveBlockCount();
    unreleased_revision_dlg dialog;
    EXPECT_EQ(dialog.ask(), 2);
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
    EXPECT_EQ(host::dialogs().help_texts(), (std::vector<std::string>{long_text, "Door moved", "", ""}))
        << "rows in byte order: the capital D first";
    EXPECT_EQ(BMLiveBlockCount(), blocks);
}

TEST_F(small_dialogs_test,
       the_external_layout_revision_takes_letters_and_digits_and_comes_back_in_upper_case) {
    // Item 8 is emptied and then typed into, so the text passes the dialog's character filter:
    // "b-2" loses its hyphen and shows as "b2", still in lower case. The upper case B2 appears in
    // the result after OK. Item 4 keeps its hyphen and loses the outer blanks.
    answer(32412, {step::set_text(4, " A-101 "), step::set_text(6, "Survey"), step::set_text(8, ""),
                   step::type(8, "b-2"), inspect([&](Int16 id) { EXPECT_EQ(item(id, 8).text, "b2"); }),
                   step::click(1)});
    external_layout_dlg dialog(external_layout_dlg::new_layout);
    ASSERT_TRUE(dialog.run()) << ::testing::PrintToString(reports());
    EXPECT_EQ(dialog.reference(), "A-101");
    EXPECT_EQ(dialog.title(), "Survey");
    EXPECT_EQ(dialog.revision(), "B2");
}

TEST_F(small_dialogs_test, the_input_text_dialog_needs_a_non_blank_text_and_trims_it) {
    // Three blanks count as no text, so OK stays disabled. The second text loses its outer blanks
    // and keeps the one between the words.
    answer(32413, {step::set_text(4, "   "), inspect([&](Int16 id) { EXPECT_FALSE(item(id, 1).enabled); }),
                   step::set_text(4, "  Site team "), step::click(1)});
    enter_text_dlg dialog(enter_text_dlg::new_recipient);
    ASSERT_TRUE(dialog.run());
    EXPECT_EQ(dialog.text(), "Site team");
}

// Edit mode: the numbering controls by the issue's place beside the check-point issue, the newest one
// that aligns its revision numbers.
TEST_F(small_dialogs_test, editing_an_issue_enables_its_numbering_by_its_place_beside_the_check_point) {
    add_layout("Plan", "A-101");
    test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
    // Aligning issue B makes it the check point. Issue C comes later without aligning, so the
    // check point stays at index 1, with one issue on either side.
    reg().align_revision_numbers(test_support::append_issue(reg(), "B", "Planning", "JS", 0, false), "C");
    test_support::append_issue(reg(), "C", "Construction", "JS", 0, false);
    ASSERT_EQ(reg().check_point_phase().index(), 1);
    struct numbering_case {
        Int32 issue;
        std::vector<bool> opened;       // items 14, 15, 16
        std::vector<bool> after_ticked; // after a click on 14, when it can be clicked
    };
    // Issue 0 lies before the check point and has all three items closed. Issue 1 is the check
    // point: its code can be edited, but item 14 cannot be clicked. Issue 2 is later: item 14 is
    // open, and ticking it opens 15 and 16.
    const std::vector<numbering_case> cases = {
        {0, {false, false, false}, {}},
        {1, {false, true, true}, {}},
        {2, {true, false, false}, {true, true, true}},
    };
    for (const numbering_case& c : cases) {
        SCOPED_TRACE("issue " + std::to_string(c.issue));
        const auto numbering = [](Int16 id) {
            return std::vector<bool>{item(id, 14).enabled, item(id, 15).enabled, item(id, 16).enabled};
        };
        // The second list stays empty when item 14 is not clicked, which matches the empty
        // expectation of those cases.
        std::vector<bool> opened, after;
        std::vector<step> steps = {inspect([&](Int16 id) { opened = numbering(id); })};
        if (!c.after_ticked.empty()) {
            steps.push_back(step::click(14));
            steps.push_back(inspect([&](Int16 id) { after = numbering(id); }));
        }
        // Each case ends in a cancel, so the tick made for issue 2 is not stored and the check
        // point holds for all cases.
        steps.push_back(step::click(2));
        answer(32411, steps);
        drawing_issue_dlg dialog(&reg().phases(c.issue), false);
        EXPECT_FALSE(dialog.run_modal());
        EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(after, c.after_ticked);
    }
}

// A new number-from code on an issue that this or a later issue's transmittal has released asks first
// (a rolled-back entry still counts); a release of an older issue asks nothing.
TEST_F(small_dialogs_test, renumbering_an_issue_with_released_revisions_asks_first) {
    struct renumber_case {
        const char* name;
        Int32 released_issue; // -1: none
        bool rolled_back;
        // The answer queued for the alert; empty where no question is expected.
        std::optional<Int16> button;
        bool asked;
        std::string number_from; // the issue's after the dialog
    };
    // The edited issue is index 1 and starts with code C. A release on issue 0 is older and asks
    // nothing, while one on issue 1 or 2 asks. OK then stores P and Cancel leaves C.
    const std::vector<renumber_case> cases = {
        {"nothing released", -1, false, {}, false, "P"},
        {"an older issue released", 0, false, {}, false, "P"},
        {"this issue released, OK", 1, false, 1, true, "P"},
        {"this issue released, Cancel", 1, false, 2, true, "C"},
        {"a later issue released", 2, false, 2, true, "C"},
        {"a rolled-back release", 1, true, 2, true, "C"},
    };
    for (const renumber_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts and releases of one case would count in the next, so each case gets a fresh host
        // and register. The calls stay paired with the framework's own: its SetUp ran before the
        // loop and its TearDown follows it.
        TearDown();
        SetUp();
        const Int32 layout = add_layout("Plan", "A-101");
        test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
        reg().align_revision_numbers(test_support::append_issue(reg(), "B", "Planning", "JS", 0, false), "C");
        test_support::append_issue(reg(), "C", "Construction", "JS", 0, false);
        if (c.released_issue >= 0) {
            // The entry made on the issue is also added to the layout, so both sides know the
            // release.
            reg().layouts(layout).add_release(reg().phases(c.released_issue).add_release());
            // The layout's entry is marked and not removed, so the question must still be asked.
            if (c.rolled_back) reg().layouts(layout).layout_releases().at(0)->mark_deleted();
        }
        // Queued before the dialog opens, because the alert comes up inside the modal call.
        if (c.button) host::state().alerts.answer_next(*c.button);
        // Refused, the dialog stays open and the user cancels it.
        const bool refused = c.asked && c.button != 1;
        std::vector<step> steps = {step::set_text(16, "p"), step::click(1)};
        if (refused) steps.push_back(step::click(2));
        answer(32411, steps);
        drawing_issue_dlg dialog(&reg().phases(1), false);
        EXPECT_EQ(dialog.run_modal(), !refused);
        EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
        std::vector<std::string> texts;
        for (const host::shown_alert& a : host::state().alerts.shown())
            texts.push_back(a.alert.text.value_or(""));
        EXPECT_EQ(texts.size(), c.asked ? 1u : 0u);
        if (!texts.empty()) {
            // A search from position 0 that must return 0 compares the beginning of the text and
            // leaves the rest free.
            EXPECT_EQ(texts[0].rfind("Revisions have been transmitted for this or subsequent issues.", 0), 0u)
                << texts[0];
        }
        EXPECT_EQ(reg().phases(1).number_revisions_from(), c.number_from);
        // An answer left in the queue would mean that the expected question never came up.
        EXPECT_EQ(host::state().alerts.pending_answers(), 0u);
    }
}

TEST_F(small_dialogs_test,
       editing_the_numbering_realigns_only_for_a_valid_code_and_clearing_keeps_base_codes) {
    const Int32 layout = add_layout("Plan", "A-101");
    reg().ensure_initial_issue();
    issue_record& issue = reg().phases(0);
    reg().align_revision_numbers(issue, "C");
    ASSERT_EQ(reg().layouts(layout).base_code(), "C");

    // After the issue come the align flag, the number-from code and the group-by-release flag.
    // Here alignment is on with an empty code, so the layout keeps C while the grouping is still
    // stored.
    apply_issue_numbering(reg(), issue, true, "", true);
    EXPECT_EQ(reg().layouts(0).base_code(), "C") << "an empty code never reaches the layouts";
    EXPECT_TRUE(issue.group_by_release()) << "the grouping is stored on its own";

    // Turning alignment off clears the issue's flag, but the layout keeps the C it was given
    // before.
    apply_issue_numbering(reg(), issue, false, "", false);
    EXPECT_FALSE(issue.align_revision_numbers());
    EXPECT_EQ(reg().layouts(0).base_code(), "C");
    EXPECT_FALSE(issue.group_by_release());

    // With alignment on and a valid code, the layout moves from C to P.
    apply_issue_numbering(reg(), issue, true, "P", false);
    EXPECT_EQ(reg().layouts(0).base_code(), "P");
    EXPECT_TRUE(issue.align_revision_numbers());
}

} // namespace
