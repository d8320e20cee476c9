// Lamps (type 7): placed library-part objects with nothing of their own beyond the object's.
#pragma once

#include "platform/acapi/element_types.h"

#include "database/library/archi_object.h"

namespace Archi_frame {

class Archi_lamp final : public Archi_object {
public:
    static constexpr UInt32 type = api_lamp_element;

    // Parameters and gables are read from the host on first use.
    Archi_lamp(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The same host element; the copy counts as not loaded.
    Archi_lamp(const Archi_lamp& other);
    ~Archi_lamp() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // A new, unstored lamp over the lamp tool's defaults.
    static Archi_lib_part* new_from_library_part(const API_LibPart& library_part, UInt32 variation);
};

} // namespace Archi_frame
