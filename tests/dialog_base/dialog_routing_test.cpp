// The dialog base: opening dialogs from resources, the order in which messages reach the dialog and
// its pages, the handler table, registration of invoked dialogs, modeless dialogs and palettes.
#include <algorithm>

#include "platform/dg/dg.h"
#include "platform/dg/dg_user.h"
#include "platform/win/seh.h"

#include "addon/archi_application.h"

#include "dialog_base/archi_dialog.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/dialog_base/dialog_probe.h"

using namespace Archi_frame;

namespace {

// Items are numbered afresh in each dialog, so item 1 exists in 32431 and in both of its pages,
// and a journal line needs the object's label to be clear. Tab control 5 names the two page
// resources. 32531 is 32431 + 100, the number the language offset test arrives at.
const char routing_resources[] = R"(DIALOG 32431 modal 300 200 "Routing"
1 button 200 170 280 190 "OK"
2 button 110 170 190 190 "Cancel"
3 edit 10 10 200 30 ""
4 listbox 10 40 200 100 ""
5 tab 10 110 290 160 "" pages=32432,32433
6 user 220 10 290 60 ""
END
DIALOG 32432 tabpage 280 50 ""
1 edit 10 10 100 30 ""
2 button 110 10 200 30 "Apply"
END
DIALOG 32433 tabpage 280 50 ""
1 checkbox 10 10 100 30 "Ticked"
END
DIALOG 32440 palette 200 100 "Palette"
1 button 10 10 90 30 "Refresh"
2 button 10 40 90 60 "Fail"
END
DIALOG 32531 modal 300 200 "Weiterleitung"
1 button 200 170 280 190 "OK"
END
)";

class dialog_routing_test : public dialog_fixture {
protected:
    std::string resources() const override { return routing_resources; }
    // Runs before the base teardown, so the application holds no task of this test when the host
    // is taken down.
    void TearDown() override {
        // Whatever a test left registered is not the application's to delete.
        for (Archi_task* task : the_application.registered_tasks())
            the_application.remove_task(task);
        // The exclusive task is asked for separately from the registered ones, so emptying that
        // list is not enough.
        if (Archi_task* exclusive = the_application.exclusive_task()) the_application.remove_task(exclusive);
        dialog_fixture::TearDown();
    }
    journal log;
};

// A dialog of resource 32431 with its two pages on tab control 5.
struct paged_dialog {
    // Builds the dialog with both pages attached but opens nothing, so a test can queue its
    // answers first. The resource can be replaced by another that has the same tab control.
    explicit paged_dialog(journal& log, UInt16 resource = 32431) : dialog("dialog", log, resource, false) {
        // The last two arguments place the page: tab control item 5, first tab. The page finds its
        // own dialog id through them once the dialog is open.
        page1 = new probe_page("page1", log, UInt16(32432), UInt16(5), UInt16(1));
        page2 = new probe_page("page2", log, UInt16(32433), UInt16(5), UInt16(2));
        dialog.add_page(page1);
        dialog.add_page(page2);
        // A click on item 1 is answered with 1, which ends a modal run with that result.
        dialog.click_answers[1] = 1;
    }
    // The pages come from new, and the dialog does not delete them on its own. The destructor body
    // runs before the members are destroyed, so the dialog is still there to do it.
    ~paged_dialog() { dialog.delete_pages(); }
    probe_dialog dialog;
    // Plain pointers for the checks; delete_pages ends the life of both objects.
    probe_page* page1;
    probe_page* page2;
};

