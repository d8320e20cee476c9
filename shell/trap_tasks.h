// The tasks that tie the host's project life to the register: load on open, store before saving, empty
// on close, mark on a teamwork send, reload on a teamwork receive, and the 'CLUD' command. The project
// tasks always answer false, so the event goes on to the other tasks.
#pragma once

#include "addon/archi_task.h"

namespace Archi_frame {

class trap_close_event : public Archi_task {
public:
    bool on_project_event(project_event& event) override;
    std::string name() const override { return "Trap Close Event"; }
};

class trap_comm_event : public Archi_task {
public:
    // True for 'CLUD' (and 'BAKR', which no host path reaches); false for any other command.
    bool on_addon_command(addon_command_event& event) override;
    std::string name() const override { return "Trap Comm Event"; }
};

class trap_open_event : public Archi_task {
public:
    bool on_project_event(project_event& event) override;
    std::string name() const override { return "Trap Open Event"; }
};

class trap_receive_event : public Archi_task {
public:
    bool on_project_event(project_event& event) override;
    std::string name() const override { return "Trap Receive Event"; }
};

class trap_save_event : public Archi_task {
public:
    bool on_project_event(project_event& event) override;
    std::string name() const override { return "Trap Save Event"; }
};

class trap_send_event : public Archi_task {
public:
    bool on_project_event(project_event& event) override;
    std::string name() const override { return "Trap Send Event"; }
};

} // namespace Archi_frame
