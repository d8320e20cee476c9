/*
 * Expands the operation list three times: into trampolines, into a test for linked operations, and
 * into the table of trampoline addresses. A trampoline records the call first, then returns the
 * fault injected for its slot if there is one, and otherwise forwards its arguments with the
 * token. The operations are declared weak, so one that is not linked has a null address and its
 * slot stays null.
 */
#include "host/operations/function_table.h"

#include "host/host_state.h"

namespace {

#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    GSErrCode trampoline_##name(HOST_WITH_TOKEN parameters) {                                                \
        auto& s = host::state();                                                                             \
        s.record_call(slot, #name);                                                                          \
        if (auto code = s.injected_fault(slot)) return *code;                                                \
        return host_op_##name(token HOST_COMMA_ARGS arguments);                                              \
    }
#include "platform/acapi/host_operations.def"

} // namespace

namespace host {

bool implements(Int32 slot) {
#define HOST_OPERATION(row_slot, name, parameters, arguments)                                                \
    if (slot == row_slot) return host_op_##name != nullptr;
#include "platform/acapi/host_operations.def"
    return false;
}

std::vector<void*> function_table() {
    std::vector<void*> table(host_function_count, nullptr);
// Removal is tested while the table is built, so removing a slot later does not change a table
// already handed out.
#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    if (host_op_##name != nullptr && !state().removed(slot))                                                 \
        table[slot] = reinterpret_cast<void*>(&trampoline_##name);
#include "platform/acapi/host_operations.def"
    return table;
}

} // namespace host
