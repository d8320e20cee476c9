// Rebuilding the cloud labels of the layouts: one layout with a drawing of this project's plan, one
// with a drawing of another project file that answers the cloud command. Labels carry their cloud's
// GUIDs and outline, stand where they should, are not made twice, follow their cloud with the offset
// the user gave them, and survive a failed cloud command.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/acapi/records/notifications.h"

#include "framework/exceptions.h"

#include "register/records/layout_record.h"
#include "register/storage/module_data_stream.h"

#include "cloud_manager_fixture.h"

using namespace cloud_manager_project;

namespace {

TEST_F(cloud_manager_test, a_rebuild_labels_the_clouds_of_both_drawings_once) {
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u);
    ASSERT_EQ(labels_on(external_layout_id).size(), 1u);
    const host::element_model& inside = *labels_on(layout_id)[0];
    const host::element_model& outside = *labels_on(external_layout_id)[0];
    EXPECT_EQ(parameter(inside, "cloudGuid").texts[0],
              Archi_frame::wide_from_narrow(fixture::gs_guid(internal_cloud).ToString()));
    EXPECT_EQ(parameter(inside, "revisionGuid").texts[0], Archi_frame::wide_from_narrow(internal_revision));
    EXPECT_EQ(parameter(inside, "externalCloud").numbers[0], 0);
    EXPECT_EQ(parameter(outside, "cloudGuid").texts[0],
              Archi_frame::wide_from_narrow(fixture::gs_guid(external_cloud).ToString()));
    EXPECT_EQ(parameter(outside, "revisionGuid").texts[0], Archi_frame::wide_from_narrow(external_revision));
    EXPECT_EQ(parameter(outside, "externalCloud").numbers[0], 1);
    // The unit square at the origin, 1:100, turned a quarter, placed at (0.2, 0.1).
    EXPECT_EQ(parameter(inside, "cloudPgonN").numbers[0], 4);
    const auto& xy = parameter(inside, "cloudPgonXY").numbers;
    ASSERT_GE(xy.size(), 8u);
    EXPECT_NEAR(xy[0], 0.2, 1e-9);
    EXPECT_NEAR(xy[1], 0.1, 1e-9);
    EXPECT_EQ(inside.drawing_order, 14);
    // A new label goes to the far corner of where its cloud meets the drawing's boundary.
    EXPECT_NEAR(position(inside).x, 0.2, 1e-9);
    EXPECT_NEAR(position(inside).y, 0.11, 1e-9);
    EXPECT_EQ(parameter(outside, "cloudPgonOrigin").numbers[0], 0.2 - 0.03);

    // The labels are linked to their drawings; one closed step per layout, in the layouts' GUID order.
    const auto* drawing =
        project().find_database(5, 0, layout_id)->find(fixture::gs_guid(drawing_of_story_0));
    ASSERT_EQ(drawing->links.size(), 1u);
    EXPECT_EQ(drawing->links[0], inside.guid);
    EXPECT_EQ(undo_titles(),
              (std::vector<std::string>{"Rebuild Revision Clouds", "Rebuild Revision Clouds"}));
    EXPECT_TRUE(report_lines().empty()) << report_lines().front();
    // The external revision joined this register's last issue; the window is back where it started.
    revision_record* added = nullptr;
    EXPECT_TRUE(reg().find_revision(external_revision, added));
    EXPECT_EQ(project().front_window.type_code, 1);

    const GS::Guid first_inside = inside.guid, first_outside = outside.guid;
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u) << "no duplicates";
    ASSERT_EQ(labels_on(external_layout_id).size(), 1u);
    EXPECT_EQ(labels_on(layout_id)[0]->guid, first_inside);
    EXPECT_EQ(labels_on(external_layout_id)[0]->guid, first_outside);
    EXPECT_EQ(undo_titles().size(), 4u);
}

