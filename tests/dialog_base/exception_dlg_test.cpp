// The internal-error dialog, with the add-on's own resources.
#include <new>

#include "platform/dg/dg.h"
#include "platform/gsroot/gs_exception.h"

#include "framework/exceptions.h"

#include "dialog_base/archi_exception_dlg.h"

#include "tests/dialog_base/dialog_fixture.h"
#include "tests/support/module_resources.h"

namespace {

// DG numbers items from 1, while the dialog state's item vector starts at 0, so item 2 is items[1]
// and item 5 is items[4].
constexpr Int16 close_item = 2;
constexpr Int16 details_item = 3;
constexpr Int16 message_item = 5;

class exception_dlg_test : public dialog_fixture {
protected:
    std::string resources() const override { return test_support::module_resource_text(); }
    // What the user sees of the dialog at one moment.
    struct look {
        // Holds copies, so a test can compare them after run_modal has returned and the dialog is
        // gone.
        Int16 width = 0, height = 0;
        std::string title, details_label, message;
        bool message_within_dialog = true;
    };
    // Must run while the dialog is open, as from an inspect step, because the state that
    // find_dialog gives is dereferenced at once.
    static look look_at(Int16 id) {
        look l;
        DGGetDialogSize(id, DG_CLIENT, &l.width, &l.height);
        const DG::dialog_state* d = DG::find_dialog(id);
        l.title = d->title;
        l.details_label = item(id, details_item).text;
        l.message = item(id, message_item).text;
        // Compares the pane's top edge with the client height: 71 < 70 is false for the folded
        // dialog, 71 < 210 is true for the unfolded one.
        l.message_within_dialog = item(id, message_item).top < l.height;
        return l;
    }
};

TEST_F(exception_dlg_test, it_opens_small_with_the_message_below_its_edge) {
    Archi_exception_dlg dialog(
        "Attempt to use invalid array index.  Error rasied by class folioset::layouts.");
    look seen;
    std::vector<DG::item_state> items;
    // The script is queued before run_modal, which plays its steps in order; the lambda fills seen
    // and items by reference.
    answer(0, {step::inspect([&](Int16 id) {
                   seen = look_at(id);
                   items = DG::find_dialog(id)->items;
               }),
               step::click(close_item)});
    EXPECT_EQ(dialog.run_modal(), close_item);
    EXPECT_EQ(seen.width, 500);
    EXPECT_EQ(seen.height, 70);
    EXPECT_EQ(seen.title, "Velmoran Revisions - Internal Error");
    EXPECT_EQ(seen.details_label, "Details >>");
    EXPECT_EQ(seen.message, "Attempt to use invalid array index.  Error rasied by class folioset::layouts.");
    EXPECT_FALSE(seen.message_within_dialog);
    ASSERT_EQ(items.size(), 5u);
    const Int16 types[] = {DG_ITM_ICON, DG_ITM_BUTTON, DG_ITM_BUTTON, DG_ITM_STATICTEXT, DG_ITM_EDITTEXT};
    for (std::size_t n = 0; n < items.size(); ++n) {
        SCOPED_TRACE("item " + std::to_string(n + 1));
        EXPECT_EQ(items[n].type, types[n]);
        // The message pane counts as visible even while folded away; the dialog's height hides it,
        // not the item's flag.
        EXPECT_TRUE(items[n].visible);
    }
    EXPECT_EQ(items[0].image_id, 0);
    EXPECT_EQ(items[1].text, "Close");
    EXPECT_EQ(items[3].text,
              "An internal error has occurred in the current tool.  Please record this error including "
              "information shown by the details button, and forward this fault to Velmoran Solutions Ltd.");
    // The pane starts just below the folded height of 70 and ends at 210, the height the details
    // button gives.
    EXPECT_EQ(items[4].top, 71);
    EXPECT_EQ(items[4].bottom, 210);
    EXPECT_TRUE(reports().empty());
}

TEST_F(exception_dlg_test, the_details_button_grows_and_shrinks_the_dialog_without_closing_it) {
    Archi_exception_dlg dialog("Failure text");
    std::vector<look> looks;
    auto note = step::inspect([&](Int16 id) { looks.push_back(look_at(id)); });
    // Three clicks leave the details open, folded, then open again; the two notes catch the first
    // two states, so looks[0] is open and looks[1] folded.
    answer(0, {step::click(details_item), note, step::click(details_item), note, step::click(details_item),
               step::click(close_item)});
    EXPECT_EQ(dialog.run_modal(), close_item) << "Close ends it with the details open";
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].height, 210);
    EXPECT_EQ(looks[0].details_label, "Details <<");
    EXPECT_TRUE(looks[0].message_within_dialog);
    EXPECT_EQ(looks[1].height, 70);
    EXPECT_EQ(looks[1].details_label, "Details >>");
    EXPECT_TRUE(dialog.details_shown()) << "left open by the third click";
}

TEST_F(exception_dlg_test, a_dialog_without_message_shows_an_empty_pane_and_unanswered_it_is_cancelled) {
    Archi_exception_dlg dialog;
    // A start value other than empty tells an empty pane from an inspect step that never ran.
    std::string message = "unset";
    // No closing step follows, so the script runs out with the dialog open; run_modal then gives
    // 2, the same number as Close, and the single report tells the two endings apart.
    answer(0, {step::inspect([&](Int16 id) { message = item(id, message_item).text; })});
    EXPECT_EQ(dialog.run_modal(), 2);
    EXPECT_EQ(message, "");
    EXPECT_EQ(reports().size(), 1u) << "the script left it open";
}

TEST_F(exception_dlg_test, the_current_exception_is_shown_by_its_kind) {
    struct thrower_case {
        const char* name;
        void (*raise)();
        const char* text;
    };
    const thrower_case cases[] = {
        {"Archi_exception", [] { throw Archi_frame::Archi_except_badindex("folioset::layouts"); },
         "Attempt to use invalid array index.  Error rasied by class folioset::layouts."},
        {"std::exception", [] { throw std::bad_alloc(); },
         "Error reported in standard template library:   std::bad_alloc"},
        {"anything else", [] { throw GS::OutOfMemoryException(); },
         "No internal error information is available."},
    };
    for (const thrower_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string shown;
        // Queued before the throw, because show_current_exception opens the dialog and needs its
        // answers waiting.
        answer(0, {step::inspect([&](Int16 id) { shown = item(id, message_item).text; }),
                   step::click(close_item)});
        try {
            c.raise();
        } catch (...) {
            // Takes no argument and so depends on being called inside a handler, where the
            // exception is still the current one.
            Archi_exception_dlg::show_current_exception();
        }
        EXPECT_EQ(shown, c.text);
    }
    EXPECT_TRUE(DG::open_dialogs().empty());
}

} // namespace
