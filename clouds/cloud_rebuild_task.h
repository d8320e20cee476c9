// The "Rebuild Revision Cloud Labels..." menu command. Until the rebuild dialog is there it starts the
// cloud manager at once over all layouts, external drawings included. Element events of placed
// drawings reach the manager, so that labels follow their drawing.
#pragma once

#include "addon/archi_task.h"
#include "addon/event_records.h"

#include <string>

class cloud_rebuild_task : public Archi_frame::Archi_task {
public:
    std::string name() const override { return "Rebuild Revision Cloud Labels"; }
    bool on_menu_command(Archi_frame::menu_event& event) override;
    bool on_element_event(Archi_frame::element_event& event) override;
};
