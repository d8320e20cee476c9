/*
 * Stores elements in one table per type and finds them by GUID through a hash index or by type and
 * position. The index is a cache that lookups check and rebuild when the tables have changed
 * behind it. Deleted elements keep their place and their GUID: the find functions hide them, while
 * positions, count and the test for a used GUID still include them.
 */
#include "host/project/database_model.h"

#include <cstring>
#include <utility>

#include "platform/acapi/records/element_records.h"

namespace host {

// The GUID's 16 bytes are read as two halves. The shift applies to the whole product, so the
// better mixed upper bits are what the hash table sees.
std::size_t guid_hash::operator()(const GS::Guid& guid) const noexcept {
    UInt64 low = 0, high = 0;
    std::memcpy(&low, &guid, sizeof low);
    std::memcpy(&high, reinterpret_cast<const char*>(&guid) + sizeof low, sizeof high);
    // Generated GUIDs are random already; the mix only spreads hand-written ones that differ in one field.
    return std::size_t((low ^ (high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull >> 7);
}

// If two elements carry the same GUID, emplace keeps the first one met.
void database_model::reindex() const {
    guid_index_.clear();
    indexed_count_ = 0;
    for (const auto& [type, table] : elements) {
        for (std::size_t i = 0; i < table.size(); ++i)
            guid_index_.emplace(table[i].guid, std::pair<UInt32, std::size_t>{type, i});
        indexed_count_ += table.size();
    }
}

// A differing total shows that elements came or went without the index knowing. An unchanged total
// can still hide a moved element or a changed GUID, so a hit is checked against the table and, if
// wrong, looked up once more after a rebuild.
const std::pair<UInt32, std::size_t>* database_model::indexed(const GS::Guid& guid) const {
    std::size_t held = 0;
    for (const auto& [type, table] : elements)
        held += table.size();
    if (held != indexed_count_) reindex();
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = guid_index_.find(guid);
        if (it == guid_index_.end()) return nullptr;
        auto table = elements.find(it->second.first);
        if (table != elements.end() && it->second.second < table->second.size() &&
            table->second[it->second.second].guid == guid)
            return &it->second;
        reindex();
    }
    return nullptr;
}

element_model* database_model::find(const GS::Guid& guid) {
    // Casting const away is allowed because this overload runs on a model that is not const
    // itself.
    return const_cast<element_model*>(std::as_const(*this).find(guid));
}

const element_model* database_model::find(const GS::Guid& guid) const {
    if (guid.IsNull()) return nullptr;
    const auto* place = indexed(guid);
    if (place == nullptr) return nullptr;
    const element_model& element = elements.at(place->first)[place->second];
    return element.deleted ? nullptr : &element;
}

// The index counts from 1 in the order of adding; a deleted element gives null but does not shift
// those after it.
element_model* database_model::find(UInt32 type_code, Int32 index) {
    auto it = elements.find(type_code);
    if (it == elements.end() || index < 1 || std::size_t(index) > it->second.size()) return nullptr;
    element_model& element = it->second[std::size_t(index) - 1];
    return element.deleted ? nullptr : &element;
}

// Deleted elements are counted, so this is also the highest index in use; live_count leaves them
// out.
Int32 database_model::count(UInt32 type_code) const {
    auto it = elements.find(type_code);
    return it == elements.end() ? 0 : Int32(it->second.size());
}

bool database_model::guid_in_use(const GS::Guid& guid) const {
    return indexed(guid) != nullptr;
}

element_model& database_model::add(element_model element) {
    // A given GUID is kept if it is free. The loop can only end through guid_in_use, which also
    // brings the index up to date before the new entry is added.
    while (element.guid.IsNull() || guid_in_use(element.guid))
        element.guid.Generate();
    element.deleted = false;
    const UInt32 type = element.type_code;
    auto& table = elements[type];
    element.index = Int32(table.size()) + 1;
    table.push_back(std::move(element));
    // Index and count grow together with the table, so the next lookup needs no rebuild.
    guid_index_.emplace(table.back().guid, std::pair<UInt32, std::size_t>{type, table.size() - 1});
    ++indexed_count_;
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
