// velmoran-host: the stand-in host on the command line.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include "platform/acapi/notification_codes.h"
#include "platform/io/io_file_system.h"

#include "host/cli/gdl_requests.h"
#include "host/cli/host_text.h"
#include "host/cli/marker_listing.h"
#include "host/cli/module_start.h"
#include "host/cli/seeded_ids.h"
#include "host/cli/session.h"
#include "host/cli/session_script.h"
#include "host/gdl/gdl_interpreter.h"
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/loader/registrations.h"
#include "host/operations/function_table.h"
#include "host/project/project_file.h"

namespace {

using host::running_module;
using host::start_module;
using host::start_result;
using host::stop_module;

// The highest byte comes first: 0x41424344 gives "ABCD".
std::string four_chars(UInt32 code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char((code >> shift) & 0xFF);
    return text;
}

void list_registrations() {
    const auto& r = host::state().registered;
    // A menu item whose last path segment is "-" is a separator and is not listed. Without a
    // slash, rfind gives npos and adding 1 wraps to 0, so the whole text is compared.
    for (const auto& menu : r.menus) {
        std::printf("menu %d%s\n", int(menu.strings), menu.handler ? "" : " (no handler)");
        for (const auto& item : host::menu_item_paths(menu))
            if (item.substr(item.rfind('/') + 1) != "-") std::printf("  %s\n", item.c_str());
    }
    // Handlers are looked up by command and version together, so a handler for version 1 does not
    // count for version 2 of the same command.
    for (const auto& [command, version] : r.commands)
        std::printf("add-on command '%s' version %u%s\n", four_chars(command).c_str(), version,
                    r.command_handlers.count({command, version}) ? "" : " (no handler)");
    for (const auto& tool : r.tools)
        std::printf("tool '%s'\n", four_chars(tool.variation).c_str());
    for (const auto& panel : r.panels)
        std::printf("settings panel for '%s' objects\n", four_chars(panel.variation).c_str());
}

// Only a module that started is listed, driven and stopped again; the two other outcomes return at
// once, and a module without entries counts as success. The result is the program's exit status.
int load_command(const std::string& path, const std::vector<std::string>& menu_items) {
    running_module running;
    switch (start_module(path, true, running)) {
    case start_result::failed:
        return 1;
    case start_result::no_entries:
        std::printf("the module has no entries yet\n");
        return 0;
    case start_result::started:
        break;
    }
    list_registrations();

    // One bad menu item makes the status 1, yet the items after it are still chosen and the module
    // is still stopped.
    int status = 0;
    for (const auto& item : menu_items) {
        Int16 menu = 0, index = 0;
        if (!host::find_menu_item(item, menu, index)) {
            std::fprintf(stderr, "velmoran-host: no menu item '%s'\n", item.c_str());
            status = 1;
            continue;
        }
        // Asked just before each item is chosen, not once for all of them, so that whatever an
        // earlier command enabled or disabled counts.
        if (host::menu_item_disabled(menu, index)) {
            std::fprintf(stderr, "velmoran-host: menu item '%s' is disabled\n", item.c_str());
            status = 1;
            continue;
        }
        std::printf("menu command %s\n", item.c_str());
        host::post_menu_command(menu, index);
    }
    stop_module(running);
    std::printf("freed the add-on\n");
    return status;
}

// The add-on module installed beside the program, in its tools folder.
std::string default_module_path(const char* program) {
    // "bin/velmoran-host" leads to "bin/VelmoranTools/Velmoran Revisions.apx". A program name
    // without a slash gives a path below the current folder.
    std::string path = program;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return folder + "/VelmoranTools/Velmoran Revisions.apx";
}

// The folder part of a path; "." for a bare name.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// A value as a script would hand it over: a whole decimal number that fits 32 bits is an integer,
// another finite number a real, anything else a string.
host::gdl_value script_value(const std::string& text) {
    // The empty text has to be kept out: both conversions would stop at its end at once, and it
    // would pass for the integer 0.
    if (!text.empty()) {
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it, so an older error would otherwise
        // turn a good number away. The end pointer must reach the terminator: "12" is an integer,
        // while "12a" goes on to the next test.
        errno = 0;
        const long integer = std::strtol(text.c_str(), &end, 10);
        if (*end == '\0' && errno == 0 && integer >= INT32_MIN && integer <= INT32_MAX)
            return host::gdl_value::of_integer(Int32(integer));
        // Whole numbers too large for 32 bits end up here: 3000000000 becomes a real. "1e3" is the
        // real 1000, while "inf" and "nan" do parse but are not finite and stay strings.
        errno = 0;
        const double real = std::strtod(text.c_str(), &end);
        if (*end == '\0' && errno == 0 && std::isfinite(real)) return host::gdl_value::of_real(real);
    }
    return host::gdl_value::of_text(text);
}

// The answer's cells in aligned columns, after a line saying what they are.
void print_answer(const std::string& name, const std::vector<host::gdl_value>& values,
                  const host::gdl_answer& answer) {
    // Conversion comes before measuring, because the widths are counted on the UTF-8 text that is
    // printed.
    auto rows = host::answer_rows(answer);
    // The cells hold the host's code page; the terminal reads UTF-8.
    for (auto& row : rows)
        for (auto& cell : row)
            cell = host::utf8_of_code_page(cell);
    // The column just past the last byte, less one, is the number of characters. Counting bytes
    // would push the columns out of line at each accented letter.
    auto width = [](const std::string& cell) { return host::column_of(cell, cell.size()) - 1; };
    const std::size_t columns = rows.empty() ? 0 : rows.front().size();
    // The caption is in the host's code page like the cells, so it is converted as a whole. The
    // column count comes from the first row and is 0 for an answer without rows.
    std::printf("%s\n", host::utf8_of_code_page(host::gdl_table_caption(host::state().project, name, values,
                                                                        rows.size(), columns,
                                                                        answer.values.size() == 1))
                            .c_str());
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t j = 0; j < row.size(); ++j) {
            // Rows may differ in length, so the list of widths grows when a longer row turns up.
            if (widths.size() <= j) widths.resize(j + 1, 0);
            widths[j] = std::max(widths[j], width(row[j]));
        }
    for (const auto& row : rows) {
        std::string line = " ";
        for (std::size_t j = 0; j < row.size(); ++j) {
            line += " | " + row[j];
            // The last cell of a row is not padded. With a width of 3, "ab" in an earlier column
            // gets one blank.
            if (j + 1 < row.size()) line += std::string(widths[j] - width(row[j]), ' ');
        }
        std::printf("%s |\n", line.c_str());
    }
}

