#include "geometry/polygon_bridge.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_memory.h"

#include "framework/constants.h"

#include "geometry/edge.h"
#include "geometry/numeric.h"
#include "geometry/path.h"
#include "geometry/path_point.h"
#include "geometry/point.h"
#include "geometry/poly_collection.h"
#include "geometry/polygon.h"

namespace Archi_frame {

namespace {

using Geometry::Polygon2DData;

// The flags the host's records are allocated with.
constexpr GSFlags record_handle_flags = 2;

// Keys of positions as point equality sees them: x and y rounded to the point decimals (z is always 0 here).
struct rounded_position {
    double x;
    double y;
    bool operator==(const rounded_position& o) const { return x == o.x && y == o.y; }
};

// The positions met so far in one contour, in one flat table probed linearly: a contour of the host's
// record can hold hundreds of thousands of vertices, and a node per vertex costs more than the reading.
// A new contour starts a new generation instead of clearing the table.
class position_set {
public:
    // Empties the set for a contour of up to `count` vertices.
    void start(std::size_t count) {
        std::size_t capacity = 16;
        while (capacity < 2 * count)
            capacity *= 2;
        if (capacity > slots_.size() || generation_ == ~std::uint32_t(0)) {
            slots_.assign(std::max(capacity, slots_.size()), slot{});
            generation_ = 0;
        }
        ++generation_;
    }

    // False when an equal position is already held. A position that equals nothing (not a number) is
    // always new.
    bool insert(const rounded_position& p) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash(p) & mask;; i = (i + 1) & mask) {
            slot& s = slots_[i];
            if (s.generation != generation_) {
                s = {p, generation_};
                return true;
            }
            if (s.position == p) return false;
        }
    }

private:
    struct slot {
        rounded_position position{0.0, 0.0};
        std::uint32_t generation = 0;
    };

    static std::size_t hash(const rounded_position& p) {
        std::uint64_t h = std::bit_cast<std::uint64_t>(p.x) * 0x9E3779B97F4A7C15ull;
        h ^= std::bit_cast<std::uint64_t>(p.y) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return std::size_t(h);
    }

    std::vector<slot> slots_;
    std::uint32_t generation_ = 0;
};

// What path.get_edge(i).is_arc() answers, read from the vertex that starts the edge without building it.
bool is_arc_edge(const Archi_path& path, int i) {
    const int n = path.point_count();
    if (n < 2) return false;
    if (!path.is_closed()) {
        i %= n - 1;
        if (i < 0) i += n - 1;
    }
    const double angle = path.get_point(i).get_arc_angle();
    return round_to_decimals(std::fmod(angle, geo_two_pi), point_decimals) != 0.0;
}

bool handle_holds(GSHandle h, UInt32 count, std::size_t item_size) {
    return h != nullptr && BMGetHandleSize(h) >= GSSize((std::size_t(count) + 1) * item_size);
}

void append_results(const host_polygon_list& list, Archi_poly_collection& out) {
    for (USize k = 1; k <= list.size(); ++k)
        out.add(Archi_polygon(list[k]), -1);
}

} // namespace

// ---- owners of host records ----

host_polygon::host_polygon() {
    Geometry::InitPolygon2DData(&record_, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr);
}

host_polygon::~host_polygon() {
    Geometry::FreePolygon2DData(&record_);
}

host_polygon_list::host_polygon_list() : list_(50) {}

host_polygon_list::~host_polygon_list() {
    for (Polygon2DData& record : list_)
        Geometry::FreePolygon2DData(&record);
}

// ---- conversion ----

