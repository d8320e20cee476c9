// The teamwork status area: what each state shows, hides and answers, when it is redrawn, how it
// follows the dialog's growth, and the state it works out from the host's teamwork.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/dg/dg.h"

#include "dialog_base/archi_teamwork_status.h"

#include "host/host_state.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/support/module_resources.h"

using namespace Archi_frame;

namespace {

// The area's items 1 to 10 are dialog items 3 to 12; items 1 and 2 are the dialog's own.
const char status_dialog[] = R"(
DIALOG 31990 modeless 400 200 "Status"
1 edit 10 10 390 30 ""
2 button 10 40 100 60 "Apply"
3 icon 10 100 42 132 "" icon=32701
4 text 50 100 250 116 "line"
5 text 50 100 250 116 "line 2"
6 text 50 80 250 96 "Teamwork Status:"
7 text 260 80 300 96 "item 5"
8 text 50 120 250 136 "second"
9 button 260 100 340 120 "reserved extra"
10 button 260 100 340 120 "Reserve"
11 button 260 100 340 120 "Release"
12 button 260 125 340 145 "item 10"
END
)";

// Area item 4 gives dialog item 6. The dialog ends at item 12, so the argument has to stay within
// 1 to 10.
constexpr UInt16 dialog_item(int area_item) {
    return UInt16(area_item + 2);
}

// SetUp opens one real dialog for each test, and the tests lay one or more area objects over its
// id, then read the items back from the dialog. The area objects share those items, so the
// visibility, texts and positions left by one are what the next one finds.
class teamwork_status_test : public dialog_fixture {
protected:
    // The add-on's own string lists, with the test's dialog.
    std::string resources() const override { return test_support::module_resource_text() + status_dialog; }
    // The test's module is active only while the dialog opens. The previous module is put back
    // before the assertion, because a fatal assertion returns from SetUp at once and would
    // otherwise skip the restore.
    void SetUp() override {
        dialog_fixture::SetUp();
        const GSResModule previous = RSSetActiveModule(module);
        id = DGModelessInit(31990, &callback, 0, 1);
        RSSetActiveModule(previous);
        ASSERT_NE(id, 0);
    }
    // The dialog closes before the fixture beneath it is taken down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        DGModelessClose(id);
        dialog_fixture::TearDown();
    }
    // The callback answers 0 to every message and does nothing else, so the changes the tests see
    // come from the area object or from the test itself.
    static Int16 callback(Int16, Int16, Int16, DGUserData, DGMessageData) { return 0; }

    // The arguments are the dialog, the ten items in area order, four icons and the string list.
    // The state table below finds the icons in use for free, editable, reserved, and for no access
    // or offline, in that order.
    Archi_teamwork_status status(UInt16 text_list = 32431) const {
        return Archi_teamwork_status(UInt16(id), 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 32701, 32702, 32703, 32704,
                                     text_list);
    }
    // The area's visible items, by their area numbers.
    std::set<int> shown() const {
        std::set<int> out;
        for (int n = 1; n <= 10; ++n)
            if (item(id, Int16(dialog_item(n))).visible) out.insert(n);
        return out;
    }
    // The text is returned by value, so a later redraw does not alter a string already read.
    std::string text(int area_item) const { return item(id, Int16(dialog_item(area_item))).text; }
    void set_text(int area_item, const char* text) { DGSetItemText(id, Int16(dialog_item(area_item)), text); }

    Int16 id = 0;
};

// Each case builds a new area over the same dialog, so the state is drawn anew on top of the last
// case's leftovers. Going from free to editable, item 8 has to disappear while items 9 and 10
// appear.
TEST_F(teamwork_status_test, each_state_shows_its_items_icon_and_texts_and_answers_whether_to_edit) {
    struct state_case {
        const char* name;
        UInt32 state;
        std::string user;
        std::set<int> shown;
        Int16 icon;
        std::string line; // the text of item 2 or item 3, whichever is shown
        // This is empty just where item 6 is hidden, and the text of item 6 is then not compared.
        std::string second;
        // In this table only the two editable states, 3 and 8, answer true.
        bool answer;
    };
    // State 4 comes twice because an empty user name changes the second line. States 1 and 7 hide
    // the area and have a test of their own.
    const std::vector<state_case> cases = {
        {"free", 2, "", {1, 4, 5, 2, 8}, 32701, "Free for Reservation", "", false},
        {"editable", 3, "", {1, 4, 5, 2, 9, 10}, 32702, "Editable", "", true},
        {"reserved, member unknown",
         4,
         "",
         {1, 4, 5, 3, 6, 7},
         32703,
         "Reserved",
         "by another member",
         false},
        {"reserved by a member", 4, "Anna", {1, 4, 5, 3, 6, 7}, 32703, "Reserved", "by Anna", false},
        {"no access right", 5, "", {1, 4, 5, 2}, 32704, "No Access Right", "", false},
        {"offline", 6, "", {1, 4, 5, 3, 6}, 32704, "Not Accessible", "You are offline", false},
        {"editable, shown as state 3", 8, "", {1, 4, 5, 2, 9, 10}, 32702, "Editable", "", true},
    };
    for (const state_case& c : cases) {
        SCOPED_TRACE(c.name);
        Archi_teamwork_status area = status();
        EXPECT_EQ(area.set_state(c.state, c.user), c.answer);
        EXPECT_EQ(area.shown_state(), c.state);
        EXPECT_EQ(shown(), c.shown);
        // Dialog item 3 is area item 1, the icon.
        EXPECT_EQ(item(id, 3).image_id, c.icon);
        // Items 2 and 3 lie on the same rectangle and each case shows exactly one of them. Offline
        // has no 2 in its set, so item 3 is read.
        EXPECT_EQ(text(c.shown.count(2) != 0 ? 2 : 3), c.line);
        if (!c.second.empty()) {
            EXPECT_EQ(text(6), c.second);
        }
    }
}

