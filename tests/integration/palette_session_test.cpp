// The palette session of the examples through velmoran-host and the real module: the Amendry palette
// shown from its menu item, read, a revision assigned to the layout in front, and hidden again; then a
// palette step with no palette open fails the session with its line.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::between;

class palette_session : public test_support::session_folder_test {
protected:
    // Runs the script on the sample project; the output with the error lines, and the exit status.
    std::string run(const std::string& script, int& exit_status) const {
        const std::string command = "\"" + std::string(VELMORAN_HOST_PATH) + "\" --home \"" +
                                    (folder / "home").string() + "\" run \"" + VELMORAN_EXAMPLES +
                                    "/sample_project.json\" \"" + script + "\" 2>&1";
        return test_support::command_output(command, exit_status);
    }
};

TEST_F(palette_session, the_palette_lists_the_register_and_assigns_a_revision_that_the_register_keeps) {
    int status = -1;
    const std::string out = run(std::string(VELMORAN_EXAMPLES) + "/palette_session.txt", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("velmoran-host:"), std::string::npos) << "no step failed or went unanswered\n" << out;

    // Before: nothing on the layout, the one revision among the others.
    const std::string before = between(out, "The lower page lists", "The user assigns");
    EXPECT_NE(before.find("  4 tree\n      1 Initial issue\n  8 \"Other Revisions:\"\n"), std::string::npos)
        << out;
    EXPECT_NE(before.find("  9 tree\n      1 Initial issue\n        2 Door schedule revised\n"),
              std::string::npos)
        << out;
    // After: the revision moved to the assigned list, and the upper page shows it for editing.
    const std::string after = between(out, "The user assigns", "The register lists");
    EXPECT_NE(after.find("  4 tree\n      1 Initial issue\n        2 Door schedule revised  (selected)\n"),
              std::string::npos)
        << out;
    EXPECT_NE(after.find("  9 tree\n      1 Initial issue\ndialog 32416"), std::string::npos) << out;
    EXPECT_NE(after.find("  2 edit \"Door schedule revised\"\n"), std::string::npos) << out;
    EXPECT_NE(after.find("  8 edit \"MK\"\n"), std::string::npos) << out;
    // The register answers the layout's revisions with it.
    const std::string kept = between(out, "> gdl LAYOUT_REVISIONS", "The user hides");
    EXPECT_NE(kept.find("| A | Door schedule revised |  | MK | JS | 2010-01-01 |"), std::string::npos) << out;
}

TEST_F(palette_session, a_palette_step_fails_its_line_while_no_palette_is_open_or_shown) {
    const fs::path script = folder / "steps.txt";
    std::ofstream(script) << "palette 32415 print\n"
                             "window \"Ground Floor Plan\"\n"
                             "menu Window/Palettes/Amendry\n"
                             "window \"Floor Plan\"\n"
                             "event 0x80000\n"
                             "palette 32415 click 2\n"
                             "window \"Ground Floor Plan\"\n"
                             "event 0x80000\n"
                             "palette 32415 click 99\n"
                             "menu Window/Palettes/Amendry\n"
                             "palette 32415 print\n";
    int status = -1;
    const std::string out = run(script.string(), status);
    EXPECT_EQ(status, 1) << out;
    const std::string at = "velmoran-host: " + script.string() + ":";
    EXPECT_NE(out.find(at + "1: no palette 32415 is open\n"), std::string::npos) << out;
    EXPECT_NE(out.find(at + "6: the palette 32415 is hidden\n"), std::string::npos) << out;
    EXPECT_NE(out.find("dialog 32415: step 1 (click item 99) could not be done\n"), std::string::npos) << out;
    EXPECT_NE(out.find(at + "9: the palette 32415 did not take every action\n"), std::string::npos) << out;
    EXPECT_NE(out.find(at + "11: no palette 32415 is open\n"), std::string::npos)
        << "hidden by its menu item\n"
        << out;
}

} // namespace
