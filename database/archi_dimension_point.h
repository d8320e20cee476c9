// One host dimension point, held as the host's record: dimensions, lines, hatches and object hotspots
// give their points in this form.
#pragma once

#include "platform/acapi/records/dimension_records.h"

namespace Archi_frame {

class Archi_dimension_point {
public:
    // All record bytes zero.
    Archi_dimension_point() = default;
    explicit Archi_dimension_point(const API_DimensionPoint& record) : record_(record) {}
    Archi_dimension_point(const Archi_dimension_point&) = default;
    Archi_dimension_point& operator=(const Archi_dimension_point&) = default;
    virtual ~Archi_dimension_point() = default;

    // The point's x and y, read and written in place.
    API_Coord2D& get_position() { return record_.position; }
    const API_Coord2D& get_position() const { return record_.position; }
    const API_DimensionPoint& record() const { return record_; }

private:
    API_DimensionPoint record_{};
};

} // namespace Archi_frame
