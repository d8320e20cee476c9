// The teamwork data conflicts dialog: the merge's messages listed with the heading and detail icons,
// the selected message's full text below, the layout kept when the dialog grows, and the same list in
// the German dialog.
#include "framework/resource_strings.h"

#include "dialogs/dialog_services.h"
#include "dialogs/teamwork_conflict_dlg.h"

#include "tests/dialogs/register_dialog_fixture.h"

namespace {

// Each test first queues the steps the user would take for a dialog id, then opens the dialog,
// which plays them, and compares what the inspecting steps copied out. Item 3 is the message list,
// item 5 the full text and item 1 the button that closes the dialog. The inspecting steps write
// into locals of the test, so those must outlive the call that shows the dialog.
class conflict_dialog_test : public register_dialog_test {
protected:
    // The German test raises the offset to 100. The reset stands here because TearDown also runs
    // after a failed ASSERT, so a later test starts from 0 again.
    void TearDown() override {
        language_offset = 0;
        register_dialog_test::TearDown();
    }
    // One list row reduced to what the tests compare; the defaulted equality lets whole vectors be
    // checked in one expectation.
    struct seen_row {
        Int16 icon;
        std::string text;
        bool selected;
        friend bool operator==(const seen_row&, const seen_row&) = default;
    };
    // The list's rows and the full text, as the user sees them when the dialog opens.
    step read_into(std::vector<seen_row>& rows, std::string& full_text) {
        // The references are captured, not copied: the step runs later, while the dialog is open,
        // and fills the caller's variables then.
        return inspect([&rows, &full_text](Int16 id) {
            rows.clear();
            // A row with too few cells reads as icon 0 or an empty text, so it fails the
            // comparison instead of indexing past its cells.
            for (const DG::list_row& row : item(id, 3).rows)
                rows.push_back({row.cells.size() > 0 ? row.cells[0].icon : Int16(0),
                                row.cells.size() > 1 ? row.cells[1].text : std::string(), row.selected});
            full_text = item(id, 5).text;
        });
    }

    // Two groups: a heading (0) with two details (1), then a heading with one. This gives a detail
    // followed by another detail, one followed by a heading, and one at the very end.
    const conflict_list messages = {
        conflict_message("Unable to modified one or more fields in revision 'Door'.", 0),
        conflict_message("The drawn field cannot be altered from 'JS' to 'KL'.", 1),
        conflict_message("The revision date cannot be altered.", 1),
        conflict_message("Unable to link revision 'Stair' to layout 'Plans'.", 0),
        conflict_message("The revision cannot be deleted.", 1),
    };
};

TEST_F(conflict_dialog_test, headings_and_their_details_are_marked_and_the_selection_shown_in_full) {
    std::vector<seen_row> rows;
    std::string full_text;
    std::string after_selecting;
    // Row numbers in the steps count from 1, so selecting row 4 must show messages[3].
    answer(32419, {read_into(rows, full_text), step::select_rows(3, {4}),
                   inspect([&](Int16 id) { after_selecting = item(id, 5).text; }), step::click(1)});
    teamwork_conflict_dlg dialog;
    dialog.show_conflicts(messages);
    EXPECT_EQ(rows, (std::vector<seen_row>{
                        {32437, messages[0].text, true},
                        {32438, messages[1].text, false},
                        {32439, messages[2].text, false},
                        {32437, messages[3].text, false},
                        {32439, messages[4].text, false}, // the last line of the list ends its group
                    }));
    EXPECT_EQ(full_text, messages[0].text);
    EXPECT_EQ(after_selecting, messages[3].text);
    EXPECT_EQ(host::dialogs().pending_answers(), 0u);
}

TEST_F(conflict_dialog_test, without_messages_the_list_is_empty_and_nothing_is_shown) {
    // Filled beforehand, so that the empty results also prove that the inspecting step ran.
    std::vector<seen_row> rows = {{1, "x", true}};
    std::string full_text = "x";
    answer(32419, {read_into(rows, full_text), step::click(1)});
    teamwork_conflict_dlg dialog;
    dialog.show_conflicts({});
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(full_text, "");
}

TEST_F(conflict_dialog_test, growing_moves_the_text_and_button_and_widens_the_fields) {
    Int16 text_end = 0;
    DG::item_state list_before, list_after, box_after, text_after, button_after;
    answer(32419, {inspect([&](Int16 id) { list_before = item(id, 3); }), step::resize(100, 50),
                   inspect([&](Int16 id) {
                       list_after = item(id, 3);
                       box_after = item(id, 4);
                       text_after = item(id, 5);
                       button_after = item(id, 1);
                       const auto& fields = item(id, 3).tab_fields;
                       // Without a second field text_end stays 0 and the check against 424 + 100 -
                       // 30 = 494 fails.
                       if (fields.size() > 1) text_end = fields[1].end;
                   }),
                   step::click(1)});
    teamwork_conflict_dlg dialog;
    dialog.show_conflicts(messages);
    // The list takes up both deltas, 424 to 524 wide and 124 to 174 high. What lies below it moves
    // down by 50, and the button also moves right by 100.
    EXPECT_EQ(list_after.right - list_after.left, 424 + 100);
    EXPECT_EQ(list_after.bottom - list_after.top, 124 + 50);
    EXPECT_EQ(box_after.top, 156 + 50);
    EXPECT_EQ(box_after.right - box_after.left, 424 + 100);
    EXPECT_EQ(text_after.top, 170 + 50);
    EXPECT_EQ(text_after.right - text_after.left, 408 + 100);
    EXPECT_EQ(button_after.left, 377 + 100);
    EXPECT_EQ(button_after.top, 265 + 50);
    EXPECT_EQ(text_end, 424 + 100 - 30);
}

TEST_F(conflict_dialog_test, the_german_dialog_lists_the_same_messages_and_the_merge_reaches_it) {
    // The German dialog's id is the English one plus this offset: 32419 + 100 = 32519.
    language_offset = 100;
    std::vector<seen_row> rows;
    std::string full_text;
    std::string title;
    answer(32519, {read_into(rows, full_text), inspect([&](Int16 id) { title = DG::find_dialog(id)->title; }),
                   step::click(1)});
    // Goes through the dialog services instead of a dialog object of its own, so the route to the
    // dialog is tested too.
    the_dialog_services().show_conflicts(messages);
    EXPECT_EQ(title, " Amendry - Datenkonflikt ");
    ASSERT_EQ(rows.size(), messages.size());
    EXPECT_EQ(rows[3].text, messages[3].text);
    EXPECT_EQ(host::dialogs().pending_answers(), 0u);
}

} // namespace
