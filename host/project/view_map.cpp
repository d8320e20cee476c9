#include "host/project/view_map.h"

#include "host/project/project.h"

namespace host {

view_item_model* find_view(project_model& project, const GS::Guid& guid) {
    for (view_item_model& view : project.view_map)
        if (view.guid == guid) return &view;
    return nullptr;
}

} // namespace host
