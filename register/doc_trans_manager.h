// The register's task that keeps its data on the one placed transmittal form: a form object copied in
// the form's window arrives with the original's user data, which the copy must not carry.
#pragma once

#include "addon/archi_task.h"

class doc_trans_manager : public Archi_frame::Archi_task {
public:
    // Element notifications 2 and 14 for a form object carrying the register's user data, while the
    // form's window is in front: the user data is removed and the object no longer watched. Never
    // handled, so the event goes on to the other tasks.
    bool on_element_event(Archi_frame::element_event& event) override;
    std::string name() const override { return "Manage Document Transmittal Object"; }
};
