/*
 * Takes an add-on module from a file path to a running state and later frees its data. The steps
 * of start_module run in a fixed order, since each builds on the one before: load, bind the
 * function table, fetch the entry table, describe, register, initialise. What they yield is kept
 * in the caller's running_module, and its started flag, set after the last step, tells stop_module
 * whether there is data to free.
 */
#include "host/cli/module_start.h"

#include <cstdio>
#include <iostream>

#include "platform/acapi/callbacks.h"

#include "host/operations/function_table.h"

namespace host {
namespace {

const char* present(const void* entry) {
    return entry ? "present" : "none";
}

} // namespace

start_result start_module(const std::string& path, bool report, running_module& running) {
    std::string error;
    // From here the caller's structure owns the module, even when a later step fails.
    running.module = loaded_module::load(path, error);
    if (!running.module) {
        std::cerr << "velmoran-host: " << error << "\n";
        return start_result::failed;
    }
    auto table = function_table();
    Int32 filled = 0;
    for (void* slot : table)
        filled += slot != nullptr;
    // Binding precedes every other call, so the module has the host's functions before it is asked
    // for its entries.
    GSErrCode bound = running.module->bind(table);
    if (bound != NoError) {
        std::fprintf(stderr, "velmoran-host: the module refused the function table (error 0x%08X)\n",
                     UInt32(bound));
        return start_result::failed;
    }
    if (report) {
        std::printf("loaded %s\n", path.c_str());
        std::printf("bound the function table: %d slots, %d filled\n", int(table.size()), int(filled));
    }

    API_EntryTable& entries = running.entries;
    GSErrCode answer = running.module->entry_table(entries);
    if (answer != NoError || !entry_table_valid(entries)) {
        std::fprintf(stderr, "velmoran-host: the module gave no valid entry table (error 0x%08X)\n",
                     UInt32(answer));
        return start_result::failed;
    }
    if (report) {
        std::printf("entry table: version 0x%08X, trailer %u\n", entries.version, entries.trailer);
        std::printf("  describe_addon            %s\n",
                    present(reinterpret_cast<void*>(entries.describe_addon)));
        std::printf("  register_addon_interface  %s\n",
                    present(reinterpret_cast<void*>(entries.register_addon_interface)));
        std::printf("  initialize_addon          %s\n",
                    present(reinterpret_cast<void*>(entries.initialize_addon)));
        std::printf("  free_addon_data           %s\n",
                    present(reinterpret_cast<void*>(entries.free_addon_data)));
    }
    // All four entries are checked before the first is called, so neither the calls below nor
    // stop_module test them again. This result prints no message; the caller has to tell it.
    if (!entries.describe_addon || !entries.register_addon_interface || !entries.initialize_addon ||
        !entries.free_addon_data)
        return start_result::no_entries;

    API_EnvirParams environment{};
    // Only the answer 2 counts as a description. The same token is passed to the other three
    // entries later.
    if (entries.describe_addon(&running.token, &environment) != 2) {
        std::fprintf(stderr, "velmoran-host: the module did not describe itself\n");
        return start_result::failed;
    }
    // Copied into the string, because environment ends with this call.
    running.name = environment.name;
    if (report) std::printf("add-on: %s\n  %s\n", environment.name, environment.description);
    // Initialisation is called whatever registration answers. An error from either is printed, but
    // the module still counts as started, so its data is freed on stop.
    GSErrCode registered = entries.register_addon_interface(&running.token);
    GSErrCode initialised = entries.initialize_addon(&running.token);
    running.started = true;
    if (registered != NoError || initialised != NoError)
        std::fprintf(stderr, "velmoran-host: registration answered 0x%08X, initialisation 0x%08X\n",
                     UInt32(registered), UInt32(initialised));
    return start_result::started;
}

// Frees a started module's data; true when there was any to free.
bool stop_module(running_module& running) {
    // Clearing the flag after the free makes a second stop return false without calling the module
    // again.
    if (!running.started) return false;
    running.entries.free_addon_data(&running.token);
    running.started = false;
    return true;
}

} // namespace host
