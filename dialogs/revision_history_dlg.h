// "Transmittal History...": the drawing issues with their transmittals as a tree; an issue viewed or
// edited, the newest issue deleted, the newest issue's transmittals rolled back from a chosen one. It
// works on the live register inside a snapshot: OK keeps and stores the changes, Cancel puts the
// snapshot back and leaves the stored register as it was.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "dialog_base/archi_dialog.h"

namespace Archi_frame {
class Archi_teamwork_status;
class Archi_tree_view;
} // namespace Archi_frame
class issue_record;
class release_record;

class revision_history_dlg : public Archi_frame::Archi_dialog {
public:
    revision_history_dlg();
    ~revision_history_dlg() override;

    bool on_menu_command(Archi_frame::menu_event& event) override;
    std::string name() const override { return "Revision History Dialog"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void dialog_grown(UInt16 width_change, UInt16 height_change) override;
    void initialise(DGMessageData data) override;
    void create_controls(DGMessageData data) override;

    // True when the dialog ended with OK.
    bool run();
    // "<date>  Reason: <reason>,  Format: <format>,  Total Copies: <n>".
    std::string release_text(const release_record& release) const;

private:
    bool check_library_part();
    void load_key_texts(const std::string& parameter, std::map<signed char, std::string>& texts);
    void fill_tree();
    void show_current_issue();
    void update_buttons();
    void update_teamwork_status();
    issue_record* selected_issue() const;
    release_record* selected_release() const;
    Int32 single_selected_item() const;
    void view_issue();
    void edit_issue();
    void delete_issue();
    void rollback();
    void reserve();
    void release_form();

    std::unique_ptr<Archi_frame::Archi_tree_view> tree;
    std::map<signed char, std::string> format_texts;
    std::map<signed char, std::string> reason_texts;
    std::unique_ptr<Archi_frame::Archi_teamwork_status> teamwork_status;
    // Something of the register was stored while the dialog was open.
    bool stored_inside = false;
};
