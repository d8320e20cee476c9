#include "elements/walls/archi_lamp.h"

#include "elements/memo_pattern.h"
#include "elements/walls/lib_part_creation.h"
#include "platform/acapi/records/element_kind_records.h"

#include <cstring>
#include <new>

namespace Archi_frame {

Archi_lamp::Archi_lamp(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_lib_part(record, api_kind_part<API_LampType>(record).library_index, database, selection) {
    std::memcpy(&part, &record, sizeof part);
}

Archi_lamp::Archi_lamp(const Archi_lamp& other) : Archi_memo(), Archi_lib_part(other), part(other.part) {}

Archi_lamp::~Archi_lamp() = default;

Archi_element* Archi_lamp::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new (std::nothrow) Archi_lamp(record, database, selection);
}

Archi_lib_part* Archi_lamp::new_from_library_part(const API_LibPart& library_part, UInt32 variation) {
    return new_placed_part<Archi_lamp>(library_part, variation, &API_LampType::library_index);
}

bool Archi_lamp::store(const API_Element* change_record, API_ElementMemo* memo) {
    if (get_database() == nullptr) return false;
    const memo_pattern::store_memo send(*this, *this, memo);
    if (!send) return false;
    API_Element record{};
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    const UInt8 had_memo = header.has_memo;
    header.has_memo = 1;
    if (!Archi_element::store(record, change_record, send.get())) {
        header.has_memo = had_memo;
        return false;
    }
    std::memcpy(&part, &record, sizeof part);
    return true;
}

bool Archi_lamp::create(Archi_drawing* database) {
    const memo_pattern::store_memo send(*this, *this, nullptr);
    if (!send) return false;
    API_Element record{};
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    if (!Archi_element::create(record, send.get(), database)) return false;
    std::memcpy(&part, &record, sizeof part);
    return true;
}

bool Archi_lamp::load() {
    API_Element record;
    if (!get_record(record)) return false;
    std::memcpy(&part, &record, sizeof part);
    set_header(record.header);
    return true;
}

} // namespace Archi_frame
