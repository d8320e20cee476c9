// The internal-error dialog: the modal dialog in which a failure that escaped from the add-on's code
// is shown. It has no resource of its own and builds its items when it is initialised: an icon, a fixed
// explanation, "Close" and a details button that grows the dialog to show the failure's message.
#pragma once

#include <string>

#include "dialog_base/archi_dialog.h"

class Archi_exception_dlg : public Archi_frame::Archi_dialog {
public:
    Archi_exception_dlg();
    explicit Archi_exception_dlg(std::string message);
    ~Archi_exception_dlg() override = default;

    std::string name() const override { return "Exception Dialog"; }
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;
    // Shows or hides the details pane.
    void toggle_details();

    // Shows the exception being handled (an Archi_exception's message, a wrapped std::exception, or the
    // text for failures without information) and waits until the user closes the dialog. Call it only
    // inside a catch handler. Never throws: a failure of the dialog itself is dropped.
    static void show_current_exception() noexcept;
    // The text shown for the exception being handled; the same rules.
    static std::string current_exception_text();

    bool details_shown() const { return details_open; }
    Int32 close_item() const { return close_button; }
    Int32 details_item() const { return details_button; }

private:
    bool details_open = false;
    std::string message;
    Int32 icon_item = 0;
    Int32 close_button = 0;
    Int32 details_button = 0;
    Int32 explanation_item = 0;
    Int32 message_item = 0;
};
