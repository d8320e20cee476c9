// The whole story of the examples (story_session.txt on story_project.json) through velmoran-host and the
// real module, played in pieces: after each of its numbered steps the register is read through the
// dialogs and the GDL extension, the project saved, opened again and read once more, which must give
// the same answers; the saved project's stored bytes and, once made, the exported files are checked too.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_content;

// What the register answers, each part after a "-- NAME" line: the revisions the main dialog lists
// (left with Cancel), the issues, the revisions of each layout, the releases, the recipients, the labels.
const char* const probe = "print -- revisions\n"
                          "dialog 32400 page 4 1 print page 0 0 click 2\n"
                          "menu Velmoran/Revisions/Amendry...\n"
                          "print -- issues\n"
                          "gdl ISSUE_LIST\n"
                          "print -- Site Plan\n"
                          "gdl LAYOUT_REVISIONS 10 \"\" \"Site Plan\"\n"
                          "print -- Ground Floor Plan\n"
                          "gdl LAYOUT_REVISIONS 11 \"\" \"Ground Floor Plan\"\n"
                          "print -- Sections\n"
                          "gdl LAYOUT_REVISIONS 12 \"\" \"Sections\"\n"
                          "print -- releases\n"
                          "gdl RELEASE_LAYOUTS_ALL\n"
                          "gdl RELEASE_REASONS_ALL\n"
                          "gdl RELEASE_FORMATS_ALL\n"
                          "print -- recipients\n"
                          "gdl RELEASE_RECIPIENTS_ALL\n"
                          "print -- labels\n"
                          "labels\n"
                          "print -- end\n";

