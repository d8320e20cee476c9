/*
 * Registers the embedded resource bytes and places the resulting handle in the host state.
 */
#include "tests/support/module_resources.h"

#include <gtest/gtest.h>

#include "framework/resource_strings.h"

#include "host/host_state.h"

extern "C" const unsigned char VelmoranResources_data[];
extern "C" const std::size_t VelmoranResources_size;

namespace test_support {

std::string module_resource_text() {
    return std::string(reinterpret_cast<const char*>(VelmoranResources_data), VelmoranResources_size);
}

module_resources::module_resources() {
    std::string error;
    module_ = RSRegisterModule(reinterpret_cast<const char*>(VelmoranResources_data), VelmoranResources_size,
                               &error);
    // Not a fatal check, so offer() still runs after a refusal and hands out InvalidResModule.
    EXPECT_NE(module_, InvalidResModule) << error;
    offer();
}

module_resources::~module_resources() {
    // The offset outlives this object, so one test's value would carry over to the next.
    language_offset = 0;
    RSUnregisterModule(module_);
}

void module_resources::offer() const {
    host::state().addon_resource_module = module_;
}

} // namespace test_support
