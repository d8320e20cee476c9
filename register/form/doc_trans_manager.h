// The register's task that keeps its data on the one placed transmittal form while the form's window
// is in front: a form object copied there arrives with the original's user data, which the copy must
// not carry; a form the user deleted is placed again and receives the register at the next pass.
#pragma once

#include "addon/archi_task.h"

namespace Archi_frame {
class Archi_object;
}

class folioset;

class doc_trans_manager : public Archi_frame::Archi_task {
public:
    // Keeps the form of that register.
    explicit doc_trans_manager(folioset& reg) : register_(reg) {}

    // Notifications -2, 2 and 14 go to check_form_object. Never handled, so the event goes on to the
    // other tasks.
    bool on_element_event(Archi_frame::element_event& event) override;
    std::string name() const override { return "Manage Document Transmittal Object"; }

    void check_form_object(const Archi_frame::element_event& event);
    // A form object with the register's data stays; one without receives it; without any form a new
    // one is placed (inside an undoable step) and the user told once that the form cannot be deleted.
    void keep_form_object();
    // The register's user data leave the object, which is then no longer watched.
    void drop_copied_data(Archi_frame::Archi_object& object);

private:
    folioset& register_;
};
