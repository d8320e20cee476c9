// velmoran-host: the stand-in host on the command line.
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/cli/session.h"
#include "host/loader/registrations.h"
#include "host/operations/function_table.h"
#include "host/project/project_file.h"
#include "platform/io/io_file_system.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = R"(usage: velmoran-host [--home DIR] COMMAND ...

Commands:
  load MODULE [--menu PATH]...
                  load an add-on module, bind it, run its entries, list what it registered,
                  and choose the given menu items ("Velmoran/Revisions/Amendry...")
  project FILE    read a project file and list its databases and their elements

  run PROJECT SCRIPT [--save FILE] [--module MODULE]
                  open a project file, load the add-on (by default the one beside this program),
                  play the script's steps and optionally save the project

Options:
  --home DIR      root of the host's special folders (default: $VELMORAN_HOST_HOME)
  --help          show this text
  --version       show the host's version
)";

const char* present(const void* entry) { return entry ? "present" : "none"; }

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
    std::string error;
    auto module = host::loaded_module::load(path, error);
    if (!module) {
        std::cerr << "velmoran-host: " << error << "\n";
        return 1;
    }
    auto table = host::function_table();
    Int32 filled = 0;
    for (void* slot : table) filled += slot != nullptr;
    GSErrCode bound = module->bind(table);
    if (bound != NoError) {
        std::fprintf(stderr, "velmoran-host: the module refused the function table (error 0x%08X)\n",
                     UInt32(bound));
        return 1;
    }
    std::printf("loaded %s\n", path.c_str());
    std::printf("bound the function table: %d slots, %d filled\n", int(table.size()), int(filled));

    API_EntryTable entries{};
    GSErrCode answer = module->entry_table(entries);
    if (answer != NoError || !host::entry_table_valid(entries)) {
        std::fprintf(stderr, "velmoran-host: the module gave no valid entry table (error 0x%08X)\n",
                     UInt32(answer));
        return 1;
    }
    std::printf("entry table: version 0x%08X, trailer %u\n", entries.version, entries.trailer);
    std::printf("  describe_addon            %s\n", present(reinterpret_cast<void*>(entries.describe_addon)));
    std::printf("  register_addon_interface  %s\n", present(reinterpret_cast<void*>(entries.register_addon_interface)));
    std::printf("  initialize_addon          %s\n", present(reinterpret_cast<void*>(entries.initialize_addon)));
    std::printf("  free_addon_data           %s\n", present(reinterpret_cast<void*>(entries.free_addon_data)));
    if (!entries.describe_addon || !entries.register_addon_interface || !entries.initialize_addon ||
        !entries.free_addon_data) {
        std::printf("the module has no entries yet\n");
        return 0;
    }

    int token = 0;
    API_EnvirParams environment{};
    if (entries.describe_addon(&token, &environment) != 2) {
        std::fprintf(stderr, "velmoran-host: the module did not describe itself\n");
        return 1;
    }
    std::printf("add-on: %s\n  %s\n", environment.name, environment.description);
    GSErrCode registered = entries.register_addon_interface(&token);
    GSErrCode initialised = entries.initialize_addon(&token);
    if (registered != NoError || initialised != NoError)
        std::fprintf(stderr, "velmoran-host: registration answered 0x%08X, initialisation 0x%08X\n",
                     UInt32(registered), UInt32(initialised));
    list_registrations();

    int status = 0;
    for (const auto& item : menu_items) {
        Int16 menu = 0, index = 0;
        if (!host::find_menu_item(item, menu, index)) {
            std::fprintf(stderr, "velmoran-host: no menu item '%s'\n", item.c_str());
            status = 1;
            continue;
        }
        std::printf("menu command %s\n", item.c_str());
        host::post_menu_command(menu, index);
    }
    entries.free_addon_data(&token);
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

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string home;
    if (const char* env = std::getenv("VELMORAN_HOST_HOME")) home = env;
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
    if (!home.empty()) IO::set_host_home(home);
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
            if (args[i] != "--menu" || i + 1 >= args.size()) {
                std::cerr << "velmoran-host: unexpected '" << args[i] << "' after the module path\n";
                return 2;
            }
            menu_items.push_back(args[++i]);
        }
        return load_command(module, menu_items);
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
            if (i + 1 >= args.size() || (args[i] != "--save" && args[i] != "--module")) {
                std::cerr << "velmoran-host: unexpected '" << args[i] << "'\n";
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
