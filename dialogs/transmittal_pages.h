// The three pages of the document transmittal dialog: the release's date, reasons and formats; the
// layouts it sends (with packages and external layouts); the recipients and their copies.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialog_base/archi_dialog.h"

#include "dialogs/layout_tree_dlg_item.h"

// The records appear below only as references and pointers, so these declarations are enough;
// holding or returning one by value would need its full definition.
class layout_record;
class package_record;
class recipient_record;
class release_record;

// Overrides only the name and the set-up of the tab page, so clicks and changes on its items get
// the base class's handling; the other two pages take those events themselves.
class release_tabpage_dlg : public Archi_frame::Archi_tabpage {
public:
    explicit release_tabpage_dlg(Archi_frame::Archi_dialog* parent);

    std::string name() const override { return "Document Transmittal Release TabPage"; }
    void initialise(DGMessageData data) override;

    // True whatever the controls hold, so this page never stops a caller that asks each page in
    // turn.
    bool validate() const { return true; }
    // Returns nothing, so a caller cannot learn of a failure here; whether the input is acceptable
    // is a question for validate.
    void store_release(release_record& release);
    void allow_editing();
    void forbid_editing();
    void enable_editing();
    void refresh_enabled();
    void fill_popup(Int16 item, const std::string& kind);

private:
    void enable_all(bool on);
};

class layouts_tabpage_dlg : public Archi_frame::Archi_tabpage {
public:
    explicit layouts_tabpage_dlg(Archi_frame::Archi_dialog* parent);
    ~layouts_tabpage_dlg() override;

    std::string name() const override { return "Documant Transmittal Layouts TabPage"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void item_double_clicked(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;
    void create_controls(DGMessageData data) override;

    bool validate() const;
    void store_release(release_record& release);
    void allow_editing();
    void forbid_editing();
    void refresh_enabled();
    // Runs the whole set-up again with 0 as message data, so initialise has to bear repeated calls
    // and must not count on the data.
    void reload() { initialise(0); }

    // Lent, not given: the page keeps ownership, so the pointer must not be deleted or kept beyond
    // the page's life. It is null while no tree has been made.
    layout_tree_dlg_item* tree() const { return layout_tree.get(); }

private:
    void select_current_revisions();
    void fill_package_popup();
    void apply_package();
    layout_record* selected_layout() const;
    void save_package_clicked();
    void select_package_entry(const package_record& package);
    void add_external_clicked();
    void edit_external_clicked();
    void delete_external_clicked();

    std::unique_ptr<layout_tree_dlg_item> layout_tree;
    // Starts true, so a page that is told nothing counts as editable.
    bool editable = true;
};

class recipients_tabpage_dlg : public Archi_frame::Archi_tabpage {
public:
    explicit recipients_tabpage_dlg(Archi_frame::Archi_dialog* parent);

    std::string name() const override { return "Document Transmittal Recipients TabPage"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void item_double_clicked(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;

    bool validate() const;
    void store_release(release_record& release);
    void allow_editing();
    void forbid_editing();
    void enable_editing();
    void reload();

    // A copies text read as the list reads it: digits with an optional leading "-", the empty text 0.
    static bool is_number(const std::string& text);
    // Meant for text that is_number accepts: "12" gives 12, "-3" gives -3 and "" gives 0, while
    // "2a" is no number and should be turned away first.
    static Int32 number_value(const std::string& text);

private:
    Int16 row_count() const;
    Int16 selected_row() const;
    // Returned by value, so the text stays usable after the list's rows have changed.
    std::string cell(Int16 row, Int16 field) const;
    void layout_fields();
    void fill_list();
    void insert_row(const recipient_record& recipient, bool select);
    void place_copies_field();
    void load_copies_field();
    void store_copies_field();
    void refresh_edit_buttons();
    void select_row_by_name(const std::string& name);
    bool name_in_use(const std::string& name, Int32 except) const;
    bool deleted_name_exists(const std::string& name) const;
    void restore_deleted(const std::string& name);
    void add_clicked();
    void edit_clicked();
    void delete_clicked();
    // Copying an initializer_list does not copy its elements, so the items may be read during the
    // call but not stored for later.
    void set_enabled(std::initializer_list<Int16> items, bool on);
};
