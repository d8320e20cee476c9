/*
 * Keeps a chain of straight and arc edges as a list of vertices it owns through unique_ptr, each
 * vertex carrying the arc angle of the edge that starts there. Edges are built on demand: get_edge
 * makes one from two neighbouring vertices whenever a measure, an intersection or a point test
 * needs it, and wrap_index lets indexes run past either end. The closed_ flag decides whether an
 * edge leads from the last vertex back to the first, so code that rebuilds the list must carry the
 * flag over too. Changing the vertex order must keep each arc angle with its edge.
 */
#include "geometry/path.h"

#include <algorithm>
#include <cmath>

#include "framework/exceptions.h"

namespace Archi_frame {

namespace {

// Views a vertex as its base point, so that a comparison made through it looks at the Archi_point
// part and not at the arc angle.
const Archi_point& position_of(const Archi_path_point& v) {
    return v;
}

} // namespace

// ---- construction ----

Archi_path::Archi_path(int room) : Archi_path(room, false) {}

Archi_path::Archi_path(int room, bool closed) : closed_(closed) {
    // The room only reserves memory and the path starts empty. A negative value is raised to 0, as
    // it would otherwise turn into a huge unsigned size and make reserve throw.
    points_.reserve(std::max(room, 0));
}

Archi_path::Archi_path(const std::vector<Archi_point>& points, bool closed) : closed_(closed) {
    points_.reserve(points.size());
    for (const Archi_point& p : points)
        append_copy(Archi_path_point(p, 0.0, 0));
}

// The pointers must not be null, since each one is dereferenced; the path takes copies and the
// caller keeps its points.
Archi_path::Archi_path(const std::vector<Archi_point*>& points, bool closed) : closed_(closed) {
    points_.reserve(points.size());
    for (const Archi_point* p : points)
        append_copy(Archi_path_point(*p, 0.0, 0));
}

Archi_path::Archi_path(const std::vector<Archi_path_point*>& points, bool closed) : closed_(closed) {
    points_.reserve(points.size());
    for (const Archi_path_point* p : points)
        append_copy(*p);
}

Archi_path::Archi_path(const Archi_path& other) : closed_(other.closed_) {
    points_.reserve(other.points_.size());
    for (const auto& v : other.points_)
        append_copy(*v);
}

Archi_path& Archi_path::operator=(const Archi_path& other) {
    if (this == &other) return *this;
    // The copy is complete before this path is touched, so an exception while copying leaves the
    // old vertices in place.
    Archi_path copy(other);
    *this = std::move(copy);
    return *this;
}

void Archi_path::clear() {
    points_.clear();
    // A cleared path is open again, whatever it was before.
    closed_ = false;
}

// ---- access ----

int Archi_path::edge_count() const {
    const int n = point_count();
    if (n < 2) return 0;
    // Four vertices give four edges when closed and three when open. Two vertices of a closed path
    // give two edges, there and back.
    return closed_ ? n : n - 1;
}

int Archi_path::arc_count() const {
    return static_cast<int>(std::count_if(points_.begin(), points_.end(), [](const auto& v) {
        return round_to_decimals(v->get_arc_angle(), point_decimals) != 0.0;
    }));
}

// An empty path has nothing to wrap to; 0 keeps the modulo away from zero.
int Archi_path::wrap_index(int i) const {
    const int n = point_count();
    if (n == 0) return 0;
    // The remainder of a negative int is negative or 0 in C++: with n = 4, -1 stays -1 and becomes
    // 3, while -4 gives 0 and needs no shift.
    if (i < 0) {
        i %= n;
        if (i < 0) i += n;
        return i;
    }
    return i % n;
}

Archi_path_point& Archi_path::get_point(int i) {
    // The test has to come before the lookup, because wrap_index answers 0 for an empty path and
    // there is no vertex 0.
    if (points_.empty()) throw Archi_except_badindex("Archi_path::get_point");
    return *points_[wrap_index(i)];
}

const Archi_path_point& Archi_path::get_point(int i) const {
    if (points_.empty()) throw Archi_except_badindex("Archi_path::get_point");
    return *points_[wrap_index(i)];
}

Archi_edge Archi_path::get_edge(int i) const {
    const int n = point_count();
    if (n < 2) return {};
    // An open path has n - 1 edges, so the index wraps over that count and not over n. With four
    // vertices, 3 gives edge 0 and -1 gives edge 2; without this, index 3 would give an edge from
    // the last vertex to the first. For a closed path get_point does the wrapping.
    if (!closed_) {
        i %= n - 1;
        if (i < 0) i += n - 1;
    }
    const Archi_path_point& start = get_point(i);
    return {position_of(start), position_of(get_point(i + 1)), start.get_arc_angle()};
}

Archi_geo_line Archi_path::get_chord(int i) const {
    const Archi_edge edge = get_edge(i);
    return {edge.start(), edge.end()};
}

Archi_corner Archi_path::get_corner(int i) const {
    const int n = point_count();
    if (n < 2) throw Archi_except_badindex("Archi_path::get_corner");
    const int k = wrap_index(i);
    // The ends of an open path have an edge on one side only and so form no corner. In a closed
    // path k = 0 works, because get_edge(-1) is the closing edge.
    if (!closed_ && (k == 0 || k == n - 1)) throw Archi_except_badindex("Archi_path::get_corner");
    return {get_edge(k - 1), get_edge(k)};
}

int Archi_path::index_of(const Archi_point& p) const {
    for (int i = 0; i < point_count(); ++i)
        if (position_of(*points_[i]) == p) return i;
    return -1;
}

int Archi_path::index_of_2d(const Archi_point& p) const {
    for (int i = 0; i < point_count(); ++i)
        if (points_[i]->equal_2d(p, point_decimals)) return i;
    return -1;
}

// ---- editing ----

bool Archi_path::add_point(const Archi_path_point& v, int index, bool unique) {
    if (unique && index_of(v) >= 0) return false;
    // Copying before the list changes lets v be a vertex of this very path.
    auto copy = std::make_unique<Archi_path_point>(v);
    // A negative index or one beyond the count appends; otherwise the vertex lands at index and
    // the later ones move up by one.
    if (index < 0 || index > point_count())
        points_.push_back(std::move(copy));
    else
        points_.insert(points_.begin() + index, std::move(copy));
    return true;
}

bool Archi_path::add_point(const Archi_point& p, int index, bool unique) {
    return add_point(Archi_path_point(p, 0.0, 0), index, unique);
}

void Archi_path::remove_points(int index, int count) {
    // Each erase moves the next vertex down to the same index, so index stays fixed. The range
    // test is repeated each time and ends the removal at the end of the list: from 5 vertices,
    // index 3 and count 4 remove two.
    for (int k = 0; k < count; ++k)
        if (index >= 0 && index < point_count()) points_.erase(points_.begin() + index);
}

// One pass that keeps the vertices in a new list, which answers what erasing them one at a time from the
// front would, without the quadratic cost of the erasing.
void Archi_path::remove_collinear_points() {
    const std::size_t n = points_.size();
    // edge_count() >= 2
    const std::size_t fewest = closed_ ? 2 : 3;
    if (n < fewest) return;
    // Both edges must be straight, so a vertex where an arc begins or ends stays. In the closed
    // outline (0,0), (2,0), (4,0), (4,4), (0,4) only (2,0) is dropped, since the edges before and
    // after it are parallel.
    const auto straight_parallel = [](const Archi_path_point& a, const Archi_path_point& b,
                                      const Archi_path_point& c, const Archi_path_point& d) {
        const Archi_edge before(position_of(a), position_of(b), a.get_arc_angle());
        const Archi_edge after(position_of(c), position_of(d), c.get_arc_angle());
        return before.is_straight() && after.is_straight() &&
               static_cast<const Archi_geo_line&>(before).is_parallel(after);
    };
    std::vector<std::unique_ptr<Archi_path_point>> kept;
    kept.reserve(n);
    std::size_t next = 0;
    // Vertex `next` sits at index kept.size() of the path as it would stand after the erasing so far.
    for (; next < n; ++next) {
        const std::size_t count = kept.size() + (n - next);
        if (count < fewest) break;
        // An open path's last vertex starts no edge.
        if (!closed_ && next + 1 == n) break;
        const Archi_path_point& here = *points_[next];
        // The last vertex of a closed path is followed by the first one kept, which need not be
        // the original vertex 0. The list kept cannot be empty here, because the count test above
        // would have ended the loop.
        const Archi_path_point& after = next + 1 < n ? *points_[next + 1] : *kept.front();
        bool drop;
        if (!kept.empty())
            drop = straight_parallel(*kept.back(), here, here, after);
        else if (closed_)
            drop = straight_parallel(*points_[n - 1], here, here, after);
        else
            drop = straight_parallel(*points_[n - 2], *points_[n - 1], here, after);
        // The move leaves a null pointer in points_, so from here on this vertex may be reached
        // only through kept.
        if (!drop) kept.push_back(std::move(points_[next]));
    }
    // When the loop stops early, the vertices not yet looked at are taken over unchanged.
    for (; next < n; ++next)
        kept.push_back(std::move(points_[next]));
    points_ = std::move(kept);
}

void Archi_path::reverse() {
    std::reverse(points_.begin(), points_.end());
    const int n = point_count();
    // An edge's angle sits on its start vertex, which after the reversal is its end, so the angles
    // must move by one place. Vertices A, B, C with angles 1, 2, 3 become C, B, A with 3, 2, 1;
    // the swaps turn that into 2, 1, 3, which puts 2 on edge C-B and 1 on B-A. The last angle, 3,
    // belongs to the closing edge A-C.
    for (int i = 0; i + 1 < n; ++i) {
        const double angle = points_[i]->get_arc_angle();
        points_[i]->set_arc_angle(points_[i + 1]->get_arc_angle());
        points_[i + 1]->set_arc_angle(angle);
    }
    // Travelled the other way, an arc bends to the opposite side, hence the change of sign.
    for (auto& v : points_)
        v->set_arc_angle(-v->get_arc_angle());
}

void Archi_path::rotate_start(int k) {
    if (points_.empty()) return;
    // Vertex k becomes vertex 0 and a negative k counts from the end. The arc angles move with
    // their vertices, so a closed path keeps its outline.
    std::rotate(points_.begin(), points_.begin() + wrap_index(k), points_.end());
}

void Archi_path::flatten() {
    for (auto& v : points_)
        v->z() = 0.0;
}

void Archi_path::round(int decimals) {
    // The qualified call rounds the coordinates only and leaves the arc angle as it is.
    for (auto& v : points_)
        v->Archi_point::round(decimals);
}

Archi_path& Archi_path::operator+=(const Archi_point& v) {
    for (auto& p : points_)
        *p += v;
    return *this;
}

Archi_path& Archi_path::operator-=(const Archi_point& v) {
    for (auto& p : points_)
        *p -= v;
    return *this;
}

Archi_path& Archi_path::operator*=(const Archi_matrix& m) {
    for (auto& p : points_)
        *p *= m;
    return *this;
}

Archi_path Archi_path::operator+(const Archi_point& v) const {
    Archi_path result(*this);
    result += v;
    return result;
}

Archi_path Archi_path::operator-(const Archi_point& v) const {
    Archi_path result(*this);
    result -= v;
    return result;
}

Archi_path Archi_path::operator*(const Archi_matrix& m) const {
    Archi_path result(*this);
    result *= m;
    return result;
}

Archi_path Archi_path::rotated(const Archi_point& centre, double angle) const {
    Archi_path result(*this);
    // The matrix turns about the origin and cannot translate, so the centre is moved there first
    // and back afterwards. With centre (1,0) and angle pi, (3,0) goes to (2,0), then (-2,0), then
    // (-1,0).
    result -= centre;
    result *= Archi_matrix::rotation(-angle);
    result += centre;
    return result;
}

Archi_path& Archi_path::operator+=(const Archi_path& other) {
    // Appending a path to itself works from a copy, since the loop below would otherwise grow the
    // list it is walking through.
    if (this == &other) {
        const Archi_path copy(other);
        return *this += copy;
    }
    // Where the paths meet in one point, this path's last vertex gives way to the other's first,
    // which carries the arc angle of the edge that follows. A-B-C plus C-D gives A-B-C-D. This
    // path's closed_ flag does not change.
    if (has_points() && other.has_points() &&
        position_of(*points_.back()) == position_of(*other.points_.front()))
        points_.pop_back();
    points_.reserve(points_.size() + other.points_.size());
    for (const auto& v : other.points_)
        append_copy(*v);
    return *this;
}

Archi_path Archi_path::operator+(const Archi_path& other) const {
    Archi_path result(*this);
    result += other;
    return result;
}

Archi_path Archi_path::sub_path(int from, int to) const {
    const int n = point_count();
    Archi_path result(5);
    if (from < 0 || from >= n || to < 0 || to >= n) return result;
    // Both ends are included, and a range that runs backwards goes on past the last vertex: with n
    // = 5, from 3 to 1 takes 3, 4, 0, 1. The result is an open path.
    if (to < from) to += n;
    for (int i = from; i <= to; ++i)
        result.append_copy(get_point(i));
    return result;
}

Archi_path Archi_path::tail(int from) const {
    const int n = point_count();
    Archi_path result(5);
    if (from < 0 || from >= n) return result;
    for (int i = from; i < n; ++i)
        result.append_copy(*points_[i]);
    return result;
}

Archi_path Archi_path::split_at_crossings(const Archi_path& other) const {
    Archi_path work(*this);
    // Each edge of other cuts the result of the cuts before it, so an edge crossed several times
    // is divided step by step. Adding the pieces with += merges the vertex shared by neighbouring
    // pieces.
    for (int j = 0; j < other.edge_count(); ++j) {
        const Archi_edge cutter = other.get_edge(j);
        Archi_path pieces(5);
        for (int i = 0; i < work.edge_count(); ++i)
            pieces += work.get_edge(i).split_at(cutter);
        // The closing edge ends at the first vertex, so the joined list repeats that vertex at its
        // end; a closed path holds it once.
        if (closed_ && pieces.has_points()) pieces.points_.pop_back();
        // The flag must be set before the next round, or edge_count would leave out the closing
        // edge.
        pieces.closed_ = closed_;
        work = std::move(pieces);
    }
    work.closed_ = closed_;
    return work;
}

// ---- measures ----

Archi_rect Archi_path::bounding_rect() const {
    if (point_count() < 2) return {};
    Archi_rect box = get_edge(0).bounding_rect();
    for (int i = 1; i < edge_count(); ++i)
        box.unite(get_edge(i).bounding_rect());
    return box;
}

double Archi_path::length() const {
    double total = 0.0;
    for (int i = 0; i < edge_count(); ++i)
        total += get_edge(i).length();
    return total;
}

Archi_edge Archi_path::longest_edge(bool with_arcs) const {
    // Arcs still take part here, but each is measured by its chord, and the edge returned is built
    // from that chord alone.
    if (!with_arcs) return Archi_edge(longest_chord());
    double best = 0.0;
    int best_index = 0;
    for (int i = 0; i < edge_count(); ++i) {
        const double len = get_edge(i).length();
        // The strict comparison keeps the first of several equally long edges. With no edges the
        // index stays 0 and get_edge returns a default edge.
        if (len > best) {
            best = len;
            best_index = i;
        }
    }
    return get_edge(best_index);
}

Archi_geo_line Archi_path::longest_chord() const {
    double best = 0.0;
    int best_index = 0;
    for (int i = 0; i < edge_count(); ++i) {
        const double len = get_chord(i).length();
        if (len > best) {
            best = len;
            best_index = i;
        }
    }
    return get_chord(best_index);
}

Archi_point Archi_path::normal_vector(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i) {
        const Archi_edge edge = get_edge(i);
        // The first edge that accepts p answers, so at a vertex shared by two edges the one with
        // the lower index wins.
        if (edge.bulge_contains(p, true)) return edge.normal_vector(p);
    }
    throw Archi_except_geo("Archi_path::normal_vector");
}

