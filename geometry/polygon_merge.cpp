#include "geometry/polygon_merge.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "framework/exceptions.h"

#include "geometry/corner.h"
#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/numeric.h"
#include "geometry/poly_collection.h"
#include "geometry/rect.h"

namespace Archi_frame {

namespace {

// Loops inside loops of one merge; a walk that keeps finding loops stops here.
constexpr int max_loop_depth = 32;
// Split outlines are rounded so that the crossings found from either side agree.
constexpr int split_decimals = 5;

// A point inside the straight loop: the middle of the widest span that a line across its middle height
// cuts out of it. The height is taken off the exact middle so that the line misses the vertices.
bool interior_point(const Archi_polygon& loop, Archi_point& at) {
    const Archi_rect box = loop.bounding_rect();
    const double y =
        box.get_min(Archi_axis::y) + 0.5123 * (box.get_max(Archi_axis::y) - box.get_min(Archi_axis::y));
    std::vector<double> xs;
    for (int i = 0; i < loop.edge_count(false); ++i) {
        const Archi_point p = loop.get_point(i);
        const Archi_point q = loop.get_point(i + 1);
        if ((p.y() - y) * (q.y() - y) < 0.0)
            xs.push_back(p.x() + (y - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
    }
    std::sort(xs.begin(), xs.end());
    double widest = 0.0;
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2)
        if (xs[k + 1] - xs[k] > widest) {
            widest = xs[k + 1] - xs[k];
            at = Archi_point((xs[k] + xs[k + 1]) / 2.0, y, 0.0);
        }
    return widest > 0.0;
}

} // namespace

// ---- the overlap test ----

bool Archi_polygon::overlaps(Archi_polygon p1, Archi_polygon p2) {
    p1.flatten();
    p2.flatten();
    return overlap_one_way(p1, p2) || overlap_one_way(p2, p1);
}

Archi_polygon& Archi_polygon::split_at_edges(const Archi_polygon& b, Archi_polygon& out,
                                             const Archi_polygon& a) {
    Archi_polygon copy(b);
    for (int i = 0; i < a.outline_.edge_count(); ++i) {
        const Archi_edge cutter = a.outline_.get_edge(i);
        Archi_path pieces(5);
        for (int j = 0; j < copy.outline_.edge_count(); ++j)
            pieces += copy.outline_.get_edge(j).split_at(cutter);
        // The last piece ends where the outline began.
        if (pieces.has_points()) pieces.remove_points(pieces.point_count() - 1, 1);
        copy.set_outline(pieces);
    }
    out = copy;
    return out;
}

bool Archi_polygon::overlap_one_way(Archi_polygon& a, const Archi_polygon& b) {
    Archi_polygon sec;
    split_at_edges(b, sec, a);
    const Archi_path& sec_outline = sec.outline_;
    const Archi_path& a_outline = a.outline_;
    const int n = a_outline.point_count();
    for (int i = 0; i < sec_outline.point_count(); ++i) {
        const Archi_point p = sec_outline.get_point(i);
        if (!a.contains(p)) continue;
        bool on_outline = false;
        for (int k = 0; k < n && !on_outline; ++k) {
            const Archi_edge edge = a_outline.get_edge(k);
            if (edge.contains_point(p, false, point_decimals)) {
                on_outline = true;
                const Archi_corner c = sec_outline.get_corner(i);
                // Crossing the edge or running along it.
                if (!c.touches_edge(edge)) return true;
                const Archi_point inward = a.edge_normal(k, 1, p);
                Archi_point m = c.normal(1).project_on(inward);
                if (sec.orientation(0) != 1) m = -m;
                // The corner opens into a's inside.
                if (m.unit_vector() == inward) return true;
            } else if (a_outline.get_point(k) == p) {
                on_outline = true;
                const Archi_corner c1 = sec_outline.get_corner(i);
                const Archi_corner c2 = a_outline.get_corner(k);
                if (!c1.touches_corner(c2)) return true;
                const bool on_side_1 = c2.edge_on_side(sec_outline.get_edge(i), 1);
                // sec's edge runs into a's inside.
                if (on_side_1 != (a.orientation(0) != 1)) return true;
            }
        }
        if (!on_outline) return true; // strictly inside
    }
    return false;
}

// ---- merging overlapping members of a collection ----

void Archi_poly_collection::merge_overlapping() {
    // Each pass takes the first member, lets it swallow every member it overlaps and puts it last. When as
    // many passes in a row as there are members merged nothing, every member has been first once without a
    // partner, so no pair is left, and the members stand in their order again.
    int quiet = 0;
    while (count() > 1 && quiet < count()) {
        std::unique_ptr<Archi_polygon> first = std::move(polygons_.front());
        polygons_.erase(polygons_.begin());
        std::vector<std::unique_ptr<Archi_polygon>> kept;
        kept.reserve(polygons_.size() + 1);
        bool merged = false;
        for (auto& other : polygons_) {
            Archi_polygon joined;
            // The union keeps only the library's first piece: where the two touch without sharing area
            // it may hold only one of them, and the other must not be lost.
            if (Archi_polygon::overlaps(*first, *other) && first->unify(*other, joined) &&
                joined.contains_polygon(*first) && joined.contains_polygon(*other)) {
                *first = joined;
                merged = true;
            } else {
                kept.push_back(std::move(other));
            }
        }
        kept.push_back(std::move(first));
        polygons_ = std::move(kept);
        quiet = merged ? 0 : quiet + 1;
    }
}

// ---- merging by tracing ----

Archi_poly_merge::Archi_poly_merge() : result_(false, 5) {}

Archi_poly_merge::~Archi_poly_merge() = default;

bool Archi_poly_merge::merge_all(std::vector<Archi_polygon> list, Archi_polygon& out) {
    std::size_t i = 0;
    while (i < list.size() && list.size() >= 2) {
        bool joined = false;
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            if (!merge_pair(list[i], list[j], out)) continue;
            list.erase(list.begin() + std::ptrdiff_t(i));
            list[j - 1] = out;
            joined = true;
            break;
        }
        if (!joined) ++i;
    }
    if (list.size() != 1) return false;
    out = list.front();
    return true;
}

bool Archi_poly_merge::merge_pair(Archi_polygon a, Archi_polygon b, Archi_polygon& out) {
    if (!a.has_points() || !b.has_points()) return false;
    if (a.contains_polygon(b)) {
        out = a;
        return true;
    }
    if (b.contains_polygon(a)) {
        out = b;
        return true;
    }
    // An outline whose winding cannot be read cannot be traced.
    try {
        a.set_orientation(1);
        b.set_orientation(1);
    } catch (const Geometry_err&) {
        return false;
    }
    split_at(a, b);
    split_at(b, a);
    if (a.get_outline().find_shared_vertex(b.get_outline(), 0, true) < 0) return false;
    if (!trace_union(a, b)) return false;
    return finish(out);
}

void Archi_poly_merge::split_at(Archi_polygon& a, const Archi_polygon& b) {
    Archi_polygon t(false, 5);
    for (int i = 0; i < a.edge_count(false); ++i) {
        const Archi_point from = a.get_point(i);
        const Archi_point to = a.get_point(i + 1);
        std::vector<Archi_point> points;
        b.intersections(Archi_geo_line(from, to), false, points);
        std::sort(points.begin(), points.end(), poly_merge_sort(from));
        points.insert(points.begin(), from);
        points.push_back(to);
        for (Archi_point& p : points) {
            p.round(split_decimals);
            t.add_point(p, -1, false);
        }
    }
    t.remove_short_edges(point_decimals);
    a = t;
}

bool Archi_poly_merge::trace_union(Archi_polygon a, Archi_polygon b) {
    loops_.clear();
    if (start_outside(a, b))
        trace(a.get_outline(), b.get_outline(), false);
    else if (start_outside(b, a))
        trace(b.get_outline(), a.get_outline(), false);
    else
        return false;
    // The walk along skipped stretches can also close a loop around ground that one of the polygons covers;
    // only a loop outside both is a hole of the union.
    std::erase_if(loops_, [&a, &b](const Archi_polygon& loop) {
        Archi_point inside;
        return !interior_point(loop, inside) || a.contains(inside) || b.contains(inside);
    });
    return true;
}

bool Archi_poly_merge::start_outside(Archi_polygon& p, Archi_polygon q) {
    const Archi_path q_outline = q.get_outline();
    for (int i = 0; i < p.point_count(0); ++i) {
        const Archi_point v = p.get_point(i);
        if (q_outline.index_of(v) >= 0 || q.contains(v)) continue;
        p.rotate_start(i);
        return true;
    }
    return false;
}

void Archi_poly_merge::trace(const Archi_path& prim, const Archi_path& other, bool hole_mode) {
    if (depth_ >= max_loop_depth) return;
    ++depth_;
    Archi_path traced(5);
    int last = 0;
    walk(Archi_path(prim), other, traced, last);
    --depth_;
    if (!hole_mode) {
        result_ = Archi_polygon(traced + prim.tail(last), false);
        return;
    }
    if (traced.point_count() > 2 && traced.is_closed()) loops_.emplace_back(traced, true);
}

void Archi_poly_merge::walk(const Archi_path& prim, const Archi_path& other, Archi_path& traced, int& last) {
    int x = 0;
    // Each step moves on by a crossing; more steps than vertices means the walk goes round in circles.
    const int steps = 2 * (prim.point_count() + other.point_count()) + 4;
    for (int step = 0; step < steps; ++step) {
        const int y = prim.find_shared_vertex(other, x + 1, true);
        if (y <= x) break;
        const int u = other.index_of(prim.get_point(y));
        traced += prim.sub_path(x, y);
        const int w = u < 0 ? -1 : other.find_shared_vertex(prim, u + 1, true);
        if (w < 0 || w == u) {
            x = y;
            continue;
        }
        const int z = prim.index_of(other.get_point(w));
        if (z < 0) {
            last = y;
            return;
        }
        check_skipped(prim.sub_path(y, prim.wrap_index(z - 1)), other);
        traced += other.sub_path(u, w);
        if (z == 0) {
            traced.set_closed(true);
            last = y;
            return;
        }
        x = z;
    }
    last = x;
}

void Archi_poly_merge::check_skipped(Archi_path skipped, const Archi_path& other) {
    if (!skipped.has_points()) return;
    int k = other.index_of(skipped.get_point(0));
    if (k < 0) return;
    while (skipped.point_count() >= 2 && other.point_count() >= 2 &&
           other.get_point(k) == skipped.get_point(0) && other.get_point(k - 1) == skipped.get_point(1)) {
        skipped.remove_points(0, 1);
        --k;
    }
    if (skipped.point_count() > 2) trace(skipped, other, true);
}

bool Archi_poly_merge::finish(Archi_polygon& out) {
    out = result_;
    out.remove_short_edges(point_decimals);
    out.remove_collinear_points();
    for (Archi_polygon loop : loops_) {
        loop.remove_collinear_points();
        out.add_hole(std::make_unique<Archi_polygon>(loop));
    }
    return out.point_count(0) >= 3;
}

bool poly_merge_sort::operator()(const Archi_point& a, const Archi_point& b) const {
    return Archi_polar(a - reference_).radius < Archi_polar(b - reference_).radius;
}

} // namespace Archi_frame
