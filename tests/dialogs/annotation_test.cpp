// The layout-name format dialog, also in teamwork, and the annotation it runs over the layout book.
#include "framework/text.h"

#include "dialogs/annotate_layout_name.h"
#include "dialogs/revision_format_dlg.h"

#include "host/host_state.h"

#include "tests/dialogs/register_dialog_fixture.h"
#include "tests/dialogs/revision_dialog_fixture.h"
#include "tests/support/register_double.h"

namespace {

// Fixture for the format dialog and the renaming run. Its helpers read results from the host's
// layout book and from the alerts shown, not from the register, so a test sees what the user would
// see.
class annotation_test : public register_dialog_test {
protected:
    // Follows a layout from the register to the name the host shows: its GUID finds the item of
    // the layout book, the item's window index and database id find the database, and that holds
    // the name. A break anywhere in the chain gives "?".
    std::string layout_name(Int32 index) {
        const layout_record& layout = reg().layouts(index);
        const host::layout_book_item* item = nullptr;
        for (const host::layout_book_item& i : book().items)
            if (i.guid.ToString() == layout.guid()) item = &i;
        if (item == nullptr) return "?";
        const host::database_model* db = project().find_database(0, item->window_index, item->database_id);
        return db == nullptr ? "?" : Archi_frame::unicode_to_ansi(db->name);
    }
    // An alert without text is kept as an empty string, so the size of the result is the number of
    // alerts shown.
    std::vector<std::string> alert_texts() const {
        std::vector<std::string> out;
        for (const host::shown_alert& a : host::state().alerts.shown())
            out.push_back(a.alert.text.value_or(""));
        return out;
    }
};

TEST_F(annotation_test, the_format_dialog_shows_the_example_of_each_format_and_cancel_keeps_the_format) {
    struct example_case {
        Int32 format;
        const char* example;
        bool separator_visible;
        bool separator_enabled;
    };
    // Format 1 uses no code, so its separator popup is shown but disabled. Format 4 puts the code
    // in brackets, and popup 8 takes the place of the separator popup 6.
    const example_case cases[] = {
        {1, "Layout Name", true, false},
        {2, "Revision Code - Layout Name", true, true},
        {3, "Layout Name - Revision Code", true, true},
        {4, "Layout Name (Revision Code)", false, true},
    };
    // Separator 2 is chosen first, which is why the examples of formats 2 and 3 are joined by " -
    // ".
    std::vector<host::dialog_step> steps = {step::set_value(6, 2)};
    for (const example_case& c : cases) {
        steps.push_back(step::set_value(4, c.format));
        // The case is captured by value, because the check is only stored here and runs later,
        // inside run_modal.
        steps.push_back(inspect([c](Int16 id) {
            SCOPED_TRACE("format " + std::to_string(c.format));
            EXPECT_EQ(item(id, 10).text, c.example);
            EXPECT_EQ(item(id, 6).visible, c.separator_visible);
            EXPECT_EQ(item(id, 8).visible, !c.separator_visible);
            EXPECT_EQ(item(id, 6).enabled, c.separator_enabled);
            EXPECT_FALSE(item(id, 12).visible) << "no teamwork note outside teamwork";
        }));
    }
    steps.push_back(step::click(2));
    answer(32418, steps);
    revision_format_dlg dialog;
    EXPECT_FALSE(dialog.run_modal());
    // Format 4 was the last one set in the dialog, so an unchanged default shows that Cancel
    // dropped every choice.
    EXPECT_EQ(reg().name_format(), layout_name_format());
}

TEST_F(annotation_test, every_layout_is_renamed_and_refused_or_unreadable_ones_are_told) {
    const Int32 plan = add_layout("Plan", "A-101");
    const Int32 refused = add_layout("Section", "A-201");
    const GS::Guid hidden = book().add_subset("Archive");
    const Int32 unreachable = add_layout("Old plan", "Z-1", hidden);
    // A layout the register has never seen is found and added by the walk.
    host::add_layout(project(), "Elevation", "A-301", 420, 297);
    // The flags are set once all layouts exist: one item refuses its new name, and the subset
    // "Archive" cannot be listed, which hides "Old plan" from the walk.
    for (host::layout_book_item& item : book().items) {
        if (item.guid.ToString() == reg().layouts(refused).guid()) item.refuses_rename = true;
        if (item.guid == hidden) item.children_unreadable = true;
    }
    reg().ensure_initial_issue();
    answer(32418, {step::set_value(4, 3), step::set_value(6, 2), step::click(1)});
    annotate_layout_name task;
    task.annotate_all();
    EXPECT_EQ(reg().name_format(), layout_name_format(3, 2, 1));
    // There is no revision code to add yet, but the separator is still written: "Plan", then " -
    // ", then nothing.
    EXPECT_EQ(layout_name(plan), "Plan - ");
    EXPECT_EQ(layout_name(refused), "Section");
    EXPECT_EQ(layout_name(unreachable), "Old plan");
    const std::vector<std::string> texts = alert_texts();
    // Both troubles are told in one alert at the end. The total of 3 is "Plan", "Section" and
    // "Elevation"; "Old plan" was never reached, so it is neither counted nor listed as failed.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("1 layout names out of 3 could not be updated."), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Part of the layout book could not be read"), std::string::npos) << texts[0];
}

TEST_F(annotation_test, a_second_run_strips_the_previous_annotation_and_cancel_renames_nothing) {
    const Int32 plan = add_layout("Plan", "A-101");
    answer(32418, {step::set_value(4, 3), step::set_value(6, 1), step::click(1)});
    annotate_layout_name first;
    first.annotate_all();
    ASSERT_EQ(layout_name(plan), "Plan-");
    answer(32418, {step::set_value(4, 2), step::set_value(6, 1), step::click(1)});
    // A fresh task for the second run, so it cannot remember the first annotation from its own
    // members. Were "Plan-" taken as the plain name, the result would be "-Plan-" and not "-Plan".
    annotate_layout_name second;
    second.annotate_all();
    EXPECT_EQ(layout_name(plan), "-Plan");
    EXPECT_TRUE(alert_texts().empty());
    answer(32418, {step::set_value(4, 4), step::click(2)});
    annotate_layout_name cancelled;
    cancelled.annotate_all();
    EXPECT_EQ(layout_name(plan), "-Plan");
}

TEST_F(annotation_test, a_composed_name_is_cut_to_511_bytes) {
    // The book's names are too short for it: an external layout's title is the register's own.
    add_external_layout(reg().layout_list(false), std::string(600, 'L'), "X-1", "");
    annotate_layout_name task;
    // The format is set directly and only the composed name is asked for, so neither the dialog
    // nor the layout book takes part.
    task.format_to_apply = layout_name_format(3, 1, 1);
    // The title has 600 characters and the separator would follow it. The cut at 511 falls inside
    // the title, so nothing of the separator is left.
    EXPECT_EQ(task.annotated_name(reg().layouts(0)), std::string(511, 'L'));
}

TEST_F(annotation_test, the_master_folder_is_neither_renamed_nor_searched) {
    const Int32 plan = add_layout("Plan", "A-101");
    // Nothing inside the master folder is a layout of the book, whatever its type.
    const GS::Guid inside_masters =
        host::add_layout(project(), "Master sheet", "M-1", 841, 594, book().master_folder());
    answer(32418, {step::set_value(4, 3), step::set_value(6, 1), step::click(1)});
    annotate_layout_name task;
    task.annotate_all();
    // The ordinary layout is renamed, which shows that the run took place and that the master
    // sheet was left out on purpose.
    EXPECT_EQ(layout_name(plan), "Plan-");
    // Read from the book by GUID, because layout_name starts from a register index and the master
    // sheet is not expected to have one.
    const host::layout_book_item* master = book().find(inside_masters);
    ASSERT_NE(master, nullptr);
    const host::database_model* db = project().find_database(0, master->window_index, master->database_id);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Archi_frame::unicode_to_ansi(db->name), "Master sheet");
    EXPECT_TRUE(alert_texts().empty());
}

