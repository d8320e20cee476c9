/*
 * Turns a polygon record, whose arrays count from 1 and whose contours repeat their first vertex
 * at the end, into rings that count from 0 without the repeat, and back again. read_polygon checks
 * the record while it builds the rings; the measuring and editing functions then index points and
 * sweeps together and rely on both having the same length. Arc geometry comes from circle_of, and
 * first_vertex_index and edge_of_vertex translate between the two numberings.
 */
#include "platform/geometry/polygon2d_contours.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace Geometry::detail {

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

bool finite(const Coord& c) {
    return std::isfinite(c.x) && std::isfinite(c.y);
}

// Record arrays are used from element 1, so `count` items need count + 1 slots: 5 vertices need
// room for 6.
bool handle_holds(GSHandle h, UInt32 count, std::size_t item_size) {
    return h != nullptr && BMGetHandleSize(h) >= GSSize((std::size_t(count) + 1) * item_size);
}

// The area between an arc's chord and the arc.
double segment_area(const Coord& a, const Coord& b, double sweep) {
    const double r = circle_of(a, b, sweep).radius;
    const double t = std::abs(sweep);
    // Sector minus triangle. Past a half turn the sine is negative and the triangle is added, so
    // one formula serves large arcs too. A half turn over a chord of 2 has r = 1 and gives π/2.
    return r * r / 2.0 * (t - std::sin(t));
}

// Where the line through a1 and a2 meets the line through b1 and b2; false for lines that are parallel.
bool lines_meet(const Coord& a1, const Coord& a2, const Coord& b1, const Coord& b2, Coord& at) {
    const double ax = a2.x - a1.x;
    const double ay = a2.y - a1.y;
    const double bx = b2.x - b1.x;
    const double by = b2.y - b1.y;
    const double den = ax * by - ay * bx;
    // The cross product is both lengths times the sine of the angle, so scaling by the lengths
    // leaves a test of the angle alone. A zero-length line gives 0 <= 0 and also answers false.
    if (std::abs(den) <= 1e-9 * std::hypot(ax, ay) * std::hypot(bx, by)) return false;
    const double t = ((b1.x - a1.x) * by - (b1.y - a1.y) * bx) / den;
    at = {a1.x + t * ax, a1.y + t * ay};
    return true;
}

} // namespace

arc_circle circle_of(const Coord& a, const Coord& b, double sweep) {
    const Coord middle{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    if (is_straight_sweep(sweep) || chord == 0.0) return {middle, 0.0};
    const double half = sweep / 2.0;
    const double radius = chord / (2.0 * std::abs(std::sin(half)));
    // The centre lies to the left of travel for a counter-clockwise sweep below a half turn.
    const double d = (chord / 2.0) / std::tan(half);
    // From (1, 0) to (0, 1) by a quarter turn the middle is (0.5, 0.5), the radius 1 and d about
    // 0.707, which puts the centre at (0, 0). A negative sweep flips the sign of the tangent, as
    // does passing a half turn, and the centre changes side.
    return {{middle.x - dy / chord * d, middle.y + dx / chord * d}, radius};
}

bool is_straight_sweep(double sweep) {
    // Whole turns count as straight too: the sine of half the sweep is then zero, and circle_of
    // would divide by it.
    return std::abs(std::fmod(sweep, two_pi)) < 1e-9;
}

double signed_area(const contour_2d& contour) {
    const std::size_t n = contour.size();
    double twice = 0.0;
    double arcs = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Coord& a = contour.points[i];
        const Coord& b = contour.points[(i + 1) % n];
        // The sum of these terms is twice the area inside the chords. Vertices (-1, 0) and (1, 0)
        // with two half-turn sweeps give 0 here and π/2 for each arc, together the unit circle's
        // π.
        twice += a.x * b.y - b.x * a.y;
        const double sweep = contour.sweeps[i];
        // A counter-clockwise sweep bulges to the right of travel: outwards on a counter-clockwise ring,
        // inwards on a clockwise one; either way it raises the signed area.
        if (!is_straight_sweep(sweep)) arcs += (sweep > 0.0 ? 1.0 : -1.0) * segment_area(a, b, sweep);
    }
    return twice / 2.0 + arcs;
}

