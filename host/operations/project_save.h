// Saving and reopening the open project as the host does it, with the project events the add-on sees
// around them.
#pragma once

#include <string>

namespace host {

// The pre-save event, the project file, the save-done event. With `older` the project is written in
// the older file format (type 39): the add-on's older-format handler fills the table of add-on data
// that the file holds in place of the project's own. False, with the reason in `error`, when the file
// cannot be written; the project is then left as it was.
bool save_open_project(const std::string& path, bool older, std::string& error);

// The close event, then the project file read in place of the open project (its undo steps and report
// lines gone), then the open event. False, with the reason in `error` and nothing closed, when the file
// cannot be read.
bool reopen_project(const std::string& path, std::string& error);

} // namespace host
