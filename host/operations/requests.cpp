/*
 * Routes the add-on's requests to their handlers through one table. The same selector list is
 * expanded twice, first to declare every handler as a weak function and then to build a row
 * holding its family, code, name and address. Each host_op entry point fixes the family and hands
 * the selector and three untyped parameters to dispatch_request, which finds the row and calls its
 * handler.
 */
#include "host/operations/requests.h"

#include "platform/acapi/request_selectors.h"

#include "host/operations/function_table.h"

namespace host {

// The handlers, defined in host/operations/*.cpp and host/user/. Undefined ones stay null: the host
// does not serve that request.
#define REQUEST_SELECTOR(family, code, name)                                                                 \
    GSErrCode name(void* p1, void* p2, void* p3) __attribute__((weak));
#include "platform/acapi/request_selectors.def"

namespace {

// The weak declarations have to come before this, as each row takes its handler's address. A new
// line in the list adds both.
const selector_entry selectors[] = {
#define REQUEST_SELECTOR(family, code, name) {request_family::family, api_##family::name, #name, name},
#include "platform/acapi/request_selectors.def"
};

} // namespace

std::span<const selector_entry> selector_table() {
    return selectors;
}

// Family and selector must both match, so a code is only meaningful within its family. The first
// match in list order wins, and null means the selector is not listed.
const selector_entry* find_selector(request_family family, UInt32 selector) {
    for (const selector_entry& entry : selectors)
        if (entry.family == family && entry.selector == selector) return &entry;
    return nullptr;
}

GSErrCode dispatch_request(request_family family, UInt32 selector, void* p1, void* p2, void* p3) {
    const selector_entry* entry = find_selector(family, selector);
    // An unlisted selector and a listed one without a handler get the same answer; selector_table
    // shows which it is.
    if (entry == nullptr || entry->handler == nullptr) return APIERR_GENERAL;
    return entry->handler(p1, p2, p3);
}

} // namespace host

// The token is not used, and the parameters pass through unchecked, so each handler tests its own
// for null.
GSErrCode host_op_database_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(host::request_family::database, selector, p1, p2, p3);
}

GSErrCode host_op_environment_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(host::request_family::environment, selector, p1, p2, p3);
}

GSErrCode host_op_interface_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(host::request_family::interface, selector, p1, p2, p3);
}

GSErrCode host_op_utility_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(host::request_family::utility, selector, p1, p2, p3);
}

GSErrCode host_op_automation_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(host::request_family::automation, selector, p1, p2, p3);
}
