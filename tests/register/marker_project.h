// The project the drawing-item and back-reference tests run on, built straight into the stand-in host:
//   stories 0, 1, 2 at levels 0, 3, 6; layers 1 and 2 shown in the plan views, 3 hidden; the layer
//     combination 1 "Print" shows layer 1 and hides layer 2;
//   the floor plan (id 1) holds marker objects 1-6 at (1, 1), (2, 1), ..., (6, 1) and the markers a test
//     places; the section (id 2), elevation (id 3) and detail (id 4) views;
//   the views: story 0, 1 and 2 of the plan, story 0 through "Print", story 0 without layer settings,
//     and the section, elevation and detail views;
//   the layout (id 10) with a drawing of the story-0 view.
// The module's seams are installed as the shell installs them (the element and attribute wrappers, the
// database model's environment, ...), and the floor plan is current.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_kinds.h"

#include "addon/archi_application.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"

#include "host/host_state.h"
#include "host/project/element_shapes.h"

#include "tests/support/fixture_project.h"
#include "tests/support/module_wiring.h"
#include "tests/support/view_map_project.h"

#include "register_host_fixture.h"

namespace marker_project {

// The views beside those of the view-map project.
using namespace view_map_project;
enum : UInt32 { elevation_view = 107, detail_view = 108 };
constexpr UInt32 first_marker_object = 300, drawing_number = 200, first_marker = 400;
constexpr Int32 elevation_id = 3, detail_id = 4;

inline API_DatabaseUnId view_id(Int32 number) {
    API_DatabaseUnId id{};
    id.number = number;
    return id;
}

inline host::element_model marker_object(UInt32 number, double x, double y) {
    host::element_model e = fixture::element(api_object_element, number, 0, 1);
    e.kind_record.clear();
    host::put_field(e, offsetof(API_ObjectRecord, position), API_Coord2D{x, y});
    return e;
}

// A section (type 25) or elevation (type 33) line; marker indexes below 1 are none.
struct line_shape {
    UInt32 type = api_cut_plane_element;
    Int32 view = section_id;
    Int32 start = 0, middle = 0, end = 0;
    bool start_shown = true, end_shown = true;
    UInt32 story_mode = 0;
    double low = 0.0, high = 0.0;
    Int16 story = 0, layer = 1;
};

inline host::element_model line(UInt32 number, const line_shape& s) {
    host::element_model e = fixture::element(s.type, number, s.story, s.layer);
    e.kind_record.clear();
    host::put_field(e, offsetof(API_CutPlaneType, view_database), view_id(s.view));
    host::put_field(e, offsetof(API_CutPlaneType, start_marker), s.start);
    host::put_field(e, offsetof(API_CutPlaneType, middle_marker), s.middle);
    host::put_field(e, offsetof(API_CutPlaneType, end_marker), s.end);
    host::put_field(e, offsetof(API_CutPlaneType, start_marker_shown), UInt8(s.start_shown ? 1 : 0));
    host::put_field(e, offsetof(API_CutPlaneType, end_marker_shown), UInt8(s.end_shown ? 1 : 0));
    host::put_field(e, offsetof(API_CutPlaneType, story_mode), s.story_mode);
    host::put_field(e, offsetof(API_CutPlaneType, range_low), s.low);
    host::put_field(e, offsetof(API_CutPlaneType, range_high), s.high);
    return e;
}

inline host::element_model detail(UInt32 number, Int32 marker, Int16 story = 0, Int16 layer = 1) {
    host::element_model e = fixture::element(api_detail_element, number, story, layer);
    e.kind_record.clear();
    host::put_field(e, offsetof(API_DetailType, marker_index), marker);
    host::put_field(e, offsetof(API_DetailType, view_database), view_id(detail_id));
    return e;
}

inline host::element_model drawing(UInt32 number, UInt32 view, bool flag = false, Int32 kind = 1) {
    host::element_model e = fixture::element(api_placed_drawing_element, number, 0, 1);
    e.kind_record.clear();
    host::drawing_link_model link;
    link.item = fixture::gs_guid(view);
    link.kind = kind;
    link.flag = flag;
    if (kind == 2) link.file_path = "C:\\Projects\\Other.pln";
    e.drawing_link = link;
    return e;
}

inline void build(host::project_model& project) {
    view_map_project::build(project);
    host::database_model plan = fixture::database(1, plan_id, u"Floor Plan");
    for (UInt32 k = 0; k < 6; ++k)
        plan.add(marker_object(first_marker_object + k, 1.0 + k, 1.0));
    host::database_model layout = fixture::database(5, layout_id, u"Layout A1");
    layout.add(drawing(drawing_number, story_0));
    project.databases = {plan, fixture::database(2, section_id, u"Section A"),
                         fixture::database(10, elevation_id, u"Elevation A"),
                         fixture::database(3, detail_id, u"Detail A"), layout};
    project.view_map.push_back(view(elevation_view, "Elevation A", 10, elevation_id, 0));
    project.view_map.push_back(view(detail_view, "Detail A", 3, detail_id, 0));
}

} // namespace marker_project

class marker_project_test : public register_host_test {
protected:
    void SetUp() override {
        register_host_test::SetUp();
        wiring.emplace();
        marker_project::build(project());
    }
    void TearDown() override {
        wiring.reset();
        register_host_test::TearDown();
    }

    std::optional<test_support::module_wiring> wiring;
    static host::database_model& floor_plan() {
        return *project().find_database(1, 0, marker_project::plan_id);
    }
    static Archi_frame::Archi_plan& plan() {
        return *Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::none);
    }
    static std::string view_text(UInt32 number) { return fixture::gs_guid(number).ToString(); }
    static std::string marker_text(UInt32 k) {
        return fixture::gs_guid(marker_project::first_marker_object + k).ToString();
    }
    static const std::vector<std::string>& report_lines() { return project().report_lines; }
};
