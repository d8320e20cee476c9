// The dialog manager's dialogs: modal runs played by the user driver, the rule for unanswered dialogs,
// modeless dialogs, palettes and tab pages, and dialogs built from resources.
#include "platform/dg/dg_dialog.h"

#include <cstdio>
#include <stdexcept>

#include "platform/dg/dg_item.h"
#include "platform/dg/dg_list.h"
#include "platform/gsroot/gs_memory.h"

#include "tests/platform/dg_test_support.h"

namespace {

using dg_test::seen;
using message = std::pair<Int16, Int16>;

// In an item line, the number and type are followed by left, top, right and bottom, then the text
// and flags. The raw string keeps \n as two characters, so splitting the pop-up's text into
// entries is left to the resource reader. Two dialogs are wrong on purpose: 32441 has a minimum
// that is no number, and 32442 names itself as one of its tab pages.
const char sample[] = R"(DIALOG 32431 modal 300 200 "Sample"
1 button 200 170 280 190 "OK"
2 button 110 170 190 190 "Cancel"
3 edit 10 10 200 30 "ab" maxlen=4
4 checkbox 10 40 200 60 "Tick" checked
5 popup 10 70 200 90 "One\nTwo\nThree" selected=2
6 radio 10 100 100 120 "A" group=1 checked
7 radio 110 100 200 120 "B" group=1
8 listbox 10 130 310 160 "" tabs=0-100,100-300 multi
9 button 220 10 290 30 "Off" disabled
10 intedit 220 40 290 60 "" min=1 max=10 value=3
11 tab 10 210 290 400 "" pages=32432,32433
12 realedit 220 70 290 90 "" min=0 max=2 value=1.5
13 edit 10 400 100 420 "fixed" readonly
14 user 120 400 200 420 ""
15 text 0 0 50 10 "Hidden" hidden
END
DIALOG 32432 tabpage 280 190 ""
1 edit 10 10 100 30 ""
2 button 10 40 100 60 "Page button"
END
DIALOG 32433 tabpage 280 190 ""
1 checkbox 10 10 100 30 "Second page"
END
DIALOG 32440 palette 200 300 "Palette"
1 button 10 10 90 30 "Refresh"
END
DIALOG 32441 modal 100 50 "Broken"
1 intedit 0 0 10 10 "" min=low
END
DIALOG 32442 modal 100 50 "Its own page"
1 tab 0 0 100 50 "" pages=32442,32433
END
)";

// Tests here share the fixture's user driver, which plays the person at the screen, and its
// target, which records the messages the dialog callback gets and answers them through
// target.answer.
class dg_dialog_test : public dg_test::fixture {
protected:
    const char* resources() const override { return sample; }

    // Runs dialog 32431 modally with `steps` as the user.
    Int16 run(std::function<void(Int16)> steps) {
        // The steps stay in the driver after this call, so a dialog opened from within the run is
        // played by the same function. An empty function stands for a user who does nothing.
        user.play = std::move(steps);
        return DGModalDialog(32431, &dg_test::receiver::callback, target.user_data());
    }
};

