// Lamps (type 7): placed library-part objects with nothing of their own beyond their object part.
// Until the placed-object wrapper is there, the lamp stands on the library-part base: its parameters
// and gables, its record part and the library index inside it.
#pragma once

#include "database/archi_lib_part.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/opening_zone_kinds.h"

namespace Archi_frame {

class Archi_lamp final : public Archi_lib_part {
public:
    static constexpr UInt32 type = api_lamp_element;

    // Parameters and gables are read from the host on first use.
    Archi_lamp(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The same host element; the copy counts as not loaded.
    Archi_lamp(const Archi_lamp& other);
    ~Archi_lamp() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
    // A new, unstored lamp over the tool defaults.
    static Archi_lib_part* new_from_library_part(const API_LibPart& library_part, UInt32 variation);

    // With the lamp's own memo when none is given (else the stored one); false when none can be had,
    // without a database, or when the host refuses.
    bool store(const API_Element* change_record, API_ElementMemo* memo) override;
    bool create(Archi_drawing* database) override;
    bool load() override;

    Int32* library_index_field() override { return &part.library_index; }
    const API_LampType& kind_part() const { return part; }

private:
    API_LampType part{};
};

} // namespace Archi_frame
