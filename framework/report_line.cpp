#include "framework/report_line.h"

#include "host_calls/host_calls.h"
#include "framework/text.h"

namespace Archi_frame {

void write_report_line(const std::string& text, std::int32_t level) {
    const std::string line = make_spaces(3 * level) + text;
    host_write_report(line.c_str(), false);
}

} // namespace Archi_frame
