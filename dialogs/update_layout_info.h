// "Update Transmittal Form": the register's layouts brought in line with the layout book, their drawing
// texts recomputed and the placed form rewritten from the register.
#pragma once

#include "addon/archi_task.h"

class update_layout_info : public Archi_frame::Archi_task {
public:
    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string name() const override { return "Update Layout Information"; }

    // With the flag the form window comes to the front and stays there; without it the database in
    // front before is current again afterwards. True only when the form was found and updated and,
    // without the flag, the database was restored.
    bool update_transmittal_form(bool bring_to_front);
};