double perimeter(const contour_2d& contour) {
    const std::size_t n = contour.size();
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const Coord& a = contour.points[i];
        const Coord& b = contour.points[(i + 1) % n];
        const double sweep = contour.sweeps[i];
        const double r = circle_of(a, b, sweep).radius;
        total += r > 0.0 ? r * std::abs(sweep) : std::hypot(b.x - a.x, b.y - a.y);
    }
    return total;
}

void reverse(contour_2d& contour) {
    const std::size_t n = contour.size();
    if (n < 2) return;
    contour_2d turned;
    turned.points.reserve(n);
    turned.sweeps.reserve(n);
    // Edge n - j - 1 used to end at the vertex pushed here, so it now leaves from it. A, B, C
    // becomes A, C, B with the negated sweeps of edges 2, 1, 0.
    for (std::size_t j = 0; j < n; ++j)
        turned.push(contour.points[(n - j) % n], -contour.sweeps[n - j - 1]);
    contour = std::move(turned);
}

// A negative distance moves the edge away from the inside. Vertices may be added, so indices taken
// before the call may no longer fit.
bool move_edge(contour_2d& contour, std::size_t edge, double distance, bool inside_left) {
    const std::size_t n = contour.size();
    if (n < 2 || edge >= n) return false;
    const std::size_t i = edge;
    const std::size_t j = (edge + 1) % n;
    const Coord p = contour.points[i];
    const Coord q = contour.points[j];
    const double sweep = contour.sweeps[i];
    Coord p2{};
    Coord q2{};
    Coord start{};
    Coord end{};
    bool start_meets = false;
    bool end_meets = false;
    if (is_straight_sweep(sweep)) {
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        if (length == 0.0) return false;
        const double s = inside_left ? distance : -distance;
        // The left normal of travel, scaled: edge (0, 0) to (4, 0) moved by 1 with the inside on
        // the left shifts by (0, 1).
        const Coord shift{-(q.y - p.y) / length * s, (q.x - p.x) / length * s};
        p2 = {p.x + shift.x, p.y + shift.y};
        q2 = {q.x + shift.x, q.y + shift.y};
        const std::size_t before = (i + n - 1) % n;
        // With two vertices the one other edge would be both neighbours, so meeting points are
        // sought only from three up. A parallel neighbour leaves the flag false as well.
        if (n >= 3 && is_straight_sweep(contour.sweeps[before]))
            start_meets = lines_meet(contour.points[before], p, p2, q2, start);
        if (n >= 3 && is_straight_sweep(contour.sweeps[j]))
            end_meets = lines_meet(q, contour.points[(j + 1) % n], p2, q2, end);
    } else {
        const arc_circle circle = circle_of(p, q, sweep);
        if (circle.radius == 0.0) return false;
        // A counter-clockwise arc has its centre on the left of travel.
        const bool towards_centre = (sweep > 0.0) == inside_left;
        const double radius = towards_centre ? circle.radius - distance : circle.radius + distance;
        if (!(radius > 0.0)) return false;
        // Scaling both ends about the centre keeps the sweep valid: radius 5 moved inwards by 2
        // gives f = 0.6.
        const double f = radius / circle.radius;
        p2 = {circle.centre.x + (p.x - circle.centre.x) * f, circle.centre.y + (p.y - circle.centre.y) * f};
        q2 = {circle.centre.x + (q.x - circle.centre.x) * f, circle.centre.y + (q.y - circle.centre.y) * f};
    }
    const double moved_sweep = is_straight_sweep(sweep) ? 0.0 : sweep;
    contour_2d out;
    out.points.reserve(n + 2);
    out.sweeps.reserve(n + 2);
    for (std::size_t k = 0; k < n; ++k) {
        // Where no meeting point was found, the old vertex stays and a straight step links it to
        // the moved one, so up to two vertices are added. For the last edge j is 0, and the ring
        // then starts at the moved edge's end.
        if (k == j) {
            if (end_meets) {
                out.push(end, contour.sweeps[j]);
            } else {
                out.push(q2, 0.0);
                out.push(q, contour.sweeps[j]);
            }
        } else if (k == i) {
            if (start_meets) {
                out.push(start, moved_sweep);
            } else {
                out.push(p, 0.0);
                out.push(p2, moved_sweep);
            }
        } else {
            out.push(contour.points[k], contour.sweeps[k]);
        }
    }
    contour = std::move(out);
    return true;
}

