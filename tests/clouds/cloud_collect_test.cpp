// Cloud drawings made from placed drawings, and the clouds collected from their source views: mapped
// onto the layout, the revision's data copied from the register's newest issue that holds it, and the
// clouds naming a revision the register lacks left out.
#include <memory>

#include <gtest/gtest.h>

#include "database/library/archi_object.h"

#include "elements/markers/archi_placed_drawing.h"

#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"

#include "clouds/cloud_drawing.h"

#include "cloud_project.h"

using Archi_frame::Archi_object;
using Archi_frame::Archi_placed_drawing;
using Archi_frame::Archi_point;
using namespace cloud_project;

namespace {

// Both issues of the set-up hold this revision, so a lookup has to choose between them.
const std::string known_revision = "6f1c2b9a-1d2e-4f00-8a0b-00000000000a";

// Sets up a register with two issues, A and B, that hold the same revision with different
// descriptions and dates, and one layout for the drawings to be placed on. The differing data lets
// a test tell from a collected record which issue it was copied from.
class cloud_collect_test : public cloud_project_test {
protected:
    void SetUp() override {
        // Goes first, because the steps below fill the register that the base class provides.
        cloud_project_test::SetUp();
        test_support::append_issue(reg(), "A", "first", "", 1, false);
        test_support::append_revision(reg().phases(0), known_revision, "as first issued", 10);
        test_support::append_issue(reg(), "B", "second", "", 2, false);
        // Phase 1 is issue B, the later one. Its revision is marked abandoned to show that this
        // does not send the lookup back to issue A.
        revision_record& newest =
            test_support::append_revision(reg().phases(1), known_revision, "carried on", 20);
        newest.set_abandoned(true);
        test_support::append_layout(reg(), fixture::gs_guid(layout_item).ToString());
    }
    // The placed drawing as the layout's database gives it; the layout is made current for it.
    std::unique_ptr<Archi_placed_drawing> placed_drawing(UInt32 number) {
        // The layout is left current afterwards, so a `collect_clouds` that follows has to switch
        // to the source view itself.
        project().current_database = {5, layout_id, 0};
        std::unique_ptr<Archi_frame::Archi_element> e(
            plan().element_by_guid(fixture::fixture_guid(number), api_placed_drawing_element));
        // The cast answers the same object or null. Ownership is let go only when it succeeds, so
        // the element has one owner at a time. On null, `e` deletes the element and the caller
        // gets an empty pointer, which the tests check for before use.
        Archi_placed_drawing* drawing = Archi_placed_drawing::cast(e.get());
        if (drawing != nullptr) e.release();
        return std::unique_ptr<Archi_placed_drawing>(drawing);
    }
    // Drawings are given the address of this pointer, not its value, so the tests compare
    // addresses and it can stay null.
    Archi_object* slot = nullptr;
};

TEST_F(cloud_collect_test, a_drawing_takes_its_link_placement_and_boundaries) {
    auto placed = placed_drawing(drawing_of_story_0);
    ASSERT_NE(placed, nullptr);
    // All that is checked below is read from the placed drawing and the layout in this
    // constructor.
    const cloud_drawing d(reg().layouts(0), *placed, &slot);
    EXPECT_EQ(d.layout_guid(), fixture::gs_guid(layout_item).ToString());
    EXPECT_EQ(d.drawing_guid, fixture::gs_guid(drawing_of_story_0).ToString());
    EXPECT_EQ(d.drawing_record_value, 42);
    EXPECT_EQ(d.layer, 1);
    EXPECT_FALSE(d.is_external());
    EXPECT_EQ(d.source_view_guid, view_text(story_0));
    EXPECT_EQ(d.source_path(), "");
    EXPECT_EQ(d.placement, Archi_point(drawing_x, drawing_y, 0));
    EXPECT_EQ(d.angle, drawing_angle);
    EXPECT_EQ(d.scale, drawing_scale);
    EXPECT_FALSE(d.clip_to_boundary);
    EXPECT_EQ(d.layout_boundary.point_count(0), 4);
    // The source boundary is in the source view's coordinates. With the drawing at 1:100, a
    // quarter turn and an offset of (0.2, 0.1), the view's (10, 10) lies at (0.1, 0.2) on the
    // layout.
    ASSERT_EQ(d.source_boundary.point_count(0), 4);
    EXPECT_NEAR(d.source_boundary.get_point(2).x(), 10, 1e-9);
    EXPECT_NEAR(d.source_boundary.get_point(2).y(), 10, 1e-9);
    EXPECT_EQ(d.label_template(), &slot);
}

TEST_F(cloud_collect_test, a_drawing_without_link_or_boundary_takes_the_neutral_values) {
    auto placed = placed_drawing(drawing_bare);
    ASSERT_NE(placed, nullptr);
    const cloud_drawing d(reg().layouts(0), *placed, &slot);
    EXPECT_FALSE(d.is_external());
    EXPECT_EQ(d.source_view_guid, "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(d.source_path(), "");
    // With no boundary to take, both polygons can still be asked for their points and answer 0.
    EXPECT_EQ(d.layout_boundary.point_count(0), 0);
    EXPECT_EQ(d.source_boundary.point_count(0), 0);
}

TEST_F(cloud_collect_test, assigning_copies_every_field_but_the_template_slot) {
    auto placed = placed_drawing(drawing_of_story_0);
    ASSERT_NE(placed, nullptr);
    const cloud_drawing source(reg().layouts(0), *placed, &slot);
    Archi_object* other_slot = nullptr;
    auto bare = placed_drawing(drawing_bare);
    // The target starts from the drawing without a boundary, so the four points found after the
    // assignment must have come from the source.
    cloud_drawing target(reg().layouts(0), *bare, &other_slot);
    // The slot is fixed when a drawing is constructed: assignment leaves it alone, while copy
    // construction, further down, takes it over from the source.
    target = source;
    EXPECT_EQ(target.label_template(), &other_slot);
    EXPECT_EQ(target.layout_boundary.point_count(0), 4);
    EXPECT_EQ(target.placement, source.placement);
    EXPECT_EQ(target.angle, source.angle);
    EXPECT_EQ(target.scale, source.scale);
    const cloud_drawing copy(source);
    EXPECT_EQ(copy.label_template(), &slot) << "a copy holds the same slot";

    // A drawing moved over another takes its fields alike and leaves the slot.
    cloud_drawing moved_into(reg().layouts(0), *bare, &other_slot);
    // A copy is moved from, because `source` is const and still needed for the comparisons.
    cloud_drawing taken(source);
    moved_into = std::move(taken);
    EXPECT_EQ(moved_into.label_template(), &other_slot);
    EXPECT_EQ(moved_into.layout_boundary.point_count(0), 4);
    EXPECT_EQ(moved_into.source_boundary.point_count(0), source.source_boundary.point_count(0));
    EXPECT_EQ(moved_into.source_view_guid, source.source_view_guid);
    EXPECT_EQ(moved_into.drawing_guid, source.drawing_guid);
    EXPECT_EQ(moved_into.placement, source.placement);
    EXPECT_EQ(moved_into.scale, source.scale);
}

TEST_F(cloud_collect_test, a_view_with_two_clouds_one_naming_an_unknown_revision_gives_one_record) {
    placement at_2_3;
    at_2_3.x = 2;
    at_2_3.y = 3;
    placement at_5_1;
    at_5_1.x = 5;
    at_5_1.y = 1;
    // Upper case: the register compares GUID texts without regard to case.
    floor_plan().add(cloud(first_cloud, at_2_3, u"6F1C2B9A-1D2E-4F00-8A0B-00000000000A"));
    // This GUID differs from the known one only in its last two digits and is in neither issue.
    // Its cloud is dropped without a line in the report.
    floor_plan().add(cloud(first_cloud + 1, at_5_1, u"6f1c2b9a-1d2e-4f00-8a0b-0000000000ff"));
    auto placed = placed_drawing(drawing_of_story_0);
    ASSERT_NE(placed, nullptr);
    cloud_drawing d(reg().layouts(0), *placed, &slot);
    d.collect_clouds(plan(), reg());
    ASSERT_EQ(d.clouds().size(), 1u);
    const cloud_record& record = d.clouds()[0];
    EXPECT_EQ(record.cloud_guid(), fixture::gs_guid(first_cloud).ToString());
    EXPECT_EQ(record.revision_guid(), known_revision);
    EXPECT_EQ(record.description(), "carried on") << "the newest issue's revision, abandoned or not";
    EXPECT_EQ(record.date(), 20u);
    // (2, 3) at 1:100, a quarter turn, then placed at (0.2, 0.1).
    EXPECT_NEAR(record.position().x(), 0.17, 1e-12);
    // Step by step, (2, 3) becomes (0.02, 0.03) by the scale, (-0.03, 0.02) by the quarter turn,
    // and (0.17, 0.12) by the placement.
    EXPECT_NEAR(record.position().y(), 0.12, 1e-12);
    ASSERT_EQ(record.outline().point_count(0), 4);
    // The outline goes the same way: one unit along x in the view turns into 0.01 along y on the
    // layout, so this point lies that much above the position.
    EXPECT_NEAR(record.outline().get_point(1).x(), 0.17, 1e-12);
    EXPECT_NEAR(record.outline().get_point(1).y(), 0.13, 1e-12);
    EXPECT_EQ(project().current_database.type_code, 1) << "the source view stays current";
    // Each call appends.
    d.collect_clouds(plan(), reg());
    EXPECT_EQ(d.clouds().size(), 2u);
    EXPECT_TRUE(report_lines().empty());
}

TEST_F(cloud_collect_test, two_clouds_take_their_positions_from_their_own_insertion_points) {
    placement first;
    first.x = 1;
    placement second;
    second.x = 4;
    second.y = 2;
    floor_plan().add(cloud(first_cloud, first, u"6f1c2b9a-1d2e-4f00-8a0b-00000000000a"));
    // Both clouds name the same revision, and each still gives a record of its own.
    floor_plan().add(cloud(first_cloud + 1, second, u"6f1c2b9a-1d2e-4f00-8a0b-00000000000a"));
    // A drawing made from this stream needs no placed drawing in the host. The test then sets the
    // fields that matter to it.
    module_data_stream none(module_data_stream::reading, 0);
    cloud_drawing d(none);
    d.source_view_guid = view_text(story_0);
    // With a scale of 1, and angle and placement left as they came, the mapping changes nothing,
    // so the positions expected below are the insertion points themselves.
    d.scale = 1;
    d.collect_clouds(plan(), reg());
    ASSERT_EQ(d.clouds().size(), 2u);
    EXPECT_EQ(d.clouds()[0].position(), Archi_point(1, 0, 0));
    EXPECT_EQ(d.clouds()[1].position(), Archi_point(4, 2, 0));
}

TEST_F(cloud_collect_test, a_mirrored_object_maps_its_own_points_before_the_drawing_does) {
    placement mirrored;
    mirrored.x = 5;
    mirrored.y = 5;
    mirrored.mirrored = true;
    // The revision text matches nothing in the register, which does not matter here: the points
    // are mapped directly and no clouds are collected.
    floor_plan().add(cloud(first_cloud, mirrored, u"R"));
    std::unique_ptr<Archi_frame::Archi_element> e(
        plan().element_by_guid(fixture::fixture_guid(first_cloud), api_object_element));
    // Borrowed from `e`, which keeps ownership and has to live as long as `object` is used.
    const Archi_object* object = Archi_object::cast(e.get());
    ASSERT_NE(object, nullptr);
    module_data_stream none(module_data_stream::reading, 0);
    cloud_drawing d(none);
    d.scale = 1;
    Archi_point p(1, 0, 0);
    // The point is changed in place. Mirroring turns x = 1 into -1 before the insertion point (5,
    // 5) is added, giving (4, 5); without mirroring it would be (6, 5).
    d.object_point_to_layout(*object, p);
    EXPECT_EQ(p, Archi_point(4, 5, 0));
    // Scale, angle and placement are now all set, so that the order of the steps shows: moving
    // before turning would give (-10, 18) instead of (0, 8).
    d.scale = 2;
    d.angle = std::numbers::pi / 2;
    d.placement = Archi_point(10, 0, 0);
    Archi_point q(1, 0, 0);
    d.object_point_to_layout(*object, q);
    EXPECT_NEAR(q.x(), 0, 1e-12) << "model (4, 5) scaled to (8, 10), turned to (-10, 8), moved by 10";
    EXPECT_NEAR(q.y(), 8, 1e-12);
}

TEST_F(cloud_collect_test, a_source_view_that_cannot_be_switched_to_collects_nothing) {
    // This cloud names a known revision, so an empty list below means that the view was not
    // reached, not that there was nothing to collect.
    floor_plan().add(cloud(first_cloud, {}, u"6f1c2b9a-1d2e-4f00-8a0b-00000000000a"));
    module_data_stream none(module_data_stream::reading, 0);
    cloud_drawing d(none);
    // No view goes by this GUID, and that is told in one report line.
    d.source_view_guid = view_text(999);
    d.collect_clouds(plan(), reg());
    EXPECT_TRUE(d.clouds().empty());
    EXPECT_EQ(report_lines().size(), 1u);
    d.source_view_guid = view_text(story_0);
    // Now the view exists but the host refuses the request. The lines add up over the test, so a
    // count that stays at 1 means that nothing new was written.
    host::state().fail("database_request", APIERR_GENERAL);
    d.collect_clouds(plan(), reg());
    // Cleared before the checks, so that the fault does not reach later calls to the host.
    host::state().clear_faults();
    EXPECT_TRUE(d.clouds().empty());
    EXPECT_EQ(report_lines().size(), 1u) << "a refused database change is not told";
}

} // namespace
