// The utility request family: one handler per selector.
#include "host/operations/elements.h"
#include "host/operations/requests.h"

#include "host/operations/function_table.h"

#include <iterator>

namespace host {
namespace {

// 'NTOE': the element type of a selection kind (the first word of a selection record).
GSErrCode kind_to_element_type(void* kind, void* type, void*) {
    if (kind == nullptr || type == nullptr) return APIERR_GENERAL;
    const UInt32 element_type = element_type_of_kind(*static_cast<const UInt32*>(kind));
    *static_cast<Int32*>(type) = Int32(element_type);
    return element_type == 0 ? APIERR_GENERAL : NoError;
}

const selector_entry utility_selectors[] = {
    {four_char_code("NTOE"), kind_to_element_type},
};

} // namespace
} // namespace host

GSErrCode host_op_utility_request(API_AddonToken, UInt32 selector, void* p1, void* p2, void* p3) {
    return host::dispatch_request(std::begin(host::utility_selectors), std::end(host::utility_selectors),
                                  selector, p1, p2, p3);
}
