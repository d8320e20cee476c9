// Rebuilding the cloud labels of the layouts: one layout with a drawing of this project's plan, one
// with a drawing of another project file that answers the cloud command. Labels carry their cloud's
// GUIDs and outline, stand where they should, are not made twice, follow their cloud with the offset
// the user gave them, and survive a failed cloud command.
#include "clouds/cloud_manager.h"

#include "cloud_project.h"
#include "database/archi_object.h"
#include "framework/text.h"
#include "host/project/element_shapes.h"
#include "register/issue_record.h"
#include "platform/acapi/records/notifications.h"
#include "platform/acapi/records/module_data_block.h"
#include "host_calls/host_calls.h"
#include "register/layout_record.h"
#include "register/module_data_stream.h"
#include "register/revision_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

using namespace cloud_project;

namespace {

const std::string internal_revision = "6f1c2b9a-1d2e-4f00-8a0b-00000000000a";
const std::string external_revision = "6f1c2b9a-1d2e-4f00-8a0b-00000000000b";
const std::string other_file = "\\ext\\other.json";
constexpr Int32 external_layout_id = 11;
constexpr UInt32 internal_cloud = first_cloud, external_cloud = first_cloud + 1, external_drawing = 203,
                 external_view = 120;

host::parameter_model boolean(const std::string& name, bool value) {
    host::parameter_model p = integer(name, value ? 1 : 0);
    p.type_code = Int32(API_ParameterType::boolean);
    return p;
}
host::parameter_model of_type(API_ParameterType type, const std::string& name, double value) {
    host::parameter_model p = integer(name, value);
    p.type_code = Int32(type);
    return p;
}

// The label part with every parameter the refresh reads and writes.
host::library_part_model label_part() {
    std::vector<host::parameter_model> parameters = {
        real_array("cloudPgonXY", 1, 2, {0, 0}), integer("cloudPgonN", 0), text("revisionGuid", u""),
        text("cloudGuid", u""), boolean("externalCloud", false), real_array("cloudPgonOrigin", 2, 1, {0, 0}),
        real_array("dwgPgon", 1, 3, {0, 0, 0}), integer("dwgPgonN", 0)};
    for (const char* name : {"fontName", "fontScript", "revisionText", "issueSeparator", "transSeparator"})
        parameters.push_back(text(name, u"Arial"));
    for (const char* name : {"labelHeight", "labelMarginTB", "labelMarginLR", "labelOffset"})
        parameters.push_back(of_type(API_ParameterType::length, name, 0.005));
    for (const char* name : {"includeIssue", "includeTrans", "includeRevision", "textBold", "textItalic",
                             "textUnderlined"})
        parameters.push_back(boolean(name, true));
    for (const char* name : {"textPen", "borderPen", "borderBkgdPen", "referenceLinePen"})
        parameters.push_back(of_type(API_ParameterType::pen, name, 3));
    for (const char* name : {"borderShape", "referenceLine", "labelStyle"}) parameters.push_back(integer(name, 2));
    return part(u"velmoran revision label", label_id, object_base_id, parameters);
}

host::layout_book_item& add_layout_item(host::project_model& p, const std::string& name, Int32 database_id) {
    host::layout_book_item& item = p.book.add_item(host::layout_book_item::layout, name, {});
    item.database_id = database_id;
    return item;
}

class cloud_manager_test : public cloud_project_test {
protected:
    void SetUp() override {
        cloud_project_test::SetUp();
        build_other_project();
        project().library_parts.back() = label_part();
        floor_plan().add(cloud(internal_cloud, {}, Archi_frame::wide_from_narrow(internal_revision)));
        host::database_model second = fixture::database(5, external_layout_id, u"Layout A2");
        const GS::Guid view = fixture::gs_guid(external_view);
        host::element_model drawing = cloud_project::drawing(external_drawing, &view);
        drawing.drawing_link->kind = 2;
        drawing.drawing_link->file_path = other_file;
        second.add(drawing);
        project().databases.push_back(second);
        internal_item = add_layout_item(project(), "A1", layout_id).guid.ToString();
        external_item = add_layout_item(project(), "A2", external_layout_id).guid.ToString();
        test_support::append_issue(reg(), "A", "first", "", 1, false);
        test_support::append_revision(reg().phases(0), internal_revision, "door moved", 10);
        // The module answers the cloud command as its start-up installs it.
        host::state().registered.command_handlers[{cloud_manager::clud_command, 1}] = [](UInt64 parameter, void*,
                                                                                         UInt8) -> GSErrCode {
            Archi_frame::addon_command_event event(cloud_manager::clud_command, 1, parameter, 0, 0);
            cloud_manager::instance().execute_clud_command(event);
            return NoError;
        };
    }

    // The other project: its plan holds the external cloud, shown by its view; its register knows the
    // revision. It is open in the host under the drawing's file path.
    void build_other_project() {
        host::project_model other;
        cloud_project::build(other);
        other.databases[0].add(cloud(external_cloud, {2, 3}, Archi_frame::wide_from_narrow(external_revision)));
        other.view_map.push_back(view(external_view, "Other Ground Floor", 1, plan_id, 0));
        std::swap(project(), other);
        test_support::append_issue(reg(), "X", "theirs", "", 1, false);
        test_support::append_revision(reg().phases(0), external_revision, "stair widened", 30);
        // Stored whole in the module data, as the older format keeps it.
        module_data_block block{};
        ASSERT_TRUE(reg().write_module_data_block(block, 3));
        ASSERT_EQ(host_module_data_store(&block, ""), NoError);
        BMKillHandle(&block.data_handle);
        *folioset::instance() = folioset();
        std::swap(project(), other);
        host::state().other_projects[other_file] = std::move(other);
    }

