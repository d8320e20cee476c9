/*
 * Gathers the filters of file-type groups, sends them with the title and type to the registered
 * driver as one request, and checks the answer before keeping it. The driver is one pointer shared
 * by all dialogs, so it must stay alive until it is replaced or removed.
 */
#include "platform/dg/dg_file_dialog.h"

namespace DG {
namespace {

file_dialog_driver* the_driver = nullptr;

} // namespace

void set_file_dialog_driver(file_dialog_driver* driver) {
    the_driver = driver;
}

file_dialog_driver* current_file_dialog_driver() {
    return the_driver;
}

bool FileDialog::AddFilterTypeChildren(FTM::GroupID group, Int32) {
    const std::vector<FTM::FileType> types = FTM::GroupTypes(group);
    filters_.insert(filters_.end(), types.begin(), types.end());
    return !types.empty();
}

bool FileDialog::SelectFilter(UInt32 index) {
    if (index >= filters_.size()) return false;
    selected_filter_ = index;
    return true;
}

bool FileDialog::Invoke() {
    // Cleared first, so that a cancelled run leaves no path from an earlier one.
    selection_.clear();
    if (the_driver == nullptr) return false;
    file_dialog_request request;
    request.type = type_;
    request.title = title_.ToCStr();
    for (const FTM::FileType& type : filters_)
        request.filters.push_back(type.description);
    request.selected_filter = selected_filter_;
    file_dialog_answer answer;
    if (!the_driver->answer_file_dialog(request, answer) || answer.path.empty()) return false;
    // With 3 filters the answers 0 to 2 pass; without filters the index is taken unchecked.
    if (!filters_.empty() && answer.filter >= filters_.size()) return false;
    selected_filter_ = answer.filter;
    selection_ = answer.path;
    return true;
}

IO::Location FileDialog::GetSelectedFile(UInt32 index) const {
    if (index >= GetSelectionCount()) return IO::Location();
    return IO::Location(selection_.c_str());
}

} // namespace DG
