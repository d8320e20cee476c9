/*
 * Turns one line of script text into a script_step or a refusal with its reason, and reads a
 * script file into such lines. read_script_line takes a print line from the raw text; other lines
 * are split into words, and the verb with its word count picks the branch that fills the step.
 * Words meant for the host are converted to its code page in place, with the start offsets from
 * split_words locating a bad character. A line no branch accepts ends in wrong_form or
 * unknown_step. The two form tables feed help and messages but do no parsing, so a new verb or
 * action needs both a table entry and a branch.
 */
#include "host/cli/session_script.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/io_posix.h"

#include "host/cli/gdl_requests.h"
#include "host/cli/host_text.h"
#include "host/user/dialog_reading.h"

namespace host {
namespace {

// Project events by their script names; events without one go by number.
const std::map<std::string, UInt32, std::less<>> project_events = [] {
    // The list is included with PROJECT_EVENT defined as one map insertion, so each entry with a
    // script name becomes a key; if a name were listed twice, the later code would stand. The
    // map's sorted order is also the order in which the unknown-event message lists the names.
    std::map<std::string, UInt32, std::less<>> events;
#define PROJECT_EVENT(code, name, script_name, installed)                                                    \
    if (*script_name != '\0') events[script_name] = code;
#include "platform/acapi/notification_codes.def"
    return events;
}();

// Shared by the print branch and the word splitter, so both agree on where a word ends. The
// carriage return is among them because read_script_file cuts only at '\n' and leaves it at the
// end of a line.
constexpr std::string_view blanks = " \t\r\n\v\f";

bool is_blank(char c) {
    return blanks.find(c) != std::string_view::npos;
}

// The words of a line and the byte each starts at (inside its quotes); a word in double quotes may hold
// blanks. False for a quote left open.
bool split_words(std::string_view line, std::vector<std::string>& words, std::vector<std::size_t>& starts) {
    // Both vectors grow together, so starts[k] belongs to words[k]: the line `a "b c"` gives the
    // words `a` and `b c` with starts 0 and 3.
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        // A quote opens a quoted word only where a word begins: `ab"c d"` is the two words `ab"c`
        // and `d"`. A quoted word ends at the next quote, with no escape for one inside it, and
        // `""` gives an empty word.
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            words.emplace_back(line.substr(i + 1, close - i - 1));
            starts.push_back(i + 1);
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !is_blank(line[end]))
            ++end;
        words.emplace_back(line.substr(i, end - i));
        starts.push_back(i);
        i = end;
    }
    return true;
}

// Joins the words after the verb with one blank each, so `menu A   B` gives `A B`; only blanks
// inside quotes keep their number.
std::string rest_of(const std::vector<std::string>& words) {
    std::string text;
    for (std::size_t i = 1; i < words.size(); ++i)
        text += (i > 1 ? " " : "") + words[i];
    return text;
}

// A number written whole; false for any other text, or one too large for a double.
bool read_number(const std::string& word, double& number) {
    // strtod would stop at once on an empty word with the end at the terminator, which the last
    // test would take for a number 0.
    if (word.empty()) return false;
    char* end = nullptr;
    // strtod sets errno only on trouble, so a stale ERANGE from an earlier call would refuse a
    // good number.
    errno = 0;
    number = std::strtod(word.c_str(), &end);
    // Requires the whole word to be used, so `12mm` fails. strtod also reads `inf` and `nan`,
    // which pass as numbers here; finiteness is a separate test.
    return *end == '\0' && errno != ERANGE;
}

// A value of a GDL request. False, with the reason, for a number that does not fit its type.
bool gdl_value_of(const std::string& word, gdl_value& value, std::string& error) {
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(word.c_str(), &end);
    // Whatever is not a number from end to end is a string, `12mm` and the empty word among them.
    if (word.empty() || *end != '\0') {
        value = gdl_value::of_text(word);
        return true;
    }
    // `inf` and `nan` are read whole by strtod, so they are refused here rather than sent as
    // strings; `1e999` is refused for its range.
    if (!std::isfinite(number) || errno == ERANGE) {
        error = "the number '" + word + "' is no finite real";
        return false;
    }
    // The spelling decides, not only the value: `3` is an integer, while `3.0` and `3e2` are reals
    // although their values are whole.
    const bool whole = word.find_first_of(".eEpP") == std::string::npos && number == std::trunc(number);
    if (!whole) {
        value = gdl_value::of_real(number);
        return true;
    }
    // Both bounds are exact as doubles, so 2147483647 passes and 2147483648 is refused. The test
    // must come before the cast, which is undefined for a value out of range.
    if (number < double(INT32_MIN) || number > double(INT32_MAX)) {
        error = "the number '" + word + "' does not fit a 32-bit integer";
        return false;
    }
    value = gdl_value::of_integer(Int32(number));
    return true;
}

