// The hotspots of a placed object, asked of the host one number at a time, and the finders that pick
// one of them by position.
#include <cmath>

#include "platform/acapi/request_selectors.h"

#include "host_calls/host_calls.h"

#include "geometry/numeric.h"
#include "geometry/point.h"
#include "geometry/rect.h"

#include "database/elements/archi_dimension_point.h"
#include "database/library/archi_object.h"

namespace Archi_frame {

namespace {

// The host's selection kind of an object's hotspot.
constexpr UInt32 object_hotspot_kind = 13;

// Builds the reference under which the host looks up one hotspot: the object's guid says which
// element, the number which of its hotspots. Fields not set here stay zero. The single lookup and
// the box both go through this, so they number hotspots alike.
API_Neig hotspot_reference(const API_Guid& guid, UInt32 number) {
    API_Neig reference{};
    reference.kind = object_hotspot_kind;
    reference.guid = guid;
    // Only the low 16 bits are passed on, so numbers are distinct up to 65535; 65537, for
    // instance, would become 1.
    reference.sub_index = number & 0xFFFF;
    reference.part_code = 0;
    return reference;
}

// The comparison is strict in both directions: an equal candidate is never better, so on a full
// tie find_hotspot keeps the one it met first.
bool better_by(double candidate, double best, bool smaller) {
    return smaller ? candidate < best : candidate > best;
}

// Whether a candidate beats the best so far: by the primary key, or, exactly equal there, by the
// secondary key.
bool better(double primary_candidate, double primary_best, bool primary_smaller, double secondary_candidate,
            double secondary_best, bool secondary_smaller) {
    // Raw coordinates are compared exactly here, so even a tiny difference in the primary key
    // decides and the secondary key is not looked at. For left-bottom with best (0, 3), candidate
    // (0, 1) ties on x and wins on y, while (0.001, 0) loses on x at once.
    if (primary_candidate != primary_best) return better_by(primary_candidate, primary_best, primary_smaller);
    return better_by(secondary_candidate, secondary_best, secondary_smaller);
}

// Rounding lets gaps that differ only by calculation noise count as equal, which hands the choice
// to the other axis in better(), whose test is exact.
double rounded_gap(double a, double b) {
    return round_to_decimals(std::fabs(a - b), 5);
}

} // namespace

// Answers false and leaves the output untouched when the host refuses the number; find_hotspot
// takes that refusal as the end of the hotspots.
bool Archi_object::hotspot(UInt32 number, Archi_dimension_point& out) {
    API_Neig reference = hotspot_reference(get_guid(), number);
    API_DimElem point{};
    point.base.kind = api_object_element;
    point.base.element_index = get_index();
    point.base.end_index = Int32(number);
    if (host_utility_request(api_utility::neig_to_coordinate, &reference, &point.position, nullptr) !=
        NoError)
        return false;
    // Must follow the request, which fills the position; copied earlier, the second position would
    // still be zero.
    point.second = point.position;
    point.flag_268 = 0;
    out = Archi_dimension_point(point);
    return true;
}

namespace {

// Walks the hotspots, keeping the best by `is_better`.
template <typename Better>
bool find_hotspot(Archi_object& object, Archi_dimension_point& out, UInt32 max_count, Better is_better) {
    bool found = false;
    Archi_dimension_point best;
    // With max_count 0 the loop has no bound of its own and ends only when hotspot() answers
    // false. Numbers are tried without gaps, so hotspots after a refused number are not reached.
    for (UInt32 n = 1; max_count == 0 || n <= max_count; ++n) {
        Archi_dimension_point candidate;
        if (!object.hotspot(n, candidate)) break;
        // The first hotspot is taken without a comparison, because the default-made best is no
        // real position and could otherwise win.
        if (!found || is_better(candidate.position(), best.position())) best = candidate;
        found = true;
    }
    // The caller's point is written only on success, so it keeps its old value when nothing was
    // found.
    if (found) out = best;
    return found;
}

} // namespace

// The first word of a finder's name is its primary key and the second breaks ties. Here the
// smallest x wins, and among equal x the smallest y.
bool Archi_object::hotspot_left_bottom(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.x, b.x, true, c.y, b.y, true);
    });
}

