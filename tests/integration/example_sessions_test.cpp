// Every session the demo plays runs through to its end as written: each dialog it meets is one it
// answers, each action it asks for can be done, and the host ends it with status 0. A session that no
// longer matches the dialogs it meets (a question that now comes first, a tree item that moved) would
// otherwise only show as a quieter demo.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

struct example_session {
    const char* session;
    const char* project;
};

void PrintTo(const example_session& example, std::ostream* out) {
    *out << example.session;
}

class example_sessions_test : public ::testing::TestWithParam<example_session> {
protected:
    void SetUp() override {
        scratch.emplace("velmoran_examples");
        folder = scratch->path();
        // The sessions' paths are relative to a checkout: its examples and its build folder.
        fs::create_directories(folder / "home");
        fs::create_directories(folder / "build");
        fs::create_directory_symlink(VELMORAN_EXAMPLES, folder / "examples");
    }
    void TearDown() override { scratch.reset(); }

    // The session's output, with its exit status last.
    std::string play(const example_session& example) const {
        const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                    "\" --home \"" + (folder / "home").string() + "\" run examples/" +
                                    example.project + " examples/" + example.session + " 2>&1";
        return test_support::command_output_and_exit(command);
    }

    std::optional<test_support::temporary_folder> scratch;
    fs::path folder;
};

TEST_P(example_sessions_test, plays_to_its_end_with_every_dialog_answered) {
    const std::string out = play(GetParam());
    EXPECT_EQ(out.find("not answered"), std::string::npos) << out;
    EXPECT_EQ(out.find("could not be done"), std::string::npos) << out;
    EXPECT_EQ(out.find("velmoran-host:"), std::string::npos) << out;
    EXPECT_TRUE(out.size() >= 6 && out.compare(out.size() - 6, 6, "exit 0") == 0) << out;
}

INSTANTIATE_TEST_SUITE_P(
    demo, example_sessions_test,
    ::testing::Values(example_session{"sample_session.txt", "sample_project.json"},
                      example_session{"amendry_session.txt", "sample_project.json"},
                      example_session{"cloud_session.txt", "sample_project.json"},
                      example_session{"cloud_labels_session.txt", "cloud_labels_project.json"},
                      example_session{"cloud_link_session.txt", "cloud_labels_project.json"},
                      example_session{"storage_session.txt", "sample_project.json"},
                      example_session{"merge_session.txt", "teamwork_mine.json"},
                      example_session{"master_layout_session.txt", "master_layout_project.json"},
                      example_session{"transmittal_session.txt", "transmittal_project.json"},
                      example_session{"palette_session.txt", "sample_project.json"},
                      example_session{"story_session.txt", "story_project.json"}),
    [](const ::testing::TestParamInfo<example_session>& info) {
        std::string name = info.param.session;
        return name.substr(0, name.find('.'));
    });

} // namespace
