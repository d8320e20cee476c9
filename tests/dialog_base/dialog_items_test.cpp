// The dialog's item operations: visibility, geometry to absolute values, keeping the dialog on its
// screen, texts and titles, radio groups.
#include "platform/dg/dg.h"
#include "platform/dg/dg_user.h"

#include "dialog_base/archi_dialog.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/dialog_base/dialog_probe.h"

using namespace Archi_frame;

namespace {

// The four numbers of an item are its left, top, right and bottom edges: item 1 spans (10, 20) to
// (110, 40), and the geometry tests work out their expected values from that. Item 5 starts hidden
// for the visibility test, and the second dialog exists for its empty title.
const char item_resources[] = R"(DIALOG 32450 modeless 300 300 "Items"
1 text 10 20 110 40 "Label"
2 edit 10 50 110 70 ""
3 radio 10 80 50 100 "A" group=1
4 radio 60 80 100 100 "B" group=1
5 button 10 110 90 130 "Hidden" hidden
END
DIALOG 32451 modeless 100 100 ""
1 text 0 0 10 10 ""
END
)";

class dialog_items_test : public dialog_fixture {
protected:
    std::string resources() const override { return item_resources; }
    void SetUp() override {
        // The base registers the text of resources() as the add-on's module, which has to be there
        // before 32450 can be opened.
        dialog_fixture::SetUp();
        ASSERT_TRUE(dialog.open_modeless(true));
        id = Int16(dialog.dialog_id());
    }
    void TearDown() override {
        // Closed while its module is still registered and before the base resets the dialog
        // manager.
        dialog.close_modeless();
        dialog_fixture::TearDown();
    }
    journal log;
    // Declared after log, because the probe binds a reference to the journal in its constructor.
    probe_dialog dialog{"items", log, UInt16(32450), false};
    Int16 id = 0;
};

TEST_F(dialog_items_test, an_item_is_visible_only_when_the_dialog_manager_answers_one) {
    EXPECT_TRUE(dialog.is_item_visible(1));
    EXPECT_FALSE(dialog.is_item_visible(5)) << "hidden: 0";
    // The -1 of an unknown item is not zero either, so a plain test for non-zero would call this
    // item visible.
    EXPECT_FALSE(dialog.is_item_visible(40)) << "no such item: -1";
    dialog.hide_item(1);
    EXPECT_FALSE(dialog.is_item_visible(1));
    EXPECT_TRUE(dialog.show_item(5));
    EXPECT_TRUE(dialog.is_item_visible(5));
}

TEST_F(dialog_items_test, moves_and_sizes_to_absolute_values_are_computed_from_the_items_rectangle) {
    dialog.move_item_to(1, 30, 25);
    Archi_rect r = dialog.item_rect(1);
    EXPECT_EQ(r.get_corner1().x(), 30);
    EXPECT_EQ(r.get_corner1().y(), 25);
    EXPECT_EQ(r.get_corner2().x(), 130) << "moved by (20, 5), the size kept";
    dialog.size_item_to(1, 120, 16);
    UInt16 width = 0, height = 0;
    dialog.item_size(1, width, height);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 16);
    dialog.set_item_rect(1, 0, 0, 50, 10);
    // Filled with 9 so that an output left unwritten cannot pass for an expected 0.
    UInt16 l = 9, t = 9, rr = 9, b = 9;
    ASSERT_TRUE(dialog.get_item_rect(1, l, t, rr, b));
    EXPECT_EQ((std::vector<UInt16>{l, t, rr, b}), (std::vector<UInt16>{0, 0, 50, 10}));
}

