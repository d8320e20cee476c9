// The module's entries, registration and project-event tasks, bound to the stand-in host with the
// add-on's real resources.
#include <algorithm>

#include "platform/dg/dg_model.h"
#include "platform/gsroot/rs.h"
#include "platform/win/seh.h"

#include "framework/exceptions.h"

#include "addon/archi_application.h"

#include "dialog_base/archi_dialog.h"
#include "dialog_base/material_picker.h"

#include "database/attributes/attribute_creators.h"

#include "register/records/folioset.h"

#include "dialogs/cloud_maintenance.h"

#include "shell/guarded_callbacks.h"
#include "shell/language_offset.h"
#include "shell/module_entries.h"
#include "shell/project_events.h"
#include "shell/task_factory.h"

#include "host/user/dialog_driver.h"

#include "tests/shell/shell_fixture.h"

using namespace Archi_frame;

namespace {

class shell_test : public installed_module_test {
protected:
    // The tests install project_events objects that are locals of the test body, so by now the
    // seam's pointer names an object that is gone. It is cleared before the base teardown unbinds
    // and resets the host.
    void TearDown() override {
        project_events_seam().uninstall();
        installed_module_test::TearDown();
    }
    // Gives the string-resource id of each registered menu in order of registration, so one
    // comparison checks the language, the number of menus and their order.
    std::vector<Int16> registered_menus() {
        std::vector<Int16> ids;
        for (const auto& menu : host::state().registered.menus)
            ids.push_back(menu.strings);
        return ids;
    }
};

// A plain TEST without the fixture, so nothing here binds the host, and the unbind keeps that true
// even after another test in the same process. The version staying 0 shows that a refused describe
// does not fill the record.
TEST(shell_entries, without_the_host_table_entries_are_refused) {
    host_binding::unbind();
    API_EntryTable table = module_entry_table();
    API_EnvirParams record{};
    EXPECT_EQ(table.describe_addon(nullptr, &record), 0);
    EXPECT_EQ(table.register_addon_interface(nullptr), APIERR_REFUSEDENTRY);
    EXPECT_EQ(table.initialize_addon(nullptr), APIERR_REFUSEDENTRY);
    EXPECT_EQ(table.free_addon_data(nullptr), APIERR_REFUSEDENTRY);
    EXPECT_EQ(record.version, 0);
}

TEST_F(shell_test, describe_reports_the_name_and_description) {
    // A value-initialised record has request 0, which gets the full answer: a return of 2 and a
    // filled record.
    API_EnvirParams record{};
    EXPECT_EQ(describe_addon(&record), 2);
    EXPECT_EQ(record.version, 6);
    EXPECT_EQ(record.flags, -1);
    EXPECT_STREQ(record.name, "Velmoran Revisions");
    EXPECT_NE(std::string(record.description).find("document transmittal"), std::string::npos);

    // With request 1 the entry returns 0 and writes neither version nor name, so the record keeps
    // its zero and its empty string.
    API_EnvirParams asked{};
    asked.request = 1;
    EXPECT_EQ(describe_addon(&asked), 0);
    EXPECT_EQ(asked.version, 0);
    EXPECT_STREQ(asked.name, "");
}

TEST_F(shell_test, german_gives_the_german_resources) { // see the note below on processes
    // The language has to be written before registration, which reads it. The offset of 100 moves
    // the English menu ids 32401 and 32402 to 32501 and 32502, while item numbers do not move: the
    // archive item is 11 in both languages.
    write_language("German");
    EXPECT_EQ(register_addon_interface(), NoError);
    EXPECT_EQ(language_offset, 100);
    EXPECT_EQ(registered_menus(), (std::vector<Int16>{32501, 32502}));
    Int16 menu = 0, item = 0;
    EXPECT_TRUE(host::find_menu_item("Velmoran/Revisionen/Planversand...", menu, item));
    EXPECT_EQ(item, 4);
    EXPECT_TRUE(host::find_menu_item("Velmoran/Revisionen/Layout Information aktualisieren", menu, item));
    EXPECT_EQ(item, 6);
    EXPECT_TRUE(host::find_menu_item("Velmoran/Revisionen/Revisionsinformationen archivieren", menu, item));
    EXPECT_EQ(item, 11);
}

// The language settings are read once per module life, as in the host; CTest runs every test in a
// process of its own, so each of these sees its own file.
TEST_F(shell_test, german_in_lower_case_gives_english) {
    // The language name is matched with its case: "german" is not "German", so the offset stays 0
    // and the menus keep their base ids.
    write_language("german");
    register_addon_interface();
    EXPECT_EQ(language_offset, 0);
    EXPECT_EQ(registered_menus(), (std::vector<Int16>{32401, 32402}));
}

TEST_F(shell_test, registration_registers_menus_commands_panel_and_tool) {
    EXPECT_EQ(register_addon_interface(), NoError);
    EXPECT_EQ(registered_menus(), (std::vector<Int16>{32401, 32402}));
    const auto& r = host::state().registered;
    EXPECT_EQ(r.commands, (std::vector<std::pair<UInt32, UInt32>>{{four_char_code("BAKR"), 1},
                                                                  {four_char_code("CLUD"), 1}}));
    // The size checks on tools and panels are ASSERTs because the lines after them index element
    // 0, which an empty vector does not have.
    ASSERT_EQ(r.tools.size(), 1u);
    EXPECT_EQ(r.tools[0].variation, four_char_code("QTCL"));
    EXPECT_EQ(r.tools[0].library_part, 32451);
    EXPECT_EQ(r.tools[0].descriptor, 32436);
    ASSERT_EQ(r.panels.size(), 1u);
    EXPECT_EQ(r.panels[0].title_strings, 32412);
    EXPECT_EQ(r.panels[0].icon, 32421);
    Int16 menu = 0, item = 0;
    ASSERT_TRUE(host::find_menu_item("Velmoran/Revisions/Export Data...", menu, item));
    EXPECT_EQ(item, 13);
    ASSERT_TRUE(host::find_menu_item("Velmoran/Revisions/Annotate Layout Name...", menu, item));
    EXPECT_EQ(item, 10);
    // The menu's enabling switches item 11 with the register's state; a separator there would be wrong.
    ASSERT_TRUE(host::find_menu_item("Velmoran/Revisions/Archive Revision Information", menu, item));
    EXPECT_EQ(item, 11);
}

// The return value follows the tool registration. A refused menu still gives NoError, while a
// refused tool gives back the host's own code unchanged.
TEST_F(shell_test, registration_answers_the_tool_registration_even_after_other_failures) {
    host::state().fail("register_menu", APIERR_GENERAL);
    EXPECT_EQ(register_addon_interface(), NoError);
    host::state().fail("register_tool", GSErrCode(0x81060010));
    EXPECT_EQ(register_addon_interface(), GSErrCode(0x81060010));
}

TEST_F(shell_test, initialisation_registers_twenty_tasks_and_installs_the_handlers) {
    register_addon_interface();
    EXPECT_EQ(initialize_addon(), NoError);
    // The order of this list is part of what is checked: the first and last names are pinned here,
    // and the trap tasks have to follow one another in the given sequence.
    auto tasks = the_application.registered_tasks();
    ASSERT_EQ(tasks.size(), 20u);
    EXPECT_EQ(tasks.front()->name(), "Select View Palette");
    EXPECT_EQ(tasks.back()->name(), "Amendry Dialog");
    std::vector<std::string> traps;
    // Finding the prefix at position 0 with rfind is a starts-with test, so a name with "Trap "
    // further along is not collected.
    for (auto* task : tasks)
        if (task->name().rfind("Trap ", 0) == 0) traps.push_back(task->name());
    EXPECT_EQ(traps, (std::vector<std::string>{"Trap Send Event", "Trap Receive Event", "Trap Open Event",
                                               "Trap Comm Event", "Trap Close Event", "Trap Save Event"}));

    const auto& r = host::state().registered;
    // The mask has to hold each event that the later tests expect the module to receive: 0x4D80EF
    // contains 0x1, 0x4, 0x8, 0x20, 0x80, 0x8000 and 0x10000. It lacks 0x10, which the opening
    // test uses as its refused event.
    EXPECT_EQ(r.project_mask, 0x4D80EFu);
    EXPECT_EQ(r.view_mask, 0x33u);
    EXPECT_EQ(r.view_map, 4);
    ASSERT_EQ(r.new_element_handlers.size(), 3u);
    EXPECT_EQ(r.new_element_handlers[0].item.element_type, 30u);
    // The third handler carries the same variation code as the tool set up by
    // register_addon_interface, which ties elements of that variation to the module.
    EXPECT_EQ(r.new_element_handlers[2].item.variation, four_char_code("QTCL"));
    // Registering a command and installing its handler are separate steps: registration names both
    // CLUD and BAKR, but initialisation installs a handler for CLUD and none for BAKR.
    EXPECT_TRUE(r.command_handlers.count({four_char_code("CLUD"), 1}));
    EXPECT_FALSE(r.command_handlers.count({four_char_code("BAKR"), 1}));
    // The cloud dialogs' rebuilds go to the cloud manager.
    EXPECT_EQ(&cloud_maintenance::current(), &cloud_manager_maintenance());
    // The attribute kinds the module wraps in classes of their own; layers come with the first
    // attribute database.
    EXPECT_EQ(attribute_creator_registry::registered_types(), (std::vector<UInt32>{1, 3, 4, 5, 6, 7, 9, 10}));
    // The tasks made by initialize_addon are freed by the test. Each is taken out of the
    // application before its deletion, so the application holds no pointer to a deleted task, and
    // the loop runs over the copied list.
    for (auto* task : tasks)
        the_application.remove_task(task), delete task;
}

TEST_F(shell_test, opening_a_project_enables_the_register_items_and_loads) {
    register_addon_interface();
    initialize_addon();
    // Both overrides count and do nothing else, so no stored data is read and the test sees just
    // which of the two ways an opening event takes.
    struct counting_events : project_events {
        int loads = 0, teamwork_opens = 0;
        void load_and_report() override { ++loads; }
        void open_teamwork_project() override { ++teamwork_opens; }
    } events;
    project_events_seam().install(&events);
    const int& loads = events.loads;
    const int& teamwork_opens = events.teamwork_opens;
    // Nothing is stored, so each reading of the preferences is one question to the host.
    host::state().clear_calls();
    // Counts the logged host calls named preferences_get since the last clear_calls, which is why
    // the log is cleared after initialisation and before the first event.
    auto preference_reads = [] {
        const auto names = host::state().call_names();
        return std::count(names.begin(), names.end(), "preferences_get");
    };
    auto& flags = host::state().menu_item_flags;
    // Both items start disabled, so a flag of 0 after the event shows that the event itself
    // enabled them.
    flags[{32401, 4}] = API_MenuItemDisabled;
    flags[{32401, 10}] = API_MenuItemDisabled;

    EXPECT_EQ(host::post_project_event(0x1, 0), NoError); // a new project: items, preferences, no load
    EXPECT_EQ((flags[{32401, 4}]), 0);
    EXPECT_EQ((flags[{32401, 10}]), 0);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(preference_reads(), 1);

    // Event 0x4 loads the register, unlike 0x1. Once the project is marked as teamwork, the same
    // event goes to open_teamwork_project instead, so loads stays at 1 while teamwork_opens rises
    // to 1.
    host::post_project_event(0x4, 0);
    EXPECT_EQ(loads, 1);
    host::state().project.teamwork = true;
    host::post_project_event(0x4, 0);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(teamwork_opens, 1);
    // The low byte of the mask is 0xEF, whose one clear bit is 0x10, so the host answers with an
    // error.
    EXPECT_EQ(host::post_project_event(0x10, 0), APIERR_GENERAL); // outside the installed mask
    for (auto* task : the_application.registered_tasks())
        the_application.remove_task(task), delete task;
}

TEST_F(shell_test, a_failed_teamwork_receive_shows_the_reason_and_still_broadcasts) {
    register_addon_interface();
    initialize_addon();
    struct damaged_data : project_events {
        // Replaces the load alone, leaving the reporting around it as it is: a false return with a
        // reason is what has to reach the alert.
        bool load(std::string& reason) override {
            reason = "The stored data is damaged.";
            return false;
        }
    } events;
    project_events_seam().install(&events);
    struct listener : Archi_task {
        int broadcasts = 0;
        std::string name() const override { return "listener"; }
        // The comparison adds 1 for the register-changed code and 0 for another broadcast, so
        // other traffic does not disturb the count. Returning false leaves the event unclaimed.
        bool on_broadcast(broadcast_event& e) override {
            broadcasts += e.code == broadcast_register_changed;
            return false;
        }
    } observer;
    the_application.add_task(&observer, false);
    // A new alert_user drops alerts shown during registration and initialisation, so the size
    // check counts those of this event.
    host::state().alerts = host::alert_user{};
    host::post_project_event(0x10000, 0);
    EXPECT_EQ(observer.broadcasts, 1);
    const auto& alerts = host::state().alerts.shown();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].alert.heading.value_or(""), "Error");
    EXPECT_EQ(alerts[0].alert.text.value_or(""), "The stored data is damaged.");
    // The observer is a local object and has to leave the application before the loop below, which
    // deletes whatever is still registered.
    the_application.remove_task(&observer);
    for (auto* task : the_application.registered_tasks())
        the_application.remove_task(task), delete task;
}

