// The library-part creators of the kinds placed from a library part (doors, windows, zones, lamps): a
// new, unstored wrapper over the tool defaults of the kind's type and the variation asked for, naming
// the part's library index in its own record.
#pragma once

#include <cstring>
#include <new>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/library_records.h"

#include "host_calls/element_memo.h"
#include "host_calls/host_calls.h"

#include "database/library/archi_lib_part.h"

namespace Archi_frame {

// Null when the host refuses the defaults.
template <typename Kind, typename Record>
Archi_lib_part* new_placed_part(const API_LibPart& part, UInt32 variation, Int32 Record::*library_index) {
    static_assert(sizeof(Record) <= sizeof(API_Element));
    API_Element record{};
    host_calls::element_memo memo;
    record.header.type_code = Kind::type;
    record.header.variation = variation;
    if (host_element_get_defaults(&record, memo.get()) != NoError) return nullptr;
    record.header.has_memo = 1;
    Record kind;
    std::memcpy(&kind, &record, sizeof kind);
    kind.*library_index = part.index;
    std::memcpy(static_cast<void*>(&record), &kind, sizeof kind);
    return new (std::nothrow) Kind(record, nullptr, nullptr);
}

} // namespace Archi_frame
