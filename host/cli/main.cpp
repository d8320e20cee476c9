// velmoran-host: the stand-in host on the command line.
#include "host/host_state.h"
#include "host/loader/module_loader.h"
#include "host/operations/function_table.h"
#include "platform/io/io_file_system.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = R"(usage: velmoran-host [--home DIR] COMMAND ...

Commands:
  load MODULE     load an add-on module, bind it and report its entry table

Options:
  --home DIR      root of the host's special folders (default: $VELMORAN_HOST_HOME)
  --help          show this text
  --version       show the host's version
)";

const char* entry_state(const void* entry) { return entry ? "present" : "none"; }

int load_command(const std::string& path) {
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
    std::printf("  describe_addon            %s\n", entry_state(reinterpret_cast<void*>(entries.describe_addon)));
    std::printf("  register_addon_interface  %s\n",
                entry_state(reinterpret_cast<void*>(entries.register_addon_interface)));
    std::printf("  initialize_addon          %s\n", entry_state(reinterpret_cast<void*>(entries.initialize_addon)));
    std::printf("  free_addon_data           %s\n", entry_state(reinterpret_cast<void*>(entries.free_addon_data)));
    if (!entries.describe_addon && !entries.register_addon_interface && !entries.initialize_addon &&
        !entries.free_addon_data)
        std::printf("the module has no entries yet\n");
    return 0;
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
        if (i + 1 != args.size()) {
            std::cerr << "velmoran-host: load takes one module path\n";
            return 2;
        }
        return load_command(args[i]);
    }
    std::cerr << "velmoran-host: unknown command '" << command << "'\n" << usage;
    return 2;
}
