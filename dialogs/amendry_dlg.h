// The main revision dialog ("Amendry..."): drawing issues, their revisions and the revisions' layouts,
// in two views, By Revision and By Layout, chosen in a pop-up and kept in the preferences. It edits the
// live register between a snapshot (put back on Cancel, dropped on OK) and, in teamwork, shows the
// transmittal form's reservation and lets the user reserve or release it.
#pragma once

#include <memory>
#include <string>

#include "dialogs/amendry.h"
#include "dialogs/twirldown_dialog.h"

namespace Archi_frame {
class Archi_teamwork_status;
struct menu_event;
} // namespace Archi_frame

class existing_tabpage_dlg;
class layout_record;
class revision_editor_tab;
class revision_layout_tab;
class revision_links_tab;

class amendry_dlg : public twirldown_dialog, public amendry {
public:
    amendry_dlg();
    ~amendry_dlg() override;

    std::string name() const override { return "Amendry Dialog"; }
    bool on_menu_command(Archi_frame::menu_event& event) override;
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_grown(UInt16 width_change, UInt16 height_change) override;
    void initialise(DGMessageData data) override;

    // Runs the dialog once between the snapshot and its end; true when it ended with OK.
    bool run();
    // 1 By Revision, 2 By Layout.
    UInt32 view_mode() const;
    void layout_selected(layout_record* layout);
    void mark_editor_modified();

    // The register view.
    void add_revision() override;
    void issue_deleted(issue_record deleted) override;
    void revision_deleted(revision_record& revision) override;
    void edit_revision(revision_record& revision) override;
    void issue_changed(issue_record& issue) override;
    void store_fields() override;
    void revision_unlinked(revision_record& revision) override;

private:
    void show_view(UInt32 view);
    void set_issue_buttons();
    void show_latest_issue();
    void refresh_teamwork_status();
    void reserve();
    void new_issue();

    revision_editor_tab* editor_by_revision;
    revision_links_tab* links_tab;
    existing_tabpage_dlg* existing_by_revision;
    revision_editor_tab* editor_by_layout;
    existing_tabpage_dlg* existing_by_layout;
    revision_layout_tab* layout_tab;
    std::unique_ptr<Archi_frame::Archi_teamwork_status> teamwork_status;
};
