// Arbitrary bytes as the GIF preview of a library part, converted by the host into a BMP. A picture is
// refused or made into a bitmap whose size matches its header, with every pixel inside the data.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/operations/pictures.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

UInt32 read32(const std::vector<UInt8>& bytes, std::size_t at) {
    return UInt32(bytes[at]) | UInt32(bytes[at + 1]) << 8 | UInt32(bytes[at + 2]) << 16 |
           UInt32(bytes[at + 3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<UInt8> bmp;
    if (!host::gif_to_bmp(data, size, bmp)) return 0;
    check(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M');
    check(read32(bmp, 2) == bmp.size());
    const std::size_t width = read32(bmp, 18);
    const std::size_t height = read32(bmp, 22);
    check(width > 0 && height > 0);
    check(bmp.size() == 54 + (width * 3 + 3) / 4 * 4 * height);
    return 0;
}
