// The transmittal form's set-up and update on the stand-in host: a worksheet made for the form, the form
// object placed in it with the register's data and stamps, and the update command that rewrites it.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/acapi/records/element_kind_records.h"

#include "framework/resource_strings.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"

#include "register/host/host_register_services.h"

#include "dialogs/document_transmittal_dlg.h"
#include "dialogs/revision_history_dlg.h"
#include "dialogs/select_view_dlg.h"
#include "dialogs/update_layout_info.h"

#include "host/host_state.h"
#include "host/project/project.h"

#include "tests/dialogs/transmittal_fixture.h"
#include "tests/support/register_seed.h"

namespace {

// Follows the transmittal form from its set-up to its update and checks both the host's project
// and the register after each command. select_view_dlg makes the worksheet, places the form object
// and records the form view in the register; update_layout_info later uses that view to find the
// object and rewrite it. Tests of the update therefore run initialize_project first, unless they
// are about a missing view. The later tests reach the same set-up through the dialog, in two
// languages, and through the menu commands.
class transmittal_form_test : public transmittal_host_test {};

TEST_F(transmittal_form_test, the_set_up_makes_the_worksheet_and_places_the_form_with_the_register) {
    test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
    ASSERT_TRUE(select_view_dlg::instance()->initialize_project(true)) << alerts();

    host::database_model* sheet = worksheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->name, u"Transmittal Form");
    EXPECT_DOUBLE_EQ(sheet->drawing_scale, 1.0);
    EXPECT_EQ(project().find_database(project().front_window), sheet);
    ASSERT_EQ(objects(*sheet).size(), 1u);
    const host::element_model& form = objects(*sheet).front();
    EXPECT_EQ(form.layer_index, 1);
    API_ObjectRecord record{};
    // The element keeps its object data without the common head, so the bytes are copied in behind
    // the head. The length is the smaller of the two sizes, and the record starts zeroed, so a
    // shorter source leaves zeros and a longer one cannot run past the end.
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + sizeof(API_Elem_Head), form.kind_record.data(),
                std::min(form.kind_record.size(), sizeof record - sizeof(API_Elem_Head)));
    EXPECT_DOUBLE_EQ(record.x_ratio, 0.1);
    EXPECT_DOUBLE_EQ(record.y_ratio, 0.2);
    ASSERT_TRUE(form.user_data.has_value());
    EXPECT_FALSE(form.user_data->bytes.empty());
    EXPECT_TRUE(project().module_data.count(""));
    EXPECT_EQ(reg().form_view().window_type(), 12u);
    EXPECT_EQ(reg().form_view().database_id(), UInt32(sheet->id));

    // Read back from the form object, the register is the one placed.
    reg().issue_list().clear();
    // The issue list was emptied just before, so the issue "Tender" checked below can come only
    // from the bytes stored with the form object.
    ASSERT_TRUE(reg().read_from_form_object());
    ASSERT_EQ(reg().issue_count(), 1);
    EXPECT_EQ(reg().phases(0).description(), "Tender");
}

TEST_F(transmittal_form_test, the_update_keeps_what_was_not_stored_and_restores_the_front_database) {
    test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
    ASSERT_TRUE(select_view_dlg::instance()->initialize_project(false)) << alerts();
    // Back on the floor plan, with a recipient not yet stored.
    project().current_database = project().front_window = host::project_model::key_of(project().databases[0]);
    // Smith exists only in the live register. An update that loaded the form's stored data over
    // the register would lose him.
    reg().recipient_list().push_back(recipient_record("Smith"));

    update_layout_info task;
    EXPECT_TRUE(task.update_transmittal_form(false));
    // The form object lies in the worksheet, yet the floor plan must be the current database again
    // when the update returns.
    EXPECT_EQ(project().current(), &project().databases[0]);
    ASSERT_EQ(reg().recipient_list().size(), 1u);
    EXPECT_EQ(reg().recipients(0).name(), "Smith");
    const host::element_model& form = objects(*worksheet()).front();
    ASSERT_TRUE(form.parameters.has_value());
    // Stays false when the parameter is missing, has no number or holds zero, so the check fails
    // in all three cases.
    bool updated = false;
    for (const auto& parameter : *form.parameters)
        if (parameter.name == "update") updated = !parameter.numbers.empty() && parameter.numbers[0] != 0;
    EXPECT_TRUE(updated);
}

TEST_F(transmittal_form_test, the_update_without_a_form_view_answers_false) {
    update_layout_info task;
    // With false the call ends at the missing form view and makes no worksheet. The next test
    // passes true in the same state and gets the form set up.
    EXPECT_FALSE(task.update_transmittal_form(false));
    EXPECT_EQ(worksheet(), nullptr);
}

TEST_F(transmittal_form_test, the_menus_update_without_a_form_view_sets_the_form_up) {
    test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
    update_layout_info task;
    EXPECT_FALSE(task.update_transmittal_form(true)) << "nothing was updated: the form was set up";
    ASSERT_NE(worksheet(), nullptr);
    ASSERT_EQ(objects(*worksheet()).size(), 1u);
    EXPECT_TRUE(objects(*worksheet()).front().user_data.has_value());
    EXPECT_TRUE(reg().form_view().is_set());
}

