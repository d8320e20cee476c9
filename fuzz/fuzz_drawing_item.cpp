// Arbitrary bytes as a drawing item's stored form, read with a version taken from the first byte.
// Whatever is read whole must write, read back and write again to the same bytes; whatever is cut
// short must leave the item as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gsroot/gs_memory.h"

#include "register/drawing/drawing_item.h"
#include "register/storage/module_data_stream.h"

#include "tests/support/byte_stream.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

using test_support::reader;

std::string stored(const drawing_item& item) {
    module_data_stream out(module_data_stream::writing, 1);
    item.write(out);
    return std::string(out.data(), std::size_t(out.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const UInt32 version = data[0] & 0x03;
    auto stream = reader(data + 1, size - 1, version);
    if (!stream) return 0;
    drawing_item_external item;
    item.texts[0] = "before";
    const std::string before = stored(item);
    item.serialize(*stream);
    if (stream->failed() || version == 0) {
        check(stored(item) == before);
        return 0;
    }
    const std::string first = stored(item);
    auto again = reader(first.data(), first.size(), 1);
    if (!again) return 0;
    drawing_item_external read_again(*again);
    check(!again->failed());
    check(again->remaining() == 0);
    check(stored(read_again) == first);
    return 0;
}
