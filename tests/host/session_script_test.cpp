// Reading the lines of session scripts: what each says, and why a bad one is refused.
#include "host/cli/session_script.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kind = host::script_step::kind;

// Each spelling must come out as the same menu step, so indentation, doubled blanks, trailing
// blanks, a carriage return and quotes around the path leave no trace in the text. The carriage
// return matters because read_script_file leaves it on lines that end in CR LF.
TEST(session_script, blanks_and_line_ends_do_not_change_a_line) {
    const std::vector<std::string> spellings = {
        "menu Velmoran/Revisions/Amendry...", "menu Velmoran/Revisions/Amendry...  ",
        "menu Velmoran/Revisions/Amendry...\r", "\tmenu  Velmoran/Revisions/Amendry... \t\r",
        "menu \"Velmoran/Revisions/Amendry...\""};
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        const host::script_line line = host::read_script_line(spelling);
        ASSERT_EQ(line.error, "");
        EXPECT_EQ(line.step.what, kind::menu);
        EXPECT_EQ(line.step.text, "Velmoran/Revisions/Amendry...");
    }
    // An empty line, a lone carriage return and an indented # all set blank.
    for (const char* blank : {"", "   ", "\r", "# a comment", "  # indented\r"})
        EXPECT_TRUE(host::read_script_line(blank).blank) << '"' << blank << '"';
    // Were the carriage return kept in the word, the name would be "save\r" and match no event.
    EXPECT_EQ(host::read_script_line("event save\r").step.event_code, 0x8u);
    // Inside quotes both blanks survive; the blank and the carriage return after the closing quote
    // are dropped.
    EXPECT_EQ(host::read_script_line("menu \"Velmoran/Two  Blanks\" \r").step.text, "Velmoran/Two  Blanks");
}

// One line variable is reused for step after step, so each check reads the result of the nearest
// call above it.
TEST(session_script, steps_read_their_values) {
    host::script_line line =
        host::read_script_line("gdl LAYOUT_REVISIONS 5 -2147483648 2.5 1e3 A-101 \"two words\"");
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.step.what, kind::gdl);
    EXPECT_EQ(line.step.text, "LAYOUT_REVISIONS");
    const auto& v = line.step.values;
    ASSERT_EQ(v.size(), 6u);
    EXPECT_TRUE(v[0].integer && !v[0].is_string && v[0].number == 5);
    // The lowest 32-bit integer still passes as an integer. At the other end 2147483648, one above
    // the highest, is refused, as the test of bad lines shows.
    EXPECT_TRUE(v[1].integer && v[1].number == -2147483648.0);
    EXPECT_TRUE(!v[2].integer && !v[2].is_string && v[2].number == 2.5);
    // The spelling decides, not the value: 1e3 is the whole number 1000 and still counts as a
    // real.
    EXPECT_TRUE(!v[3].integer && v[3].number == 1000);
    // A word that is no number becomes a string without needing quotes; quotes are needed only
    // when it holds blanks, as in the next value.
    EXPECT_TRUE(v[4].is_string && v[4].text == "A-101");
    EXPECT_TRUE(v[5].is_string && v[5].text == "two words");

    line = host::read_script_line("input 1.5 -2");
    ASSERT_EQ(line.error, "");
    // With two numbers given, the third coordinate is 0. The parentheses around the array keep the
    // macro from splitting its arguments at the commas.
    EXPECT_EQ(line.step.point, (std::array<double, 3>{1.5, -2, 0}));
    // An event without a name can be given by its notification code, here in hexadecimal.
    line = host::read_script_line("event 0x10000");
    EXPECT_EQ(line.step.event_code, 0x10000u);
    line = host::read_script_line("alert 2");
    EXPECT_EQ(line.step.button, 2);
    // Printed as written: its quotes, even one left open, and the blanks between its words.
    line = host::read_script_line("print  two   words ");
    // The blanks around the text are cut off, while the three between the words stay.
    EXPECT_EQ(line.step.text, "two   words");
    line = host::read_script_line("\tprint She said \"Cancel\", then \"OK");
    ASSERT_EQ(line.error, "");
    // A menu line with the same open quote is refused; print takes the rest of the line without
    // splitting it into words.
    EXPECT_EQ(line.step.text, "She said \"Cancel\", then \"OK");
    line = host::read_script_line("print");
    EXPECT_EQ(line.step.what, kind::print);
    // The word alone is a valid step with an empty text, whereas a bare menu is refused for its
    // missing word.
    EXPECT_EQ(line.step.text, "");
    EXPECT_NE(host::read_script_line("printer 1").error, "") << "only the word print";
    line = host::read_script_line("library");
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.step.what, kind::library);
}