// A whole number within 16 or 32 bits; false for any other word.
bool read_whole(const std::string& word, Int32 low, Int32 high, Int32& value) {
    double number = 0;
    // A double holds each 32-bit integer exactly, so nothing is lost on the way. `1e3` is accepted
    // as 1000; `nan` fails because it is unequal to itself, and `inf` fails the range. On failure
    // `value` is left as it was.
    if (!read_number(word, number) || number != std::trunc(number) || number < low || number > high)
        return false;
    value = Int32(number);
    return true;
}

bool read_list(const std::string& word, std::vector<Int32>& values) {
    std::size_t start = 0;
    // The bound includes word.size() so that a trailing comma yields one more, empty piece, which
    // read_whole refuses. `3,5` gives 3 and 5; `3,`, `3,,5` and an empty word fail.
    while (start <= word.size()) {
        std::size_t end = word.find(',', start);
        if (end == std::string::npos) end = word.size();
        Int32 value = 0;
        if (!read_whole(word.substr(start, end - start), INT32_MIN, INT32_MAX, value)) return false;
        values.push_back(value);
        start = end + 1;
    }
    return !values.empty();
}

// Its address is handed to dialog_step::inspect by the print action, so the items are read when
// that step calls it, not when the script line is read.
void print_dialog(Int16 dialog_id) {
    // The items hold the host's code page; the terminal reads UTF-8.
    for (const std::string& line : read_dialog_items(dialog_id))
        std::printf("%s\n", IO::posix::user_text(utf8_of_code_page(line)).c_str());
}

// A dialog's actions: the name, its form and what it does.
struct action_form {
    // The name is compared with the script's word, case included; the form is quoted in error
    // messages and help, and the description appears only in the help table.
    const char* name;
    const char* form;
    const char* what;
};

// The order is that of the help table and of the unknown-action message. An entry without a branch
// in read_dialog_actions would be taken with its item and value and add no step.
constexpr action_form action_forms[] = {
    {"text", "text ITEM WORD", "set an edit's whole text"},
    {"type", "type ITEM WORD", "type the word into an edit, through its character filter"},
    {"set", "set ITEM N", "set a check box (0 or 1), radio, pop-up entry or number"},
    {"rows", "rows ITEM N,N...", "select rows of a list"},
    {"tree", "tree ITEM N,N...", "select items of a tree"},
    {"check", "check ITEM N", "click the check box of tree item N"},
    {"click", "click ITEM", "click a button, check box, radio or icon"},
    {"page", "page TAB N", "the actions after it act on page N of the tab control; page 0 0 goes back"},
    {"close", "close", "close the dialog with its close box"},
    {"print", "print", "print the dialog's items as the user reads them"},
};

// Makes word `i` the host's text; the reason (with its column) when it cannot be.
using host_word = std::function<std::string(std::size_t)>;

