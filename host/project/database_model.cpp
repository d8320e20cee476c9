#include "host/project/database_model.h"

#include "platform/acapi/records/element_records.h"

#include <utility>

namespace host {

element_model* database_model::find(const GS::Guid& guid) {
    return const_cast<element_model*>(std::as_const(*this).find(guid));
}

const element_model* database_model::find(const GS::Guid& guid) const {
    if (guid.IsNull()) return nullptr;
    for (const auto& [type, table] : elements)
        for (const auto& element : table)
            if (!element.deleted && element.guid == guid) return &element;
    return nullptr;
}

element_model* database_model::find(UInt32 type_code, Int32 index) {
    auto it = elements.find(type_code);
    if (it == elements.end() || index < 1 || std::size_t(index) > it->second.size()) return nullptr;
    element_model& element = it->second[std::size_t(index) - 1];
    return element.deleted ? nullptr : &element;
}

Int32 database_model::count(UInt32 type_code) const {
    auto it = elements.find(type_code);
    return it == elements.end() ? 0 : Int32(it->second.size());
}

bool database_model::guid_in_use(const GS::Guid& guid) const {
    for (const auto& [type, table] : elements)
        for (const auto& element : table)
            if (element.guid == guid) return true;
    return false;
}

element_model& database_model::add(element_model element) {
    while (element.guid.IsNull() || guid_in_use(element.guid))
        element.guid.Generate();
    element.deleted = false;
    auto& table = elements[element.type_code];
    element.index = Int32(table.size()) + 1;
    table.push_back(std::move(element));
    return table.back();
}

Int32 database_model::live_count() const {
    Int32 n = 0;
    for (const auto& [type, table] : elements)
        for (const auto& element : table)
            n += !element.deleted;
    return n;
}

bool is_element_type(UInt32 type_code) {
    return type_code >= api_first_element_type && type_code <= api_last_element_type;
}

} // namespace host