class format_teamwork_test : public annotation_test {
protected:
    // The double is put in place only after the base fixture is ready, and teamwork is switched on
    // before any dialog opens.
    void SetUp() override {
        annotation_test::SetUp();
        test_support::put_register_double(services);
        services.teamwork = true;
    }
    // Taken out in the reverse order, before the base fixture goes and while the services it
    // refers to are still alive.
    void TearDown() override {
        test_support::take_register_double();
        annotation_test::TearDown();
    }
    // Checks all three format popups, including the one that is hidden for the current format, so
    // a later change of format cannot uncover a popup in the wrong state.
    static void expect_popups(Int16 id, bool enabled) {
        for (Int16 n : {4, 6, 8})
            EXPECT_EQ(item(id, n).enabled, enabled) << n;
    }
    switchable_services services;
};

TEST_F(format_teamwork_test, a_reserve_shows_the_reloaded_format_and_cancel_still_writes_and_releases) {
    reg().ensure_initial_issue();
    // Makes the form object and the register in memory differ: the new format is written to the
    // form object, then the register is put back to its earlier copy. Only a reload from the form
    // object can then bring up format 3 in the dialog.
    const folioset before = reg();
    reg().name_format() = layout_name_format(3, 2, 1);
    ASSERT_TRUE(reg().write_to_form_object());
    reg() = before;
    answer(32418, {inspect([](Int16 id) {
                       EXPECT_TRUE(item(id, 12).visible) << "the teamwork note";
                       EXPECT_EQ(item(id, 15).text, "Free for Reservation");
                       EXPECT_TRUE(item(id, 20).visible);
                       expect_popups(id, false);
                   }),
                   step::click(20), inspect([&](Int16 id) {
                       // Reserving makes the user, here ben, the owner. The register is reloaded
                       // at that moment, and the popups are enabled with what the form object
                       // held.
                       EXPECT_EQ(services.owner, switchable_services::ben);
                       expect_popups(id, true);
                       EXPECT_EQ(item(id, 4).long_value, 3) << "the format the form object held";
                       EXPECT_EQ(item(id, 10).text, "Layout Name - Revision Code");
                       EXPECT_TRUE(item(id, 21).visible);
                   }),
                   step::set_value(4, 2), step::click(21), inspect([](Int16 id) {
                       EXPECT_TRUE(item(id, 20).visible) << "shown free once a release is asked for";
                       expect_popups(id, false);
                   }),
                   step::click(2)});
    revision_format_dlg dialog;
    // Cancel is reported as false, yet the release asked for earlier is still carried out.
    EXPECT_FALSE(dialog.run_modal());
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
    // Format 2 was chosen while the form was reserved and then cancelled. The register goes back
    // to what the reservation loaded, not to the default it had before the dialog.
    EXPECT_EQ(reg().name_format(), layout_name_format(3, 2, 1)) << "the reloaded format, not the one chosen";
    // One update and one release for the whole dialog, after which the form has no owner.
    EXPECT_EQ(services.form_updates, 1);
    EXPECT_EQ(services.releases, 1);
    EXPECT_EQ(services.owner, 0);
}

TEST_F(format_teamwork_test, a_form_another_member_holds_is_shown_with_the_name_and_nothing_changes) {
    // The other member holds the form before the dialog opens, so there is no button to reserve it
    // and the popups stay disabled throughout.
    services.owner = switchable_services::ada;
    answer(32418, {inspect([](Int16 id) {
                       EXPECT_EQ(item(id, 16).text, "Reserved");
                       EXPECT_EQ(item(id, 19).text, "by Ada Quist");
                       EXPECT_FALSE(item(id, 20).visible);
                       expect_popups(id, false);
                   }),
                   step::click(1)});
    revision_format_dlg dialog;
    // OK is accepted and returns true, but it neither takes the form from its owner nor releases
    // it.
    EXPECT_TRUE(dialog.run_modal());
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
    EXPECT_EQ(services.owner, switchable_services::ada);
    EXPECT_EQ(services.releases, 0);
}

} // namespace
