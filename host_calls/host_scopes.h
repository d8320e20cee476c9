// Scope objects for the host's brackets: each opens or switches at construction and puts the host back
// at the end of its scope, also when an exception ends it. None can be copied.
#pragma once

#include <string>

#include "platform/acapi/records/project_info.h"

// One undoable step of the host. What the scope changes is changed whether or not the host opened the
// step; only a step the host opened is closed.
class undo_session {
public:
    explicit undo_session(const std::string& title);
    ~undo_session();
    undo_session(const undo_session&) = delete;
    undo_session& operator=(const undo_session&) = delete;

    bool opened() const { return opened_; }

private:
    bool opened_;
};

// The module's own resources are the active ones for the scope; those active before come back at its
// end. Nothing is given back when the host refused the switch.
class own_resources {
public:
    own_resources();
    ~own_resources();
    own_resources(const own_resources&) = delete;
    own_resources& operator=(const own_resources&) = delete;

    bool switched() const { return switched_; }

private:
    Int32 previous_ = -1;
    bool switched_;
};

// Remembers the current database and makes it current again at the end of the scope. Nothing is
// switched back when the host could not name the current database.
class database_switch {
public:
    // When the end of the scope switches back: whenever a database was remembered, or only after a
    // change the host made.
    enum back_when { remembered, changed };

    explicit database_switch(back_when when = remembered);
    ~database_switch();
    database_switch(const database_switch&) = delete;
    database_switch& operator=(const database_switch&) = delete;

    bool is_remembered() const { return remembered_; }
    // The database current at construction; zeroed when not remembered.
    const API_DatabaseInfo& remembered_database() const { return saved_; }

    // Makes the database current; false when the host refused.
    bool change_to(const API_DatabaseInfo& record);
    bool change_to(Int32 type_code, const API_DatabaseUnId& id);
    // The remembered database is current again now and the scope's end does nothing more; false when
    // nothing was remembered or the host refused.
    bool switch_back();
    // The scope's end leaves the current database as it is.
    void cancel() { back_ = false; }

private:
    API_DatabaseInfo saved_{};
    back_when when_;
    bool remembered_;
    bool back_;
};
