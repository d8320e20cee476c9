// Code-page conversions on arbitrary input: every byte text survives the round trip through UTF-16, and
// arbitrary UTF-16 either converts back exactly or fails cleanly.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gsroot/ch.h"
#include "platform/gsroot/gs_string.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void bytesRoundTrip(const char* bytes, Int32 n) {
    std::vector<GS::UniChar> units(std::size_t(n) + 1, 0xFFFF);
    check(CHANSI2Unicode(bytes, n, units.data(), n + 1) == n);
    check(units[std::size_t(n)] == 0);
    std::vector<char> back(std::size_t(n) + 1, 'x');
    check(CHUnicode2ANSI(units.data(), n, back.data(), n + 1) == n);
    check(std::memcmp(back.data(), bytes, std::size_t(n)) == 0);
    check(back[std::size_t(n)] == 0);
    // One unit short of room must fail, never overrun.
    if (n > 0) check(CHANSI2Unicode(bytes, n, units.data(), n - 1) == -1);
}

void caseIsIdempotent(const char* bytes, Int32 n) {
    std::string upper(bytes, std::size_t(n));
    CHtoUpper(upper.data(), n);
    std::string twice = upper;
    CHtoUpper(twice.data(), n);
    check(twice == upper);
    std::string lower(bytes, std::size_t(n));
    CHtoLower(lower.data(), n);
    std::string again = lower;
    CHtoLower(again.data(), n);
    check(again == lower);
}

void arbitraryUnits(const std::uint8_t* data, std::size_t size, Int32 room) {
    const std::size_t count = size / 2;
    std::vector<GS::UniChar> units(count + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        units[i] = GS::UniChar(data[2 * i] | (data[2 * i + 1] << 8));
    const Int32 n = Int32(count);

    std::vector<char> out(std::size_t(room) + 1, 'x');
    const Int32 r = CHUnicode2ANSI(units.data(), n, out.data(), room);
    check(r == -1 || r == n);
    check(out[std::size_t(room)] == 'x'); // nothing written beyond the given size
    if (r == -1) {
        if (room > 0) check(out[0] == 0);
    } else {
        std::vector<GS::UniChar> back(count + 1);
        check(CHANSI2Unicode(out.data(), r, back.data(), r + 1) == r);
        check(std::memcmp(back.data(), units.data(), count * 2) == 0);
    }
    // Unterminated output and reading to the terminator take other paths.
    CHUnicode2ANSI(units.data(), n, out.data(), room, CC_Default, false);
    CHUnicode2ANSI(units.data(), -1, out.data(), room);

    const std::string text = GS::UniString(std::u16string(units.data(), count)).ToCStr();
    check(text.size() <= count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const Int32 n = Int32(size);
    bytesRoundTrip(bytes, n);
    caseIsIdempotent(bytes, n);
    // The first byte picks a destination size around the needed one, so both failure and success are met.
    const Int32 room = size == 0 ? 0 : Int32(data[0] % 8) + Int32(size / 2) - 4;
    arbitraryUnits(data, size, room < 0 ? 0 : room);
    return 0;
}
