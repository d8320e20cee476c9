#include "elements/walls/archi_column.h"

namespace Archi_frame {

Archi_column::Archi_column() : Archi_gable_kind(type, tool_defaults) {}
Archi_column::Archi_column(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_gable_kind(record, database, selection) {}
Archi_column::Archi_column(const Archi_column& other) : Archi_memo(), Archi_gable_kind(other) {}
Archi_column::~Archi_column() = default;

Archi_element* Archi_column::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    return new Archi_column(record, database, selection);
}

Archi_beam::Archi_beam() : Archi_gable_kind(type, tool_defaults) {}
Archi_beam::Archi_beam(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_gable_kind(record, database, selection) {}
Archi_beam::Archi_beam(const Archi_beam& other) : Archi_memo(), Archi_gable_kind(other) {}
Archi_beam::~Archi_beam() = default;

Archi_element* Archi_beam::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_beam(record, database, selection);
}

} // namespace Archi_frame