GSErr read_polygon(const Polygon2DData& record, polygon_2d& out) {
    // The rings are built in a local and moved out at the end, so any error leaves `out` empty.
    out.clear();
    const UInt32 n_vertices = record.nVertices;
    const UInt32 n_contours = record.nContours;
    if (n_vertices == 0 && n_contours == 0 && record.nArcs == 0) return NoError;
    if (n_vertices == 0 || n_contours == 0) return ErrParam;
    if (!handle_holds(record.vertices, n_vertices, sizeof(Coord)) ||
        !handle_holds(record.contourEnds, n_contours, sizeof(UInt32)))
        return ErrParam;
    if (record.nArcs > 0 && !handle_holds(record.arcs, record.nArcs, sizeof(PolyArcRec))) return ErrParam;

    const Coord* vertices = VertexArray(record);
    const UInt32* ends = ContourEndArray(record);
    polygon_2d polygon(n_contours);
    UInt32 previous = 0;
    for (UInt32 c = 1; c <= n_contours; ++c) {
        const UInt32 end = ends[c];
        // A contour needs at least one vertex and its closing copy. A lone square has end 5, and
        // four points are kept.
        if (end < previous + 2 || end > n_vertices) return ErrParam;
        const Coord& first = vertices[previous + 1];
        const Coord& closing = vertices[end];
        if (first.x != closing.x || first.y != closing.y) return ErrParam;
        contour_2d& contour = polygon[c - 1];
        contour.points.reserve(end - previous - 1);
        contour.sweeps.reserve(end - previous - 1);
        for (UInt32 v = previous + 1; v < end; ++v) {
            if (!finite(vertices[v])) return ErrParam;
            contour.push(vertices[v], 0.0);
        }
        previous = end;
    }
    if (previous != n_vertices) return ErrParam;

    const PolyArcRec* arcs = ArcArray(record);
    UInt32 last_begin = 0;
    std::size_t contour = 0;
    UInt32 contour_start = 1;
    for (UInt32 k = 1; k <= record.nArcs; ++k) {
        const PolyArcRec& arc = arcs[k];
        if (arc.begIndex <= last_begin || arc.endIndex != arc.begIndex + 1 || !std::isfinite(arc.arcAngle))
            return ErrParam;
        last_begin = arc.begIndex;
        // Arcs ascend, so the contour that holds the begin vertex is found by walking forward.
        while (contour < polygon.size() && arc.begIndex >= contour_start + polygon[contour].size() + 1) {
            contour_start += UInt32(polygon[contour].size()) + 1;
            ++contour;
        }
        if (contour == polygon.size() || arc.begIndex == contour_start + polygon[contour].size())
            return ErrParam; // beyond the record, or a closing vertex, which starts no edge
        const double sweep = std::fmod(arc.arcAngle, two_pi);
        polygon[contour].sweeps[arc.begIndex - contour_start] = is_straight_sweep(sweep) ? 0.0 : sweep;
    }
    out = std::move(polygon);
    return NoError;
}

