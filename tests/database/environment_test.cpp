/*
 * Runs an Archi_environment against the fixture project and checks when its parts come into being.
 * The plan, story list and caches are made on the first request and then handed out again
 * unchanged, so the arguments of that first request decide how the plan starts. An application
 * keeps one environment until it is dropped or the project closes, and the static accessors reach
 * the environment of the global application through the installed maker. The maker is wired before
 * each test body runs.
 */
#include <optional>

#include "addon/archi_application.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/story_list.h"

#include "tests/database/database_fixture.h"
#include "tests/support/module_wiring.h"

using namespace Archi_frame;

namespace {

class environment_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        wiring.emplace({"environment maker"});
    }
    // Undoes the setup in reverse: the environment was made through the wiring, so it goes before
    // the wiring and the base fixture do.
    void TearDown() override {
        application.drop_environment();
        wiring.reset();
        database_test::TearDown();
    }
    // Optional, so that it can be made after the base setup and ended before the base teardown,
    // not with the fixture object.
    std::optional<test_support::module_wiring> wiring;
    // Separate from the_application, so a test that uses the global one must drop that environment
    // itself.
    Archi_application application;
};

TEST_F(environment_test, members_are_made_once_on_first_use) {
    Archi_environment environment(0, 0);
    EXPECT_FALSE(environment.has_plan());
    Archi_plan* plan = environment.plan(plan_scan::none);
    ASSERT_NE(plan, nullptr);
    // A scan would have moved the index to 1, so 0 here and after the second request shows that no
    // scan ran.
    EXPECT_EQ(plan->current_index(), 0) << "the first caller chose no scan";
    EXPECT_EQ(environment.plan(plan_scan::scan), plan) << "later arguments have no effect";
    EXPECT_EQ(plan->current_index(), 0);
    EXPECT_EQ(plan->environment(), &environment);

    story_list* stories = environment.story_list();
    ASSERT_NE(stories, nullptr);
    EXPECT_EQ(stories->count(), 4);
    EXPECT_EQ(environment.story_list(), stories);
}

TEST_F(environment_test, an_environment_never_asked_for_anything_touches_no_host_state) {
    // The setup's calls are discarded, and the inner block ends before the check, so the empty
    // list covers both making and destroying the environment.
    clear_calls();
    { Archi_environment environment(0, 0); }
    EXPECT_TRUE(calls().empty());
}

TEST_F(environment_test, clearing_the_selection_cache_makes_the_plan_first) {
    floor_plan().selection = {fixture::gs_guid(fixture::wall_2)};
    Archi_environment environment(0, 0);
    environment.clear_selection_cache();
    ASSERT_TRUE(environment.has_plan());
    // The plan exists by now, so this argument changes nothing; index 1 comes from the scan that
    // clearing the cache asked for.
    Archi_plan* plan = environment.plan(plan_scan::scan);
    EXPECT_EQ(plan->current_index(), 1) << "made with a scan";
    ASSERT_TRUE(plan->cache_selection());
    environment.clear_selection_cache();
    EXPECT_FALSE(plan->is_selection_cached());
}

TEST_F(environment_test, the_application_makes_one_environment_and_drops_it_when_the_project_closes) {
    Archi_environment* first = application.environment(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(application.environment(0), first);
    Archi_plan* plan = first->plan(plan_scan::scan);

    floor_plan().selection = {fixture::gs_guid(fixture::arc_1)};
    ASSERT_TRUE(plan->cache_selection());
    application.project_notification(0x08, 0); // any event but 0x40 forgets the cached selection
    EXPECT_FALSE(plan->is_selection_cached());

    application.project_notification(0x20, 0); // the project closes
    // The only element on layout A1 is a placed drawing, while the floor plan starts with a wall,
    // so the type tells which database was scanned.
    project().current_database =
        host::project_model::key_of(*project().find_database(5, 0, fixture::layout_a1_id));
    Archi_environment* second = application.environment(0);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->plan(plan_scan::scan)->first());
    EXPECT_EQ(second->plan(plan_scan::scan)->current_type(), fixture::placed_drawing)
        << "the new plan reads the current database";
}

TEST_F(environment_test, the_current_environment_answers_what_it_holds_and_null_without_one) {
    Archi_application::environment_maker_seam().uninstall();
    EXPECT_EQ(Archi_environment::current(), nullptr);
    EXPECT_EQ(Archi_environment::current_plan(plan_scan::scan), nullptr);
    EXPECT_EQ(Archi_environment::current_library(), nullptr);
    EXPECT_EQ(Archi_environment::current_specification(), nullptr);
    EXPECT_EQ(Archi_environment::current_spec_cache(), nullptr);
    EXPECT_EQ(Archi_environment::current_lib_cache(), nullptr);

    // With the maker back, current() makes and returns the environment of the_application, not
    // that of the fixture's own application.
    Archi_application::environment_maker_seam().install(&database_environment_maker());
    Archi_environment* environment = Archi_environment::current();
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment, the_application.environment(0));
    Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->current_index(), 0) << "made without a scan, as the first caller asked";
    EXPECT_EQ(Archi_environment::current_plan(plan_scan::scan), plan);
    EXPECT_EQ(Archi_environment::current_library(), environment->library());
    EXPECT_EQ(Archi_environment::current_lib_cache(), environment->lib_cache());
    EXPECT_EQ(Archi_environment::current_specification(), environment->specification());
    EXPECT_EQ(Archi_environment::current_spec_cache(), environment->spec_cache());
    the_application.drop_environment();
}

TEST_F(environment_test, the_owner_word_reaches_the_environment) {
    application.set_owner_data(0x1234);
    Archi_environment* environment = application.environment(0);
    EXPECT_EQ(environment->owner_data(), 0x1234u);
    // Set while the environment already exists, so the word has to reach it later too, not just
    // when it is made.
    application.set_owner_data(0x99);
    EXPECT_EQ(environment->owner_data(), 0x99u);
}

} // namespace
