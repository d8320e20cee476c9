// The tree view wrapper: walks, depth, sorted insertion, selection and collection of user data.
#include "platform/dg/dg.h"

#include "dialog_base/archi_tree_view.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/dialog_base/dialog_probe.h"

using namespace Archi_frame;

namespace {

const char tree_resources[] = R"(DIALOG 32450 modeless 300 300 "Tree"
1 tree 10 10 290 290 "" multi
END
)";

// The wrapper under test sits on tree item 1 of an open modeless dialog. Tests change the tree
// through the wrapper and read it back either through the wrapper or through node(), which looks
// at the dialog's own item.
class tree_view_test : public dialog_fixture {
protected:
    std::string resources() const override { return tree_resources; }
    // The wrapper is built from the dialog's id, so the dialog has to be open first.
    void SetUp() override {
        dialog_fixture::SetUp();
        ASSERT_TRUE(dialog.open_modeless(true));
        tree = std::make_unique<Archi_tree_view>(dialog.dialog_id(), 1);
    }
    // The wrapper is dropped while its dialog is still open, the reverse of SetUp.
    void TearDown() override {
        tree.reset();
        dialog.close_modeless();
        dialog_fixture::TearDown();
    }
    // Relation 4 leads to the first child and relation 1 to the next sibling, with -1 ending the
    // walk. Only direct children are listed, in tree order, and a parent without children gives an
    // empty list.
    std::vector<std::string> texts(Int32 parent) const {
        std::vector<std::string> out;
        std::string text;
        for (Int32 child = tree->related_item(parent, 4); child != -1; child = tree->related_item(child, 1)) {
            tree->item_text(text, child);
            out.push_back(text);
        }
        return out;
    }
    // A number that the tree does not hold makes at() throw, which fails the test.
    const DG::tree_node& node(Int32 tree_item) const {
        return item(Int16(dialog.dialog_id()), 1).nodes.at(tree_item);
    }

    journal log;
    // The log is handed to this constructor, so it has to be declared above the dialog.
    probe_dialog dialog{"tree", log, UInt16(32450), false};
    std::unique_ptr<Archi_tree_view> tree;
};

// The depth is the number of steps up to the root, item 0: the grandchild needs three, through
// child and top.
TEST_F(tree_view_test, depth_counts_levels_from_the_top) {
    const Int32 top = tree->insert_first("Top", 1);
    const Int32 child = tree->insert_with_icon(top, "Child", 2, -65534, 32413);
    const Int32 grandchild = tree->insert_with_icon(child, "Grandchild", 3, -65534, 32429);
    EXPECT_EQ(tree->item_depth(top), 1);
    EXPECT_EQ(tree->item_depth(child), 2);
    EXPECT_EQ(tree->item_depth(grandchild), 3);
    EXPECT_EQ(tree->item_depth(0), 0) << "the root has no parent";
    EXPECT_EQ(tree->item_icon(grandchild, 0), 32429);
    EXPECT_EQ(tree->first_item(), top);
}

// The starting order is sorted only when case is ignored, since by bytes "beta" comes after
// "Delta". "Charlie" still lands between them, and "alpha", equal to "Alpha" without case, goes
// after it.
TEST_F(tree_view_test, sorted_insertion_ignores_case_and_the_position_query_does_not) {
    for (const char* text : {"Alpha", "beta", "Delta"})
        tree->insert_with_icon(0, text, 0, -65534, 0);
    tree->insert_sorted(0, "Charlie", 0);
    tree->insert_sorted(0, "alpha", 0);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"Alpha", "alpha", "beta", "Charlie", "Delta"}));
}

