// The tab page on which one revision is edited: description, notes, drawn, approved and date, with
// "Add Revision" and, in the main dialog, "Update Revision". Each edit field has a read-only twin at
// the same place; the page shows one of the two by the register's edit rules. The main dialog's two
// editors (modes 1 and 2) store on request, the palette (3) and the cloud dialog (4) at every change;
// those two refuse every change while the register is not initialised, as it would not be stored.
#pragma once

#include <set>
#include <string>

#include "dialog_base/archi_dialog.h"

class amendry;
class layout_record;
class revision_record;

class revision_editor_tab : public Archi_frame::Archi_tabpage {
public:
    // Where the page is shown: the main dialog's two editors, the palette, the cloud dialog.
    enum : UInt32 { by_revision_mode = 1, by_layout_mode = 2, palette_mode = 3, cloud_mode = 4 };

    revision_editor_tab(amendry* host, UInt32 mode);

    std::string name() const override { return "Frames TabPage"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void focus_changed(UInt16 item, bool gained) override;
    void initialise(DGMessageData data) override;

    // False when no revision is shown or the register no longer has it.
    bool revision_exists(revision_record*& found) const;
    void show_revision(const revision_record& shown);
    void set_revision(revision_record& shown);
    void read_fields(revision_record& target);
    void clear();
    void refresh();
    void refresh_shown();
    void clear_for_layout(const layout_record* layout);
    void update_add_button();
    void enable_update() { enable_item(16); }
    void unlock_fields();
    void arrange_items(Int16 dx, Int16 dy);

    UInt32 mode() const { return mode_; }
    const std::string& revision_guid() const { return revision_guid_; }

private:
    enum class pair_state { editable, read_only, disabled };
    void set_pair(Int16 field, pair_state state);
    void fill_pair(Int16 field, const std::string& text);
    void fill(const revision_record& shown);
    bool host_open() const;
    // The palette and the cloud dialog store each change at once.
    bool stores_at_once() const { return mode_ == palette_mode || mode_ == cloud_mode; }
    // The fields show the kept revision again (the register's, else the one set), or nothing.
    void show_held_values();

    amendry* host;
    std::string revision_guid_;
    UInt32 mode_;
    revision_record* revision = nullptr;
    // The fields changed since they took the focus (palette only).
    std::set<UInt16> modified;
};