TEST_F(cloud_manager_test, a_label_follows_its_moved_cloud_with_the_users_offset) {
    rebuild();
    host::element_model& label = *const_cast<host::element_model*>(labels_on(layout_id)[0]);
    const API_Coord2D placed = position(label);
    // The user drags the label aside, then moves the cloud one model unit along x (0.01 upwards on
    // the layout, the drawing being turned a quarter).
    host::put_field(label, offsetof(API_ObjectRecord, position),
                    API_Coord2D{placed.x + 0.5, placed.y + 0.25});
    host::element_model& moved = *floor_plan().find(fixture::gs_guid(internal_cloud));
    host::put_field(moved, offsetof(API_ObjectRecord, position), API_Coord2D{1, 0});
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u);
    const API_Coord2D now = position(*labels_on(layout_id)[0]);
    EXPECT_NEAR(now.x, placed.x + 0.5, 1e-9);
    EXPECT_NEAR(now.y, placed.y + 0.25 + 0.01, 1e-9);
}

TEST_F(cloud_manager_test, a_failed_cloud_command_keeps_the_old_labels_and_says_so) {
    rebuild();
    const GS::Guid kept = labels_on(external_layout_id)[0]->guid;
    const API_Coord2D where = position(*labels_on(external_layout_id)[0]);
    host::state().fail("call_addon_command", APIERR_GENERAL);
    const std::size_t alerts_before = alert_texts().size();
    rebuild();
    ASSERT_EQ(labels_on(external_layout_id).size(), 1u);
    EXPECT_EQ(labels_on(external_layout_id)[0]->guid, kept);
    EXPECT_EQ(position(*labels_on(external_layout_id)[0]).x, where.x);
    EXPECT_EQ(labels_on(layout_id).size(), 1u) << "the internal drawing is refreshed as usual";
    ASSERT_EQ(report_lines().size(), 1u);
    EXPECT_NE(report_lines()[0].find(other_file), std::string::npos) << report_lines()[0];
    ASSERT_GT(alert_texts().size(), alerts_before);
    EXPECT_NE(alert_texts().back().find("could not be read"), std::string::npos);
}

TEST_F(cloud_manager_test, a_damaged_answer_gives_no_labels_and_a_report_line) {
    // The other side answers with a count that promises more than its bytes hold.
    host::state().registered.command_handlers[{cloud_manager::clud_command, 1}] = [](UInt64 parameter, void*,
                                                                                     UInt8) -> GSErrCode {
        auto handle = reinterpret_cast<GSHandle>(std::uintptr_t(parameter));
        handle = BMReallocHandle(handle, 4, 0, 0);
        const UInt32 count = 1000000;
        std::memcpy(*handle, &count, 4);
        return NoError;
    };
    rebuild();
    EXPECT_TRUE(labels_on(external_layout_id).empty());
    EXPECT_EQ(labels_on(layout_id).size(), 1u);
    ASSERT_EQ(report_lines().size(), 1u);
    EXPECT_NE(report_lines()[0].find("damaged"), std::string::npos);
}

TEST_F(cloud_manager_test, without_external_drawings_no_command_is_sent_and_their_labels_stay) {
    rebuild();
    clear_calls();
    rebuild(false);
    EXPECT_EQ(calls_of("call_addon_command"), 0u);
    EXPECT_EQ(labels_on(external_layout_id).size(), 1u);
    EXPECT_EQ(labels_on(layout_id).size(), 1u);
}

// A failure on the way out of the rebuild: a label without "externalCloud" raises while stale labels
// are removed; a cloud whose outline doubles its top vertex raises where its winding is needed. Either
// way the window goes back where it was, the progress window closes and the layout's step is closed.
enum class rebuild_fault { label_without_flag, doubled_top_vertex };

class cloud_rebuild_fault_test : public cloud_manager_test,
                                 public ::testing::WithParamInterface<rebuild_fault> {};