Archi_point Archi_path::tangent_vector(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i) {
        const Archi_edge edge = get_edge(i);
        if (edge.bulge_contains(p, true)) return edge.tangent_vector(p);
    }
    throw Archi_except_geo("Archi_path::tangent_vector");
}

int Archi_path::turn_at(int i) const {
    const int n = point_count();
    // The index is not wrapped here, so the first and last vertices give 0 even in a closed path.
    if (i <= 0 || i >= n - 1) return 0;
    const Archi_point& a = *points_[i - 1];
    const Archi_point& b = *points_[i];
    const Archi_point& c = *points_[i + 1];
    const Archi_point turned = (c - a) * Archi_matrix::rotation(-polar_angle(b - a));
    const double y = round_to_decimals(turned.y(), line_build_decimals);
    if (y > 0.0) return 1;
    if (y < 0.0) return 2;
    return 0;
}

void Archi_path::intersections(const Archi_edge& edge, std::vector<Archi_point>& out) const {
    out.clear();
    std::vector<Archi_point> found;
    for (int i = 0; i < edge_count(); ++i) {
        get_edge(i).intersect(edge, found, false);
        // Points are listed in edge order, and a point reported by two edges is not merged here.
        out.insert(out.end(), found.begin(), found.end());
    }
}

void Archi_path::intersections(const Archi_line_eq& line, std::vector<Archi_point>& out) const {
    out.clear();
    std::vector<Archi_point> found;
    for (int i = 0; i < edge_count(); ++i) {
        get_edge(i).intersect(line, found, false);
        out.insert(out.end(), found.begin(), found.end());
    }
}