GSErr write_polygon(const polygon_2d& polygon, Polygon2DData& record) {
    // Handles already in the record would be overwritten without being freed, so it must come in
    // holding none.
    std::memset(&record, 0, sizeof record);
    record.status = Polygon2DDataComplete;
    if (polygon.empty()) return NoError;

    UInt32 n_vertices = 0;
    UInt32 n_arcs = 0;
    UInt32 n_contours = 0;
    for (const contour_2d& contour : polygon) {
        if (contour.points.empty()) continue; // a ring without vertices has no place in a record
        ++n_contours;
        n_vertices += UInt32(contour.size()) + 1;
        n_arcs += UInt32(std::count_if(contour.sweeps.begin(), contour.sweeps.end(),
                                       [](double s) { return !is_straight_sweep(s); }));
    }
    if (n_contours == 0) return NoError;
    GSHandle vertices = BMAllocateHandle(GSSize(n_vertices + 1) * GSSize(sizeof(Coord)), ALLOCATE_CLEAR, 0);
    GSHandle arcs = BMAllocateHandle(GSSize(n_arcs + 1) * GSSize(sizeof(PolyArcRec)), ALLOCATE_CLEAR, 0);
    GSHandle ends = BMAllocateHandle(GSSize(n_contours + 1) * GSSize(sizeof(UInt32)), ALLOCATE_CLEAR, 0);
    // Nothing is stored in the record until all three handles exist, so a failure leaves its
    // counts and handles zero.
    if (vertices == nullptr || arcs == nullptr || ends == nullptr) {
        BMKillHandle(&vertices);
        BMKillHandle(&arcs);
        BMKillHandle(&ends);
        return ErrMemoryFull;
    }
    record.nVertices = n_vertices;
    record.vertices = vertices;
    record.nArcs = n_arcs;
    record.arcs = arcs;
    record.nContours = n_contours;
    record.contourEnds = ends;

    Coord* v = VertexArray(record);
    PolyArcRec* a = ArcArray(record);
    UInt32* e = ContourEndArray(record);
    UInt32 k = 0;
    UInt32 arc = 0;
    UInt32 c = 0;
    Box2DData box{};
    for (const contour_2d& contour : polygon) {
        // This must skip the same contours as the counting pass, or the arrays would not fit what
        // is written.
        if (contour.points.empty()) continue;
        // Runs one step past the last point to write the first again as the closing vertex. A
        // circle of two half turns becomes vertices 1 to 3, arcs from 1 to 2 and 2 to 3, and
        // contour end 3.
        for (std::size_t i = 0; i <= contour.size(); ++i) {
            const Coord& p = contour.points[i % contour.size()];
            v[++k] = p;
            if (k == 1) box = {p.x, p.y, p.x, p.y};
            box = {std::min(box.xMin, p.x), std::min(box.yMin, p.y), std::max(box.xMax, p.x),
                   std::max(box.yMax, p.y)};
            if (i < contour.size() && !is_straight_sweep(contour.sweeps[i]))
                a[++arc] = {k, k + 1, contour.sweeps[i]};
        }
        e[++c] = k;
    }
    record.boundBox = box;
    return NoError;
}

// A contour takes its points plus one closing vertex, so after a first contour of 4 points the
// second starts at 6.
UInt32 first_vertex_index(const polygon_2d& polygon, std::size_t contour) {
    UInt32 index = 1;
    for (std::size_t c = 0; c < contour && c < polygon.size(); ++c)
        index += UInt32(polygon[c].size()) + 1;
    return index;
}

bool edge_of_vertex(const polygon_2d& polygon, UInt32 index, std::size_t& contour, std::size_t& edge) {
    UInt32 start = 1;
    for (std::size_t c = 0; c < polygon.size(); ++c) {
        const auto n = UInt32(polygon[c].size());
        // Index start + n is the closing vertex; it falls between two ranges and ends in false,
        // with both outputs untouched.
        if (index >= start && index < start + n) {
            contour = c;
            edge = index - start;
            return true;
        }
        start += n + 1;
    }
    return false;
}

} // namespace Geometry::detail