bool Archi_polygon::to_polygon2d(Polygon2DData& record) const {
    Geometry::InitPolygon2DData(&record, 0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0, nullptr);
    // Fewer than three vertices enclose nothing; the record stays empty.
    if (outline_.point_count() < 3) return false;

    // A hole without vertices has no vertex to close on and stays out of the record.
    std::vector<const Archi_path*> contours{&outline_};
    for (const auto& hole : holes_)
        if (hole->outline_.has_points()) contours.push_back(&hole->outline_);
    UInt32 vertices = 0;
    UInt32 arcs = 0;
    // Each edge is tested once; the second pass reads the answer back.
    std::vector<bool> arc_edges;
    for (const Archi_path* contour : contours) {
        vertices += UInt32(contour->point_count());
        for (int i = 0; i < contour->point_count(); ++i) {
            arc_edges.push_back(is_arc_edge(*contour, i));
            if (arc_edges.back()) ++arcs;
        }
    }
    const auto holes = UInt32(contours.size() - 1);
    GSHandle vertex_handle = BMAllocateHandle(GSSize(vertices + holes + 2) * 16, record_handle_flags, 0);
    GSHandle arc_handle = BMAllocateHandle(GSSize(arcs + 1) * 16, record_handle_flags, 0);
    GSHandle end_handle = BMAllocateHandle(GSSize(holes + 2) * 4, record_handle_flags, 0);
    if (vertex_handle == nullptr || arc_handle == nullptr || end_handle == nullptr) {
        BMKillHandle(&vertex_handle);
        BMKillHandle(&arc_handle);
        BMKillHandle(&end_handle);
        throw GS::OutOfMemoryException();
    }
    auto* v = reinterpret_cast<Geometry::Coord*>(*vertex_handle);
    auto* a = reinterpret_cast<Geometry::PolyArcRec*>(*arc_handle);
    auto* e = reinterpret_cast<UInt32*>(*end_handle);
    v[0] = {0.0, 0.0};
    a[0] = {0, 0, 0.0};
    e[0] = 0;

    UInt32 k = 0;
    UInt32 written = 0;
    std::size_t edge = 0;
    for (std::size_t c = 0; c < contours.size(); ++c) {
        const Archi_path& contour = *contours[c];
        const int n = contour.point_count();
        for (int i = 0; i <= n; ++i) {
            const Archi_path_point& p = contour.get_point(i);
            v[++k] = {p.x(), p.y()};
            if (i < n && arc_edges[edge++]) a[++written] = {k, k + 1, p.get_arc_angle()};
        }
        e[c + 1] = k;
    }

    record.nVertices = vertices + holes + 1;
    record.vertices = vertex_handle;
    record.nArcs = written;
    record.arcs = arc_handle;
    record.nContours = holes + 1;
    record.contourEnds = end_handle;
    Box2DData box{};
    Geometry::GetPolygon2DDataBoundBox(&record, &box);
    Geometry::OrientPolygon2DData(&record, nullptr, nullptr, nullptr);
    record.status = (record.status & ~Geometry::Polygon2DDataBoxStale) | Geometry::Polygon2DDataComplete;
    record.boundBox = box;
    return true;
}

Archi_polygon::Archi_polygon(const Polygon2DData& record) : Archi_polygon(false, 5) {
    const UInt32 vertex_count = record.nVertices;
    // A record whose arrays are shorter than its counts is read as empty rather than beyond its end.
    if (record.nContours == 0 || !handle_holds(record.vertices, vertex_count, sizeof(Geometry::Coord)) ||
        !handle_holds(record.contourEnds, record.nContours, sizeof(UInt32)))
        return;
    const UInt32 arc_count =
        handle_holds(record.arcs, record.nArcs, sizeof(Geometry::PolyArcRec)) ? record.nArcs : 0;
    const Geometry::Coord* v = Geometry::VertexArray(record);
    const Geometry::PolyArcRec* arcs = Geometry::ArcArray(record);
    const UInt32* ends = Geometry::ContourEndArray(record);

    UInt32 cursor = 1;
    UInt32 previous_end = 0;
    position_set seen;
    for (UInt32 c = 1; c <= record.nContours; ++c) {
        const UInt32 end = std::min(ends[c], vertex_count);
        const int room = end > previous_end + 1 ? int(end - previous_end - 1) : 0;
        auto hole = c == 1 ? nullptr : std::make_unique<Archi_polygon>(true, room);
        if (c == 1) outline_ = Archi_path(room, true);
        Archi_path& target = c == 1 ? outline_ : hole->outline_;
        seen.start(std::size_t(room));
        // The closing vertex repeats the first and is skipped.
        for (UInt32 k = previous_end + 1; k < end; ++k) {
            double angle = 0.0;
            if (cursor <= arc_count && arcs[cursor].begIndex == k) angle = arcs[cursor++].arcAngle;
            const Archi_path_point vertex(v[k].x, v[k].y, 0.0, angle);
            // Equal at the point decimals is equal: the rounded coordinates are the key.
            if (!seen.insert({round_to_decimals(vertex.x(), point_decimals),
                              round_to_decimals(vertex.y(), point_decimals)}))
                continue;
            target.add_point(vertex, -1, false);
        }
        target.set_closed(true);
        previous_end = std::max(previous_end, end);
        if (hole) add_hole(std::move(hole));
    }
}

// ---- booleans ----

namespace {

// Runs one of the host's two-operand booleans; "no result" without calling it when either operand has
// fewer than three outline vertices.
template <typename Operation>
bool run_boolean(const Archi_polygon& a, const Archi_polygon& b, Archi_poly_collection& out,
                 Operation operation) {
    if (a.get_outline().point_count() < 3 || b.get_outline().point_count() < 3) {
        out.clear();
        return false;
    }
    host_polygon_list list;
    host_polygon first;
    host_polygon second;
    // Both operands are converted before `out` is touched: either may be one of its polygons.
    a.to_polygon2d(first.record());
    b.to_polygon2d(second.record());
    out.clear();
    operation(first.record(), second.record(), list.list());
    append_results(list, out);
    return out.count() > 0;
}

} // namespace

bool Archi_polygon::intersect(const Archi_polygon& other, Archi_poly_collection& out) const {
    return run_boolean(*this, other, out, [](auto& first, auto& second, auto* results) {
        Geometry::IntersectPolygon2DData(&first, &second, results, nullptr, geometry_tolerance);
    });
}

