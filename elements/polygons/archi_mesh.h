// Meshes (type 10): the frame. Until the mesh memo is written, its store and create hand on the
// caller's memo or else the stored one.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_mesh final : public Archi_frame_kind<API_MeshType, memo_on_store::stored> {
public:
    static constexpr UInt32 type = api_mesh_element;

    // A new element with the tool defaults.
    Archi_mesh();
    Archi_mesh(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_mesh(const Archi_mesh& other);
    ~Archi_mesh() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
