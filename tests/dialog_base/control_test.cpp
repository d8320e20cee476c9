// The control wrappers: the list box's tab fields and row keeping, cell checks, rectangles.
#include "platform/dg/dg.h"

#include "dialog_base/archi_control.h"
#include "dialog_base/archi_list_box.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/dialog_base/dialog_probe.h"

using namespace Archi_frame;

namespace {

// Item 1 is 300 wide (10 to 310), and the list box tests count on it: one column spans 0 to 300,
// three columns get 100 each. The two lines of item 3 are the entries the pop-up test reads back.
const char control_resources[] = R"(DIALOG 32450 modeless 400 300 "Controls"
1 listbox 10 10 310 110 ""
2 text 10 120 110 140 "Static"
3 popup 10 150 110 170 "One\nTwo"
END
)";

// Each test gets a freshly opened modeless dialog, and the wrappers under test attach to its items
// through id. Checks compare the wrapper's own answers with what the dialog manager holds for the
// same item.
class control_test : public dialog_fixture {
protected:
    std::string resources() const override { return control_resources; }
    void SetUp() override {
        dialog_fixture::SetUp();
        // A failed ASSERT here skips the test body, but TearDown still runs, so close_modeless is
        // then called on a dialog that did not open.
        ASSERT_TRUE(dialog.open_modeless(true));
        id = dialog.dialog_id();
    }
    void TearDown() override {
        // Closed before the base fixture is torn down, the reverse of the order in SetUp.
        dialog.close_modeless();
        dialog_fixture::TearDown();
    }
    // The fields as the dialog manager holds them, as (begin, end).
    std::vector<std::pair<Int16, Int16>> fields() const {
        std::vector<std::pair<Int16, Int16>> out;
        for (const DGListTabData& f : item(Int16(id), 1).tab_fields)
            out.emplace_back(f.begin, f.end);
        return out;
    }
    // Asks the dialog manager and not the wrapper, so a test can catch the two counts drifting
    // apart.
    Int16 rows() const { return DGListGetItemCount(Int16(id), 1); }
    // Puts a marker field into the dialog manager, so a test sees whether the wrapper sent its fields.
    void mark_fields() {
        // No layout expected in these tests has a first field of (7, 8), so finding it again means
        // that nothing was sent since.
        DGListTabData marker{7, 8, 0, 0, 0, 0};
        DGListSetTabData(Int16(id), 1, 1, &marker);
    }
    bool fields_were_sent() const {
        // An empty field list counts as sent too, because the marker is gone.
        return fields().empty() || fields().front() != std::pair<Int16, Int16>(7, 8);
    }

    journal log;
    // Has to stay below log: members are built in declaration order, and this one is constructed
    // with log.
    probe_dialog dialog{"controls", log, UInt16(32450), false};
    UInt16 id = 0;
};

TEST_F(control_test, a_new_list_box_lays_its_columns_over_the_width_and_has_its_rows) {
    // The constructor takes columns before rows, while set_size takes rows before columns. Tab
    // fields are indexed from 0, but rows and columns of cells from 1.
    Archi_list_box list(id, 1, 1, 1);
    EXPECT_EQ(fields(), (std::vector<std::pair<Int16, Int16>>{{0, 300}}));
    EXPECT_EQ(rows(), 1);
    ASSERT_NE(list.tab_field(0), nullptr);
    EXPECT_EQ(list.tab_field(0)->truncation, 4096);
    EXPECT_EQ(list.tab_field(1), nullptr);
    EXPECT_EQ(list.tab_field(-1), nullptr);

    list.set_size(0, 3);
    EXPECT_EQ(fields(), (std::vector<std::pair<Int16, Int16>>{{0, 100}, {100, 200}, {200, 300}}));
    EXPECT_EQ(rows(), 0) << "every row removed";
}

TEST_F(control_test, the_fields_are_sent_again_only_when_columns_change_or_the_count_is_kept) {
    Archi_list_box list(id, 1, 3, 3);
    struct size_case {
        Int16 rows;
        Int16 columns;
        bool sent;
    };
    // The cases share one list, so their order matters. It starts with 3 rows and 3 columns, and
    // -1 keeps a count. Naming the 3 columns it already has sends nothing; passing -1 for the
    // columns, or changing to 2, sends the fields.
    for (const size_case& c : {size_case{-1, -1, true}, size_case{5, -1, true}, size_case{5, 3, false},
                               size_case{-1, 3, false}, size_case{2, 2, true}}) {
        SCOPED_TRACE("set_size(" + std::to_string(c.rows) + ", " + std::to_string(c.columns) + ")");
        mark_fields();
        list.set_size(c.rows, c.columns);
        EXPECT_EQ(fields_were_sent(), c.sent);
        EXPECT_EQ(rows(), Int16(list.row_count())) << "the rows follow the count";
    }
    EXPECT_EQ(list.column_count(), 2);
}

