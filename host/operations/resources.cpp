// Host operations on the add-on's own resources.
#include "platform/gsroot/rs.h"
#include "platform/io/io_location.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"

// The module that was active before goes back through previous, and the caller needs it for
// host_op_restore_resource_module. With a null previous the switch still happens, but the old
// module is not reported.
GSErrCode host_op_use_own_resource_module(API_AddonToken, Int32* previous) {
    GSResModule before = RSSetActiveModule(host::state().addon_resource_module);
    if (previous) *previous = before;
    return NoError;
}

GSErrCode host_op_restore_resource_module(API_AddonToken, Int32 module) {
    RSSetActiveModule(module);
    return NoError;
}

// The lookup goes through CurrentResModule, not the add-on's recorded module, so the answer
// depends on which module is active at the time of the call.
GSErrCode host_op_get_localised_string(API_AddonToken, char* buffer, UInt32 size, Int16 id, Int32 index) {
    return RSGetIndString(buffer, size, id, index, CurrentResModule, RS_LocalizedString) ? NoError
                                                                                         : APIERR_GENERAL;
}

GSErrCode host_op_get_fixed_string(API_AddonToken, char* buffer, UInt32 size, Int16 id, Int32 index) {
    return RSGetIndString(buffer, size, id, index, CurrentResModule, RS_FixedString) ? NoError
                                                                                     : APIERR_GENERAL;
}

// On failure the caller's location is left untouched; an empty stored path counts as having no
// file.
GSErrCode host_op_get_own_file_location(API_AddonToken, IO::Location* location) {
    if (location == nullptr) return APIERR_GENERAL;
    const std::string& path = host::state().addon_file_path;
    if (path.empty()) return APIERR_GENERAL;
    *location = IO::Location(path.c_str());
    return NoError;
}