// The actions of a dialog line from word `i` on; the reason when one cannot be read.
std::string read_dialog_actions(std::vector<std::string>& w, std::size_t i, std::vector<dialog_step>& steps,
                                const host_word& to_host) {
    // After "page TAB N" the actions act on that page of the tab control; "page 0 0" goes back.
    Int16 tab = 0, page = 0;
    // While a page is in force each new step is wrapped for it: after `page 3 2`, `click 7`
    // becomes a click on item 7 on page 2 of tab control 3. Page 0 adds steps unwrapped.
    auto add = [&](dialog_step step) {
        steps.push_back(page != 0 ? step.on_page(tab, page) : std::move(step));
    };
    while (i < w.size()) {
        const std::string& action = w[i];
        if (action == "page") {
            Int32 tab_item = 0, number = 0;
            // Zero is allowed for both numbers because `page 0 0` ends the paging. No step is
            // added for `page` itself; it only changes what `add` does with the following ones.
            if (i + 2 >= w.size() || !read_whole(w[i + 1], 0, INT16_MAX, tab_item) ||
                !read_whole(w[i + 2], 0, INT16_MAX, number))
                return "the dialog action 'page' needs a tab control and a page number: page ITEM N";
            tab = Int16(tab_item);
            page = Int16(number);
            i += 3;
            continue;
        }
        // `close` and `print` take no item, so they must be handled before the common code below
        // asks for an item number.
        if (action == "close") {
            add(dialog_step::close());
            ++i;
            continue;
        }
        if (action == "print") {
            add(dialog_step::inspect(&print_dialog));
            ++i;
            continue;
        }
        // The name is looked up before its arguments are read because the messages below quote the
        // form of the entry found.
        const auto form = std::find_if(std::begin(action_forms), std::end(action_forms),
                                       [&](const action_form& f) { return action == f.name; });
        if (form == std::end(action_forms)) {
            std::string names;
            for (std::size_t n = 0; n < std::size(action_forms); ++n)
                names += (n == 0                             ? ""
                          : n + 1 == std::size(action_forms) ? " and "
                                                             : ", ") +
                         std::string(action_forms[n].name);
            return "unknown dialog action '" + action + "'; the actions are " + names;
        }
        Int32 item = 0;
        if (i + 1 >= w.size() || !read_whole(w[i + 1], 1, INT16_MAX, item))
            return "the dialog action '" + action + "' needs an item number (1-32767): " + form->form;
        if (action == "click") {
            add(dialog_step::click(Int16(item)));
            i += 2;
            continue;
        }
        if (i + 2 >= w.size())
            return "the dialog action '" + action + " " + w[i + 1] + "' needs a value: " + form->form;
        if (action == "text" || action == "type") {
            // Only these two actions carry words for the host. The conversion replaces w[i + 2]
            // itself, so `value` below refers to the converted word; numbers stay as written.
            const std::string error = to_host(i + 2);
            if (!error.empty()) return error;
        }
        const std::string& value = w[i + 2];
        if (action == "text") add(dialog_step::set_text(Int16(item), value));
        if (action == "type") add(dialog_step::type(Int16(item), value));
        if (action == "check") {
            Int32 tree_item = 0;
            if (!read_whole(value, 1, INT32_MAX, tree_item)) return "'" + value + "' is no tree item";
            add(dialog_step::check_tree(Int16(item), tree_item));
        }
        if (action == "set") {
            Int32 number = 0;
            if (!read_whole(value, INT32_MIN, INT32_MAX, number)) return "'" + value + "' is no whole number";
            add(dialog_step::set_value(Int16(item), number));
        }
        if (action == "rows" || action == "tree") {
            std::vector<Int32> values;
            if (!read_list(value, values)) return "'" + value + "' is no list of numbers";
            add(action == "rows" ? dialog_step::select_rows(Int16(item), values)
                                 : dialog_step::select_tree(Int16(item), values));
        }
        // Past the action, its item and its value. `click` has already moved on by two, having no
        // value.
        i += 3;
    }
    return {};
}

// The step in a refused line is a fresh default one, whose kind is `print`; a caller must look at
// `error` before it looks at the step. Whatever a branch had already filled in is dropped.
script_line refused(std::string error) {
    script_line line;
    line.error = std::move(error);
    return line;
}

// Each step: its verb, its form and what it does, in the order a user meets them.
struct step_form {
    const char* verb;
    const char* form;
    const char* what;
};

