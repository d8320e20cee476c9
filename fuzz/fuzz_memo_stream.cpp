// Arbitrary bytes as stored stream data, read by a sequence of readers that the input itself chooses.
// No read may pass the data, and every value read back unharmed must survive a write and a second read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "database/memo/memo_stream.h"

namespace {

struct value {
    int kind = 0;
    std::int64_t number = 0;
    double real = 0;
    std::string text;
    std::u16string wide;
};

void check(bool condition) {
    if (!condition) std::abort();
}

// Reads one value of the kind; answers it as read.
value read_one(memo_stream& stream, int kind) {
    value v;
    v.kind = kind;
    switch (kind) {
    case 0: {
        Int32 x;
        stream.read_int(x);
        v.number = x;
        break;
    }
    case 1: {
        UInt32 x;
        stream.read_uint(x);
        v.number = x;
        break;
    }
    case 2: {
        Int16 x;
        stream.read_short(x);
        v.number = x;
        break;
    }
    case 3: {
        UInt16 x;
        stream.read_ushort(x);
        v.number = x;
        break;
    }
    case 4: {
        bool x;
        stream.read_bool(x);
        v.number = x;
        break;
    }
    case 5: {
        UInt8 x;
        stream.read_byte(x);
        v.number = x;
        break;
    }
    case 6: {
        double x;
        stream.read_double(x);
        std::memcpy(&v.number, &x, 8);
        break;
    }
    case 7:
        stream.read_string(v.text);
        break;
    case 8:
        stream.read_wstring(v.wide);
        break;
    default: {
        UInt32 x;
        stream.read_count(x, kind - 8);
        v.number = x;
        break;
    }
    }
    return v;
}

void write_one(memo_stream& stream, const value& v) {
    switch (v.kind) {
    case 0:
        stream.write_int(Int32(v.number));
        break;
    case 1:
        stream.write_uint(UInt32(v.number));
        break;
    case 2:
        stream.write_short(Int16(v.number));
        break;
    case 3:
        stream.write_ushort(UInt16(v.number));
        break;
    case 4:
        stream.write_bool(v.number != 0);
        break;
    case 5:
        stream.write_byte(UInt8(v.number));
        break;
    case 6: {
        double x;
        std::memcpy(&x, &v.number, 8);
        stream.write_double(x);
        break;
    }
    case 7:
        stream.write_string(v.text);
        break;
    case 8:
        stream.write_wstring(v.wide);
        break;
    default:
        stream.write_uint(UInt32(v.number));
        break;
    }
}

bool same(const value& a, const value& b) {
    return a.number == b.number && a.text == b.text && a.wide == b.wide;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // Byte 0: the platform sign and a size limit; byte 1: the number of readers; then the readers'
    // kinds; then the stream data.
    const GS::PlatformSign sign = (data[0] & 1) ? GS::Mac_Platform_Sign : GS::Win_Platform_Sign;
    const Int32 limit = (data[0] & 2) ? Int32(data[0] >> 2) : 0;
    const std::size_t readers = std::min<std::size_t>(data[1], size - 2);
    const std::uint8_t* kinds = data + 2;
    const std::uint8_t* content = kinds + readers;
    const std::size_t content_size = size - 2 - readers;

    GSHandle handle = BMAllocateHandle(GSSize(content_size), 0, 0);
    if (handle == nullptr) return 0;
    if (content_size > 0) std::memcpy(*handle, content, content_size);
    memo_stream stream;
    stream.load_handle(handle, sign, limit);
    BMKillHandle(&handle);

    std::vector<value> values;
    for (std::size_t i = 0; i < readers; ++i) {
        const Int32 before = stream.read_position();
        values.push_back(read_one(stream, kinds[i] % 16));
        check(stream.read_position() >= before);
        check(stream.remaining() >= 0);
        if (stream.failed()) {
            check(stream.remaining() == 0);
            values.pop_back();
            break;
        }
    }

    // What was read whole is written again in the reader's own order and must read back the same.
    memo_stream copy;
    for (const value& v : values)
        write_one(copy, v);
    for (const value& v : values) {
        const value again = read_one(copy, v.kind < 9 ? v.kind : 1);
        check(same(v, again));
    }
    check(!copy.failed());
    check(copy.remaining() == 0);
    return 0;
}
