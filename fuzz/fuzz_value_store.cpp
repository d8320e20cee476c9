// Arbitrary bytes as the typed value store's stored data, in either byte order. Damaged data must be
// refused without touching the store; data read whole must write out as data that reads again, and
// every root node must answer queries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gsroot/gs_memory.h"

#include "database/memo/memo_stream.h"
#include "database/values/value_node.h"
#include "database/values/value_request.h"
#include "database/values/value_store.h"

using namespace Archi_frame;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

GSHandle handle_of(const void* bytes, std::size_t size) {
    GSHandle handle = BMAllocateHandle(GSSize(size), 0, 0);
    if (handle != nullptr && size > 0) std::memcpy(*handle, bytes, size);
    return handle;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Byte 0: the byte order and the query key; the rest is the stored data.
    const GS::PlatformSign sign = (data[0] & 1) ? GS::Mac_Platform_Sign : GS::Win_Platform_Sign;
    static const char* const keys[] = {"", "type", "list", "complexlist", "complex", "limit2list"};
    const char* key = keys[(data[0] >> 1) % (sizeof keys / sizeof keys[0])];
    GSHandle handle = handle_of(data + 1, size - 1);
    if (handle == nullptr) return 0;

    Archi_value_store store(1, false);
    store.set_text_value("Kept", "k", "", "", false, false, value_type::string, false);
    const bool read = store.read_data(handle, sign);
    BMKillHandle(&handle);
    if (!read) {
        check(store.count() == 1 && store.find("Kept") != nullptr);
        return 0;
    }

    for (const Archi_value_node* node : store.root()) {
        Archi_value_request request(node->name(), key, 0);
        request.answer(store, *node);
        check(request.codes().size() == request.value_count());
        for (const Int32 code : request.codes()) {
            if (code > 0) check(UInt32(code) <= request.number_count());
            if (code < 0) check(Int64(-Int64(code) - 1) < request.text_size());
        }
    }

    memo_stream written;
    store.write_nodes(written);
    GSHandle again = handle_of(written.data(), std::size_t(written.size()));
    if (again == nullptr) return 0;
    Archi_value_store copy(1, false);
    const bool reread = copy.read_data(again, GS::Win_Platform_Sign);
    BMKillHandle(&again);
    check(reread);
    check(copy.count() <= store.count());
    return 0;
}
