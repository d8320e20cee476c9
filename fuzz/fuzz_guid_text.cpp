// GUID text on arbitrary input: a text either is refused (the GUID untouched) or reads a GUID whose own
// text is the input's, upper-cased and without braces, and reads back to the same GUID.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gsroot/gs_guid.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size); // c_str() stops at a zero byte
    const UInt8 marker[8] = {0xDE, 0xAD, 0xBE, 0xEF, 0, 1, 2, 3};
    const GS::Guid before(0x12345678, 0x9ABC, 0xDEF0, marker);
    GS::Guid g = before;
    if (g.ConvertFromString(text.c_str()) != NoError) {
        check(g == before);
        return 0;
    }
    std::string core = text.c_str();
    check(core.size() == 36 || core.size() == 38);
    if (core.size() == 38) core = core.substr(1, 36);
    for (char& c : core)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    check(g.ToString() == core);

    char buffer[37];
    check(g.ConvertToString(buffer, sizeof buffer) == NoError);
    GS::Guid back;
    check(back.ConvertFromString(buffer) == NoError);
    check(back == g);
    return 0;
}
