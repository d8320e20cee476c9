/*
 * Checks the static input calls of Archi_application, which ask for clicks through the host and
 * turn them into points, lines, sweep angles and polygons. A test queues its answers first; the
 * host uses them up in order and records the prompts. A request that finds the queue empty counts
 * as cancelled.
 */
#include <numbers>

#include "platform/gsroot/gs_memory.h"

#include "framework/exceptions.h"

#include "geometry/line.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

#include "addon/archi_application.h"

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

class input_test : public bound_host_test {
protected:
    // One call answers one request. Most requests need a single point, but the polygon request
    // takes its whole outline from one answer.
    void answer(std::vector<std::array<double, 3>> points, bool clockwise = false) {
        host::state().input.answers.push_back({std::move(points), clockwise});
    }
    const std::vector<std::string>& prompts() { return host::state().input.prompts; }
};

TEST_F(input_test, point_and_line) {
    answer({{1, 2, 3}});
    Archi_point p = Archi_application::point_input("Click a point");
    EXPECT_DOUBLE_EQ(p.x(), 1);
    EXPECT_DOUBLE_EQ(p.y(), 2);
    EXPECT_DOUBLE_EQ(p.z(), 3);

    answer({{0, 0, 0}});
    answer({{4, 5, 0}});
    Archi_geo_line line = Archi_application::line_input("Start", "End");
    EXPECT_DOUBLE_EQ(line.start().x(), 0);
    EXPECT_DOUBLE_EQ(line.end().x(), 4);
    EXPECT_DOUBLE_EQ(line.end().y(), 5);
    EXPECT_EQ(prompts(), (std::vector<std::string>{"Click a point", "Start", "End"}));
}

// A prompt of 300 characters is shortened, not refused.
TEST_F(input_test, long_prompts_are_cut_to_255_characters) {
    answer({{0, 0, 0}});
    Archi_application::point_input(std::string(300, 'p'));
    EXPECT_EQ(prompts().back(), std::string(255, 'p'));
}

// The prompts show where each call stopped: the line gets its first click and fails at "End",
// while the arc fails at "Centre" and never shows its other two.
TEST_F(input_test, cancelling_throws_user_abort_and_stops_before_the_next_click) {
    EXPECT_THROW(Archi_application::point_input("x"), User_abort_err);
    answer({{0, 0, 0}});
    EXPECT_THROW(Archi_application::line_input("Start", "End"), User_abort_err); // second click cancelled
    EXPECT_THROW(Archi_application::arc_input("Centre", "Start", "End"), Archi_err);
    EXPECT_EQ(prompts(), (std::vector<std::string>{"x", "Start", "End", "Centre"}));
}

// The angle runs counterclockwise from the start direction and is not folded to the shorter side,
// so an end at (0, -1) gives 3π/2 and not -π/2. Only directions count: (2, 0) lies on another
// radius than the start and still gives 0.
TEST_F(input_test, arc_sweeps) {
    struct arc_case {
        const char* name;
        std::array<double, 3> end;
        bool clockwise;
        double sweep;
    };
    const double pi = std::numbers::pi;
    const arc_case cases[] = {
        {"quarter turn", {0, 1, 0}, false, pi / 2},
        {"three quarters", {0, -1, 0}, false, 3 * pi / 2},
        {"on the start direction", {2, 0, 0}, false, 0},
        {"clockwise is negated", {0, 1, 0}, true, -pi / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer({{0, 0, 0}});
        answer({{1, 0, 0}});
        // The clockwise flag comes with the last click and turns π/2 into -π/2.
        answer({c.end}, c.clockwise);
        EXPECT_NEAR(Archi_application::arc_input("c", "s", "e"), c.sweep, 1e-12);
    }
}

TEST_F(input_test, polygon_skips_the_hosts_entry_zero_and_frees_the_handle) {
    // A baseline, since other code may hold blocks already. The polygon is still alive at the
    // comparison, so it must not keep the host's handle.
    Int64 blocks = BMLiveBlockCount();
    answer({{0, 0, 0}});
    answer({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    Archi_polygon polygon = Archi_application::polygon_input("First", "Next");
    EXPECT_EQ(polygon.get_outline().point_count(), 3);
    EXPECT_EQ(BMLiveBlockCount(), blocks);

    answer({{0, 0, 0}});
    // With no points the host's list has only its entry zero, which is skipped.
    answer({});
    EXPECT_EQ(Archi_application::polygon_input("First", "Next").get_outline().point_count(),
              0); // count 1: empty
}

} // namespace
