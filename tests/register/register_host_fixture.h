// Binds the add-on's host wrappers to a fresh stand-in host for one test, with the module's own
// resources (the register's texts come from its string tables).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "framework/resource_strings.h"

#include "tests/support/bound_host.h"
#include "tests/support/module_resources.h"

class register_host_test : public bound_host_test {
protected:
    // The host calls made since the log was cleared, without those that load the module's texts.
    static std::vector<std::string> calls_but_texts() {
        std::vector<std::string> names = calls();
        std::erase_if(names, [](const std::string& name) {
            return name == "use_own_resource_module" || name == "get_localised_string" ||
                   name == "restore_resource_module";
        });
        return names;
    }
    // Rebinds after faults that change which slots are filled, or after the host was reset.
    void rebind() override {
        resources.offer();
        bound_host_test::rebind();
    }

    test_support::module_resources resources;
};