TEST_P(cloud_rebuild_fault_test, an_exception_switches_back_and_closes_the_progress_window) {
    if (GetParam() == rebuild_fault::label_without_flag) {
        rebuild();
        host::element_model& label = *const_cast<host::element_model*>(labels_on(layout_id)[0]);
        std::erase_if(*label.parameters,
                      [](const host::parameter_model& p) { return p.name == "externalCloud"; });
        floor_plan().find(fixture::gs_guid(internal_cloud))->deleted = true;
    } else {
        floor_plan().add(cloud(first_cloud + 5, {3, 3}, Archi_frame::wide_from_narrow(internal_revision),
                               {{0, 0}, {2, 2}, {2, 2}, {0, 1}}));
    }
    host::state().input.answers.push_back({{{0, 0, 0}}, false, 0});
    guid_paged_array reserved;
    bool failed = false;
    std::string raised = "nothing";
    try {
        cloud_manager::instance().rebuild_clouds(all_layouts, true, reserved, failed);
    } catch (const Archi_frame::Archi_exception&) {
        raised = "parameter";
    } catch (const Archi_frame::Bad_line&) {
        raised = "winding";
    } catch (...) {
        raised = "other";
    }
    EXPECT_EQ(raised, GetParam() == rebuild_fault::label_without_flag ? "parameter" : "winding");
    EXPECT_EQ(project().front_window.type_code, 1);
    EXPECT_EQ(project().front_window.database_id, plan_id);
    EXPECT_EQ(project().current_database.type_code, 1);
    EXPECT_FALSE(host::state().progress.open);
    ASSERT_FALSE(host::state().progress.journal.empty());
    EXPECT_EQ(host::state().progress.journal.back(), "CPWD");
    for (const auto& step : project().undo_steps)
        EXPECT_TRUE(step.closed) << step.title;
}

INSTANTIATE_TEST_SUITE_P(faults, cloud_rebuild_fault_test,
                         ::testing::Values(rebuild_fault::label_without_flag,
                                           rebuild_fault::doubled_top_vertex),
                         [](const ::testing::TestParamInfo<rebuild_fault>& info) {
                             return info.param == rebuild_fault::label_without_flag ? "label_without_flag"
                                                                                    : "doubled_top_vertex";
                         });

// Teamwork: a label another member holds is neither updated nor removed, the refresh's own reservations
// are given back, and the user is told once, by the rebuild, after its progress window has closed.
TEST_F(cloud_manager_test, labels_another_member_holds_are_left_alone_and_the_user_is_told) {
    rebuild();
    project().teamwork = project().teamwork_available = project().teamwork_online = true;
    project().current_user = 1;
    host::element_model& held = *const_cast<host::element_model*>(labels_on(layout_id)[0]);
    held.teamwork_owner = 2;
    const API_Coord2D before = position(held);
    host::put_field(*floor_plan().find(fixture::gs_guid(internal_cloud)),
                    offsetof(API_ObjectRecord, position), API_Coord2D{1, 0});
    alert_watch alerts;
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u) << "neither updated nor removed";
    EXPECT_EQ(position(*labels_on(layout_id)[0]).y, before.y);
    EXPECT_EQ(labels_on(layout_id)[0]->teamwork_owner, 2);
    ASSERT_EQ(labels_on(external_layout_id).size(), 1u);
    EXPECT_EQ(labels_on(external_layout_id)[0]->teamwork_owner, 0)
        << "the refresh's reservation is given back";
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_EQ(alerts.seen[0].text, "Some labels are reserved by other team members and were not updated.");
    EXPECT_FALSE(alerts.seen[0].progress_open);
}

