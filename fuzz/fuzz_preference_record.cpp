// Arbitrary bytes as the add-on's record in the host's preference store (byte 0 gives its version and
// byte order). Loading takes a whole record or keeps the values it had; what it took saves back to the
// same bytes; and no handle is left behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "register/records/preference_data.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct values {
    UInt32 view_mode;
    bool palette_open;
    bool palette_expanded;
    UInt32 export_filter;
    bool operator==(const values&) const = default;
};

values of(const preference_data& prefs) {
    return {prefs.view_mode, prefs.palette_open, prefs.palette_expanded, prefs.export_filter};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host::state().reset();
    auto table = host::function_table();
    check(host_binding::bind(table.data(), Int32(table.size())));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    preference_data& prefs = *preference_data::instance();
    prefs.view_mode = 1;
    prefs.palette_open = prefs.palette_expanded = true;
    prefs.export_filter = 0;
    const values before = of(prefs);

    auto& stored = host::state().preferences;
    stored.version = data[0] & 0x3;
    stored.platform_sign = (data[0] & 0x80) ? 0x4D4D : 0x5757;
    stored.bytes.assign(data + 1, data + size);
    const Int64 blocks = BMLiveBlockCount();
    reload_preference_data();
    check(BMLiveBlockCount() == blocks);

    const values after = of(prefs);
    if (after == before) return 0;
    // Something was taken: the record was whole, and what was taken stores and loads back unchanged.
    check(stored.version != 0 && size - 1 >= 10);
    check(prefs.save());
    prefs.view_mode = 1;
    prefs.palette_open = prefs.palette_expanded = true;
    prefs.export_filter = 0;
    reload_preference_data();
    check(of(prefs) == after);
    return 0;
}
