#include "elements/markers/archi_section_element.h"

namespace Archi_frame {

Archi_section_element::Archi_section_element() : Archi_frame_kind(type, tool_defaults) {}
Archi_section_element::Archi_section_element(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_section_element::Archi_section_element(const Archi_section_element& other) = default;
Archi_section_element::~Archi_section_element() = default;

Archi_element* Archi_section_element::new_from_record(const API_Element& record, Archi_drawing* database,
                                                      const API_Neig* selection) {
    return new Archi_section_element(record, database, selection);
}

} // namespace Archi_frame