// Gives the help its order and the messages their forms. A verb with a branch in read_script_line
// but no entry here would still be read, yet be absent from the help and the suggestions; one with
// an entry but no branch would end in wrong_form.
constexpr step_form step_forms[] = {
    {"menu", "menu PATH", "choose a menu item (the rest of the line)"},
    {"event", "event open|new|save|close|send|receive|CODE", "post a project event"},
    {"print", "print TEXT", "print the rest of the line as written"},
    {"dialog", "dialog ID ACTION ...", "answer the next modal dialog of resource ID with the actions"},
    {"alert", "alert N", "answer the next alert with button N"},
    {"input", "input X Y [Z]", "answer the next point input with the point"},
    {"file", "file PATH [FILTER]", "answer the next file dialog with the file and filter (from 0)"},
    {"gdl", "gdl NAME [VALUE ...]", "a placed part's data request through the GDL extension"},
    {"library", "library", "list the host's library"},
    {"clouds", "clouds", "list the revision clouds the layouts' drawings show"},
    {"labels", "labels", "list the revision labels the layouts carry"},
    {"parts", "parts", "list the placed objects of every layout and master layout"},
    {"save", "save PATH [older]", "save the project as the host does (in the older format)"},
    {"reopen", "reopen PATH", "close the project and open the project file"},
    {"merge", "merge PATH", "merge another member's copy of the project's add-on data"},
    {"layout", "layout NAME NUMBER MASTER", "add a layout that uses the master layout"},
    {"master", "master move MASTER X Y, or master delete MASTER",
     "move or delete the first placed object of the master layout"},
    {"tool", "tool CODE X Y X Y X Y ...", "draw an element with the add-on's tool along the outline"},
    {"palette", "palette ID ACTION ...", "do the actions at once in the open palette of resource ID"},
    {"window", "window NAME", "bring the window of the database named NAME to the front"},
};

// Null for an unknown verb. wrong_form and unknown_step use the result without a test, so they may
// pass only verbs taken from the table.
const step_form* find_step(std::string_view verb) {
    for (const step_form& step : step_forms)
        if (verb == step.verb) return &step;
    return nullptr;
}

// The verbs in alphabetical order, as the messages list them.
std::vector<std::string_view> sorted_verbs() {
    std::vector<std::string_view> verbs;
    for (const step_form& step : step_forms)
        verbs.emplace_back(step.verb);
    std::sort(verbs.begin(), verbs.end());
    return verbs;
}

// The least number of single-byte insertions, deletions and replacements that turn one word into
// the other, worked out with one row of the table. After round i, row[j] is the distance between
// the first i bytes of `a` and the first j of `b`; `layot` and `layout` are 1 apart.
std::size_t edit_distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's value at j - 1, which row[j - 1] no longer has once this
        // round has overwritten it.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Kept before row[j] is overwritten, as it is the diagonal for the next column.
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Why a line with a known verb is no step: its form, and the quotes a name with blanks needs.
std::string wrong_form(const std::string& verb, std::size_t words) {
    // The verb must be one of the table's. The count includes the verb, so one is taken off:
    // `alert 1 2` arrives as 3 and is told as 2 words.
    std::string said = "the step '" + verb + "' is written '" + find_step(verb)->form + "', not with " +
                       std::to_string(words - 1) + (words == 2 ? " word" : " words") + " after it";
    // The verbs whose names or paths are single words and so split at an unquoted blank: `window
    // Floor Plan` arrives as three words instead of two.
    static const std::string_view named[] = {"layout", "master", "window", "save", "reopen", "merge", "file"};
    if (std::find(std::begin(named), std::end(named), verb) != std::end(named))
        said += "; a name or path with blanks is written in double quotes";
    return said;
}

std::string unknown_step(const std::string& verb) {
    std::string nearest;
    // Only a verb at most two edits away is suggested: `Menu` is 1 from `menu` and `mneu` is 2.
    // With nothing that near, all the verbs are listed.
    std::size_t best = 3;
    // The strict comparison keeps the first of equally near verbs, so the alphabetical order
    // settles ties.
    for (const std::string_view known : sorted_verbs())
        if (const std::size_t d = edit_distance(verb, known); d < best) {
            best = d;
            nearest = known;
        }
    if (!nearest.empty())
        return "unknown step '" + verb + "'; did you mean '" + find_step(nearest)->form + "'?";
    std::string all;
    for (const std::string_view known : sorted_verbs())
        all += (all.empty() ? "" : ", ") + std::string(known);
    return "unknown step '" + verb + "'; the steps are " + all;
}

} // namespace

