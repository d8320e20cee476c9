/*
 * Builds a small project in memory for tests that need known elements, layers and layouts. The
 * helpers each make one element or database record by value, and build puts them together: it
 * fills each database first and then copies them all into the project. Element numbers tie it
 * together, since both the GUID and the kind record derive from them.
 */
#include "tests/support/fixture_project.h"

#include <cstdio>
#include <vector>

namespace fixture {

GS::Guid gs_guid(UInt32 n) {
    char text[40];
    // The number fills the first eight hex digits, so 31 gives
    // 0000001F-0000-4000-8000-00000000FACE. That is 36 characters and a null, within the 40 of the
    // buffer.
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-00000000FACE", n);
    GS::Guid guid;
    guid.ConvertFromString(text);
    return guid;
}

API_Guid fixture_guid(UInt32 n) {
    return to_api_guid(gs_guid(n));
}

host::element_model element(UInt32 type, UInt32 number, Int16 story, Int16 layer) {
    host::element_model e;
    e.type_code = type;
    e.guid = gs_guid(number);
    e.story_index = story;
    e.layer_index = layer;
    // One byte holds the number, so element numbers have to stay below 256 to remain distinct
    // here.
    e.kind_record = {UInt8(number)};
    return e;
}

host::element_model with_memo(host::element_model e, const std::string& params) {
    e.memo[4] = std::vector<UInt8>(params.begin(), params.end()); // the parameter handle's slot (+32)
    return e;
}

host::database_model database(Int32 type, Int32 id, const std::u16string& name) {
    host::database_model d;
    d.type_code = type;
    d.id = id;
    d.name = name;
    return d;
}

void build(host::project_model& project) {
    project = host::project_model{};
    project.stories = {
        {-1, -3.0, "Basement"}, {0, 0.0, "Ground Floor"}, {1, 3.0, "First Floor"}, {2, 6.0, "Roof"}};
    project.active_story = 0;
    // The second value is a set of bits: 1 hidden, 2 locked, 4 outside the workspace. Layer 5 has
    // 3, which is hidden and locked together.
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
