// The real add-on module freed and unloaded as the host does it at the end of a session: whatever host
// memory its work made it keep is given back by then, and its free leaves none of its seams installed.
#include <string>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/acapi/notification_codes.h"
#include "platform/gsroot/gs_memory.h"

#include "gdl_extension/gdx_records.h"

#include "host/cli/module_start.h"
#include "host/cli/session_script.h"
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/loader/registrations.h"
#include "host/operations/function_table.h"
#include "host/project/project_file.h"
#include "host/user/dialog_driver.h"

namespace {

// The real module loaded, bound and started as the host starts it, with a project open.
void start(host::running_module& running) {
    std::string error;
    running.module = host::loaded_module::load(VELMORAN_MODULE_PATH, error);
    ASSERT_TRUE(running.module) << error;
    ASSERT_EQ(running.module->bind(host::function_table()), NoError);
    API_EntryTable& entries = running.entries;
    ASSERT_EQ(running.module->entry_table(entries), NoError);
    API_EnvirParams environment{};
    ASSERT_EQ(entries.describe_addon(&running.token, &environment), 2);
    ASSERT_EQ(entries.register_addon_interface(&running.token), NoError);
    ASSERT_EQ(entries.initialize_addon(&running.token), NoError);
    host::post_project_event(api_project_event::open, 0);
}

TEST(module_unload, the_label_template_of_a_rebuild_goes_with_the_module) {
    host::state().reset();
    std::string error;
    ASSERT_TRUE(host::load_project_file(std::string(VELMORAN_EXAMPLES) + "/cloud_labels_project.json",
                                        host::state().project, error))
        << error;
    const Int64 before = BMLiveBlockCount();
    {
        host::running_module running;
        ASSERT_NO_FATAL_FAILURE(start(running));

        // The rebuild over all layouts; the label settings are accepted at the point given.
        const host::script_line answer = host::read_script_line("dialog 32434 click 6 click 1");
        ASSERT_EQ(answer.error, "");
        host::dialogs().answer_next(answer.step.button, answer.step.dialog_steps);
        host::input_answer point;
        point.points.push_back({0, 0, 0});
        host::state().input.answers.push_back(point);
        Int16 menu = 0, item = 0;
        ASSERT_TRUE(host::find_menu_item("Velmoran/Revisions/Rebuild Revision Cloud Labels...", menu, item));
        host::post_menu_command(menu, item);
        ASSERT_TRUE(host::state().input.answers.empty()) << "the label settings were asked for";

        // The free empties every registry the module filled at start, or raises and answers an error.
        EXPECT_EQ(running.entries.free_addon_data(&running.token), NoError);
    }
    EXPECT_EQ(BMLiveBlockCount(), before);
    host::state().reset();
}

// Nothing the module's answers leave behind may hold it in memory once the host has let it go: a module
// kept mapped would meet its next load with the state of the last.
TEST(module_unload, after_answering_data_requests_the_module_is_gone) {
    host::state().reset();
    std::string error;
    ASSERT_TRUE(host::load_project_file(std::string(VELMORAN_EXAMPLES) + "/sample_project.json",
                                        host::state().project, error))
        << error;
    {
        host::running_module running;
        ASSERT_NO_FATAL_FAILURE(start(running));

        auto entry = reinterpret_cast<gdx_entry_point_fn>(running.module->symbol("GDXEntryPoint"));
        ASSERT_NE(entry, nullptr);
        gdx_parameters parameters;
        parameters.number = 1;
        for (const char* text : {"A-101", "Ground Floor Plan"})
            parameters.rows.add_row({text});
        for (const char* request : {"LAYOUT_REVISIONS", "LAYOUT_REVISIONS_LATEST", "ISSUE_LIST"}) {
            gdx_table table;
            entry(request, &parameters, &table);
        }
        EXPECT_EQ(running.entries.free_addon_data(&running.token), NoError);
    }
    void* still = dlopen(VELMORAN_MODULE_PATH, RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(still, nullptr) << "the module stayed loaded";
    if (still != nullptr) dlclose(still);
    host::state().reset();
}

} // namespace