TEST_F(shell_test, closing_empties_the_register_and_a_teamwork_send_only_marks_it) {
    register_addon_interface();
    initialize_addon();
    // The register is one object shared by the whole process, so it is replaced with an empty one
    // before the test and again after it. Binding it by reference lets the checks see what the
    // event tasks do to that same object.
    folioset& the_register = *folioset::instance();
    the_register = folioset();
    the_register.ensure_initial_issue();
    ASSERT_EQ(the_register.issue_count(), 1);
    // A teamwork send (0x8000) sets the sent mark and keeps the issue, while closing (0x20) takes
    // the count from 1 to 0. The send is posted first because after closing there would be no
    // issue left to show that it was kept.
    EXPECT_EQ(host::post_project_event(0x8000, 0), NoError);
    EXPECT_TRUE(the_register.is_sent());
    EXPECT_EQ(the_register.issue_count(), 1);
    EXPECT_EQ(host::post_project_event(0x20, 0), NoError);
    EXPECT_EQ(the_register.issue_count(), 0);
    the_register = folioset();
    for (auto* task : the_application.registered_tasks())
        the_application.remove_task(task), delete task;
}

TEST_F(shell_test, save_older_format_and_settings_panel_answers) {
    // With nothing installed in the seam the callback has no data to offer. After the install the
    // answer depends on the writer: true for type 39 becomes NoError, false for 40 becomes
    // APIERR_NOMODULEDATA.
    EXPECT_EQ(save_old_format_callback(40, nullptr), APIERR_NOMODULEDATA);
    struct older_format_writer : project_events {
        bool save_old_format(Int32 file_type, void*) override { return file_type == 39; }
    } events;
    project_events_seam().install(&events);
    EXPECT_EQ(save_old_format_callback(39, nullptr), NoError);
    EXPECT_EQ(save_old_format_callback(40, nullptr), APIERR_NOMODULEDATA);
    void* page = nullptr;
    // Page 3 is not the module's, so creating it is refused, yet destroying it succeeds as there
    // is nothing to undo. Page 2 is the one that cloud_settings_panel serves once it is set.
    EXPECT_EQ(settings_panel_create_callback(3, nullptr, nullptr, &page), APIERR_REFUSEDENTRY);
    EXPECT_EQ(settings_panel_create_callback(2, nullptr, nullptr, &page),
              APIERR_REFUSEDENTRY); // no panel yet
    EXPECT_EQ(settings_panel_destroy_callback(3, nullptr), NoError);
}

