// Polylines (type 20) and splines (type 23): the frames. Until their memo mixins are written, their
// store and create hand on the caller's memo or else the stored one.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_polyline final : public Archi_frame_kind<API_PolyLineType, memo_on_store::stored> {
public:
    static constexpr UInt32 type = api_polyline_element;

    // A new element with the tool defaults.
    Archi_polyline();
    Archi_polyline(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_polyline(const Archi_polyline& other);
    ~Archi_polyline() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_spline final : public Archi_frame_kind<API_SplineType, memo_on_store::stored> {
public:
    static constexpr UInt32 type = api_spline_element;

    // A new element; the part stays zeroed.
    Archi_spline();
    Archi_spline(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_spline(const Archi_spline& other);
    ~Archi_spline() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

} // namespace Archi_frame