// The result is one of three: `blank` set, `error` not empty, or a step to play. Each branch tests
// the verb together with its word count, so a known verb with the wrong number of words falls
// through to the end and is told its form.
script_line read_script_line(std::string_view text) {
    // A printed line is the text as written, its quotes and blanks kept.
    if (const std::size_t first = text.find_first_not_of(blanks);
        first != std::string_view::npos && text.substr(first, 5) == "print" &&
        (first + 5 == text.size() || is_blank(text[first + 5]))) {
        // Taken before the quotes are read, so an unclosed quote in printed text is no error. The
        // blank or line end required after the five letters keeps a word such as `printer` out.
        script_line line;
        line.step.what = script_step::kind::print;
        const std::string_view rest = text.substr(first + 5);
        // Only the outer blanks go: `print  a  b ` prints `a  b`. Both searches find nothing for a
        // bare `print`, which leaves the text empty.
        const std::size_t from = rest.find_first_not_of(blanks), to = rest.find_last_not_of(blanks);
        if (from != std::string_view::npos) line.step.text = std::string(rest.substr(from, to - from + 1));
        return line;
    }
    std::vector<std::string> w;
    std::vector<std::size_t> starts;
    if (!split_words(text, w, starts)) return refused("a quote is not closed");
    script_line line;
    // An empty quoted first word yields the string's terminator here, not '#', and so ends as an
    // unknown step.
    if (w.empty() || w[0][0] == '#') {
        line.blank = true;
        return line;
    }
    // Names and typed texts go to the host in its code page; paths and printed text stay as written.
    const host_word to_host = [&](std::size_t i) -> std::string {
        std::string converted;
        std::size_t bad = 0;
        // On success the word itself is replaced, so a word must be converted only once; a second
        // call would read code page bytes as UTF-8.
        if (code_page_of_utf8(w[i], converted, bad)) {
            w[i] = std::move(converted);
            return {};
        }
        // A word is an unbroken slice of the line, so its start plus the offset inside it is the
        // offset in the line: a word starting at byte 5 with its bad byte at 2 gives byte 7.
        const std::size_t at = starts[i] + bad;
        const std::string character = character_at(text, at);
        const std::string column = "column " + std::to_string(column_of(text, at));
        // The two causes are told apart by the wording character_at returns; if its "byte 0x" form
        // changes, this test must change with it.
        if (character.rfind("byte 0x", 0) == 0) return column + ": " + character + " is no UTF-8";
        return column + ": the host's code page (Windows-1252) has no '" + character + "'";
    };
    // Converts the words from `from` up to but not including `to`, stopping at the first that
    // fails; the words before it are already converted by then, which does no harm as the line is
    // refused.
    auto all_to_host = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to && i < w.size(); ++i)
            if (std::string error = to_host(i); !error.empty()) return error;
        return std::string();
    };
    script_step& step = line.step;
    const std::string& verb = w[0];
    // Any number of words is taken, so a menu path with blanks needs no quotes unless it holds
    // several blanks in a row.
    if (verb == "menu" && w.size() >= 2) {
        step.what = script_step::kind::menu;
        if (std::string error = all_to_host(1, w.size()); !error.empty()) return refused(error);
        step.text = rest_of(w);
        return line;
    }
    if (verb == "event" && w.size() == 2) {
        step.what = script_step::kind::event;
        step.text = w[1];
        // The names are tried first; only a word that is none of them is read as a code.
        if (auto it = project_events.find(w[1]); it != project_events.end()) {
            step.event_code = it->second;
            return line;
        }
        char* end = nullptr;
        errno = 0;
        // Base 0 lets the prefix choose the base: `0x10` is 16, `010` is 8 and `10` is ten.
        const unsigned long long code = std::strtoull(w[1].c_str(), &end, 0);
        // strtoull accepts a minus sign and wraps the value, so with 64 bits
        // `-18446744073709551615` would come out as 1; the first character is tested for that. The
        // test for 0 also refuses an empty word.
        if (*end != '\0' || errno == ERANGE || code == 0 || code > UINT32_MAX || w[1][0] == '-') {
            std::string names;
            for (const auto& [name, event_code] : project_events)
                names += (names.empty() ? "" : ", ") + name;
            return refused("unknown event '" + w[1] + "'; the events are " + names +
                           ", or a notification code (1 to 0xFFFFFFFF)");
        }
        step.event_code = UInt32(code);
        return line;
    }
    if (verb == "alert" && w.size() == 2) {
        step.what = script_step::kind::alert;
        double button = 0;
        // The range is tested on the double, before the narrowing cast: 40000 is refused rather
        // than cut to 16 bits. Negative numbers down to -32768 pass.
        if (!read_number(w[1], button) || button != std::trunc(button) || button < INT16_MIN ||
            button > INT16_MAX)
            return refused("an alert is answered with a button number, not '" + w[1] + "'");
        step.button = Int16(button);
        return line;
    }
    if (verb == "input" && (w.size() == 3 || w.size() == 4)) {
        step.what = script_step::kind::input;
        // Word i fills coordinate i - 1. With only X and Y the third coordinate keeps its initial
        // 0, so `input 1 2` equals `input 1 2 0`.
        for (std::size_t i = 1; i < w.size(); ++i)
            if (!read_number(w[i], step.point[i - 1]) || !std::isfinite(step.point[i - 1]))
                return refused("an input point is two or three finite numbers, not '" + w[i] + "'");
        return line;
    }
    // A third word other than `older` matches no branch and is told the step's form at the end.
    if (verb == "save" && (w.size() == 2 || (w.size() == 3 && w[2] == "older"))) {
        step.what = script_step::kind::save;
        step.text = w[1];
        step.button = Int16(w.size() == 3 ? 1 : 0);
        return line;
    }
    if (verb == "reopen" && w.size() == 2) {
        step.what = script_step::kind::reopen;
        step.text = w[1];
        return line;
    }
    if (verb == "merge" && w.size() == 2) {
        step.what = script_step::kind::merge;
        step.text = w[1];
        return line;
    }
    if (verb == "library" && w.size() == 1) {
        step.what = script_step::kind::library;
        return line;
    }
    if (verb == "clouds" && w.size() == 1) {
        step.what = script_step::kind::clouds;
        return line;
    }
    if (verb == "layout" && w.size() == 4) {
        step.what = script_step::kind::layout;
        if (std::string error = all_to_host(1, 4); !error.empty()) return refused(error);
        // Name, number and master, in that order. The number stays text and is not checked to be
        // numeric.
        step.words.assign(w.begin() + 1, w.end());
        return line;
    }
    // The two master forms are told apart by their second word and their count. `master move A 1`
    // fits neither, and the message quotes both.
    if (verb == "master" && w.size() == 5 && w[1] == "move") {
        step.what = script_step::kind::master_move;
        if (std::string error = to_host(2); !error.empty()) return refused(error);
        step.words = {w[2]};
        if (!read_number(w[3], step.point[0]) || !read_number(w[4], step.point[1]))
            return refused("a master part is moved to a point, not '" + w[3] + " " + w[4] + "'");
        return line;
    }
    if (verb == "master" && w.size() == 3 && w[1] == "delete") {
        step.what = script_step::kind::master_delete;
        if (std::string error = to_host(2); !error.empty()) return refused(error);
        step.words = {w[2]};
        return line;
    }
    if (verb == "parts" && w.size() == 1) {
        step.what = script_step::kind::parts;
        return line;
    }
    // The verb, the code and n points make 2 + 2n words, hence an even count, and 8 is the least
    // for the three points of an outline; a lone last coordinate makes the count odd.
    if (verb == "tool" && w.size() >= 8 && w.size() % 2 == 0) {
        step.what = script_step::kind::tool;
        if (std::string error = to_host(1); !error.empty()) return refused(error);
        step.text = w[1];
        // Measured after the conversion, when each character is one byte. A code with an accented
        // letter may be five bytes in the script and still be the four wanted here.
        if (step.text.size() != 4)
            return refused("a tool is named by its four characters, not '" + w[1] + "'");
        // Starts at the first X and moves by pairs; the even word count has already made sure that
        // each X has its Y.
        for (std::size_t i = 2; i + 1 < w.size(); i += 2) {
            double x = 0, y = 0;
            if (!read_number(w[i], x) || !read_number(w[i + 1], y) || !std::isfinite(x) || !std::isfinite(y))
                return refused("a tool's outline is pairs of numbers, not '" + w[i] + " " + w[i + 1] + "'");
            step.outline.emplace_back(x, y);
        }
        return line;
    }
    if (verb == "window" && w.size() == 2) {
        step.what = script_step::kind::window;
        if (std::string error = to_host(1); !error.empty()) return refused(error);
        step.text = w[1];
        return line;
    }
    if (verb == "labels" && w.size() == 1) {
        step.what = script_step::kind::labels;
        return line;
    }
    if (verb == "gdl" && w.size() >= 2) {
        step.what = script_step::kind::gdl;
        step.text = w[1];
        for (std::size_t i = 2; i < w.size(); ++i) {
            // The word is converted before its type is chosen, so a string value holds the host's
            // code page; a number's ASCII digits pass through unchanged. If the conversion fails,
            // no slot is added for the value.
            std::string error = to_host(i);
            if (!error.empty() || !gdl_value_of(w[i], step.values.emplace_back(), error))
                return refused(error);
        }
        // Comes after the loop because the number of values is part of what is checked.
        if (std::string mistake = gdl_request_mistake(step.text, step.values.size()); !mistake.empty())
            return refused(mistake);
        return line;
    }
    if (verb == "file" && (w.size() == 2 || w.size() == 3)) {
        step.what = script_step::kind::file;
        step.text = w[1];
        // Stays 0 when no filter is given, the same as `file PATH 0`.
        double filter = 0;
        if (w.size() == 3 &&
            (!read_number(w[2], filter) || filter != std::trunc(filter) || filter < 0 || filter > 1000))
            return refused("a file dialog's filter is a number from 0, not '" + w[2] + "'");
        step.filter = UInt32(filter);
        return line;
    }
    // A modal dialog and an open palette share one syntax and one reader; only the kind differs.
    if ((verb == "dialog" || verb == "palette") && w.size() >= 2) {
        const bool palette = verb == "palette";
        step.what = palette ? script_step::kind::palette : script_step::kind::dialog;
        Int32 resource = 0;
        if (!read_whole(w[1], 1, INT16_MAX, resource))
            return refused("a " + verb + " is named by its resource id (1-32767), not '" + w[1] + "'");
        step.button = Int16(resource);
        step.text = w[1];
        // Reading starts after the verb and the id. With no actions there the list stays empty and
        // the line is still a step.
        const std::string error = read_dialog_actions(w, 2, step.dialog_steps, to_host);
        if (!error.empty()) return refused(error);
        return line;
    }
    // A known verb gets here only if its words fit none of its branches, so the form is told; any
    // other verb gets the suggestion or the list.
    if (find_step(verb) != nullptr) return refused(wrong_form(verb, w.size()));
    return refused(unknown_step(verb));
}

