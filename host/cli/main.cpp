// velmoran-host: the stand-in host on the command line.
#include "host/gdl/gdl_interpreter.h"
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/cli/gdl_requests.h"
#include "host/cli/host_text.h"
#include "host/cli/marker_listing.h"
#include "host/cli/module_start.h"
#include "host/cli/seeded_ids.h"
#include "host/cli/session.h"
#include "host/loader/registrations.h"
#include "host/operations/function_table.h"
#include "host/project/project_file.h"
#include "platform/acapi/notification_codes.h"
#include "platform/io/io_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using host::running_module;
using host::start_module;
using host::start_result;
using host::stop_module;

constexpr const char* usage = R"(usage: velmoran-host [--home DIR] COMMAND ...

Commands:
  load MODULE [--menu PATH]...
                  load an add-on module, bind it, run its entries, list what it registered,
                  and choose the given menu items ("Velmoran/Revisions/Amendry...")
  gdl [--tools DIR] [--project FILE] NAME [VALUE]...
                  load the add-on module and its GDL extension from the tools folder (default:
                  VelmoranTools beside this program), ask for the record NAME as a placed part's
                  script does, and print the answer as a table; with values, first hand them
                  over in an output request (numbers as integers or reals, others as strings)
  project FILE    read a project file and list its library parts, its databases and their elements,
                  and the placed library parts with their parameters
  markers FILE    read a project file and list, for each drawing placed on a layout, the section,
                  elevation and detail markers in the view it shows

  run PROJECT SCRIPT [--save FILE [--save-anyway]] [--module MODULE] [--no-summary]
                  open a project file, load the add-on (by default the one beside this program),
                  play the script's steps and optionally save the project; a session with failed
                  steps is saved only with --save-anyway; --no-summary leaves out the project's
                  summary after it is opened

Options:
  --home DIR      root of the host's special folders (default: $VELMORAN_HOST_HOME)
  --seed N        make new GUIDs from N and keep the clock at 2026-12-27 09:00:00 UTC, so that
                  two runs print the same (default: $VELMORAN_HOST_SEED; unset, GUIDs are random)
  --help          show this text
  --version       show the host's version
)";

std::string four_chars(UInt32 code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += char((code >> shift) & 0xFF);
    return text;
}

void list_registrations() {
    const auto& r = host::state().registered;
    for (const auto& menu : r.menus) {
        std::printf("menu %d%s\n", int(menu.strings), menu.handler ? "" : " (no handler)");
        for (const auto& item : host::menu_item_paths(menu))
            if (item.substr(item.rfind('/') + 1) != "-") std::printf("  %s\n", item.c_str());
    }
    for (const auto& [command, version] : r.commands)
        std::printf("add-on command '%s' version %u%s\n", four_chars(command).c_str(), version,
                    r.command_handlers.count({command, version}) ? "" : " (no handler)");
    for (const auto& tool : r.tools) std::printf("tool '%s'\n", four_chars(tool.variation).c_str());
    for (const auto& panel : r.panels)
        std::printf("settings panel for '%s' objects\n", four_chars(panel.variation).c_str());
}


int load_command(const std::string& path, const std::vector<std::string>& menu_items) {
    running_module running;
    switch (start_module(path, true, running)) {
    case start_result::failed: return 1;
    case start_result::no_entries: std::printf("the module has no entries yet\n"); return 0;
    case start_result::started: break;
    }
    list_registrations();

    int status = 0;
    for (const auto& item : menu_items) {
        Int16 menu = 0, index = 0;
        if (!host::find_menu_item(item, menu, index)) {
            std::fprintf(stderr, "velmoran-host: no menu item '%s'\n", item.c_str());
            status = 1;
            continue;
        }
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
    if (!text.empty()) {
        char* end = nullptr;
        errno = 0;
        const long integer = std::strtol(text.c_str(), &end, 10);
        if (*end == '\0' && errno == 0 && integer >= INT32_MIN && integer <= INT32_MAX)
            return host::gdl_value::of_integer(Int32(integer));
        errno = 0;
        const double real = std::strtod(text.c_str(), &end);
        if (*end == '\0' && errno == 0 && std::isfinite(real)) return host::gdl_value::of_real(real);
    }
    return host::gdl_value::of_text(text);
}

// The answer's cells in aligned columns, after a line with its size.
void print_answer(const std::string& name, const host::gdl_answer& answer) {
    auto rows = host::answer_rows(answer);
    // The cells hold the host's code page; the terminal reads UTF-8.
    for (auto& row : rows)
        for (auto& cell : row) cell = host::utf8_of_code_page(cell);
    auto width = [](const std::string& cell) { return host::column_of(cell, cell.size()) - 1; };
    if (answer.values.size() == 1) {
        std::printf("%s: 1 value\n", name.c_str());
    } else {
        const std::size_t columns = rows.empty() ? 0 : rows.front().size();
        std::printf("%s: %zu rows, %zu columns\n", name.c_str(), rows.size(), columns);
    }
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (widths.size() <= j) widths.resize(j + 1, 0);
            widths[j] = std::max(widths[j], width(row[j]));
        }
    for (const auto& row : rows) {
        std::string line = " ";
        for (std::size_t j = 0; j < row.size(); ++j) {
            line += " | " + row[j];
            if (j + 1 < row.size()) line += std::string(widths[j] - width(row[j]), ' ');
        }
        std::printf("%s |\n", line.c_str());
    }
}

