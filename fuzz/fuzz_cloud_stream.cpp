// Arbitrary bytes as the cloud stream: a cloud drawing with its records (the cloud command's payload),
// or one cloud record, read with a version taken from the first byte. Whatever is read whole must
// write, read back and write again to the same bytes; whatever is cut short must leave the target as
// it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gsroot/gs_memory.h"

#include "register/storage/module_data_stream.h"

#include "clouds/cloud_drawing.h"
#include "clouds/cloud_record.h"

#include "tests/support/byte_stream.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

using test_support::reader;

std::string bytes_of(const memo_stream& stream) {
    return std::string(stream.data(), std::size_t(stream.size()));
}

template <typename Value> std::string stored(const Value& value, UInt32 version) {
    module_data_stream out(module_data_stream::writing, version);
    Value copy(value);
    copy.serialize(out);
    return bytes_of(out);
}

template <typename Value> void round_trip(const std::uint8_t* data, std::size_t size, UInt32 version) {
    auto stream = reader(data, size, version);
    if (!stream) return;
    module_data_stream none(module_data_stream::reading, 0);
    Value value(none);
    const std::string before = stored(value, version);
    value.serialize(*stream);
    if (stream->failed() || version == 0) {
        check(stored(value, version) == before);
        return;
    }
    const std::string first = stored(value, version);
    auto again = reader(first.data(), first.size(), version);
    if (!again) return;
    Value read_again(none);
    read_again.serialize(*again);
    check(!again->failed());
    check(again->remaining() == 0);
    check(stored(read_again, version) == first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const UInt32 version = data[0] & 0x7F;
    if ((data[0] & 0x80) != 0)
        round_trip<cloud_record>(data + 1, size - 1, version);
    else
        round_trip<cloud_drawing>(data + 1, size - 1, version);
    return 0;
}
