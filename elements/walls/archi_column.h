// Columns (type 2) and beams (type 3): the frames, with their gables. Their load keeps the gables.
#pragma once

#include "elements/walls/archi_gable_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_column final : public Archi_gable_kind<API_ColumnType, false> {
public:
    static constexpr UInt32 type = api_column_element;

    // A new column with the tool defaults.
    Archi_column();
    Archi_column(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the gables are read from the host again.
    Archi_column(const Archi_column& other);
    ~Archi_column() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_beam final : public Archi_gable_kind<API_BeamType, false> {
public:
    static constexpr UInt32 type = api_beam_element;

    // A new beam with the tool defaults.
    Archi_beam();
    Archi_beam(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    // The record; the gables are read from the host again.
    Archi_beam(const Archi_beam& other);
    ~Archi_beam() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