// A drawing whose source view in this project cannot be reached: its clouds are unknown this time, so
// its labels stay as they are; the report window names it and the user is told once, at the end.
TEST_F(cloud_manager_test, a_source_view_that_cannot_be_reached_keeps_its_labels_and_is_reported) {
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u);
    const GS::Guid kept = labels_on(layout_id)[0]->guid;
    const API_Coord2D where = position(*labels_on(layout_id)[0]);
    // The project no longer knows the view; the cloud moved meanwhile.
    project().view_map.erase(project().view_map.begin());
    host::put_field(*floor_plan().find(fixture::gs_guid(internal_cloud)),
                    offsetof(API_ObjectRecord, position), API_Coord2D{1, 0});
    alert_watch alerts;
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u) << "not removed as stale";
    EXPECT_EQ(labels_on(layout_id)[0]->guid, kept);
    EXPECT_EQ(position(*labels_on(layout_id)[0]).y, where.y) << "nor moved";
    EXPECT_EQ(labels_on(external_layout_id).size(), 1u) << "the other drawing is refreshed as usual";
    const std::string drawing_guid = fixture::gs_guid(drawing_of_story_0).ToString();
    EXPECT_EQ(std::count_if(report_lines().begin(), report_lines().end(),
                            [&](const std::string& line) {
                                return line.find("source view of drawing") != std::string::npos &&
                                       line.find(drawing_guid) != std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(report_lines());
    ASSERT_EQ(alerts.seen.size(), 1u);
    EXPECT_NE(alerts.seen[0].text.find("could not be read"), std::string::npos);
    EXPECT_FALSE(alerts.seen[0].progress_open);
    EXPECT_EQ(project().front_window.type_code, 1);
}

// The answering side on its own: a request of no drawings goes back as it came, and the current
// database is put back after the source views were visited.
TEST_F(cloud_manager_test, the_answer_fills_the_drawings_and_puts_the_database_back) {
    GSHandle empty = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    Archi_frame::addon_command_event none(cloud_manager::clud_command, 1,
                                          UInt64(reinterpret_cast<std::uintptr_t>(empty)), 0, 0);
    cloud_manager::instance().execute_clud_command(none);
    EXPECT_EQ(BMGetHandleSize(empty), 4);
    BMKillHandle(&empty);

    // The answer names the revisions this project's stored register knows.
    module_data_block block{};
    ASSERT_TRUE(reg().write_module_data_block(block, 3));
    ASSERT_EQ(host_module_data_store(&block, ""), NoError);
    BMKillHandle(&block.data_handle);
    project().current_database = {5, layout_id, 0};
    cloud_drawing asked = [] {
        module_data_stream nothing(module_data_stream::reading, 1);
        return cloud_drawing(nothing);
    }();
    asked.source_view_guid = view_text(story_0);
    asked.placement = Archi_frame::Archi_point(0.2, 0.1, 0.0);
    asked.scale = 0.01;
    GSHandle request = nullptr;
    ASSERT_TRUE(cloud_manager::write_clud_request({&asked}, request));
    Archi_frame::addon_command_event event(cloud_manager::clud_command, 1,
                                           UInt64(reinterpret_cast<std::uintptr_t>(request)), 0, 0);
    cloud_manager::instance().execute_clud_command(event);
    EXPECT_EQ(project().current_database.type_code, 5);
    EXPECT_EQ(project().current_database.database_id, layout_id);
    std::vector<cloud_drawing> answered;
    ASSERT_TRUE(cloud_manager::read_clud_request(answered, request));
    ASSERT_EQ(answered.size(), 1u);
    ASSERT_EQ(answered[0].clouds().size(), 1u);
    EXPECT_EQ(answered[0].clouds()[0].revision_guid(), internal_revision);
    BMKillHandle(&request);
}

TEST_F(cloud_manager_test, labels_follow_an_edit_of_their_drawing) {
    rebuild();
    project().current_database = {5, layout_id, 0};
    host::element_model& drawing = *layout().find(fixture::gs_guid(drawing_of_story_0));
    host::state().element_before_edit = drawing;
    host::put_field(drawing, offsetof(API_DrawingType, position_x), drawing_x + 0.1);
    API_NotifyElementType notify{};
    notify.notification_code = 3;
    notify.element_header.type_code = api_placed_drawing_element;
    notify.element_header.guid = fixture::fixture_guid(drawing_of_story_0);
    const Archi_frame::element_event event(&notify);
    cloud_manager::instance().on_drawing_event(event);
    const auto& xy = parameter(*labels_on(layout_id)[0], "cloudPgonXY").numbers;
    EXPECT_NEAR(xy[0], 0.3, 1e-9) << "the outline is mapped from the old placement onto the new one";
    EXPECT_NEAR(xy[1], 0.1, 1e-9);
}

TEST_F(cloud_manager_test, a_rebuild_leaves_no_host_memory_behind) {
    rebuild();
    const Int64 blocks = BMLiveBlockCount();
    rebuild();
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the request handle and the host's lists are released";
}

} // namespace
