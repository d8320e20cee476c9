// What a marker element on the floor plan tells about the view it stands for: the section and elevation
// wrappers implement it beside Archi_element, so that the drawing database can find the marker of the
// current view without knowing the wrapper classes.
#pragma once

#include "platform/acapi/records/project_info.h"

namespace Archi_frame {

class Archi_path;

class view_marker {
public:
    virtual ~view_marker() = default;
    // The database (section or elevation view) the marker stands for.
    virtual API_DatabaseUnId view_database_id() const = 0;
    // When clear, the marker's path runs against the view's direction.
    virtual bool marker_flag() const = 0;
    // The marker's path from its memo, owned by the caller; null when it cannot be read.
    virtual Archi_path* new_marker_path() = 0;
};

} // namespace Archi_frame
