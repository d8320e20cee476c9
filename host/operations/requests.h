// The request families: one selector table, expanded from request_selectors.def. A row is served by the
// host function of the row's name (host::<name>, parameters as the family passes them) when the host
// has one; the others are answered as unknown selectors.
#pragma once

#include <span>

#include "platform/gsroot/gs_types.h"

namespace host {

using request_handler = GSErrCode (*)(void* p1, void* p2, void* p3);

enum class request_family { database, environment, interface, utility, automation };

struct selector_entry {
    request_family family;
    UInt32 selector;
    const char* name;        // the row's name, which is also its handler's
    request_handler handler; // null for a request the host does not serve
};

// Every row of request_selectors.def, in its order.
std::span<const selector_entry> selector_table();

// The row of `selector` in the family; null when the family has no such selector.
const selector_entry* find_selector(request_family family, UInt32 selector);

// Runs the handler of `selector` in the family; APIERR_GENERAL for a selector the family does not have
// or the host does not serve.
GSErrCode dispatch_request(request_family family, UInt32 selector, void* p1, void* p2, void* p3);

} // namespace host
