// The layout book tree with its check propagation, and the collapsible sections of the large dialogs.
#include <algorithm>

#include "platform/dg/dg.h"
#include "platform/dg/dg_user.h"

#include "dialogs/layout_tree_dlg_item.h"
#include "dialogs/twirldown_dialog.h"

#include "tests/dialogs/register_dialog_fixture.h"

namespace {

// Checks two dialog parts on dialogs described in this text: a layout tree whose check marks
// spread between folders and layouts, and a dialog with sections that open and close at a click.
// The tree fixture opens dialog 31990 modeless and the test calls the tree item directly, while
// the section tests run 31991 modally with clicks queued beforehand. Both fixtures append the text
// to the resources of their base class, so the item numbers here must match those used in the
// tests.
const char test_dialogs[] = R"(
DIALOG 31990 modeless 300 300 "Tree"
1 tree 10 10 290 290 ""
END
DIALOG 31991 modal 300 400 "Sections"
1 button 10 370 100 390 "OK"
2 button 110 370 200 390 "Cancel"
3 text 10 10 100 30 "Lower content"
4 user 10 40 290 60 ""
5 icon 270 40 290 60 "" icon=32550
6 text 10 70 100 200 "Upper content"
7 user 10 210 290 230 ""
8 icon 270 210 290 230 "" icon=32550
END
)";

class tree_test : public register_dialog_test {
protected:
    std::string resources() const override { return register_dialog_test::resources() + test_dialogs; }
    void SetUp() override {
        register_dialog_test::SetUp();
        // The active module is switched just for the opening of the dialog, so that its resource
        // is looked up there, and the previous one is restored before anything is asserted.
        const GSResModule previous = RSSetActiveModule(module);
        id = DGModelessInit(31990, &callback, 0, 1);
        RSSetActiveModule(previous);
        ASSERT_NE(id, 0);
    }
    // The dialog is closed before the base fixture is taken down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        DGModelessClose(id);
        register_dialog_test::TearDown();
    }
    // Answers each message with 0, since the test works on the tree directly and needs no reaction
    // from the dialog.
    static Int16 callback(Int16, Int16, Int16, DGUserData, DGMessageData) { return 0; }
    // The tree item whose text is `text`; -1 when none.
    Int32 find(const layout_tree_dlg_item& tree, const std::string& text) const {
        // Matches the shown text, which joins number and name: "A-101 Ground" for a numbered
        // layout, but just "Site" for the one added with an empty number.
        for (const auto& [n, node] : item(id, 1).nodes)
            if (n != 0 && node.text == text) return n;
        (void)tree;
        return -1;
    }
    Int16 id = 0;
};