// State 1 hides all ten items, while hide_status moves to state 7 and leaves item 4 alone. The two
// halves differ only in the state before the hide: state 3 had item 4 visible, state 1 had it
// hidden.
TEST_F(teamwork_status_test, hidden_states_hide_the_area_and_answer_true) {
    Archi_teamwork_status area = status();
    EXPECT_TRUE(area.set_state(1, ""));
    EXPECT_EQ(shown(), std::set<int>{}) << "teamwork not in use";

    area.set_state(3, "");
    area.hide_status();
    EXPECT_EQ(area.shown_state(), 7u);
    EXPECT_EQ(shown(), std::set<int>{4}) << "item 4 stays as it was";

    area.set_state(1, "");
    area.hide_status();
    EXPECT_EQ(shown(), std::set<int>{}) << "item 4 stays hidden";
}

// Text written straight into the dialog serves as a marker: it survives a call that draws nothing
// and is overwritten by one that draws.
TEST_F(teamwork_status_test, the_area_is_redrawn_only_when_the_state_number_changes) {
    Archi_teamwork_status area = status();
    EXPECT_FALSE(area.set_state(4, "Anna"));
    set_text(6, "changed");
    EXPECT_FALSE(area.set_state(4, "Anna")) << "the same answer";
    EXPECT_EQ(text(6), "changed") << "not redrawn";

    // States 3 and 8 look alike, so only the overwritten marker can tell that the second one was
    // drawn.
    area.set_state(3, "");
    set_text(2, "changed");
    EXPECT_TRUE(area.set_state(8, ""));
    EXPECT_EQ(text(2), "Editable") << "another state number redraws, with the same look";

    const std::set<int> before = shown();
    // These numbers lie outside 1 to 8. They answer true and leave both the texts and the visible
    // items alone.
    for (UInt32 unknown : {0u, 9u, 100u}) {
        SCOPED_TRACE("state " + std::to_string(unknown));
        set_text(2, "kept");
        EXPECT_TRUE(area.set_state(unknown, ""));
        EXPECT_EQ(text(2), "kept");
        EXPECT_EQ(shown(), before);
    }

    const Archi_teamwork_status copy(area);
    EXPECT_EQ(copy.shown_state(), 0u) << "a copy starts with no state shown";
}

// State 6 is used because it fills both item 3 and item 6, so a single call checks two entries of
// list 32531.
TEST_F(teamwork_status_test, the_german_list_holds_the_english_texts) {
    Archi_teamwork_status area = status(32531);
    area.set_state(6, "");
    EXPECT_EQ(text(3), "Not Accessible");
    EXPECT_EQ(text(6), "You are offline");
}