    void rebuild(bool include_external = true) {
        host::state().input.answers.push_back({{{0, 0, 0}}, false, 0}); // the user accepts the settings
        guid_paged_array reserved;
        bool failed = false;
        cloud_manager::instance().rebuild_clouds(all_layouts, include_external, reserved, failed);
    }

    static std::vector<const host::element_model*> labels_on(Int32 layout) {
        std::vector<const host::element_model*> found;
        const host::database_model& d = *project().find_database(5, 0, layout);
        if (auto it = d.elements.find(api_object_element); it != d.elements.end())
            for (const host::element_model& e : it->second)
                if (!e.deleted && e.library_part_id == label_id) found.push_back(&e);
        return found;
    }
    static const host::parameter_model& parameter(const host::element_model& e, const std::string& name) {
        static const host::parameter_model none;
        for (const auto& p : *e.parameters)
            if (p.name == name) return p;
        ADD_FAILURE() << "no parameter " << name;
        return none;
    }
    static API_Coord2D position(const host::element_model& e) {
        return host::get_field<API_Coord2D>(e, offsetof(API_ObjectRecord, position));
    }
    static std::vector<std::string> undo_titles() {
        std::vector<std::string> titles;
        for (const auto& step : project().undo_steps) {
            EXPECT_TRUE(step.closed);
            titles.push_back(step.title);
        }
        return titles;
    }

    std::string internal_item, external_item;
};

TEST_F(cloud_manager_test, a_rebuild_labels_the_clouds_of_both_drawings_once) {
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u);
    ASSERT_EQ(labels_on(external_layout_id).size(), 1u);
    const host::element_model& inside = *labels_on(layout_id)[0];
    const host::element_model& outside = *labels_on(external_layout_id)[0];
    EXPECT_EQ(parameter(inside, "cloudGuid").texts[0], Archi_frame::wide_from_narrow(fixture::gs_guid(internal_cloud).ToString()));
    EXPECT_EQ(parameter(inside, "revisionGuid").texts[0], Archi_frame::wide_from_narrow(internal_revision));
    EXPECT_EQ(parameter(inside, "externalCloud").numbers[0], 0);
    EXPECT_EQ(parameter(outside, "cloudGuid").texts[0], Archi_frame::wide_from_narrow(fixture::gs_guid(external_cloud).ToString()));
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
    const auto* drawing = project().find_database(5, 0, layout_id)->find(fixture::gs_guid(drawing_of_story_0));
    ASSERT_EQ(drawing->links.size(), 1u);
    EXPECT_EQ(drawing->links[0], inside.guid);
    EXPECT_EQ(undo_titles(), (std::vector<std::string>{"Rebuild Revision Clouds", "Rebuild Revision Clouds"}));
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
    host::put_field(label, offsetof(API_ObjectRecord, position), API_Coord2D{placed.x + 0.5, placed.y + 0.25});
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

TEST_F(cloud_manager_test, an_exception_switches_back_and_closes_the_progress_window) {
    // A label without "externalCloud" raises while stale labels are removed.
    rebuild();
    host::element_model& label = *const_cast<host::element_model*>(labels_on(layout_id)[0]);
    auto& parameters = *label.parameters;
    parameters.erase(std::remove_if(parameters.begin(), parameters.end(),
                                    [](const host::parameter_model& p) { return p.name == "externalCloud"; }),
                     parameters.end());
    floor_plan().find(fixture::gs_guid(internal_cloud))->deleted = true;
    host::state().input.answers.push_back({{{0, 0, 0}}, false, 0});
    guid_paged_array reserved;
    bool failed = false;
    EXPECT_ANY_THROW(cloud_manager::instance().rebuild_clouds(all_layouts, true, reserved, failed));
    EXPECT_EQ(project().front_window.type_code, 1);
    EXPECT_EQ(project().front_window.database_id, plan_id);
    EXPECT_FALSE(host::state().progress.open);
    EXPECT_TRUE(project().undo_steps.back().closed);
}

TEST_F(cloud_manager_test, labels_another_member_holds_are_left_alone_and_the_user_is_told) {
    rebuild();
    project().teamwork = project().teamwork_available = project().teamwork_online = true;
    project().current_user = 1;
    host::element_model& held = *const_cast<host::element_model*>(labels_on(layout_id)[0]);
    held.teamwork_owner = 2;
    const API_Coord2D before = position(held);
    host::put_field(*floor_plan().find(fixture::gs_guid(internal_cloud)), offsetof(API_ObjectRecord, position),
                    API_Coord2D{1, 0});
    const std::size_t alerts_before = alert_texts().size();
    rebuild();
    ASSERT_EQ(labels_on(layout_id).size(), 1u) << "neither updated nor removed";
    EXPECT_EQ(position(*labels_on(layout_id)[0]).y, before.y);
    EXPECT_EQ(labels_on(layout_id)[0]->teamwork_owner, 2);
    ASSERT_EQ(labels_on(external_layout_id).size(), 1u);
    EXPECT_EQ(labels_on(external_layout_id)[0]->teamwork_owner, 0) << "the refresh's reservation is given back";
    ASSERT_GT(alert_texts().size(), alerts_before);
    EXPECT_NE(alert_texts().back().find("reserved by other team members"), std::string::npos);
}

// The answering side on its own: a request of no drawings goes back as it came, and the current
// database is put back after the source views were visited.
TEST_F(cloud_manager_test, the_answer_fills_the_drawings_and_puts_the_database_back) {
    GSHandle empty = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    Archi_frame::addon_command_event none(cloud_manager::clud_command, 1, UInt64(reinterpret_cast<std::uintptr_t>(empty)),
                                          0, 0);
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
