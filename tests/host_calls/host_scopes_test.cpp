// The host's brackets as scope objects, each against the stand-in host: what it opens or switches,
// that the host is put back on every way out (an exception too), and that a refusal is not undone.
#include "host_calls/host_scopes.h"

#include <stdexcept>

#include "platform/gsroot/rs.h"

#include "tests/support/fixture_project.h"

namespace {

struct scope_failure : std::runtime_error {
    scope_failure() : std::runtime_error("thrown inside the scope") {}
};

template <typename Body> void throw_out_of(Body&& body) {
    try {
        body();
        throw scope_failure();
    } catch (const scope_failure&) {
    }
}

class host_scopes_test : public fixture_project_test {
protected:
    static Int32 current_id() { return project().current_database.database_id; }
    static API_DatabaseUnId id_of(Int32 number) { return {0, 0, number}; }
};

TEST_F(host_scopes_test, an_undo_session_closes_the_step_it_opened_on_every_way_out) {
    {
        undo_session step("First");
        EXPECT_TRUE(step.opened());
        ASSERT_EQ(project().undo_steps.size(), 1u);
        EXPECT_FALSE(project().undo_steps[0].closed) << "open while the scope lives";
    }
    throw_out_of([] { undo_session step("Second"); });
    ASSERT_EQ(project().undo_steps.size(), 2u);
    EXPECT_EQ(project().undo_steps[1].title, "Second");
    for (const auto& step : project().undo_steps)
        EXPECT_TRUE(step.closed) << step.title;

    project().refuse_undo_steps = true;
    // The two sessions above have left their own calls behind, which would break the exact
    // comparison below.
    clear_calls();
    {
        undo_session refused("Third");
        EXPECT_FALSE(refused.opened());
    }
    EXPECT_EQ(calls(), std::vector<std::string>{"undo_open_step"}) << "a refused step is not closed";
}

TEST_F(host_scopes_test, own_resources_are_active_for_the_scope_and_the_previous_ones_come_back) {
    const GSResModule own = RSRegisterModule("", 0);
    ASSERT_NE(own, InvalidResModule);
    host::state().addon_resource_module = own;
    const GSResModule before = RSGetActiveModule();
    // If the own module were already active, the checks after the scope would pass without a
    // switch back.
    ASSERT_NE(before, own);
    {
        own_resources active;
        EXPECT_TRUE(active.switched());
        EXPECT_EQ(RSGetActiveModule(), own);
    }
    EXPECT_EQ(RSGetActiveModule(), before);
    throw_out_of([&] {
        own_resources active;
        EXPECT_EQ(RSGetActiveModule(), own);
    });
    EXPECT_EQ(RSGetActiveModule(), before) << "after an exception";

    host::state().fail("use_own_resource_module", APIERR_GENERAL);
    clear_calls();
    {
        own_resources refused;
        EXPECT_FALSE(refused.switched());
    }
    // Compared after the block, so a call made by the destructor would show as a second entry.
    EXPECT_EQ(calls(), std::vector<std::string>{"use_own_resource_module"}) << "nothing given back";
    RSUnregisterModule(own);
}

TEST_F(host_scopes_test, a_database_switch_makes_the_remembered_database_current_again) {
    project().current_database = {5, fixture::layout_a1_id, 0};
    {
        database_switch scope;
        ASSERT_TRUE(scope.is_remembered());
        EXPECT_EQ(scope.remembered_database().database_id, fixture::layout_a1_id);
        // The id is empty: for the floor plan the type alone finds the database.
        EXPECT_TRUE(scope.change_to(API_FloorPlanDatabase, API_DatabaseUnId{}));
        EXPECT_EQ(current_id(), fixture::floor_plan_id);
        // A refused change leaves the last good one in place, and the scope still returns to the
        // layout it started from, not to the floor plan.
        EXPECT_FALSE(scope.change_to(5, id_of(77))) << "no such database";
        EXPECT_EQ(current_id(), fixture::floor_plan_id);
    }
    EXPECT_EQ(current_id(), fixture::layout_a1_id);
    throw_out_of([] {
        database_switch scope;
        scope.change_to(5, id_of(fixture::layout_a2_id));
    });
    EXPECT_EQ(current_id(), fixture::layout_a1_id) << "after an exception";
    {
        // Only the first way back switches.
        database_switch scope;
        scope.change_to(5, id_of(fixture::layout_a2_id));
        EXPECT_TRUE(scope.switch_back());
        EXPECT_EQ(current_id(), fixture::layout_a1_id);
        // switch_back() has used up the way back, so this later change outlives the scope and
        // layout_a2 is current after the block.
        scope.change_to(5, id_of(fixture::layout_a2_id));
    }
    EXPECT_EQ(current_id(), fixture::layout_a2_id);
    {
        database_switch scope;
        scope.change_to(5, id_of(fixture::layout_a1_id));
        // The block starts on layout_a2, left by the one above, and moves to layout_a1; without
        // the cancel the destructor would go back to layout_a2.
        scope.cancel();
    }
    EXPECT_EQ(current_id(), fixture::layout_a1_id) << "cancelled";
}

TEST_F(host_scopes_test, a_database_switch_switches_back_only_what_its_kind_calls_for) {
    project().current_database = {5, fixture::layout_a1_id, 0};
    {
        database_switch scope(database_switch::changed);
        EXPECT_FALSE(scope.change_to(5, id_of(77)));
        // Set directly, not through change_to, so the scope has no successful change of its own. A
        // switch back would show as layout_a1 instead of the section.
        project().current_database = {2, fixture::section_id, 0};
    }
    EXPECT_EQ(current_id(), fixture::section_id) << "nothing changed by the scope, nothing switched back";
    {
        database_switch scope(database_switch::changed);
        EXPECT_TRUE(scope.change_to(1, id_of(fixture::floor_plan_id)));
    }
    EXPECT_EQ(current_id(), fixture::section_id) << "a change the host made is switched back";

    host::state().fail("database_request", APIERR_GENERAL);
    for (const auto when : {database_switch::remembered, database_switch::changed}) {
        clear_calls();
        {
            database_switch scope(when);
            EXPECT_FALSE(scope.is_remembered()) << when;
            EXPECT_EQ(scope.remembered_database().type_code, 0) << when;
            EXPECT_FALSE(scope.switch_back()) << when;
        }
        // The single entry covers the constructor, the explicit switch_back() and the destructor:
        // with nothing remembered, neither way back reaches the host.
        EXPECT_EQ(calls(), std::vector<std::string>{"database_request"})
            << "only the question, case " << when;
    }
}

} // namespace
