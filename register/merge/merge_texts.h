// The teamwork merge's own user texts: entries of the module's string table 32421, read in the user's
// language (plus the language offset: German in 32521).
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

namespace merge_text {

constexpr Int16 string_table = 32421;

// A layout link dropped because the receiving register lacks its revision: the revision's description
// and the layout's title.
constexpr Int32 link_dropped = 1;
// A copy of a newer format taken without merging.
constexpr Int32 newer_copy = 2;
// A copy that does not read whole: the user's own copy kept without merging.
constexpr Int32 damaged_copy = 3;

} // namespace merge_text

std::string merge_string(Int32 index);
