#include "platform/geometry/clipper_funnel.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "platform/geometry/arc_rejoin.h"

namespace Geometry::detail {

namespace {

namespace cl = ClipperLib;

constexpr double pi = std::numbers::pi;

// Model units to grid steps: a step of 1e-7 lies a hundred times below the default tolerance, and the
// largest coordinate, 1e15 steps, is still an exact double.
constexpr double grid_scale = 1e7;
constexpr double grid_step = 1.0 / grid_scale;
// An arc may bulge beyond its vertices; its chord points may reach this far.
constexpr double max_chord_coordinate = 4.0 * MaxPolygon2DCoordinate;
// Limits on the chords, so that an arc far too large for its tolerance cannot eat the memory.
constexpr std::size_t max_chords_per_arc = std::size_t(1) << 16;
constexpr std::size_t max_points = std::size_t(1) << 23;
// Corners sharper than about 11 degrees are squared off when a contour moves, not drawn out into spikes.
constexpr double mitre_limit = 10.0;

struct out_of_range {};
struct too_many_points {};

// How far off a source circle a result vertex may be: the chords' own sag, the offset's error, the grid.
double near_distance(double tolerance) {
    return 2.0 * tolerance + 4.0 * grid_step;
}

cl::cInt to_grid(double v) {
    if (!(std::abs(v) <= max_chord_coordinate)) throw out_of_range{};
    // Half away from zero, as llround rounds, without the library call on every chord point.
    const double scaled = v * grid_scale;
    return cl::cInt(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
}

cl::IntPoint grid_point(double x, double y) {
    return {to_grid(x), to_grid(y)};
}

// Writes integer rings and keeps count of the points they take.
class ring_writer {
public:
    explicit ring_writer(double tolerance) : tolerance_(tolerance) {}

    // The contour as one ring; every arc is cut into chords whose sag stays within the tolerance, or
    // within the tolerance shrunk by r / (r + |grow|) for a ring that will be moved by `grow`, so that the
    // moved chords still lie within the tolerance of the moved arc.
    void add(const contour_2d& contour, double grow, std::vector<arc_source>* arcs, cl::Paths& out) {
        const std::size_t n = contour.size();
        // The chords are counted first, so that the ring is allocated once at its full size.
        circles_.clear();
        std::size_t total = n;
        for (std::size_t i = 0; i < n; ++i) {
            const double sweep = contour.sweeps[i];
            if (is_straight_sweep(sweep)) continue;
            const arc_circle circle = circle_of(contour.points[i], contour.points[(i + 1) % n], sweep);
            const std::size_t count = circle.radius != 0.0 ? chord_count(circle, sweep, grow) : 1;
            circles_.push_back({circle, count});
            total += count - 1;
        }
        cl::Path path;
        // A ring past the limit fails on the way; it gets no more room than it would have filled.
        path.reserve(total <= left_ ? total : n);
        std::size_t next_circle = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Coord& a = contour.points[i];
            if (!(std::abs(a.x) <= MaxPolygon2DCoordinate && std::abs(a.y) <= MaxPolygon2DCoordinate))
                throw out_of_range{};
            take(1);
            path.push_back(grid_point(a.x, a.y));
            const double sweep = contour.sweeps[i];
            if (is_straight_sweep(sweep)) continue;
            const auto& [circle, count] = circles_[next_circle++];
            if (circle.radius == 0.0) continue;
            if (arcs != nullptr) arcs->push_back({circle.centre, circle.radius, a, sweep});
            chords(a, circle, sweep, count, path);
        }
        out.push_back(std::move(path));
    }

private:
    void take(std::size_t count) {
        if (count > left_) throw too_many_points{};
        left_ -= count;
    }

    std::size_t chord_count(const arc_circle& circle, double sweep, double grow) const {
        const double r = circle.radius;
        const double tolerance = tolerance_ * r / (r + std::abs(grow));
        const double step =
            tolerance < r ? std::min(2.0 * std::acos(1.0 - tolerance / r), pi / 2.0) : pi / 2.0;
        const double wanted = std::ceil(std::abs(sweep) / step);
        return std::clamp<std::size_t>(std::size_t(wanted), 1, max_chords_per_arc);
    }

    void chords(const Coord& a, const arc_circle& circle, double sweep, std::size_t count, cl::Path& path) {
        take(count - 1);
        // Turning the radius vector step by step spares a sine and cosine per chord.
        const double c = std::cos(sweep / double(count));
        const double s = std::sin(sweep / double(count));
        double vx = a.x - circle.centre.x;
        double vy = a.y - circle.centre.y;
        for (std::size_t k = 1; k < count; ++k) {
            const double x = vx * c - vy * s;
            vy = vx * s + vy * c;
            vx = x;
            path.push_back(grid_point(circle.centre.x + vx, circle.centre.y + vy));
        }
    }

    struct counted_circle {
        arc_circle circle;
        std::size_t chords;
    };
    std::vector<counted_circle> circles_;
    double tolerance_;
    std::size_t left_ = max_points;
};

contour_2d turned(const contour_2d& contour, bool counter_clockwise) {
    contour_2d copy = contour;
    if ((signed_area(contour) > 0.0) != counter_clockwise) reverse(copy);
    return copy;
}

// The outline counter-clockwise and the holes clockwise, so that the positive fill keeps holes open even
// where they overlap; with `orient` off the windings are taken as stored.
void add_operand(const polygon_2d& polygon, bool orient, ring_writer& writer, std::vector<arc_source>& arcs,
                 cl::Paths& out) {
    for (std::size_t c = 0; c < polygon.size(); ++c) {
        // Only a contour that runs the wrong way is copied.
        if (orient && (signed_area(polygon[c]) > 0.0) != (c == 0))
            writer.add(turned(polygon[c], c == 0), 0.0, &arcs, out);
        else
            writer.add(polygon[c], 0.0, &arcs, out);
    }
}

bool keeps(const contour_2d& contour) {
    if (contour.size() >= 3) return true;
    return contour.size() == 2 && std::any_of(contour.sweeps.begin(), contour.sweeps.end(),
                                              [](double s) { return !is_straight_sweep(s); });
}

contour_2d from_grid(const cl::Path& path, const arc_rejoiner& rejoiner) {
    std::vector<Coord> ring;
    ring.reserve(path.size());
    for (const cl::IntPoint& p : path)
        ring.push_back({double(p.X) / grid_scale, double(p.Y) / grid_scale});
    return rejoiner.rejoin(ring);
}

// Every outer ring with its holes becomes one polygon; islands inside holes follow as polygons of their own.
void collect(const cl::PolyTree& tree, const arc_rejoiner& rejoiner, std::vector<polygon_2d>& out) {
    std::vector<const cl::PolyNode*> outers(tree.Childs.rbegin(), tree.Childs.rend());
    while (!outers.empty()) {
        const cl::PolyNode* node = outers.back();
        outers.pop_back();
        polygon_2d polygon;
        polygon.push_back(from_grid(node->Contour, rejoiner));
        const bool kept = keeps(polygon.front());
        for (const cl::PolyNode* hole : node->Childs) {
            if (kept) {
                contour_2d ring = from_grid(hole->Contour, rejoiner);
                if (keeps(ring)) polygon.push_back(std::move(ring));
            }
            for (auto island = hole->Childs.rbegin(); island != hole->Childs.rend(); ++island)
                outers.push_back(*island);
        }
        if (kept) out.push_back(std::move(polygon));
    }
}

// A ring that passes twice through one vertex: the host's readers would drop the second visit.
bool repeats_vertex(const contour_2d& contour) {
    std::vector<std::pair<double, double>> points;
    points.reserve(contour.size());
    for (const Coord& p : contour.points)
        points.emplace_back(p.x, p.y);
    std::sort(points.begin(), points.end());
    return std::adjacent_find(points.begin(), points.end()) != points.end();
}

bool run_engine(cl::ClipType type, const cl::Paths& subject, const cl::Paths& clip, bool strictly_simple,
                const arc_rejoiner& rejoiner, std::vector<polygon_2d>& out) {
    cl::Clipper clipper;
    clipper.StrictlySimple(strictly_simple);
    // Rings that enclose nothing are not taken; with none at all there is nothing to do.
    const bool any_subject = clipper.AddPaths(subject, cl::ptSubject, true);
    const bool any_clip = clipper.AddPaths(clip, cl::ptClip, true);
    if (!any_subject && !any_clip) return true;
    cl::PolyTree tree;
    if (!clipper.Execute(type, tree, cl::pftPositive, cl::pftPositive)) throw out_of_range{};
    collect(tree, rejoiner, out);
    for (const polygon_2d& polygon : out)
        for (const contour_2d& contour : polygon)
            if (repeats_vertex(contour)) return false;
    return true;
}

void execute(cl::ClipType type, const cl::Paths& subject, const cl::Paths& clip, const arc_rejoiner& rejoiner,
             std::vector<polygon_2d>& out) {
    // The engine's strictly simple mode, which splits every ring that touches itself, costs time that grows
    // much faster than the rings; it is run only for a result that needs it.
    if (run_engine(type, subject, clip, false, rejoiner, out)) return;
    out.clear();
    run_engine(type, subject, clip, true, rejoiner, out);
}

cl::ClipType engine_type(clip_operation op) {
    switch (op) {
    case clip_operation::intersection:
        return cl::ctIntersection;
    case clip_operation::difference:
        return cl::ctDifference;
    case clip_operation::union_of:
        return cl::ctUnion;
    }
    return cl::ctUnion;
}

// Runs one engine call and turns what it throws into the library's answers.
template <typename Work> GSErr guarded(std::vector<polygon_2d>& out, Work work) {
    out.clear();
    try {
        work();
        return NoError;
    } catch (const out_of_range&) {
        out.clear();
        return ErrParam;
    } catch (const cl::clipperException&) {
        out.clear();
        return ErrParam;
    } catch (const too_many_points&) {
        out.clear();
        return ErrMemoryFull;
    } catch (const std::bad_alloc&) {
        out.clear();
        return ErrMemoryFull;
    }
}

} // namespace

GSErr clip_polygons(clip_operation op, const polygon_2d& a, const polygon_2d& b, double tolerance,
                    std::vector<polygon_2d>& out) {
    return guarded(out, [&] {
        ring_writer writer(tolerance);
        std::vector<arc_source> arcs;
        cl::Paths first;
        cl::Paths second;
        add_operand(a, true, writer, arcs, first);
        add_operand(b, true, writer, arcs, second);
        execute(engine_type(op), first, second, arc_rejoiner(arcs, near_distance(tolerance), 2.0 * grid_step),
                out);
    });
}

GSErr resize_contour(const polygon_2d& p, std::size_t contour, double distance, double tolerance,
                     std::vector<polygon_2d>& out) {
    return guarded(out, [&] {
        ring_writer writer(tolerance);
        std::vector<arc_source> arcs;
        // The engine moves a counter-clockwise ring outwards for a positive delta. An arc turning the same
        // way bends round the inside, so its radius grows with the ring; one turning the other way shrinks.
        const contour_2d ring = turned(p[contour], true);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const double sweep = ring.sweeps[i];
            if (is_straight_sweep(sweep)) continue;
            const arc_circle circle = circle_of(ring.points[i], ring.points[(i + 1) % ring.size()], sweep);
            const double radius = sweep > 0.0 ? circle.radius + distance : circle.radius - distance;
            if (circle.radius == 0.0 || radius <= 0.0) continue;
            const double f = radius / circle.radius;
            const Coord start{circle.centre.x + (ring.points[i].x - circle.centre.x) * f,
                              circle.centre.y + (ring.points[i].y - circle.centre.y) * f};
            arcs.push_back({circle.centre, radius, start, sweep});
        }
        cl::Paths source;
        writer.add(ring, distance, nullptr, source);
        cl::ClipperOffset offset(mitre_limit);
        offset.AddPaths(source, cl::jtMiter, cl::etClosedPolygon);
        cl::Paths moved;
        offset.Execute(moved, distance * grid_scale);

        // The other contours stay: holes are taken away as areas of their own, counter-clockwise.
        cl::Paths subject;
        cl::Paths clip;
        if (contour == 0) {
            subject = std::move(moved);
        } else {
            writer.add(turned(p[0], true), 0.0, &arcs, subject);
            clip = std::move(moved);
        }
        for (std::size_t c = 1; c < p.size(); ++c)
            if (c != contour) writer.add(turned(p[c], true), 0.0, &arcs, clip);
        execute(cl::ctDifference, subject, clip,
                arc_rejoiner(arcs, near_distance(tolerance), 2.0 * grid_step), out);
    });
}

GSErr clean_polygon(const polygon_2d& p, double tolerance, std::vector<polygon_2d>& out) {
    return guarded(out, [&] {
        ring_writer writer(tolerance);
        std::vector<arc_source> arcs;
        cl::Paths subject;
        add_operand(p, false, writer, arcs, subject);
        execute(cl::ctUnion, subject, {}, arc_rejoiner(arcs, near_distance(tolerance), 2.0 * grid_step), out);
    });
}

} // namespace Geometry::detail
