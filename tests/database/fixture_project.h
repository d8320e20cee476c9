// The project the database-model tests run on, built straight into the stand-in host's model:
//   stories -1 to 2 (levels -3, 0, 3, 6), story 0 active;
//   layers 1 "Default Layer", 2 "Walls", 3 hidden, 4 locked, 5 hidden and locked, 6 not in the workspace;
//   the floor plan (id 1): walls 1-3, arcs 1-2, a circle, objects 1-2 (with memo), the section marker
//     of section 2, a group, a detail marker and an elevation marker;
//   the section (id 2) with one line; the layouts A1 (id 3) and A2 (id 4), each with a placed drawing,
//   on the master layout (id 5).
// Element GUIDs are fixed: fixture_guid(n) with the numbers below; the kind record's first byte holds
// the same number, so a test sees which record it read.
#pragma once

#include "host/host_state.h"
#include "platform/acapi/records/api_guid.h"

#include <cstdio>
#include <string>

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

inline GS::Guid gs_guid(UInt32 n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-00000000FACE", n);
    GS::Guid guid;
    guid.ConvertFromString(text);
    return guid;
}

inline API_Guid fixture_guid(UInt32 n) {
    return to_api_guid(gs_guid(n));
}

inline host::element_model element(UInt32 type, UInt32 number, Int16 story = 0, Int16 layer = 1) {
    host::element_model e;
    e.type_code = type;
    e.guid = gs_guid(number);
    e.story_index = story;
    e.layer_index = layer;
    e.kind_record = {UInt8(number)};
    return e;
}

inline host::element_model with_memo(host::element_model e, const std::string& params) {
    e.memo[4] = std::vector<UInt8>(params.begin(), params.end()); // the parameter handle's slot (+32)
    return e;
}

inline host::database_model database(Int32 type, Int32 id, const std::u16string& name) {
    host::database_model d;
    d.type_code = type;
    d.id = id;
    d.name = name;
    return d;
}

// Replaces the host's project with the fixture; the floor plan is current and in front.
inline void build(host::project_model& project) {
    project = host::project_model{};
    project.stories = {
        {-1, -3.0, "Basement"}, {0, 0.0, "Ground Floor"}, {1, 3.0, "First Floor"}, {2, 6.0, "Roof"}};
    project.active_story = 0;
    project.attributes[2] = {{1, 0, "Default Layer", {}, {}}, {2, 0, "Walls", {}, {}},
                             {3, 1, "Hidden Layer", {}, {}},  {4, 2, "Locked Layer", {}, {}},
                             {5, 3, "Shut Layer", {}, {}},    {6, 4, "Elsewhere", {}, {}}};

    host::database_model plan = database(1, floor_plan_id, u"Floor Plan");
    plan.add(element(wall, wall_1, 0, 2));
    plan.add(element(wall, wall_2, 0, 2));
    plan.add(element(wall, wall_3, 1, 2));
    plan.add(element(arc, arc_1));
    plan.add(element(arc, arc_2, 1));
    plan.add(element(circle, circle_1));
    plan.add(with_memo(element(object, object_1), "parameters of object 1"));
    plan.add(with_memo(element(object, object_2, 2), "parameters of object 2"));
    plan.add(element(cut_plane, section_marker));
    plan.add(element(group, group_1));
    plan.add(element(detail, detail_marker));
    plan.add(element(elevation, elevation_marker));

    host::database_model section = database(2, section_id, u"Section S-1");
    section.add(element(line, section_line));

    host::database_model a1 = database(5, layout_a1_id, u"Layout A1");
    a1.master_id = master_id;
    a1.add(element(placed_drawing, drawing_a1));
    host::database_model a2 = database(5, layout_a2_id, u"Layout A2");
    a2.master_id = master_id;
    a2.add(element(placed_drawing, drawing_a2));
    host::database_model master = database(9, master_id, u"Master A");

    project.databases = {plan, section, a1, a2, master};
    project.current_database = project.front_window = {1, floor_plan_id, 0};
}

} // namespace fixture
