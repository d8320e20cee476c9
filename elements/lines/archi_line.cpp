#include "elements/lines/archi_line.h"

#include <cstring>

namespace Archi_frame {
namespace {

// The part a record's ratio is read from; the record itself is the host's 2768 bytes.
template <typename Record> double ratio_of(const API_Element& record) {
    Record part;
    std::memcpy(&part, &record, sizeof part);
    return part.ratio;
}

} // namespace

Archi_line::Archi_line() : Archi_frame_kind(type, tool_defaults) {}
Archi_line::Archi_line(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_line::Archi_line(const Archi_line& other) = default;
Archi_line::~Archi_line() = default;

Archi_element* Archi_line::new_from_record(const API_Element& record, Archi_drawing* database,
                                           const API_Neig* selection) {
    return new Archi_line(record, database, selection);
}

Archi_arc::Archi_arc() : Archi_frame_kind(type, tool_defaults) {}
Archi_arc::Archi_arc(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_arc::Archi_arc(const Archi_arc& other) = default;
Archi_arc::~Archi_arc() = default;

Archi_element* Archi_arc::new_from_record(const API_Element& record, Archi_drawing* database,
                                          const API_Neig* selection) {
    // Any ratio other than 1, NaN among them, is elliptic.
    if (ratio_of<API_ArcType>(record) == 1.0) return new Archi_arc(record, database, selection);
    return new Archi_ellipse_arc(record, database, selection);
}

Archi_ellipse_arc::Archi_ellipse_arc() = default;
Archi_ellipse_arc::Archi_ellipse_arc(const API_Element& record, Archi_drawing* database,
                                     const API_Neig* selection)
    : Archi_arc(record, database, selection) {}
Archi_ellipse_arc::Archi_ellipse_arc(const Archi_ellipse_arc& other) = default;
Archi_ellipse_arc::~Archi_ellipse_arc() = default;

Archi_circle::Archi_circle() : Archi_frame_kind(type, tool_defaults) {}
Archi_circle::Archi_circle(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_circle::Archi_circle(const Archi_circle& other) = default;
Archi_circle::~Archi_circle() = default;

Archi_element* Archi_circle::new_from_record(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection) {
    if (ratio_of<API_CircleType>(record) == 1.0) return new Archi_circle(record, database, selection);
    return new Archi_ellipse(record, database, selection);
}

Archi_ellipse::Archi_ellipse() = default;
Archi_ellipse::Archi_ellipse(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
    : Archi_circle(record, database, selection) {}
Archi_ellipse::Archi_ellipse(const Archi_ellipse& other) = default;
Archi_ellipse::~Archi_ellipse() = default;

} // namespace Archi_frame