TEST_F(dialog_routing_test, a_modal_run_reaches_the_dialog_and_its_pages_in_order) {
    paged_dialog d(log);
    Int16 dialog_id = 0, page1_id = 0, page2_id = 0;
    // The steps are queued before run_modal, which works through them and returns only when the
    // dialog has closed.
    answer(32431,
           {step::inspect([&](Int16 id) {
                // The ids are saved while the dialog runs, because the dialog's own id is back to
                // 0 afterwards and the expected journal needs them.
                dialog_id = id;
                EXPECT_EQ(d.dialog.dialog_id(), UInt16(id));
                page1_id = DGTabControlGetTabPageId(id, 5, 1);
                page2_id = DGTabControlGetTabPageId(id, 5, 2);
                EXPECT_EQ(d.page1->dialog_id(), UInt16(page1_id))
                    << "the page's id comes from its tab control";
                EXPECT_EQ(d.page2->dialog_id(), UInt16(page2_id));
                EXPECT_EQ(RSGetActiveModule(), module) << "the add-on's own resources are active";
                // The list box starts empty; two rows are added so that the later step can select
                // row 2.
                DGListInsertItem(id, 4, -1);
                DGListInsertItem(id, 4, -1);
            }),
            step::select_rows(4, {2}), step::type(1, "x").on_page(5, 1), step::click(2).on_page(5, 1),
            step::select_page(5, 2), step::click(1).on_page(5, 2), step::type(3, "a1"), step::double_click(4),
            step::resize(10, -10), step::help(3), step::paint(6), step::click(1)});
    const GSResModule before = RSGetActiveModule();
    EXPECT_EQ(d.dialog.run_modal(), 1);
    EXPECT_EQ(RSGetActiveModule(), before) << "the active module is restored";
    // The dialog comes before its pages when controls are created and initialised, but after them
    // when closing. Typing gives a focus line, then a filter line for each character and a change
    // for each accepted one: the probe refuses digits, so the "1" of "a1" leaves a filter line
    // without a change. The height change of -10 arrives as an unsigned 16-bit number, 65536 - 10
    // = 65526.
    const journal expected = {
        "dialog create_controls id=" + std::to_string(dialog_id),
        "page1 create_controls id=" + std::to_string(page1_id),
        "page2 create_controls id=" + std::to_string(page2_id),
        "dialog initialise",
        "page1 initialise",
        "page2 initialise",
        "dialog changed 4",
        "page1 focus 1 gained",
        "page1 filter 1 x",
        "page1 changed 1",
        "page1 clicked 2",
        "dialog changed 5",
        "page2 changed 1",
        "dialog focus 3 gained",
        "dialog filter 3 a",
        "dialog changed 3",
        "dialog filter 3 1",
        "dialog double 4",
        "dialog grown 10 65526",
        "dialog help 3",
        "dialog draw 6",
        "dialog clicked 1",
        "page1 closed 1",
        "page2 closed 1",
        "dialog closed 1",
    };
    EXPECT_EQ(log, expected);
    EXPECT_NE(dialog_id, 0) << "the dialog's id is known before its first handler";
    EXPECT_EQ(d.dialog.dialog_id(), 0) << "closed";
    EXPECT_EQ(d.page1->dialog_id(), UInt16(page1_id)) << "pages keep their last id";
    EXPECT_TRUE(reports().empty());
}

TEST_F(dialog_routing_test, an_unanswered_dialog_is_closed_with_cancel_and_reported) {
    paged_dialog d(log);
    // No steps are queued, so the scripted user presses the close box. That arrives as a click on
    // item 65535, which the base handler answers with 2, and this becomes the result of the run.
    EXPECT_EQ(d.dialog.run_modal(), 2);
    EXPECT_EQ(log.back(), "dialog closed 2");
    EXPECT_EQ(std::count(log.begin(), log.end(), "dialog clicked 65535"), 1) << "the close box, once";
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], "dialog 32431: not answered; closed with Cancel");
}

