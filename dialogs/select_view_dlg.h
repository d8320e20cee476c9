// The task that sets the transmittal form up and keeps it current: "Initialize Velmoran Revisions..."
// makes a new worksheet for the form, records it as the register's form view and places the form object
// in it; the form update marks every placed form for recomputing, reloads the register from the form and
// stores it again with the form's stamps.
#pragma once

#include "addon/archi_task.h"

class folioset;

class select_view_dlg : public Archi_frame::Archi_task {
public:
    // The module's one instance, made on first use.
    static select_view_dlg* instance();
    // The application object deletes it when the module unloads; the next use makes a new one.
    ~select_view_dlg() override;

    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string name() const override { return "Select View Palette"; }

    // The form part is loaded and of a version that carries the stamps.
    bool check_form_library_part();
    // True when the form view was made and the form placed. With the check, refused while other
    // teamwork members are connected.
    bool initialize_project(bool check_teamwork);
    bool create_form_view();
    bool place_form_object();
    // False when the current database holds no placed form object.
    bool update_transmittal_forms();
};

// Brings the recorded form window to the front; without one runs the form set-up (no teamwork check)
// and answers false.
bool show_form_window(folioset& reg);

// Makes the form view's database current for a while and the one before current again.
class form_database_switch {
public:
    explicit form_database_switch(const folioset& reg);
    ~form_database_switch();
    form_database_switch(const form_database_switch&) = delete;
    form_database_switch& operator=(const form_database_switch&) = delete;

    // The form's database is current.
    bool switched() const { return switched_; }
    // The recorded database is current again; false when the host refused or nothing was switched.
    bool restore();

private:
    bool switched_ = false;
    bool recorded_ = false;
    unsigned char saved_[1600];
};
