// Roofs (type 9): the frame. Until the roof memo is written, its store and create hand on the caller's
// memo or else the stored one.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_roof final : public Archi_frame_kind<API_RoofType, memo_on_store::stored> {
public:
    static constexpr UInt32 type = api_roof_element;

    // A new element; the part stays zeroed.
    Archi_roof();
    Archi_roof(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_roof(const Archi_roof& other);
    ~Archi_roof() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