// Number words are held against two limits. 1e999 is too large for a double and 1e-400 too small,
// and both get the same message as nan. A word spelled as an integer must fit 32 bits, so
// 2147483648 is refused rather than turned into a real. Event codes run from 1 to 0xFFFFFFFF,
// which makes 0 and 0x100000000 the nearest values outside.
TEST(session_script, bad_lines_are_refused_with_their_cause) {
    struct row {
        const char* line;
        // The whole message, compared for equality. A new step or event name therefore changes the
        // rows that list them all.
        const char* error;
    };
    // Columns in the messages count characters from 1, not bytes. In the dialog row the opening
    // quote is column 21, the euro sign 22, the blank 23 and the refused letter 24; counted in
    // bytes it would be 26, since the euro sign takes three. A misspelling close to a step's name,
    // such as windw, gets that step's form as a hint, while frobnicate gets the full list.
    const row rows[] = {
        {"gdl LAYOUT_REVISIONS nan", "the number 'nan' is no finite real"},
        {"gdl LAYOUT_REVISIONS -inf", "the number '-inf' is no finite real"},
        {"gdl LAYOUT_REVISIONS 1e999", "the number '1e999' is no finite real"},
        {"gdl LAYOUT_REVISIONS 1e-400", "the number '1e-400' is no finite real"},
        {"gdl LAYOUT_REVISIONS 2147483648", "the number '2147483648' does not fit a 32-bit integer"},
        {"gdl LAYOUT_REVISIONS -99999999999999999999",
         "the number '-99999999999999999999' does not fit a 32-bit integer"},
        {"input 1 nan", "an input point is two or three finite numbers, not 'nan'"},
        {"input 1 y", "an input point is two or three finite numbers, not 'y'"},
        {"alert one", "an alert is answered with a button number, not 'one'"},
        {"alert 70000", "an alert is answered with a button number, not '70000'"},
        {"event tomorrow", "unknown event 'tomorrow'; the events are close, new, open, receive, save, send, "
                           "or a notification code (1 to 0xFFFFFFFF)"},
        {"event 0", "unknown event '0'; the events are close, new, open, receive, save, send, or a "
                    "notification code (1 to 0xFFFFFFFF)"},
        {"event 0x100000000", "unknown event '0x100000000'; the events are close, new, open, receive, save, "
                              "send, or a notification code (1 to 0xFFFFFFFF)"},
        {"event -1", "unknown event '-1'; the events are close, new, open, receive, save, send, or a "
                     "notification code (1 to 0xFFFFFFFF)"},
        {"menu \"Velmoran/Revisions", "a quote is not closed"},
        {"menu", "the step 'menu' is written 'menu PATH', not with 0 words after it"},
        {"frobnicate",
         "unknown step 'frobnicate'; the steps are alert, clouds, dialog, event, file, gdl, input, "
         "labels, layout, library, master, menu, merge, palette, parts, print, reopen, save, tool, "
         "window"},
        {"windw Sheet", "unknown step 'windw'; did you mean 'window NAME'?"},
        {"library parts", "the step 'library' is written 'library', not with 1 word after it"},
        {"window Floor Plan",
         "the step 'window' is written 'window NAME', not with 2 words after it; a name or "
         "path with blanks is written in double quotes"},
        {"dialog 32411 text 7 \"\xE2\x82\xAC \xC5\x81\"",
         "column 24: the host's code page (Windows-1252) has no "
         "'\xC5\x81'"},
        {"menu Velmoran/\xC3", "column 15: byte 0xC3 is no UTF-8"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const host::script_line line = host::read_script_line(r.line);
        // A refused line must not look like a blank one, or a caller that skips blank lines would
        // pass over the error.
        EXPECT_FALSE(line.blank);
        EXPECT_EQ(line.error, r.error);
    }
}

// Names and typed texts reach the host in its code page; printed text and paths stay UTF-8.
TEST(session_script, texts_for_the_host_are_read_into_its_code_page) {
    // A hexadecimal escape in a literal runs on as long as hexadecimal digits follow. Here the
    // letters r and l end it; a letter from a to f after an escape would be swallowed.
    host::script_line line =
        host::read_script_line("dialog 32411 text 7 \"F\xC3\xBCr M\xC3\xBCller \xE2\x82\xAC\"");
    ASSERT_EQ(line.error, "");
    // Each ü shrinks from the two bytes C3 BC to the single byte FC, and the euro sign from three
    // bytes to 80, its place in Windows-1252.
    EXPECT_EQ(line.step.dialog_steps[0].text, "F\xFCr M\xFCller \x80");
    line = host::read_script_line("window \"Gr\xC3\xBCndung\"");
    EXPECT_EQ(line.step.text, "Gr\xFCndung");
    line = host::read_script_line("print F\xC3\xBCr");
    // The ü keeps its two bytes C3 BC here, unlike in the window name above.
    EXPECT_EQ(line.step.text, "F\xC3\xBCr");
    line = host::read_script_line("file \"/tmp/F\xC3\xBCr.xml\"");
    EXPECT_EQ(line.step.text, "/tmp/F\xC3\xBCr.xml");
}

TEST(session_script, a_script_file_is_read_as_lines_or_refused_with_the_reason) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("velmoran_script_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The file joins four edge cases: a UTF-8 byte order mark, a CR LF ending, an empty line and a
    // last line without a newline. Binary mode writes these bytes unchanged, and the temporary
    // stream closes the file at the end of the statement, before it is read.
    std::ofstream(folder / "script.txt", std::ios::binary) << "\xEF\xBB\xBFprint a\r\n\nprint b";
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(host::read_script_file((folder / "script.txt").string(), lines, error)) << error;
    // The byte order mark is gone, but the carriage return stays for read_script_line to drop. The
    // empty line keeps its own entry, so a line's place in the vector matches its place in the
    // file.
    EXPECT_EQ(lines, (std::vector<std::string>{"print a\r", "", "print b"}));

    // Emptied so that the check after both refusals shows that a failed read adds no lines.
    lines.clear();
    EXPECT_FALSE(host::read_script_file(folder.string(), lines, error));
    EXPECT_EQ(error, "cannot read the script '" + folder.string() + "': is a folder");
    EXPECT_FALSE(host::read_script_file((folder / "none.txt").string(), lines, error));
    EXPECT_EQ(error,
              "cannot read the script '" + (folder / "none.txt").string() + "': No such file or directory");
    EXPECT_TRUE(lines.empty());
    std::filesystem::remove_all(folder);
}

} // namespace

