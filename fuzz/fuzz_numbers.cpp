// Numbers from arbitrary UTF-16: ucstod and ucstol never read past the terminator or past the first unit
// above 127, and answer 0 when they read nothing.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gsroot/gs_string.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    // The first byte picks the base of ucstol, valid or not (0 to 37).
    const int base = data[0] % 38;
    ++data;
    --size;
    const std::size_t count = size / 2;
    std::vector<GS::UniChar> units(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        units[i] = GS::UniChar(data[2 * i] | (data[2 * i + 1] << 8));
    const GS::UniChar* s = units.data();

    std::size_t limit = 0; // the readable prefix: up to the terminator or the first unit above 127
    while (s[limit] != 0 && s[limit] <= 127)
        ++limit;

    GS::UniChar* end = nullptr;
    const double d = GS::ucstod(s, &end);
    check(end >= s && std::size_t(end - s) <= limit);
    if (end == s) check(d == 0.0);
    check(std::isnan(d) || GS::ucstod(s, nullptr) == d);

    end = nullptr;
    const long l = GS::ucstol(s, &end, base);
    check(end >= s && std::size_t(end - s) <= limit);
    if (end == s) check(l == 0);
    if (base == 1 || base > 36) check(end == s);
    return 0;
}
