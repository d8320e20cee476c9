// The utility request family's handlers.
#include "platform/acapi/host_table.h"

#include "host/operations/elements.h"

namespace host {

// The type is written even when the kind is unknown: it becomes 0 and the result is
// APIERR_GENERAL.
GSErrCode kind_to_element_type(void* kind, void* type, void*) {
    if (kind == nullptr || type == nullptr) return APIERR_GENERAL;
    const UInt32 element_type = element_type_of_kind(*static_cast<const UInt32*>(kind));
    *static_cast<Int32*>(type) = Int32(element_type);
    return element_type == 0 ? APIERR_GENERAL : NoError;
}

} // namespace host
