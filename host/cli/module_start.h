// Starting the add-on module as the host does, shared by the command-line commands and sessions.
#pragma once

#include <memory>
#include <string>

#include "host/loader/module_loader.h"

namespace host {

// A module the host loaded, bound and started; its entries are freed when it is stopped.
struct running_module {
    std::unique_ptr<loaded_module> module;
    API_EntryTable entries{};
    int token = 0;
    bool started = false;
    std::string name; // as the module described itself
};

enum class start_result { failed, no_entries, started };

// Loads the module: bind the function table, take the entry table, describe, register and
// initialise. With `report` every step is printed; failures go to stderr either way.
start_result start_module(const std::string& path, bool report, running_module& running);
// Frees a started module's data; true when there was any to free.
bool stop_module(running_module& running);

} // namespace host
