// A dialog's items as a user reads them on the screen: one line per visible item with its number, what
// it is and what it shows (texts, ticks, the chosen pop-up entry, list rows, tree items).
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace host {

// Empty for a dialog that is not open.
std::vector<std::string> read_dialog_items(Int16 dialog_id);

} // namespace host
