// The common frame of the attribute wrappers: each holds a copy of its kind's part of the host's
// 968-byte attribute record (the first bytes, header included) and writes it back through the
// attribute database. The base's header is the one that counts: it carries the index after a store,
// while the header inside the copy stays as it was read.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>

#include "platform/acapi/records/attribute_record.h"
#include "platform/gsroot/gs_types.h"

#include "database/attributes/archi_attribute.h"
#include "database/library/archi_specification.h"

namespace Archi_frame {

template <typename Kind, typename Record, UInt32 TypeCode>
class Archi_attribute_kind : public Archi_attribute {
    static_assert(sizeof(Record) <= sizeof(API_Attribute));
    static_assert(offsetof(Record, header) == 0);

public:
    static constexpr UInt32 type = TypeCode;

    // A new attribute: no index, no database; the record copy zeroed but for the type code.
    Archi_attribute_kind() : Archi_attribute(TypeCode) { kind_record.header.type_code = TypeCode; }
    // The header and the first sizeof(Record) bytes of the record; `database` may be null.
    Archi_attribute_kind(const API_Attribute& record, Archi_specification* database)
        : Archi_attribute(record, database) {
        std::memcpy(&kind_record, &record, sizeof kind_record);
    }

    // The registry's creator; null when no memory can be had.
    static Archi_attribute* new_from_record(const API_Attribute& record, Archi_specification* database) {
        return new (std::nothrow) Kind(record, database);
    }

    // The record copy, then the base header over it, stored through `database`. Only a write the host
    // took gives the base header the host's answer (a new attribute its index) and clears `modified`;
    // the copy is never updated. False, the wrapper unchanged, when the host refuses.
    bool store(Archi_specification& database) override {
        API_Attribute full_data{};
        std::memcpy(&full_data, &kind_record, sizeof kind_record);
        full_data.header = header;
        if (!database.store(full_data, nullptr)) return false;
        header = full_data.header;
        modified = false;
        return true;
    }
    // Null when no memory can be had.
    Archi_attribute* clone() const override {
        return new (std::nothrow) Kind(static_cast<const Kind&>(*this));
    }
    // Nothing is re-read, so there is nothing to take over: answers false and changes nothing (an
    // unread record would only wipe the header).
    bool refresh() override { return false; }

    const Record& record() const { return kind_record; }

protected:
    Record kind_record{};
};

} // namespace Archi_frame
