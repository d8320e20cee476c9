#include "elements/lines/archi_dimension.h"

namespace Archi_frame {

Archi_dimension_base::Archi_dimension_base(UInt32 type_code) : Archi_element(type_code) {}
Archi_dimension_base::Archi_dimension_base(const API_Elem_Head& header, Archi_drawing* database,
                                           const API_Neig* selection)
    : Archi_element(header, database, selection) {}
Archi_dimension_base::Archi_dimension_base(const Archi_dimension_base& other) = default;
Archi_dimension_base::~Archi_dimension_base() = default;

Archi_dimension::Archi_dimension() : Archi_frame_kind(type, tool_defaults) {}
Archi_dimension::Archi_dimension(const API_Element& record, Archi_drawing* database,
                                 const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_dimension::Archi_dimension(const Archi_dimension& other) = default;
Archi_dimension::~Archi_dimension() = default;

Archi_element* Archi_dimension::new_from_record(const API_Element& record, Archi_drawing* database,
                                                const API_Neig* selection) {
    return new Archi_dimension(record, database, selection);
}

Archi_dimension_radial::Archi_dimension_radial() : Archi_frame_kind(type) {}
Archi_dimension_radial::Archi_dimension_radial(const API_Element& record, Archi_drawing* database,
                                               const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_dimension_radial::Archi_dimension_radial(const Archi_dimension_radial& other) = default;
Archi_dimension_radial::~Archi_dimension_radial() = default;

Archi_element* Archi_dimension_radial::new_from_record(const API_Element& record, Archi_drawing* database,
                                                       const API_Neig* selection) {
    return new Archi_dimension_radial(record, database, selection);
}

Archi_dimension_level::Archi_dimension_level() : Archi_frame_kind(type) {}
Archi_dimension_level::Archi_dimension_level(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_dimension_level::Archi_dimension_level(const Archi_dimension_level& other) = default;
Archi_dimension_level::~Archi_dimension_level() = default;

Archi_element* Archi_dimension_level::new_from_record(const API_Element& record, Archi_drawing* database,
                                                      const API_Neig* selection) {
    return new Archi_dimension_level(record, database, selection);
}

Archi_dimension_angle::Archi_dimension_angle() : Archi_frame_kind(type) {}
Archi_dimension_angle::Archi_dimension_angle(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_dimension_angle::Archi_dimension_angle(const Archi_dimension_angle& other) = default;
Archi_dimension_angle::~Archi_dimension_angle() = default;

Archi_element* Archi_dimension_angle::new_from_record(const API_Element& record, Archi_drawing* database,
                                                      const API_Neig* selection) {
    return new Archi_dimension_angle(record, database, selection);
}

} // namespace Archi_frame
