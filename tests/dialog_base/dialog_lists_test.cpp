// The dialog's pop-up, push-menu, list-view and tree-view operations.
#include "platform/dg/dg.h"

#include "dialog_base/archi_dialog.h"
#include "dialog_base/archi_image.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/dialog_base/dialog_probe.h"

using namespace Archi_frame;

namespace {

// Two list views are needed because list 5 is given a picture strip while list 2 stays without
// one, and the same kind of image is shown differently in each. In the raw string the \n of the
// push menu remains a backslash and an n; it separates the three entries.
const char list_resources[] = R"(DIALOG 32450 modeless 300 300 "Lists"
1 popup 10 10 110 30 ""
2 listview 10 40 110 140 ""
3 tree 120 40 220 140 ""
4 pushmenu 10 150 110 170 "First\nSecond\nThird"
5 listview 120 150 220 250 ""
END
)";

// An image that counts its deletions.
struct counted_image : Archi_image {
    counted_image(int& deleted, std::string name)
        : Archi_image(std::move(name), "\\nowhere\\"), deleted(deleted) {}
    // The override compiles only because the base destructor is virtual, so deleting the image
    // through an Archi_image pointer, which is how the list holds it, is counted too.
    ~counted_image() override { ++deleted; }
    int& deleted;
};

// The counterpart built from a resource number instead of a file name; the list shows such an
// image by icon id or strip index rather than having the dialog paint it.
struct counted_resource_image : Archi_image {
    counted_resource_image(int& deleted, UInt32 number) : Archi_image(number), deleted(deleted) {}
    ~counted_resource_image() override { ++deleted; }
    int& deleted;
};

class dialog_lists_test : public dialog_fixture {
protected:
    std::string resources() const override { return list_resources; }
    // The base has to register the resource text first; after that the dialog is open with empty
    // lists, so each test counts its entries from 1.
    void SetUp() override {
        dialog_fixture::SetUp();
        ASSERT_TRUE(dialog.open_modeless(true));
        id = Int16(dialog.dialog_id());
    }
    void TearDown() override {
        dialog.list_delete(2, 0);
        dialog.list_delete(5, 0);
        dialog.close_modeless();
        dialog_fixture::TearDown();
    }
    // Reads the whole pop-up back through the dialog. Entries count from 1 to the item count
    // inclusive, and an empty pop-up gives an empty vector.
    std::vector<std::string> popup_texts() const {
        std::vector<std::string> texts;
        for (Int32 i = 1; i <= dialog.popup_item_count(1); ++i)
            texts.push_back(dialog.popup_text(1, Int16(i)));
        return texts;
    }
    journal log;
    // Declared after log, to which the probe keeps a reference from its construction on.
    probe_dialog dialog{"lists", log, UInt16(32450), false};
    Int16 id = 0;
};

TEST_F(dialog_lists_test, pop_up_entries_go_in_sorted_order_when_asked) {
    dialog.popup_insert(1, "Beta", -1, 0);
    dialog.popup_insert(1, "Delta", -1, 0);
    // The answer is a position to insert at: between Beta and Delta it is 2, and for Echo, which
    // sorts after both, it is -1, the value that appends.
    EXPECT_EQ(dialog.popup_sorted_position(1, "Charlie"), 2);
    EXPECT_EQ(dialog.popup_sorted_position(1, "Echo"), -1);
    // Position -2 asks popup_insert to find the sorted place itself. The last argument is the
    // entry's user data, which later tells the two Betas apart: the new one carries 1, the old one
    // 0.
    dialog.popup_insert(1, "Charlie", -2, 3);
    dialog.popup_insert(1, "Echo", -2, 5);
    dialog.popup_insert(1, "Beta", -2, 1);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"Beta", "Beta", "Charlie", "Delta", "Echo"}));
    EXPECT_EQ(dialog.popup_user_data(1, 1), 1) << "the second Beta went before the first";
    EXPECT_EQ(dialog.popup_user_data(1, 5), 5);
    EXPECT_EQ(dialog.popup_find_text(1, "charlie"), 3) << "found ignoring case";
    EXPECT_EQ(dialog.popup_find_text(1, "Foxtrot"), -1);
}

TEST_F(dialog_lists_test, pop_up_texts_are_selected_by_their_trimmed_words_or_the_fallback) {
    dialog.popup_insert(1, "Alpha", -1, 0);
    dialog.popup_insert(1, "For Issue\r", -1, 0);
    dialog.popup_insert(1, "Other", -1, 0);
    // The leading blank here and the trailing carriage return in the entry are both ignored in the
    // comparison, yet the stored text keeps its "\r". The match is entry 2, so the fallback 3 is
    // not used.
    dialog.popup_select_text(1, " For Issue", 3);
    EXPECT_EQ(dialog.popup_selected(1), 2);
    EXPECT_EQ(dialog.popup_text(1, -1), "For Issue\r") << "-1 reads the selected entry";
    dialog.popup_select_text(1, "Nothing like it", 3);
    EXPECT_EQ(dialog.popup_selected(1), 3);
}