bool Archi_path::intersects(const Archi_edge& edge) const {
    for (int i = 0; i < edge_count(); ++i)
        if (get_edge(i).intersects(edge, false)) return true;
    return false;
}

bool Archi_path::point_on_path(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i)
        if (get_edge(i).contains_point(p, true, point_decimals)) return true;
    return false;
}

bool Archi_path::point_on_edge(const Archi_point& p, int i) const {
    if (point_count() < 2) return false;
    return get_edge(i).contains_point(p, true, point_decimals);
}

bool Archi_path::edge_region_contains(const Archi_point& p) const {
    for (int i = 0; i < edge_count(); ++i)
        if (get_edge(i).bulge_contains(p, true)) return true;
    return false;
}

bool Archi_path::operator==(const Archi_path& other) const {
    const int n = point_count();
    if (n != other.point_count()) return false;
    if (n == 0) return true;
    // Finds where the other path's start lies in this one, then compares both in step. The closed
    // path A-B-C equals B-C-A with k = 1, but not its reverse. A shifted start is refused only
    // when both paths are open.
    const int k = index_of(*other.points_.front());
    if (k < 0) return false;
    if (k != 0 && !closed_ && !other.closed_) return false;
    for (int i = 0; i < n; ++i)
        if (get_point(k + i) != *other.points_[i]) return false;
    return true;
}

