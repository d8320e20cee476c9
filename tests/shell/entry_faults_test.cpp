// The four entries as the host calls them through the entry table: an exception inside any of them is
// shown in the internal-error dialog and answered with an error code; and the settings panel's icon,
// which carries no language offset.
#include "platform/dg/dg_model.h"
#include "platform/gsroot/rs.h"

#include "framework/exceptions.h"
#include "framework/language_file.h"

#include "addon/archi_application.h"

#include "shell/language_offset.h"
#include "shell/module_entries.h"
#include "shell/task_factory.h"

#include "host/user/dialog_driver.h"

#include "tests/shell/shell_fixture.h"

using namespace Archi_frame;

namespace {

// The language settings are read once per module life; CTest runs every test in a process of its own,
// so each test here starts with none read.
class entry_faults_test : public installed_module_test {
protected:
    // The seams outlast a test's objects, so the throwing functions are taken out here. The
    // location seam gets the host's function back instead of being left empty. Tasks registered
    // before a failure are still owned by nobody else and are deleted before the base class tears
    // down.
    void TearDown() override {
        Archi_language_file::own_location_seam().install(&host_get_own_file_location);
        task_maker_seam(task_kind::select_view_dlg).uninstall();
        free_entry_probe_seam().uninstall();
        for (auto* task : the_application.registered_tasks())
            the_application.remove_task(task), delete task;
        installed_module_test::TearDown();
    }
};

TEST_F(entry_faults_test, an_exception_in_any_entry_is_shown_and_answered_with_an_error_code) {
    write_language("English");
    // The entries run in the host's order; each case makes its own entry throw.
    struct entry_case {
        const char* entry;
        // Plain function pointers suffice because the lambdas in the table capture nothing.
        void (*make_it_throw)();
        GSErrCode (*call)(const API_EntryTable& table);
        const char* message;
    };
    const entry_case cases[] = {
        {"describe_addon",
         [] {
             // Replaces the lookup of the module's own location, which describing the add-on needs
             // in order to find its language.
             Archi_language_file::own_location_seam().install([](IO::Location*) -> GSErrCode {
                 throw Archi_exception("", "No location for describing.");
             });
         },
         [](const API_EntryTable& table) {
             API_EnvirParams record{};
             return table.describe_addon(nullptr, &record);
         },
         "No location for describing."},
        {"register_addon_interface",
         [] {
             // Installed anew with a different text, so a message left over from the describing
             // case could not pass for this one.
             Archi_language_file::own_location_seam().install([](IO::Location*) -> GSErrCode {
                 throw Archi_exception("", "No location for registering.");
             });
         },
         [](const API_EntryTable& table) { return table.register_addon_interface(nullptr); },
         "No location for registering."},
        {"initialize_addon",
         [] {
             // The location still throws from the case before. It has to work again, or
             // initialising could fail there and never reach the task maker.
             Archi_language_file::own_location_seam().install(&host_get_own_file_location);
             task_maker_seam(task_kind::select_view_dlg).install([]() -> Archi_task* {
                 throw Archi_exception("", "Error instantiating select view dialog.");
             });
         },
         [](const API_EntryTable& table) {
             // Any value but null would do: the check for a cleared token after the loop would
             // prove nothing with a null one.
             return table.initialize_addon(reinterpret_cast<API_AddonToken>(0x7));
         },
         "Error instantiating select view dialog."},
        {"free_addon_data",
         [] {
             free_entry_probe_seam().install(
                 [] { throw Archi_exception("", "The memory manager is gone."); });
         },
         [](const API_EntryTable& table) { return table.free_addon_data(nullptr); },
         "The memory manager is gone."},
    };
    const API_EntryTable table = module_entry_table();
    std::string seen;
    // Dialog items count from 1 and the first missing one ends the walk. If no dialog is found,
    // seen stays empty and the search for the message fails.
    const auto read = [&seen](Int16 id) {
        const DG::dialog_state* dialog = DG::find_dialog(id);
        for (Int16 n = 1; dialog != nullptr && dialog->item(n) != nullptr; ++n)
            seen += dialog->item(n)->text + "|";
    };
    for (const entry_case& c : cases) {
        SCOPED_TRACE(c.entry);
        c.make_it_throw();
        seen.clear();
        host::dialogs().reset();
        // Queued before the call, because the dialog opens and closes inside it. The texts are
        // read first, while the dialog is still open, and the click on item 1 then ends it.
        host::dialogs().answer_next(0, {host::dialog_step::inspect(read), host::dialog_step::click(1)});
        EXPECT_EQ(c.call(table), APIERR_GENERAL);
        ASSERT_EQ(host::dialogs().shown().size(), 1u) << "one internal-error dialog";
        EXPECT_EQ(host::dialogs().shown()[0].resource_id, 0);
        // Nothing pending means that the prepared answer was used up by the dialog.
        EXPECT_EQ(host::dialogs().pending_answers(), 0u);
        EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
    }
    // Counted after all four cases, so neither the failed initialisation nor the failed free has
    // removed a task.
    EXPECT_EQ(the_application.registered_tasks().size(), 19u) << "the tasks made before the failure stay";
    EXPECT_EQ(host_binding::token(), nullptr) << "a throwing free_addon_data still clears the token";
}

TEST_F(entry_faults_test, the_settings_panel_icon_carries_no_language_offset) {
    write_language("German");
    EXPECT_EQ(register_addon_interface(), NoError);
    // With an offset of 0 the numbers below would be the same with and without localising, and the
    // test would show nothing.
    ASSERT_EQ(language_offset, 100);
    const auto& panels = host::state().registered.panels;
    ASSERT_EQ(panels.size(), 1u);
    // The title's 32512 is 32412 plus the offset of 100. An icon treated the same way would be
    // 32521 instead of 32421.
    EXPECT_EQ(panels[0].title_strings, 32512) << "the title is localised";
    EXPECT_EQ(panels[0].icon, 32421);
}

} // namespace
