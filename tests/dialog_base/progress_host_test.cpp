/*
 * Drives the application's progress window and reads the effect from the host's progress model,
 * which keeps the current phase, the counts and a journal of the requests received. Work follows
 * one path: open with a title and a number of phases, set_phase with a name and a step count,
 * advance for the steps done, then close. Cancelling runs the other way, from the model to the
 * window, and the working loop has to ask for it.
 */
#include <string>
#include <vector>

#include "framework/progress_window.h"

#include "addon/archi_application.h"

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

using lines = std::vector<std::string>;

class progress_host_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        host::state().progress.draw = false;
    }
    host::progress_window_model& model() { return host::state().progress; }
    // A member, so each test gets a fresh application and with it a window not yet made.
    Archi_application app;
};

TEST_F(progress_host_test, the_application_owns_one_window_made_on_first_use) {
    Archi_progress_window* window = app.progress_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(app.progress_window(), window);
    EXPECT_TRUE(host::state().calls().empty()) << "making it calls nothing";
}

TEST_F(progress_host_test, a_rebuild_draws_its_phases_in_the_hosts_window) {
    Archi_progress_window& window = *app.progress_window();
    window.open("Rebuild Revision Cloud Labels", 3);
    EXPECT_TRUE(model().open);
    for (const char* phase : {"Reading layouts", "Finding clouds", "Writing labels"}) {
        window.set_phase(phase, 2);
        window.advance(1);
        window.advance(1);
        EXPECT_EQ(model().phase, phase);
        // Two single steps give 2 in each phase, so set_phase must start the count again; without
        // that the second phase would end at 4.
        EXPECT_EQ(model().value, 2u);
    }
    EXPECT_EQ(model().phase_number, 3);
    // Unlike value, this total runs on across phases: 3 phases of 2 steps make 6.
    EXPECT_EQ(model().total_steps, 6u);
    window.close();
    EXPECT_FALSE(model().open);
    EXPECT_EQ(model().journal, (lines{"IPWD Rebuild Revision Cloud Labels 3", "SPRP Reading layouts 2",
                                      "IPRV 1", "IPRV 1", "SPRP Finding clouds 2", "IPRV 1", "IPRV 1",
                                      "SPRP Writing labels 2", "IPRV 1", "IPRV 1", "CPWD"}));
}

TEST_F(progress_host_test, work_stops_when_the_user_cancels_midway) {
    // Items 0 to 3 each advance by one, which brings the value to 4. The check before item 4 then
    // sees the cancel and leaves the loop, so done is 4 and not 10.
    model().cancel_at_step = 4;
    Archi_progress_window& window = *app.progress_window();
    window.open("Export", 1);
    window.set_phase("Rows", 10);
    UInt32 done = 0;
    for (UInt32 item = 0; item < 10; ++item) {
        // Asked before the item is counted, so a cancelled run never counts an item it did not
        // advance.
        if (window.is_cancelled()) break;
        ++done;
        window.advance(1);
    }
    window.close();
    EXPECT_EQ(done, 4u);
    EXPECT_EQ(model().value, 4u);
    EXPECT_FALSE(model().open);

    window.open("Again", 1);
    EXPECT_FALSE(window.is_cancelled()) << "a new window starts uncancelled";
}

TEST_F(progress_host_test, a_window_left_open_at_unload_stays_the_hosts) {
    {
        // The inner scope destroys the application while its window is open. The journal then
        // still holds the opening request alone, with no 'CPWD', so destruction does not close the
        // window.
        Archi_application short_lived;
        short_lived.progress_window()->open("Left open", 1);
    }
    EXPECT_TRUE(model().open);
    EXPECT_EQ(model().journal, (lines{"IPWD Left open 1"}));
}

} // namespace
