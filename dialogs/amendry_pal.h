// The revisions palette: a dockable palette over the layout in the host's front window. Its upper page
// edits one revision, its lower page assigns the revisions of the newest issue to the layout, removes
// them from it or deletes them. There is no snapshot: every change is stored and the register saved at
// once. The palette remembers in the preferences whether it is shown and whether its lower section is
// open, and refreshes when another part of the add-on broadcasts a register change. It does not open
// over a register that is not initialised, whose changes would not be stored.
#pragma once

#include <string>

#include "dialog_base/archi_dialog.h"

#include "dialogs/amendry.h"

namespace Archi_frame {
struct menu_event;
} // namespace Archi_frame

class layout_record;
class revision_assignment_tab;
class revision_editor_tab;

// The heights of the palette's two pages for the palette's height.
struct palette_split {
    Int16 upper;
    Int16 lower;
};
palette_split split_palette(Int16 height, bool lower_shown);

class amendry_pal : public Archi_frame::Archi_dialog, public amendry {
public:
    static constexpr const char* palette_guid = "{E413D9D9-F854-4046-8B10-E3EF5D388E1D}";

    amendry_pal();
    ~amendry_pal() override;

    std::string name() const override { return "Amendry Palette"; }
    bool on_broadcast(Archi_frame::broadcast_event& event) override;
    bool on_project_event(Archi_frame::project_event& event) override;
    bool on_menu_command(Archi_frame::menu_event& event) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_grown(UInt16 width_change, UInt16 height_change) override;
    void initialise(DGMessageData data) override;
    void draw_user_item(UInt16 item, DGMessageData data) override;

    void open();
    static layout_record* current_layout();
    static bool project_is_open();
    void refresh();

    // The register view.
    void add_revision() override;
    void issue_deleted(issue_record deleted) override;
    void revision_deleted(revision_record& revision) override;
    void edit_revision(revision_record& revision) override;
    void issue_changed(issue_record&) override {}
    void store_fields() override;
    void revision_unlinked(revision_record& revision) override { revision_deleted(revision); }

    bool reopen_is_pending() const { return reopen_pending; }

private:
    void follow_window();
    void lay_out();

    revision_editor_tab* editor;
    revision_assignment_tab* assignment_tab;
    bool reopen_pending = false;
};
