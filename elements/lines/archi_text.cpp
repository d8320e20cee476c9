#include "elements/lines/archi_text.h"

namespace Archi_frame {

Archi_text::Archi_text() : Archi_frame_kind(type, tool_defaults) {}
Archi_text::Archi_text(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_text::Archi_text(const Archi_text& other) = default;
Archi_text::~Archi_text() = default;

Archi_element* Archi_text::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_text(record, database, selection);
}

Archi_label::Archi_label() : Archi_frame_kind(type, tool_defaults) {}
Archi_label::Archi_label(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_label::Archi_label(const Archi_label& other) = default;
Archi_label::~Archi_label() = default;

Archi_element* Archi_label::new_from_record(const API_Element& record, Archi_drawing* database,
                                            const API_Neig* selection) {
    return new Archi_label(record, database, selection);
}

} // namespace Archi_frame
