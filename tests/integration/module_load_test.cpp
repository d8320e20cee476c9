// The real add-on module, loaded as the host loads it.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/gsroot/rs.h"

#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/operations/function_table.h"

namespace {

// The order is the loader's own: load, bind the host's functions, then ask for the entry table.
// The table starts zeroed, so the values checked below can only come from the module.
TEST(module_load, binds_and_answers_the_entry_table) {
    std::string error;
    auto module = host::loaded_module::load(VELMORAN_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    EXPECT_EQ(module->bind(host::function_table()), NoError);
    API_EntryTable table{};
    ASSERT_EQ(module->entry_table(table), NoError);
    EXPECT_TRUE(host::entry_table_valid(table));
    // The load command's test further down expects these same two values in its printed line, so
    // the two tests change together.
    EXPECT_EQ(table.version, 0x000E0001u);
    EXPECT_EQ(table.trailer, 14000u);
}

// Loading alone publishes the module's resources in the host state; no bind is needed for it.
TEST(module_load, the_module_resources_become_the_host_add_on_resources) {
    std::string error;
    auto module = host::loaded_module::load(VELMORAN_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    // Without this check the comparison below would also pass when both sides are
    // InvalidResModule.
    ASSERT_NE(module->resource_module(), InvalidResModule);
    EXPECT_EQ(host::state().addon_resource_module, module->resource_module());
    char buffer[64];
    for (Int16 table : {Int16(32400), Int16(32500)}) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(
            RSGetIndString(buffer, sizeof buffer, table, 1, module->resource_module(), RS_LocalizedString));
        EXPECT_STREQ(buffer, "Velmoran Revisions");
    }
    // Destroying the module must withdraw its resource id from the host state, or later lookups
    // would use resources that are gone.
    module.reset();
    EXPECT_EQ(host::state().addon_resource_module, InvalidResModule);
}

TEST(module_load, exports_only_the_host_entries) {
    std::string error;
    auto module = host::loaded_module::load(VELMORAN_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    EXPECT_NE(module->symbol("SetImportedFuncAddrs"), nullptr);
    EXPECT_NE(module->symbol("GetExportedFuncAddrs"), nullptr);
    // The mangled name of a C++ destructor, standing for the module's internal symbols. A
    // misspelled name gives null as well, so this string has to follow any rename of the class.
    EXPECT_EQ(module->symbol("_ZN11Archi_frame17Archi_applicationD1Ev"), nullptr);
}

TEST(module_load, the_module_refuses_a_short_table) {
    std::string error;
    auto module = host::loaded_module::load(VELMORAN_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    // Three null entries are too few to bind. Any error code will do, as long as it is not
    // NoError.
    EXPECT_NE(module->bind(std::vector<void*>(3, nullptr)), NoError);
}

TEST(module_load, loading_makes_no_host_call) {
    // The host state is shared by the whole process, so calls recorded by earlier tests must be
    // dropped before counting.
    host::state().reset();
    std::string error;
    auto module = host::loaded_module::load(VELMORAN_MODULE_PATH, error);
    ASSERT_TRUE(module) << error;
    module->bind(host::function_table());
    EXPECT_TRUE(host::state().calls().empty());
}

TEST(module_load, a_file_that_is_no_module_is_refused_with_a_reason) {
    std::string error;
    EXPECT_FALSE(host::loaded_module::load("/nonexistent/Velmoran Revisions.apx", error));
    EXPECT_NE(error.find("cannot load module"), std::string::npos) << error;
    // Cleared so that the second reason cannot be left over from the first. A path that cannot be
    // loaded and a file that is no add-on are told apart by their messages.
    error.clear();
    EXPECT_FALSE(host::loaded_module::load(VELMORAN_HOST_LIBRARY_FOR_TEST, error));
    EXPECT_NE(error.find("is not an add-on module"), std::string::npos) << error;
}

// Gives back the output and error lines together. The status is the raw one from pclose, not the
// exit code: callers compare it with 0 or take WEXITSTATUS, since exit 1 usually arrives as 256.
// If the pipe cannot be opened, the status keeps the caller's value and the output is empty.
std::string run(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 256> buffer{};
    // Reads to the end before closing the pipe; a line longer than 255 characters arrives in
    // pieces that are simply joined.
    while (fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    status = pclose(pipe);
    return output;
}

TEST(velmoran_host_cli, load_reports_the_entry_table) {
    int status = 0;
    std::string out =
        run(std::string("\"") + VELMORAN_HOST_PATH + "\" load \"" + VELMORAN_MODULE_PATH + "\"", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("entry table: version 0x000E0001, trailer 14000"), std::string::npos) << out;
}

TEST(velmoran_host_cli, runs_the_sample_session_and_saves_the_project) {
    // An array, not a pointer to a literal, because mkdtemp writes the folder's name over the X's.
    char home[] = "/tmp/session_XXXXXX";
    ASSERT_NE(::mkdtemp(home), nullptr);
    const std::string saved = std::string(home) + "/after.json";
    int status = 0;
    std::string out =
        run(std::string("\"") + VELMORAN_HOST_PATH + "\" --home " + home + " run " + VELMORAN_EXAMPLES +
                "/sample_project.json " + VELMORAN_EXAMPLES + "/sample_session.txt --save " + saved,
            status);
    EXPECT_EQ(status, 0) << out;
    for (const char* expected :
         {"loaded Velmoran Revisions", "> menu Velmoran/Revisions/Document Transmittal...",
          "> gdl ISSUE_LIST", "saved the project"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
    // The printed line alone does not prove the save, so the file itself is checked.
    EXPECT_EQ(::access(saved.c_str(), R_OK), 0);
    std::string cleanup = std::string("rm -rf ") + home;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

TEST(velmoran_host_cli, a_script_step_it_cannot_read_fails_the_session) {
    char home[] = "/tmp/session_XXXXXX";
    ASSERT_NE(::mkdtemp(home), nullptr);
    const std::string script = std::string(home) + "/bad.txt";
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // The first line is well formed and could fail only when played; the second cannot be read
        // at all. Which one is reported shows whether reading comes before playing.
        std::fputs("menu Velmoran/Revisions/No Such Item\nfrobnicate\n", f);
        std::fclose(f);
    }
    int status = 0;
    std::string out = run(std::string("\"") + VELMORAN_HOST_PATH + "\" --home " + home + " run " +
                              VELMORAN_EXAMPLES + "/sample_project.json " + script,
                          status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    // The bad line is found before the first step runs, so the menu step is never tried.
    EXPECT_EQ(out.find("no menu item 'Velmoran/Revisions/No Such Item'"), std::string::npos) << out;
    EXPECT_NE(out.find(":2: unknown step 'frobnicate'"), std::string::npos) << out;
    std::string cleanup = std::string("rm -rf ") + home;
    EXPECT_EQ(std::system(cleanup.c_str()), 0);
}

TEST(velmoran_host_cli, usage_errors_exit_with_2) {
    int status = 0;
    std::string out = run(std::string("\"") + VELMORAN_HOST_PATH + "\" frobnicate", status);
    // Exit 2 is kept for a wrong command line, apart from the 1 of a failed session.
    EXPECT_EQ(WEXITSTATUS(status), 2) << out;
    out = run(std::string("\"") + VELMORAN_HOST_PATH + "\" --help", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("usage: velmoran-host"), std::string::npos);
}

} // namespace