TEST_F(dialog_lists_test, pop_up_user_data_is_read_as_32_or_64_bits) {
    dialog.popup_insert(1, "Wide", -1, DGUserData(0x12345678FFFFFFFFull));
    // The narrow read keeps 0xFFFFFFFF, which is -1 as a signed 32-bit number; the upper half
    // 0x12345678 survives only in the wide read.
    EXPECT_EQ(dialog.popup_user_data(1, 1), -1) << "all low 32 bits set";
    EXPECT_EQ(dialog.popup_user_data_wide(1, -1), DGUserData(0x12345678FFFFFFFFull));
}

TEST_F(dialog_lists_test, deleting_entry_zero_empties_the_pop_up) {
    for (const char* text : {"A", "B", "C"})
        dialog.popup_insert(1, text, -1, 0);
    // Entries count from 1, so 2 removes "B"; that leaves 0 free to mean all of them.
    dialog.popup_delete(1, 2);
    EXPECT_EQ(popup_texts(), (std::vector<std::string>{"A", "C"}));
    dialog.popup_delete(1, 0);
    EXPECT_EQ(dialog.popup_item_count(1), 0);
    dialog.popup_delete(1, 0); // an empty pop-up: nothing to do
}

TEST_F(dialog_lists_test, push_menu_selection_ignores_indexes_outside_the_menu) {
    EXPECT_EQ(dialog.push_menu_select(4, 0), 0);
    // A non-zero answer does not prove that something was selected: 7 gives 3 and leaves entry 1
    // selected, while the valid index 2 gives 1.
    EXPECT_EQ(dialog.push_menu_select(4, 7), 3) << "the count, nothing selected";
    EXPECT_EQ(dialog.push_menu_selected(4), 1);
    EXPECT_EQ(dialog.push_menu_select(4, 2), 1);
    EXPECT_EQ(dialog.push_menu_selected(4), 2);
}

TEST_F(dialog_lists_test, list_entries_own_their_images) {
    int deleted = 0;
    dialog.list_insert(2, "", new counted_image(deleted, "detail.large.bmp"), -1);
    EXPECT_EQ(dialog.list_item_text(2, 1), "detail") << "the image's name up to its first full stop";
    // The entry's user data is the image pointer itself, which is how the list finds the image to
    // delete or replace.
    const auto* first = reinterpret_cast<Archi_image*>(dialog.list_user_data(2, 1));
    ASSERT_NE(first, nullptr);
    // The dialog manager's view_entries count from 0, the dialog's own list calls from 1, so this
    // is entry 1.
    EXPECT_TRUE(item(id, 2).view_entries[0].owner_drawn) << "a picture image is painted by its dialog";
    dialog.list_insert(2, "Second", new counted_image(deleted, "b.bmp"), -1);
    dialog.list_insert(2, "Third", nullptr, -1);
    // Entry 2 held b.bmp, which is deleted here. From then on detail.large.bmp goes with entry 1
    // and c.bmp with the final emptying, while "Third" has no image and adds nothing: 1, 2, 3.
    dialog.list_set_item_data(2, new counted_image(deleted, "c.bmp"), 2);
    EXPECT_EQ(deleted, 1) << "replacing an entry's image deletes the old one";
    // The pointer passed is the one the entry already holds; deleting the old image without
    // comparing first would leave the entry with a deleted one.
    dialog.list_set_item_data(2, reinterpret_cast<Archi_image*>(dialog.list_user_data(2, 2)), 2);
    EXPECT_EQ(deleted, 1) << "setting the same image again keeps it";
    dialog.list_delete(2, 1);
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(dialog.list_item_count(2), 2);
    dialog.list_delete(2, 0);
    EXPECT_EQ(deleted, 3) << "every remaining image goes with its entry";
    EXPECT_EQ(dialog.list_item_count(2), 0);
}

TEST_F(dialog_lists_test, resource_images_show_by_icon_id_or_by_index_into_the_lists_picture_strip) {
    int deleted = 0;
    // List 2 has no strip, so the number is taken as an icon id.
    dialog.list_insert(2, "Icon", new counted_resource_image(deleted, 32413), -1);
    EXPECT_EQ(dialog.list_image_id(2, 1), 32413);
    EXPECT_EQ(item(id, 2).view_entries[0].image_kind, 3);

    Archi_image strip(32000);
    // The strip holds 12 pictures in 4 columns. Number 7 lies within the 12 and becomes an index
    // of kind 5; 13 lies beyond them and falls back to an icon id of kind 3.
    ASSERT_TRUE(dialog.list_set_image(5, strip, 12, 4));
    EXPECT_EQ(item(id, 5).view_image_count, 12);
    EXPECT_EQ(item(id, 5).view_image_columns, 4);
    dialog.list_insert(5, "Indexed", new counted_resource_image(deleted, 7), -1);
    dialog.list_insert(5, "Beyond the strip", new counted_resource_image(deleted, 13), -1);
    EXPECT_EQ(item(id, 5).view_entries[0].image_kind, 5);
    EXPECT_EQ(item(id, 5).view_entries[0].image_index, 7);
    EXPECT_EQ(item(id, 5).view_entries[1].image_kind, 3);
    EXPECT_EQ(item(id, 5).view_entries[1].image_id, 13);
}