TEST_F(dg_dialog_test, a_modal_run_delivers_the_users_actions_in_order_and_answers_the_closing_item) {
    // The meaning of the answer depends on the message: non-zero refuses a character for the
    // filter message, while for a click it ends the dialog with that item.
    target.answer = [](const seen& s) -> Int16 {
        if (s.message == DG_MSG_FILTERCHAR) return s.data >= '0' && s.data <= '9' ? 1 : 0; // digits refused
        if (s.message == DG_MSG_CLICK && s.item == DG_OK) return DG_OK;
        return 0;
    };
    Int16 id = 0;
    const Int16 result = run([&](Int16 dialog_id) {
        id = dialog_id;
        // The edit starts as "ab" with room for 4 characters. The c makes "abc", the 1 is refused
        // by the callback, and the d makes "abcd", so the call succeeds although one character was
        // dropped.
        EXPECT_TRUE(DGUserType(dialog_id, 3, "c1d")) << "typing into the edit";
        EXPECT_EQ(item(dialog_id, 3).text, "abcd") << "the digit is refused and the limit of 4 holds";
        EXPECT_FALSE(DGUserType(dialog_id, 3, "e")) << "a full edit takes no character";
        EXPECT_TRUE(DGUserClick(dialog_id, 4));
        EXPECT_EQ(item(dialog_id, 4).long_value, 0) << "the check box is cleared";
        EXPECT_TRUE(DGUserClick(dialog_id, 7));
        EXPECT_EQ(DGGetCheckedRadio(dialog_id, 1), 7) << "radio B took the group's selection";
        EXPECT_TRUE(DGUserSetValue(dialog_id, 5, 3));
        EXPECT_FALSE(DGUserSetValue(dialog_id, 5, 4)) << "a pop-up has no fourth entry";
        EXPECT_TRUE(DGUserClick(dialog_id, 1));
        // The run has its result once item 1 was answered with DG_OK, but the steps are still
        // executing. Further actions must be refused from that moment, not only after
        // DGModalDialog returns.
        EXPECT_FALSE(DGUserClick(dialog_id, 2)) << "the ended dialog takes no more clicks";
    });
    EXPECT_EQ(result, DG_OK);
    EXPECT_EQ(DG::find_dialog(id), nullptr) << "the dialog is gone after its run";
    // The typing part reads: focus on item 3, then c with filter and change, 1 with filter only, d
    // with filter and change. The later e is still offered to the filter but changes nothing, as
    // the edit is full. Clicking radio 7 reports a change for 7 alone, not for radio 6, which
    // loses its mark.
    const std::vector<message> expected = {
        {DG_MSG_INIT, 0},       {DG_MSG_FOCUS, 3},      {DG_MSG_FILTERCHAR, 3}, {DG_MSG_CHANGE, 3},
        {DG_MSG_FILTERCHAR, 3}, {DG_MSG_FILTERCHAR, 3}, {DG_MSG_CHANGE, 3},     {DG_MSG_FILTERCHAR, 3},
        {DG_MSG_CHANGE, 4},     {DG_MSG_CHANGE, 7},     {DG_MSG_CHANGE, 5},     {DG_MSG_CLICK, 1},
        {DG_MSG_CLOSE, 1},
    };
    EXPECT_EQ(target.messages(), expected);
    EXPECT_TRUE(user.unanswered_dialogs.empty());
}

TEST_F(dg_dialog_test, an_unanswered_modal_dialog_is_closed_with_cancel_and_the_driver_is_told) {
    struct answer_case {
        const char* name;
        Int16 close_box_answer;
        Int16 result;
    };
    // The close box is sent as a click, and a non-zero answer becomes the result, as with 7. An
    // answer of 0 cannot keep the dialog open here, since nobody is left to close it and the run
    // would never end; the result is then DG_CANCEL.
    for (const answer_case& c : {answer_case{"the default answer to the close box", DG_CANCEL, DG_CANCEL},
                                 answer_case{"a dialog that refuses the close box", 0, DG_CANCEL},
                                 answer_case{"a dialog that ends with another item", 7, 7}}) {
        SCOPED_TRACE(c.name);
        // The three cases share one fixture, so both records are emptied first; otherwise the
        // second case would also see the messages of the first.
        target.log.clear();
        user.unanswered_dialogs.clear();
        target.answer = [&](const seen& s) -> Int16 {
            return s.message == DG_MSG_CLICK && s.item == DG_CLOSEBOX ? c.close_box_answer : Int16(0);
        };
        // The null steps make an empty function, so the dialog is opened with no user to answer
        // it.
        EXPECT_EQ(run(nullptr), c.result);
        const std::vector<message> expected = {
            {DG_MSG_INIT, 0}, {DG_MSG_CLICK, DG_CLOSEBOX}, {DG_MSG_CLOSE, c.result}};
        EXPECT_EQ(target.messages(), expected);
        // The driver notes the resource id together with the final result, so the refused close
        // box is listed with DG_CANCEL and not with the 0 that the callback gave.
        EXPECT_EQ(user.unanswered_dialogs, (std::vector<message>{{32431, c.result}}));
    }
}

