// The refresh of placed parts after the register changed: a layout in front has its revision and
// layout-info parts rewritten in one step, anything else in front only marks the project changed; the
// user's layers come back as they were, and 'STVS' is closed also when a part ends the rewrite.
#include "gdl_service/placed_parts_refresh.h"

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "tests/gdl_service/upkeep_fixture.h"

namespace {

class placed_parts_refresh_test : public upkeep_test {
protected:
    void SetUp() override {
        upkeep_test::SetUp();
        host::database_model& sheet = layout_of(l1);
        sheet.add(upkeep::placed(701, upkeep::revisions_id, 0, 0, 1, false));
        host::element_model locked = upkeep::placed(702, upkeep::revisions_id, 1, 0, 2, true);
        locked.locked = true;
        sheet.add(locked);
        // Capitals in the name count as well.
        project().library_parts[1].name = u"VELMORAN Layout INFO";
        sheet.add(upkeep::placed(703, upkeep::layout_info_id, 2, 0, 3, false));
        sheet.add(upkeep::placed(704, upkeep::chair_id, 3, 0, 1, false));
    }
    void layout_in_front() {
        project().current_database = project().front_window = host::project_model::key_of(layout_of(l1));
    }
    host::element_model& placed(UInt32 number) { return *layout_of(l1).find(fixture::gs_guid(number)); }
    Int16 layer_flags(Int16 index) { return project().find_attribute(2, index)->flags; }
};

TEST_F(placed_parts_refresh_test, a_floor_plan_in_front_only_marks_the_project_changed) {
    clear_calls();
    placed_parts_refresh().refresh_revision_parts();
    for (UInt32 n : {701u, 702u, 703u})
        EXPECT_FALSE(flag(placed(n), "reloadData"));
    EXPECT_TRUE(project().undo_steps.empty());
    EXPECT_TRUE(project().stvs_calls.empty());
    EXPECT_GT(calls_of("attribute_modify"), 0u) << "the project is touched";
}

TEST_F(placed_parts_refresh_test, a_layout_in_front_has_its_parts_rewritten_in_one_step) {
    layout_in_front();
    placed_parts_refresh().refresh_revision_parts();
    for (UInt32 n : {701u, 702u, 703u})
        EXPECT_TRUE(flag(placed(n), "reloadData")) << n;
    EXPECT_FALSE(flag(placed(704), "reloadData")) << "another part is not touched";
    ASSERT_EQ(project().undo_steps.size(), 1u);
    EXPECT_EQ(project().undo_steps[0].title, "Velmoran Amendry");
    EXPECT_TRUE(project().undo_steps[0].closed);
    EXPECT_EQ(project().stvs_calls, (std::vector<Int32>{1, 0}));
    EXPECT_TRUE(placed(702).locked) << "a locked part is locked again";
    EXPECT_FALSE(placed(701).locked);
    // The hidden and the locked layer are as the user left them.
    EXPECT_EQ(layer_flags(2), 1);
    EXPECT_EQ(layer_flags(3), 2);
}

TEST_F(placed_parts_refresh_test, a_part_without_reload_data_ends_the_rewrite_with_everything_closed) {
    layout_in_front();
    placed(703).parameters = std::vector<host::parameter_model>{upkeep::boolean("apiCreated", false)};
    EXPECT_THROW(placed_parts_refresh().refresh_revision_parts(), Archi_frame::Archi_except_param);
    EXPECT_EQ(project().stvs_calls, (std::vector<Int32>{1, 0}));
    ASSERT_EQ(project().undo_steps.size(), 1u);
    EXPECT_TRUE(project().undo_steps[0].closed);
    EXPECT_EQ(layer_flags(2), 1);
    EXPECT_EQ(layer_flags(3), 2);
}

TEST_F(placed_parts_refresh_test, a_layout_without_parts_only_marks_the_project_changed) {
    for (auto& e : layout_of(l1).elements[api_object_element])
        e.deleted = true;
    layout_in_front();
    placed_parts_refresh().refresh_revision_parts();
    EXPECT_TRUE(project().undo_steps.empty());
    EXPECT_TRUE(project().stvs_calls.empty());
}

} // namespace
