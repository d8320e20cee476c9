// What the shell asks of the register, the preferences and the cloud manager when the host's project
// events and commands come in. Each subsystem installs its part; a hook that is not installed does
// nothing (and the callbacks answer as for a register with nothing to do).
#pragma once

#include "addon/event_records.h"

#include <string>

struct register_hooks {
    // Loading: false with the reason in `reason`.
    bool (*load)(std::string& reason) = nullptr;
    void (*load_and_report)() = nullptr;
    void (*open_teamwork_project)() = nullptr;
    void (*save_and_report)() = nullptr;
    void (*close_project)() = nullptr;
    void (*mark_sent)() = nullptr;
    void (*reload_preferences)() = nullptr;
    void (*merge_module_data)(UInt32 mode, const void* first, const void* second, void* result) = nullptr;
    // False when the register writes nothing for the file type.
    bool (*save_old_format)(Int32 file_type, void* module_data_table) = nullptr;
    void (*execute_clud_command)(Archi_frame::addon_command_event& event) = nullptr;
};

register_hooks& shell_hooks();