TEST_F(dg_dialog_test, the_user_cannot_act_on_disabled_hidden_or_read_only_items) {
    // A refused action has to stay silent as well as return false. The message count at the end
    // proves it: of the seven clicks and entries tried here, only the click on the re-enabled
    // button 9 reaches the callback.
    run([&](Int16 id) {
        EXPECT_FALSE(DGUserClick(id, 9)) << "disabled button";
        EXPECT_FALSE(DGUserClick(id, 15)) << "hidden text";
        EXPECT_FALSE(DGUserSetText(id, 13, "x")) << "read-only edit";
        EXPECT_FALSE(DGUserType(id, 13, "x")) << "read-only edit";
        EXPECT_FALSE(DGUserClick(id, 99)) << "no such item";
        EXPECT_FALSE(DGUserClick(id, 3)) << "an edit is not clicked";
        // The same button is used before and after, which shows that its disabled state caused the
        // first refusal.
        DGEnableItem(id, 9);
        EXPECT_TRUE(DGUserClick(id, 9)) << "enabled again";
    });
    EXPECT_EQ(target.messages().size(), 4u)
        << "init, one click, and the close box and close of the Cancel rule";
}

TEST_F(dg_dialog_test, values_from_the_user_stay_within_the_items_limits) {
    run([&](Int16 id) {
        // Item 10 allows 1 to 10. A number outside is accepted and moved to the nearest limit, so
        // 25 becomes 10 and -4 becomes 1, whereas text that is no number is refused and leaves the
        // 1 in place.
        EXPECT_TRUE(DGUserSetText(id, 10, "25"));
        EXPECT_EQ(DGGetItemValLong(id, 10), 10);
        EXPECT_TRUE(DGUserSetValue(id, 10, -4));
        EXPECT_EQ(DGGetItemValLong(id, 10), 1);
        EXPECT_FALSE(DGUserSetText(id, 10, "7x")) << "not a number";
        EXPECT_EQ(DGGetItemValLong(id, 10), 1);
        // The real edit follows the same rule with its limits 0 and 2, so 3.5 is stored as 2.0.
        EXPECT_TRUE(DGUserSetReal(id, 12, 3.5));
        EXPECT_DOUBLE_EQ(DGGetItemValDouble(id, 12), 2.0);
        // Replacing the whole text succeeds even when it is too long; the eight letters are cut to
        // the limit of 4.
        EXPECT_TRUE(DGUserSetText(id, 3, "abcdefgh"));
        EXPECT_EQ(item(id, 3).text, "abcd");
    });
}

TEST_F(dg_dialog_test, list_selection_by_the_user_keeps_to_the_lists_rows_and_mode) {
    run([&](Int16 id) {
        // The list box starts without rows, and -1 appends, so after the loop rows 1 to 3 exist
        // and row 4 does not.
        for (int n = 0; n < 3; ++n)
            DGListInsertItem(id, 8, -1);
        EXPECT_TRUE(DGUserSelectRows(id, 8, {1, 3}));
        EXPECT_EQ(DGListGetSelCount(id, 8), 2);
        // The last argument is the row where the search starts. With rows 1 and 3 selected, a
        // search from row 2 finds 3.
        EXPECT_EQ(DGListGetSelected(id, 8, 2), 3);
        EXPECT_FALSE(DGUserSelectRows(id, 8, {4})) << "no row 4";
        EXPECT_EQ(DGListGetSelCount(id, 8), 2) << "a refused selection changes nothing";
        EXPECT_TRUE(DGUserDoubleClick(id, 8));
    });
    std::vector<message> messages = target.messages();
    // The size is asserted first because the next lines index into the vector, and a shorter one
    // would be read past its end.
    ASSERT_GE(messages.size(), 3u);
    // Index 0 holds the init message. The change comes from the accepted selection and the double
    // click follows directly, so neither the inserted rows nor the refused row 4 sent a message.
    EXPECT_EQ(messages[1], message(DG_MSG_CHANGE, 8));
    EXPECT_EQ(messages[2], message(DG_MSG_DOUBLECLICK, 8));
}

