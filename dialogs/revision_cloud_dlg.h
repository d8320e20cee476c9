// The dialog that links a revision cloud to a register revision, in two modes. Mode 1, "Link Cloud to
// Revision", runs modally when the user places a new cloud: the revisions of the latest issue or a new
// one; Continue writes the chosen revision's GUID into the cloud's "revisionGuid", Cancel removes the
// cloud. Mode 2 is the cloud palette that the cloud tool's settings page opens beside its button: it
// shows the selected cloud's revision and relinks that cloud when another revision is picked. Both
// host the revision editor page, which edits the shown revision. Neither opens while the register is
// not initialised: what they change would not be stored.
#pragma once

#include <memory>
#include <string>

#include "dialog_base/archi_dialog.h"

#include "register/records/issue_record.h"

#include "dialogs/amendry.h"

namespace Archi_frame {
class Archi_element;
}
class revision_editor_tab;
class revision_record;

// What the settings page hands the palette with broadcast 2: the selected cloud's revision and where
// the page's button is (in the settings dialog's coordinates).
struct cloud_palette_request {
    std::string cloud_revision;
    Int16 left = 0, top = 0, right = 0, bottom = 0;
    Int16 settings_page = 0;
};

class revision_cloud_dlg : public Archi_frame::Archi_dialog, public amendry {
public:
    static constexpr UInt32 link_mode = 1;
    static constexpr UInt32 palette_mode = 2;
    // Broadcast codes of the palette.
    static constexpr UInt32 open_palette_code = 2;
    static constexpr UInt32 close_palette_code = 3;

    explicit revision_cloud_dlg(UInt32 mode);
    ~revision_cloud_dlg() override;

    std::string name() const override { return "Revision Cloud Dialog"; }
    bool on_broadcast(Archi_frame::broadcast_event& event) override;
    bool on_element_event(Archi_frame::element_event& event) override;
    bool on_menu_command(Archi_frame::menu_event& event) override;

    void initialise(DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void item_changed(UInt16 item, DGMessageData data) override;
    void dialog_grown(UInt16 width_change, UInt16 height_change) override;
    void message_15(DGMessageData data) override;

    // The page calls these.
    void add_revision() override {}
    void issue_deleted(issue_record) override {}
    void revision_deleted(revision_record&) override {}
    void edit_revision(revision_record&) override {}
    void issue_changed(issue_record&) override {}
    void store_fields() override { store_editor_fields(); }
    void revision_unlinked(revision_record&) override {}

    static UInt16 resource_id(UInt32 mode);
    static bool is_revision_cloud(Archi_frame::Archi_element& element);
    void on_new_element(const Archi_frame::element_event& event);
    // False, the cloud removed and the user told, while the register has no issue or is not
    // initialised (it would not be stored).
    bool prepare_new_revision(Archi_frame::Archi_element& cloud);
    void tell_no_issue();
    bool fill_revision_list();
    // A copy of the revision the list's selection names; null for the new revision.
    std::unique_ptr<revision_record> selected_revision();
    void link_cloud(Archi_frame::Archi_element& cloud);
    // Relinks the one selected revision cloud inside an undoable step, also when the host refuses the
    // step; anything else changes nothing.
    void apply_to_selected_cloud();
    void open_palette();
    void close_palette();
    // The editor's fields go into the revision the dialog shows: the new one, or the register's.
    bool store_editor_fields();

    UInt32 mode() const { return mode_; }
    const cloud_palette_request& request() const { return request_; }

private:
    // The list names the new revision (or no issue exists).
    bool new_revision_selected() const;
    void place_palette();

    revision_editor_tab* editor;
    UInt32 mode_;
    cloud_palette_request request_;
    std::unique_ptr<revision_record> new_revision_;
    std::string chosen_revision_;
    bool use_existing = false;
};