TEST_F(transmittal_form_test, the_update_of_a_form_view_without_its_form_answers_false) {
    test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
    ASSERT_TRUE(select_view_dlg::instance()->initialize_project(false)) << alerts();
    // The object is gone while the register still records its view, so the update has a place to
    // look and finds nothing there.
    objects(*worksheet()).clear();
    update_layout_info task;
    // Unlike the case without a view, passing true does not place a new form here.
    for (bool bring_to_front : {false, true}) {
        SCOPED_TRACE(bring_to_front);
        EXPECT_FALSE(task.update_transmittal_form(bring_to_front));
        EXPECT_TRUE(objects(*worksheet()).empty());
    }
}

} // namespace

namespace {

constexpr Int16 form_view_dialog = 32436;

TEST_F(transmittal_form_test, the_create_or_locate_dialog_creates_the_form_view) {
    test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
    answer(form_view_dialog,
           {inspect([](Int16 id) {
                EXPECT_FALSE(item(id, 2).enabled) << "no view to go back to";
                EXPECT_EQ(item(id, 6).text,
                          "A new Worksheet will be created For your Document Transmittal Form");
            }),
            step::click(1)});
    EXPECT_TRUE(select_view_dlg::instance()->run_create_or_locate()) << alerts();
    ASSERT_NE(worksheet(), nullptr);
    EXPECT_EQ(objects(*worksheet()).size(), 1u);
}

// The German dialog reaches its items by the same roles.
TEST_F(transmittal_form_test, the_german_dialog_locates_the_form_by_the_same_roles) {
    test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
    ASSERT_TRUE(select_view_dlg::instance()->initialize_project(false)) << alerts();

    // The offset is shared by the whole program, so the old value is kept and put back. The checks
    // in between are of the kind that lets the test run on after a failure, so the restoring line
    // is still reached.
    const UInt16 english = language_offset;
    // Dialog ids move with the offset: 32436 + 100 gives the 32536 answered below. It is set
    // before the dialog object is made.
    language_offset = 100;
    {
        select_view_dlg german;
        // Item 5 switches from creating a view to locating one, which changes the text of item 6.
        answer(32536, {step::click(5), inspect([](Int16 id) {
                           EXPECT_TRUE(item(id, 2).enabled) << "a view is recorded";
                           // The literal is split after \xDC because a hex escape takes in all hex
                           // digits that follow, and the "be" of the next letters would be read as
                           // part of it.
                           EXPECT_EQ(item(id, 6).text,
                                     "Bitte wechseln Sie vor dem Klick auf OK zur Ansicht mit "
                                     "Ihrem \xDC"
                                     "bergabeformular"); // the host code page
                       }),
                       step::click(1)});
        EXPECT_TRUE(german.run_create_or_locate()) << alerts();
    }
    language_offset = english;
    // The count is still the one object from initialize_project, so OK recorded the existing form.
    EXPECT_EQ(objects(*worksheet()).size(), 1u) << "located, not placed again";
    EXPECT_EQ(reg().form_view().database_id(), UInt32(worksheet()->id));
}

} // namespace

namespace {

// Each task answers only its own item of menu 32401; a command it does not claim changes nothing.
TEST_F(transmittal_form_test, each_task_claims_only_its_own_menu_item) {
    update_layout_info update;
    document_transmittal_dlg transmittal;
    revision_history_dlg history;
    struct claim {
        Archi_frame::Archi_task* task;
        Int16 item;
    };
    // Pairs each task with the item it answers. Item 7 belongs to none of the four and must be
    // refused by all.
    const claim claims[] = {{select_view_dlg::instance(), 1}, {&transmittal, 4}, {&history, 5}, {&update, 6}};
    for (const claim& c : claims)
        for (UInt16 menu : {UInt16(32401), UInt16(32402)})
            for (Int16 n : {Int16(1), Int16(4), Int16(5), Int16(6), Int16(7)}) {
                // Leaves out the one pair the task does answer. Two menus with five items make ten
                // pairs, so nine are tried for each task and 36 in all.
                if (menu == 32401 && n == c.item) continue;
                API_MenuParams params{};
                params.menu_res_id = menu;
                params.item_index = n;
                Archi_frame::menu_event event(&params);
                EXPECT_FALSE(c.task->on_menu_command(event)) << c.task->name() << " " << menu << "/" << n;
            }
    EXPECT_EQ(worksheet(), nullptr);
    // Its own item with the form part missing: taken, an alert, nothing made.
    project().library_parts.clear();
    API_MenuParams params{};
    params.menu_res_id = 32401;
    params.item_index = 1;
    Archi_frame::menu_event event(&params);
    // True means that the command was claimed, not that it succeeded: the set-up fails on the
    // missing part and reports it in an alert.
    EXPECT_TRUE(select_view_dlg::instance()->on_menu_command(event));
    EXPECT_NE(alerts().find("Missing Library Part"), std::string::npos) << alerts();
    EXPECT_EQ(worksheet(), nullptr);
}

} // namespace