// ---- corner sectors and shared vertices ----

double Archi_path::sector_angle(const Archi_point& p, int i) const {
    const int n = point_count();
    if (n < 3) return 0.0;
    const int k = wrap_index(i);
    if (!closed_ && (k == 0 || k == n - 1)) return geo_pi;
    const Archi_point d_out = get_edge(k).tangent_vector(true);
    // Negated so that it points from the vertex back along the incoming edge; both directions then
    // start at the vertex, as p's does.
    const Archi_point d_back = -get_edge(k - 1).tangent_vector(false);
    const double a_out = polar_angle(d_out);
    const double a_back = polar_angle(d_back);
    const double lo = std::min(a_out, a_back);
    const double hi = std::max(a_out, a_back);
    const double a = polar_angle(p - get_point(k));
    // A point exactly on one of the two rays gets 0, which both sector tests below reject.
    if (a == hi || a == lo) return 0.0;
    // The result is the size of the sector that holds p. With rays at 0 and pi/2, a point at pi/4
    // gives pi/2 and a point at pi gives 3 pi/2.
    if (lo < a && a < hi) return hi - lo;
    return geo_two_pi - (hi - lo);
}

bool Archi_path::in_narrow_sector(const Archi_point& p, int i) const {
    const double a = sector_angle(p, i);
    // At exactly pi neither sector is the narrower one, so the right side of the chord counts as
    // narrow and the rest as wide.
    if (a == geo_pi) return right_of_chord(p, i);
    return a < geo_pi && a != 0.0;
}