// The words after the resource id are consumed action by action, each taking as many as it needs:
// text takes an item and a string, click only an item. The line therefore yields five steps in the
// order written.
TEST(session_script, a_dialog_line_lists_what_the_user_does_in_the_dialog) {
    const host::script_line line =
        host::read_script_line("dialog 32411 text 7 \"For tender\" set 14 1 rows 4 1,3 tree 2 5 click 1");
    ASSERT_TRUE(line.error.empty()) << line.error;
    EXPECT_EQ(line.step.what, host::script_step::kind::dialog);
    // The field that holds an alert's button number holds the dialog's resource id here.
    EXPECT_EQ(line.step.button, 32411);
    std::vector<std::string> described;
    for (const host::dialog_step& step : line.step.dialog_steps)
        described.push_back(step.describe());
    // Must stop the test on a wrong count, because the lines below index into the steps.
    ASSERT_EQ(described.size(), 5u);
    EXPECT_EQ(line.step.dialog_steps[0].text, "For tender");
    // The word 1,3 is one list of row numbers, split at its comma.
    EXPECT_EQ(line.step.dialog_steps[2].rows, (std::vector<Int32>{1, 3}));
    const struct {
        const char* line;
        const char* cause;
    } refused[] = {
        {"dialog x click 1", "resource id"},
        {"dialog 32411 click", "needs an item number"},
        {"dialog 32411 set 4", "needs a value"},
        {"dialog 32411 set 4 many", "no whole number"},
        {"dialog 32411 wave 1", "unknown dialog action 'wave'"},
    };
    // Only a telling part of each message is looked for, so the rest of its wording may change.
    for (const auto& r : refused)
        EXPECT_NE(host::read_script_line(r.line).error.find(r.cause), std::string::npos) << r.line;
}

// A page action makes no step of its own but sets where the following actions take place. After
// page 3 1, the tree and click steps lie on page 1 of item 3; page 0 0 ends that, so print
// describes the whole dialog. Five actions thus leave three steps.
TEST(session_script, a_palette_line_takes_the_dialog_actions_to_do_at_once) {
    const host::script_line line =
        host::read_script_line("palette 32415 page 3 1 tree 9 2 click 5 page 0 0 print");
    ASSERT_TRUE(line.error.empty()) << line.error;
    EXPECT_EQ(line.step.what, host::script_step::kind::palette);
    EXPECT_EQ(line.step.button, 32415);
    // The id is kept twice, as a number in button and as written in text.
    EXPECT_EQ(line.step.text, "32415");
    ASSERT_EQ(line.step.dialog_steps.size(), 3u);
    EXPECT_EQ(line.step.dialog_steps[0].describe(), "select tree items 2 of item 9 on page 1 of item 3");
    EXPECT_EQ(line.step.dialog_steps[1].describe(), "click item 5 on page 1 of item 3");
    EXPECT_EQ(line.step.dialog_steps[2].describe(), "inspect the dialog");
    // The ids 0 and 40000 lie on either side of the accepted range 1 to 32767, and a palette's
    // name is not taken in place of its id.
    const struct {
        const char* line;
        const char* cause;
    } refused[] = {
        {"palette Amendry print", "a palette is named by its resource id (1-32767), not 'Amendry'"},
        {"palette 0 print", "resource id (1-32767), not '0'"},
        {"palette 40000 print", "resource id (1-32767), not '40000'"},
        {"palette 32415 click", "needs an item number"},
        {"palette 32415 page 3", "needs a tab control and a page number"},
        {"palette 32415 wave 1", "unknown dialog action 'wave'"},
        {"palette", "the step 'palette' is written 'palette ID ACTION ...', not with 0 words after it"},
    };
    for (const auto& r : refused)
        EXPECT_NE(host::read_script_line(r.line).error.find(r.cause), std::string::npos)
            << r.line << ": " << host::read_script_line(r.line).error;
}
