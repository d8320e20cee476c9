// Binds the add-on's host wrappers to a fresh stand-in host for one test, with the module's own
// resources (the register's texts come from its string tables).
#pragma once

#include "framework/resource_strings.h"
#include "host_calls/host_calls.h"
#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "platform/gsroot/rs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

extern "C" const unsigned char VelmoranResources_data[];
extern "C" const std::size_t VelmoranResources_size;

// The module's embedded resources, registered for as long as the object lives; the host hands them out
// as the add-on's own, in the language of `language_offset`.
class module_resources {
public:
    module_resources() {
        std::string error;
        module_ = RSRegisterModule(reinterpret_cast<const char*>(VelmoranResources_data),
                                   VelmoranResources_size, &error);
        EXPECT_NE(module_, InvalidResModule) << error;
        offer();
    }
    ~module_resources() {
        language_offset = 0;
        RSUnregisterModule(module_);
    }
    module_resources(const module_resources&) = delete;
    module_resources& operator=(const module_resources&) = delete;

    // Makes them the add-on's resources again after the host was reset.
    void offer() const { host::state().addon_resource_module = module_; }

private:
    GSResModule module_ = InvalidResModule;
};

class register_host_test : public ::testing::Test {
protected:
    void SetUp() override {
        host::state().reset();
        rebind();
    }
    void TearDown() override {
        host_binding::unbind();
        host::state().reset();
    }
    // The host calls made since the log was cleared, without those that load the module's texts.
    static std::vector<std::string> calls_but_texts() {
        std::vector<std::string> names = host::state().call_names();
        std::erase_if(names, [](const std::string& name) {
            return name == "use_own_resource_module" || name == "get_localised_string" ||
                   name == "restore_resource_module";
        });
        return names;
    }
    // Rebinds after faults that change which slots are filled, or after the host was reset.
    void rebind() {
        resources.offer();
        auto table = host::function_table();
        ASSERT_TRUE(host_binding::bind(table.data(), Int32(table.size())));
    }

    module_resources resources;
};
