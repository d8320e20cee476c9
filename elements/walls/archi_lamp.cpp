/*
 * Makes lamps from a host record or from a library part; their other behaviour comes from the
 * placed object they derive from.
 */
#include "elements/walls/archi_lamp.h"

#include <new>

#include "platform/acapi/records/element_kind_records.h"

#include "elements/walls/lib_part_creation.h"

namespace Archi_frame {

Archi_lamp::Archi_lamp(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_object(record, database, selection) {}

// The memo base starts afresh, so the copy doesn't take over loaded data.
Archi_lamp::Archi_lamp(const Archi_lamp& other) : Archi_memo(), Archi_object(other) {}

Archi_lamp::~Archi_lamp() = default;

Archi_element* Archi_lamp::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    // Null when memory runs out.
    return new (std::nothrow) Archi_lamp(record, database, selection);
}

Archi_lib_part* Archi_lamp::new_from_library_part(const API_LibPart& library_part, UInt32 variation) {
    return new_placed_part<Archi_lamp>(library_part, variation, &API_ObjectRecord::library_index);
}

} // namespace Archi_frame
