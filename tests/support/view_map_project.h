// The views and layers the drawing-item, back-reference and cloud projects share, built straight into
// the stand-in host's model: stories 0, 1, 2 at levels 0, 3, 6; layers 1 "Default Layer", 2 "Notes", 3
// "Hidden"; the layer combination 1 "Print" shows layer 1 and hides layer 2; the views (in this order)
// story 0, 1 and 2 of the plan (id 1) each with its own layer states (1 and 2 shown, 3 hidden), story 0
// through "Print", story 0 without layer settings, and the section (id 2). The floor plan is current and
// in front; the databases are the caller's to add.
#pragma once

#include <string>

#include "host/project/project.h"

#include "tests/support/fixture_project.h"

namespace view_map_project {

// Navigator GUIDs of the views: fixture::gs_guid(n).
enum view_number : UInt32 {
    story_0 = 101,
    story_1 = 102,
    story_2 = 103,
    story_0_print = 104,
    story_0_no_layers = 105,
    section_view = 106,
};
constexpr Int32 plan_id = 1, section_id = 2, layout_id = 10;

inline host::view_item_model view(UInt32 number, const std::string& name, Int32 type, Int32 id, Int16 story) {
    host::view_item_model v;
    v.guid = fixture::gs_guid(number);
    v.name = name;
    v.database_type = type;
    v.database_id = id;
    v.story_index = story;
    v.layer_states = {{1, 0}, {2, 0}, {3, 1}};
    return v;
}

// A new project of the stories, layers and views.
inline void build(host::project_model& project) {
    project = host::project_model{};
    project.stories = {{0, 0.0, "Ground Floor"}, {1, 3.0, "First Floor"}, {2, 6.0, "Roof"}};
    project.attributes[2] = {
        {1, 0, "Default Layer", {}, {}}, {2, 0, "Notes", {}, {}}, {3, 1, "Hidden", {}, {}}};
    host::attribute_model print{1, 0, "Print", {}, {}};
    print.type_part.resize(304);
    project.attributes[8] = {print};
    project.layer_combination_states[1] = {{1, 0}, {2, 1}};
    project.view_map = {view(story_0, "Ground Floor", 1, plan_id, 0),
                        view(story_1, "First Floor", 1, plan_id, 1),
                        view(story_2, "Roof", 1, plan_id, 2),
                        view(story_0_print, "Ground Floor (print)", 1, plan_id, 0),
                        view(story_0_no_layers, "Ground Floor (as is)", 1, plan_id, 0),
                        view(section_view, "Section A", 2, section_id, 0)};
    project.view_map[3].layer_combination = "Print";
    project.view_map[4].keeps_layers = false;
    project.current_database = project.front_window = {1, plan_id, 0};
}

} // namespace view_map_project
