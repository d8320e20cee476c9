// The small modal dialogs: a drawing issue created or cancelled, the question about unreleased
// revisions, the input text and external layout dialogs, and the issue-numbering rules they rely on.
#include "dialogs/drawing_issue_dlg.h"
#include "dialogs/enter_text_dlg.h"
#include "dialogs/unreleased_revision_dlg.h"
#include "register/issue_numbering.h"
#include "tests/dialogs/register_dialog_fixture.h"
#include "tests/support/register_seed.h"

namespace {

class small_dialogs_test : public register_dialog_test {};

TEST_F(small_dialogs_test, a_new_issue_on_an_empty_register_is_A_and_aligns_every_layout_to_it) {
    reg().layouts(add_layout("Plan", "A-101")).set_base_code("X");
    std::string proposed;
    answer(32411, {inspect([&](Int16 id) {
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
    answer(32411, {step::set_text(7, "For tender"), step::set_text(10, "JS"), step::click(2)});
    drawing_issue_dlg issue_dialog;
    EXPECT_FALSE(issue_dialog.run_modal());
    answer(32412, {step::set_text(4, "E-1"), step::set_text(6, "Survey"), step::click(2)});
    external_layout_dlg layout_dialog(external_layout_dlg::new_layout);
    EXPECT_FALSE(layout_dialog.run());
    EXPECT_EQ(layout_dialog.reference(), "");
    EXPECT_EQ(reg().issue_count(), before.issue_count());
    EXPECT_EQ(reg().layout_list().size(), before.layout_list().size());
    EXPECT_EQ(reg().layouts(0).base_code(), "A");
}

TEST_F(small_dialogs_test, the_unreleased_revisions_question_answers_0_1_and_2) {
    issue_record& newest = test_support::append_issue(reg(), "A", "First", "JS", 0, false);
    newest.add_revision_for_guid("11111111-2222-3333-4444-555555555555").set_description("Door moved");
    newest.add_revision_for_guid("11111111-2222-3333-4444-666666666666").set_description("Door moved");
    struct question_case {
        const char* name;
        std::vector<host::dialog_step> steps;
        Int32 expected;
    };
    const std::vector<question_case> cases = {
        {"proceed with the first option", {step::click(1)}, 0},
        {"proceed with the second option", {step::click(7), step::click(1)}, 1},
        {"cancel", {step::click(7), step::click(2)}, 2},
        {"close box", {step::click(7), step::close()}, 2},
    };
    for (const question_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t rows = 0;
        std::vector<host::dialog_step> steps = {inspect([&](Int16 id) { rows = item(id, 4).rows.size(); })};
        steps.insert(steps.end(), c.steps.begin(), c.steps.end());
        answer(32414, steps);
        unreleased_revision_dlg dialog;
        EXPECT_EQ(dialog.ask(), c.expected);
        EXPECT_EQ(rows, 1u) << "equal descriptions are listed once";
    }
}

TEST_F(small_dialogs_test, the_external_layout_revision_takes_letters_and_digits_and_comes_back_in_upper_case) {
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
    answer(32413, {step::set_text(4, "   "), inspect([&](Int16 id) { EXPECT_FALSE(item(id, 1).enabled); }),
                   step::set_text(4, "  Site team "), step::click(1)});
    enter_text_dlg dialog(enter_text_dlg::new_recipient);
    ASSERT_TRUE(dialog.run());
    EXPECT_EQ(dialog.text(), "Site team");
}

TEST_F(small_dialogs_test, editing_the_numbering_realigns_only_for_a_valid_code_and_clearing_keeps_base_codes) {
    const Int32 layout = add_layout("Plan", "A-101");
    reg().ensure_initial_issue();
    issue_record& issue = reg().phases(0);
    reg().align_revision_numbers(issue, "C");
    ASSERT_EQ(reg().layouts(layout).base_code(), "C");

    apply_issue_numbering(reg(), issue, true, "", true);
    EXPECT_EQ(reg().layouts(0).base_code(), "C") << "an empty code never reaches the layouts";
    EXPECT_TRUE(issue.group_by_release()) << "the grouping is stored on its own";

    apply_issue_numbering(reg(), issue, false, "", false);
    EXPECT_FALSE(issue.align_revision_numbers());
    EXPECT_EQ(reg().layouts(0).base_code(), "C");
    EXPECT_FALSE(issue.group_by_release());

    apply_issue_numbering(reg(), issue, true, "P", false);
    EXPECT_EQ(reg().layouts(0).base_code(), "P");
    EXPECT_TRUE(issue.align_revision_numbers());
}

} // namespace
