// Arbitrary bytes as a session script, read line by line as a session reads it before playing a step.
// A line is blank, a step, or refused with its reason; a step's numbers are finite and its integers
// whole, and blanks or a carriage return at the end of a line change nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/cli/session_script.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool same(const host::script_line& a, const host::script_line& b) {
    if (a.blank != b.blank || a.error != b.error || a.step.what != b.step.what ||
        a.step.text != b.step.text || a.step.event_code != b.step.event_code ||
        a.step.button != b.step.button || a.step.values.size() != b.step.values.size())
        return false;
    for (std::size_t i = 0; i < a.step.values.size(); ++i) {
        const host::gdl_value& x = a.step.values[i];
        const host::gdl_value& y = b.step.values[i];
        if (x.is_string != y.is_string || x.integer != y.integer || x.text != y.text || x.number != y.number)
            return false;
    }
    return a.step.point == b.step.point;
}

void check_line(std::string_view text) {
    const host::script_line line = host::read_script_line(text);
    if (!line.error.empty() || line.blank) {
        check(!(line.blank && !line.error.empty()));
    } else {
        for (double coordinate : line.step.point)
            check(std::isfinite(coordinate));
        for (const host::gdl_value& value : line.step.values) {
            if (value.is_string) continue;
            check(std::isfinite(value.number));
            if (value.integer) check(value.number == std::trunc(value.number));
        }
    }
    // The same line with a Windows line end and trailing blanks.
    if (text.find_first_of("\"") == std::string_view::npos)
        check(same(line, host::read_script_line(std::string(text) + " \t\r")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        check_line(text.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