// Opens the project if one is given, starts the module, loads the extension, hands over the values
// and then asks for the answer. Once the module has started, every way out lets the interpreter go
// and stops the module. Failures give exit status 1, with the reason on stderr.
int gdl_command(const std::string& folder, const std::string& project, const std::string& name,
                const std::vector<std::string>& values) {
    if (!project.empty()) {
        std::string error;
        if (!host::load_project_file(project, host::state().project, error)) {
            std::cerr << "velmoran-host: " << error << "\n";
            return 1;
        }
    }
    // The project is loaded before the module starts, so the module finds it in place. Only a
    // failed start ends the command; a module without entries goes on to the request.
    running_module running;
    if (start_module(folder + "/Velmoran Revisions.apx", false, running) == start_result::failed) return 1;
    // The module reads the project's register when the host tells it the project opened.
    if (!project.empty()) host::post_project_event(api_project_event::open, 0);

    int status = 0;
    std::string error;
    auto gdl = host::gdl_interpreter::load(folder + "/Velmoran Revisions GDL.so", error);
    std::vector<host::gdl_value> script_values;
    if (!gdl) {
        std::cerr << "velmoran-host: " << error << "\n";
        status = 1;
    } else {
        // The extension is located before it gets any request, the output request included.
        gdl->locate();
        // Zero means the output request was accepted. It is also the starting value, so a request
        // without values goes straight on to the question.
        Int16 taken = 0;
        if (!values.empty()) {

            for (const std::string& value : values) {
                // The value is converted before its kind is decided, so a string reaches the
                // extension in the code page. The values are sent only after all of them have been
                // converted; one bad character means that nothing is sent.
                std::string text;
                std::size_t bad = 0;
                if (!host::code_page_of_utf8(value, text, bad)) {
                    std::fprintf(stderr,
                                 "velmoran-host: the value '%s' has '%s', which the host's code page "
                                 "(Windows-1252) cannot hold\n",
                                 value.c_str(), host::character_at(value, bad).c_str());
                    // This return skips the common ending below, so it does the same clean-up in
                    // the same order.
                    gdl.reset();
                    stop_module(running);
                    return 1;
                }
                script_values.push_back(script_value(text));
            }
            taken = gdl->output(name, script_values);
            if (taken != 0) {
                std::fprintf(stderr, "velmoran-host: %s\n", host::gdl_refused_output(name, taken).c_str());
                status = 1;
            }
        }
        // After a refusal the question is not asked, since the values it depends on were not
        // taken.
        if (taken == 0) {
            const host::gdl_answer answer = gdl->input(name);
            if (answer.values.empty()) {
                std::fprintf(stderr, "velmoran-host: %s\n",
                             host::gdl_unanswered(name, values.size()).c_str());
                status = 1;
            } else {
                // The converted values go along because the caption names the layout from them.
                print_answer(name, script_values, answer);
            }
        }
        // The interpreter is released while the module still runs, so the extension is never left
        // loaded beside a stopped module.
        gdl.reset();
    }
    stop_module(running);
    return status;
}

