/*
 * Writes one line to the host's report, indented by three blanks per level, from a temporary
 * buffer that is freed after the call.
 */
#include "framework/report_line.h"

#include <cstring>

#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

namespace Archi_frame {

void write_report_line(const std::string& text, std::int32_t level) {
    // Counted in 64 bits: a deep level must not wrap into a short buffer.
    const std::int64_t indent = level > 0 ? 3 * std::int64_t(level) : 0;
    // Level 2 with "abc" needs 6 + 3 + 1 = 10 bytes, the last for the terminating zero.
    const std::int64_t size = indent + std::int64_t(text.size()) + 1;
    // A size beyond the 32-bit range is treated like a failed allocation.
    GSPtr buffer = size <= INT32_MAX ? BMAllocatePtr(GSSize(size), 0, 0) : nullptr;
    if (buffer == nullptr) throw GS::OutOfMemoryException();
    std::memset(buffer, ' ', std::size_t(indent));
    if (!text.empty()) std::memcpy(buffer + indent, text.data(), text.size());
    buffer[size - 1] = '\0';
    host_write_report(buffer, false);
    BMKillPtr(&buffer);
}

} // namespace Archi_frame