TEST_F(tree_test, the_book_shows_subsets_and_layouts_and_checks_propagate) {
    const GS::Guid subset = book().add_subset("Plans");
    const Int32 ground = add_layout("Ground", "A-101", subset);
    const Int32 first = add_layout("First", "A-102", subset);
    add_layout("Site", "", {});
    layout_tree_dlg_item tree(UInt16(id), 1, true);
    tree.rebuild();
    const Int32 book_item = tree.first_item();
    ASSERT_NE(book_item, -1);
    const Int32 plans = find(tree, "Plans");
    const Int32 ground_item = find(tree, "A-101 Ground");
    const Int32 first_item = find(tree, "A-102 First");
    const Int32 site_item = find(tree, "Site");
    ASSERT_TRUE(plans > 0 && ground_item > 0 && first_item > 0 && site_item > 0);
    EXPECT_NE(tree.external_folder(), -1) << "the external folder stands in for the master folder";
    // The user data of a layout's item is the index that add_layout returned, which ties a tree
    // line back to the register.
    EXPECT_EQ(tree.item_user_data(ground_item), ground);

    // Plans holds two layouts, so checking Ground alone leaves it unchecked, and checking First
    // completes it. The book follows the same rule one level up and needs Plans, Site and the
    // external folder.
    tree.check_item(ground_item);
    EXPECT_FALSE(tree.is_checked(plans));
    tree.check_item(first_item);
    EXPECT_TRUE(tree.is_checked(plans)) << "the last layout of a subset checks it";
    EXPECT_FALSE(tree.is_checked(book_item)) << "the book still holds an unchecked layout";
    tree.check_item(site_item);
    EXPECT_FALSE(tree.is_checked(book_item)) << "the external folder is still unchecked";
    tree.check_item(tree.external_folder());
    EXPECT_TRUE(tree.is_checked(book_item));
    // Unchecking one layout clears each folder above it, here Plans and then the book, while
    // Ground keeps its mark.
    tree.uncheck_item(first_item);
    EXPECT_FALSE(tree.is_checked(plans));
    EXPECT_FALSE(tree.is_checked(book_item));
    tree.toggle_item(plans);
    EXPECT_TRUE(tree.is_checked(first_item)) << "a folder takes its layouts along";

    // The given list replaces the marks instead of adding to them: Ground and Site were checked
    // before, and only First is left afterwards. The result tells whether the whole book ended up
    // checked, so it is false here and true for the full list below.
    EXPECT_FALSE(tree.set_checked_layouts({first}));
    std::vector<Int32> checked;
    tree.checked_layouts(checked);
    EXPECT_EQ(checked, std::vector<Int32>{first});
    EXPECT_TRUE(tree.set_checked_layouts({ground, first, 2})) << "an empty external folder counts as checked";
}

class sections_test : public register_dialog_test {
protected:
    std::string resources() const override { return register_dialog_test::resources() + test_dialogs; }
};

class two_sections : public twirldown_dialog {
public:
    // Items 4 and 7 are the headers that take the clicks, and both sections start open with a
    // height of 100. The order of the calls fixes the indexes: sections()[0] is Lower and
    // sections()[1] is Upper.
    explicit two_sections(bool fixed_upper) : twirldown_dialog(31991) {
        add_section(4, true, 100, 32550, "Lower", false);
        add_section(7, true, 100, 32550, "Upper", fixed_upper);
    }
    std::string name() const override { return "Sections"; }
};

TEST_F(sections_test, a_header_click_toggles_its_section_and_a_fixed_one_stays) {
    // Starts as true, so the test also fails if the inspecting step is never reached.
    bool lower_open_after_click = true;
    Int16 height_closed = 0, height_open = 0;
    answer(31991, {step::click(4), inspect([&](Int16 id) {
                       lower_open_after_click = item(id, 3).visible;
                       Int16 w = 0;
                       DGGetDialogSize(id, DG_CLIENT, &w, &height_closed);
                   }),
                   step::click(7), step::click(4), inspect([&](Int16 id) {
                       Int16 w = 0;
                       DGGetDialogSize(id, DG_CLIENT, &w, &height_open);
                   }),
                   step::click(2)});
    two_sections dialog(true);
    dialog.run_modal();
    EXPECT_FALSE(lower_open_after_click);
    // The first click closes Lower, the click on 7 should do nothing, and the last click opens
    // Lower again, which adds its 100. Had the click on 7 closed Upper as well, the two heights
    // would be equal.
    EXPECT_EQ(height_open - height_closed, 100);
    EXPECT_TRUE(dialog.sections()[0].open);
    EXPECT_TRUE(dialog.sections()[1].open) << "a fixed section ignores clicks";
}

TEST_F(sections_test, opening_a_section_on_a_short_screen_closes_the_other_open_ones) {
    // The screen is made just 420 high before the dialog runs. The first click closes Lower and
    // the second opens it again; Upper is not fixed in this dialog, so it can be closed to make
    // room.
    DGUserSetMonitors({DGRect{0, 0, 800, 420}});
    answer(31991, {step::click(4), step::click(4), step::click(2)});
    two_sections dialog(false);
    dialog.run_modal();
    EXPECT_TRUE(dialog.sections()[0].open) << "the clicked section is never closed";
    EXPECT_FALSE(dialog.sections()[1].open);
}

} // namespace