int gdl_command(const std::string& folder, const std::string& project, const std::string& name,
                const std::vector<std::string>& values) {
    if (!project.empty()) {
        std::string error;
        if (!host::load_project_file(project, host::state().project, error)) {
            std::cerr << "velmoran-host: " << error << "\n";
            return 1;
        }
    }
    running_module running;
    if (start_module(folder + "/Velmoran Revisions.apx", false, running) == start_result::failed) return 1;
    // The module reads the project's register when the host tells it the project opened.
    if (!project.empty()) host::post_project_event(api_project_event::open, 0);

    int status = 0;
    std::string error;
    auto gdl = host::gdl_interpreter::load(folder + "/Velmoran Revisions GDL.so", error);
    if (!gdl) {
        std::cerr << "velmoran-host: " << error << "\n";
        status = 1;
    } else {
        gdl->locate();
        Int16 taken = 0;
        if (!values.empty()) {
            std::vector<host::gdl_value> script_values;
            for (const std::string& value : values) {
                std::string text;
                std::size_t bad = 0;
                if (!host::code_page_of_utf8(value, text, bad)) {
                    std::fprintf(stderr, "velmoran-host: the value '%s' has '%s', which the host's code page "
                                         "(Windows-1252) cannot hold\n",
                                 value.c_str(), host::character_at(value, bad).c_str());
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
        if (taken == 0) {
            const host::gdl_answer answer = gdl->input(name);
            if (answer.values.empty()) {
                std::fprintf(stderr, "velmoran-host: %s\n",
                             host::gdl_unanswered(name, values.size()).c_str());
                status = 1;
            } else {
                print_answer(name, answer);
            }
        }
        gdl.reset();
    }
    stop_module(running);
    return status;
}

// A seed is written as a whole decimal number of 64 bits.
bool read_seed(const std::string& text, std::uint64_t& seed) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    seed = value;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Whole lines reach a pipe in the order they were printed, between the error lines.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Nothing on the command line reads the call log.
    host::state().log_calls(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string home;
    if (const char* env = std::getenv("VELMORAN_HOST_HOME")) home = env;
    std::optional<std::uint64_t> seed;
    if (const char* env = std::getenv("VELMORAN_HOST_SEED"); env != nullptr && *env != '\0') {
        std::uint64_t value = 0;
        if (!read_seed(env, value)) {
            std::cerr << "velmoran-host: VELMORAN_HOST_SEED is '" << env << "', not a whole number\n";
            return 2;
        }
        seed = value;
    }
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "velmoran-host 1.0 (host interface 14)\n";
            return 0;
        }
        if (a == "--seed") {
            std::uint64_t value = 0;
            if (i + 1 >= args.size() || !read_seed(args[i + 1], value)) {
                std::cerr << "velmoran-host: --seed needs a whole number (0 to 18446744073709551615)\n";
                return 2;
            }
            seed = value;
            ++i;
            continue;
        }
        if (a == "--home") {
            if (i + 1 >= args.size()) {
                std::cerr << "velmoran-host: --home needs a folder\n";
                return 2;
            }
            home = args[++i];
            continue;
        }
        break;
    }
    if (seed) host::seed_ids(*seed);
    if (!home.empty()) {
        // The host makes its special folders inside the home folder, never the home folder itself.
        struct stat status {};
        if (::stat(home.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
            std::cerr << "velmoran-host: the home folder '" << home << "' "
                      << (::stat(home.c_str(), &status) != 0 ? "does not exist" : "is no folder")
                      << " (make it first, or give --home an existing folder)\n";
            return 2;
        }
        IO::set_host_home(home);
    }
    if (i >= args.size()) {
        std::cerr << usage;
        return 2;
    }
    const std::string command = args[i++];
    if (command == "load") {
        if (i >= args.size()) {
            std::cerr << "velmoran-host: load takes a module path\n";
            return 2;
        }
        const std::string module = args[i++];
        std::vector<std::string> menu_items;
        for (; i < args.size(); ++i) {
            if (args[i] == "--menu" && i + 1 >= args.size()) {
                std::cerr << "velmoran-host: --menu needs a menu path\n";
                return 2;
            }
            if (args[i] != "--menu") {
                std::cerr << "velmoran-host: unexpected '" << args[i] << "' after the module path\n";
                return 2;
            }
            menu_items.push_back(args[++i]);
        }
        return load_command(module, menu_items);
    }
    if (command == "gdl") {
        if (i < args.size() && (args[i] == "--help" || args[i] == "-h")) {
            std::cout << "usage: velmoran-host gdl [--tools DIR] [--project FILE] NAME [VALUE]...\n\n"
                         "The data requests (NAME in any case) and the values each is handed first:\n"
                      << host::gdl_request_table("  ");
            return 0;
        }
        std::string tools, project;
        for (; i < args.size() && (args[i] == "--tools" || args[i] == "--project"); i += 2) {
            if (i + 1 >= args.size()) {
                std::cerr << "velmoran-host: " << args[i] << " needs a path\n";
                return 2;
            }
            (args[i] == "--tools" ? tools : project) = args[i + 1];
        }
        if (i >= args.size()) {
            std::cerr << "velmoran-host: gdl takes a record name\n";
            return 2;
        }
        const std::string name = args[i++];
        for (std::size_t v = i; v < args.size(); ++v)
            if (args[v].rfind("--", 0) == 0) {
                std::cerr << "velmoran-host: the option '" << args[v]
                          << "' comes before the request name: gdl [--tools DIR] [--project FILE] NAME "
                             "[VALUE]...\n";
                return 2;
            }
        if (const std::string mistake = host::gdl_request_mistake(name, args.size() - i); !mistake.empty()) {
            std::cerr << "velmoran-host: " << mistake << "\n";
            return 2;
        }
        if (tools.empty()) tools = folder_of(default_module_path(argv[0]));
        return gdl_command(tools, project, name,
                           std::vector<std::string>(args.begin() + std::ptrdiff_t(i), args.end()));
    }
    if (command == "project") {
        if (i + 1 != args.size()) {
            std::cerr << "velmoran-host: project takes one project file\n";
            return 2;
        }
        std::string error;
        if (!host::load_project_file(args[i], host::state().project, error)) {
            std::cerr << "velmoran-host: " << error << "\n";
            return 1;
        }
        std::cout << host::project_summary(host::state().project);
        return 0;
    }
    if (command == "markers") {
        if (i + 1 != args.size()) {
            std::cerr << "velmoran-host: markers takes one project file\n";
            return 2;
        }
        std::string error;
        if (!host::load_project_file(args[i], host::state().project, error)) {
            std::cerr << "velmoran-host: " << error << "\n";
            return 1;
        }
        std::cout << host::marker_listing(host::state().project, "");
        return 0;
    }
    if (command == "run") {
        if (i + 2 > args.size()) {
            std::cerr << "velmoran-host: run takes a project file and a script\n";
            return 2;
        }
        host::session_options options;
        options.project_path = args[i++];
        options.script_path = args[i++];
        options.module_path = default_module_path(argv[0]);
        for (; i < args.size(); ++i) {
            if (args[i] == "--save-anyway") {
                options.save_anyway = true;
                continue;
            }
            if (args[i] == "--no-summary") {
                options.no_summary = true;
                continue;
            }
            if (args[i] != "--save" && args[i] != "--module") {
                std::cerr << "velmoran-host: unexpected '" << args[i] << "'\n";
                return 2;
            }
            if (i + 1 >= args.size()) {
                std::cerr << "velmoran-host: " << args[i] << (args[i] == "--save" ? " needs a file\n" : " needs a module\n");
                return 2;
            }
            (args[i] == "--save" ? options.save_path : options.module_path) = args[i + 1];
            ++i;
        }
        return host::run_session(options);
    }
    std::cerr << "velmoran-host: unknown command '" << command << "'\n" << usage;
    return 2;
}
