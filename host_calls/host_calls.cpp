/*
 * Each wrapper takes its function from a table copied from the host and calls it with the stored
 * token first. Table, flag and token are shared by the whole module without a lock. bind has to
 * fill the table before a wrapper can reach the host, and set_token has to run before the calls
 * that need the token.
 */
#include "host_calls/host_calls.h"

#include <array>

namespace {

std::array<void*, host_function_count> table{};
bool bound = false;
API_AddonToken current_token = nullptr;

} // namespace

namespace host_binding {

bool bind(void* const* functions, Int32 count) {
    if (functions == nullptr || count != host_function_count) return false;
    for (Int32 i = 0; i < count; ++i)
        table[std::size_t(i)] = functions[i];
    bound = true;
    return true;
}

void unbind() {
    // The wrappers test their slot, not the bound flag, so emptying the slots is what stops them.
    table.fill(nullptr);
    bound = false;
    current_token = nullptr;
}

bool is_bound() {
    return bound;
}
void set_token(API_AddonToken token) {
    current_token = token;
}
API_AddonToken token() {
    return current_token;
}

} // namespace host_binding

#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    GSErrCode host_##name parameters {                                                                       \
        static_assert(slot > 0 && slot < host_function_count);                                               \
        auto function = reinterpret_cast<host_function_##name>(table[slot]);                                 \
        if (function == nullptr) return APIERR_MISSINGFUNCTION;                                              \
        return function(current_token HOST_COMMA_ARGS arguments);                                            \
    }
#include "platform/acapi/host_operations.def"
