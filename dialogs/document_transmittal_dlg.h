// "Document Transmittal...": a release of the current drawing issue to chosen recipients, with the
// layouts sent, their revision codes, the reasons, formats and copies. The dialog edits the live
// register between a snapshot (put back on Cancel) and, in teamwork, shows the form's reservation.
#pragma once

#include <memory>
#include <string>

#include "dialogs/twirldown_dialog.h"

namespace Archi_frame {
class Archi_teamwork_status;
}
class release_tabpage_dlg;
class layouts_tabpage_dlg;
class recipients_tabpage_dlg;

class document_transmittal_dlg : public twirldown_dialog {
public:
    document_transmittal_dlg();
    ~document_transmittal_dlg() override;

    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string name() const override { return "Document Transmittal Dialog"; }
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;

    // True when the user confirmed a transmittal.
    bool run();
    // 1 closes the dialog, 0 keeps it open.
    Int16 create_transmittal();

    release_tabpage_dlg* release_page() const { return release; }
    layouts_tabpage_dlg* layouts_page() const { return layouts; }
    recipients_tabpage_dlg* recipients_page() const { return recipients; }

private:
    bool check_library_part();
    void show_current_issue();
    void update_teamwork_status();
    void reserve_clicked();
    void release_clicked();
    void new_issue_clicked();
    // Reads the register back from the form object; a reload that worked takes the snapshot again, so
    // Cancel puts back what the form held, never something older.
    void reload_from_form();

    release_tabpage_dlg* release;
    layouts_tabpage_dlg* layouts;
    recipients_tabpage_dlg* recipients;
    std::unique_ptr<Archi_frame::Archi_teamwork_status> teamwork_status;
};
