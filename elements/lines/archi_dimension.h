// Dimensions: linear (type 11), radial (12), level (13) and angle (14), on their shared abstract base.
// The frames. Until the dimension memo is written, a linear dimension's store and create hand on the
// caller's memo or else the stored one; the other three store without a memo.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_dimension_base : public Archi_element {
public:
    ~Archi_dimension_base() override;

protected:
    explicit Archi_dimension_base(UInt32 type_code);
    Archi_dimension_base(const API_Elem_Head& header, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_base(const Archi_dimension_base& other);
};

class Archi_dimension final
    : public Archi_frame_kind<API_DimensionType, memo_on_store::stored, Archi_dimension_base> {
public:
    static constexpr UInt32 type = api_dimension_element;

    // A new dimension with the tool defaults.
    Archi_dimension();
    Archi_dimension(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension(const Archi_dimension& other);
    ~Archi_dimension() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_dimension_radial final
    : public Archi_frame_kind<API_RadialDimensionType, memo_on_store::none, Archi_dimension_base> {
public:
    static constexpr UInt32 type = api_radial_dimension_element;

    // A new dimension; the part stays zeroed.
    Archi_dimension_radial();
    Archi_dimension_radial(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_radial(const Archi_dimension_radial& other);
    ~Archi_dimension_radial() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_dimension_level final
    : public Archi_frame_kind<API_LevelDimensionType, memo_on_store::none, Archi_dimension_base> {
public:
    static constexpr UInt32 type = api_level_dimension_element;

    // A new dimension; the part stays zeroed.
    Archi_dimension_level();
    Archi_dimension_level(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_level(const Archi_dimension_level& other);
    ~Archi_dimension_level() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_dimension_angle final
    : public Archi_frame_kind<API_AngleDimensionType, memo_on_store::none, Archi_dimension_base> {
public:
    static constexpr UInt32 type = api_angle_dimension_element;

    // A new dimension; the part stays zeroed.
    Archi_dimension_angle();
    Archi_dimension_angle(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_dimension_angle(const Archi_dimension_angle& other);
    ~Archi_dimension_angle() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
