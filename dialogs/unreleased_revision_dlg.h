// The question the register asks before a new issue when revisions were never (fully) released: it
// lists the newest issue's affected revisions and answers 0 (move and copy forward), 1 (move only) or
// 2 (cancelled: no issue is added). The dialog itself changes nothing.
#pragma once

#include <string>

#include "dialog_base/archi_dialog.h"

class unreleased_revision_dlg : public Archi_frame::Archi_dialog {
public:
    unreleased_revision_dlg();

    std::string name() const override { return "Unreleased Revisions Dialog"; }
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    void dialog_closed(UInt16 item) override;
    void initialise(DGMessageData data) override;
    Int16 item_help(UInt16 item, DGMessageData data) override;

    // 2 also when the dialog cannot be shown.
    Int32 ask();

private:
    Int32 choice = 0;
};
