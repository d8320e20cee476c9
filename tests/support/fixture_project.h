// The project the database-model and host tests run on, built straight into the stand-in host's model:
//   stories -1 to 2 (levels -3, 0, 3, 6), story 0 active;
//   layers 1 "Default Layer", 2 "Walls", 3 hidden, 4 locked, 5 hidden and locked, 6 not in the workspace;
//   the floor plan (id 1): walls 1-3, arcs 1-2, a circle, objects 1-2 (with memo), the section marker
//     of section 2, a group, a detail marker and an elevation marker;
//   the section (id 2) with one line; the layouts A1 (id 3) and A2 (id 4), each with a placed drawing,
//   on the master layout (id 5).
// Element GUIDs are fixed: fixture_guid(n) with the numbers below; the kind record's first byte holds
// the same number, so a test sees which record it read.
#pragma once

#include <string>

#include "platform/acapi/records/api_guid.h"

#include "host/project/project.h"

#include "tests/support/bound_host.h"

namespace fixture {

enum element_number : UInt32 {
    wall_1 = 1,
    wall_2 = 2,
    wall_3 = 3,
    arc_1 = 11,
    arc_2 = 12,
    circle_1 = 13,
    object_1 = 21,
    object_2 = 22,
    section_marker = 31,
    group_1 = 41,
    detail_marker = 42,
    elevation_marker = 43,
    section_line = 51,
    drawing_a1 = 61,
    drawing_a2 = 62,
};

constexpr UInt32 wall = 1, object = 6, line = 19, arc = 21, circle = 22, cut_plane = 25, group = 28,
                 placed_drawing = 30, detail = 32, elevation = 33;
constexpr Int32 floor_plan_id = 1, section_id = 2, layout_a1_id = 3, layout_a2_id = 4, master_id = 5;

GS::Guid gs_guid(UInt32 n);
API_Guid fixture_guid(UInt32 n);
host::element_model element(UInt32 type, UInt32 number, Int16 story = 0, Int16 layer = 1);
// The element with the parameter text in its memo's parameter handle.
host::element_model with_memo(host::element_model e, const std::string& params);
host::database_model database(Int32 type, Int32 id, const std::u16string& name);

// Replaces the host's project with the fixture; the floor plan is current and in front.
void build(host::project_model& project);

} // namespace fixture

// A bound host holding the fixture project.
class fixture_project_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        fixture::build(project());
    }
    static host::database_model& floor_plan() {
        return *project().find_database(1, 0, fixture::floor_plan_id);
    }
};
