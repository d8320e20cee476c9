// Host operations on the project's attributes: reading one by index or name, and changing one.
#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/ch.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

attribute_model* find_by_name(UInt32 type_code, const char* name) {
    auto& table = state().project.attributes;
    auto it = table.find(type_code);
    if (it == table.end()) return nullptr;
    for (attribute_model& attribute : it->second)
        if (CHCompareTexts(attribute.name.c_str(), name, CHCompareMode::CaseInsensitive) == 0)
            return &attribute;
    return nullptr;
}

void fill(const attribute_model& attribute, UInt32 type_code, API_Attribute& record) {
    std::memset(&record, 0, sizeof record);
    record.header.type_code = type_code;
    record.header.index = attribute.index;
    record.header.flags = attribute.flags;
    std::strncpy(record.header.name, attribute.name.c_str(), sizeof record.header.name - 1);
    record.header.guid = to_api_guid(attribute.guid);
    if (!attribute.type_part.empty())
        std::memcpy(record.type_part, attribute.type_part.data(),
                    std::min(attribute.type_part.size(), sizeof record.type_part));
}

} // namespace
} // namespace host

GSErrCode host_op_attribute_get(API_AddonToken, void* attribute968) {
    if (attribute968 == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_Attribute*>(attribute968);
    const UInt32 type = record.header.type_code;
    record.header.name[sizeof record.header.name - 1] = 0;
    host::attribute_model* attribute = record.header.index != 0
                                           ? host::state().project.find_attribute(type, record.header.index)
                                           : host::find_by_name(type, record.header.name);
    if (attribute == nullptr) return APIERR_GENERAL;
    host::fill(*attribute, type, record);
    return NoError;
}

GSErrCode host_op_attribute_modify(API_AddonToken, void* attribute968, void*) {
    if (attribute968 == nullptr) return APIERR_GENERAL;
    const auto& record = *static_cast<const API_Attribute*>(attribute968);
    host::attribute_model* attribute =
        host::state().project.find_attribute(record.header.type_code, record.header.index);
    if (attribute == nullptr) return APIERR_GENERAL;
    attribute->flags = record.header.flags;
    attribute->name.assign(record.header.name, strnlen(record.header.name, sizeof record.header.name));
    attribute->type_part.assign(record.type_part, record.type_part + sizeof record.type_part);
    return NoError;
}

GSErrCode host_op_attribute_get_count(API_AddonToken, UInt32 type_code, Int16* count) {
    if (count == nullptr) return APIERR_GENERAL;
    *count = 0;
    auto& table = host::state().project.attributes;
    auto it = table.find(type_code);
    if (it == table.end()) return NoError;
    for (const host::attribute_model& attribute : it->second) *count = std::max(*count, attribute.index);
    return NoError;
}