TEST_F(dialog_lists_test, list_selection_and_text_search) {
    for (const char* text : {"alpha", "beta", "gamma"})
        dialog.list_insert(2, text, nullptr, -1);
    // "b" sorts after "alpha" and before "beta", hence place 2.
    EXPECT_EQ(dialog.list_sorted_position(2, "b"), 2);
    EXPECT_EQ(dialog.list_find_text(2, "GAMMA"), 3);
    EXPECT_TRUE(dialog.list_select(2, 0));
    EXPECT_EQ(dialog.list_selected(2, 1), 1) << "below 1 selects the first";
    EXPECT_TRUE(dialog.list_select(2, 9));
    EXPECT_EQ(dialog.list_item_text(2, -1), "gamma") << "beyond the count selects the last";
    dialog.list_select_text(2, "beta", 1);
    EXPECT_EQ(dialog.list_selected(2, 1), 2);
    dialog.list_insert(2, "", nullptr, -1);
    // Entry 4 is the empty one just added. The fallback is 1, so a search that gave up on an empty
    // text would select entry 1 instead.
    dialog.list_select_text(2, "", 1);
    EXPECT_EQ(dialog.list_selected(2, 1), 4) << "the empty text matches the empty entry, not entry 1";
}

TEST_F(dialog_lists_test, list_colours_by_name) {
    dialog.list_insert(2, "entry", nullptr, -1);
    struct colour_case {
        const char* name;
        DG::colour colour;
    };
    // Black comes last, after blue has been set, so its zeros cannot be a colour the entry merely
    // started with.
    for (const colour_case& c : {colour_case{"red", {65535, 0, 0}}, colour_case{"green", {0, 65535, 0}},
                                 colour_case{"blue", {0, 0, 65535}}, colour_case{"black", {0, 0, 0}}}) {
        SCOPED_TRACE(c.name);
        dialog.list_set_colour_name(2, 1, c.name);
        EXPECT_EQ(item(id, 2).view_entries[0].text_colour, c.colour);
    }
    // 1, 2, 3 matches none of the named colours, so any change made by "Red" would be seen.
    dialog.list_set_colour(2, 1, 1, 2, 3);
    dialog.list_set_colour_name(2, 1, "Red");
    EXPECT_EQ(item(id, 2).view_entries[0].text_colour, (DG::colour{1, 2, 3}))
        << "capitalised names change nothing";
}

TEST_F(dialog_lists_test, tree_entries_go_after_the_last_sibling_not_greater) {
    const Int32 b = dialog.tree_insert(3, 0, "B", 32413, -65534);
    const Int32 d = dialog.tree_insert(3, 0, "D", 32413, -65534);
    // The answer is the sibling to insert after, or one of two special values: -65535 when the
    // entry belongs before all siblings, -65534 when it belongs after them.
    EXPECT_EQ(dialog.tree_insert_position(3, 0, "C"), b);
    EXPECT_EQ(dialog.tree_insert_position(3, 0, "A"), -65535);
    EXPECT_EQ(dialog.tree_insert_position(3, 0, "E"), -65534);
    // Position 0 makes tree_insert look up the sorted place itself, so C lands between B and D.
    const Int32 c = dialog.tree_insert(3, 0, "C", 32429, 0);
    std::vector<Int32> children;
    EXPECT_EQ(dialog.tree_children(3, 0, children), 3);
    EXPECT_EQ(children, (std::vector<Int32>{b, c, d}));
    EXPECT_EQ(dialog.tree_item_text(3, c), "C");
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 3, c, 0), 32429);
    EXPECT_FALSE(dialog.tree_has_children(3, c));
    EXPECT_TRUE(dialog.tree_has_children(3, 0));
    EXPECT_EQ(dialog.tree_item_relation_3(3, c), 0) << "a top-level entry's parent is the root";
    std::vector<Int32> selected;
    EXPECT_EQ(dialog.tree_selected(3, selected), 0);
    EXPECT_TRUE(selected.empty());
    // Selected directly at the dialog manager, so that tree_selected has to read the state from
    // there.
    DGTreeViewSelectItem(id, 3, d);
    EXPECT_EQ(dialog.tree_selected(3, selected), 1);
    EXPECT_EQ(selected, (std::vector<Int32>{d}));
}

TEST_F(dialog_lists_test, entry_texts_of_any_length_are_read_whole) {
    // 300 characters are more than a 256-byte buffer could hold, so a read of fixed size would cut
    // the text.
    const std::string text(300, 'p');
    dialog.popup_insert(1, text, -1, 0);
    dialog.list_insert(2, text, nullptr, -1);
    const Int32 entry = dialog.tree_insert(3, 0, text, 0, -65534);
    EXPECT_EQ(dialog.popup_text(1, 1), text);
    EXPECT_EQ(dialog.list_item_text(2, 1), text);
    EXPECT_EQ(dialog.tree_item_text(3, entry), text);
}

} // namespace
