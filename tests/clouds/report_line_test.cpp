// Report-window lines: three spaces per level before the text, one host call each; the cloud code's
// failure notes whole.
#include "framework/report_line.h"

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "database/elements/archi_environment.h"

#include "register/storage/module_data_stream.h"

#include "clouds/cloud_drawing.h"
#include "clouds/cloud_texts.h"

#include "cloud_fixture.h"

namespace {

class report_line_test : public cloud_host_test {};

TEST_F(report_line_test, each_level_indents_by_three_spaces) {
    const struct {
        const char* caption;
        std::string text;
        Int32 level;
        std::string line;
    } cases[] = {
        {"level 0 as it is", "Failed", 0, "Failed"},
        {"level 2 six spaces", "edge", 2, "      edge"},
        {"an empty text at level 1", "", 1, "   "},
        {"a level below 0 as level 0", "x", -4, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        project().report_lines.clear();
        // Counted just before the call, so a line buffer that was not given back would show as a
        // difference.
        const Int64 live = BMLiveBlockCount();
        Archi_frame::write_report_line(c.text, c.level);
        // Comparing the whole vector also proves that there is exactly one line, even for an empty
        // text, which still gets its three spaces.
        EXPECT_EQ(report_lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(BMLiveBlockCount(), live) << "the buffer went back";
    }
}

TEST_F(report_line_test, a_buffer_that_cannot_be_had_raises_and_writes_nothing) {
    // A countdown of 0 makes the very next allocation fail, which is the line's buffer. Setting it
    // to -1 turns the failures off again, and EXPECT_THROW lets the test run on to that line
    // whatever the outcome.
    GS::SetAllocationFailureCountdown(0);
    EXPECT_THROW(Archi_frame::write_report_line("text", 1), GS::OutOfMemoryException);
    GS::SetAllocationFailureCountdown(-1);
    EXPECT_TRUE(report_lines().empty());
}

TEST_F(report_line_test, a_source_view_the_navigator_does_not_know_is_told_and_not_switched_to) {
    module_data_stream none(module_data_stream::reading, 0);
    cloud_drawing drawing(none);
    // A well-formed GUID that matches no view, so the failure comes from the navigator's answer.
    drawing.source_view_guid = "00000000-0000-0000-0000-0000000000AB";
    Archi_frame::Archi_plan& plan =
        *Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::none);
    clear_calls();
    // The refusal is a false result together with one report line naming the host call, not an
    // exception, so callers have to look at the result.
    EXPECT_FALSE(drawing.switch_to_source_view(plan));
    EXPECT_EQ(report_lines(),
              std::vector<std::string>{"Amendry: Failed in method cloud_drawing::switch_to_source_view() "
                                       "during a call to 'APIEnv_GetNavigatorItemID'."});
}

} // namespace
