#include "elements/polygons/archi_roof.h"

namespace Archi_frame {

Archi_roof::Archi_roof() : Archi_frame_kind(type) {}
Archi_roof::Archi_roof(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_roof::Archi_roof(const Archi_roof& other) = default;
Archi_roof::~Archi_roof() = default;

Archi_element* Archi_roof::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_roof(record, database, selection);
}

} // namespace Archi_frame
