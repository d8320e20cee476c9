// The request families: one handler per 4-character selector.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace host {

using request_handler = GSErrCode (*)(void* p1, void* p2, void* p3);

struct selector_entry {
    UInt32 selector;
    request_handler handler;
};

// Runs the handler of `selector` in `table`; APIERR_BADSELECTOR-like general error for an unknown one.
GSErrCode dispatch_request(const selector_entry* begin, const selector_entry* end, UInt32 selector, void* p1,
                           void* p2, void* p3);

} // namespace host
