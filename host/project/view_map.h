// The stand-in host's view map as plain values: the saved views of the project's model windows (a
// story of the floor plan, a section, an elevation, a detail, a worksheet) that placed drawings show.
// 'GNIT' answers a view's navigator item (its database and story), 'GNVI' its view settings: whether
// it keeps layer settings, and then either a layer combination by name or its own layer states.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

namespace host {

struct view_layer_state {
    Int16 layer_index = 1;
    UInt16 flags = 0; // bit 0: hidden in the view
};

struct view_item_model {
    GS::Guid guid;
    std::string name; // host code page
    // The view's database, as a window key names it.
    Int32 database_type = 1;
    UInt16 window_index = 0;
    Int32 database_id = 1;
    Int16 story_index = 0;
    bool keeps_layers = true;
    std::string layer_combination; // host code page; "" for the view's own layer states
    std::vector<view_layer_state> layer_states;
    // A fault a test sets up: the host refuses the view settings ('GNVI').
    bool settings_unreadable = false;
};

struct project_model;

// The view of that GUID; null when the map has none. Answered from the project's view index, which
// callers need not keep: a hit is checked against the view, and a miss walks the map and makes the
// index anew when the walk finds the view.
view_item_model* find_view(project_model& project, const GS::Guid& guid);
// The view of that GUID when the view index holds it, checked against the view; null otherwise, without
// walking the map.
view_item_model* indexed_view(project_model& project, const GS::Guid& guid);

} // namespace host
