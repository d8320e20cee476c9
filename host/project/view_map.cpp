#include "host/project/view_map.h"

#include <cstring>

#include "host/project/project.h"

namespace host {

std::size_t view_guid_hash::operator()(const GS::Guid& guid) const noexcept {
    UInt64 halves[2];
    static_assert(sizeof halves == sizeof guid);
    std::memcpy(halves, &guid, sizeof halves);
    return std::hash<UInt64>()(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
}

view_item_model* find_view(project_model& project, const GS::Guid& guid) {
    std::vector<view_item_model>& views = project.view_map;
    // GUIDs are unique in a view map, so the indexed view is the one the walk below would find.
    auto it = project.view_index.find(guid);
    if (it != project.view_index.end() && it->second < views.size() && views[it->second].guid == guid)
        return &views[it->second];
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
