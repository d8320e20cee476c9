// A bound stand-in host with the add-on installed in a temporary folder and registered with its own
// resources, and a fresh attribute-creator registry: what the module's entries meet when the host
// loads it.
#pragma once

#include "database/attributes/attribute_creators.h"

#include "tests/support/bound_host.h"
#include "tests/support/installed_module.h"
#include "tests/support/module_resources.h"

class installed_module_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        host::state().addon_file_path = installed.module_file().string();
        resources.offer();
        Archi_frame::attribute_creator_registry::clear();
    }
    void write_language(const char* current) { installed.write_language(current); }

    test_support::installed_module installed{"shell"};
    test_support::module_resources resources;
};
