// Element links of the current database, and the record of an element as it was before the user's
// edit that the element event being posted reports.
#include <algorithm>
#include <cstring>

#include "platform/acapi/records/api_guid.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"
#include "host/operations/elements.h"
#include "host/operations/function_table.h"

namespace {

// Looks in the current database only. Deleted elements can remain there with a flag, so being
// found is not enough; a null GUID, an unknown one and a deleted element all give null.
host::element_model* live_element(const void* guid) {
    host::database_model* database = host::current_database_model();
    if (database == nullptr || guid == nullptr) return nullptr;
    host::element_model* element = database->find(to_gs_guid(*static_cast<const API_Guid*>(guid)));
    return element != nullptr && !element->deleted ? element : nullptr;
}

} // namespace

// The link is stored one way, on `from`. Linking the same pair again succeeds without a second
// entry, and an element cannot be linked to itself.
GSErrCode host_op_element_link(API_AddonToken, const void* from_guid, const void* to_guid, UInt32) {
    host::element_model* from = live_element(from_guid);
    host::element_model* to = live_element(to_guid);
    if (from == nullptr || to == nullptr || from == to) return APIERR_BADID;
    if (std::find(from->links.begin(), from->links.end(), to->guid) == from->links.end())
        from->links.push_back(to->guid);
    return NoError;
}

GSErrCode host_op_element_get_links(API_AddonToken, const void* guid, char*** guids, Int32* count) {
    if (guids == nullptr || count == nullptr) return APIERR_GENERAL;
    *guids = nullptr;
    *count = 0;
    const host::element_model* element = live_element(guid);
    if (element == nullptr) return APIERR_BADID;
    // Links to elements that were deleted since are not handed out.
    const host::database_model* database = host::current_database_model();
    // live_element found the element through this same database, so the pointer is not null here.
    std::vector<API_Guid> live;
    for (const GS::Guid& linked : element->links) {
        const host::element_model* other = database->find(linked);
        if (other != nullptr && !other->deleted) live.push_back(to_api_guid(linked));
    }
    // No live link is a success with a null handle and count 0, so callers must look at the count
    // before using the handle.
    if (live.empty()) return NoError;
    GSHandle handle = BMAllocateHandle(GSSize(live.size() * sizeof(API_Guid)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return ErrMemoryFull;
    std::memcpy(*handle, live.data(), live.size() * sizeof(API_Guid));
    *guids = handle;
    *count = Int32(live.size());
    return NoError;
}

// The caller names the element by the GUID in the record's header. It is answered only while a
// state from before an edit is held, and only for that one element.
GSErrCode host_op_get_element_before_edit(API_AddonToken, void* element2768) {
    if (element2768 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Element*>(element2768);
    const auto& before = host::state().element_before_edit;
    // Tests that a held state exists before reading its GUID; the comparison must also precede
    // fill_record, which writes into the record that carries the key.
    if (!before || to_gs_guid(record.header.guid) != before->guid) return APIERR_GENERAL;
    host::fill_record(*before, record);
    return NoError;
}
