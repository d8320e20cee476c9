#include "host/project/view_map.h"

#include "host/project/project.h"

namespace host {

view_item_model* indexed_view(project_model& project, const GS::Guid& guid) {
    std::vector<view_item_model>& views = project.view_map;
    auto it = project.view_index.find(guid);
    if (it != project.view_index.end() && it->second < views.size() && views[it->second].guid == guid)
        return &views[it->second];
    return nullptr;
}

view_item_model* find_view(project_model& project, const GS::Guid& guid) {
    std::vector<view_item_model>& views = project.view_map;
    // GUIDs are unique in a view map, so the indexed view is the one the walk below would find.
    if (view_item_model* view = indexed_view(project, guid)) return view;
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (views[i].guid != guid) continue;
        // Found by walking: views were added, removed or moved since the index was made.
        project.view_index.clear();
        for (std::size_t k = 0; k < views.size(); ++k)
            project.view_index.emplace(views[k].guid, k);
        return &views[i];
    }
    return nullptr;
}

} // namespace host
