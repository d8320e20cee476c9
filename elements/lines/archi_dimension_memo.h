// The memo mixin of linear dimensions: their points, in the order of the host's point list, read from
// and written to the memo's dimension-point handle (whole 344-byte records).
#pragma once

#include <vector>

#include "platform/acapi/records/element_records.h"

#include "database/elements/archi_dimension_point.h"
#include "database/elements/archi_memo.h"

namespace Archi_frame {

class Archi_dimension_memo : public virtual Archi_memo {
public:
    Archi_dimension_memo() = default;
    // The points; the loaded flag goes with the virtual base, which the element class builds.
    Archi_dimension_memo(const Archi_dimension_memo& other) = default;
    // The points; the loaded flag stays.
    Archi_dimension_memo& operator=(const Archi_dimension_memo& other);
    ~Archi_dimension_memo() override = default;

    bool has_points() const { return !points.empty(); }
    Int32 point_count() const { return Int32(points.size()); }
    // Appends a copy, after load_memo when not loaded (so that stored points read later cannot come
    // after it); the memo then counts as loaded. Always true.
    bool append_point(const Archi_dimension_point& point);
    // The loaded flag stays.
    void clear_points() { points.clear(); }
    // False when the memo cannot load or the index is outside the points.
    bool remove_point(Int32 index);
    // The point at the index; one shared all-zero point when the memo cannot load or the index is
    // outside the points.
    const Archi_dimension_point& point(Int32 index);

    // Replaces the points with the first `count` records of the memo's handle: all of them for 0, and
    // never more than it holds (no handle, none). Always true; the memo stays the caller's.
    bool read_points(const API_ElementMemo& memo, Int32 count);
    // After load_memo, puts a new handle of the points into the memo's dimension-point slot (which it
    // does not free) and their number into `count_field`. False when loading fails or no memory can be
    // had.
    bool write_points(API_ElementMemo& memo, Int32& count_field);

protected:
    std::vector<Archi_dimension_point> points;
};

} // namespace Archi_frame
