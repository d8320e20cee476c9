// The dialog manager's file dialogs: the system dialog in which the user picks a file to open or names
// one to write, with the filters of a file-type group. Who answers it is the host's user driver; without
// one every file dialog is cancelled.
#pragma once

#include <string>
#include <vector>

#include "platform/ftm/ftm.h"
#include "platform/gsroot/gs_string.h"
#include "platform/gsroot/gs_types.h"
#include "platform/io/io_location.h"

namespace DG {

// One file dialog as the user sees it.
struct file_dialog_request {
    Int32 type = 0;
    std::string title;                // code-page text
    std::vector<std::string> filters; // the types' descriptions, in filter order
    UInt32 selected_filter = 0;
};

struct file_dialog_answer {
    std::string path; // the chosen file's path
    UInt32 filter = 0;
};

class file_dialog_driver {
public:
    virtual ~file_dialog_driver() = default;
    // True with the chosen file and filter; false when the user cancels.
    virtual bool answer_file_dialog(const file_dialog_request& request, file_dialog_answer& answer) = 0;
};

// The driver is not owned; null removes it.
void set_file_dialog_driver(file_dialog_driver* driver);
file_dialog_driver* current_file_dialog_driver();

class SystemDialog {
public:
    virtual ~SystemDialog() = default;
    void SetTitle(const GS::UniString& title) { title_ = title; }
    // True when the user confirmed.
    virtual bool Invoke() = 0;

protected:
    GS::UniString title_;
};

class FileDialog : public SystemDialog {
public:
    enum Type : Int32 { OpenFile = 0, OpenMultiFile = 1, OpenFolder = 2, OpenMultiFolder = 3, Save = 4 };

    explicit FileDialog(Type type) : type_(type) {}

    // One filter per type of the group, in the group's order; false for a group without types. The
    // flags are accepted and not used.
    bool AddFilterTypeChildren(FTM::GroupID group, Int32 flags = 0);
    UInt32 GetFilterCount() const { return UInt32(filters_.size()); }
    // False for an index not below the filter count (the selection stays).
    bool SelectFilter(UInt32 index);
    UInt32 GetSelectedFilter() const { return selected_filter_; }

    // Asks the driver; an answer whose filter is not offered counts as cancelled.
    bool Invoke() override;
    // 1 after a confirmed dialog, else 0.
    UInt32 GetSelectionCount() const { return selection_.empty() ? 0 : 1; }
    // The empty location for an index not below the selection count.
    IO::Location GetSelectedFile(UInt32 index) const;

private:
    Type type_;
    std::vector<FTM::FileType> filters_;
    UInt32 selected_filter_ = 0;
    std::string selection_;
};

} // namespace DG
