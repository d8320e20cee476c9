// Binds the add-on's host wrappers to a fresh stand-in host for one test.
#pragma once

#include "host_calls/host_calls.h"
#include "host/host_state.h"
#include "host/operations/function_table.h"

#include <gtest/gtest.h>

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
    // Rebinds after faults that change which slots are filled.
    void rebind() {
        auto table = host::function_table();
        ASSERT_TRUE(host_binding::bind(table.data(), Int32(table.size())));
    }
};