TEST_F(dg_dialog_test, tab_pages_are_dialogs_of_their_own_whose_messages_reach_the_parents_callback) {
    Int16 page1 = 0, page2 = 0;
    run([&](Int16 id) {
        page1 = DGTabControlGetTabPageId(id, 11, 1);
        page2 = DGTabControlGetTabPageId(id, 11, 2);
        // The page ids must be real before they are used below; 0 is the answer for a page that
        // does not exist.
        ASSERT_NE(page1, 0);
        ASSERT_NE(page2, 0);
        EXPECT_NE(page1, page2);
        EXPECT_EQ(DGTabControlGetTabPageId(id, 11, 3), 0) << "no third page";
        EXPECT_EQ(DGTabControlGetTabPageId(id, 3, 1), 0) << "an edit has no pages";
        Int16 l = 0, t = 0, r = 0, b = 0;
        ASSERT_TRUE(DGGetTabPageRect(page1, &l, &t, &r, &b));
        // The page takes the rectangle of tab item 11 in the parent dialog, not the 280 by 190 of
        // its own resource.
        EXPECT_EQ((std::vector<Int16>{l, t, r, b}), (std::vector<Int16>{10, 210, 290, 400}));
        EXPECT_TRUE(DGUserClick(page1, 2));
        // Both pages exist from the start, but only the shown one takes input. Selecting page 2
        // swaps the roles, so the click that worked on page 1 fails afterwards.
        EXPECT_FALSE(DGUserClick(page2, 1)) << "the second page is not shown";
        EXPECT_TRUE(DGUserSelectTabPage(id, 11, 2));
        EXPECT_FALSE(DGUserClick(page1, 2)) << "the first page is hidden now";
        EXPECT_TRUE(DGUserClick(page2, 1));
        // The tab control's value is the number of the shown page, counted from 1.
        EXPECT_EQ(DGGetItemValLong(id, 11), 2);
    });
    // The six are the parent's init, the click on page 1, the tab change, the check box on page 2,
    // and the close box and close that end the unanswered run. The pages send no init or close of
    // their own.
    ASSERT_EQ(target.log.size(), 6u);
    // The callback is the parent's, but the message carries the page's id. A handler has to
    // compare the dialog id as well, since item 2 on a page is not item 2 of the parent.
    EXPECT_EQ(target.log[1].dialog_id, page1);
    EXPECT_EQ(target.log[1].message, DG_MSG_CLICK);
    EXPECT_EQ(target.log[2].message, DG_MSG_CHANGE) << "the tab control";
    EXPECT_EQ(target.log[3].dialog_id, page2);
    EXPECT_EQ(target.log[3].message, DG_MSG_CHANGE) << "the second page's check box";
    EXPECT_EQ(DG::find_dialog(page1), nullptr) << "pages close with their dialog";
}

TEST_F(dg_dialog_test, an_exception_of_the_callback_leaves_the_modal_run_and_closes_the_dialog) {
    target.answer = [](const seen& s) -> Int16 {
        // The throw starts inside the callback, while both the user's steps and the modal run are
        // still on the call stack.
        if (s.message == DG_MSG_CLICK) throw std::runtime_error("handler failed");
        return 0;
    };
    // The exception has to pass through DGUserClick and DGModalDialog to this caller unchanged,
    // with its type kept.
    EXPECT_THROW(run([](Int16 id) { DGUserClick(id, 1); }), std::runtime_error);
    EXPECT_TRUE(DG::open_dialogs().empty()) << "no dialog or page is left open";
}

// Control goes down and back up in one call chain. The first play clicks item 1 of the outer
// dialog, and its handler opens the same resource again with its own receiver. The second play
// closes that inner dialog, after which the handler returns DG_OK and the outer run ends too.
TEST_F(dg_dialog_test, nested_modal_dialogs_take_the_user_in_turn) {
    dg_test::receiver inner;
    inner.answer = [](const seen& s) -> Int16 { return s.message == DG_MSG_CLICK ? DG_CANCEL : Int16(0); };
    target.answer = [&](const seen& s) -> Int16 {
        if (s.message == DG_MSG_CLICK && s.item == 1) {
            EXPECT_EQ(DGModalDialog(32431, &dg_test::receiver::callback, inner.user_data()), DG_CANCEL);
            return DG_OK;
        }
        return 0;
    };
    Int16 outer = 0;
    int plays = 0;
    run([&](Int16 id) {
        // One function plays both dialogs, so the counter tells them apart. The early return keeps
        // the outer play from going on to the close step, which belongs to the inner dialog.
        if (++plays == 1) {
            outer = id;
            EXPECT_TRUE(DGUserClick(id, 1));
            return;
        }
        EXPECT_FALSE(DGUserClick(outer, 2)) << "the outer dialog waits behind the inner one";
        // Closing as the user sends the close box click to the inner receiver, whose DG_CANCEL
        // becomes the result checked in the outer handler.
        EXPECT_TRUE(DGUserClose(id));
    });
    EXPECT_EQ(plays, 2);
    // Both dialogs were ended by answers to user actions, so the rule for unanswered dialogs must
    // not have been applied.
    EXPECT_TRUE(user.unanswered_dialogs.empty());
    EXPECT_EQ(inner.messages(),
              (std::vector<message>{{DG_MSG_INIT, 0}, {DG_MSG_CLICK, DG_CLOSEBOX}, {DG_MSG_CLOSE, 2}}));
}

