// The dialog in which the user chooses how layout names carry their revision code: format, separator
// and parentheses, with an example. "Apply" stores the choice in the register; the dialog always writes
// the register into the form object when it closes. In teamwork the choice can be changed only while
// the user holds the form object.
#pragma once

#include <memory>
#include <string>

#include "dialog_base/archi_dialog.h"
#include "dialog_base/archi_teamwork_status.h"

#include "register/records/layout_name_format.h"

class revision_format_dlg : public Archi_frame::Archi_dialog {
public:
    revision_format_dlg();

    std::string name() const override { return "Revision Format Dialog"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void initialise(DGMessageData data) override;

    // True when it ended with "Apply"; the register then holds the new format.
    bool run_modal();
    layout_name_format read_format() const;

private:
    void show_format(const layout_name_format& format);
    void show_format_items();
    void show_example();
    void reserve();
    void update_teamwork_status();

    std::unique_ptr<Archi_frame::Archi_teamwork_status> teamwork_status;
};