// The store after the host's save is told that nothing ran in the module since the store before it only
// when the host called the module in no way between the two.
TEST_F(shell_test, the_store_after_a_save_knows_whether_the_module_ran_since_the_store_before) {
    register_addon_interface();
    initialize_addon();
    struct recorded_stores : project_events {
        std::vector<std::pair<bool, bool>> stores; // after the host's save, untouched
        // Records the two flags in place of storing, so each store leaves one pair, in order.
        void save_and_report(bool after_host_save, bool untouched) override {
            stores.emplace_back(after_host_save, untouched);
        }
        bool save_old_format(Int32, void*) override { return false; }
    } events;
    project_events_seam().install(&events);
    struct between_case {
        const char* what;
        void (*call)();
        bool untouched;
    };
    // Each case enters the module by a different callback, called directly with empty or null
    // arguments. What the callback achieves does not matter: having been entered is enough to make
    // the next store a full one. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    const between_case cases[] = {
        {"nothing", [] {}, true},
        {"menu",
         [] {
             API_MenuParams params{};
             menu_command_callback(&params);
         },
         false},
        {"element",
         [] {
             API_NotifyElementType notify{};
             element_event_callback(&notify);
         },
         false},
        {"view",
         [] {
             API_NotifyViewEventType notify{};
             view_event_callback(&notify);
         },
         false},
        {"command", [] { addon_command_callback(0, nullptr, 0); }, false},
        {"older format", [] { save_old_format_callback(39, nullptr); }, false},
        {"project event", [] { project_event_callback(0x40, 0); }, false},
        {"settings panel", [] { settings_panel_destroy_callback(3, nullptr); }, false},
        {"dialog", [] { Archi_dialog::guarded_callback(DG_MSG_INIT, 1, 0, 0, 0); }, false},
        {"modal dialog", [] { Archi_dialog::application_callback(DG_MSG_INIT, 1, 0, 0, 0); }, false},
        {"material picker", [] { material_picker_callback(nullptr); }, false},
    };
    for (const between_case& c : cases) {
        SCOPED_TRACE(c.what);
        events.stores.clear();
        // Event 0x8 stores before the host's save and 0x80 after it. With nothing between them the
        // pairs are {false, false} and {true, true}; after a menu command, for example, the second
        // becomes {true, false}.
        host::post_project_event(0x8, 0);
        c.call();
        host::post_project_event(0x80, 0);
        EXPECT_EQ(events.stores, (std::vector<std::pair<bool, bool>>{{false, false}, {true, c.untouched}}));
    }
    // A save-done without a store before it, or a second one, stores in full.
    events.stores.clear();
    // The last case ended with 0x80, so this one has no fresh store before it and gives {true,
    // false}. The next two form a normal pair and end in {true, true}. The final 0x80 gives {true,
    // false} again, because one save-done uses up the store before it.
    host::post_project_event(0x80, 0);
    host::post_project_event(0x8, 0);
    host::post_project_event(0x80, 0);
    host::post_project_event(0x80, 0);
    EXPECT_EQ(events.stores, (std::vector<std::pair<bool, bool>>{
                                 {true, false}, {false, false}, {true, true}, {true, false}}));
    for (auto* task : the_application.registered_tasks())
        the_application.remove_task(task), delete task;
}

