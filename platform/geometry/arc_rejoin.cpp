/*
 * Turns runs of chords in a ring back into arcs. The constructor reduces the source arcs to shapes
 * with padded boxes and sorts the boxes into a uniform grid, which later calls just read. To
 * rejoin a ring, every edge is first given an owning arc or none, then consecutive edges of one
 * owner are merged into a single edge whose sweep is measured from its ends. A last pass moves run
 * ends onto their circles and measures the sweeps again, guided by a list of owners that must stay
 * parallel to the output contour.
 */
#include "platform/geometry/arc_rejoin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Geometry::detail {

namespace {

constexpr double pi = std::numbers::pi;

double cross(const Coord& a, const Coord& b) {
    return a.x * b.y - a.y * b.x;
}

double dot(const Coord& a, const Coord& b) {
    return a.x * b.x + a.y * b.y;
}

Coord minus(const Coord& a, const Coord& b) {
    return {a.x - b.x, a.y - b.y};
}

double distance(const Coord& a, const Coord& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The point nearest to p where the line through p and f meets the circle; false when it misses.
bool line_meets_circle(const Coord& p, const Coord& f, const Coord& centre, double radius, Coord& at) {
    const double length = distance(p, f);
    if (length == 0.0) return false;
    const Coord d{(f.x - p.x) / length, (f.y - p.y) / length};
    const Coord w = minus(p, centre);
    const double b = dot(d, w);
    // With d of unit length, the meeting points p + t * d solve t * t + 2 * b * t + dot(w, w) -
    // radius * radius = 0. For p (6, 0), f (10, 0) and radius 5 about the origin, b is 6 and disc
    // is 25, so t is -1 or -11; the smaller move wins and gives (5, 0). A negative t is valid: the
    // line runs on behind p.
    const double disc = b * b - (dot(w, w) - radius * radius);
    if (disc < 0.0) return false;
    const double root = std::sqrt(disc);
    const double t = std::abs(-b + root) < std::abs(-b - root) ? -b + root : -b - root;
    at = {p.x + t * d.x, p.y + t * d.y};
    return true;
}

// The meeting point of two circles nearest to p; false when they do not meet.
bool circles_meet(const Coord& c1, double r1, const Coord& c2, double r2, const Coord& p, Coord& at) {
    const double d = distance(c1, c2);
    // Equal centres must leave here, as d is a divisor below; the other tests reject circles that
    // lie apart or one inside the other.
    if (d == 0.0 || d > r1 + r2 || d < std::abs(r1 - r2)) return false;
    // a is the distance from c1 along the line of centres to the common chord, and h is half that
    // chord. Two circles of radius 5 with centres (0, 0) and (6, 0) give a = 3 and h = 4, so they
    // meet at (3, 4) and (3, -4).
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    // For circles that just touch, rounding can push the difference slightly below zero, which
    // would make the root NaN.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const Coord u{(c2.x - c1.x) / d, (c2.y - c1.y) / d};
    const Coord base{c1.x + a * u.x, c1.y + a * u.y};
    const Coord one{base.x - h * u.y, base.y + h * u.x};
    const Coord two{base.x + h * u.y, base.y - h * u.x};
    at = distance(one, p) <= distance(two, p) ? one : two;
    return true;
}

Coord rotated(const Coord& v, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Grid cells per arc, and the most cells along either side.
constexpr int cells_per_arc = 4;
// At 4 cells per arc, the grid stops growing at 16384 arcs.
constexpr int max_cells = 1 << 16;
constexpr int max_side = 1024;

} // namespace

arc_source arc_source_of(const Coord& a, const Coord& b, double sweep) {
    const arc_circle circle = circle_of(a, b, sweep);
    return {circle.centre, circle.radius, a, sweep};
}

arc_rejoiner::arc_rejoiner(const std::vector<arc_source>& arcs, double near, double settled)
    : near_(near), settled_(settled) {
    struct box {
        double x0, y0, x1, y1;
    };
    std::vector<box> boxes;
    arcs_.reserve(arcs.size());
    boxes.reserve(arcs.size());
    for (const arc_source& source : arcs) {
        // With a radius below near, inner would be negative and its square no lower bound: radius
        // 1 and near 3 would give 4. Skipped arcs leave no gap, so an arc number indexes arcs_ and
        // boxes alike, but not the caller's list.
        if (source.radius <= near || is_straight_sweep(source.sweep)) continue;
        arc_shape arc{};
        arc.centre = source.centre;
        arc.radius = source.radius;
        arc.sweep = source.sweep;
        const double inner = source.radius - near;
        arc.inner_sq = inner * inner;
        arc.outer_sq = (source.radius + near) * (source.radius + near);
        const Coord s = minus(source.start, source.centre);
        const Coord e = rotated(s, source.sweep);
        // A clockwise arc has its ends swapped, so that the sweep tests need one orientation. A
        // quarter turn clockwise from (r, 0) ends at (0, -r), which becomes from.
        arc.from = source.sweep > 0.0 ? s : e;
        arc.to = source.sweep > 0.0 ? e : s;
        const Coord mid = rotated(arc.from, std::abs(source.sweep) / 2.0);
        arc.bisector = {mid.x / source.radius, mid.y / source.radius};
        // cross(from, v) is the radius times the distance of v from the line through the centre
        // and from, so this product allows a distance of near.
        arc.slack = source.radius * near;

        box b{s.x, s.y, s.x, s.y};
        auto take = [&b](const Coord& v) {
            b = {std::min(b.x0, v.x), std::min(b.y0, v.y), std::max(b.x1, v.x), std::max(b.y1, v.y)};
        };
        take(e);
        // An arc reaches furthest at an end or where its circle crosses an axis direction through
        // the centre, so those four points widen the box when the sweep holds them. in_sweep reads
        // the shape's from, to, bisector and slack, which must be set by now.
        const Coord axes[] = {{arc.radius, 0.0}, {0.0, arc.radius}, {-arc.radius, 0.0}, {0.0, -arc.radius}};
        for (const Coord& v : axes)
            if (in_sweep(arc, {arc.centre.x + v.x, arc.centre.y + v.y})) take(v);
        boxes.push_back({b.x0 + arc.centre.x - near, b.y0 + arc.centre.y - near, b.x1 + arc.centre.x + near,
                         b.y1 + arc.centre.y + near});
        arcs_.push_back(arc);
    }
    if (arcs_.empty()) return;

    box all = boxes.front();
    for (const box& b : boxes)
        all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
               std::max(all.y1, b.y1)};
    const double w = std::max(all.x1 - all.x0, near);
    const double h = std::max(all.y1 - all.y0, near);
    const double cells = std::min<double>(max_cells, double(cells_per_arc) * double(arcs_.size()));
    // Columns and rows follow the shape of the whole area to keep cells roughly square: 25 arcs
    // want 100 cells, and an area four times as wide as high gets 20 columns and 5 rows.
    columns_ = std::clamp(int(std::lround(std::sqrt(cells * w / h))), 1, max_side);
    rows_ = std::clamp(int(std::lround(cells / columns_)), 1, max_side);
    grid_x0_ = all.x0;
    grid_y0_ = all.y0;
    cell_w_ = w / columns_;
    cell_h_ = h / rows_;

    auto span = [this](const box& b, int& c0, int& c1, int& r0, int& r1) {
        c0 = std::clamp(int((b.x0 - grid_x0_) / cell_w_), 0, columns_ - 1);
        c1 = std::clamp(int((b.x1 - grid_x0_) / cell_w_), 0, columns_ - 1);
        r0 = std::clamp(int((b.y0 - grid_y0_) / cell_h_), 0, rows_ - 1);
        r1 = std::clamp(int((b.y1 - grid_y0_) / cell_h_), 0, rows_ - 1);
    };
    // Counts go one slot late, so that the running sum turns them into start offsets: cells with
    // 2, 0 and 3 arcs are stored as 0, 2, 0, 3 and become 0, 2, 2, 5. The extra last slot holds
    // the total.
    cell_start_.assign(std::size_t(columns_) * std::size_t(rows_) + 1, 0);
    for (const box& b : boxes) {
        int c0, c1, r0, r1;
        span(b, c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                ++cell_start_[std::size_t(r) * columns_ + c + 1];
    }
    for (std::size_t k = 1; k < cell_start_.size(); ++k)
        cell_start_[k] += cell_start_[k - 1];
    cell_arcs_.resize(std::size_t(cell_start_.back()));
    std::vector<int> fill(cell_start_.begin(), cell_start_.end() - 1);
    // This pass must visit the same cells as the counting pass. Going by arc number leaves every
    // cell's list in ascending order.
    for (int a = 0; a < int(boxes.size()); ++a) {
        int c0, c1, r0, r1;
        span(boxes[a], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                cell_arcs_[std::size_t(fill[std::size_t(r) * columns_ + c]++)] = a;
    }
}

bool arc_rejoiner::in_band(const arc_shape& arc, const Coord& p) const {
    const Coord v = minus(p, arc.centre);
    const double d = dot(v, v);
    return d >= arc.inner_sq && d <= arc.outer_sq;
}

bool arc_rejoiner::in_sweep(const arc_shape& arc, const Coord& p) const {
    const Coord v = minus(p, arc.centre);
    // The cross products alone would let through the far side of the circle for a short arc. With
    // radius 100, near 1 and a sweep of 0.005, the point opposite from gives 0 and about -50, both
    // within the slack of 100, but its dot product with the bisector is about -100.
    if (std::abs(arc.sweep) <= pi)
        return cross(arc.from, v) >= -arc.slack && cross(v, arc.to) >= -arc.slack &&
               dot(v, arc.bisector) >= -near_;
    // A sweep past the half turn is everything but the wedge from its end round to its start.
    return !(cross(arc.to, v) > arc.slack && cross(v, arc.from) > arc.slack);
}

bool arc_rejoiner::holds_edge(int index, const Coord& p, const Coord& q) const {
    const arc_shape& arc = arcs_[std::size_t(index)];
    // An edge without length has no direction to measure a run by, so no arc owns it.
    if (p.x == q.x && p.y == q.y) return false;
    const Coord mid{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    // The midpoint keeps out a long chord whose ends happen to lie on the circle.
    return in_band(arc, p) && in_band(arc, q) && in_band(arc, mid) && in_sweep(arc, p) && in_sweep(arc, q);
}

std::pair<const int*, const int*> arc_rejoiner::candidates(const Coord& p) const {
    if (arcs_.empty()) return {nullptr, nullptr};
    const double fx = (p.x - grid_x0_) / cell_w_;
    const double fy = (p.y - grid_y0_) / cell_h_;
    // Written as a negation so that NaN coordinates also find nothing. The upper bounds are
    // inclusive, and the clamps below put a point on the far border into the last cell.
    if (!(fx >= 0.0 && fy >= 0.0 && fx <= columns_ && fy <= rows_)) return {nullptr, nullptr};
    const int c = std::min(int(fx), columns_ - 1);
    const int r = std::min(int(fy), rows_ - 1);
    const std::size_t cell = std::size_t(r) * columns_ + c;
    const int* base = cell_arcs_.data();
    return {base + cell_start_[cell], base + cell_start_[cell + 1]};
}

double arc_rejoiner::chain_sweep(int index, const Coord& first, const Coord& second,
                                 const Coord& last) const {
    const arc_shape& arc = arcs_[std::size_t(index)];
    const Coord a = minus(first, arc.centre);
    const Coord b = minus(last, arc.centre);
    const bool counter_clockwise = cross(a, minus(second, arc.centre)) > 0.0;
    // atan2 answers within a half turn either way, so the direction of the first edge settles
    // which way round is meant. A counter-clockwise run of 270 degrees reads as -90 and gets a
    // full turn added; a run that ends where it began counts as a full turn.
    double angle = std::atan2(cross(a, b), dot(a, b));
    if (counter_clockwise && angle <= 0.0) angle += 2.0 * pi;
    if (!counter_clockwise && angle >= 0.0) angle -= 2.0 * pi;
    // A run can be no longer than its arc; anything else is a misreading and stays straight.
    if (std::abs(angle) > std::abs(arc.sweep) + 2.0 * near_ / arc.radius + 1e-9) return 0.0;
    return angle;
}

contour_2d arc_rejoiner::rejoin(const std::vector<Coord>& ring) const {
    const std::size_t n = ring.size();
    contour_2d out;
    // owner[i] is the arc of the edge from vertex i to the next one, or -1 for a straight edge.
    std::vector<int> owner(n, -1);
    bool any = false;
    for (std::size_t i = 0; n >= 2 && i < n; ++i) {
        const Coord& p = ring[i];
        const Coord& q = ring[(i + 1) % n];
        // The arc of the previous edge comes first, so a run stays on one arc where two arcs meet.
        if (i > 0 && owner[i - 1] >= 0 && holds_edge(owner[i - 1], p, q)) {
            owner[i] = owner[i - 1];
            continue;
        }
        const auto [from, to] = candidates(p);
        for (const int* a = from; a != to; ++a)
            if (holds_edge(*a, p, q)) {
                owner[i] = *a;
                any = true;
                break;
            }
    }
    // A run must start somewhere: a ring wholly on one arc cannot be written as arcs and stays chords.
    std::size_t start = n;
    // Starting where the owner changes keeps a run from being cut at the ring's seam. Owners 0, 0,
    // -1, 0 give start 2: the straight edge comes first, then edges 3, 0 and 1 form one run.
    for (std::size_t i = 0; any && i < n; ++i)
        if (owner[i] != owner[(i + n - 1) % n]) {
            start = i;
            break;
        }
    out.points.reserve(n);
    out.sweeps.reserve(n);
    std::vector<int> owners;
    if (start == n) {
        for (const Coord& p : ring)
            out.push(p, 0.0);
        return out;
    }
    for (std::size_t done = 0; done < n;) {
        const std::size_t i = (start + done) % n;
        const int arc = owner[i];
        std::size_t run = 1;
        // The bound on done + run stops the last run at the start vertex instead of going round
        // again.
        while (arc >= 0 && done + run < n && owner[(i + run) % n] == arc)
            ++run;
        const double sweep =
            arc < 0 ? 0.0 : chain_sweep(arc, ring[i], ring[(i + 1) % n], ring[(i + run) % n]);
        // A rejected run gives back all its vertices, with -1 as owner so that settle_ends does
        // not treat them as arc edges.
        if (arc >= 0 && sweep == 0.0) {
            for (std::size_t k = 0; k < run; ++k) {
                out.push(ring[(i + k) % n], 0.0);
                owners.push_back(-1);
            }
        } else {
            out.push(ring[i], sweep);
            owners.push_back(arc);
        }
        done += run;
    }
    settle_ends(out, owners);
    return out;
}

void arc_rejoiner::settle_ends(contour_2d& contour, const std::vector<int>& owners) const {
    const std::size_t m = contour.size();
    if (m < 2) return;
    auto off_circle = [this](int index, const Coord& p) {
        const arc_shape& arc = arcs_[std::size_t(index)];
        return std::abs(distance(p, arc.centre) - arc.radius);
    };
    // Neighbours are read from this copy, so an already moved vertex cannot tilt the straight edge
    // along which the next one slides.
    const std::vector<Coord> before = contour.points;
    for (std::size_t j = 0; j < m; ++j) {
        const int in = owners[(j + m - 1) % m];
        const int out = owners[j];
        const Coord& p = before[j];
        Coord at{};
        bool found = false;
        if (in >= 0 && out >= 0) {
            if (in == out || (off_circle(in, p) <= settled_ && off_circle(out, p) <= settled_)) continue;
            const arc_shape& a = arcs_[std::size_t(in)];
            const arc_shape& b = arcs_[std::size_t(out)];
            found = circles_meet(a.centre, a.radius, b.centre, b.radius, p, at);
        } else if (in >= 0 || out >= 0) {
            const int arc = in >= 0 ? in : out;
            if (off_circle(arc, p) <= settled_) continue;
            // Slide along the straight edge on the other side of the vertex.
            const Coord& far = in >= 0 ? before[(j + 1) % m] : before[(j + m - 1) % m];
            const arc_shape& shape = arcs_[std::size_t(arc)];
            found = line_meets_circle(p, far, shape.centre, shape.radius, at);
        }
        // A long way off means the vertex is not a chord's end after all.
        if (found && distance(at, p) <= 4.0 * near_) contour.points[j] = at;
    }
    // Sweeps wait until all vertices have moved, since both ends of a run may have changed.
    for (std::size_t j = 0; j < m; ++j) {
        if (owners[j] < 0) continue;
        const arc_shape& arc = arcs_[std::size_t(owners[j])];
        const Coord a = minus(contour.points[j], arc.centre);
        const Coord b = minus(contour.points[(j + 1) % m], arc.centre);
        const double old = contour.sweeps[j];
        // The raw angle may be off by full turns, so it is brought within a half turn of the old
        // sweep. With an old sweep of 190 degrees, a reading of -171 becomes 189, keeping the
        // arc's direction and its long way round.
        double angle = std::atan2(cross(a, b), dot(a, b));
        while (angle - old > pi)
            angle -= 2.0 * pi;
        while (angle - old < -pi)
            angle += 2.0 * pi;
        contour.sweeps[j] = angle;
    }
}

} // namespace Geometry::detail