TEST_F(dg_dialog_test, resources_make_the_dialog_or_nothing) {
    // A failed start is answered with 0 and, as the empty log shows, without a single message. The
    // caller's callback must not see an init for a dialog that was never made.
    EXPECT_EQ(DGModalDialog(32499, &dg_test::receiver::callback, target.user_data()), 0)
        << "no such resource";
    EXPECT_EQ(DGModalDialog(32441, &dg_test::receiver::callback, target.user_data()), 0)
        << "a malformed flag";
    EXPECT_TRUE(target.log.empty());

    // The starting values are the opposite of what is expected, so the checks below fail if the
    // steps never run: -1 must become 0, and 0 must become a real id.
    Int16 own_page = -1, other_page = 0;
    user.play = [&](Int16 id) {
        own_page = DGTabControlGetTabPageId(id, 1, 1);
        other_page = DGTabControlGetTabPageId(id, 1, 2);
    };
    // A page that names its own dialog is left out, which stops the dialog from opening itself
    // without end. The dialog still opens, and its second page is made.
    EXPECT_EQ(DGModalDialog(32442, &dg_test::receiver::callback, target.user_data()), DG_CANCEL);
    EXPECT_EQ(own_page, 0) << "a dialog is no page of itself";
    EXPECT_NE(other_page, 0);
    target.log.clear();

    // Resource id 0 without a resource: the empty dialog that its caller fills.
    Int16 width = 0, height = 0;
    // The 99 can only turn into 0 if the steps ran and counted the items.
    std::size_t items = 99;
    user.play = [&](Int16 id) {
        DGGetDialogSize(id, DG_CLIENT, &width, &height);
        items = DG::find_dialog(id)->items.size();
    };
    EXPECT_EQ(DGModalDialog(0, &dg_test::receiver::callback, target.user_data()), DG_CANCEL);
    // With no resource to give a size, the client area is 500 by 70.
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 70);
    EXPECT_EQ(items, 0u);
}

TEST_F(dg_dialog_test, resource_flags_become_item_state) {
    // The checks run inside the modal run because the state belongs to an open dialog; after the
    // run the lookup gives null.
    run([&](Int16 id) {
        const DG::dialog_state& d = *DG::find_dialog(id);
        EXPECT_EQ(d.title, "Sample");
        EXPECT_EQ(d.items.size(), 15u);
        EXPECT_EQ(item(id, 5).entries.size(), 3u);
        EXPECT_EQ(item(id, 5).entries[2].text, "Three");
        EXPECT_EQ(DGGetItemValLong(id, 5), 2);
        const auto& fields = item(id, 8).tab_fields;
        // The flag tabs=0-100,100-300 becomes two fields. The count is asserted before fields[1]
        // is read.
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[1].begin, 100);
        EXPECT_EQ(fields[1].end, 300);
        EXPECT_TRUE(item(id, 8).multi_selection);
        EXPECT_EQ(item(id, 10).long_value, 3);
        EXPECT_FALSE(item(id, 9).enabled);
        // The two answers must be kept apart: 0 means the item exists but is hidden, -1 that there
        // is no such item, as the dialog ends at 15.
        EXPECT_EQ(DGIsItemVisible(id, 15), 0);
        EXPECT_EQ(DGIsItemVisible(id, 16), -1);
        EXPECT_EQ(item(id, 3).max_length, 4);
        EXPECT_EQ(item(id, 13).subtype, DG_ET_READONLY);
    });
}

