// What the register's modal dialogs ask of the placed transmittal form object: its teamwork state for
// the status area, reserving it (which reloads the register from it) and releasing it, and writing
// the register into it when the dialog closes. The teamwork form keeper installs its own; the built-in
// one answers as a project outside teamwork, where there is nothing to reserve or write.
#pragma once

#include "platform/gsroot/gs_types.h"

#include <string>

class folioset;

class register_form_link {
public:
    virtual ~register_form_link() = default;

    // A state of the teamwork status area (1: teamwork not in use), and the member holding the form.
    virtual UInt32 teamwork_state(const folioset& reg, std::string& member) const;
    // True when the form object is now the user's and the register was reloaded from it.
    virtual bool reserve_form(folioset&) { return false; }
    virtual void request_release(folioset& reg);
    virtual void update_form_object(folioset&) {}
    // Stores the register in the project (folioset::save: the form object, then the module data); false
    // with the failure text.
    virtual bool save(folioset& reg, std::string& failure);

    // The installed link (the built-in one while none is); null goes back to it.
    static register_form_link& installed();
    static void install(register_form_link* link);
};