// A seed is written as a whole decimal number of 64 bits.
bool read_seed(const std::string& text, std::uint64_t& seed) {
    // strtoull by itself would take blanks and signs, and would wrap "-1" round to
    // 18446744073709551615. With digits only, overflow is the one error left, and errno tells it.
    // On false the seed is left as it was.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    seed = value;
    return true;
}

constexpr const char* version = "velmoran-host 1.0 (host interface 14)";

// Each command's help starts with its usage as a user writes it, not the library's generic one.
class help_format : public CLI::Formatter {
public:
    // Synopses are stored by the address of the command they belong to, so the formatter shared by
    // all commands can tell them apart. A command without one shows only its name.
    void synopsis(const CLI::App* app, std::string text) { synopses_[app] = std::move(text); }
    std::string make_usage(const CLI::App* app, std::string name) const override {
        const auto found = synopses_.find(app);
        return "usage: " + name + (found != synopses_.end() ? " " + found->second : std::string()) + "\n";
    }

private:
    std::map<const CLI::App*, std::string> synopses_;
};

// What a value-taking option needs, as its missing-value message says it.
const std::map<std::string, std::string>& option_needs() {
    // The keys are the option names as they stand before the colon in the library's message, so
    // they must match the names given to add_option in main. An option missing here gets the
    // library's own wording.
    static const std::map<std::string, std::string> needs = {
        {"--home", "a folder"},    {"--seed", "a whole number (0 to 18446744073709551615)"},
        {"--menu", "a menu path"}, {"--tools", "a path"},
        {"--project", "a path"},   {"--save", "a file"},
        {"--module", "a module"},
    };
    return needs;
}

// A mistake on the command line: one line, exit 2.
int usage_error(const std::string& message) {
    // Status 2 is kept for a wrongly written command line; a load or request that fails returns 1.
    std::cerr << "velmoran-host: " << message << "\n";
    return 2;
}

// The library's own parse error in this program's words where there are some.
int parse_error(const CLI::ParseError& error) {
    // Only a mismatch whose text contains " missing" is reworded. A message that starts with
    // "--seed:" is cut at the colon, and the table then gives "--seed needs a whole number (0 to
    // 18446744073709551615)". Other errors keep their text.
    const std::string what = error.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr &&
        what.find(" missing") != std::string::npos) {
        const auto needs = option_needs().find(what.substr(0, what.find(':')));
        if (needs != option_needs().end()) return usage_error(needs->first + " needs " + needs->second);
    }
    return usage_error(what);
}

} // namespace

