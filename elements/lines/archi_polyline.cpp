#include "elements/lines/archi_polyline.h"

namespace Archi_frame {

Archi_polyline::Archi_polyline() : Archi_frame_kind(type, tool_defaults) {}
Archi_polyline::Archi_polyline(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_polyline::Archi_polyline(const Archi_polyline& other) = default;
Archi_polyline::~Archi_polyline() = default;

Archi_element* Archi_polyline::new_from_record(const API_Element& record, Archi_drawing* database,
                                               const API_Neig* selection) {
    return new Archi_polyline(record, database, selection);
}

Archi_spline::Archi_spline() : Archi_frame_kind(type) {}
Archi_spline::Archi_spline(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_spline::Archi_spline(const Archi_spline& other) = default;
Archi_spline::~Archi_spline() = default;

Archi_element* Archi_spline::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    return new Archi_spline(record, database, selection);
}

} // namespace Archi_frame