std::string session_step_table(const std::string& indent) {
    // The longest form sets the column: each description starts two blanks after it. As no form is
    // longer than `width`, the padding below is at least 2 and the unsigned subtraction cannot
    // wrap.
    std::size_t width = 0;
    for (const step_form& step : step_forms)
        width = std::max(width, std::strlen(step.form));
    std::string lines;
    for (const step_form& step : step_forms)
        lines += indent + step.form + std::string(width + 2 - std::strlen(step.form), ' ') + step.what + "\n";
    return lines;
}

std::string dialog_action_table(const std::string& indent) {
    // Lays out the actions as session_step_table does the steps, but with a column width of their
    // own.
    std::size_t width = 0;
    for (const action_form& action : action_forms)
        width = std::max(width, std::strlen(action.form));
    std::string lines;
    for (const action_form& action : action_forms)
        lines += indent + action.form + std::string(width + 2 - std::strlen(action.form), ' ') + action.what +
                 "\n";
    return lines;
}

bool read_script_file(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    // O_CLOEXEC keeps the descriptor from passing to a program started by exec while the file is
    // open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read the script '" + path + "': " + std::strerror(errno);
        return false;
    }
    std::string text;
    struct stat status {};
    bool read = true;
    // Opening a folder for reading succeeds on POSIX, so it has to be told apart here; clearing
    // `read` skips the loop but still reaches the close below.
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        error = "cannot read the script '" + path + "': is a folder";
        read = false;
    }
    char buffer[16384];
    while (read) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        // A signal may interrupt the read before any byte arrives; that is no failure, so it is
        // tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read the script '" + path + "': " + std::strerror(errno);
            read = false;
            break;
        }
        text.append(buffer, std::size_t(n));
    }
    ::close(fd);
    // `lines` is touched only after the whole file was read, so a failed read adds nothing to it.
    // On success the lines are appended to what the caller's vector already holds.
    if (!read) return false;
    // An editor's byte-order mark says nothing to the script.
    std::size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // The strict bound means a final newline adds no empty line: "a\nb\n" gives two lines. Empty
    // lines in between are kept, so the positions still match the lines of the file.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

} // namespace host