bool Archi_polygon::subtract(const Archi_polygon& other, Archi_poly_collection& out) const {
    return run_boolean(*this, other, out, [](auto& first, auto& second, auto* results) {
        Geometry::SubstractPolygon2DData(&first, &second, results);
    });
}

bool Archi_polygon::unify(const Archi_polygon& other, Archi_polygon& out) const {
    host_polygon_list list;
    host_polygon first;
    host_polygon second;
    to_polygon2d(first.record());
    other.to_polygon2d(second.record());
    Geometry::UnifyPolygon2DData(&first.record(), &second.record(), list.list());
    const bool united = !list.empty();
    // The old answer goes before the new one is read, so that the new takes the old one's memory instead
    // of spreading into what the engine has just given back.
    if (united) {
        out = Archi_polygon();
        out = Archi_polygon(list[1]);
    }
    out.remove_collinear_points();
    return united;
}

// ---- reshaping ----

bool Archi_polygon::resize_contour(double distance, Archi_polygon& out) const {
    host_polygon_list list;
    host_polygon source;
    to_polygon2d(source.record());
    Geometry::ResizePolygon2DDataContour(&source.record(), 1, distance, list.list());
    if (list.empty()) {
        out = Archi_polygon();
        return false;
    }
    out = Archi_polygon(list[1]);
    out.remove_collinear_points();
    return out.has_points();
}

bool Archi_polygon::shrink_and_regrow(double distance, Archi_polygon& out) const {
    if (!resize_contour(-distance, out) || !out.has_points()) return false;
    return out.resize_contour(distance, out) && out.has_points();
}

bool Archi_polygon::offset_edge(int edge, double distance, Archi_polygon& out) const {
    const Archi_edge wanted = outline_.get_edge(edge);
    host_polygon source;
    to_polygon2d(source.record());
    const Polygon2DData& record = source.record();
    const Geometry::Coord* v = Geometry::VertexArray(record);
    const UInt32 n = record.nVertices;
    // The host may have turned the contour round, so the edge is found by its ends in either order. The
    // record is flat: the ends are compared in plan.
    auto is_end = [&](const Archi_point& p, const Geometry::Coord& c) {
        return p.equal_2d(Archi_point(c.x, c.y, 0.0), point_decimals);
    };
    UInt32 found = 0;
    for (UInt32 k = 1; k <= n && found == 0; ++k) {
        const Geometry::Coord& a = v[k];
        const Geometry::Coord& b = v[k == n ? 1 : k + 1];
        if ((is_end(wanted.start(), a) || is_end(wanted.start(), b)) &&
            (is_end(wanted.end(), a) || is_end(wanted.end(), b)))
            found = k;
    }
    if (found == 0) return false;
    host_polygon_list list;
    if (Geometry::OffsetPolygon2DDataEdge(&record, found, -distance, list.list()) != NoError) return false;
    if (list.empty()) {
        out = Archi_polygon();
        return false;
    }
    out = Archi_polygon(list[1]);
    out.remove_collinear_points();
    return out.has_points();
}

// ---- small utilities of the flat record ----

void Archi_polygon::flatten() {
    set_z(0.0);
}

void Archi_polygon::set_z(double z) {
    for (int i = 0; i < outline_.point_count(); ++i)
        outline_.get_point(i).z() = z;
    for (auto& hole : holes_)
        hole->set_z(z);
}

bool Archi_polygon::same_shape(const Archi_polygon& other) const {
    if (outline_.point_count() != other.outline_.point_count()) return false;
    Archi_polygon copy(other);
    copy.set_orientation(compute_orientation());
    return outline_ == copy.outline_;
}

bool Archi_polygon::is_valid(bool full) const {
    if (!full) return has_points();
    const int edges = outline_.edge_count();
    std::vector<Archi_point> found;
    for (int i = 0; i < edges; ++i) {
        const Archi_edge a = outline_.get_edge(i);
        for (int j = i + 1; j < edges; ++j) {
            a.intersect(outline_.get_edge(j), found, false);
            for (const Archi_point& p : found)
                if (p != a.start() && p != a.end()) return false;
        }
    }
    // Every outline edge is tested, the closing one too: a hole across it is no better than elsewhere.
    for (int i = 0; i < edges; ++i) {
        const Archi_edge edge = outline_.get_edge(i);
        for (const auto& hole : holes_) {
            std::vector<Archi_point> crossings;
            hole->intersections(edge, true, crossings);
            if (!crossings.empty()) return false;
        }
    }
    for (std::size_t a = 0; a < holes_.size(); ++a)
        for (std::size_t b = a + 1; b < holes_.size(); ++b) {
            Archi_poly_collection common;
            if (holes_[a]->intersect(*holes_[b], common)) return false;
        }
    return true;
}

} // namespace Archi_frame
