// Host operations on the selection of the current database, and the host's selection kinds.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"
#include "host/operations/elements.h"
#include "host/operations/function_table.h"

namespace host {
namespace {

// Types whose kind the element types' table leaves open (the beam, and those from 27 on) have kinds
// of their own, 100 above their type code.
constexpr UInt32 late_kind_base = 100;

} // namespace

// A code that is no element type gives 0. A kind from the table wins; only an open one falls back
// to 100 plus the code, so type 27 with no kind in the table gives 127.
UInt32 selection_kind_of(UInt32 type_code) {
    if (!is_element_type(type_code)) return 0;
    if (const UInt32 kind = api_selection_kind_of(type_code); kind != 0) return kind;
    return late_kind_base + type_code;
}

UInt32 element_type_of_kind(UInt32 kind) {
    // Zero is answered before the table is searched, as a row whose kind is left at 0 would
    // otherwise match it.
    if (kind == 0) return 0;
// Each row of the table expands to one comparison, so the first row with this kind decides.
#define ELEMENT_TYPE(code, name, text, selection_kind)                                                       \
    if (kind == selection_kind) return code;
#include "platform/acapi/element_types.def"
    // The kind is turned back into a code and checked by the forward mapping: 127 gives 27, which
    // is accepted only if type 27 maps to 127. A type with a kind of its own in the table is
    // refused here.
    if (kind > late_kind_base && selection_kind_of(kind - late_kind_base) == kind)
        return kind - late_kind_base;
    return 0;
}

} // namespace host

using namespace host;

GSErrCode host_op_element_select(API_AddonToken, char** neigs, Int32 count, bool add) {
    database_model* database = current_database_model();
    if (database == nullptr) return APIERR_GENERAL;
    auto& selection = database->selection;
    // A null list empties the whole selection, whatever count and add say.
    if (neigs == nullptr) {
        selection.clear();
        return NoError;
    }
    // The handle must hold count whole records, or the copying below would read past its end. With
    // a count of 0 its contents are not looked at.
    if (count < 0 || (count > 0 && (*neigs == nullptr ||
                                    BMGetHandleSize(neigs) < GSSize(count) * GSSize(sizeof(API_Neig)))))
        return APIERR_GENERAL;
    // All GUIDs are resolved before the selection is touched, so one bad GUID leaves it as it was.
    std::vector<GS::Guid> listed;
    for (Int32 i = 0; i < count; ++i) {
        API_Neig neig;
        std::memcpy(&neig, *neigs + std::size_t(i) * sizeof neig, sizeof neig);
        const element_model* element = database->find(to_gs_guid(neig.guid));
        if (element == nullptr) return APIERR_BADID;
        listed.push_back(element->guid);
    }
    for (const GS::Guid& guid : listed) {
        // Adding an element already selected, or removing one that is not, changes nothing; a GUID
        // listed twice is therefore harmless.
        auto it = std::find(selection.begin(), selection.end(), guid);
        if (add && it == selection.end()) selection.push_back(guid);
        if (!add && it != selection.end()) selection.erase(it);
    }
    return NoError;
}

GSErrCode host_op_selection_get(API_AddonToken, void* info96, char*** neigs) {
    if (info96 == nullptr || neigs == nullptr) return APIERR_GENERAL;
    auto& info = *static_cast<API_SelectionInfo*>(info96);
    // Both results are cleared first, so every later error return leaves an empty info and a null
    // handle.
    info = API_SelectionInfo{};
    *neigs = nullptr;
    database_model* database = current_database_model();
    if (database == nullptr) return APIERR_GENERAL;
    std::vector<API_Neig> records;
    for (const GS::Guid& guid : database->selection) {
        const element_model* element = database->find(guid);
        // A selected GUID that no longer finds a live element is skipped, so the element count can
        // be smaller than the selection.
        if (element == nullptr) continue;
        API_Neig neig{};
        neig.kind = selection_kind_of(element->type_code);
        neig.guid = to_api_guid(element->guid);
        neig.sub_index = 1;
        records.push_back(neig);
    }
    if (records.empty()) return APIERR_NOSEL;
    GSHandle handle = BMAllocateHandle(GSSize(records.size() * sizeof(API_Neig)), 0, 0);
    if (handle == nullptr) return ErrMemoryFull;
    std::memcpy(*handle, records.data(), records.size() * sizeof(API_Neig));
    info.type_id = api_selection_elements;
    info.element_count = Int32(records.size());
    *neigs = handle;
    return NoError;
}