// A task that fails on every event it is offered, by a thrown message or a processor fault.
struct failing_task : Archi_task {
    bool fault = false;
    std::string name() const override { return "failing"; }
    // Returns bool so that each handler can be a single return statement, though no value comes
    // back: it leaves by the raised fault or by the throw. Code 0xC0000005 is the access
    // violation.
    bool fail() {
        if (fault) raise_structured_exception(0xC0000005);
        throw Archi_exception("", "The register is damaged.");
    }
    bool on_menu_command(menu_event&) override { return fail(); }
    bool on_project_event(project_event&) override { return fail(); }
    bool on_element_event(element_event&) override { return fail(); }
    bool on_view_event(view_event&) override { return fail(); }
    bool on_addon_command(addon_command_event&) override { return fail(); }
};

TEST_F(shell_test, a_failure_in_a_task_is_shown_and_answered_with_an_error_code) {
    struct callback_case {
        const char* what;
        GSErrCode (*call)();
        GSErrCode answer;
    };
    // Failures in events offered to tasks answer APIERR_GENERAL. The merge and older-format
    // callbacks fail in the installed storage instead and answer APIERR_NOMODULEDATA, so the fault
    // flag makes no difference to those two.
    const callback_case cases[] = {
        {"menu",
         [] {
             API_MenuParams params{};
             params.menu_res_id = 32401;
             params.item_index = 1;
             return menu_command_callback(&params);
         },
         APIERR_GENERAL},
        {"project", [] { return project_event_callback(0x8, 0); }, APIERR_GENERAL},
        {"element",
         [] {
             API_NotifyElementType notify{};
             return element_event_callback(&notify);
         },
         APIERR_GENERAL},
        {"view",
         [] {
             API_NotifyViewEventType notify{};
             return view_event_callback(&notify);
         },
         APIERR_GENERAL},
        {"command", [] { return addon_command_callback(0, nullptr, 0); }, APIERR_GENERAL},
        {"merge", [] { return module_data_merge_callback(11, 0, nullptr, nullptr, nullptr); },
         APIERR_NOMODULEDATA},
        {"older format", [] { return save_old_format_callback(39, nullptr); }, APIERR_NOMODULEDATA},
    };
    struct failing_storage : project_events {
        bool merge_module_data(UInt32, const void*, const void*, void*) override {
            throw Archi_exception("", "The register is damaged.");
        }
        // A standard exception rather than an Archi_exception, which shows that the guard around
        // the callback handles both kinds.
        bool save_old_format(Int32, void*) override { throw std::bad_alloc(); }
    } events;
    project_events_seam().install(&events);
    failing_task task;
    the_application.add_task(&task, false);
    for (bool fault : {false, true}) {
        task.fault = fault;
        for (const callback_case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fault ? " (fault)" : ""));
            // Resetting per case keeps the count of shown dialogs at 1. The scripted click on item
            // 1 closes the error dialog, and pending_answers at 0 afterwards proves that the
            // script was used.
            host::dialogs().reset();
            host::dialogs().answer_next(0, {host::dialog_step::click(1)});
            EXPECT_EQ(c.call(), c.answer);
            ASSERT_EQ(host::dialogs().shown().size(), 1u);
            EXPECT_EQ(host::dialogs().shown()[0].resource_id, 0);
            EXPECT_TRUE(host::dialogs().shown()[0].scripted);
            EXPECT_EQ(host::dialogs().pending_answers(), 0u);
        }
    }
    // The task is a local object, so the application has to let go of it before the test returns.
    the_application.remove_task(&task);
}

