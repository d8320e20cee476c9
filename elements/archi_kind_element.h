// The frame every element wrapper is built on: the element root plus a byte copy of its kind's part of
// the host element record (the record's first bytes, header included, as platform/acapi/records/
// element_kinds.h declares them). The root's header is the one that counts; the copy inside the part is
// refreshed only when the record goes to the host or comes back from it.
//
// The three record steps the kinds' store, create and load slots are made of live here; which memo a
// kind hands over is the kind's own business (memo_pattern.h for the kinds that build theirs).
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/acapi/records/element_records.h"

#include "database/attributes/archi_attribute.h"
#include "database/elements/archi_element.h"

namespace Archi_frame {

class Archi_drawing;

// An attribute field holds the attribute's index times its sign (-1 for a composite), cut to 16 bits; a
// test compares the 32-bit product with the sign-extended field, so a negative fill field names a
// composite and only a composite can match it.
inline bool field_holds(Int16 field, const Archi_attribute& attribute) {
    return Int32(field) == Int32(attribute.get_index()) * Int32(attribute.index_sign());
}
inline Int16 field_value(const Archi_attribute& attribute) {
    return attribute.signed_index();
}

// The attribute of that index and type in the application's attribute cache, which owns it; null when
// there is none (or no environment).
Archi_attribute* cached_attribute(Int16 index, UInt32 type_code);

// A record text: at most 15 characters and a NUL in a 16-byte field.
std::string record_text_of(const char (&field)[16]);
void put_record_text(char (&field)[16], const std::string& text);

// Asks a new-element constructor for the host's tool defaults of its type.
struct tool_defaults_t {
    explicit tool_defaults_t() = default;
};
inline constexpr tool_defaults_t tool_defaults{};

template <typename Record, typename Base = Archi_element> class Archi_kind_element : public Base {
    static_assert(std::is_standard_layout_v<Record> && std::is_trivially_copyable_v<Record>);
    static_assert(offsetof(Record, header) == 0);
    static_assert(sizeof(Record) > sizeof(API_Elem_Head) && sizeof(Record) <= sizeof(API_Element));

public:
    static constexpr std::size_t part_size = sizeof(Record);

    // The kind part as last read or written.
    const Record& kind_part() const { return part; }

protected:
    // A new element of the type; the part stays zeroed.
    explicit Archi_kind_element(UInt32 type_code) : Base(type_code) {}
    // A new element with the tool defaults of the type (a part zeroed but for the type when the host
    // has none); the defaults' header becomes the element's.
    Archi_kind_element(UInt32 type_code, tool_defaults_t) : Base(type_code) {
        API_Element record;
        this->get_default_record(record, type_code);
        take_part(record);
    }
    // An element read from the host.
    Archi_kind_element(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
        : Base(record.header, database, selection) {
        take_part(record);
    }
    Archi_kind_element(const Archi_kind_element&) = default;
    Archi_kind_element& operator=(const Archi_kind_element&) = default;
    ~Archi_kind_element() override = default;

    // A record holding the part in its first bytes, the rest zero.
    API_Element part_record() const {
        API_Element record{};
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        return record;
    }
    void take_part(const API_Element& record) { std::memcpy(&part, &record, sizeof part); }

    // Stores the part through the element root with `memo` (may be null) and takes the record back:
    // false without a database, and when the host refuses; the wrapper is then as it was. A memo given
    // is announced in the header, so that the database sends it.
    bool store_part(const API_Element* change_record, API_ElementMemo* memo) {
        if (this->get_database() == nullptr) return false;
        const UInt8 had_memo = this->header.has_memo;
        if (memo != nullptr) this->header.has_memo = 1;
        API_Element record = part_record();
        const bool stored = Archi_element::store(record, change_record, memo);
        if (!stored) {
            this->header.has_memo = had_memo;
            return false;
        }
        take_part(record);
        return true;
    }
    // Creates a new host element of the part with `memo` (may be null) through `database` (null: the
    // element's own); false when there is none, and when the host refuses.
    bool create_part(API_ElementMemo* memo, Archi_drawing* database) {
        API_Element record = part_record();
        if (!Archi_element::create(record, memo, database)) return false;
        take_part(record);
        return true;
    }
    // Re-reads the stored record into the part and the header; false, with nothing changed, when the
    // element no longer exists.
    bool load_part() {
        API_Element record;
        if (!this->get_record(record)) return false;
        take_part(record);
        this->set_header(record.header);
        return true;
    }

    Record part{};
};

} // namespace Archi_frame
