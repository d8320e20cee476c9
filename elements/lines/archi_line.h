// Lines (type 19), arcs (type 21) and circles (type 22), and the elliptic arcs and ellipses the
// creators make when a record's ratio is not 1. The frames: records, constructors and creators; the
// kinds' own slots come with their sizes and attributes.
#pragma once

#include "elements/archi_frame_kind.h"
#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

namespace Archi_frame {

class Archi_line final : public Archi_frame_kind<API_LineType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_line_element;

    // A new line with the tool defaults.
    Archi_line();
    Archi_line(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_line(const Archi_line& other);
    ~Archi_line() override;

    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_arc : public Archi_frame_kind<API_ArcType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_arc_element;

    // A new arc with the tool defaults.
    Archi_arc();
    Archi_arc(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_arc(const Archi_arc& other);
    ~Archi_arc() override;

    // An Archi_ellipse_arc for a ratio other than 1.
    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_ellipse_arc final : public Archi_arc {
public:
    Archi_ellipse_arc();
    Archi_ellipse_arc(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_ellipse_arc(const Archi_ellipse_arc& other);
    ~Archi_ellipse_arc() override;
};

class Archi_circle : public Archi_frame_kind<API_CircleType, memo_on_store::none> {
public:
    static constexpr UInt32 type = api_circle_element;

    // A new circle with the tool defaults.
    Archi_circle();
    Archi_circle(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_circle(const Archi_circle& other);
    ~Archi_circle() override;

    // An Archi_ellipse for a ratio other than 1.
    static Archi_element* new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection);
};

class Archi_ellipse final : public Archi_circle {
public:
    Archi_ellipse();
    Archi_ellipse(const API_Element& record, Archi_drawing* database, const API_Neig* selection);
    Archi_ellipse(const Archi_ellipse& other);
    ~Archi_ellipse() override;
};

} // namespace Archi_frame
