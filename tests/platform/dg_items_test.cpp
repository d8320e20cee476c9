// The program's side of the dialog manager's items: texts, values, geometry, pop-ups, list boxes,
// list views and tree views, on an open modeless dialog.
#include <cstring>

#include "platform/dg/dg.h"
#include "platform/gsroot/gs_memory.h"

#include "tests/platform/dg_test_support.h"

namespace {

// Pop-up, lists and trees start empty, so the tests build their own contents and know the exact
// counts. The nine items matter too, as an appended item gets the next number.
const char sample[] = R"(DIALOG 32450 modeless 300 200 "Items"
1 text 10 10 110 30 "Hello"
2 popup 10 40 110 60 ""
3 listbox 10 70 310 170 ""
4 listview 10 180 110 280 ""
5 tree 120 180 220 280 ""
6 radio 10 300 50 320 "A" group=2
7 radio 60 300 100 320 "B" group=2
8 tree 230 180 330 280 "" multi
9 tab 0 0 100 100 ""
END
)";

// The fixture supplies the id of an open modeless dialog, so the tests call the program's
// functions directly, without a user's steps around them.
class dg_items_test : public dg_test::modeless_fixture {
protected:
    const char* resources() const override { return sample; }
    std::string popup_text(Int16 index) {
        // The entry texts in these tests are a few letters long, so 64 places hold them with their
        // terminator.
        char buffer[64];
        DGPopUpGetItemText(id, 2, index, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(dg_items_test, text_queries_answer_the_length_without_a_buffer_and_copy_what_fits) {
    // Without a buffer the answer is the full length, which lets a caller find out how much room
    // to reserve before copying.
    EXPECT_EQ(DGGetItemText(id, 1, nullptr, 0), 5);
    char buffer[8];
    // The filling makes a missing terminator visible: without one, the comparison would run on
    // into the x characters.
    std::memset(buffer, 'x', sizeof buffer);
    // Six places hold the five letters and the terminator. With five places only four letters fit,
    // and the answer is then the number copied, not the full length.
    EXPECT_EQ(DGGetItemText(id, 1, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_EQ(DGGetItemText(id, 1, buffer, 5), 4) << "one place is the terminator's";
    EXPECT_STREQ(buffer, "Hell");
    EXPECT_EQ(DGGetItemText(id, 99, buffer, 8), 0);
    EXPECT_STREQ(buffer, "") << "no item: the empty text";
    EXPECT_EQ(DGGetItemText(-1, 1, nullptr, 0), 0) << "an unresolved page's id names no dialog";
}

TEST_F(dg_items_test, appended_items_start_hidden_and_take_their_rectangle_from_width_and_height) {
    // The last four numbers are left, top, width and height, unlike the resource lines, which give
    // right and bottom. The right edge becomes 420 + 70 = 490 and the bottom 10 + 20 = 30.
    const Int16 added = DGAppendDialogItem(id, DG_ITM_BUTTON, 1, 0, 420, 10, 70, 20);
    EXPECT_EQ(added, 10);
    EXPECT_EQ(DGIsItemVisible(id, added), 0);
    Int16 l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(DGGetItemRect(id, added, &l, &t, &r, &b));
    EXPECT_EQ((std::vector<Int16>{l, t, r, b}), (std::vector<Int16>{420, 10, 490, 30}));
    // The first pair moves and the second resizes. The corner goes to 400, 15, and the size from
    // 70 by 20 to 80 by 16, which puts the right edge at 480 and the bottom at 31.
    EXPECT_TRUE(DGMoveGrowItem(id, added, -20, 5, 10, -4));
    ASSERT_TRUE(DGGetItemRect(id, added, &l, &t, &r, &b));
    EXPECT_EQ((std::vector<Int16>{l, t, r, b}), (std::vector<Int16>{400, 15, 480, 31}));
    EXPECT_EQ(DGAppendDialogItem(id, 99, 0, 0, 0, 0, 0, 0), 0) << "unknown type";
    // Ending is only accepted after a matching begin, so the same call fails here and succeeds two
    // lines below.
    EXPECT_FALSE(DGEndMoveGrowItems(id)) << "no bracket open";
    DGBeginMoveGrowItems(id);
    EXPECT_TRUE(DGEndMoveGrowItems(id));
}

TEST_F(dg_items_test, radio_groups_answer_minus_one_without_a_checked_radio) {
    // Neither radio of group 2 is marked in the resource, and -1 reports that.
    EXPECT_EQ(DGGetCheckedRadio(id, 2), -1);
    EXPECT_TRUE(DGSelectRadio(id, 6));
    EXPECT_TRUE(DGSelectRadio(id, 7));
    EXPECT_EQ(DGGetCheckedRadio(id, 2), 7);
    EXPECT_EQ(DGGetItemValLong(id, 6), 0) << "one radio per group";
    EXPECT_EQ(DGGetCheckedRadio(id, 3), -1) << "an empty group";
}

TEST_F(dg_items_test, pop_up_entries_count_from_one_and_minus_one_is_the_last) {
    EXPECT_EQ(DGPopUpGetSelected(id, 2), 0) << "empty";
    // An insertion makes an empty entry, and the text is set afterwards. Here -1 means a new last
    // entry for the insertion and the existing last one for the text.
    for (const char* text : {"Beta", "Delta"}) {
        ASSERT_TRUE(DGPopUpInsertItem(id, 2, -1));
        DGPopUpSetItemText(id, 2, -1, text);
    }
    EXPECT_EQ(DGPopUpGetSelected(id, 2), 1) << "the first entry becomes selected";
    // Inserting at 1 puts the entry in front. The selection belongs to the entry and not to the
    // number, so it moves from 1 to 2 along with Beta.
    ASSERT_TRUE(DGPopUpInsertItem(id, 2, 1));
    DGPopUpSetItemText(id, 2, 1, "Alpha");
    EXPECT_EQ(DGPopUpGetSelected(id, 2), 2) << "the selection stays on Beta";
    // The pop-up has three entries at this point, so position 4 would be the end and 5 leaves a
    // gap.
    EXPECT_FALSE(DGPopUpInsertItem(id, 2, 5)) << "two past the end";
    EXPECT_EQ(popup_text(-1), "Delta");
    // All bits are set, so a value stored in a narrower or signed type would not come back equal.
    EXPECT_TRUE(DGPopUpSetItemUserData(id, 2, 3, ~DGUserData(0)));
    EXPECT_EQ(DGPopUpGetItemUserData(id, 2, 3), ~DGUserData(0));
    // Deleting the selected Beta leaves Alpha and Delta, and the selection stays at number 2. When
    // Delta goes as well, there is no entry 2 any more and the selection falls back to 1, then to
    // 0 for the empty pop-up.
    EXPECT_TRUE(DGPopUpDeleteItem(id, 2, 2));
    EXPECT_EQ(DGPopUpGetSelected(id, 2), 2) << "Delta took the deleted entry's place";
    EXPECT_TRUE(DGPopUpDeleteItem(id, 2, -1));
    EXPECT_EQ(DGPopUpGetSelected(id, 2), 1);
    EXPECT_TRUE(DGPopUpDeleteItem(id, 2, -1));
    EXPECT_EQ(DGPopUpGetItemCount(id, 2), 0);
    EXPECT_EQ(DGPopUpGetSelected(id, 2), 0);
    // On an empty pop-up there is no last entry for -1 to name.
    EXPECT_FALSE(DGPopUpDeleteItem(id, 2, -1));
}

TEST_F(dg_items_test, list_box_rows_cells_and_selection) {
    // Before any fields are set, the width is that of the item's rectangle, 310 - 10 = 300.
    EXPECT_EQ(DGListGetItemWidth(id, 3), 300);
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(DGListInsertItem(id, 3, -1));
    ASSERT_TRUE(DGListInsertItem(id, 3, 1));
    EXPECT_EQ(DGListGetItemCount(id, 3), 4);
    // Row 0 is no place to insert, although for deleting, further below, 0 stands for all rows.
    EXPECT_FALSE(DGListInsertItem(id, 3, 0));
    DGListTabData fields[2] = {{0, 100, 0, 4096, 0, 0}, {100, 300, 0, 4096, 0, 0}};
    // The two fields have to be set before cells are written, because a cell in a field the list
    // does not have is refused.
    ASSERT_TRUE(DGListSetTabData(id, 3, 2, fields));
    EXPECT_TRUE(DGListSetTabItemText(id, 3, 2, 2, "cell"));
    EXPECT_FALSE(DGListSetTabItemText(id, 3, 2, 3, "no field 3"));
    EXPECT_FALSE(DGListSetTabItemText(id, 3, 5, 1, "no row 5"));
    char buffer[16];
    EXPECT_EQ(DGListGetTabItemText(id, 3, 2, 2, buffer, sizeof buffer), 4);
    EXPECT_EQ(DGListGetTabItemText(id, 3, 2, 1, nullptr, 0), 0) << "a cell never set is empty";

    EXPECT_EQ(DGListGetSelected(id, 3, 1), 0) << "nothing selected";
    EXPECT_TRUE(DGListSelectItem(id, 3, 2));
    // The second selection replaces the first in this list, which lacks the multi flag: row 2 is
    // released and row 4 remains.
    EXPECT_TRUE(DGListSelectItem(id, 3, 4));
    EXPECT_EQ(DGListGetSelCount(id, 3), 1) << "a single-selection list keeps one row";
    EXPECT_EQ(DGListGetSelected(id, 3, 1), 4);
    // The last argument is the first row to look at, and a start of 0 is treated like 1.
    EXPECT_EQ(DGListGetSelected(id, 3, 0), 4) << "from below 1 is from the first row";

    // Here -1 names the last row, so the value is read back through its real number, 4.
    EXPECT_TRUE(DGListSetItemUserData(id, 3, -1, 77));
    EXPECT_EQ(DGListGetItemUserData(id, 3, 4), 77u);
    EXPECT_TRUE(DGListDeleteItem(id, 3, -1));
    EXPECT_EQ(DGListGetItemCount(id, 3), 3);
    // Zero empties the list in one call, taking the count from 3 to 0.
    EXPECT_TRUE(DGListDeleteItem(id, 3, 0));
    EXPECT_EQ(DGListGetItemCount(id, 3), 0);
    EXPECT_FALSE(DGListDeleteItem(id, 3, -1)) << "nothing left to delete";
    EXPECT_FALSE(DGListSetTabFieldCount(id, 3, 0));
}

// The edit-in-place of a list: the item takes the field's rectangle on the selected row and stays
// there until it is put again; nothing is put without a selected row or on a field the list lacks.
TEST_F(dg_items_test, an_item_put_on_a_tab_field_covers_that_field_of_the_selected_row) {
    for (int n = 0; n < 3; ++n)
        ASSERT_TRUE(DGListInsertItem(id, 3, -1));
    // The left and right edges of a field count from the list's own left edge, so 210 to 290
    // becomes 220 to 300 in the dialog.
    DGListTabData fields[2] = {{0, 200, 0, 0, 0, 0}, {210, 290, 0, 0, 0, 0}};
    ASSERT_TRUE(DGListSetTabData(id, 3, 2, fields));
    // The row comes from the selection and not from an argument, so a row must be selected before
    // an item can be put on a field.
    EXPECT_FALSE(DGListSetDialItemOnTabField(id, 3, 2, 1)) << "no row selected";
    ASSERT_TRUE(DGListSelectItem(id, 3, 3));
    EXPECT_FALSE(DGListSetDialItemOnTabField(id, 3, 3, 1)) << "no field 3";
    EXPECT_FALSE(DGListSetDialItemOnTabField(id, 3, 2, 3)) << "the list itself";
    EXPECT_FALSE(DGListSetDialItemOnTabField(id, 3, 2, 99)) << "no such item";
    // The refused calls must leave no trace: item 1 is still bound to no list.
    EXPECT_EQ(item(id, 1).on_list, 0);

    // Putting the item on the field while drawing is off must not switch drawing back on, which
    // the count of 1 after the call confirms.
    ASSERT_TRUE(DGListDisableDraw(id, 3));
    ASSERT_TRUE(DGListSetDialItemOnTabField(id, 3, 2, 1));
    EXPECT_EQ(item(id, 3).draw_disabled, 1);
    ASSERT_TRUE(DGListEnableDraw(id, 3));
    EXPECT_EQ(item(id, 3).draw_disabled, 0);
    ASSERT_TRUE(DGListRedrawItem(id, 3, 3));
    // The rows are stored from 0, so the call for row 3 shows up at index 2.
    EXPECT_EQ(item(id, 3).rows[2].redraws, 1);
    EXPECT_EQ(item(id, 3).rows[0].redraws, 0);
    EXPECT_FALSE(DGListRedrawItem(id, 3, 4));

    Int16 l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(DGGetItemRect(id, 1, &l, &t, &r, &b));
    // The list's left edge is 10 and its top 70; row 3 is two rows down.
    EXPECT_EQ((std::vector<Int16>{l, t, r, b}),
              (std::vector<Int16>{220, Int16(70 + 2 * DG_LIST_ROW_HEIGHT), 300,
                                  Int16(70 + 3 * DG_LIST_ROW_HEIGHT)}));
    // The item remembers list 3, field 2 and row 3, which is how it stays in place when the
    // selection moves on.
    EXPECT_EQ((std::vector<Int16>{item(id, 1).on_list, item(id, 1).on_field, item(id, 1).on_row}),
              (std::vector<Int16>{3, 2, 3}));

    // Another row selected: the item stays on row 3 until it is put again.
    ASSERT_TRUE(DGListSelectItem(id, 3, 1));
    EXPECT_EQ(item(id, 1).on_row, 3);
    // Only this new call reads the selection again, now row 1, and so the top edge returns to that
    // of the list.
    ASSERT_TRUE(DGListSetDialItemOnTabField(id, 3, 2, 1));
    ASSERT_TRUE(DGGetItemRect(id, 1, &l, &t, &r, &b));
    EXPECT_EQ(t, 70);
    EXPECT_EQ(item(id, 1).on_row, 1);
}

// A list whose rows each have their help: the request names the row under the pointer and the
// handler's block is freed; a list of one help is asked with row 0.
TEST_F(dg_items_test, a_help_request_names_the_row_only_where_rows_have_their_own_help) {
    for (const char* text : {"First", "Second"}) {
        ASSERT_TRUE(DGListInsertItem(id, 3, -1));
        // The row was just appended, so -1 names that same row.
        ASSERT_TRUE(DGListSetTabItemText(id, 3, -1, 1, text));
    }
    std::vector<Int16> rows_asked;
    target.answer = [&](const dg_test::seen& s) -> Int16 {
        if (s.message != DG_MSG_HELP) return 0;
        auto* help = reinterpret_cast<DGHelpData*>(s.data);
        // The item number reaches the callback twice, in the message and in the structure, and the
        // two must agree.
        EXPECT_EQ(help->item, s.item);
        rows_asked.push_back(help->row);
        const std::string text = "row " + std::to_string(help->row);
        // One byte more than the text is reserved, and the copy takes the same length, so the
        // terminator is included.
        help->text = BMAllocatePtr(GSSize(text.size() + 1), ALLOCATE_CLEAR, 0);
        std::memcpy(help->text, text.c_str(), text.size() + 1);
        return 1;
    };
    // Counted before the first request, so that any answer block left over would raise the later
    // counts.
    const Int64 blocks = BMLiveBlockCount();
    std::string help;
    EXPECT_EQ(DGListGetHelpStyle(id, 3), 0);
    // The pointer is on row 2, but with style 0 the rows share one help and the callback is told
    // row 0.
    ASSERT_TRUE(DGUserHelp(id, 3, help, 2));
    EXPECT_EQ(help, "row 0") << "one help for the whole list";
    EXPECT_FALSE(DGListSetHelpStyle(id, 3, 2));
    ASSERT_TRUE(DGListSetHelpStyle(id, 3, 1));
    EXPECT_EQ(DGListGetHelpStyle(id, 3), 1);
    ASSERT_TRUE(DGUserHelp(id, 3, help, 2));
    EXPECT_EQ(help, "row 2");
    ASSERT_TRUE(DGUserHelp(id, 3, help, 0));
    EXPECT_EQ(help, "row 0") << "the pointer on no row";
    // A row beyond the second is refused before the callback is asked, which is why rows_asked
    // holds three entries and not four.
    EXPECT_FALSE(DGUserHelp(id, 3, help, 3)) << "no row 3 to point at";
    EXPECT_EQ(rows_asked, (std::vector<Int16>{0, 2, 0}));
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the dialog manager frees the answer";

    // A handler that answers 0 gives no help, and its block is freed all the same.
    target.answer = [](const dg_test::seen& s) -> Int16 {
        if (s.message == DG_MSG_HELP)
            reinterpret_cast<DGHelpData*>(s.data)->text = BMAllocatePtr(4, ALLOCATE_CLEAR, 0);
        return 0;
    };
    // The request itself succeeds, as the callback was asked. Its answer of 0 empties the help
    // text left from the request before.
    ASSERT_TRUE(DGUserHelp(id, 3, help, 1));
    EXPECT_EQ(help, "");
    EXPECT_EQ(BMLiveBlockCount(), blocks);
}

TEST_F(dg_items_test, list_view_pictures_replace_each_other) {
    ASSERT_TRUE(DGListViewInsertItem(id, 4, -1));
    EXPECT_TRUE(DGListViewSetItemImageId(id, 4, 1, 3, 32413));
    EXPECT_EQ(DGListViewGetItemImageId(id, 4, 1), 32413);
    // An entry has one kind of picture at a time. Setting an image clears the picture id to 0, and
    // the owner-draw flag clears the image in turn.
    EXPECT_TRUE(DGListViewSetItemImage(id, 4, 1, 2, DGImageValue(0x1234)));
    EXPECT_EQ(DGListViewGetItemImageId(id, 4, 1), 0);
    EXPECT_EQ(DGListViewGetItemImage(id, 4, 1), DGImageValue(0x1234));
    EXPECT_TRUE(DGListViewSetItemOwnerDrawFlag(id, 4, 1));
    // This reference is into the list's entries and must not be used after the deletion further
    // down.
    const DG::list_view_entry& entry = item(id, 4).view_entries[0];
    EXPECT_TRUE(entry.owner_drawn);
    EXPECT_EQ(entry.image, 0);
    EXPECT_EQ(DGListViewGetImage(id, 4), 0) << "no picture strip yet";
    // The last two arguments are columns and then count, while the layout query gives count first
    // and columns second.
    EXPECT_TRUE(DGListViewSetImage(id, 4, 3, 32000, 4, 12));
    Int16 count = 0, columns = 0;
    EXPECT_TRUE(DGListViewGetImageLayout(id, 4, &count, &columns));
    EXPECT_EQ(count, 12);
    EXPECT_EQ(columns, 4);
    // Index 0 empties the list view, as it does for list boxes.
    EXPECT_TRUE(DGListViewDeleteItem(id, 4, 0));
    EXPECT_EQ(DGListViewGetItemCount(id, 4), 0);
    EXPECT_FALSE(DGListViewSetItemImageIndex(id, 4, 1, 2)) << "no entry";
}

TEST_F(dg_items_test, tree_items_insert_walk_select_and_delete) {
    // Parent 0 is the root. The last argument is a place or an existing sibling to insert after: b
    // and d go to the bottom, a to the top, and c behind b, which gives a, b, c, d.
    const Int32 b = DGTreeViewInsertItem(id, 5, 0, DG_TVI_BOTTOM);
    const Int32 d = DGTreeViewInsertItem(id, 5, 0, DG_TVI_BOTTOM);
    const Int32 a = DGTreeViewInsertItem(id, 5, 0, DG_TVI_TOP);
    const Int32 c = DGTreeViewInsertItem(id, 5, 0, b);
    const Int32 child = DGTreeViewInsertItem(id, 5, c, DG_TVI_BOTTOM);
    EXPECT_EQ(DGTreeViewInsertItem(id, 5, 999, DG_TVI_BOTTOM), DG_TVI_NONE) << "no such parent";
    // The child hangs under c, so it cannot mark a position among the root's own children.
    EXPECT_EQ(DGTreeViewInsertItem(id, 5, 0, child), DG_TVI_NONE) << "not a sibling under the root";
    EXPECT_EQ(item(id, 5).nodes.at(0).children, (std::vector<Int32>{a, b, c, d}));
    EXPECT_EQ(DGTreeViewGetItem(id, 5, 0, DG_TVG_CHILD), a);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, 0, DG_TVG_TOPMOST), a);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, b, DG_TVG_NEXT), c);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, b, DG_TVG_PREVIOUS), a);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, d, DG_TVG_NEXT), DG_TVI_NONE);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, child, DG_TVG_PARENT), c);
    // The parent of a top-level item is the root, 0, whereas the root itself has no parent and
    // answers DG_TVI_NONE.
    EXPECT_EQ(DGTreeViewGetItem(id, 5, a, DG_TVG_PARENT), 0);
    EXPECT_EQ(DGTreeViewGetItem(id, 5, 0, DG_TVG_PARENT), DG_TVI_NONE);

    // The value has its high bits set and its lowest bit clear, so it would not survive being cut
    // to 32 bits, nor could it pass for a plain -1.
    EXPECT_TRUE(DGTreeViewSetItemUserData(id, 5, child, ~DGUserData(0) - 1));
    EXPECT_EQ(DGTreeViewGetItemUserData(id, 5, child), ~DGUserData(0) - 1) << "all 64 bits are kept";
    // The state picture and the normal picture are kept separately; setting one leaves the other
    // at 0.
    EXPECT_TRUE(DGTreeViewSetItemIconId(id, 5, a, DG_TVIT_STATE, 32424));
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 5, a, DG_TVIT_STATE), 32424);
    EXPECT_EQ(DGTreeViewGetItemIconId(id, 5, a, DG_TVIT_NORMAL), 0);
    EXPECT_FALSE(DGTreeViewSetItemText(id, 5, 0, "the root has no text"));

    EXPECT_TRUE(DGTreeViewSelectItem(id, 5, b));
    // The selection moves to the child on purpose: deleting c below removes the child with it, and
    // the selection has to go too and not keep a dead number.
    EXPECT_TRUE(DGTreeViewSelectItem(id, 5, child));
    EXPECT_EQ(DGTreeViewGetSelCount(id, 5), 1) << "a single-selection tree";

    EXPECT_TRUE(DGTreeViewDeleteItem(id, 5, c));
    EXPECT_EQ(item(id, 5).nodes.count(child), 0u) << "the subtree goes with its item";
    EXPECT_EQ(DGTreeViewGetSelCount(id, 5), 0);
    // Deleting the root removes what is under it but keeps the root, so new items can still be
    // inserted with parent 0.
    EXPECT_TRUE(DGTreeViewDeleteItem(id, 5, 0));
    EXPECT_EQ(DGTreeViewGetItem(id, 5, 0, DG_TVG_CHILD), DG_TVI_NONE);
    EXPECT_EQ(item(id, 5).nodes.size(), 1u) << "only the root is left";
}