// The answer is the item to insert after, or -65535 for the front and -65534 for the end. "b" is
// byte 98 and "D" is 68, so "b" belongs at the end here.
TEST_F(tree_view_test, the_position_query_compares_bytes) {
    const Int32 b = tree->insert_with_icon(0, "B", 0, -65534, 0);
    tree->insert_with_icon(0, "D", 0, -65534, 0);
    struct position_case {
        const char* text;
        Int32 position;
    };
    for (const position_case& c : {position_case{"C", b}, position_case{"A", -65535},
                                   position_case{"E", -65534}, position_case{"b", -65534}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tree->sorted_position(0, c.text), c.position);
    }
    tree->insert_sorted(0, "b", 0);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"B", "b", "D"})) << "ignoring case, b goes after B";
    // The children are now B, b, D, which are not in byte order. C (67) goes in front of the first
    // larger one, b (98), and so directly after B.
    tree->insert_with_icon(0, "C", 0, 0, 0);
    EXPECT_EQ(texts(0), (std::vector<std::string>{"B", "C", "b", "D"}))
        << "position 0 inserts at the byte-wise position: C sorts before b";
    tree->insert_with_icon(0, "A", 0, -65534, 0);
    EXPECT_EQ(texts(0).back(), "A") << "-65534 appends";
}

// The tree is A with children A1 and A2, A1x below A1, and B beside A. The walks are checked
// against this shape, then the whole tree is deleted.
TEST_F(tree_view_test, selection_expansion_and_user_data_walks) {
    std::vector<Int32> selected{99};
    EXPECT_EQ(tree->selected_items(selected), 0);
    EXPECT_TRUE(selected.empty()) << "emptied";
    tree->expand_all(); // an empty tree

    const Int32 a = tree->insert_first("A", 10);
    const Int32 b = tree->insert_with_icon(0, "B", 20, -65534, 0);
    const Int32 a1 = tree->insert_with_icon(a, "A1", 11, -65534, 0);
    // All bits set is -1 when read as signed, so less 11 it is -12. The collected 32-bit value is
    // therefore -12, while the wide getter returns the full 64 bits.
    const Int32 a2 = tree->insert_with_icon(a, "A2", DGUserData(~UInt64(0) - 11), -65534, 0);
    const Int32 a1x = tree->insert_with_icon(a1, "A1x", 111, -65534, 0);
    tree->expand_all();
    for (Int32 expanded : {a, b, a1, a2, a1x})
        EXPECT_TRUE(node(expanded).expanded) << "item " << expanded;

    // The list is cleared between calls so that each result shows one level alone. Level 1 holds A
    // and B, level 2 the children of A, level 3 only A1x.
    std::vector<Int32> level;
    tree->collect_user_data(1, level);
    EXPECT_EQ(level, (std::vector<Int32>{10, 20}));
    level.clear();
    tree->collect_user_data(2, level);
    EXPECT_EQ(level, (std::vector<Int32>{11, -12})) << "32 bits of each";
    level.clear();
    tree->collect_user_data(3, level);
    EXPECT_EQ(level, (std::vector<Int32>{111}));
    EXPECT_EQ(tree->item_user_data_wide(a2), DGUserData(~UInt64(0) - 11));

    // The items are picked out of order, yet the selection comes back in tree order, a parent
    // before its children and A's branch before B.
    for (Int32 picked : {b, a1x, a})
        tree->select_item(picked);
    EXPECT_EQ(tree->selected_items(selected), 3);
    EXPECT_EQ(selected, (std::vector<Int32>{a, a1x, b}));
    tree->deselect_all();
    EXPECT_EQ(tree->selection_count(), 0);

    // Item 0 is the root, so deleting it empties the tree and no first item is left.
    EXPECT_TRUE(tree->delete_item(0));
    EXPECT_EQ(tree->first_item(), -1);
}

TEST_F(tree_view_test, item_texts_are_read_whole) {
    const std::string text(1500, 't');
    const Int32 made = tree->insert_first(text, 0);
    std::string read;
    tree->item_text(read, made);
    EXPECT_EQ(read, text);
    // No item 999 exists. The string still holds the 1500 characters from the first read, so the
    // empty result shows that it was overwritten.
    tree->item_text(read, 999);
    EXPECT_EQ(read, "");
}

} // namespace
