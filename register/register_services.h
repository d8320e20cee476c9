// What the register asks of the parts of the add-on above it and of the host: the teamwork state of the
// placed transmittal form, the layout book, the register's dialogs, new GUID texts. The register holds
// one installed implementation; the built-in one answers as a project outside teamwork with no layout
// book and no user to ask.
#pragma once

#include "platform/gsroot/gs_types.h"
#include "register/conflict_message.h"

#include <string>

class folioset;
class layout_record;
class transmittal_form_view;

// The placed transmittal form object as the teamwork rules see it.
struct form_object_facts {
    bool found = false;    // a form object carrying register data was reached in the form view
    Int16 owner_id = 0;    // its teamwork owner; 0 while nobody has reserved it
    Int32 modified_id = 0; // its `modifiedID` parameter: the last user who updated the register
};

class register_services {
public:
    virtual ~register_services() = default;

    virtual bool teamwork_available() const { return false; }
    virtual bool teamwork_online() const { return true; }
    // The current teamwork user; 0 when the host cannot tell.
    virtual Int32 current_user_id() const { return 0; }
    // Reads the form object in the recorded form view; `found` false when it cannot be reached.
    virtual form_object_facts read_form_object(const transmittal_form_view&) const { return {}; }

    // Gives every layout database of the host's layout book a register layout.
    virtual void synchronise_layout_book(folioset&) {}
    // Recomputes the layout's cached text of the scales of its placed drawings.
    virtual void refresh_drawing_scales(layout_record&) {}

    // Asks how to carry unreleased revisions into a new issue: 0 move and copy, 1 move only, 2 cancelled.
    virtual Int32 ask_unreleased_revisions() { return 2; }
    // Shows the teamwork conflict list.
    virtual void show_conflicts(const conflict_list&) {}

    // A new lower-case 8-4-4-4-12 GUID text without braces; empty when none can be made.
    virtual std::string create_uuid_string() const;
};
