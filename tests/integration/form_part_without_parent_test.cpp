// A transmittal form library part without a parent subtype, through velmoran-host and the real module:
// the register is initialised on it, saved and reopened, and is found whole. Such a part is an object;
// classified as anything else, the form cannot be written and the register is gone after the reopen.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::between;
using test_support::file_content;

// Blanks the parent of the form part in the transmittal example, plays a scripted session on that
// project in a scratch folder, then checks the printed output and the saved file. The host runs as
// a separate process, so the project and script go in as files and the results come back as
// captured text and saved.json. The same issue row is looked for before the save and after the
// reopen, which shows that it came back from the file.
TEST(form_part_without_parent, initialised_saved_and_reopened_the_register_is_whole) {
    const test_support::temporary_folder scratch("velmoran_form_parent");
    const std::filesystem::path folder = scratch.path();
    fs::create_directories(folder / "home");

    nlohmann::json project =
        nlohmann::json::parse(file_content(fs::path(VELMORAN_EXAMPLES) / "transmittal_project.json"));
    bool changed = false;
    for (nlohmann::json& part : project.at("library_parts"))
        if (part.at("name") == "Velmoran Transmittal Form") {
            part["parent"] = "";
            changed = true;
        }
    // Without a matching part the session would run on the unchanged example and prove nothing
    // about a missing parent.
    ASSERT_TRUE(changed) << "the example has the form part";
    std::ofstream(folder / "project.json") << project.dump(1);
    // The dialog's answers stand before the menu command that opens it; its two texts are the ones
    // expected later in the issue row.
    std::ofstream(folder / "session.txt") << "dialog 32411 text 7 \"For tender\" text 10 AQ click 1\n"
                                             "menu Velmoran/Revisions/Initialize Velmoran Revisions...\n"
                                             "gdl ISSUE_LIST\n"
                                             "save saved.json\n"
                                             "reopen saved.json\n"
                                             "print Reopened.\n"
                                             "gdl ISSUE_LIST\n";

    // The relative names here and in the script, saved.json among them, resolve in the scratch
    // folder because of the cd.
    const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                "\" --home home run project.json session.txt 2>&1";
    int status = -1;
    const std::string out = test_support::command_output(command, status);
    ASSERT_EQ(status, 0) << out;

    EXPECT_EQ(out.find("could not be written"), std::string::npos) << out;
    EXPECT_NE(out.find("worksheet 12 \"Transmittal Form\": 1 element (object 1)"), std::string::npos) << out;
    const std::string row = "| A | For tender | AQ |";
    EXPECT_NE(between(out, "> gdl ISSUE_LIST", "> save").find(row), std::string::npos) << out;
    const std::size_t reopened = out.find("Reopened.");
    ASSERT_NE(reopened, std::string::npos) << out;
    // The search starts at the printed marker, since the row listed before the save would
    // otherwise match.
    EXPECT_NE(out.find(row, reopened), std::string::npos) << "the register after the reopen\n" << out;
    const std::string saved = file_content(folder / "saved.json");
    EXPECT_NE(saved.find("\"user_data\""), std::string::npos) << "the form holds its half";
    EXPECT_NE(saved.find("\"module_data\""), std::string::npos);
}

} // namespace
