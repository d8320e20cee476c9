#include "elements/groups/archi_group.h"

namespace Archi_frame {

Archi_group_type::Archi_group_type() : Archi_frame_kind(type) {}
Archi_group_type::Archi_group_type(const API_Element& record, Archi_drawing* database,
                                   const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_group_type::Archi_group_type(const Archi_group_type& other) = default;
Archi_group_type::~Archi_group_type() = default;

Archi_element* Archi_group_type::new_from_record(const API_Element& record, Archi_drawing* database,
                                                 const API_Neig* selection) {
    return new Archi_group_type(record, database, selection);
}

Archi_hotspot::Archi_hotspot() : Archi_frame_kind(type, tool_defaults) {}
Archi_hotspot::Archi_hotspot(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_hotspot::Archi_hotspot(const Archi_hotspot& other) = default;
Archi_hotspot::~Archi_hotspot() = default;

Archi_element* Archi_hotspot::new_from_record(const API_Element& record, Archi_drawing* database,
                                              const API_Neig* selection) {
    return new Archi_hotspot(record, database, selection);
}

Archi_camera::Archi_camera() : Archi_frame_kind(type) {}
Archi_camera::Archi_camera(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_camera::Archi_camera(const Archi_camera& other) = default;
Archi_camera::~Archi_camera() = default;

Archi_element* Archi_camera::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    return new Archi_camera(record, database, selection);
}

} // namespace Archi_frame