// The text from the line "-- NAME" to the next such line.
std::string part(const std::string& text, const std::string& name) {
    const std::size_t start = text.find("-- " + name + "\n");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find("\n-- ", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The probe's answers after the marker line.
std::string answers(const std::string& out, const std::string& marker) {
    const std::size_t at = out.find(marker);
    if (at == std::string::npos) return {};
    const std::size_t start = out.find("-- revisions\n", at);
    const std::size_t end = out.find("-- end\n", at);
    if (start == std::string::npos || end == std::string::npos) return {};
    return out.substr(start, end - start);
}

// A fact of the register that holds from one step of the story to another (0: to its end). The parts
// "module data" and "form data" are the saved project's two stored halves.
struct fact {
    int from;
    int to;
    const char* part;
    const char* text;
};

const fact facts[] = {
    {1, 0, "issues", "| A | For tender | AQ |"},
    {1, 0, "form data", "For tender"},
    {2, 0, "revisions", "Door moved"},
    {2, 0, "revisions", "Stair widened"},
    {2, 0, "Site Plan", "| Door moved |  | AQ |"},
    {2, 0, "Ground Floor Plan", "| A | Door moved |  | AQ |"},
    {2, 0, "Ground Floor Plan", "| B | Stair widened |  | AQ |"},
    {2, 8, "Sections", "(no rows)"},
    {2, 0, "module data", "Door moved"},
    {2, 0, "module data", "Stair widened"},
    {3, 0, "revisions", "Window sill raised"},
    {3, 0, "module data", "Window sill raised"},
    {4, 0, "Site Plan", "| C | Boundary fence moved |  | JS | AB |"},
    {4, 0, "labels", "external"},
    {4, 0, "module data", "Boundary fence moved"},
    {5, 0, "recipients", "| Jones | 1 |"},
    {5, 0, "recipients", "| Smith | 2 |"},
    {5, 0, "releases", "| Site Plan |  |  | Custom | 1:200 |  |  | C |"},
    {5, 0, "releases", "| Ground Floor Plan |  |  | Custom | 1:100 |  |  | C |"},
    {5, 0, "releases", "> gdl RELEASE_REASONS_ALL\n  | C |"},
    {5, 0, "releases", "> gdl RELEASE_FORMATS_ALL\n  | P |"},
    {5, 0, "form data", "Smith"},
    {5, 0, "form data", "Jones"},
    {9, 0, "revisions", "Handrail added"},
    {9, 0, "revisions", "Roof drainage"},
    {9, 0, "Ground Floor Plan", "| D | Handrail added |  | AQ |"},
    {9, 0, "Sections", "| A | Roof drainage |  | BO |"},
    {9, 0, "module data", "Handrail added"},
    {9, 0, "module data", "Roof drainage"},
};

class story_test : public test_support::session_folder_test {
protected:
    void SetUp() override {
        session_folder_test::SetUp();
        std::istringstream lines(file_content(folder / "examples" / "story_session.txt"));
        for (std::string line; std::getline(lines, line);)
            story.push_back(line);
    }

    // The story's lines up to the start of the step after `step`; all of them after the last step.
    std::string story_to(int step) const {
        const std::string next = "print " + std::to_string(step + 1) + ". ";
        std::string script;
        for (const std::string& line : story) {
            if (line.rfind(next, 0) == 0) break;
            script += line + "\n";
        }
        return script;
    }

    bool has_step(int step) const {
        const std::string start = "print " + std::to_string(step) + ". ";
        for (const std::string& line : story)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    // Plays the script on the story's project in a fresh build folder; the output, with the exit
    // status last.
    std::string run(const std::string& script) const {
        std::error_code ignored;
        fs::remove_all(folder / "build", ignored);
        fs::create_directories(folder / "build");
        std::ofstream(folder / "session.txt", std::ios::binary) << script;
        const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                    "\" --home \"" + (folder / "home").string() +
                                    "\" run examples/story_project.json session.txt 2>&1";
        return test_support::command_output_and_exit(command);
    }

    // The two stored halves of a saved project: its module data and the form object's user data.
    static void stored_halves(const fs::path& file, std::string& module_data, std::string& form_data) {
        const nlohmann::json project = nlohmann::json::parse(file_content(file));
        for (const auto& data : project.value("module_data", nlohmann::json::array()))
            if (data.value("module", "") == "")
                module_data = test_support::base64_decoded(data.value("data", ""));
        for (const auto& database : project.at("databases"))
            for (const auto& element : database.value("elements", nlohmann::json::array()))
                if (element.contains("user_data"))
                    form_data = test_support::base64_decoded(element.at("user_data").value("data", ""));
    }

    // The three exports of the story's register: each a whole, well-formed document that holds the
    // revisions and recipients made before the export.
    void expect_whole_exports() const {
        struct document {
            const char* file;
            const char* last;
        };
        for (const document& d : {document{"story_register_general.xml", "</Folioset>"},
                                  document{"story_register_access.xml", "</root>"},
                                  document{"story_register_workbook.xml", "</Workbook>"}}) {
            SCOPED_TRACE(d.file);
            const fs::path file = folder / "build" / d.file;
            ASSERT_TRUE(fs::exists(file));
            const std::string xml = file_content(file);
            EXPECT_NE(xml.rfind(d.last), std::string::npos);
            EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' > /dev/null 2>&1").c_str()), 0);
            for (const char* revision :
                 {"Door moved", "Stair widened", "Window sill raised", "Boundary fence moved"})
                EXPECT_NE(xml.find(revision), std::string::npos) << revision;
            for (const char* recipient : {"Smith", "Jones"})
                EXPECT_NE(xml.find(recipient), std::string::npos) << recipient;
        }
    }

    std::vector<std::string> story;
};

TEST_F(story_test, every_step_keeps_the_register_through_a_save_and_reopen) {
    ASSERT_TRUE(has_step(1) && has_step(9) && !has_step(10)) << "the story's steps are numbered 1 to 9";
    for (int step = 1; step <= 9; ++step) {
        SCOPED_TRACE("after step " + std::to_string(step));
        const std::string out =
            run(story_to(step) + "print ==== live\n" + probe +
                "save build/check.json\nreopen build/check.json\nprint ==== reopened\n" + probe);
        ASSERT_TRUE(out.ends_with("\nexit 0")) << out;
        // Every dialog and alert of the story was answered as scripted.
        for (const char* unanswered : {"not answered", "could not be done", "no scripted answer"})
            EXPECT_EQ(out.find(unanswered), std::string::npos) << unanswered << "\n" << out;

        const std::string before = answers(out, "==== live\n");
        const std::string after = answers(out, "==== reopened\n");
        ASSERT_FALSE(before.empty()) << out;
        // Read back from the saved project, the register answers as it did before the save.
        EXPECT_EQ(before, after);

        std::string module_data, form_data;
        stored_halves(folder / "build" / "check.json", module_data, form_data);
        for (const fact& f : facts) {
            const bool holds_now = step >= f.from && (f.to == 0 || step <= f.to);
            if (!holds_now) continue;
            const std::string where = f.part == std::string("module data") ? module_data
                                      : f.part == std::string("form data") ? form_data
                                                                           : part(before, f.part);
            EXPECT_NE(where.find(f.text), std::string::npos) << f.part << ": " << f.text << "\n" << where;
        }
        // The exports made at step 7 stay whole through the steps after it.
        if (step >= 7) expect_whole_exports();
    }
}

TEST_F(story_test, the_exports_are_whole_documents_of_the_story_s_register) {
    const std::string out = run(story_to(7));
    ASSERT_TRUE(out.ends_with("\nexit 0")) << out;
    ASSERT_EQ(std::system("xmllint --version > /dev/null 2>&1"), 0) << "xmllint is not installed";
    expect_whole_exports();
    // Nothing half-written is left beside them.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / "build"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"story_register_access.xml", "story_register_general.xml",
                                               "story_register_workbook.xml"}));
}

TEST_F(story_test, the_whole_story_ends_telling_where_the_files_are) {
    const std::string out = run(story_to(9));
    ASSERT_TRUE(out.ends_with("\nexit 0")) << out;
    EXPECT_NE(out.find("The exported register: build/story_register_general.xml"), std::string::npos) << out;
    for (const char* file :
         {"story_register_general.xml", "story_register_access.xml", "story_register_workbook.xml",
          "story_project_saved.json", "story_theirs.json", "story_project_merged.json"})
        EXPECT_TRUE(fs::exists(folder / "build" / file)) << file;
    // The merged project opens with both members' revisions.
    std::string module_data, form_data;
    stored_halves(folder / "build" / "story_project_merged.json", module_data, form_data);
    for (const char* revision : {"Door moved", "Handrail added", "Roof drainage"})
        EXPECT_NE(module_data.find(revision), std::string::npos) << revision;
}

} // namespace
