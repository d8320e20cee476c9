/*
 * Moves a cursor over the host's attribute tables and turns the records it reads into attribute
 * objects through creators registered by type. first, last, next and previous share step, which
 * tries one index after another and passes from type to type; the find methods share position_at,
 * which also restricts later walks. Both paths end in adopt_current, which takes the type, index
 * and count from the new record. When nothing is found the cursor keeps its place, while
 * attribute_at reads into a record of its own.
 */
#include "database/library/archi_specification.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "host_calls/host_calls.h"

#include "database/attributes/archi_attribute.h"
#include "database/attributes/archi_layer.h"
#include "database/attributes/attribute_creators.h"

namespace Archi_frame {
namespace {

constexpr UInt32 last_attribute_type = api_last_attribute_type;

// Zeroes the record and names the attribute by type and name (index 0), as a search by name asks.
void name_record(API_Attribute& record, const std::string& name, UInt32 type_code) {
    std::memset(&record, 0, sizeof record);
    record.header.type_code = type_code;
    std::memcpy(record.header.name, name.data(),
                std::min<std::size_t>(name.size(), sizeof record.header.name - 1));
}

} // namespace

UInt32 Archi_specification::next_type(UInt32 type_code) {
    return type_code >= last_attribute_type ? 0 : type_code + 1;
}

UInt32 Archi_specification::previous_type(UInt32 type_code) {
    return type_code == 0 ? last_attribute_type : type_code - 1;
}

Archi_specification::Archi_specification(Archi_environment& environment) : Archi_database(&environment) {
    start_walk();
}

Archi_specification::Archi_specification() : Archi_database(nullptr) {
    start_walk();
}

Archi_specification::~Archi_specification() = default;

// Type and count are set before first, since step starts from them. As this runs in the
// constructor, first is this class's own even when a derived object is being made.
void Archi_specification::start_walk() {
    attribute_creator_registry::fill();
    current_type_ = 1;
    type_restriction_ = 0;
    type_count_ = host_count(current_type_);
    first();
}

Int16 Archi_specification::host_count(UInt32 type_code) {
    Int16 count = 0;
    if (host_attribute_get_count(type_code, &count) != NoError) return 0;
    return count;
}

UInt32 Archi_specification::resolve_type(UInt32 type_code) const {
    if (type_code != 0) return type_code;
    return type_restriction_ != 0 ? type_restriction_ : current_type_;
}

bool Archi_specification::read_at(API_Attribute& record, Int16 index, UInt32 type_code, bool unrestricted) {
    std::memset(&record, 0, sizeof record);
    record.header.type_code = type_code;
    record.header.index = index;
    if (!unrestricted && type_restriction_ != 0 && type_code != type_restriction_) return false;
    // Index 0 would ask the host for an attribute by (empty) name.
    if (index < 1) return false;
    return host_attribute_get(&record) == NoError;
}

void Archi_specification::adopt_current() {
    current_type_ = current_record_.header.type_code;
    current_index_ = UInt32(Int32(current_record_.header.index));
    type_count_ = host_count(current_type_);
}

// Works on local copies, so a failed walk changes nothing. Forwards from index 2 of 2 in type 1,
// index 3 passes the count and the walk goes on at index 1 of type 2; if that type is empty the
// read fails and the next round passes to type 3.
bool Archi_specification::step(Int32 start, bool forward) {
    UInt32 type = current_type_;
    Int32 count = type_count_;
    Int32 index = start;
    API_Attribute record;
    for (;;) {
        if (forward) {
            if (++index > count) {
                if (type_restriction_ != 0) return false;
                index = 1;
                type = next_type(type);
            }
        } else if (--index < 1) {
            if (type_restriction_ != 0) return false;
            type = previous_type(type);
            // An empty type gives index 0, which read_at refuses; the next round then steps to the
            // type before it.
            index = type == 0 ? 0 : host_count(type);
        }
        if (type == 0) return false;
        count = host_count(type);
        if (index > INT16_MAX || !read_at(record, Int16(index), type, false)) continue;
        current_record_ = record;
        adopt_current();
        return true;
    }
}

bool Archi_specification::first() {
    // Index 0 belongs to the current type, not to type 1, so start_walk and restrict_to_type set
    // current_type_ before they call this.
    return step(0, true);
}

bool Archi_specification::last() {
    return step(Int32(type_count_) + 1, false);
}

bool Archi_specification::next() {
    return step(Int32(current_index_), true);
}

bool Archi_specification::previous() {
    return step(Int32(current_index_), false);
}

bool Archi_specification::find_by_name_into(std::string name, UInt32 type_code, API_Attribute& record) {
    const UInt32 type = type_code != 0 ? type_code : type_restriction_;
    if (type == 0) return false;
    name_record(record, name, type);
    return position_at(record);
}

bool Archi_specification::find_by_name(std::string name, UInt32 type_code) {
    API_Attribute record;
    return find_by_name_into(std::move(name), type_code, record);
}

bool Archi_specification::find_by_index(UInt16 index, UInt32 type_code) {
    const UInt32 type = resolve_type(type_code);
    if (type == 0 || index == 0) return false;
    API_Attribute record{};
    record.header.type_code = type;
    record.header.index = Int16(index);
    return position_at(record);
}

bool Archi_specification::position_at(API_Attribute& record) {
    std::memset(record.type_part, 0, sizeof record.type_part);
    if (host_attribute_get(&record) != NoError) return false;
    current_record_ = record;
    adopt_current();
    // From here next and previous stay within this type; restrict_to_type(0) opens the walk to the
    // other types again.
    type_restriction_ = current_type_;
    return true;
}

Archi_attribute* Archi_specification::attribute_at(Int16 index, UInt32 type_code) {
    const UInt32 type = resolve_type(type_code);
    if (type == 0) return nullptr;
    API_Attribute record;
    if (!read_at(record, index, type, true)) return nullptr;
    attribute_creator creator = attribute_creator_registry::find(record.header.type_code);
    return creator == nullptr ? nullptr : creator(record, this);
}

Archi_attribute* Archi_specification::current_attribute() {
    if (current_index_ == 0 && !first()) return nullptr;
    attribute_creator creator;
    // In a walk restricted to a type without a creator this runs to the type's last readable
    // attribute, stays there and answers null.
    while ((creator = attribute_creator_registry::find(current_record_.header.type_code)) == nullptr)
        if (!next()) return nullptr;
    return creator(current_record_, this);
}

bool Archi_specification::store(API_Attribute& record, API_AttributeDefs* definitions) {
    const GSErrCode answer = record.header.index != 0 ? host_attribute_modify(&record, definitions)
                                                      : host_attribute_create(&record, definitions);
    return answer == NoError;
}

bool Archi_specification::restrict_to_type(UInt32 type_code) {
    // The restriction takes hold before the count is known, so it stays in force after a false
    // answer, while the record and index are still those of the earlier attribute.
    type_restriction_ = type_code;
    current_type_ = type_code != 0 ? type_code : 1;
    Int16 count = 0;
    const bool counted = host_attribute_get_count(current_type_, &count) == NoError;
    type_count_ = counted ? count : 0;
    if (!counted || count < 1) return false;
    return first();
}

bool Archi_specification::read(API_Attribute& record) {
    // Index and type are passed by value, so they survive read_at zeroing the very record they
    // come from.
    return read_at(record, record.header.index, record.header.type_code, true);
}

bool Archi_specification::show_layer(Archi_layer& layer) {
    return layer.show(*this);
}

bool Archi_specification::show_and_unlock_layer(Archi_layer& layer) {
    // A refusal by show does not stop the unlocking; only the answer of unlock is returned.
    layer.show(*this);
    return layer.unlock(*this);
}

void Archi_specification::show_layer_at(UInt16 index) {
    std::unique_ptr<Archi_attribute> attribute(attribute_at(Int16(index), api_layer_attribute));
    if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get())) show_layer(*layer);
}

void Archi_specification::show_and_unlock_layer_at(UInt16 index) {
    std::unique_ptr<Archi_attribute> attribute(attribute_at(Int16(index), api_layer_attribute));
    if (auto* layer = dynamic_cast<Archi_layer*>(attribute.get())) show_and_unlock_layer(*layer);
}

// The restriction keeps next among the layers, and next must run before the loop fetches another
// object, or it would get the same layer again. The answer says only that there was a layer to
// begin with; the outcome of store does not enter into it.
bool Archi_specification::reveal_all_layers() {
    if (!restrict_to_type(api_layer_attribute)) return false;
    for (std::unique_ptr<Archi_attribute> attribute(current_attribute()); attribute != nullptr;
         attribute.reset(current_attribute())) {
        if (dynamic_cast<Archi_layer*>(attribute.get()) != nullptr) {
            attribute->set_flags(0);
            attribute->store(*this);
        }
        attribute.reset();
        if (!next()) break;
    }
    return true;
}

} // namespace Archi_frame
