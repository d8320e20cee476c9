// What the shell's project-event tasks and guarded callbacks ask of the register's storage: loading,
// storing and merging the project's data. The built-in events go to the module's register; tests
// install a double in their place. Closing, a teamwork send and the preferences go to the register and
// the preferences directly.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

#include "framework/seam.h"

namespace Archi_frame {

class project_events {
public:
    virtual ~project_events() = default;

    // False with the reason in `reason`.
    virtual bool load(std::string& reason);
    // Each tells the user itself when it fails.
    virtual void load_and_report();
    virtual void open_teamwork_project();
    // Before the host saves, and again right after it saved; `untouched` when no code of the module
    // ran between the two.
    virtual void save_and_report(bool after_host_save, bool untouched = false);
    // The host's three module-data blocks; false when no merged result was written.
    virtual bool merge_module_data(UInt32 mode, const void* first, const void* second, void* result);
    // False when nothing is written for the file type; the table is the host's module_data_table.
    virtual bool save_old_format(Int32 file_type, void* module_data_table);

    // The host's save events: save_and_report before the host saves and right after, told after it
    // whether the module was entered since the store before.
    void save_event(bool after_host_save);

private:
    // The module's entry count when the store before the host's save was over; none outside a save.
    bool saving_ = false;
    UInt64 entries_after_store_ = 0;
};

// The installed events (the built-in ones while none is installed); tests install doubles.
project_events& installed_project_events();
seam<project_events>& project_events_seam();

} // namespace Archi_frame
