// Host operations on the project's attributes: reading one by index or name, creating and changing one,
// and handing out a layer combination's layer states or a composite's fills as an attribute memo.
#include <algorithm>
#include <cstring>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"

namespace host {
namespace {

// Types 1 to 14, as the project file allows them.
bool is_attribute_type(UInt32 type_code) {
    return type_code >= 1 && type_code <= 14;
}

// Stops at the field's size, so a name that fills the field without a terminator is not read past
// its end.
std::string name_of(const API_AttributeHeader& header) {
    return std::string(header.name, strnlen(header.name, sizeof header.name));
}

// Null when the project stores no states for the combination, which count_of and fill_layer_states
// treat as an empty list. The result points into the project and is no copy.
const std::vector<layer_state_model>* states_of(Int16 combination_index) {
    const auto& all = state().project.layer_combination_states;
    auto it = all.find(combination_index);
    return it == all.end() ? nullptr : &it->second;
}

const std::vector<composite_fill_model>* fills_of(Int16 composite_index) {
    const auto& all = state().project.composite_fills;
    auto it = all.find(composite_index);
    return it == all.end() ? nullptr : &it->second;
}

// Null counts as 0. Sizes above 32767 are capped, because the plain narrowing to the record's
// 16-bit count could come out negative.
template <typename Records> Int16 count_of(const Records* records) {
    return Int16(records == nullptr ? 0 : std::min<std::size_t>(records->size(), INT16_MAX));
}

// Rebuilds the whole record, so nothing the caller left in it survives; a lookup by the record's
// index or name must be done before this call.
void fill(const attribute_model& attribute, UInt32 type_code, API_Attribute& record) {
    std::memset(&record, 0, sizeof record);
    record.header.type_code = type_code;
    record.header.index = attribute.index;
    record.header.flags = attribute.flags;
    // One byte less than the field: a longer name is cut, and the zero left by the memset ends it.
    std::strncpy(record.header.name, attribute.name.c_str(), sizeof record.header.name - 1);
    record.header.guid = to_api_guid(attribute.guid);
    // A shorter stored part leaves the remaining bytes zero, and a longer one is cut to the field.
    if (!attribute.type_part.empty())
        std::memcpy(record.type_part, attribute.type_part.data(),
                    std::min(attribute.type_part.size(), sizeof record.type_part));
    // The counts always tell the entries the memo hands out, whatever an earlier change wrote there.
    if (type_code == api_layer_comb_attribute) {
        // The record is copied into its typed form and back instead of being cast, which avoids
        // aliasing trouble. The typed record must not be larger than API_Attribute, as its size
        // governs both copies.
        API_LayerCombRecord combination;
        std::memcpy(&combination, &record, sizeof combination);
        combination.layer_count = count_of(states_of(attribute.index));
        std::memcpy(&record, &combination, sizeof combination);
    } else if (type_code == api_composite_attribute) {
        API_CompositeRecord composite;
        std::memcpy(&composite, &record, sizeof composite);
        composite.fill_count = count_of(fills_of(attribute.index));
        std::memcpy(&record, &composite, sizeof composite);
    }
}

// 0 when the type has no attributes, so the first one created gets index 1. With indexes 1, 2 and
// 5 the answer is 5, not the number of attributes.
Int16 highest_index(UInt32 type_code) {
    Int16 highest = 0;
    auto& table = state().project.attributes;
    auto it = table.find(type_code);
    if (it == table.end()) return 0;
    for (const attribute_model& attribute : it->second)
        highest = std::max(highest, attribute.index);
    return highest;
}

GSErrCode fill_layer_states(Int16 index, API_AttributeMemo& memo) {
    const auto* states = states_of(index);
    const std::size_t count = states == nullptr ? 0 : states->size();
    // A combination without states still gets a handle requested, of size 0, instead of a null
    // field reported as success.
    GSHandle handle = BMAllocateHandle(GSSize(count * sizeof(API_LayerStateEntry)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return ErrMemoryFull;
    for (std::size_t i = 0; i < count; ++i) {
        API_LayerStateEntry entry{};
        entry.layer_index = UInt16((*states)[i].layer_index);
        entry.flags = UInt16((*states)[i].flags);
        std::memcpy(*handle + i * sizeof entry, &entry, sizeof entry);
    }
    // Set only after the entries are in place. Nothing here keeps or frees the handle afterwards;
    // it goes out with the memo.
    memo.layer_states = handle;
    return NoError;
}

GSErrCode fill_composite_fills(Int16 index, API_AttributeMemo& memo) {
    const auto* fills = fills_of(index);
    // Uses the same capped count that fill() writes to fill_count, so the record and the memo
    // agree on the number of fills.
    const std::size_t count = std::size_t(count_of(fills));
    GSHandle handle = BMAllocateHandle(GSSize(count * sizeof(API_CompositeFillRecord)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return ErrMemoryFull;
    for (std::size_t i = 0; i < count; ++i) {
        API_CompositeFillRecord record{};
        record.flags = (*fills)[i].flags;
        record.thickness = (*fills)[i].thickness;
        std::memcpy(*handle + i * sizeof record, &record, sizeof record);
    }
    memo.composite_fills = handle;
    return NoError;
}

} // namespace
} // namespace host

GSErrCode host_op_attribute_get(API_AddonToken, void* attribute968) {
    if (attribute968 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Attribute*>(attribute968);
    const UInt32 type = record.header.type_code;
    // Ends the caller's name in place, because the lookup by name below takes the field as a plain
    // C string.
    record.header.name[sizeof record.header.name - 1] = 0;
    // A nonzero index decides alone and the name is then ignored; the name counts only when the
    // index is 0.
    host::attribute_model* attribute =
        record.header.index != 0 ? host::state().project.find_attribute(type, record.header.index)
                                 : host::state().project.find_attribute_named(type, record.header.name);
    if (attribute == nullptr) return APIERR_GENERAL;
    host::fill(*attribute, type, record);
    return NoError;
}

// Type and index only locate the attribute, and the GUID in the record is not looked at. The type
// part is replaced at its full size, so a caller who wants to change one field should start from
// the record that host_op_attribute_get filled.
GSErrCode host_op_attribute_modify(API_AddonToken, void* attribute968, void*) {
    if (attribute968 == nullptr) return APIERR_GENERAL;
    const auto& record = *static_cast<const API_Attribute*>(attribute968);
    host::attribute_model* attribute =
        host::state().project.find_attribute(record.header.type_code, record.header.index);
    if (attribute == nullptr) return APIERR_GENERAL;
    attribute->flags = record.header.flags;
    attribute->name = host::name_of(record.header);
    attribute->type_part.assign(record.type_part, record.type_part + sizeof record.type_part);
    return NoError;
}

// Answers the highest index rather than the number of attributes, so a caller can run from 1 to
// this value and skip the indexes that find nothing.
GSErrCode host_op_attribute_get_count(API_AddonToken, UInt32 type_code, Int16* count) {
    if (count == nullptr) return APIERR_GENERAL;
    *count = host::highest_index(type_code);
    return NoError;
}

// The new attribute takes the index after the highest in use and a new GUID; an empty name, a name the
// type already has, or a full table is refused.
GSErrCode host_op_attribute_create(API_AddonToken, void* attribute968, void*) {
    if (attribute968 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Attribute*>(attribute968);
    const UInt32 type = record.header.type_code;
    // Tested before anything is stored, since attributes[type] further down would add a list for
    // an unknown type.
    if (!host::is_attribute_type(type)) return APIERR_GENERAL;
    const std::string name = host::name_of(record.header);
    if (name.empty() || host::state().project.find_attribute_named(type, name) != nullptr)
        return APIERR_GENERAL;
    const Int16 highest = host::highest_index(type);
    // Gaps are not reused: once index 32767 is taken the type is full, even if lower indexes are
    // free. Without this test the + 1 below would leave the Int16 range.
    if (highest == INT16_MAX) return APIERR_GENERAL;

    host::attribute_model attribute;
    attribute.index = Int16(highest + 1);
    attribute.flags = record.header.flags;
    attribute.name = name;
    attribute.guid.Generate();
    attribute.type_part.assign(record.type_part, record.type_part + sizeof record.type_part);
    host::state().project.attributes[type].push_back(attribute);

    // Hands the new identity back in the caller's record, so the attribute can be addressed at
    // once without a lookup by name.
    record.header.index = attribute.index;
    record.header.guid = to_api_guid(attribute.guid);
    return NoError;
}

// Only layer combinations (one entry per layer state) and composites (one record per fill) carry memo
// data here.
GSErrCode host_op_attribute_get_memo(API_AddonToken, UInt32 type_code, Int16 index, void* memo200) {
    if (memo200 == nullptr) return APIERR_GENERAL;
    auto& memo = *static_cast<API_AttributeMemo*>(memo200);
    // Cleared ahead of the other tests, so a refused call leaves no stale handles in the memo for
    // the caller to release.
    std::memset(&memo, 0, sizeof memo);
    if (type_code != api_layer_comb_attribute && type_code != api_composite_attribute) return APIERR_GENERAL;
    if (host::state().project.find_attribute(type_code, index) == nullptr) return APIERR_GENERAL;
    if (type_code == api_composite_attribute) return host::fill_composite_fills(index, memo);
    return host::fill_layer_states(index, memo);
}

GSErrCode host_op_dispose_attribute_defs(API_AddonToken, void* definitions) {
    if (definitions == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_AttributeDefs*>(definitions);
    // Bound by reference, so BMKillHandle receives the address of the record's own field and not
    // that of a loop copy.
    for (char**& handle : record.handles)
        BMKillHandle(&handle);
    return NoError;
}
