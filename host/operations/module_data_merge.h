// A teamwork receive's merge of the add-on's data, as the host runs it: the open project's module data
// and that of another member's copy of the project handed to the add-on's merge handler.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace host {

// The module data under the empty module name of the open project (the first copy) and of the project
// file at `path` (the second) go to the merge handler in the teamwork mode (11); a project without it
// gives an empty block of version 0. When the handler answers 0, its result becomes the open project's
// module data. `answer` is the handler's answer. False, with the reason in `error` and nothing posted,
// when the file cannot be read.
bool merge_module_data_from(const std::string& path, GSErrCode& answer, std::string& error);

} // namespace host
