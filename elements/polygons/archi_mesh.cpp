#include "elements/polygons/archi_mesh.h"

namespace Archi_frame {

Archi_mesh::Archi_mesh() : Archi_frame_kind(type, tool_defaults) {}
Archi_mesh::Archi_mesh(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_mesh::Archi_mesh(const Archi_mesh& other) = default;
Archi_mesh::~Archi_mesh() = default;

Archi_element* Archi_mesh::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_mesh(record, database, selection);
}

} // namespace Archi_frame