TEST_F(shell_test, the_internal_error_dialog_names_the_failure) {
    failing_task task;
    the_application.add_task(&task, false);
    std::string seen;
    // Joins the texts of the dialog's items, numbered from 1 until the first missing one, with a
    // bar after each. If the dialog is not found, seen stays empty and the search below fails.
    auto read = [&seen](Int16 id) {
        const DG::dialog_state* dialog = DG::find_dialog(id);
        for (Int16 n = 1; dialog != nullptr && dialog->item(n) != nullptr; ++n)
            seen += dialog->item(n)->text + "|";
    };
    for (bool fault : {false, true}) {
        task.fault = fault;
        seen.clear();
        host::dialogs().reset();
        // The inspection has to come before the click, since the items can be read just while the
        // dialog is open.
        host::dialogs().answer_next(0, {host::dialog_step::inspect(read), host::dialog_step::click(1)});
        EXPECT_EQ(project_event_callback(0x8, 0), APIERR_GENERAL);
        // A fault has no message of its own, so the dialog names the error and the task, whose
        // name() is "failing". A thrown Archi_exception is shown with its own text.
        EXPECT_NE(seen.find(fault ? "An access violation error has occurred in the failing tool."
                                  : "The register is damaged."),
                  std::string::npos)
            << seen;
    }
    the_application.remove_task(&task);
}

