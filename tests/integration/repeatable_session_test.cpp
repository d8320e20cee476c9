// The demo's sessions as the demo plays them, twice: with one seed the two runs print the same bytes (the
// new clouds' and labels' GUIDs, the clock's times), so that they can be diffed; what the output tells of
// the exports, the data requests and a dialog's date is checked on the way.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

class repeatable_session_test : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("velmoran_repeat");
        folder = scratch->path();
        fs::create_directory_symlink(VELMORAN_EXAMPLES, folder / "examples");
    }
    void TearDown() override { scratch.reset(); }

    // The sessions from a fresh home and build folder each time, in the same place, so that the paths
    // they print are the same; `seed` is put before the command as written ("" for none).
    std::string play(const std::string& seed) const {
        for (const char* made : {"home", "build"}) {
            fs::remove_all(folder / made);
            fs::create_directories(folder / made);
        }
        std::string out;
        for (const auto& [project, session, summary] :
             {std::tuple{"cloud_labels_project.json", "cloud_labels_session.txt", ""},
              std::tuple{"cloud_labels_project.json", "cloud_link_session.txt", " --no-summary"},
              std::tuple{"story_project.json", "story_session.txt", ""}}) {
            const std::string command = "cd \"" + folder.string() + "\" && \"" + VELMORAN_HOST_PATH + "\" " +
                                        seed + " --home \"" + (folder / "home").string() +
                                        "\" run examples/" + project + " examples/" + session + summary +
                                        " 2>&1";
            out += test_support::command_output_and_exit(command) + "\n";
        }
        return out;
    }

    std::optional<test_support::temporary_folder> scratch;
    fs::path folder;
};

TEST_F(repeatable_session_test, one_seed_prints_the_same_bytes_twice) {
    const std::string first = play("--seed 49");
    EXPECT_EQ(first.find("exit 1"), std::string::npos) << first;
    EXPECT_EQ(play("--seed 49"), first);
    // The seed is what makes them alike: another seed or none gives other GUIDs.
    EXPECT_NE(play("--seed 50"), first);
    EXPECT_NE(play(""), play(""));
    // An environment setting does as the option does.
    const std::string from_environment = [&] {
        ::setenv("VELMORAN_HOST_SEED", "49", 1);
        std::string out = play("");
        ::unsetenv("VELMORAN_HOST_SEED");
        return out;
    }();
    EXPECT_EQ(from_environment, first);

    // The clock of a seeded run stands at one moment, and a dialog's date item shows its day.
    EXPECT_NE(first.find("\n  14 date 2026-12-27\n"), std::string::npos) << first;
    // The project is summarised by its first session only.
    const std::string opened = "opened examples/cloud_labels_project.json";
    const std::size_t second_opening = first.find(opened, first.find(opened) + 1);
    ASSERT_NE(second_opening, std::string::npos) << first;
    const std::string second = first.substr(second_opening);
    EXPECT_EQ(second.rfind("opened examples/cloud_labels_project.json\nloaded Velmoran Revisions\n", 0), 0u)
        << second.substr(0, 400);
    EXPECT_NE(first.find("opened examples/cloud_labels_project.json\n9 databases"), std::string::npos)
        << first.substr(0, 400);

    // Each export tells the file it wrote and its size; each table its request and size.
    for (const char* file :
         {"story_register_general.xml", "story_register_access.xml", "story_register_workbook.xml"}) {
        const fs::path written = folder / "build" / file;
        const std::string line =
            "  wrote " + written.string() + " (" + std::to_string(fs::file_size(written)) + " bytes)\n";
        EXPECT_NE(first.find(line), std::string::npos) << line << first;
    }
    EXPECT_NE(
        first.find(
            " |\n  (ISSUE_LIST: 1 row, 7 columns: code, description, creator, date, day, month, year)\n"),
        std::string::npos)
        << first;
}

} // namespace