int main(int argc, char** argv) {
    // Whole lines reach a pipe in the order they were printed, between the error lines.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Nothing on the command line reads the call log.
    host::state().log_calls(false);

    // The typed pointer is kept beside the app's own share, because synopses are added to it as
    // the commands are made.
    auto format = std::make_shared<help_format>();
    CLI::App app{"The stand-in host: loads the add-on module as the host does and plays what a user does.",
                 "velmoran-host"};
    // A subcommand takes over its parent's formatter when it is added, so this has to come before
    // the first command.
    app.formatter(format);
    format->column_width(24);
    // An unknown command is told in this program's words.
    app.allow_extras();
    app.set_help_flag("-h,--help", "show this text and exit");
    app.set_version_flag("--version", version, "show the host's version and exit");
    format->synopsis(&app, "[--home DIR] [--seed N] COMMAND ...");
    // The parser writes into these variables by reference, as it does for the options further
    // down, so they must live until parsing is done. With take_last a repeated option is no error
    // and its last value counts.
    std::string home, seed_text;
    app.add_option("--home", home, "root of the host's special folders (default: $VELMORAN_HOST_HOME)")
        ->type_name("DIR")
        ->take_last();
    app.add_option("--seed", seed_text,
                   "new GUIDs from N, the clock at 2026-12-27 09:00 UTC: two runs print alike "
                   "(default: $VELMORAN_HOST_SEED)")
        ->type_name("N")
        ->take_last();
    app.footer("Each command takes --help and --version: velmoran-host run --help lists the session steps.");

    // Every command has its own help and version, and says what it was given too much in its own words.
    auto command = [&](const char* name, const char* what, const char* synopsis) {
        // Because extra words are allowed, the parser collects them instead of failing. Each
        // command's branch after parsing has to check remaining() itself, or surplus words would
        // pass unnoticed.
        CLI::App* sub = app.add_subcommand(name, what);
        sub->group("Commands");
        sub->allow_extras();
        sub->set_help_flag("-h,--help", "show this text and exit");
        sub->set_version_flag("--version", version, "show the host's version and exit");
        format->synopsis(sub, synopsis);
        return sub;
    };

    std::string module;
    std::vector<std::string> menu_items;
    CLI::App* load = command("load", "load an add-on module, list what it registered, choose menu items",
                             "MODULE [--menu PATH]...");
    load->add_option("MODULE", module, "the add-on module's file")->type_name("");
    // Each --menu takes exactly one value. A list option would otherwise swallow the words after
    // it, and in "--menu PATH MODULE" the module would be read as a second menu item. Repeated
    // uses are all kept, in order.
    load->add_option("--menu", menu_items, "a menu item to choose (\"Velmoran/Revisions/Amendry...\")")
        ->type_name("PATH")
        ->expected(1)
        ->allow_extra_args(false)
        ->take_all();

    std::string tools, gdl_project;
    CLI::App* gdl =
        command("gdl", "ask the GDL extension for a placed part's data request NAME, print the answer",
                "[--tools DIR] [--project FILE] NAME [VALUE]...");
    gdl->add_option("--tools", tools, "the tools folder (default: VelmoranTools beside this program)")
        ->type_name("DIR")
        ->take_last();
    gdl->add_option("--project", gdl_project, "open the project file first, so that its register answers")
        ->type_name("FILE")
        ->take_last();
    // NAME and the values after it are the request's, whatever they look like.
    gdl->prefix_command();
    // Parsing stops at NAME, so --tools and --project work only before it; the gdl branch below
    // tells a user who puts them later.
    gdl->footer("With values, they are first handed over in an output request (numbers as integers or reals, "
                "others as strings).\n\nThe data requests (NAME in any case) and the values each is handed "
                "first:\n" +
                host::gdl_request_table("  "));

    // A list rather than a single string, so that a second file is collected and can be refused by
    // count.
    std::vector<std::string> files;
    CLI::App* project = command(
        "project", "list a project file's library parts, databases, elements and placed parts", "FILE");
    project->add_option("FILE", files, "the project file")->type_name("");
    std::vector<std::string> marker_files;
    CLI::App* markers =
        command("markers", "list the view markers each drawing placed on a layout shows", "FILE");
    markers->add_option("FILE", marker_files, "the project file")->type_name("");

    host::session_options options;
    // The default is put in before --module is bound to the same field, so the option simply
    // replaces it when given.
    options.module_path = default_module_path(argv[0]);
    std::vector<std::string> run_files;
    CLI::App* run = command("run", "open a project, load the add-on, play a session script, save the project",
                            "PROJECT SCRIPT [--save FILE [--save-anyway]] [--module MODULE] [--no-summary]");
    // One positional list takes both files. Nothing here enforces their number or order; the run
    // branch checks the count and reads the first as the project.
    run->add_option("PROJECT SCRIPT", run_files, "the project file and the session script")->type_name("");
    run->add_option("--save", options.save_path, "save the project to FILE after the session")
        ->type_name("FILE")
        ->take_last();
    run->add_flag("--save-anyway", options.save_anyway, "save also when steps failed");
    run->add_option("--module", options.module_path,
                    "the add-on module (default: the one beside this program)")
        ->type_name("MODULE")
        ->take_last();
    run->add_flag("--no-summary", options.no_summary, "leave out the project's summary after it is opened");
    run->footer("A session script has one step a line ('#' starts a comment; a name or text with blanks is "
                "written in \"double quotes\"):\n" +
                host::session_step_table("  ") + "\nA dialog's and a palette's actions:\n" +
                host::dialog_action_table("  ") + "\nThe data requests of a gdl step:\n" +
                host::gdl_request_table("  "));

    // The help and version signals are themselves parse errors in this library, so they must be
    // caught before ParseError; otherwise asking for help would end with status 2. The help text
    // is that of the chosen command, if there is one.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::CallForVersion& shown) {
        std::cout << shown.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& error) {
        return parse_error(error);
    }

    // The option beats the environment variable. Presence is tested by count and not by an empty
    // text, so an empty --seed is refused, while an empty variable counts as not set.
    std::optional<std::uint64_t> seed;
    if (app.count("--seed") != 0) {
        std::uint64_t value = 0;
        if (!read_seed(seed_text, value))
            return usage_error("--seed needs a whole number (0 to 18446744073709551615)");
        seed = value;
    } else if (const char* env = std::getenv("VELMORAN_HOST_SEED"); env != nullptr && *env != '\0') {
        std::uint64_t value = 0;
        if (!read_seed(env, value))
            return usage_error(std::string("VELMORAN_HOST_SEED is '") + env + "', not a whole number");
        seed = value;
    }
    // Seeding comes before any command runs, so that the first GUID made already follows from the
    // seed.
    if (seed) host::seed_ids(*seed);
    // The variable is read only when --home is absent. If the folder is still empty after that,
    // set_host_home is not called.
    if (app.count("--home") == 0)
        if (const char* env = std::getenv("VELMORAN_HOST_HOME")) home = env;
    if (!home.empty()) {
        // The host makes its special folders inside the home folder, never the home folder itself.
        struct stat status {};
        // stat follows links, so a link to a folder is accepted. It is called again in the message
        // to tell a missing path from one that is no folder.
        if (::stat(home.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return usage_error("the home folder '" + home + "' " +
                               (::stat(home.c_str(), &status) != 0 ? "does not exist" : "is no folder") +
                               " (make it first, or give --home an existing folder)");
        IO::set_host_home(home);
    }

    if (load->parsed()) {
        // The positional argument is not marked as required, so its absence shows only as an empty
        // text here.
        if (module.empty()) return usage_error("load takes a module path");
        if (!load->remaining().empty())
            return usage_error("unexpected '" + load->remaining().front() + "' after the module path");
        return load_command(module, menu_items);
    }
    if (gdl->parsed()) {
        const std::vector<std::string> words = gdl->remaining();
        if (words.empty()) return usage_error("gdl takes a record name");
        const std::string& name = words.front();
        // Only words with two dashes are taken for misplaced options; a negative number such as
        // "-5" passes as a value.
        for (std::size_t v = 1; v < words.size(); ++v)
            if (words[v].rfind("--", 0) == 0)
                return usage_error("the option '" + words[v] +
                                   "' comes before the request name: gdl [--tools DIR] [--project FILE] NAME "
                                   "[VALUE]...");
        // The count leaves out the name itself. The check comes before anything is loaded, so a
        // badly written request costs no module start.
        if (const std::string mistake = host::gdl_request_mistake(name, words.size() - 1); !mistake.empty())
            return usage_error(mistake);
        if (tools.empty()) tools = folder_of(default_module_path(argv[0]));
        return gdl_command(tools, gdl_project, name,
                           std::vector<std::string>(words.begin() + 1, words.end()));
    }
    // Both commands take one file and only read it, so they share the checks and the loading. Each
    // is paired with its own list, and the command's pointer picks what is printed.
    for (const auto& [sub, listed] : {std::pair{project, &files}, std::pair{markers, &marker_files}}) {
        if (!sub->parsed()) continue;
        if (listed->size() != 1 || !sub->remaining().empty())
            return usage_error(sub->get_name() + " takes one project file");
        std::string error;
        if (!host::load_project_file(listed->front(), host::state().project, error)) {
            std::cerr << "velmoran-host: " << error << "\n";
            return 1;
        }
        if (sub == project)
            std::cout << host::project_summary(host::state().project);
        else
            std::cout << host::marker_listing(host::state().project, "");
        return 0;
    }
    if (run->parsed()) {
        // The positional list takes in a third file too, so surplus files are found by its size,
        // while remaining() holds other words the parser did not know. The surplus is checked
        // first, which leaves too few files for the last message.
        if (!run->remaining().empty()) return usage_error("unexpected '" + run->remaining().front() + "'");
        if (run_files.size() > 2) return usage_error("unexpected '" + run_files[2] + "'");
        if (run_files.size() != 2) return usage_error("run takes a project file and a script");
        options.project_path = run_files[0];
        options.script_path = run_files[1];
        return host::run_session(options);
    }
    // Reached only when no known command was parsed, so the first word left over is taken as the
    // mistyped command. Help goes to stderr here because it belongs to an error.
    if (!app.remaining().empty()) {
        std::cerr << "velmoran-host: unknown command '" << app.remaining().front() << "'\n" << app.help();
        return 2;
    }
    // An empty command line, or one with only general options, ends here and counts as a usage
    // error.
    std::cerr << app.help();
    return 2;
}