TEST_F(shell_test, a_failing_settings_panel_is_shown_and_refused) {
    struct failing_panel : settings_panel {
        bool create_page(void*, void*, void**) override { throw Archi_exception("", "No page."); }
        void destroy_page(void*) override { throw std::bad_alloc(); }
    } panel;
    cloud_settings_panel = &panel;
    host::dialogs().reset();
    // Two answers are queued because both calls below fail, and each shows a dialog that needs a
    // click to close.
    host::dialogs().answer_next(0, {host::dialog_step::click(1)});
    host::dialogs().answer_next(0, {host::dialog_step::click(1)});
    void* page = nullptr;
    // The two callbacks answer the same kind of failure differently: a page that cannot be created
    // is refused, while a failed destroy is a general error.
    EXPECT_EQ(settings_panel_create_callback(2, nullptr, nullptr, &page), APIERR_REFUSEDENTRY);
    EXPECT_EQ(settings_panel_destroy_callback(2, nullptr), APIERR_GENERAL);
    EXPECT_EQ(host::dialogs().shown().size(), 2u);
    // The global points at a local object, so it is cleared before that object goes out of scope.
    cloud_settings_panel = nullptr;
}

TEST_F(shell_test, resource_strings_format_and_report_missing_ones) {
    EXPECT_EQ(load_localised_string(32400, 1), "Velmoran Revisions");
    // A missing string gives a readable text with the id and index instead of an empty one. The
    // fixed lookup below misses id 32400 although the localised lookup finds it, so the two do not
    // search the same strings.
    EXPECT_EQ(load_localised_string(32420, 999),
              "Failed to load localised string resource (id = 32420, index = 999)");
    EXPECT_EQ(load_fixed_string(32400, 1), "Failed to load fixed string resource (id = 32400, index = 1)");
    EXPECT_EQ(load_resource_string(32400, 1, true), "Velmoran Revisions");
    // The text defines one string, and the size passed leaves out the terminating null. In the
    // result %s takes "B", %i takes 5 and %% becomes a single percent sign.
    const char text[] = "STR# 32420\n1 \"Delete revision '%s'? %i%%\"\nEND\n";
    GSResModule extra = RSRegisterModule(text, sizeof text - 1);
    host::state().addon_resource_module = extra;
    EXPECT_EQ(load_localised_string(32420, 1, "B", 5), "Delete revision 'B'? 5%");
    // The real resources are offered again before extra is unregistered, so the host is not left
    // pointing at a module that has gone.
    resources.offer();
    RSUnregisterModule(extra);
}

} // namespace
