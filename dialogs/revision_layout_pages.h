// The two layout-book pages of the main revision dialog: "Layout Selection" picks the layout whose
// revisions the By Layout view edits; "Linked Layouts" shows with check boxes the layouts the edited
// revision is applied to. The checks are only a proposal until the owner stores the fields.
#pragma once

#include <memory>
#include <string>

#include "dialog_base/archi_dialog.h"

#include "dialogs/layout_tree_dlg_item.h"

class amendry_dlg;
class issue_record;
class layout_record;
class revision_record;
struct check_state;

class revision_layout_tab : public Archi_frame::Archi_tabpage {
public:
    explicit revision_layout_tab(amendry_dlg* owner);
    ~revision_layout_tab() override;

    std::string name() const override { return "Layouts TabPage"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void initialise(DGMessageData data) override;
    void create_controls(DGMessageData data) override;

    // Null when no single layout is selected.
    layout_record* selected_layout() const;
    void enable_tree() { enable_item(1); }
    void refresh_selected_icon();
    void refresh_icons();
    void issue_deleted(const issue_record& issue);
    void arrange_items(Int16 dx, Int16 dy) { grow_item(1, dx, dy); }

    layout_tree_dlg_item* tree() const { return layout_tree.get(); }

private:
    std::unique_ptr<layout_tree_dlg_item> layout_tree;
    amendry_dlg* owner;
};

class revision_links_tab : public Archi_frame::Archi_tabpage {
public:
    explicit revision_links_tab(amendry_dlg* owner);
    ~revision_links_tab() override;

    std::string name() const override { return "Frames TabPage"; }
    // A click on a check box of the tree brings the tree item in the message data.
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void initialise(DGMessageData data) override;
    void create_controls(DGMessageData data) override;

    void show_revision(const revision_record& revision);
    void store(const revision_record& revision);
    void clear();
    void arrange_items(Int16 dx, Int16 dy) { grow_item(2, dx, dy); }

    layout_tree_dlg_item* tree() const { return layout_tree.get(); }

private:
    // Over the item and its following siblings, children first; answers the combined state.
    check_state apply_check_states(const revision_record& revision, Int32 first);

    std::unique_ptr<layout_tree_dlg_item> layout_tree;
    amendry_dlg* owner;
};