TEST_F(dg_items_test, selected_tree_items_come_in_tree_order) {
    const Int32 first = DGTreeViewInsertItem(id, 8, 0, DG_TVI_BOTTOM);
    const Int32 second = DGTreeViewInsertItem(id, 8, 0, DG_TVI_BOTTOM);
    const Int32 inner = DGTreeViewInsertItem(id, 8, first, DG_TVI_BOTTOM);
    // The items are selected in the reverse of their tree order, so the result cannot be right by
    // merely repeating the calls.
    DGTreeViewSelectItem(id, 8, second);
    DGTreeViewSelectItem(id, 8, inner);
    DGTreeViewSelectItem(id, 8, first);
    Int32 buffer[4] = {0, 0, 0, 0};
    EXPECT_EQ(DGTreeViewGetSelItems(id, 8, buffer, 4), 3);
    // An item comes before its children and these before the next sibling, so inner stands between
    // first and second.
    EXPECT_EQ((std::vector<Int32>(buffer, buffer + 3)), (std::vector<Int32>{first, inner, second}));
    EXPECT_EQ(DGTreeViewGetSelItems(id, 8, buffer, 2), 2) << "no more than the buffer holds";
}

TEST_F(dg_items_test, items_of_the_wrong_kind_answer_neutrally) {
    // Calls on the wrong kind of item fail with the neutral value of their return type: 0 for a
    // count or id, false for a change, and DG_TVI_NONE for a tree item.
    EXPECT_EQ(DGListGetItemCount(id, 2), 0) << "a pop-up is no list box";
    EXPECT_FALSE(DGPopUpInsertItem(id, 3, -1)) << "a list box is no pop-up";
    EXPECT_EQ(DGTreeViewInsertItem(id, 4, 0, DG_TVI_BOTTOM), DG_TVI_NONE) << "a list view is no tree";
    EXPECT_EQ(DGTabControlGetTabPageId(id, 9, 1), 0) << "a tab control without pages";
    EXPECT_FALSE(DGSetItemMinLong(id, 1, 5)) << "a static text has no limits";
}

} // namespace
