// A fresh stand-in host for each test, bound to the add-on's host wrappers, and what tests ask of it.
// Tests on it call the wrappers and set up or read the host's state, so both headers come along.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_calls/host_calls.h"

#include "host/host_state.h"

namespace test_support {

// Binds the add-on's host wrappers to the stand-in host's whole function table; false when the table
// is refused.
bool bind_host();
// Resets the host to an empty project with no calls logged.
void reset_host();
// Unbinds the wrappers, then resets the host.
void release_host();

host::project_model& project();
// The host calls made since the log was last cleared, by name.
std::vector<std::string> calls();
std::size_t calls_of(const std::string& name);
void clear_calls();

} // namespace test_support

// A fresh host that a test binds itself; unbound and reset after the test.
class fresh_host_test : public ::testing::Test {
protected:
    void SetUp() override { test_support::reset_host(); }
    void TearDown() override { test_support::release_host(); }
    // Binds (again: after faults that change which slots are filled, or after the host was reset).
    virtual void rebind() { ASSERT_TRUE(test_support::bind_host()); }

    static host::project_model& project() { return test_support::project(); }
    static std::vector<std::string> calls() { return test_support::calls(); }
    static std::size_t calls_of(const std::string& name) { return test_support::calls_of(name); }
    static void clear_calls() { test_support::clear_calls(); }
};

// A fresh host, bound before the test starts.
class bound_host_test : public fresh_host_test {
protected:
    void SetUp() override {
        fresh_host_test::SetUp();
        rebind();
    }
};
