// The task: the add-on's unit of behaviour. The application object offers each host event to the tasks
// through one virtual operation per event kind; true means handled, and no further task is offered it.
#pragma once

#include <string>

#include "addon/event_records.h"

namespace Archi_frame {

class Archi_task {
public:
    Archi_task() = default;
    virtual ~Archi_task() = default;

    virtual bool on_broadcast(broadcast_event&) { return false; }
    virtual bool on_view_event(view_event&) { return false; }
    virtual bool on_dialog_message(dialog_event&) { return false; }
    virtual bool on_kind10_event(kind10_event&) { return false; }
    virtual bool on_kind9_event(kind9_event&) { return false; }
    virtual bool on_element_event(element_event&) { return false; }
    virtual bool on_kind7_event(kind7_event&) { return false; }
    virtual bool on_project_event(project_event&) { return false; }
    virtual bool on_kind5_event(kind5_event&) { return false; }
    virtual bool on_addon_command(addon_command_event&) { return false; }
    virtual bool on_kind4_call(kind4_call_event&) { return false; }
    virtual bool on_menu_command(menu_event&) { return false; }
    virtual bool on_kind2_event(kind2_event&) { return false; }
    virtual bool on_kind1_event(kind1_event&) { return false; }
    virtual bool deactivate() {
        active = false;
        return true;
    }
    virtual bool activate() {
        active = true;
        return true;
    }
    // The display name; the fault texts call the tool by it.
    virtual std::string name() const = 0;

    bool active = true;
};

} // namespace Archi_frame
