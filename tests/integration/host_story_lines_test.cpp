// What velmoran-host tells a user beyond the module's own output: each command's help and version, a
// data request's table with its request, layout and column names, a line for every dialog, file dialog
// and palette a step opens, and a German session reading the German row of the bundled language part.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::count_of;
using test_support::file_content;

class host_story_lines_test : public test_support::session_folder_test {
protected:
    // The output and error lines of velmoran-host with the arguments, and its exit status.
    std::string host(const std::string& arguments, int& status) const {
        const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                    "\" --home \"" + (folder / "home").string() + "\" " + arguments + " 2>&1";
        return test_support::command_output(command, status);
    }
    // A session on the project; it must end with status 0.
    std::string play(const std::string& project, const std::string& script) const {
        write("session.txt", script);
        int status = -1;
        std::string out = host("run \"" + project + "\" session.txt --no-summary", status);
        EXPECT_EQ(status, 0) << out;
        return out;
    }
    static std::string example(const std::string& name) {
        return std::string(VELMORAN_EXAMPLES) + "/" + name;
    }
};

TEST_F(host_story_lines_test, every_command_has_its_help_and_its_version) {
    for (const char* command : {"load", "gdl", "project", "markers", "run"}) {
        SCOPED_TRACE(command);
        int status = -1;
        EXPECT_EQ(host(std::string(command) + " --version", status),
                  "velmoran-host 1.0 (host interface 14)\n");
        EXPECT_EQ(status, 0);
        const std::string help = host(std::string(command) + " --help", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(help.find("usage: velmoran-host " + std::string(command) + " "), help.find("usage: "))
            << help;
        EXPECT_NE(help.find("usage: "), std::string::npos) << help;
    }
    int status = -1;
    // The run command's help lists every step and every dialog action, as the script reader reads them.
    const std::string help = host("run --help", status);
    for (const char* line :
         {"\n  menu PATH ", "\n  layout NAME NUMBER MASTER ", "\n  window NAME ",
          "\n  master move MASTER X Y, or master delete MASTER ", "\n  palette ID ACTION ... ",
          "\n  text ITEM WORD ", "\n  page TAB N ", "\n  print ", "\n  gdl LAYOUT_REVISIONS NUMBER "})
        EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
    EXPECT_EQ(host("--version", status), "velmoran-host 1.0 (host interface 14)\n");
}

// The table's caption follows its rows, so that the rows come right after the step's line.
TEST_F(host_story_lines_test, a_data_requests_table_names_its_request_layout_and_columns) {
    const std::string out =
        play(example("sample_project.json"), "gdl ISSUE_LIST\n"
                                             "gdl issue_code\n"
                                             "gdl LAYOUT_REVISIONS 11 \"\" \"ground floor plan\"\n"
                                             "gdl LAYOUT_REVISIONS_LATEST 11 X-9 \"Ground Floor Plan\"\n"
                                             "gdl RELEASE_DATES_ALL\n");
    for (const char* caption :
         {" |\n  (ISSUE_LIST: 1 row, 7 columns: code, description, creator, date, day, month, year)\n",
          " |\n  (issue_code: 1 value: code)\n",
          "  (LAYOUT_REVISIONS for the layout \"Ground Floor Plan\": no rows; columns: revision, "
          "description, "
          "notes, drawn, approved, date, day, month, year, issue, transmittal)\n",
          "  (LAYOUT_REVISIONS_LATEST for the layout 11 X-9 \"Ground Floor Plan\", which the layout book "
          "does not "
          "hold: no rows; columns: revision,",
          "  (RELEASE_DATES_ALL: no rows; columns: one a transmittal; rows: day, month, year, issue, "
          "transmittal)\n"})
        EXPECT_NE(out.find(caption), std::string::npos) << caption << "\n" << out;
    int status = -1;
    const std::string answer =
        host("gdl --project \"" + example("sample_project.json") + "\" ISSUE_LIST", status);
    EXPECT_EQ(status, 0) << answer;
    EXPECT_EQ(
        answer.rfind("ISSUE_LIST: 1 row, 7 columns: code, description, creator, date, day, month, year\n", 0),
        0u)
        << answer;
}

TEST_F(host_story_lines_test, every_dialog_alert_and_file_dialog_a_step_opens_is_told) {
    const std::string out =
        play(example("sample_project.json"), "dialog 32418 print click 2\n"
                                             "menu Velmoran/Revisions/Annotate Layout Name...\n"
                                             "menu Velmoran/Revisions/Annotate Layout Name...\n"
                                             "alert 1\nfile /nonexistent/dir/out.xml 0\n"
                                             "menu Velmoran/Revisions/Export Data...\n"
                                             "alert 1\nfile /nonexistent/dir/out.xml 0\n"
                                             "menu Velmoran/Revisions/Export Data...\n"
                                             "window \"Ground Floor Plan\"\n"
                                             "menu Window/Palettes/Amendry\n");
    const std::string opens = "> menu Velmoran/Revisions/Annotate Layout Name...\n"
                              "  dialog 32418 \"Annotate Layout Name\" opens\n";
    // Told as it opens: before what the answer prints, and for the unanswered one too.
    EXPECT_NE(out.find(opens + "dialog 32418 \"Annotate Layout Name\"\n  1 button"), std::string::npos)
        << out;
    EXPECT_EQ(count_of(out, opens), 2u) << out;
    EXPECT_EQ(count_of(out, "  file dialog \"Export Revision Data\" opens to save a file\n"), 2u) << out;
    // The same alert at two steps is told at each.
    const std::string alert = "  alert \"Export Revision Data\": \"";
    ASSERT_EQ(count_of(out, alert), 2u) << out;
    EXPECT_NE(out.find("pressed button 1 (again)\n", out.rfind(alert)), std::string::npos) << out;
    EXPECT_NE(out.find("> menu Window/Palettes/Amendry\n  palette 32415 \"Revisions\" opens\n"),
              std::string::npos)
        << out;
}

// The bundled language part names its rows as the language file does, so a German session reads the
// German reasons; the demo's German session plays as written.
TEST_F(host_story_lines_test, the_demos_german_session_reads_the_german_row) {
    const fs::path settings = folder / "home" / "Settings" / "Graphisoft" / "VelmoranTools" / "ArchiCAD 14";
    fs::create_directories(settings);
    fs::copy_file(example("german_language.xml"), settings / "Velmoran_Language.xml");
    int status = -1;
    const std::string out = host("run \"" + example("transmittal_project.json") + "\" \"" +
                                     example("german_session.txt") + "\" --no-summary",
                                 status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(
        out.find("> menu Velmoran/Revisionen/Planversand...\n  dialog 32507 \"Dokumentenübergabe\" opens\n"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("  4 pop-up 3 \"Zur Ausschreibung\""), std::string::npos) << out;
    EXPECT_NE(out.find("> gdl RELEASE_REASONS_ALL\n  | T |\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("velmoran-host: "), std::string::npos) << out;
    for (const char* project : {"sample_project.json", "story_project.json", "damaged_project.json"})
        EXPECT_NE(file_content(example(project)).find("\"values\": [\"English\", \"German\"]"),
                  std::string::npos)
            << project;
}

} // namespace
