// The teamwork merge through velmoran-host and the real module: another member's copy merged into the
// open project's add-on data by the module's merge handler, the refused changes shown in the Data
// Conflicts dialog, the merged register exported; a copy of a newer format taken as it is.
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
using test_support::file_content;

class merge_session_test : public test_support::session_folder_test {
protected:
    // Runs the script on the first member's copy; the output, with the exit status last.
    std::string run(const std::string& script) const {
        const std::string command =
            "\"" + std::string(VELMORAN_HOST_PATH) + "\" --home \"" + (folder / "home").string() +
            "\" run \"" + examples("teamwork_mine.json") + "\" \"" + write("session.txt", script) + "\" 2>&1";
        return test_support::command_output_and_exit(command);
    }

    static std::string examples(const std::string& name) {
        return std::string(VELMORAN_EXAMPLES) + "/" + name;
    }
};

TEST_F(merge_session_test, the_refused_changes_are_listed_and_the_allowed_ones_merged) {
    const std::string exported = (folder / "merged.xml").string();
    const std::string out = run("dialog 32419 print click 1\n"
                                "merge \"" +
                                examples("teamwork_theirs.json") +
                                "\"\n"
                                "file \"" +
                                exported +
                                "\" 0\n"
                                "menu Velmoran/Revisions/Export Data...\n");
    EXPECT_NE(out.find("dialog 32419 \"Amendry - Data Conflicts\""), std::string::npos) << out;
    EXPECT_NE(
        out.find(
            "1 |  | Unable to modified one or more fields in revision 'Door schedule revised'.  (selected)"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("2 |  | The drawn field cannot be altered from 'MK' to 'BO'. Cause: A team leader has "
                       "released this revision in a document transmittal."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the add-on merged the two copies of its data"), std::string::npos) << out;
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;

    const std::string xml = file_content(exported);
    std::size_t at = 0;
    // The shared revisions first, then the other member's, then this member's new one.
    for (const char* expected :
         {"<Description>Door schedule revised</Description>", "<Drawn>MK</Drawn>",
          "<Description>Window sizes and sills</Description>", "<Description>Roof drainage</Description>",
          "<Description>Stair handrail</Description>"}) {
        at = xml.find(expected, at);
        EXPECT_NE(at, std::string::npos) << expected << "\n" << xml;
        if (at == std::string::npos) break;
    }
}

TEST_F(merge_session_test, a_copy_of_a_newer_format_is_taken_unchanged) {
    std::string newer = file_content(examples("teamwork_theirs.json"));
    const std::string stored = "{\"module\": \"\", \"version\": 4,";
    const std::size_t at = newer.find(stored);
    ASSERT_NE(at, std::string::npos);
    newer.replace(at, stored.size(), "{\"module\": \"\", \"version\": 5,");
    const std::string saved = (folder / "saved.json").string();
    const std::string out = run("merge \"" + write("newer.json", newer) + "\"\nsave \"" + saved + "\"\n");
    EXPECT_NE(
        out.find("A team member has saved the Amendry information with a newer version of the Amendry."),
        std::string::npos)
        << out;
    EXPECT_EQ(out.find("dialog 32419"), std::string::npos) << out;
    // Saved as it came: the register, unchanged since, does not store over it.
    EXPECT_NE(file_content(saved).find("\"version\": 5"), std::string::npos);
}

} // namespace
