// The task that sets the transmittal form up and keeps it current: "Initialize Velmoran Revisions..."
// makes a new worksheet for the form, records it as the register's form view and places the form object
// in it; the form update marks every placed form for recomputing, reloads the register from the form and
// stores it again with the form's stamps.
#pragma once

#include "host_calls/host_scopes.h"

#include "dialog_base/archi_dialog.h"

class folioset;

// The items of the create-or-locate dialog by their role. The dialog reaches its items only through
// these, so a language's resource that numbers them otherwise needs only its own row.
struct form_view_items {
    Int16 ok;
    Int16 cancel; // 0: the resource has none
    Int16 create_radio;
    Int16 locate_radio;
    Int16 note;
};

class select_view_dlg : public Archi_frame::Archi_dialog {
public:
    select_view_dlg();
    // The module's one instance, made on first use.
    static select_view_dlg* instance();
    // The application object deletes it when the module unloads; the next use makes a new one.
    ~select_view_dlg() override;

    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string name() const override { return "Select View Palette"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;

    // The create-or-locate dialog, modal; no menu command offers it. True when it ended with OK.
    bool run_create_or_locate();
    // The roles of the items of a resource of the dialog (English 32436, German 32536).
    static form_view_items items_of(UInt16 resource_id);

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

    // The form's database is current.
    bool switched() const { return switched_; }
    // The recorded database is current again; false when the host refused or nothing was recorded.
    bool restore();

private:
    database_switch database_;
    bool switched_ = false;
};