bool Archi_path::in_wide_sector(const Archi_point& p, int i) const {
    const double a = sector_angle(p, i);
    if (a == geo_pi) return !right_of_chord(p, i);
    return a > geo_pi;
}

bool Archi_path::right_of_chord(const Archi_point& p, int i) const {
    if (point_count() < 2) return false;
    const Archi_point normal = get_chord(i).normal_vector();
    // Only the part of p across the chord is kept and scaled to length 1, so it equals the normal
    // on the right and its opposite on the left. For the chord (0,0)-(4,0) the normal is (0,-1); p
    // = (1,-2) gives (0,-1) and counts as right, (1,2) gives (0,1) and does not.
    const Archi_point across = (p - get_point(i)).project_on(normal).unit_vector();
    return across == normal;
}

bool Archi_path::touches_at_vertex(const Archi_path& a, int m, int k) const {
    const int n = point_count();
    const int na = a.point_count();
    if (n < 3 || na < 3) return false;
    // The end tests use k and m as given, so for open paths the caller must pass indexes already
    // within range.
    if (!closed_ && (k == 0 || k == n - 1)) return false;
    if (!a.closed_ && (m == 0 || m == na - 1)) return false;
    const Archi_point before = a.get_point(m - 1);
    const Archi_point after = a.get_point(m + 1);
    // If a's neighbours on both sides of the shared vertex lie in the same sector, a only touches
    // this path there; one in each sector means that it crosses. A neighbour on a ray lies in
    // neither, so the answer is then false.
    if (in_narrow_sector(before, k) && in_narrow_sector(after, k)) return true;
    return in_wide_sector(before, k) && in_wide_sector(after, k);
}

int Archi_path::find_shared_vertex(const Archi_path& b, int offset, bool skip_touching) const {
    const int n = point_count();
    for (int i = 0; i < n; ++i) {
        // The search starts at offset and goes round once: with n = 4 and offset 2 it tries 2, 3,
        // 0, 1. The index returned refers to this path and not to b.
        const Archi_point& mine = get_point(i + offset);
        for (int j = 0; j < b.point_count(); ++j) {
            if (mine != position_of(*b.points_[j])) continue;
            const int m = wrap_index(i + offset);
            if (!skip_touching) return m;
            // The sectors are those of b, and this path's neighbours are tested against them. A
            // vertex where the paths only touch is passed over and the search goes on.
            if (!b.touches_at_vertex(*this, m, b.index_of(mine))) return m;
        }
    }
    return -1;
}

} // namespace Archi_frame
