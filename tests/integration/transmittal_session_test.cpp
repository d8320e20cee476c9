// The transmittal session of the examples through velmoran-host and the real module: a project without
// a register initialised, one transmittal of two layouts to one recipient with two copies, saved and
// reopened, then rolled back in the history; the register's records and the form object's stamps
// checked after each step.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::between;
using test_support::file_content;

TEST(transmittal_session, initialise_transmit_reopen_and_roll_back) {
    const test_support::temporary_folder scratch("velmoran_transmittal");
    const std::filesystem::path folder = scratch.path();
    fs::create_directories(folder / "home");
    const std::string examples = VELMORAN_EXAMPLES;
    const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                "\" --home \"" + (folder / "home").string() + "\" run \"" + examples +
                                "/transmittal_project.json\" \"" + examples +
                                "/transmittal_session.txt\" 2>&1";
    int status = -1;
    const std::string out = test_support::command_output(command, status);
    ASSERT_EQ(status, 0) << out;

    // The initial issue the set-up asked for.
    EXPECT_NE(between(out, "> gdl ISSUE_LIST", ">").find("| A | For tender | AQ |"), std::string::npos)
        << out;
    // The transmittal: both layouts at code A, Smith with two copies; the same after reopening.
    const std::string released = between(out, "Smith with two copies", "save ");
    EXPECT_NE(released.find("| Ground Floor Plan |  |  | Custom |  |  |  | A |"), std::string::npos) << out;
    EXPECT_NE(released.find("| Site Plan |  |  | Custom |  |  |  | A |"), std::string::npos) << out;
    EXPECT_NE(released.find("| Smith | 2 |"), std::string::npos) << out;
    const std::string reopened = between(out, "After saving and reopening", "The history");
    EXPECT_NE(reopened.find("| Smith | 2 |"), std::string::npos) << out;
    // The form placed in its own worksheet, stamped.
    EXPECT_NE(out.find("worksheet 12 \"Transmittal Form\": 1 element (object 1)"), std::string::npos) << out;
    EXPECT_NE(out.find("update = true, modifiedID = 0, modifiedBy = \"\", modifiedTime = \"2"),
              std::string::npos)
        << out;
    // Rolled back: no layout code and no copies any more.
    const std::string rolled_back = between(out, "The history rolls", "save ");
    EXPECT_NE(rolled_back.find("| Site Plan |  |  | Custom |  |  |  |\n"), std::string::npos) << out;
    EXPECT_NE(rolled_back.find("| Smith |\n"), std::string::npos) << out;

    // Both files carry the register in its two halves.
    for (const char* name : {"transmittal_project_released.json", "transmittal_project_rolled_back.json"}) {
        const std::string saved = file_content(folder / name);
        EXPECT_NE(saved.find("\"user_data\""), std::string::npos) << name;
        EXPECT_NE(saved.find("\"module_data\""), std::string::npos) << name;
    }
}

} // namespace
