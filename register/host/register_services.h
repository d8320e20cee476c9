// What the register asks of the parts of the add-on above it, in two parts the shell installs apart:
// the host's questions (the teamwork state of the placed transmittal form, its user data, the layout
// book, new GUID texts) and the user's questions (the register's dialogs). While none is installed the
// built-in answers answer as a project outside teamwork with no layout book, no form object and no user
// to ask.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

#include "framework/seam.h"

#include "register/merge/conflict_message.h"

class folioset;
class layout_record;
class transmittal_form_view;

// The placed transmittal form object as the teamwork rules see it.
struct form_object_facts {
    bool found = false;    // a form object carrying register data was reached in the form view
    Int16 owner_id = 0;    // its teamwork owner; 0 while nobody has reserved it
    Int32 modified_id = 0; // its `modifiedID` parameter: the last user who updated the register
    bool reached = true;   // false when the form view's database could not be made current
};

// What an update of the form object did.
enum class form_update { not_written, written, released };

// The one rule by which the form object counts as the user's: teamwork owner and user are the same
// member (ids compared by absolute value), and neither is nobody (0).
inline bool form_owner_is_user(Int32 owner_id, Int32 user_id) {
    const Int64 owner = owner_id < 0 ? -Int64(owner_id) : Int64(owner_id);
    const Int64 user = user_id < 0 ? -Int64(user_id) : Int64(user_id);
    return owner != 0 && user != 0 && owner == user;
}

// The form object's user data as read from the host: the host answers keep the handle the host handed
// the bytes over in, so that a megabyte of them is read where it lies; other answers may give the bytes.
struct form_user_data {
    enum class outcome { no_database, no_object, no_user_data, read };
    outcome result = outcome::no_database;
    UInt16 version = 0;
    UInt16 platform_sign = 0;
    // The bytes, unless `handle` holds them.
    std::vector<unsigned char> bytes;
    // The host's handle of the bytes, freed with the last copy of the answer; null when `bytes` holds them.
    std::shared_ptr<char*> handle = nullptr;
};

class register_host_questions {
public:
    virtual ~register_host_questions() = default;

    virtual bool teamwork_available() const { return false; }
    virtual bool teamwork_online() const { return true; }
    virtual bool is_teamwork_project() const { return false; }
    // The current teamwork user; 0 when the host cannot tell.
    virtual Int32 current_user_id() const { return 0; }
    virtual std::string user_name(Int16) const { return {}; }
    // Reads the form object in the recorded form view; `found` false when it cannot be reached.
    virtual form_object_facts read_form_object(const transmittal_form_view&) const { return {}; }

    // The user data of the first form object of the form view that carries register data.
    virtual form_user_data read_form_user_data(const transmittal_form_view&) const { return {}; }
    // Writes the handle's bytes as the user data (version 4) of the first form object of the form view,
    // whatever it carries; false when the view, the object or the host refuses. The handle stays as it
    // is and the caller's.
    virtual bool write_form_user_data(const transmittal_form_view&, GSConstHandle) const { return false; }
    // Writes the bytes as write_form_user_data does, with `before` what read_form_user_data answered just
    // before the write: a store's one visit to the form object. Unless a class makes it one visit, the two
    // calls above make it.
    virtual bool replace_form_user_data(const transmittal_form_view& view, GSConstHandle bytes,
                                        form_user_data& before) const;
    // Asks the host to reserve the form object for the user; `found` tells whether there was one.
    virtual bool reserve_form_object(const transmittal_form_view&, bool& found) const {
        found = false;
        return false;
    }
    // Writes the register into the form object and stamps it (modifiedID, modifiedBy, modifiedTime) in
    // one undoable step, when the object is the user's (or teamwork is not in use); with `release` its
    // reservation is then given up.
    virtual form_update update_form_object(folioset&, bool) const { return form_update::not_written; }
    // Whether the host's front window is the recorded form window.
    virtual bool is_form_window_current(const transmittal_form_view&) const { return false; }
    // The host counts the project as changed.
    virtual void touch_project() const {}

    // Gives every layout database of the host's layout book a register layout.
    virtual void synchronise_layout_book(folioset&) {}
    // Recomputes the layout's cached text of the scales of its placed drawings.
    virtual void refresh_drawing_scales(layout_record&) {}

    // A new lower-case 8-4-4-4-12 GUID text without braces; empty when none can be made.
    virtual std::string create_uuid_string() const;
};

class register_user_questions {
public:
    virtual ~register_user_questions() = default;

    // Asks how to carry unreleased revisions into a new issue: 0 move and copy, 1 move only, 2 cancelled.
    virtual Int32 ask_unreleased_revisions() { return 2; }
    // Shows the teamwork conflict list.
    virtual void show_conflicts(const conflict_list&) {}
};
