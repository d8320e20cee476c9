// Lines in the host's report window: failure notes at level 0, and the nested dumps of values, one
// level deeper per level of nesting.
#pragma once

#include <cstdint>
#include <string>

namespace Archi_frame {

// The text after three spaces per level (none below level 1), handed to the host as one NUL-terminated
// buffer. The host's answer is not used; a buffer that cannot be had raises GS::OutOfMemoryException.
void write_report_line(const std::string& text, std::int32_t level);

} // namespace Archi_frame
