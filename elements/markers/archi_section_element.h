// Section segments (type 29): the elements of a section or elevation view that stand for a floor-plan
// element the view cuts. The frame; they have no memo.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_section_element final : public Archi_frame_kind<API_SectionSegmentType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_section_element;

    // A new element with the tool defaults.
    Archi_section_element();
    Archi_section_element(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_section_element(const Archi_section_element& other);
    ~Archi_section_element() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