TEST_F(dialog_routing_test, every_message_code_goes_to_its_handler_with_its_answer) {
    // The dialog is not opened: dispatch_message is called directly, so the table tests the choice
    // of handler without the dialog manager or the pages.
    probe_dialog dialog("d", log, UInt16(32431), false);
    struct code_case {
        Int16 code;
        UInt16 item;
        DGMessageData data;
        const char* handler; // "" when no handler is called
        Int16 answer;
    };
    // Both size changes travel in one value, the width in the low 16 bits and the height in the
    // next 16. Going through UInt16 turns -10 into 65526 and keeps its sign from filling the
    // higher bits.
    const DGMessageData grow = DGMessageData(10) | (DGMessageData(UInt16(-10)) << 16);
    // Handlers without a result answer 0, the others pass their own number on, such as 8 or 17.
    // Code 9 tells gained from lost by data 1 or 2, and code 14 takes 1 as true and 2 as false.
    // The last six rows are codes without a handler: they answer 0 and must leave the journal
    // empty; -1 becomes 65535 in the event.
    const code_case cases[] = {
        {0, 0, 0, "d idle", 0},
        {4, 65535, 0, "d clicked 65535", 2},
        {4, 7, 0, "d clicked 7", 0},
        {5, 4, 0, "d double 4", 0},
        {6, 3, 0, "d changed 3", 0},
        {7, 9, 0, "d message_7 9", 0},
        {8, 9, 0, "d message_8 9", 8},
        {9, 3, 1, "d focus 3 gained", 0},
        {9, 3, 2, "d focus 3 lost", 0},
        {10, 3, 'q', "d filter 3 q", 0},
        {10, 3, '7', "d filter 3 7", 1},
        {11, 0, 5, "d message_11", 1},
        {11, 0, 0, "d message_11", 0},
        {12, 0, grow, "d grown 10 65526", 0},
        {14, 0, 1, "d message_14 1", 0},
        {14, 0, 2, "d message_14 0", 0},
        {15, 0, 42, "d message_15 42", 0},
        {16, 6, 0, "d draw 6", 0},
        {17, 2, 0, "d message_17 2", 17},
        {21, 3, 0, "d help 3", 0},
        {27, 2, 0, "d message_27 2", 0},
        {16383, 1, 0, "d message_16383 1", 3},
        {2, 1, 0, "", 0},
        {13, 1, 0, "", 0},
        {22, 1, 0, "", 0},
        {28, 1, 0, "", 0},
        {16384, 1, 0, "", 0},
        {-1, 1, 0, "", 0},
    };
    for (const code_case& c : cases) {
        SCOPED_TRACE("message " + std::to_string(c.code) + " item " + std::to_string(c.item));
        // Emptied for each row, so that the comparison below also catches a second handler being
        // called.
        log.clear();
        dialog_event event(UInt16(c.code), 0, c.item, 0, c.data);
        EXPECT_EQ(dialog.dispatch_message(event), c.answer);
        EXPECT_EQ(log, std::string(c.handler).empty() ? journal{} : journal{c.handler});
    }
}