TEST_F(dg_dialog_test, a_modeless_dialog_stays_open_until_it_is_closed) {
    // The call returns at once with the dialog's id. The last argument of 0 leaves the dialog
    // hidden, although init has already been sent.
    const Int16 id = DGModelessInit(32431, &dg_test::receiver::callback, target.user_data(), 0);
    ASSERT_NE(id, 0);
    EXPECT_EQ(target.messages(), (std::vector<message>{{DG_MSG_INIT, 0}}));
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    EXPECT_FALSE(DGUserClick(id, 1)) << "a hidden dialog takes no clicks";
    EXPECT_TRUE(DGShowModelessDialog(id, 32431));
    EXPECT_EQ(DGIsModelessDialogVisible(id), 1);
    // The user's side can look up an open dialog by its resource id, which differs in role from
    // the id the program holds.
    EXPECT_EQ(DGUserFindDialog(32431), id);
    EXPECT_TRUE(DGUserClick(id, 2)) << "answered 0: the dialog stays";
    EXPECT_EQ(DGIsDialogOpen(id), id);
    // From here a click is answered with its own item number, so clicking item 2 closes the dialog
    // with 2.
    target.answer = [](const seen& s) -> Int16 { return s.message == DG_MSG_CLICK ? s.item : Int16(0); };
    EXPECT_TRUE(DGUserClick(id, 2)) << "a non-zero answer closes it";
    EXPECT_EQ(DGIsDialogOpen(id), 0);
    EXPECT_EQ(target.log.back().message, DG_MSG_CLOSE);
    EXPECT_EQ(target.log.back().item, 2);
    // The user's click has already closed the dialog, so the program's own close finds nothing and
    // answers false.
    EXPECT_FALSE(DGModelessClose(id));
}