TEST_F(control_test, column_edges_move_within_their_neighbours) {
    Archi_list_box list(id, 1, 2, 1);
    list.set_tab_end(1, 200);
    // Neighbouring fields share an edge: moving the second field's begin to 100 also puts the
    // first field's end there.
    list.set_tab_begin(1, 100);
    ASSERT_EQ(fields(), (std::vector<std::pair<Int16, Int16>>{{0, 100}, {100, 200}}));

    EXPECT_EQ(list.set_tab_begin(1, 40), 40);
    EXPECT_EQ(fields(), (std::vector<std::pair<Int16, Int16>>{{0, 40}, {40, 200}}));
    // The first field begins at 0, so the shared edge stops at 0 + 1 and that field keeps a width
    // of 1.
    EXPECT_EQ(list.set_tab_begin(1, 0), 1) << "kept right of the previous field's begin";
    EXPECT_EQ(fields(), (std::vector<std::pair<Int16, Int16>>{{0, 1}, {1, 200}}));

    // Puts the shared edge back at 100. The next call then asks for 250 and stops at 199, one less
    // than the second field's end of 200.
    list.set_tab_end(0, 100);
    list.set_tab_begin(1, 100);
    EXPECT_EQ(list.set_tab_end(0, 250), 199) << "kept left of the next field's end";
    EXPECT_EQ(fields(), (std::vector<std::pair<Int16, Int16>>{{0, 199}, {199, 200}}));
    EXPECT_EQ(list.set_tab_end(1, 500), 500) << "the last field has no limit";
    EXPECT_EQ(list.set_tab_begin(0, -5), 0);

    mark_fields();
    EXPECT_EQ(list.set_tab_begin(5, 10), -1);
    EXPECT_EQ(list.set_tab_end(5, 10), -1);
    EXPECT_FALSE(fields_were_sent()) << "nothing happens for a field that is not there";
}

TEST_F(control_test, clearing_with_row_zero_leaves_no_phantom_row) {
    Archi_list_box list(id, 1, 1, 2);
    // Row 0 stands for all rows, so both of them go in one call.
    list.delete_item(0);
    EXPECT_EQ(list.row_count(), 0);
    EXPECT_EQ(rows(), 0);
    list.set_size(-1, -1);
    EXPECT_EQ(rows(), 0) << "a later layout brings no row back";
    list.insert_item(1);
    list.insert_item(2);
    EXPECT_EQ(list.row_count(), 2);
    EXPECT_EQ(rows(), 2);
    list.delete_item(2);
    list.delete_item(1);
    // The list is already empty here, so this call must leave the count at 0.
    list.delete_item(1);
    EXPECT_EQ(list.row_count(), 0) << "never below zero";
    list.set_size(-1, -1);
    EXPECT_EQ(rows(), 0);
}

TEST_F(control_test, list_cells_selection_and_user_data) {
    Archi_list_box list(id, 1, 2, 3);
    list.set_text("cell", 2, 2);
    list.set_text("outside", 4, 1);
    list.set_text("outside", 1, 3);
    std::string text = "old";
    list.get_text(text, 2, 2);
    EXPECT_EQ(text, "cell");
    // text still holds "cell" at this point, so the empty result shows that get_text clears the
    // string for a bad cell.
    list.get_text(text, 0, 1);
    EXPECT_EQ(text, "") << "an invalid cell reads empty";
    // 400 characters is more than a one-byte length can count (255), so the text must survive both
    // ways without being cut.
    const std::string long_text(400, 'z');
    list.set_text(long_text, 3, 1);
    list.get_text(text, 3, 1);
    EXPECT_EQ(text, long_text);
    list.set_icon(32413, 1, 2);
    Int16 icon = 0;
    EXPECT_EQ(list.get_icon(icon, 1, 2), 32413);
    EXPECT_EQ(list.get_icon(icon, 1, 5), 0);

    EXPECT_EQ(list.first_selected(1), -1) << "nothing selected";
    EXPECT_FALSE(list.is_selected(0));
    list.select(2);
    // Row 9 is beyond the 3 rows and must leave the selection on row 2 alone.
    list.select(9);
    EXPECT_TRUE(list.is_selected(2));
    EXPECT_FALSE(list.is_selected(3));
    EXPECT_EQ(list.first_selected(1), 2);
    EXPECT_EQ(list.selection_count(), 1);

    EXPECT_TRUE(list.set_item_user_data(1, -2));
    EXPECT_EQ(list.item_user_data(1), -2);
    // ~0 has every bit set, which is -1, and one less is -2 at full width. Zero extension would
    // leave the upper bits clear.
    EXPECT_EQ(list.item_user_data_wide(1), ~DGUserData(0) - 1) << "sign-extended";
    EXPECT_TRUE(list.set_status(3, 2));
    EXPECT_EQ(list.get_status(3), 2);

    list.clear();
    EXPECT_EQ(rows(), 0);
    // clear drops the wrapper's fields, yet the dialog manager still holds one field afterwards.
    EXPECT_EQ(list.tab_field(0), nullptr);
    EXPECT_EQ(fields().size(), 1u);
}

