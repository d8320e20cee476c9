// velmoran-host as a user meets it with damaged and hostile inputs: every fault ends in one line naming
// its cause and a non-zero exit, and a redirected session shows what the user would have seen.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// The -1 stays when the command could not be started; no exit status is negative, so such a run
// fails each status check.
struct outcome {
    int status = -1;
    std::string out;
    std::vector<std::string> error_lines;
};

// Reads the raw bytes, blanks and line ends included, which the comparisons and the cut binaries
// depend on. A file that cannot be opened reads as an empty string.
std::string content(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class host_cli_test : public ::testing::Test {
protected:
    // The home folder must exist before the first run, because the host refuses a missing one
    // instead of making it.
    void SetUp() override {
        scratch.emplace("velmoran_cli");
        folder = scratch->path();
        fs::create_directories(folder / "home");
    }
    void TearDown() override { scratch.reset(); }

    // Takes a name relative to the scratch folder, makes its parent folders and returns the full
    // path. An existing file of that name is replaced, so the table loops can reuse "s.txt" for
    // each row.
    std::string write(const std::string& name, const std::string& bytes) const {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the bytes are on file before
        // a command gets the path.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Runs velmoran-host with the arguments (quoted by the caller), its output read apart from its
    // error lines.
    outcome run(const std::string& arguments) const {
        outcome result;
        // A pipe from popen carries standard output only, so the errors go to a file, which the
        // shell empties at the start of each run.
        const std::string errors = (folder / "stderr.txt").string();
        // The caller's arguments follow the fixture's own --home, so global options such as --seed
        // can still come before the command word.
        const std::string command = "\"" + std::string(VELMORAN_HOST_PATH) + "\" --home \"" +
                                    (folder / "home").string() + "\" " + arguments + " 2>\"" + errors + "\"";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return result;
        std::array<char, 4096> buffer{};
        while (std::fgets(buffer.data(), int(buffer.size()), pipe))
            result.out += buffer.data();
        const int status = ::pclose(pipe);
        // A process ended by a signal becomes 128 plus the signal number, as in the shell: signal
        // 11 gives 139. A crash thus cannot pass for one of the exit codes 0, 1 or 2 that the
        // tests expect.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // The error file is read only after pclose has waited for the command to end; earlier it
        // could be incomplete.
        std::istringstream lines(content(errors));
        for (std::string line; std::getline(lines, line);)
            result.error_lines.push_back(line);
        return result;
    }

    // Only wraps the path and escapes nothing, so the path must not hold a double quote, '$' or a
    // backtick. The same form serves the shell and the session scripts.
    static std::string quoted(const std::string& path) { return "\"" + path + "\""; }
    // Comes back already quoted, unlike tools_folder(), whose callers append a file name first and
    // quote the whole.
    static std::string sample_project() {
        return quoted(std::string(VELMORAN_EXAMPLES) + "/sample_project.json");
    }
    static std::string tools_folder() {
        const std::string module = VELMORAN_MODULE_PATH;
        return module.substr(0, module.rfind('/'));
    }

    // Optional, so that SetUp can make the folder and TearDown can end it, independent of the
    // fixture's constructor.
    std::optional<test_support::temporary_folder> scratch;
    fs::path folder;
};

// Expects exactly one error line holding `cause`, and exit status 1.
void expect_one_line(const outcome& result, const std::string& cause) {
    EXPECT_EQ(result.status, 1) << result.out;
    // ASSERT leaves this helper, not the calling test. It guards the [0] below, which would be out
    // of range when no error line came.
    ASSERT_EQ(result.error_lines.size(), 1u) << result.out;
    // With start position 0, rfind can match only at the very beginning, so this checks a prefix;
    // the cause may stand elsewhere in the line.
    EXPECT_EQ(result.error_lines[0].rfind("velmoran-host: ", 0), 0u) << result.error_lines[0];
    EXPECT_NE(result.error_lines[0].find(cause), std::string::npos) << result.error_lines[0];
}

TEST_F(host_cli_test, bad_project_files_are_told_in_one_line) {
    struct row {
        const char* name;
        std::string text;
        const char* cause;
    };
    // The nesting is far beyond the limit of 64, so a reader that recursed without a limit would
    // risk its stack. 2147483647 is the largest 32-bit integer, which leaves no higher id for the
    // second database. The cut text is 25 bytes long, so its fault is at byte 26, just past the
    // end.
    const row rows[] = {
        {"deep type",
         R"({"databases": [{"type": )" + std::string(200000, '[') + std::string(200000, ']') + "}]}",
         "/databases/0/type: values nested more than 64 levels deep"},
        {"deep front window",
         R"({"front_window": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "/front_window: values nested more than 64 levels deep"},
        {"no free id", R"({"databases": [{"type": 1, "id": 2147483647}, {"type": 5}]})",
         "database 2: has no \"id\", and none is free above the largest, 2147483647"},
        {"cut short", R"({"databases": [{"type": 1)",
         "the text is no JSON at byte 26, line 1, column 26: syntax error while parsing object - unexpected "
         "end of input"},
    };
    // Each damaged file goes through both commands that open a project. The script given to `run`
    // is valid, which leaves the project as the only possible cause of the single error line.
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string file = write("project.json", r.text);
        expect_one_line(run("project " + quoted(file)), file + ": " + r.cause);
        expect_one_line(run("run " + quoted(file) + " " + quoted(write("s.txt", "print hi\n"))), r.cause);
    }
    // A folder exists but cannot be read as a file, so it needs a cause of its own, apart from
    // that of a missing path.
    expect_one_line(run("project " + quoted(folder.string())),
                    "cannot open " + folder.string() + ": is a folder");
    expect_one_line(run("project " + quoted((folder / "none.json").string())), "No such file or directory");
}

TEST_F(host_cli_test, a_cut_module_or_extension_is_refused_before_it_is_loaded) {
    const std::string module = content(VELMORAN_MODULE_PATH);
    const std::string extension = content(tools_folder() + "/Velmoran Revisions GDL.so");
    // Keeping the first third leaves the start of the file intact, so a look at its first bytes
    // alone would still take it for a module.
    const std::string cut_module = write("cut/Velmoran Revisions.apx", module.substr(0, module.size() / 3));
    expect_one_line(run("load " + quoted(cut_module)),
                    "cannot load module '" + cut_module + "': the file is cut short");
    // The same cut module on the second way in, as an option of a session.
    expect_one_line(run("run " + sample_project() + " " + quoted(write("s.txt", "print hi\n")) +
                        " --module " + quoted(cut_module)),
                    "the file is cut short");

    // The module beside the cut extension is whole: the command has to get past it before the
    // extension can be the one refused.
    write("tools/Velmoran Revisions.apx", module);
    const std::string cut_extension =
        write("tools/Velmoran Revisions GDL.so", extension.substr(0, extension.size() / 3));
    expect_one_line(run("gdl --tools " + quoted((folder / "tools").string()) + " ISSUE_NAME"),
                    "cannot load GDL extension '" + cut_extension + "': the file is cut short");
}

TEST_F(host_cli_test, session_scripts_read_alike_with_any_line_ends) {
    const std::string plain = content(std::string(VELMORAN_EXAMPLES) + "/sample_session.txt");
    std::string crlf;
    // Each line end becomes blank, tab, carriage return and line feed, so "print hi" is followed
    // by " \t\r\n". This covers both foreign line ends and trailing blanks.
    for (char c : plain)
        crlf += c == '\n' ? std::string(" \t\r\n") : std::string(1, c);
    const outcome expected = run("run " + sample_project() + " " + quoted(write("plain.txt", plain)));
    // Both runs must start from an equally empty home, or the second would find that file and its
    // output could differ for a reason other than the line ends.
    fs::remove_all(folder / "home"); // the first start wrote the language file
    fs::create_directories(folder / "home");
    const outcome read = run("run " + sample_project() + " " + quoted(write("crlf.txt", crlf)));
    EXPECT_EQ(expected.status, 0) << expected.out;
    EXPECT_EQ(read.status, 0) << read.out;
    // Compares the complete output, so a stray carriage return kept in a printed line or a menu
    // path would show here.
    EXPECT_EQ(read.out, expected.out);
    EXPECT_EQ(read.error_lines, expected.error_lines);
}

TEST_F(host_cli_test, bad_session_steps_fail_the_session_with_their_cause) {
    struct row {
        const char* script;
        const char* cause;
    };
    // The numbers fail at different stages. 1e400 is beyond the range of a double, and 4294967296
    // is 2 to the power 32, one more than 32 bits can hold; the host stops both. 2.5 is finite and
    // passes the host, so the refusal comes from the extension. The `print` in front of 1e400
    // moves the reported line to 2.
    const row rows[] = {
        {"gdl LAYOUT_REVISIONS nan A-1\n", "s.txt:1: the number 'nan' is no finite real"},
        {"gdl LAYOUT_REVISIONS inf A-1\n", "s.txt:1: the number 'inf' is no finite real"},
        {"print\ngdl LAYOUT_REVISIONS 1e400\n", "s.txt:2: the number '1e400' is no finite real"},
        {"gdl LAYOUT_REVISIONS 4294967296\n",
         "s.txt:1: the number '4294967296' does not fit a 32-bit integer"},
        {"gdl BACK_REFERENCE_DATA\n", "s.txt:1: BACK_REFERENCE_DATA only hands values over (in rows of 7) "
                                      "and answers nothing; ask another "
                                      "request after it"},
        {"gdl LAYOUT_REVISIONS 2.5 A-1\n",
         "s.txt:1: the extension refused the output request LAYOUT_REVISIONS (-7003: the extension does not "
         "take "
         "the request with these values); it is written gdl LAYOUT_REVISIONS NUMBER REFERENCE NAME"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.script);
        // No --save is given, so a failed step leaves one error line; with it, a second line about
        // the unsaved project would follow.
        expect_one_line(run("run " + sample_project() + " " + quoted(write("s.txt", r.script))), r.cause);
    }
    // The script path itself can be at fault too; this is told without a line number, since no
    // line was read.
    expect_one_line(run("run " + sample_project() + " " + quoted(folder.string())),
                    "cannot read the script '" + folder.string() + "': is a folder");
}

TEST_F(host_cli_test, a_session_whose_steps_failed_is_saved_only_when_asked) {
    // The step in the middle fails because no such menu item exists; the steps around it are
    // valid, which makes the count in the save message exactly 1.
    const std::string script = quoted(write("s.txt", "print before\nmenu Velmoran/Nowhere\nprint after\n"));
    const std::string saved = (folder / "saved.json").string();
    outcome result = run("run " + sample_project() + " " + script + " --save " + quoted(saved));
    EXPECT_EQ(result.status, 1);
    // Two lines are expected in this order: the failed step, then the refused save. The ASSERT
    // protects the two index reads that follow.
    ASSERT_EQ(result.error_lines.size(), 2u) << result.out;
    EXPECT_NE(result.error_lines[0].find("s.txt:2: no menu item 'Velmoran/Nowhere'"), std::string::npos);
    EXPECT_EQ(result.error_lines[1], "velmoran-host: the project is not saved to " + saved +
                                         ": 1 step failed (--save-anyway saves it all the same)");
    EXPECT_FALSE(fs::exists(saved));

    // The override changes only the saving. The line about the save disappears and the file is
    // written, but the exit status still tells of the failed step.
    result = run("run " + sample_project() + " " + script + " --save " + quoted(saved) + " --save-anyway");
    EXPECT_EQ(result.status, 1) << "a step failed all the same";
    EXPECT_EQ(result.error_lines.size(), 1u);
    EXPECT_NE(result.out.find("saved the project to " + saved), std::string::npos) << result.out;
    EXPECT_TRUE(fs::exists(saved));

    const std::string read_only = write("read-only.json", "{}");
    // fs::permissions replaces the whole mode by default, so the owner's read bit is the only one
    // left.
    fs::permissions(read_only, fs::perms::owner_read);
    // This script has no faulty step, so the save is really tried and its own failure gives the
    // exit status 1.
    expect_one_line(run("run " + sample_project() + " " + quoted(write("ok.txt", "print hi\n")) + " --save " +
                        quoted(read_only)),
                    "cannot write " + read_only + ": the file is read-only");
    // A refused save must leave the old content as it was, not an emptied or half-written file.
    EXPECT_EQ(content(read_only), "{}");
}

// Each mistake in a session: its line and cause on the error stream, exit 1, and no save. A script with a
// line that cannot be read runs no step at all.
TEST_F(host_cli_test, every_failed_step_is_told_on_its_line_and_stops_the_save) {
    struct row {
        const char* name;
        std::string script;
        const char* cause;
        bool ran; // the steps ran: the session says the project is not saved
    };
    // Scripted answers stand on the lines before the menu step that opens the dialog, alert or
    // file dialog. These strings are that second part, joined to different answers in the rows.
    const std::string amendry = "menu Velmoran/Revisions/Amendry...\n";
    const std::string annotate = "menu Velmoran/Revisions/Annotate Layout Name...\n";
    const std::string export_data = "menu Velmoran/Revisions/Export Data...\n";
    const std::string out_xml = quoted((folder / "out.xml").string());
    // Rows with `ran` true fail while the steps are carried out, the others while the script is
    // read. A missing master layout or an unregistered tool belongs to the first kind, as it
    // depends on the project or the module. Columns count characters, not bytes: the arrow is at
    // column 34, although the two-byte letter before it would make it byte 35.
    const row rows[] = {
        {"an action the dialog cannot do", "dialog 32418 set 99 3 click 1\n" + annotate,
         "s.txt:1: dialog 32418: step 1 (set item 99 to 3) could not be done", true},
        {"an alert button not shown", "alert 2\nfile /nonexistent/dir/out.xml 0\n" + export_data,
         "s.txt:1: alert \"Export Revision Data\": the scripted button 2 is not shown; the alert has 1",
         true},
        {"a filter not offered", "file " + out_xml + " 7\n" + export_data,
         "s.txt:1: file dialog \"Export Revision Data\": the scripted filter 7 is not offered (it has 3, "
         "from 0)",
         true},
        {"a dialog answer left at the end", "print hi\ndialog 32418 click 2\n",
         "s.txt:2: dialog 32418 did not open before the script ended; its answer is unused", true},
        // The answer is not kept for the later dialog of its id, which takes its own.
        {"a dialog answer whose dialog did not open",
         "dialog 32418 click 2\n" + amendry + "dialog 32418 click 2\n" + annotate,
         "s.txt:1: dialog 32418 did not open at line 2; its answer is unused", true},
        {"an alert answer left over", "alert 1\n" + annotate + "dialog 32418 click 2\n" + annotate,
         "s.txt:1: no alert was shown at line 2; the answer is unused", true},
        {"a file answer left over", "file " + out_xml + " 0\nevent save\n",
         "s.txt:1: no file dialog opened at line 2; the answer is unused", true},
        {"an input answer left over", "input 1 2\n",
         "s.txt:1: no input was asked for before the script ended; the point is unused", true},
        {"a bad line after good ones", "file " + out_xml + " 0\n" + export_data + "frobnicate\n",
         "s.txt:3: unknown step 'frobnicate'; the steps are alert, clouds, dialog, event, file, gdl, input, "
         "labels, layout, library, master, menu, merge, palette, parts, print, reopen, save, tool, window",
         false},
        {"a misspelt verb", "mneu Velmoran/Revisions/Amendry...\n",
         "s.txt:1: unknown step 'mneu'; did you mean 'menu PATH'?", false},
        {"a name with blanks unquoted", "layout A-102 Second floor Master\n",
         "s.txt:1: the step 'layout' is written 'layout NAME NUMBER MASTER', not with 4 words after it; a "
         "name "
         "or path with blanks is written in double quotes",
         false},
        {"a step without its words", "window\n",
         "s.txt:1: the step 'window' is written 'window NAME', not with 0 words after it", false},
        {"a dialog id out of range", "dialog 99999 click 1\n",
         "s.txt:1: a dialog is named by its resource id (1-32767), not '99999'", false},
        {"a dialog action without its value", "dialog 32418 set 4\n",
         "s.txt:1: the dialog action 'set 4' needs a value: set ITEM N", false},
        {"a dialog action without its item", "dialog 32418 click\n",
         "s.txt:1: the dialog action 'click' needs an item number (1-32767): click ITEM", false},
        {"an unknown event", "event opened\n",
         "s.txt:1: unknown event 'opened'; the events are close, new, open, receive, save, send, or a "
         "notification code (1 to 0xFFFFFFFF)",
         false},
        {"a letter the code page lacks", "dialog 32411 text 7 \"Ausgabe f\xC3\xBCr \xE2\x86\x92 M\"\n",
         "s.txt:1: column 34: the host's code page (Windows-1252) has no '\xE2\x86\x92'", false},
        {"bytes that are no UTF-8", "window \"Fl\xFCor\"\n", "s.txt:1: column 11: byte 0xFC is no UTF-8",
         false},
        {"an unknown data request", "print hi\ngdl ISSUE_LSIT\n",
         "s.txt:2: 'ISSUE_LSIT' is no data request of the module; the requests are ISSUE_NAME, ISSUE_CODE, "
         "ISSUE_LIST, LAYOUT_REVISIONS, LAYOUT_REVISIONS_LATEST, RELEASE_IDS, RELEASE_DATES, "
         "RELEASE_LAYOUTS, "
         "RELEASE_RECIPIENTS, RELEASE_REASONS, RELEASE_FORMATS, RELEASE_IDS_ALL, RELEASE_DATES_ALL, "
         "RELEASE_LAYOUTS_ALL, RELEASE_RECIPIENTS_ALL, RELEASE_REASONS_ALL, RELEASE_FORMATS_ALL, "
         "BACK_REFERENCE_DLG, BACK_REFERENCE_DATA, REVISION_LABEL, FIRST_REVISION_LABEL, GROUP_REVISIONS, "
         "GROUP_REVISIONS_ALL",
         false},
        {"a layout request without its layout", "gdl layout_revisions_latest\n",
         "s.txt:1: LAYOUT_REVISIONS_LATEST needs a layout: gdl LAYOUT_REVISIONS_LATEST NUMBER REFERENCE NAME "
         "(the "
         "layout's database number, its layout number and its name)",
         false},
        {"values for a request that takes none", "gdl ISSUE_LIST 1\n",
         "s.txt:1: ISSUE_LIST takes no values: gdl ISSUE_LIST", false},
        {"a missing master layout", "layout A-109 109 \"Master Z\"\n",
         "s.txt:1: no master layout 'Master Z'; the project has none", true},
        {"an unknown tool", "tool ABCD 0 0 1 0 1 1\n",
         "s.txt:1: no tool 'ABCD' is registered; the registered tools are 'QTCL'", true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears what an earlier row may have exported, so that the check at the end speaks of
        // this row alone. Removing a file that is not there is no error.
        fs::remove(folder / "out.xml");
        const std::string saved = (folder / "saved.json").string();
        // Each row asks for a save, since the refusal to save is half of what is tested.
        const outcome result = run("run " + sample_project() + " " + quoted(write("s.txt", r.script)) +
                                   " --save " + quoted(saved));
        EXPECT_EQ(result.status, 1) << result.out;
        // A script that ran gives the step's error and the save's refusal; one that could not be
        // read gives its own error only.
        ASSERT_EQ(result.error_lines.size(), r.ran ? 2u : 1u) << result.out;
        EXPECT_NE(result.error_lines[0].find(r.cause), std::string::npos) << result.error_lines[0];
        if (r.ran)
            EXPECT_NE(result.error_lines[1].find("the project is not saved"), std::string::npos);
        else
            EXPECT_EQ(result.out, "") << "no step ran, and the project was not opened";
        // No row may leave this file, so unlike the export it needs no removal between the rows.
        EXPECT_FALSE(fs::exists(saved));
        EXPECT_FALSE(fs::exists(folder / "out.xml")) << "the export before the bad line did not run";
    }
}

TEST_F(host_cli_test, command_line_mistakes_say_what_is_missing) {
    struct row {
        std::string arguments;
        std::string line;
    };
    const std::string script = quoted(write("s.txt", "print hi\n"));
    // An option as the last word has no value to take. 18446744073709551615 is the largest
    // unsigned 64-bit number; one more must be refused, and so must -1, which would turn into that
    // largest number if it were simply converted.
    const row rows[] = {
        {"run " + sample_project() + " " + script + " --save", "velmoran-host: --save needs a file"},
        {"run " + sample_project() + " " + script + " --module", "velmoran-host: --module needs a module"},
        {"load " + quoted(VELMORAN_MODULE_PATH) + " --menu", "velmoran-host: --menu needs a menu path"},
        {"--seed -1 project " + sample_project(),
         "velmoran-host: --seed needs a whole number (0 to 18446744073709551615)"},
        {"--seed 18446744073709551616 project " + sample_project(),
         "velmoran-host: --seed needs a whole number (0 to 18446744073709551615)"},
        {"--home " + quoted((folder / "none" / "home").string()) + " project " + sample_project(),
         "velmoran-host: the home folder '" + (folder / "none" / "home").string() +
             "' does not exist (make it first, or give --home an existing folder)"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.arguments);
        // The fixture has already put a valid --home in front. The row with its own --home comes
        // later on the line, and the message must name that later folder.
        const outcome result = run(r.arguments);
        EXPECT_EQ(result.status, 2);
        // Comparing whole vectors checks the number of lines and their full text at once, so no
        // separate size check is needed before it.
        EXPECT_EQ(result.error_lines, std::vector<std::string>{r.line}) << result.out;
    }
    EXPECT_FALSE(fs::exists(folder / "none")) << "a missing home folder is not made";
}

// The command line's own mistakes with the data requests and the modules: what is wrong and what to
// write instead, exit 2 for a command written wrongly and 1 for one the host or the module refused.
TEST_F(host_cli_test, the_gdl_command_and_the_modules_say_what_to_write) {
    struct row {
        std::string arguments;
        int status;
        std::string line;
    };
    const std::string tools = quoted(tools_folder());
    // Kept without quotes because the expected messages hold the bare path; it is quoted only
    // where it goes on the command line.
    const std::string extension = tools_folder() + "/Velmoran Revisions GDL.so";
    const std::string script = quoted(write("s.txt", "print hi\n"));
    // The lines are beginnings, not whole messages, so the long list of requests can stop after a
    // few names. Leaving out the layout is a wrongly written command and gives 2. "A-1" in the
    // place of the number is well formed for the host, goes on to the extension and is refused
    // there, which gives 1.
    const row rows[] = {
        {"gdl --tools " + tools + " ISSUE_NAMES", 2,
         "velmoran-host: 'ISSUE_NAMES' is no data request of the module; the requests are ISSUE_NAME, "
         "ISSUE_CODE, "
         "ISSUE_LIST, LAYOUT_REVISIONS,"},
        {"gdl --tools " + tools + " LAYOUT_REVISIONS", 2,
         "velmoran-host: LAYOUT_REVISIONS needs a layout: gdl LAYOUT_REVISIONS NUMBER REFERENCE NAME (the "
         "layout's "
         "database number, its layout number and its name)"},
        {"gdl --tools " + tools + " REVISION_LABEL", 2,
         "velmoran-host: REVISION_LABEL needs a layout: gdl REVISION_LABEL NUMBER REFERENCE NAME REVISION"},
        {"gdl --tools " + tools + " ISSUE_LIST --project " + sample_project(), 2,
         "velmoran-host: the option '--project' comes before the request name: gdl [--tools DIR] [--project "
         "FILE] "
         "NAME [VALUE]..."},
        {"gdl --tools " + tools + " ISSUE_LIST 3", 2,
         "velmoran-host: ISSUE_LIST takes no values: gdl ISSUE_LIST"},
        {"gdl --tools " + tools + " LAYOUT_REVISIONS A-1 A-1 Plan", 1,
         "velmoran-host: the extension refused the output request LAYOUT_REVISIONS (-7003: the extension "
         "does not "
         "take the request with these values); it is written gdl LAYOUT_REVISIONS NUMBER REFERENCE NAME"},
        {"load " + quoted(extension), 1,
         "velmoran-host: '" + extension +
             "' is a GDL extension, not an add-on module: the GDL interpreter loads it "
             "from the add-on's folder (the gdl command and step do); give the add-on module itself"},
        {"run " + sample_project() + " " + script + " --module " + quoted(extension), 1,
         "velmoran-host: '" + extension + "' is a GDL extension, not an add-on module"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.arguments);
        const outcome result = run(r.arguments);
        EXPECT_EQ(result.status, r.status) << result.out;
        ASSERT_EQ(result.error_lines.size(), 1u) << result.out;
        // Position 0 makes this a prefix check, which lets a message go on after the expected
        // part.
        EXPECT_EQ(result.error_lines[0].rfind(r.line, 0), 0u) << result.error_lines[0];
    }
    // Help is asked for, so it goes to standard output with exit 0. The line breaks in the
    // searched text make sure that each request has a line to itself, indented by two blanks.
    const outcome help = run("gdl --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("\n  gdl LAYOUT_REVISIONS NUMBER REFERENCE NAME\n"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("\n  gdl GROUP_REVISIONS_ALL\n"), std::string::npos) << help.out;
}

// What the session prints for the user: the module's alert names the file as the user wrote it, not in the
// file library's own form, and a printed line keeps its quotes and blanks.
TEST_F(host_cli_test, a_session_prints_paths_and_text_as_written) {
    // The alert and file answers come before the export that uses them. The last line has an odd
    // number of quotes and a double blank, which a reader splitting it into quoted words would
    // reject or change.
    const std::string script = quoted(write("s.txt", "alert 1\nfile /nonexistent/dir/out.xml 0\n"
                                                     "menu Velmoran/Revisions/Export Data...\n"
                                                     "print She said \"Cancel\",  then \"OK\n"));
    const outcome result = run("run " + sample_project() + " " + script);
    // The export cannot create its file, yet the session succeeds: the module reports this in an
    // alert, and the script has an answer for it.
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("\"Unable to create file '/nonexistent/dir/out.xml'. Check"), std::string::npos)
        << result.out;
    // The path must not show up with backslashes anywhere in the output, not only in the alert.
    EXPECT_EQ(result.out.find("\\nonexistent"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\nShe said \"Cancel\",  then \"OK\n"), std::string::npos) << result.out;
}

TEST_F(host_cli_test, a_byte_order_mark_before_the_first_step_is_skipped) {
    // The three bytes are the UTF-8 byte order mark. Taken as text, they would become part of the
    // first word and make `print` an unknown step.
    const outcome result =
        run("run " + sample_project() + " " + quoted(write("s.txt", "\xEF\xBB\xBFprint hi\n")));
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("\nhi\n"), std::string::npos) << result.out;
}

// Piped as in CI, the error line of a step comes after what the session printed before it, and a
// dialog's report is told once, on a terminal too.
TEST_F(host_cli_test, the_story_and_the_errors_keep_their_order_and_are_told_once) {
    // Item 99 cannot be set, so the scripted answer fails and the dialog is closed with Cancel.
    // This yields both a report in the story and an error line, with a printed line on either
    // side.
    const std::string script =
        quoted(write("s.txt", "print before\ndialog 32418 set 99 3 click 1\n"
                              "menu Velmoran/Revisions/Annotate Layout Name...\nprint after\n"));
    const std::string host = "\"" + std::string(VELMORAN_HOST_PATH) + "\" --home \"" +
                             (folder / "home").string() + "\" run " + sample_project() + " " + script;
    // The first form sends the output into a pipe, where standard output is usually buffered in
    // blocks; the second runs the host on a pseudo-terminal and discards the recording. Both join
    // the error stream to the output, because the order between the two is what counts. The single
    // quotes in the second form require paths without single quotes.
    for (const std::string& command : {host + " 2>&1 | cat", "script -qec '" + host + " 2>&1' /dev/null"}) {
        SCOPED_TRACE(command);
        const std::string out = test_support::command_output_and_exit(command);
        // The order is read from the positions of the first matches. A missing text gives npos,
        // the largest value, so a lost `before` or `menu` fails its comparison with the next
        // position.
        const std::size_t before = out.find("before"), menu = out.find("> menu Velmoran/Revisions/Annotate");
        const std::size_t error = out.find("velmoran-host: "), after = out.find("after");
        ASSERT_NE(error, std::string::npos) << out;
        EXPECT_LT(before, menu) << out;
        EXPECT_LT(menu, error) << out;
        EXPECT_LT(error, after) << out;
        const std::string cancelled = "dialog 32418: not answered; closed with Cancel";
        // The first and the last match are at the same place only if there is no second one. Both
        // are npos when the text is missing, so the next line checks that it is there.
        EXPECT_EQ(out.find(cancelled), out.rfind(cancelled)) << "told once\n" << out;
        EXPECT_NE(out.find(cancelled), std::string::npos) << out;
        EXPECT_EQ(out.find("could not be done"), out.rfind("could not be done")) << out;
    }
}

TEST_F(host_cli_test, a_redirected_session_tells_the_alerts_once_with_a_count) {
    const fs::path settings = folder / "home" / "Settings" / "Graphisoft" / "VelmoranTools" / "ArchiCAD 14";
    // The file is well-formed XML but has the wrong root element, so it is the content that gets
    // rejected. write() expects a name below the scratch folder, hence the relative path.
    write(fs::relative(settings / "Velmoran_Language.xml", folder).string(),
          "<?xml version=\"1.0\"?>\n<Other/>\n");
    const std::string script = quoted(write("s.txt", "print hi\n"));
    outcome result = run("run " + sample_project() + " " + script);
    EXPECT_EQ(result.status, 0) << result.out;
    const std::string alert =
        "  alert \"Error\": \"Invalid Language File. Language will Default to English.\": "
        "no scripted answer; pressed button 1";
    // The bracket after the alert's text opens the count of its repeats. The next check makes sure
    // that no copy without a count was printed as well.
    EXPECT_NE(result.out.find(alert + " ("), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(alert + "\n"), std::string::npos) << "told once\n" << result.out;
    EXPECT_TRUE(result.error_lines.empty());

    // A language file that cannot be written: said once, with where it was to go. The module runs from
    // a tools folder without the shipped local copy, so the defaults must be written.
    fs::remove_all(folder / "home");
    fs::create_directories(folder / "home");
    // Going up two levels gives the folder directly below Settings. A plain file in its place
    // keeps the folders beneath it from being made, so writing the language file must fail,
    // whatever rights the user has.
    write(fs::relative(settings.parent_path().parent_path(), folder).string(),
          "a file where a folder belongs");
    const fs::path bare_tools = folder / "bare" / "VelmoranTools";
    fs::create_directories(bare_tools);
    const fs::path bare_module = bare_tools / fs::path(VELMORAN_MODULE_PATH).filename();
    // Only the module is copied. Run from its usual folder, it would find the shipped language
    // file and have nothing to write.
    fs::copy_file(VELMORAN_MODULE_PATH, bare_module);
    result = run("run " + sample_project() + " " + script + " --module " + quoted(bare_module.string()));
    EXPECT_EQ(result.status, 0) << result.out;
    std::size_t told = 0;
    // Counts the matches by searching again from one character past the last one. Any alert
    // counts, not only the expected one, so a second alert of another kind would fail the test
    // too.
    for (std::size_t at = result.out.find("alert "); at != std::string::npos;
         at = result.out.find("alert ", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << result.out;
    EXPECT_NE(result.out.find("The language file cannot be written to "), std::string::npos) << result.out;
    // The line end directly after "button 1" shows that no count follows, as the alert came up
    // just once.
    EXPECT_NE(
        result.out.find("Velmoran_Language.xml. Language will Default to English.\": no scripted answer; "
                        "pressed button 1\n"),
        std::string::npos)
        << result.out;
}

} // namespace

TEST_F(host_cli_test, a_session_answers_a_dialog_and_the_register_keeps_the_choice) {
    // The first answer sets items 4 and 8 and closes with button 1; the second changes nothing,
    // prints the dialog's items and leaves with button 2. What it prints can therefore come only
    // from the stored choice: item 4, set to 4, reads "4 pop-up 4".
    const std::string script = quoted(write("s.txt", "dialog 32418 set 4 4 set 8 3 click 1\n"
                                                     "menu Velmoran/Revisions/Annotate Layout Name...\n"
                                                     "dialog 32418 print click 2\n"
                                                     "menu Velmoran/Revisions/Annotate Layout Name...\n"));
    const outcome result = run("run " + sample_project() + " " + script);
    EXPECT_EQ(result.status, 0) << result.out;
    // The second opening shows what the first one stored in the register.
    EXPECT_NE(result.out.find("  4 pop-up 4 \"Layout Name (Revision)\""), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("  10 \"Layout Name [Revision Code]\""), std::string::npos) << result.out;
    // The printout lists the shown items, so a hidden one is recognised by its absence.
    EXPECT_EQ(result.out.find("  6 pop-up"), std::string::npos) << "the separator is hidden" << result.out;
}

// The option stands before the request name, since words after the name are taken as the request's
// values.
TEST_F(host_cli_test, a_data_request_on_a_project_answers_from_its_register) {
    const outcome result = run("gdl --project " + sample_project() + " ISSUE_LIST");
    EXPECT_EQ(result.status, 0) << result.out;
    // The sample project's stored register holds its initial issue.
    EXPECT_NE(result.out.find("ISSUE_LIST: 1 row, 7 columns"), std::string::npos) << result.out;
    // The seven columns are code, description, creator, date, day, month and year. Finding the
    // description shows that the row comes from the project's register; without a project the same
    // request answers with no rows.
    EXPECT_NE(result.out.find("| Initial issue |"), std::string::npos) << result.out;
}
