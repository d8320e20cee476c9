// The user-interface choices kept in the host's add-on preference store, across projects: how the
// main register dialog lists its contents, whether the revisions palette is open and expanded, and
// which file type the export dialog offered last. The dialogs change the fields and save after each
// change.
#pragma once

#include "platform/gsroot/gs_types.h"

class preference_data {
public:
    // The one record, made with the defaults and loaded from the host on first use; it lives until
    // the module is unloaded. Out of memory raises GS::OutOfMemoryException; a record that cannot be
    // made raises Archi_exception "Error instantiating preference data.".
    static preference_data* instance();

    // Takes the stored values when the host holds a whole record; otherwise keeps the current ones.
    void load();
    // Stores the fields and marks the project changed; false when the host refuses them.
    bool save();

    // 1 lists by revision, 2 by layout.
    UInt32 view_mode = 1;
    bool palette_open = true;
    bool palette_expanded = true;
    // The export file dialog's last file type.
    UInt32 export_filter = 0;

    // The version the record is stored under.
    static constexpr Int32 version = 1;
};

// The project-event tasks' reload: loads the record again (making it on first use).
void reload_preference_data();
