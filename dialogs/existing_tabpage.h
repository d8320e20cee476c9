// The revision list pages: trees with one node per drawing issue (newest on top) and the issue's
// revisions below it. "Existing Revisions" (mode 1) lists every revision, "Linked Revisions" (mode 2)
// those of one layout; the palette's assignment page lists a layout's revisions and the others. The
// pages change the register through its own operations and tell their host through `amendry`.
#pragma once

#include <memory>
#include <string>

#include "dialog_base/archi_dialog.h"
#include "dialog_base/archi_tree_view.h"

class amendry;
class issue_record;
class layout_record;
class revision_record;

class existing_tabpage_base : public Archi_frame::Archi_tabpage {
public:
    existing_tabpage_base(amendry* host, UInt16 resource_id, UInt16 tab_item);

    // Whether the revision belongs in that tree of the page.
    virtual bool lists_revision(const Archi_frame::Archi_tree_view& tree,
                                const revision_record& revision) const = 0;
    virtual void update_buttons() = 0;

    Int32 find_revision_item(const Archi_frame::Archi_tree_view& tree, const revision_record& revision) const;
    // Only when the tree's first node is the revision's issue.
    void add_revision_item(Archi_frame::Archi_tree_view& tree, const revision_record& revision);
    void update_revision_item(Archi_frame::Archi_tree_view& tree, const revision_record& revision);
    bool linked_to_layout(const revision_record& revision) const;
    static Int32 selected_item(const Archi_frame::Archi_tree_view& tree);
    static issue_record* selected_issue(const Archi_frame::Archi_tree_view& tree);
    static revision_record* selected_revision(const Archi_frame::Archi_tree_view& tree);
    void add_issue_node(Archi_frame::Archi_tree_view& tree, const issue_record& issue);
    void add_all_issues(Archi_frame::Archi_tree_view& tree);
    static bool confirm_delete(const revision_record& revision);
    // True when the revision was deleted.
    bool delete_selected_revision(Archi_frame::Archi_tree_view& tree, bool confirm);
    void edit_selected_revision(const Archi_frame::Archi_tree_view& tree);
    void set_button_text(Int16 item, Int32 index);

    Int32 layout_index() const { return layout_index_; }

protected:
    Int32 insert_revision(Archi_frame::Archi_tree_view& tree, Int32 parent, const revision_record& revision);

    amendry* host;
    Int32 layout_index_ = -1;
};

class existing_tabpage_dlg : public existing_tabpage_base {
public:
    // Mode 1 Existing Revisions, 2 Linked Revisions.
    existing_tabpage_dlg(amendry* host, UInt32 mode);
    ~existing_tabpage_dlg() override;

    std::string name() const override { return "Existing/Assigned Revisions TabPage"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void item_double_clicked(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;
    void create_controls(DGMessageData data) override;
    bool lists_revision(const Archi_frame::Archi_tree_view& tree,
                        const revision_record& revision) const override;
    void update_buttons() override;

    void update_revision(const revision_record& revision);
    void add_revision(const revision_record& revision);
    void remove_revision_item(const revision_record& revision);
    void show_layout(const layout_record* layout);
    void show_new_issue();
    void issue_deleted(const issue_record& issue);
    void rename_issue(const issue_record& issue);
    void refresh_status_icons();
    void arrange_items(Int16 dx, Int16 dy);
    void update_issue_button();
    void disable_tree() { disable_item(1); }

private:
    std::unique_ptr<Archi_frame::Archi_tree_view> tree;
    UInt32 mode;
};

class revision_assignment_tab : public existing_tabpage_base {
public:
    explicit revision_assignment_tab(amendry* host);
    ~revision_assignment_tab() override;

    std::string name() const override { return "Existing/Assigned Revisions TabPage"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void item_double_clicked(UInt16 item, DGMessageData data) override;
    void create_controls(DGMessageData data) override;
    bool lists_revision(const Archi_frame::Archi_tree_view& tree,
                        const revision_record& revision) const override;
    void update_buttons() override;

    void update_revision(const revision_record& revision);
    void add_revision(const revision_record& revision);
    void show_layout(const layout_record* layout);
    void clear();
    bool selected_assigned(revision_record*& revision) const;
    void select_assigned(const revision_record& revision);
    static layout_record* current_layout();
    void arrange_items(Int16 dx, Int16 dy);

    Archi_frame::Archi_tree_view* assigned() const { return assigned_tree.get(); }
    Archi_frame::Archi_tree_view* others() const { return other_tree.get(); }

private:
    // Editing the register is refused offline and while the user may not edit the newest issue.
    static bool may_edit();

    std::unique_ptr<Archi_frame::Archi_tree_view> assigned_tree;
    std::unique_ptr<Archi_frame::Archi_tree_view> other_tree;
};
