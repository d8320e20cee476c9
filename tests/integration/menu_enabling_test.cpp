// The module's menus as a user meets them in the stand-in host: on a project without a register only
// "Initialize Velmoran Revisions..." can be chosen, on one with a register everything but it; a disabled
// item is refused with one line and a failed step, and the steps after it still run.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;

struct menu_item {
    const char* path;
    bool without_register;
    bool with_register;
};

const std::vector<menu_item>& menu_items() {
    static const std::vector<menu_item> items = {
        {"Velmoran/Revisions/Initialize Velmoran Revisions...", true, false},
        {"Velmoran/Revisions/Amendry...", false, true},
        {"Velmoran/Revisions/Document Transmittal...", false, true},
        {"Velmoran/Revisions/Transmittal History...", false, true},
        {"Velmoran/Revisions/Update Transmittal Form", false, true},
        {"Velmoran/Revisions/Rebuild Revision Cloud Labels...", false, true},
        {"Velmoran/Revisions/Annotate Layout Name...", false, true},
        {"Velmoran/Revisions/Archive Revision Information", false, true},
        {"Velmoran/Revisions/Export Data...", false, true},
        {"Window/Palettes/Amendry", true, true},
    };
    return items;
}

class menu_enabling : public test_support::session_folder_test {
protected:
    // Chooses every item once, each answered by nothing (its dialogs are cancelled); the output with the
    // host's error lines.
    std::string choose_every_item(const std::string& project, int& status) const {
        const fs::path script = folder / "menus.txt";
        {
            std::ofstream out(script);
            for (const menu_item& item : menu_items())
                out << "menu " << item.path << "\n";
            out << "print done\n";
        }
        const std::string command = "\"" + std::string(VELMORAN_HOST_PATH) + "\" --home \"" +
                                    (folder / "home").string() + "\" run \"" +
                                    std::string(VELMORAN_EXAMPLES) + "/" + project + "\" \"" +
                                    script.string() + "\" 2>&1";
        return test_support::command_output(command, status);
    }

    static void expect_enabling(const std::string& out, bool with_register) {
        for (const menu_item& item : menu_items()) {
            SCOPED_TRACE(item.path);
            const bool enabled = with_register ? item.with_register : item.without_register;
            const std::string refused = "menu item '" + std::string(item.path) + "' is disabled";
            const std::string chosen = "> menu " + std::string(item.path) + "\n";
            EXPECT_EQ(out.find(refused) != std::string::npos, !enabled) << out;
            EXPECT_EQ(out.find(chosen) != std::string::npos, enabled) << out;
        }
        EXPECT_NE(out.find("\ndone\n"), std::string::npos) << "the steps after a refused one run\n" << out;
    }
};

TEST_F(menu_enabling, without_a_register_only_the_set_up_is_offered) {
    int status = -1;
    const std::string out = choose_every_item("transmittal_project.json", status);
    expect_enabling(out, false);
    EXPECT_EQ(status, 1) << "a refused item is a failed step";
}

TEST_F(menu_enabling, with_a_register_everything_but_the_set_up_is_offered) {
    int status = -1;
    const std::string out = choose_every_item("sample_project.json", status);
    expect_enabling(out, true);
    EXPECT_EQ(status, 1);
}

} // namespace
