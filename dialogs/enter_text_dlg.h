// Small modal dialogs that ask for names: one text (a package title, a new or renamed recipient), and an
// external layout's reference, title and revision. Both close only on OK (1) and Cancel (2) and hand
// back trimmed values, all empty after Cancel.
#pragma once

#include <string>

#include "dialog_base/archi_dialog.h"

class enter_text_dlg : public Archi_frame::Archi_dialog {
public:
    enum form : Int32 { package_title = 0, new_recipient = 1, edit_recipient = 2 };

    explicit enter_text_dlg(Int32 form_kind);

    std::string name() const override { return "External Layout Dialog"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void initialise(DGMessageData data) override;

    // True when the dialog closed with OK.
    bool run();
    std::string text() const { return entered_text; }
    // The text shown when the dialog opens.
    std::string entered_text;

private:
    Int32 form_kind;
};

// Items 1 and 2 end the dialog with their own number; the others get the dialog's default.
Int16 close_on_ok_or_cancel(Archi_frame::Archi_dialog& dialog, UInt16 item, DGMessageData data);

class external_layout_dlg : public Archi_frame::Archi_dialog {
public:
    enum form : Int32 { new_layout = 0, edit_layout = 1 };

    explicit external_layout_dlg(Int32 form_kind);

    std::string name() const override { return "External Layout Dialog"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    Int16 filter_character(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;

    bool run();
    std::string reference() const { return reference_text; }
    std::string title() const { return title_text; }
    std::string revision() const { return revision_text; }

    // Shown in the edit form.
    std::string reference_text;
    std::string title_text;
    std::string revision_text;

private:
    void validate();

    Int32 form_kind;
};