// Everything in the area goes down by v. Items 2, 3, 4 and 6 keep their left edge and widen by h,
// while items 5, 7, 8, 9 and 10 slide right by h. With h 20, item 2 goes from 50..250 to 50..270.
TEST_F(teamwork_status_test, moving_with_the_dialog_widens_the_texts_and_moves_the_rest) {
    using rect = std::vector<Int16>; // left, top, right, bottom
    const auto rect_of = [&](Int16 number) {
        const DG::item_state& it = item(id, number);
        return rect{it.left, it.top, it.right, it.bottom};
    };
    // dx shifts both sides, dw only the right one, and the height stays. A rectangle 260..340 with
    // dx 20 becomes 280..360, and with dw 20 becomes 260..360.
    const auto moved = [](rect r, Int16 dx, Int16 dy, Int16 dw) {
        return rect{Int16(r[0] + dx), Int16(r[1] + dy), Int16(r[2] + dx + dw), Int16(r[3] + dy)};
    };
    struct grow_case {
        const char* name;
        bool with_item_5;
        Int16 h, v;
    };
    // Both cases work on the same open dialog, so the second starts from the rectangles the first
    // left behind. That is why the old positions are read again inside the loop.
    for (const grow_case& c :
         {grow_case{"wider", true, 20, 0}, grow_case{"wider and lower, no item 5", false, 20, 30}}) {
        SCOPED_TRACE(c.name);
        std::vector<rect> before;
        for (Int16 n = 1; n <= 12; ++n)
            before.push_back(rect_of(n));
        // Item number 0 tells the area that it has no item 5. Dialog item 7 still exists and must
        // then stay where it was.
        Archi_teamwork_status area(UInt16(id), 3, 4, 5, 6, c.with_item_5 ? 7 : 0, 8, 9, 10, 11, 12, 32701,
                                   32702, 32703, 32704, 32431);
        area.move_grow(c.h, c.v);
        const auto expect = [&](int area_item, rect wanted) {
            SCOPED_TRACE("area item " + std::to_string(area_item));
            EXPECT_EQ(rect_of(Int16(dialog_item(area_item))), wanted);
        };
        // Dialog items count from 1 and the vector from 0, so area item 1 is found at before[2].
        const auto was = [&](int area_item) { return before[std::size_t(dialog_item(area_item) - 1)]; };
        expect(1, moved(was(1), 0, c.v, 0));
        for (int n : {2, 3, 4, 6})
            expect(n, moved(was(n), 0, c.v, c.h));
        expect(5, c.with_item_5 ? moved(was(5), c.h, c.v, 0) : was(5));
        // Without item 5 these three widen instead of sliding. Item 8 goes from 260..340 to
        // 280..360 in the first case and on to 280..380 in the second.
        for (int n : {7, 8, 9})
            expect(n, c.with_item_5 ? moved(was(n), c.h, c.v, 0) : moved(was(n), 0, c.v, c.h));
        expect(10, moved(was(10), c.h, c.v, 0));
        EXPECT_EQ(rect_of(1), before[0]) << "the dialog's own items stay";
    }
}

// Reservation codes 0 to 4 become states 1 to 5, and the other code tried, 9, counts as free.
// Missing teamwork gives state 1 before the online question is reached, and being offline gives
// state 6 even for code 2, which would otherwise be editable.
TEST_F(teamwork_status_test, update_works_the_state_out_from_the_hosts_teamwork_and_the_reservation) {
    struct update_case {
        const char* name;
        bool available, online;
        UInt32 reservation;
        UInt32 state;
        bool answer;
    };
    const std::vector<update_case> cases = {
        {"code 0", true, true, 0, 1, true},
        {"code 1", true, true, 1, 2, false},
        {"code 2", true, true, 2, 3, true},
        {"code 3", true, true, 3, 4, false},
        {"code 4", true, true, 4, 5, false},
        {"another code leaves free", true, true, 9, 2, false},
        {"teamwork not available", false, true, 2, 1, true},
        {"offline", true, false, 2, 6, false},
        {"without teamwork never offline", false, false, 2, 1, true},
        {"without teamwork never offline, any code", false, false, 1, 1, true},
    };
    for (const update_case& c : cases) {
        SCOPED_TRACE(c.name);
        host::state().project.teamwork_available = c.available;
        host::state().project.teamwork_online = c.online;
        // The call list is emptied for each case so that the count below covers this update alone.
        host::state().clear_calls();
        Archi_teamwork_status area = status();
        EXPECT_EQ(area.update(c.reservation, {}), c.answer);
        EXPECT_EQ(area.shown_state(), c.state);
        const std::vector<std::string> calls = host::state().call_names();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "teamwork_online"), c.available ? 1 : 0)
            << "online is asked only when teamwork is available";
    }

    // The last case left both flags false, which would make the next update end in state 1 instead
    // of reserved.
    host::state().project.teamwork_available = true;
    host::state().project.teamwork_online = true;
    Archi_teamwork_status area = status();
    area.update(3, {GS::UniString("Anna"), GS::UniString("Bert")});
    EXPECT_EQ(text(6), "by Anna") << "the first member holds it";

    // With dialog number 0 the update answers true and no state is recorded, although code 1 on an
    // open dialog gives state 2 and answers false.
    Archi_teamwork_status no_dialog(0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 32701, 32702, 32703, 32704, 32431);
    EXPECT_TRUE(no_dialog.update(1, {}));
    EXPECT_EQ(no_dialog.shown_state(), 0u);
}

} // namespace
