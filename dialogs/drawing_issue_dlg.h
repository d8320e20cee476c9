// The modal dialog in which the user creates a drawing issue, edits an issue's header and numbering, or
// only looks at an issue. It changes the live register; callers that took a snapshot put it back on
// their own Cancel.
#pragma once

#include <string>

#include "dialog_base/archi_dialog.h"

class issue_record;

class drawing_issue_dlg : public Archi_frame::Archi_dialog {
public:
    // A new issue.
    drawing_issue_dlg();
    // An existing issue (not owned), edited or only shown.
    drawing_issue_dlg(issue_record* issue, bool view_only);

    std::string name() const override { return "Drawing Issue Dialog"; }
    void item_changed(UInt16 item, DGMessageData data) override;
    Int16 item_clicked(UInt16 item, DGMessageData data) override;
    Int16 filter_character(UInt16 item, DGMessageData data) override;
    void initialise(DGMessageData data) override;

    // True when the dialog ended with its accept button.
    bool run_modal();

private:
    void fill_from_issue();
    void validate();
    bool accept();
    bool create_issue();
    bool update_issue();
    // A layout holds a release of issue `index` or a later one.
    static bool transmitted_from(Int32 index);
    std::string number_from() const;

    issue_record* issue;
    bool view_only;
};
