/*
 * Checks which requests the progress window sends to the host and how it treats the answers. The
 * fixture binds a table of host functions whose interface slot leads to interface_request, which
 * writes each call as one line of text and returns the answer chosen by the test. Comparing these
 * lines verifies selectors, parameters and order together.
 */
#include "framework/progress_window.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host_calls/host_calls.h"

using Archi_frame::Archi_progress_window;

namespace {

// The interface requests as the host receives them, read the way each selector passes its values.
std::vector<std::string> requests;
// Returned for every request until a test changes it; SetUp sets it back.
GSErrCode answer = NoError;

// Splits the selector into its four bytes, highest first: 0x49505744 becomes IPWD.
std::string selector_text(UInt32 selector) {
    return {char(selector >> 24), char(selector >> 16), char(selector >> 8), char(selector)};
}

// Each selector passes its numbers in its own way: IPWD a 16-bit count in p2, SPRP a 32-bit one in
// p2, IPRV a 32-bit one in p1. Reading with another width would give wrong numbers or touch bytes
// beyond the value.
GSErrCode interface_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    const std::string code = selector_text(selector);
    std::string line = code;
    if (code == "IPWD")
        line += " \"" + std::string(static_cast<const char*>(p1)) + "\" " +
                std::to_string(*static_cast<const UInt16*>(p2));
    else if (code == "SPRP")
        line += " \"" + std::string(static_cast<const char*>(p1)) + "\" " +
                std::to_string(*static_cast<const UInt32*>(p2));
    else if (code == "IPRV")
        line += " " + std::to_string(*static_cast<const UInt32*>(p1));
    // Unexpected pointers are added to the line, so a stray parameter fails the comparison of
    // texts.
    if ((code == "CPWD" || code == "CANC") && (p1 || p2)) line += " with parameters";
    if (code == "IPRV" && p2) line += " with parameters";
    if (p3) line += " with a third parameter";
    requests.push_back(line);
    return answer;
}

class progress_window_test : public ::testing::Test {
protected:
    void SetUp() override {
        requests.clear();
        answer = NoError;
        // Only the interface slot is filled; the others stay null, so these tests can use no other
        // host function.
        std::vector<void*> table(host_function_count, nullptr);
        table[host_slot_interface_request] = reinterpret_cast<void*>(&interface_request);
        ASSERT_TRUE(host_binding::bind(table.data(), Int32(table.size())));
    }
    void TearDown() override { host_binding::unbind(); }
};

using lines = std::vector<std::string>;

TEST_F(progress_window_test, each_operation_is_one_request) {
    Archi_progress_window window;
    EXPECT_FALSE(window.window_open());
    window.open("Rebuild", 3);
    EXPECT_TRUE(window.window_open());
    window.set_phase("Layouts", 12);
    window.advance(1);
    window.close();
    EXPECT_FALSE(window.window_open());
    EXPECT_EQ(requests, (lines{"IPWD \"Rebuild\" 3", "SPRP \"Layouts\" 12", "IPRV 1", "CPWD"}));
}

TEST_F(progress_window_test, the_prefix_goes_before_phase_texts_until_the_next_open) {
    Archi_progress_window window;
    window.set_prefix("Step");
    window.set_phase("one", 1);
    window.set_prefix("");
    window.set_phase("two", 1);
    window.set_prefix("Again");
    window.open("Title", 1);
    window.set_phase("three", 1);
    // A blank joins prefix and text, but an empty prefix adds none. Opening clears the prefix, so
    // Again reaches neither the title nor the phase three.
    EXPECT_EQ(requests,
              (lines{"SPRP \"Step one\" 1", "SPRP \"two\" 1", "IPWD \"Title\" 1", "SPRP \"three\" 1"}));
    EXPECT_EQ(window.prefix(), "");
}

TEST_F(progress_window_test, only_the_cancel_answer_means_cancelled) {
    Archi_progress_window window;
    EXPECT_FALSE(window.is_cancelled());
    // The codes differ only in the last digit, which shows that the exact value is compared and
    // not just failure.
    answer = GSErrCode(0x81060003);
    EXPECT_TRUE(window.is_cancelled());
    answer = GSErrCode(0x81060002);
    EXPECT_FALSE(window.is_cancelled());
    EXPECT_EQ(requests, (lines{"CANC", "CANC", "CANC"}));
}

TEST_F(progress_window_test, refused_requests_change_the_state_regardless) {
    // The host refuses everything here, yet the window's own state follows the calls and not the
    // answers.
    answer = GSErrCode(0x81060002);
    Archi_progress_window window;
    window.open("T", 1);
    EXPECT_TRUE(window.window_open());
    window.close();
    EXPECT_FALSE(window.window_open());
    window.close();
    EXPECT_EQ(requests.size(), 3u) << "close calls the host in either state";
}

TEST_F(progress_window_test, destruction_closes_only_when_asked_to) {
    {
        Archi_progress_window window;
        window.open("T", 1);
    }
    // The inner block destroys the window before this check, so a close request from the
    // destructor would already be listed.
    EXPECT_EQ(requests, (lines{"IPWD \"T\" 1"})) << "the host's window is left to the host";
    requests.clear();
    {
        Archi_progress_window window;
        window.close_on_destroy = true;
        window.open("T", 1);
    }
    EXPECT_EQ(requests, (lines{"IPWD \"T\" 1", "CPWD"}));
    requests.clear();
    {
        Archi_progress_window window;
        window.close_on_destroy = true;
    }
    // The wish to close is not enough; the window must also have been opened.
    EXPECT_TRUE(requests.empty()) << "nothing to close";
}

} // namespace