TEST_F(dialog_items_test, keep_on_screen_moves_a_dialog_up_only_when_that_is_enough_and_allowed) {
    struct screen_case {
        const char* name;
        Int16 top;
        Int16 height;
        bool may_move;
        bool answer;
        Int16 top_after;
    };
    // A height of 300 takes up 370, as the next test also counts: 700 + 370 = 1070 is 46 more than
    // 1024, and 700 - 46 = 654. A height of 1000 takes up 1070 and does not fit even from the top
    // edge, so the dialog stays at 10 although it may move.
    for (const screen_case& c :
         {screen_case{"fits", 100, 300, false, true, 100}, screen_case{"moved up", 700, 300, true, true, 654},
          screen_case{"moving not allowed", 700, 300, false, false, 700},
          screen_case{"too high for the screen", 10, 1000, true, false, 10}}) {
        SCOPED_TRACE(c.name);
        dialog.set_position(5, c.top, 1, 0);
        dialog.set_size(300, c.height, 1);
        EXPECT_EQ(dialog.keep_on_screen(c.may_move), c.answer);
        Int16 x = 0, y = 0;
        dialog.get_position(x, y, 1, 0);
        EXPECT_EQ(y, c.top_after);
        EXPECT_EQ(x, 5);
    }
}

TEST_F(dialog_items_test, the_screen_is_the_one_the_dialog_stands_on) {
    // The left edge 1400 lies on the second monitor, which runs from 1280 to 3200 and is therefore
    // 1920 wide. Measured against the first one, 900 + 370 = 1270 would exceed its height of 1024
    // and the last check would fail.
    DGUserSetMonitors({DGRect{0, 0, 1280, 1024}, DGRect{1280, 0, 3200, 1600}});
    dialog.set_position(1400, 900, 1, 0);
    dialog.set_size(300, 300, 1);
    Int16 width = 0, height = 0;
    dialog.screen_size(width, height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1600);
    EXPECT_TRUE(dialog.keep_on_screen(false)) << "900 + 370 fits below 1600 on its own screen";
}

TEST_F(dialog_items_test, dialog_rect_spans_position_and_size_less_one) {
    dialog.set_position(40, 60, 0, 0);
    Archi_rect r = dialog.dialog_rect(0, true, false);
    EXPECT_EQ(r.get_corner1().x(), 40);
    EXPECT_EQ(r.get_corner1().y(), 60);
    // The far corner is inclusive: 40 + 300 - 1 = 339, and likewise 60 + 300 - 1 = 359 below.
    EXPECT_EQ(r.get_corner2().x(), 339);
    EXPECT_EQ(r.get_corner2().y(), 359);
}

TEST_F(dialog_items_test, texts_are_read_whole_and_titles_empty_when_none_is_given) {
    const std::string long_text(700, 'w');
    EXPECT_TRUE(dialog.set_item_text(2, long_text + "!"));
    EXPECT_EQ(dialog.item_text(2), long_text + "!") << "no character is lost to the buffer";
    EXPECT_EQ(dialog.item_text(1), "Label");
    EXPECT_EQ(dialog.item_text(40), "");
    EXPECT_EQ(dialog.title(), "Items");
    dialog.set_title("Renamed");
    EXPECT_EQ(dialog.title(), "Renamed");

    probe_dialog untitled("untitled", log, UInt16(32451), false);
    ASSERT_TRUE(untitled.open_modeless(false));
    EXPECT_EQ(untitled.title(), "");
    untitled.close_modeless();
    EXPECT_EQ(untitled.title(), "") << "a closed dialog";
}

TEST_F(dialog_items_test, the_checked_radio_of_a_group_is_minus_one_when_none_is) {
    // The argument is the group number from the resource text, while the answer is an item number.
    EXPECT_EQ(dialog.checked_radio(1), -1);
    EXPECT_TRUE(dialog.select_radio(4));
    EXPECT_EQ(dialog.checked_radio(1), 4);
    EXPECT_TRUE(dialog.select_radio(3));
    EXPECT_EQ(dialog.checked_radio(1), 3);
}

TEST_F(dialog_items_test, a_closed_dialog_passes_its_zero_id_on_and_gets_neutral_answers) {
    // It shares resource 32450 with the fixture's open dialog, so an answer taken from that one
    // would show up, such as "Label" for item 1.
    probe_dialog closed("closed", log, UInt16(32450), false);
    EXPECT_FALSE(closed.enable_item(1));
    EXPECT_EQ(closed.item_text(1), "");
    EXPECT_EQ(closed.item_long(1), 0);
    EXPECT_FALSE(closed.is_open());
    EXPECT_EQ(closed.append_item(DG_ITM_BUTTON, 1, 0, 0, 0, 10, 10), 0);
}

} // namespace
