// The host's function table, expanded from host_operations.def. A slot is filled when the host
// implements the operation (a function host_op_<name> is linked in) and the state has not removed it.
#pragma once

#include <vector>

#include "platform/acapi/host_table.h"

namespace host {

// host_function_count slots; every filled slot logs the call and honours injected faults.
std::vector<void*> function_table();
// Whether the host implements the operation at all.
bool implements(Int32 slot);

} // namespace host

// Implementations of the operations, defined in host/operations/*.cpp. Undefined ones stay empty.
#define HOST_OPERATION(slot, name, parameters, arguments)                                                    \
    GSErrCode host_op_##name(HOST_WITH_TOKEN parameters) __attribute__((weak));
#include "platform/acapi/host_operations.def"
