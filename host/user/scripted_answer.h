// What became of a scripted user's queued answers: each answer carries the tag its giver chose (a
// session uses the script's line), so that one that could not be used is told where it was written.
#pragma once

#include <cstddef>
#include <string>

namespace host {

struct failed_answer {
    std::size_t tag = 0;
    // The whole reason, e.g. "dialog 32418: step 2 (set item 99 to 3) could not be done".
    std::string reason;
};

} // namespace host
