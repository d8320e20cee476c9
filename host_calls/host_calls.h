// The add-on's thin wrappers over the host's function table: host_<name>(parameters) for every row of
// host_operations.def. Each answers APIERR_MISSINGFUNCTION when the host left its slot empty or no
// table has been bound.
#pragma once

#include "platform/acapi/host_table.h"

namespace host_binding {

// Takes the host's table (count slots). Answers false for a null table or a wrong count; the old
// binding is then kept.
bool bind(void* const* functions, Int32 count);
void unbind();
bool is_bound();

// The token the host passed to initialize_addon; passed first to every host function.
void set_token(API_AddonToken token);
API_AddonToken token();

} // namespace host_binding

#define HOST_OPERATION(slot, name, parameters, arguments) GSErrCode host_##name parameters;
#include "platform/acapi/host_operations.def"
