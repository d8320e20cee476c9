// The cloud filter: cloud objects only, visible on the view's story (floor plans only), on a layer the
// view shows (its own layer states or its combination's), and meeting the boundary when it clips.
#include "clouds/cloud_filter.h"

#include <memory>

#include <gtest/gtest.h>

#include "geometry/polygon.h"

#include "cloud_project.h"

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using namespace cloud_project;

namespace {

Archi_polygon square(double x0, double y0, double side) {
    Archi_polygon p;
    // The corners run counter-clockwise from (x0, y0) and the first is not repeated at the end:
    // square(0, 0, 10) gives (0, 0), (10, 0), (10, 10), (0, 10).
    for (const auto& [x, y] : {std::pair{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}})
        p.add_point(Archi_point(x, y, 0.0), -1, false);
    return p;
}

class cloud_filter_test : public cloud_project_test {
protected:
    // Whether the filter of the view (with the boundary, clipping when asked) takes a cloud placed so.
    bool accepted(UInt32 view, const placement& at, const Archi_polygon& boundary = Archi_polygon(),
                  bool clip = false) {
        // Each call adds one more cloud to the floor plan and removes none, so the guid of the
        // element just added is what singles it out from those of earlier calls.
        const GS::Guid guid = floor_plan().add(cloud(0, at, u"R")).guid;
        std::unique_ptr<Archi_frame::Archi_element> e(
            plan().element_by_guid(to_api_guid(guid), api_object_element));
        // An element that cannot be fetched reads as refused, so only an expected true shows that
        // the lookup worked.
        if (e == nullptr) return false;
        // The filter is made anew on each call, so a change a test makes to the project's views
        // between two calls is seen by the next one.
        cloud_drawing::cloud_filter filter(plan(), view_text(view), boundary, clip);
        return filter.accepts(*e);
    }
    static placement on_story(Int16 story, API_StoryVisibility shown) {
        placement at;
        at.story = story;
        at.shown = shown;
        return at;
    }
};

TEST_F(cloud_filter_test, a_cloud_shows_on_the_stories_its_visibility_names) {
    // The flags are positional. As the rows below use them, the first is the home story, the
    // second all above, the third all below, the fifth one above and the sixth one below; the
    // fourth stays 0 throughout.
    const API_StoryVisibility home{1, 0, 0, 0, 0, 0}, one_above{1, 0, 0, 0, 1, 0},
        all_above{0, 1, 0, 0, 0, 0}, one_below{0, 0, 0, 0, 0, 1}, all_below{0, 0, 1, 0, 0, 0},
        nowhere{0, 0, 0, 0, 0, 0};
    // Relative flags count from the cloud's own story: a cloud on story 2 with one_below shows on
    // story 1 but not on story 0.
    const struct {
        const char* caption;
        Int16 story;
        API_StoryVisibility shown;
        UInt32 view;
        bool accepted;
    } cases[] = {
        {"home story, its own", 0, home, story_0, true},
        {"home story, the one above", 0, home, story_1, false},
        {"one story above, the one above", 0, one_above, story_1, true},
        {"one story above, two above", 0, one_above, story_2, false},
        {"all above, two above", 0, all_above, story_2, true},
        {"all above, its own", 0, all_above, story_0, false},
        {"one below, the one below", 2, one_below, story_1, true},
        {"one below, two below", 2, one_below, story_0, false},
        {"all below, two below", 2, all_below, story_0, true},
        {"shown nowhere", 0, nowhere, story_0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accepted(c.view, on_story(c.story, c.shown)), c.accepted) << c.caption;
}

TEST_F(cloud_filter_test, outside_floor_plans_the_story_test_is_skipped) {
    const placement shown_nowhere = on_story(1, {0, 0, 0, 0, 0, 0});
    EXPECT_FALSE(accepted(story_0, shown_nowhere)) << "on the plan the test applies";
    // The section has to be the current database before the filter is made, because check_stories
    // depends on the active database and not on the cloud.
    project().current_database = {2, section_id, 0};
    const GS::Guid guid = project().find_database(2, 0, section_id)->add(cloud(0, shown_nowhere, u"R")).guid;
    std::unique_ptr<Archi_frame::Archi_element> e(
        plan().element_by_guid(to_api_guid(guid), api_object_element));
    // Fatal, because accepts() below dereferences the element.
    ASSERT_NE(e, nullptr);
    cloud_drawing::cloud_filter filter(plan(), view_text(section_view), Archi_polygon(), false);
    EXPECT_FALSE(filter.check_stories);
    EXPECT_TRUE(filter.accepts(*e));
}

TEST_F(cloud_filter_test, layers_come_from_the_views_own_states_or_its_combination) {
    placement notes;
    notes.layer = 2;
    placement hidden;
    hidden.layer = 3;
    EXPECT_TRUE(accepted(story_0, notes)) << "its own states show layer 2";
    EXPECT_FALSE(accepted(story_0, hidden)) << "its own states hide layer 3";
    EXPECT_FALSE(accepted(story_0_print, notes)) << "the combination hides layer 2";
    EXPECT_TRUE(accepted(story_0_print, placement{})) << "the combination shows layer 1";
    EXPECT_FALSE(accepted(story_0_no_layers, placement{})) << "a view without layer settings shows none";
    // Entry 3 is the view story_0_print. The same placement was accepted just above, so the
    // refusal below can only come from the combination's name. The change stays in the project,
    // hence its place at the end of the test.
    project().view_map[3].layer_combination = "No Such Combination";
    EXPECT_FALSE(accepted(story_0_print, placement{})) << "an unknown combination shows none";
}

TEST_F(cloud_filter_test, a_clipping_drawing_takes_only_clouds_that_meet_its_boundary) {
    // The cloud is a unit square: at x = 20 it lies wholly beyond the boundary's right edge at 10,
    // while at x = 9.5 it spans 9.5 to 10.5 and straddles that edge.
    placement outside;
    outside.x = 20;
    placement across;
    across.x = 9.5;
    const Archi_polygon boundary = square(0, 0, 10);
    EXPECT_FALSE(accepted(story_0, outside, boundary, true));
    EXPECT_TRUE(accepted(story_0, outside, boundary, false)) << "without clipping";
    EXPECT_TRUE(accepted(story_0, across, boundary, true)) << "partly inside";
    EXPECT_FALSE(accepted(story_0, placement{}, Archi_polygon(), true)) << "an empty boundary meets nothing";
    placement turned;
    turned.x = 10.5;
    // A quarter turn takes (x, y) to (-y, x), so corner (1, 1) goes to (-1, 1) and, placed, to
    // (9.5, 1), within the boundary. Mirrored first it is (-1, 1), which turns to (-1, -1) and
    // lands at (9.5, -1), below it.
    turned.angle = std::numbers::pi / 2; // its square turned onto (9.5..10.5, 0..1): across
    turned.mirrored = true;              // mirrored first, onto (9.5..10.5, -1..0): outside
    // The mirrored square still shares part of the line y = 0 with the boundary; touching along an
    // edge is expected not to count as meeting it.
    EXPECT_FALSE(accepted(story_0, turned, boundary, true));
    turned.mirrored = false;
    EXPECT_TRUE(accepted(story_0, turned, boundary, true));
}

TEST_F(cloud_filter_test, another_part_is_refused_first) {
    // Only the part id departs from the default placement in both cases, so story and layer cannot
    // be what decides.
    placement chair;
    chair.part_id = chair_id;
    EXPECT_FALSE(accepted(story_0, chair));
    placement variant;
    variant.part_id = variant_id;
    EXPECT_TRUE(accepted(story_0, variant));
}

TEST_F(cloud_filter_test, what_could_not_be_read_is_told_and_keeps_its_initial_value) {
    project().view_map[0].settings_unreadable = true;
    {
        cloud_drawing::cloud_filter filter(plan(), view_text(story_0), Archi_polygon(), false);
        EXPECT_TRUE(filter.visible_layers.empty());
        EXPECT_EQ(filter.view_story, 0);
    }
    {
        // No view has the number 999, so here the view itself is not found, whereas above it
        // exists but its settings cannot be read.
        cloud_drawing::cloud_filter filter(plan(), view_text(999), Archi_polygon(), false);
        EXPECT_TRUE(filter.visible_layers.empty());
    }
    host::state().fail("database_request", APIERR_GENERAL);
    {
        // Uses story_1 because its story number differs from the initial 0; with story_0 the check
        // of view_story could not tell a value that was read from one left untouched.
        cloud_drawing::cloud_filter filter(plan(), view_text(story_1), Archi_polygon(), false);
        EXPECT_FALSE(filter.check_stories);
        EXPECT_EQ(filter.view_story, 1) << "the view was read all the same";
    }
    host::state().clear_faults();
    const std::string prefix = "Amendry: Failed in method cloud_drawing::";
    // The whole list is compared, so an extra line fails too. The lines follow the order of the
    // three filters: unreadable settings, unknown view, failed database request.
    EXPECT_EQ(
        report_lines(),
        (std::vector<std::string>{
            prefix + "cloud_filter::record_view_setting() during a call to 'APIEnv_GetNavigatorViewID'.",
            prefix + "cloud_filter::record_view_setting() during a call to 'APIEnv_GetNavigatorItemID'.",
            prefix + "cloud_filter::record_database_setting() while retrieving information on the active "
                     "database."}));
}

} // namespace
