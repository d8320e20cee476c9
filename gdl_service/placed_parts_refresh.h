// Makes the placed revision, transmittal-form and layout-info parts of the layout in front run their
// scripts again after the register changed: each is rewritten with `reloadData` set, in one undoable
// step, so that it asks for its data anew. With anything but a layout in front the project is only
// marked as changed. Keeps no state; callers make one on the stack.
#pragma once

#include "gdl_service/part_list.h"

class placed_parts_refresh {
public:
    void refresh_revision_parts();

    static bool front_window_is_layout();
    // The recognised parts of the current database, in scan order; the number found.
    static Int32 collect_placed_parts(part_list& out);
    static void rewrite_reload_data(part_list& parts);
};
