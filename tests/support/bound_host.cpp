/*
 * Gives the test fixtures one way to the shared host::state(): binding hands the whole function
 * table to the wrappers, and the other functions reset that state, expose its project or read its
 * call log.
 */
#include "tests/support/bound_host.h"

#include <algorithm>

#include "host/operations/function_table.h"

namespace test_support {

bool bind_host() {
    auto table = host::function_table();
    return host_binding::bind(table.data(), Int32(table.size()));
}

void reset_host() {
    host::state().reset();
}

void release_host() {
    host_binding::unbind();
    reset_host();
}

host::project_model& project() {
    return host::state().project;
}

std::vector<std::string> calls() {
    return host::state().call_names();
}

// Matches whole names, so a call never made counts 0.
std::size_t calls_of(const std::string& name) {
    const auto names = calls();
    return std::size_t(std::count(names.begin(), names.end(), name));
}

void clear_calls() {
    host::state().clear_calls();
}

} // namespace test_support
