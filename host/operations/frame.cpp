// Host operations of the application frame: the entry hook, the two registration table calls and the
// current edit operation.
#include <cstring>

#include "platform/acapi/records/notifications.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"

GSErrCode host_op_entry_hook(API_AddonToken, bool) {
    ++host::state().entry_hook_calls;
    return NoError;
}

GSErrCode host_op_table_call_13(API_AddonToken, Int32) {
    return NoError;
}
GSErrCode host_op_table_call_15(API_AddonToken) {
    return NoError;
}

GSErrCode host_op_get_edit_operation(API_AddonToken, void* record160) {
    const auto& operation = host::state().edit_operation;
    if (record160 == nullptr || operation.size() != sizeof(API_EditOperation)) return APIERR_GENERAL;
    std::memcpy(record160, operation.data(), operation.size());
    return NoError;
}
