// A register that is not initialised (module data of version 3, as the cloud-labels sample project
// holds) through velmoran-host and the real module: what would change it is refused with the alert,
// so nothing is made that the project would not store. A cloud drawn with the cloud tool is removed
// and no revision is added; the Amendry palette does not open. Once the register is initialised, the
// example session links a cloud to a new revision that stays after a save and reopen.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::between;
using test_support::count_of;

constexpr const char* refusal = "The revision register of this project is not initialised: a change made "
                                "here would not be stored with the project.";
constexpr const char* advice = "Choose Velmoran > Revisions > Initialize Velmoran Revisions... first";
// The revisions the sample project's two clouds name.
const std::set<std::string> stored_revisions = {"5a0c1e2f-3b4d-4e5f-8a6b-7c8d9e0f1a2b",
                                                "5a0c1e2f-3b4d-4e5f-8a6b-7c8d9e0f1a2c"};

nlohmann::json read_json(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The "revisionGuid" of every element of the project that has one (the revision clouds).
std::vector<std::string> cloud_revisions(const nlohmann::json& project) {
    std::vector<std::string> found;
    for (const auto& database : project["databases"])
        for (const auto& element : database["elements"])
            if (element.contains("parameters"))
                for (const auto& parameter : element["parameters"])
                    if (parameter["name"] == "revisionGuid") found.push_back(parameter["value"]);
    return found;
}

class uninitialised_register : public test_support::session_folder_test {
protected:
    // Plays the script on the cloud-labels sample project; the output with the error lines.
    std::string run(const std::string& script, int& exit_status) const {
        const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                    "\" --home \"" + (folder / "home").string() +
                                    "\" run examples/cloud_labels_project.json \"" + script + "\" 2>&1";
        return test_support::command_output(command, exit_status);
    }
    std::string write_script(const std::string& text) const {
        const fs::path script = folder / "steps.txt";
        std::ofstream(script) << text;
        return script.string();
    }
};

TEST_F(uninitialised_register, a_new_cloud_is_refused_and_neither_the_cloud_nor_the_register_changes) {
    // Were the dialog to open, its answer would link the cloud to a new revision.
    const std::string script = write_script("alert 1\n"
                                            "dialog 32431 page 1 1 text 2 \"Stair moved\" page 0 0 click 4\n"
                                            "tool QTCL 2 2 5 2 5 4 2 4\n"
                                            "print The clouds:\n"
                                            "clouds\n"
                                            "print The register:\n"
                                            "gdl ISSUE_LIST\n"
                                            "save build/refused.json\n");
    int status = -1;
    const std::string out = run(script, status);
    // The answer held ready for the link dialog is left unused, which fails the session.
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("steps.txt:2: dialog 32431 did not open at line 3; its answer is unused"),
              std::string::npos)
        << out;
    const std::string drawn = between(out, "> tool QTCL", "The clouds:");
    EXPECT_NE(drawn.find(refusal), std::string::npos) << out;
    EXPECT_NE(drawn.find(advice), std::string::npos) << out;
    EXPECT_EQ(drawn.find("\ndialog 32431"), std::string::npos) << "the link dialog did not open\n" << out;

    // Each layout that shows the plan still shows its two clouds, and the register its one issue (its
    // revisions are those stored: the saved module data below is the original's).
    const std::string clouds = between(out, "The clouds:", "The register:");
    EXPECT_EQ(count_of(clouds, "    cloud "), 4u) << out;
    const std::string listed = between(out, "The register:", "> save");
    EXPECT_NE(listed.find("  | A | Initial issue | Velmoran | 2024-03-09 |"), std::string::npos) << out;
    EXPECT_EQ(out.find("Stair moved\n"), std::string::npos) << out;

    // The saved project: no new cloud, no cloud naming a revision the register lacks, the register's
    // stored bytes as they were.
    const nlohmann::json original = read_json(folder / "examples" / "cloud_labels_project.json");
    const nlohmann::json saved = read_json(folder / "build" / "refused.json");
    const std::vector<std::string> revisions = cloud_revisions(saved);
    EXPECT_EQ(revisions.size(), cloud_revisions(original).size());
    for (const std::string& revision : revisions)
        EXPECT_EQ(stored_revisions.count(revision), 1u) << revision;
    EXPECT_EQ(saved["module_data"], original["module_data"]);
}

TEST_F(uninitialised_register, the_amendry_palette_does_not_open_until_the_register_is_initialised) {
    const std::string script = write_script("window \"Ground Floor Plan\"\n"
                                            "alert 1\n"
                                            "menu Window/Palettes/Amendry\n"
                                            "palette 32415 print\n"
                                            "menu Velmoran/Revisions/Initialize Velmoran Revisions...\n"
                                            "window \"Ground Floor Plan\"\n"
                                            "menu Window/Palettes/Amendry\n"
                                            "palette 32415 page 3 1 print\n");
    int status = -1;
    const std::string out = run(script, status);
    EXPECT_EQ(status, 1) << "the palette step over the refused palette fails\n" << out;
    const std::string refused = between(out, "> menu Window/Palettes/Amendry", "> menu Velmoran");
    EXPECT_NE(refused.find(refusal), std::string::npos) << out;
    EXPECT_NE(out.find("steps.txt:4: no palette 32415 is open\n"), std::string::npos) << out;
    EXPECT_EQ(count_of(out, refusal), 1u) << "initialised, it opens without a word\n" << out;
    const std::string opened = out.substr(out.find("> menu Velmoran"));
    EXPECT_NE(
        opened.find(
            "  9 tree\n      1 Initial issue\n        2 Door schedule revised\n        3 Stair widened\n"),
        std::string::npos)
        << out;
}

TEST_F(uninitialised_register,
       the_example_session_links_a_cloud_once_initialised_and_the_revision_is_stored) {
    int status = -1;
    const std::string out = run("examples/cloud_link_session.txt", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.find("velmoran-host:"), std::string::npos) << out;
    const std::string first = between(out, "> tool QTCL", "The user initialises");
    EXPECT_NE(first.find(refusal), std::string::npos) << out;
    EXPECT_EQ(first.find("dialog 32431"), std::string::npos) << out;

    // The second cloud opens the dialog; its new revision is the only one the clouds did not name before.
    const std::string second = between(out, "The user initialises", "The labels after");
    EXPECT_NE(second.find("dialog 32431 \"Revision Cloud\""), std::string::npos) << out;
    const nlohmann::json saved = read_json(folder / "build" / "cloud_link_project_saved.json");
    std::set<std::string> added;
    for (const std::string& revision : cloud_revisions(saved))
        if (stored_revisions.count(revision) == 0) added.insert(revision);
    ASSERT_EQ(added.size(), 1u) << out;
    const std::string revision = *added.begin();
    EXPECT_EQ(count_of(between(out, "The labels after", "Saved and reopened"), "revision " + revision), 2u)
        << "labelled on both layouts that show the plan\n"
        << out;

    // Reopened, the register still has it: the layout lists it beside the two the other clouds name.
    const std::string reopened = out.substr(out.find("> reopen"));
    EXPECT_NE(reopened.find("| A | Door schedule revised |"), std::string::npos) << out;
    EXPECT_NE(reopened.find("| B | Stair widened |"), std::string::npos) << out;
    EXPECT_NE(reopened.find("| C | Stair moved |"), std::string::npos) << out;
}

} // namespace