TEST_F(dg_dialog_test, a_palette_opens_hidden_takes_events_once_asked_and_keeps_its_place) {
    GS::Guid guid;
    // A fresh GUID keeps this test apart from palettes whose place may have been remembered under
    // another one.
    guid.Generate();
    const Int16 id = DGCreateDockablePalette(32440, &dg_test::receiver::callback, target.user_data(), guid);
    ASSERT_NE(id, 0);
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    EXPECT_EQ(DGCreateDockablePalette(32440, &dg_test::receiver::callback, target.user_data(), guid), 0)
        << "one palette per GUID";
    // The value 0x8000 lies above 32767, the largest Int16, so the cast spells out the conversion
    // to a negative number.
    EXPECT_TRUE(DGShowModelessDialog(id, Int16(0x8000)));
    EXPECT_FALSE(DGUserClick(id, 1)) << "no events before DGBeginProcessEvents";
    // Being visible is not enough for a palette: the click fails before this call and succeeds
    // right after it.
    EXPECT_TRUE(DGBeginProcessEvents(id));
    EXPECT_TRUE(DGUserClick(id, 1));
    EXPECT_EQ(DGUserFindPalette(guid), id);
    EXPECT_TRUE(DGHideModelessDialog(id));
    EXPECT_EQ(DGIsModelessDialogVisible(id), 0);
    EXPECT_TRUE(DGShowModelessDialog(id, 0));
    // This moves the palette before it is closed, so that the place read from the second palette
    // can only have come from the first.
    EXPECT_TRUE(DGSetDialogPosition(id, DG_CLIENT, 0, 40, 50));
    const std::size_t before_close = target.log.size();
    EXPECT_TRUE(DGModelessClose(id));
    EXPECT_EQ(target.log.size(), before_close) << "closing from the program sends no message";
    EXPECT_EQ(DGUserFindPalette(guid), 0);

    // The GUID that was refused while the first palette was open is free again after its close,
    // and it carries the remembered position over to the new palette.
    const Int16 again =
        DGCreateDockablePalette(32440, &dg_test::receiver::callback, target.user_data(), guid);
    Int16 x = 0, y = 0;
    DGGetDialogPosition(again, DG_CLIENT, 0, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    EXPECT_TRUE(DGModelessClose(again));
}

TEST_F(dg_dialog_test, sizes_positions_and_screens) {
    const Int16 id = DGModelessInit(32431, &dg_test::receiver::callback, target.user_data(), 1);
    Int16 w = 0, h = 0;
    DGGetDialogSize(id, DG_FRAME, &w, &h);
    // The frame size is the client size plus the borders, so both queries describe the same 300 by
    // 200 dialog.
    EXPECT_EQ(w, 300 + DG_FRAME_LEFT + DG_FRAME_RIGHT);
    EXPECT_EQ(h, 200 + DG_FRAME_TOP + DG_FRAME_BOTTOM);
    EXPECT_TRUE(DGSetDialogMinSize(id, DG_CLIENT, 250, 150));
    // Width and height are limited separately: the 100 is raised to the minimum of 250, while 400
    // is above its minimum of 150 and is taken as given.
    EXPECT_TRUE(DGSetDialogSize(id, DG_CLIENT, 100, 400, 1, true));
    DGGetDialogSize(id, DG_CLIENT, &w, &h);
    EXPECT_EQ(w, 250) << "kept at the minimum";
    EXPECT_EQ(h, 400);
    // Emptied so that the grow message of the user's resize is the only one counted.
    target.log.clear();
    EXPECT_TRUE(DGUserResize(id, -10, -300));
    ASSERT_EQ(target.log.size(), 1u);
    EXPECT_EQ(target.log[0].message, DG_MSG_GROW);
    // The data packs the real change, not the requested one: width in the low 16 bits, height
    // above it. The width would go from 250 to 240 and is held, so its change is 0. The height
    // would go from 400 to 100 and stops at 150, a change of -250. The cast to UInt16 turns that
    // into 65286 and keeps the sign from filling the higher bits.
    EXPECT_EQ(target.log[0].data, DGMessageData(0) | (DGMessageData(UInt16(-250)) << 16))
        << "the width stays at its minimum, the height shrinks to it";

    // The second screen stands to the right of the first, starting at 1280, so the rectangle from
    // 1500 to 1700 lies wholly on it.
    DGUserSetMonitors({DGRect{0, 0, 1280, 1024}, DGRect{1280, 0, 3200, 1200}});
    DGRect screen;
    DGRect on_second{1500, 100, 1700, 300};
    ASSERT_TRUE(DGGetMonitorRectFromRect(&on_second, &screen));
    EXPECT_EQ(screen.left, 1280);
    EXPECT_EQ(screen.bottom, 1200);
    ASSERT_TRUE(DGGetMonitorRectFromRect(nullptr, &screen));
    EXPECT_EQ(screen.right, 1280) << "no rectangle: the primary screen";
    DGModelessClose(id);
}

TEST_F(dg_dialog_test, idle_help_paint_and_focus_messages) {
    const Int16 id = DGModelessInit(32431, &dg_test::receiver::callback, target.user_data(), 1);
    // Drops the init message, so that the indexes used at the end count from the idle message.
    target.log.clear();
    EXPECT_FALSE(DGUserIdle(id)) << "idle messages are off until enabled";
    EXPECT_TRUE(DGEnableMessage(id, 0, DG_MSG_IDLE, 0));
    EXPECT_TRUE(DGUserIdle(id));
    target.answer = [](const seen& s) -> Int16 {
        if (s.message == DG_MSG_HELP) {
            // For help, the message data is the address of a structure that the callback fills.
            // The text must be a block from the memory manager, because the dialog manager frees
            // it after reading.
            auto* help = reinterpret_cast<DGHelpData*>(s.data);
            help->text = BMAllocatePtr(32, ALLOCATE_CLEAR, 0);
            std::snprintf(help->text, 32, "Help for %d", s.item);
            return 1;
        }
        if (s.message == DG_MSG_UPDATE) {
            // For painting, the data points to the item's rectangle; the values are those of user
            // item 14 in the resource.
            const auto* update = reinterpret_cast<const DGUserUpdateData*>(s.data);
            EXPECT_EQ(update->left, 120);
            EXPECT_EQ(update->bottom, 420);
        }
        return 0;
    };
    std::string help;
    EXPECT_TRUE(DGUserHelp(id, 4, help));
    EXPECT_EQ(help, "Help for 4");
    EXPECT_TRUE(DGUserPaint(id, 14));
    EXPECT_FALSE(DGUserPaint(id, 1)) << "only user items are painted by the dialog";
    // The first focus has no item to leave and sends one message. The second sends two, the loss
    // by item 3 before the gain by item 10, and the data tells them apart as 0 and 1.
    EXPECT_TRUE(DGUserFocus(id, 3));
    EXPECT_TRUE(DGUserFocus(id, 10));
    const std::vector<message> expected = {{DG_MSG_IDLE, 0},  {DG_MSG_HELP, 4},  {DG_MSG_UPDATE, 14},
                                           {DG_MSG_FOCUS, 3}, {DG_MSG_FOCUS, 3}, {DG_MSG_FOCUS, 10}};
    EXPECT_EQ(target.messages(), expected);
    EXPECT_EQ(target.log[4].data, 0u) << "item 3 lost the focus";
    EXPECT_EQ(target.log[5].data, 1u) << "item 10 gained it";
    DGModelessClose(id);
}

} // namespace