TEST_F(control_test, a_list_box_on_a_closed_dialog_does_not_wait_for_rows) {
    // With dialog id 0 there is no list to ask, so the counts must come from the wrapper itself.
    // Looping until the manager reported 4 rows would hang here.
    Archi_list_box list(0, 1, 2, 4);
    EXPECT_EQ(list.row_count(), 4);
    list.set_size(6, -1);
    EXPECT_EQ(list.row_count(), 6);
}

TEST_F(control_test, a_static_text_has_one_cell) {
    Archi_static_text label(id, 2);
    struct cell_case {
        Int16 row;
        Int16 column;
        const char* after;
    };
    // The first case writes "New"; the other two try to write "Wrong" outside the single cell and
    // must leave "New" standing.
    for (const cell_case& c : {cell_case{1, 1, "New"}, cell_case{2, 1, "New"}, cell_case{1, 0, "New"}}) {
        SCOPED_TRACE("cell " + std::to_string(c.row) + ", " + std::to_string(c.column));
        label.set_text(c.row == 1 && c.column == 1 ? "New" : "Wrong", c.row, c.column);
        EXPECT_EQ(item(Int16(id), 2).text, c.after);
    }
    std::string text;
    label.get_text(text, 1, 1);
    EXPECT_EQ(text, "New");
    EXPECT_FALSE(label.is_selected(1));
    EXPECT_EQ(label.first_selected(1), -1);
    const Int16 made = label.create();
    EXPECT_EQ(item(Int16(id), made).type, DG_ITM_STATICTEXT);
}

TEST_F(control_test, a_rectangle_given_back_moves_nothing) {
    Archi_static_text label(id, 2);
    const Int32 brackets = DG::find_dialog(Int16(id))->move_grow_brackets;
    label.set_rect(label.get_rect());
    EXPECT_EQ(DG::find_dialog(Int16(id))->move_grow_brackets, brackets) << "no call at all";
    // Changes both position and size, yet the bracket count below rises by only one.
    label.set_rect(Archi_rect(Archi_point(20, 130, 0), Archi_point(140.9, 155, 0)));
    Archi_rect r = label.get_rect();
    EXPECT_EQ(r.get_corner1().x(), 20);
    EXPECT_EQ(r.get_corner2().x(), 140) << "truncated";
    EXPECT_EQ(r.get_corner2().y(), 155);
    EXPECT_EQ(DG::find_dialog(Int16(id))->move_grow_brackets, brackets + 1);
    // The offset is truncated before it is added: -5.7 becomes -5, and 20 - 5 = 15. Truncating the
    // sum 14.3 would give 14.
    label.move(Archi_point(-5.7, 2, 0));
    EXPECT_EQ(label.get_rect().get_corner1().x(), 15);
    // The move took the right edge from 140 to 135, so growing by 10 gives 145.
    label.grow(Archi_point(10, 0, 0));
    EXPECT_EQ(label.get_rect().get_corner2().x(), 145);
    label.disable();
    EXPECT_FALSE(label.is_enabled());
    label.enable();
    EXPECT_TRUE(label.is_enabled());
}

TEST_F(control_test, a_pop_up_wrapper_reads_and_selects_its_entries) {
    Archi_popup popup(id, 3, 2);
    std::string text;
    popup.get_text(text, 2, 1);
    EXPECT_EQ(text, "Two");
    popup.get_text(text, 3, 1);
    EXPECT_EQ(text, "");
    popup.select(2);
    EXPECT_TRUE(popup.is_selected(2));
    // The argument 99 lies past both entries and still yields 2, so for a pop-up it does not limit
    // the search.
    EXPECT_EQ(popup.first_selected(99), 2);
    popup.select(5);
    EXPECT_EQ(popup.first_selected(1), 2) << "an entry outside the rows is not selected";
    popup.set_icon(32413, 1, 1);
    Int16 icon = 0;
    EXPECT_EQ(popup.get_icon(icon, 1, 1), 32413);
}

} // namespace