TEST_F(dialog_routing_test, messages_for_no_known_dialog_are_answered_with_zero) {
    paged_dialog d(log);
    // The user data carries the pointer to the receiving dialog; with 0 there is no object to pass
    // the message to.
    EXPECT_EQ(Archi_dialog::dg_callback(DG_MSG_CLICK, 5, 1, 0, 0), 0) << "no user data";
    // Here the receiver is known, but it has not been opened, so id 5 belongs neither to it nor to
    // its pages.
    EXPECT_EQ(Archi_dialog::dg_callback(DG_MSG_CLICK, 5, 1, reinterpret_cast<DGUserData>(&d.dialog), 0), 0)
        << "neither the dialog's id nor a page's";
    EXPECT_TRUE(log.empty());
    // A page routes nothing to other pages.
    EXPECT_EQ(Archi_dialog::dg_callback(DG_MSG_CLICK, 7, 1, reinterpret_cast<DGUserData>(d.page1), 0), 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(dialog_routing_test, pages_are_taken_only_by_dialogs_and_an_unplaced_page_keeps_its_unset_id) {
    probe_dialog dialog("dialog", log, UInt16(32431), false);
    // 65535 in place of a tab item means that the page sits on no tab control.
    probe_page loose("loose", log, UInt16(32432), UInt16(65535), UInt16(1));
    probe_dialog not_a_page("other", log, UInt16(32433), false);
    // Three additions that must change nothing: a dialog that is not a page, a null pointer, and a
    // page given to another page, here to itself.
    dialog.add_page(&not_a_page);
    dialog.add_page(nullptr);
    loose.add_page(&loose);
    EXPECT_EQ(dialog.find_page(65535), nullptr) << "nothing was added";
    // This page is a local variable, so the test must not call delete_pages, which is meant for
    // pages made with new.
    dialog.add_page(&loose);
    EXPECT_EQ(dialog.find_page(65535), &loose);
    EXPECT_EQ(loose.find_page(65535), nullptr) << "a page has no pages";
    dialog.click_answers[1] = 1;
    answer(32431, {step::click(1)});
    EXPECT_EQ(dialog.run_modal(), 1);
    EXPECT_EQ(loose.dialog_id(), 65535) << "no page id is asked for an unset tab item";
    EXPECT_NE(std::find(log.begin(), log.end(), "loose create_controls id=65535"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "loose initialise"), log.end());
}

TEST_F(dialog_routing_test, an_invoked_modal_dialog_is_the_exclusive_task_only_while_it_runs) {
    invoked_dialog dialog("invoked", log, UInt16(32431), false);
    probe_page* page = new probe_page("page1", log, UInt16(32432), UInt16(5), UInt16(1));
    dialog.add_page(page);
    dialog.click_answers[1] = 1;
    // The check has to run inside a step, because the dialog is the exclusive task from the start
    // of the modal run to its end and is already removed when invoke returns.
    answer(32431, {step::inspect([&](Int16) { EXPECT_EQ(the_application.exclusive_task(), &dialog); }),
                   step::click(2).on_page(5, 1), step::click(1)});
    // The dialog passes itself as user data, the pointer by which its messages find their way
    // back. invoked_dialog then handles them in on_dialog_message.
    EXPECT_EQ(dialog.invoke(reinterpret_cast<DGUserData>(&dialog), true), 1);
    EXPECT_EQ(the_application.exclusive_task(), nullptr);
    EXPECT_TRUE(the_application.registered_tasks().empty());
    EXPECT_NE(std::find(log.begin(), log.end(), "page1 clicked 2"), log.end())
        << "the page got its own click";
    // The page was made with new, and this test has no paged_dialog to delete it.
    dialog.delete_pages();
}

TEST_F(dialog_routing_test, an_exception_leaving_invoke_unregisters_the_dialog) {
    // The two ways of opening fail differently. In the modal run the handler's exception passes
    // through invoke to the caller; in the modeless one it is caught during opening, shown in the
    // internal-error dialog, and invoke answers 0. Either way the application must not be left
    // holding the dialog, which is a local variable here.
    for (bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        invoked_dialog dialog("invoked", log, UInt16(32431), false);
        dialog.on_click = [](UInt16 item) {
            if (item == 2) throw Archi_exception("", "handler failed");
        };
        if (modal) {
            answer(32431, {step::click(2)});
            EXPECT_THROW(dialog.invoke(reinterpret_cast<DGUserData>(&dialog), true), Archi_exception);
            EXPECT_EQ(dialog.dialog_id(), 0) << "the dialog manager closed the dialog";
        } else {
            // The exception comes from the opening itself.
            struct failing : invoked_dialog {
                using invoked_dialog::invoked_dialog;
                // Thrown from the first handler of an opening dialog, so the failure happens while
                // the dialog is still registered.
                void create_controls(DGMessageData) override { throw Archi_exception("", "no controls"); }
            } opening("opening", log, UInt16(32431), false);
            // Resource id 0 addresses the internal-error dialog. Without this answer it would
            // count as not answered.
            answer(0, {step::click(2)}); // the internal-error dialog shows it: Close is its item 2
            EXPECT_EQ(opening.invoke(reinterpret_cast<DGUserData>(&opening), false), 0);
            // Closed explicitly, since an error during opening gives no word on whether the dialog
            // is still there.
            opening.close_modeless();
        }
        EXPECT_EQ(the_application.exclusive_task(), nullptr);
        EXPECT_TRUE(the_application.registered_tasks().empty()) << "not left for the application to delete";
    }
}

TEST_F(dialog_routing_test, an_invoked_modeless_dialog_is_registered_only_while_it_opens) {
    bool registered_while_opening = false;
    struct watcher : invoked_dialog {
        using invoked_dialog::invoked_dialog;
        // Must be set before invoke, because initialise writes through it without a check.
        bool* seen = nullptr;
        // Called in the middle of opening, which makes it a place to look at the application's
        // task list from inside invoke.
        void initialise(DGMessageData) override {
            auto tasks = the_application.registered_tasks();
            *seen = std::find(tasks.begin(), tasks.end(), this) != tasks.end();
        }
    } watched("watched", log, UInt16(32431), false);
    watched.seen = &registered_while_opening;
    EXPECT_EQ(watched.invoke(reinterpret_cast<DGUserData>(&watched), false), 0);
    EXPECT_TRUE(registered_while_opening);
    // The opened dialog lives on in the dialog manager without being registered, so the
    // application will not delete an object that belongs to the test.
    EXPECT_TRUE(the_application.registered_tasks().empty());
    EXPECT_TRUE(watched.is_open());
    EXPECT_TRUE(watched.is_modeless_visible());
    watched.close_modeless();
    EXPECT_FALSE(watched.is_open());

    invoked_dialog missing("missing", log, UInt16(32499), false);
    // 0 is also what the successful modeless opening above returned, so the result cannot tell the
    // two apart; is_open and has_id can.
    EXPECT_EQ(missing.invoke(reinterpret_cast<DGUserData>(&missing), false), 0) << "no such resource";
    EXPECT_TRUE(the_application.registered_tasks().empty());
    EXPECT_FALSE(missing.has_id());
}

TEST_F(dialog_routing_test, a_palette_is_created_hidden_shown_and_closed) {
    probe_dialog palette("palette", log, UInt16(32440), false);
    GS::Guid guid;
    guid.Generate();
    // The flag asks for a hidden palette, but a first opening with a Guid shows it all the same.
    // The flag counts only for the palette without a Guid in the next test.
    ASSERT_TRUE(palette.open_palette(false, &guid));
    const Int16 id = Int16(palette.dialog_id());
    EXPECT_EQ(DGUserFindPalette(guid), id);
    EXPECT_TRUE(palette.is_modeless_visible()) << "shown on its first opening, whatever the flag";
    // As a signed 16-bit number 0x8000 is -32768; a later opening passes the resource id instead,
    // so the two kinds of showing can be told apart.
    EXPECT_EQ(DG::find_dialog(id)->show_value, Int16(0x8000));
    EXPECT_TRUE(host::dialogs().operate_palette(guid, {step::click(1)}));
    EXPECT_EQ(log.back(), "palette clicked 1");
    palette.hide_modeless();
    EXPECT_FALSE(palette.is_modeless_visible());
    EXPECT_FALSE(host::dialogs().operate_palette(guid, {step::click(1)}))
        << "a hidden palette takes no clicks";
    // The palette was hidden, not closed, so opening it again with the same Guid shows the
    // existing one, and its id stays the same.
    ASSERT_TRUE(palette.open_palette(true, &guid));
    EXPECT_TRUE(palette.is_modeless_visible());
    EXPECT_EQ(DG::find_dialog(id)->show_value, 32440) << "shown again with its resource id";
    EXPECT_EQ(palette.dialog_id(), UInt16(id)) << "the same palette";
    // Unlike hiding, closing gives up the id and the entry under the Guid.
    palette.close_modeless();
    EXPECT_EQ(palette.dialog_id(), 0);
    EXPECT_EQ(DGUserFindPalette(guid), 0);
    EXPECT_EQ(log.back(), "palette clicked 1") << "closing from the program calls no handler";
}

TEST_F(dialog_routing_test, a_palette_without_guid_is_a_modeless_dialog_shown_as_asked) {
    probe_dialog palette("palette", log, UInt16(32440), false);
    // The default for the Guid leaves nothing to find the palette by, so it is opened as an
    // ordinary modeless dialog and, with false, stays hidden.
    ASSERT_TRUE(palette.open_palette(false));
    EXPECT_FALSE(palette.is_modeless_visible());
    EXPECT_EQ(DG::find_dialog(Int16(palette.dialog_id()))->kind, DG::dialog_kind::modeless);
    palette.close_modeless();
}

TEST_F(dialog_routing_test, a_failing_palette_handler_shows_the_internal_error_dialog_and_answers_zero) {
    probe_dialog palette("Revisions Palette", log, UInt16(32440), false);
    // Item 2 fails with a C++ exception and item 1 with a structured one from Windows, so both
    // ways of catching are passed through in one run.
    palette.on_click = [](UInt16 item) {
        if (item == 2) throw Archi_exception("", "Attempt to use invalid array index.");
        if (item == 1) raise_structured_exception(EXCEPTION_ACCESS_VIOLATION);
    };
    GS::Guid guid;
    guid.Generate();
    ASSERT_TRUE(palette.open_palette(true, &guid));
    std::vector<std::string> shown;
    auto read_message = step::inspect([&](Int16 id) { shown.push_back(item(id, 5).text); });
    // Each failure opens its own internal-error dialog, so two answers are queued. Each reads the
    // message from item 5 before closing with item 2.
    answer(0, {read_message, step::click(2)});
    answer(0, {read_message, step::click(2)});
    // The name appears in the text for the access violation; the C++ exception brings its own text
    // and does not use it.
    the_application.set_current_task_name("Revisions Palette");
    // Click 2 comes first, so shown[0] is the C++ exception and shown[1] the access violation.
    EXPECT_TRUE(host::dialogs().operate_palette(guid, {step::click(2), step::click(1)}));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Attempt to use invalid array index.");
    EXPECT_EQ(shown[1], "An access violation error has occurred in the Revisions Palette tool.");
    const auto& messages = DG::message_log();
    // The record is limited to the palette's own id, because the clicks that close the two error
    // dialogs are logged as well.
    const auto clicks = std::count_if(messages.begin(), messages.end(), [&](const DG::message_record& m) {
        return m.dialog_id == Int16(palette.dialog_id()) && m.message == DG_MSG_CLICK && m.answer == 0;
    });
    EXPECT_EQ(clicks, 2) << "both failed clicks are answered with 0";
    EXPECT_TRUE(palette.is_open()) << "the palette stays";
    EXPECT_TRUE(reports().empty());
    palette.close_modeless();
}

TEST_F(dialog_routing_test, run_modal_on_an_open_dialog_shows_nothing) {
    probe_dialog dialog("dialog", log, UInt16(32431), false);
    ASSERT_TRUE(dialog.open_modeless(true));
    // Counted before the call, as the dialog itself is already open and a second one would raise
    // the number.
    const std::size_t open = DG::open_dialogs().size();
    // 0 is the answer for a dialog that already has an id; no steps are queued, since nothing may
    // appear that would need them.
    EXPECT_EQ(dialog.run_modal(), 0);
    EXPECT_EQ(DG::open_dialogs().size(), open);
    dialog.close_modeless();
}

TEST_F(dialog_routing_test, the_language_offset_picks_the_german_resource) {
    constexpr UInt16 german = 100;
    // The offset is added to the resource number before construction: 32431 + 100 = 32531, the
    // dialog titled "Weiterleitung".
    probe_dialog dialog("dialog", log, UInt16(32431 + german), false);
    std::string title;
    // The title is copied during the run, because the dialog's state can no longer be looked up by
    // its id once it has closed. The close step then ends the run with 2.
    answer(32531, {step::inspect([&](Int16 id) { title = DG::find_dialog(id)->title; }), step::close()});
    EXPECT_EQ(dialog.run_modal(), 2);
    EXPECT_EQ(title, "Weiterleitung");
}

} // namespace