bool Archi_object::hotspot_left_top(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.x, b.x, true, c.y, b.y, false);
    });
}

bool Archi_object::hotspot_right_bottom(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.x, b.x, false, c.y, b.y, true);
    });
}

bool Archi_object::hotspot_right_top(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.x, b.x, false, c.y, b.y, false);
    });
}

// Differs from left-top in which axis leads. With hotspots (0, 0) and (1, 2), this finder picks
// (1, 2) for its larger y, while left-top picks (0, 0) for its smaller x.
bool Archi_object::hotspot_top_left(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.y, b.y, false, c.x, b.x, true);
    });
}

bool Archi_object::hotspot_top_right(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.y, b.y, false, c.x, b.x, false);
    });
}

bool Archi_object::hotspot_bottom_left(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.y, b.y, true, c.x, b.x, true);
    });
}

bool Archi_object::hotspot_bottom_right(Archi_dimension_point& out, UInt32 max_count) {
    return find_hotspot(*this, out, max_count, [](const API_Coord2D& c, const API_Coord2D& b) {
        return better(c.y, b.y, true, c.x, b.x, false);
    });
}

bool Archi_object::hotspot_nearest(const Archi_point& point, Archi_dimension_point& out, UInt32 max_count) {
    const Archi_point target = point;
    return find_hotspot(*this, out, max_count, [&target](const API_Coord2D& c, const API_Coord2D& b) {
        // Distances are compared unrounded and in plan only; the host's coordinates have no
        // height, so 0 stands in for it.
        return Archi_point(c, 0).distance_2d(target) < Archi_point(b, 0).distance_2d(target);
    });
}

bool Archi_object::hotspot_nearest_x(const Archi_point& point, Archi_dimension_point& out, UInt32 max_count) {
    const double x = point.x(), y = point.y();
    return find_hotspot(*this, out, max_count, [x, y](const API_Coord2D& c, const API_Coord2D& b) {
        // For the point (0, 0) and hotspots (2, 1) and (2.000001, 0.5), both x gaps round to
        // 2.00000, so the smaller y gap picks the second.
        return better(rounded_gap(c.x, x), rounded_gap(b.x, x), true, rounded_gap(c.y, y),
                      rounded_gap(b.y, y), true);
    });
}

bool Archi_object::hotspot_nearest_y(const Archi_point& point, Archi_dimension_point& out, UInt32 max_count) {
    const double x = point.x(), y = point.y();
    return find_hotspot(*this, out, max_count, [x, y](const API_Coord2D& c, const API_Coord2D& b) {
        return better(rounded_gap(c.y, y), rounded_gap(b.y, y), true, rounded_gap(c.x, x),
                      rounded_gap(b.x, x), true);
    });
}

Archi_rect& Archi_object::hotspot_box(Archi_rect& out, UInt32 count) {
    Archi_rect box;
    // Unlike the finders' max_count, a count of 0 does not mean unlimited here: the loop is
    // skipped and the default box is returned.
    for (UInt32 n = 1; n <= count; ++n) {
        API_Neig reference = hotspot_reference(get_guid(), n);
        API_Coord2D coordinate{};
        if (host_utility_request(api_utility::neig_to_coordinate, &reference, &coordinate, nullptr) !=
            NoError)
            break;
        const Archi_point corner(coordinate, 0);
        // The box starts at the first hotspot instead of growing from the default one, which would
        // pull the origin in: (5, 5) and (7, 9) give exactly that box, not one reaching to (0, 0).
        if (n == 1) {
            box = Archi_rect(corner, corner);
        } else {
            box.add_point(corner);
        }
    }
    out = box;
    return out;
}

Archi_point& Archi_object::hotspot_box_centre(Archi_point& out, UInt32 count) {
    Archi_rect box;
    hotspot_box(box, count);
    const Archi_point a = box.get_corner1(), b = box.get_corner2();
    // Half the signed difference is added to the first corner, so the result holds whichever
    // corner is the lower: 5 and 7 give 6, and so do 7 and 5.
    out = Archi_point(a.x() + (b.x() - a.x()) / 2, a.y() + (b.y() - a.y()) / 2, 0);
    return out;
}

} // namespace Archi_frame
