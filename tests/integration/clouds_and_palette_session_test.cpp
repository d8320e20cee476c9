// Through velmoran-host and the real module: a rebuild of the cloud labels in teamwork, where another
// member holds a label, tells the user once (the rebuild's own note; the dialog that started it says
// nothing); and the Amendry palette closed with its close box stays closed when a project is opened
// again, while one left open comes back.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::between;
using test_support::count_of;

constexpr const char* label_part =
    "{B8EC3D29-D518-42F7-88E5-9AC69AAD3549}-{104727B6-F5AB-4163-8BCB-C1C8A8F04A4A}";
constexpr const char* manager_note =
    "\"Some labels are reserved by other team members and were not updated.\"";
constexpr const char* reserved_words = "reserved by other team members";
// The rebuild dialog's choice (all layouts, with external drawings) and the accepted label settings.
constexpr const char* rebuild_steps = "window \"Floor Plan\"\n"
                                      "dialog 32434 click 6 click 7 click 1\n"
                                      "input 0 0\n"
                                      "menu Velmoran/Revisions/Rebuild Revision Cloud Labels...\n";

class clouds_and_palette_session : public test_support::session_folder_test {
protected:
    // Plays the steps on the project; the output with the error lines.
    std::string run(const std::string& project, const std::string& steps, int& exit_status) const {
        const fs::path script = folder / "steps.txt";
        std::ofstream(script) << steps;
        const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                    "\" --home \"" + (folder / "home").string() + "\" run \"" + project +
                                    "\" \"" + script.string() + "\" 2>&1";
        return test_support::command_output(command, exit_status);
    }
};

TEST_F(clouds_and_palette_session, labels_another_member_holds_are_told_once_by_the_rebuild) {
    int status = -1;
    std::string out = run("examples/cloud_labels_project.json",
                          std::string("menu Velmoran/Revisions/Initialize Velmoran Revisions...\n") +
                              rebuild_steps + "save build/labelled.json\n",
                          status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(count_of(out, reserved_words), 0u) << "alone, nobody holds a label\n" << out;

    // The project shared: Ben works on it, and Ada holds one of the labels of the Ground Floor Plan.
    nlohmann::json project;
    {
        std::ifstream in(folder / "build/labelled.json");
        project = nlohmann::json::parse(in);
    }
    project["teamwork"] = {{"shared", true},
                           {"path", "\\\\server\\projects\\labels.pla"},
                           {"available", true},
                           {"online", true},
                           {"current_user", 2},
                           {"members",
                            {{{"name", "Ada Quist"}, {"user_id", 1}, {"connected", true}},
                             {{"name", "Ben Okafor"}, {"user_id", 2}, {"connected", true}}}}};
    std::string held;
    for (auto& database : project["databases"])
        if (database.value("name", "") == "Ground Floor Plan")
            for (auto& element : database["elements"])
                if (held.empty() && element.value("library_part", "") == label_part) {
                    element["reserved_by"] = 1;
                    held = element["guid"].get<std::string>();
                }
    ASSERT_FALSE(held.empty()) << "the first rebuild labelled the Ground Floor Plan";
    std::ofstream(folder / "build/held.json") << project.dump();

    out = run("build/held.json", std::string(rebuild_steps) + "print The labels:\nlabels\n", status);
    ASSERT_EQ(status, 0) << out;
    const std::string rebuilt = between(out, "> menu Velmoran/Revisions/Rebuild", "The labels:");
    EXPECT_EQ(count_of(rebuilt, "  alert "), 1u) << rebuilt;
    EXPECT_EQ(count_of(rebuilt, manager_note), 1u) << rebuilt;
    EXPECT_EQ(count_of(rebuilt, reserved_words), 1u) << "one alert, not one more from the dialog\n"
                                                     << rebuilt;
    // The held label is still there, as it was.
    EXPECT_NE(between(out, "The labels:", "layout 'Sections'").find("label " + held + ":"), std::string::npos)
        << out;
}

// A second rebuild stores every label again (change, store, read back, store): each keeps the parameters,
// array values and all, that the first gave it.
TEST_F(clouds_and_palette_session, a_second_rebuild_stores_the_labels_as_the_first_left_them) {
    int status = -1;
    const std::string out = run(
        "examples/cloud_labels_project.json",
        std::string("menu Velmoran/Revisions/Initialize Velmoran Revisions...\n") + rebuild_steps +
            "save build/first.json\n" + "window \"Floor Plan\"\n" + "dialog 32434 click 6 click 7 click 1\n" +
            "menu Velmoran/Revisions/Rebuild Revision Cloud Labels...\n" + "save build/second.json\n",
        status);
    ASSERT_EQ(status, 0) << out;
    const auto labels_of = [&](const char* file) {
        std::ifstream in(folder / "build" / file);
        const nlohmann::json project = nlohmann::json::parse(in);
        std::map<std::string, nlohmann::json> labels;
        for (const auto& database : project["databases"])
            for (const auto& element : database["elements"])
                if (element.value("library_part", "") == label_part)
                    labels[element["guid"].get<std::string>()] = element["parameters"];
        return labels;
    };
    const std::map<std::string, nlohmann::json> first = labels_of("first.json");
    const std::map<std::string, nlohmann::json> second = labels_of("second.json");
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), first.size()) << "the same labels, none made anew";
    for (const auto& [guid, parameters] : first) {
        SCOPED_TRACE(guid);
        ASSERT_EQ(second.count(guid), 1u);
        EXPECT_FALSE(parameters.empty());
        EXPECT_EQ(second.at(guid), parameters);
    }
}

TEST_F(clouds_and_palette_session, the_close_box_keeps_the_palette_closed_at_the_next_opening) {
    const std::string reopen = "event close\n"
                               "event open\n"
                               "window \"Ground Floor Plan\"\n"
                               "event 0x80000\n";
    int status = -1;
    const std::string out = run(std::string(VELMORAN_EXAMPLES) + "/sample_project.json",
                                "window \"Ground Floor Plan\"\n"
                                "menu Window/Palettes/Amendry\n" +
                                    reopen +
                                    "print Left open, it came back:\n"
                                    "palette 32415 print\n"
                                    "palette 32415 close\n" +
                                    reopen +
                                    "print Closed with its close box:\n"
                                    "palette 32415 print\n",
                                status);
    EXPECT_EQ(status, 1) << out;
    const std::string failed = "velmoran-host: " + (folder / "steps.txt").string() + ":";
    EXPECT_EQ(count_of(out, failed), 1u) << out;
    EXPECT_NE(out.find(failed + "15: no palette 32415 is open\n"), std::string::npos) << out;
    EXPECT_NE(between(out, "Left open, it came back:", "> palette 32415\n> event")
                  .find("dialog 32415 \"Revisions\""),
              std::string::npos)
        << out;
}

} // namespace
