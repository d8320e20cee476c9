/*
 * Checks the table of host functions and the wrappers that call through it. host::function_table()
 * gives one pointer per slot, null where the host implements nothing, and binding a table lets
 * wrappers such as host_entry_hook reach the host. The host's shared state() logs the calls,
 * counts them and can be told to fail an operation by name. The fixture starts unbound, so a test
 * that expects an answer from the host calls rebind() first.
 */
#include "host/operations/function_table.h"

#include <gtest/gtest.h>

#include "tests/support/bound_host.h"

namespace {

// Each test binds the wrappers itself.
class function_table_test : public fresh_host_test {};

TEST_F(function_table_test, only_implemented_operations_fill_their_slots) {
    auto table = host::function_table();
    ASSERT_EQ(table.size(), std::size_t(host_function_count));
    EXPECT_NE(table[host_slot_entry_hook], nullptr);
    EXPECT_NE(table[host_slot_table_call_13], nullptr);
    EXPECT_NE(table[host_slot_table_call_15], nullptr);
    EXPECT_EQ(table[0], nullptr);
    for (std::size_t slot = 0; slot < table.size(); ++slot)
        EXPECT_EQ(table[slot] != nullptr, host::implements(Int32(slot))) << "slot " << slot;
}

TEST_F(function_table_test, wrappers_answer_missing_function_without_a_table_or_for_an_empty_slot) {
    EXPECT_EQ(host_entry_hook(true), APIERR_MISSINGFUNCTION);
    // The operation goes before rebind(), so this time a table is bound but the slot is empty. The
    // check above ran with no table at all.
    host::state().remove("entry_hook");
    rebind();
    EXPECT_EQ(host_entry_hook(true), APIERR_MISSINGFUNCTION);
    EXPECT_EQ(host_table_call_15(), NoError);
    // Neither refused call reached the host, so its own counter stays at 0.
    EXPECT_EQ(host::state().entry_hook_calls, 0);
}

TEST_F(function_table_test, a_wrong_table_is_refused_and_the_old_binding_kept) {
    rebind();
    std::vector<void*> short_table(10, nullptr);
    // Ten entries are fewer than host_function_count, so the size alone gets the table refused.
    EXPECT_FALSE(host_binding::bind(short_table.data(), Int32(short_table.size())));
    EXPECT_FALSE(host_binding::bind(nullptr, host_function_count));
    EXPECT_EQ(host_entry_hook(true), NoError);
}

TEST_F(function_table_test, calls_are_logged_in_order_and_faults_answer_their_code) {
    rebind();
    host::state().fail("table_call_13", GSErrCode(0x81060010));
    EXPECT_EQ(host_table_call_13(0), GSErrCode(0x81060010));
    EXPECT_EQ(host_table_call_15(), NoError);
    EXPECT_EQ(host_entry_hook(true), NoError);
    // The call that failed is in the log too: a fault changes the answer, not the logging.
    EXPECT_EQ(host::state().call_names(),
              (std::vector<std::string>{"table_call_13", "table_call_15", "entry_hook"}));
    host::state().clear_faults();
    EXPECT_EQ(host_table_call_13(0), NoError);
}

// The command line's sessions make millions of host calls; with the log off none is kept, through a
// reset too, and the calls still run.
TEST_F(function_table_test, calls_are_not_logged_while_the_log_is_off) {
    rebind();
    host::state().log_calls(false);
    for (int n = 0; n < 1000; ++n)
        EXPECT_EQ(host_table_call_15(), NoError);
    // The reset comes while the log is off, to show that it does not turn logging on again.
    host::state().reset();
    EXPECT_EQ(host_entry_hook(true), NoError);
    EXPECT_TRUE(host::state().calls().empty());
    EXPECT_EQ(host::state().entry_hook_calls, 1);
    host::state().log_calls(true);
    EXPECT_EQ(host_table_call_15(), NoError);
    EXPECT_EQ(host::state().call_names(), std::vector<std::string>{"table_call_15"});
}

TEST_F(function_table_test, the_token_is_passed_to_the_host) {
    rebind();
    int marker = 0;
    host_binding::set_token(&marker);
    EXPECT_EQ(host_binding::token(), &marker);
    // Unbinding drops the token along with the table.
    host_binding::unbind();
    EXPECT_EQ(host_binding::token(), nullptr);
}

TEST(host_state, unknown_operations_are_refused) {
    EXPECT_EQ(host::slot_of("no_such_operation"), -1);
    EXPECT_THROW(host::state().fail("no_such_operation", 1), std::invalid_argument);
}

} // namespace
