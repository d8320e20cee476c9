/*
 * Models a polygon as one closed outline of straight and arc edges plus a list of owned holes,
 * which are polygons themselves. Contour 0 is the outline and holes count from 1, while -1 asks
 * for the total where a method offers one. Winding is the shared state behind much of the
 * geometry: 1 is clockwise, 2 counter-clockwise and 0 not yet known. It is found at the highest
 * point of the outline, cached by the non-const calls, and used to tell the inner from the outer
 * side of an edge. Containment and area first treat the outline as a polygon of chords and then
 * correct the result for each arc.
 */
#include "geometry/polygon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "framework/exceptions.h"

#include "geometry/corner.h"
#include "geometry/plane.h"

namespace Archi_frame {

namespace {

// The search covers points already in the caller's list too, so a vertex shared by two edges, or a
// crossing found earlier on another contour, is added once.
void append_unique(std::vector<Archi_point>& out, const std::vector<Archi_point>& found) {
    for (const Archi_point& p : found)
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
}

// Cheap box test before the exact on-chord test: points farther than this from a chord's box are off it.
constexpr double chord_box_margin = 1e-5;

// Only x and y are compared. The margin matters for level and upright chords, whose box has no
// height or no width and would otherwise reject points within rounding distance.
bool near_chord_box(const Archi_point& p, const Archi_point& a, const Archi_point& b) {
    return p.x() >= std::min(a.x(), b.x()) - chord_box_margin &&
           p.x() <= std::max(a.x(), b.x()) + chord_box_margin &&
           p.y() >= std::min(a.y(), b.y()) - chord_box_margin &&
           p.y() <= std::max(a.y(), b.y()) + chord_box_margin;
}

} // namespace

// ---- construction ----

Archi_polygon::Archi_polygon(bool is_hole, int room) : is_hole_(is_hole), outline_(room, true) {}

// Whatever the given path says, the outline is closed here, since the edge walks count on an edge
// from the last point back to the first.
Archi_polygon::Archi_polygon(const Archi_path& outline, bool is_hole) : is_hole_(is_hole), outline_(outline) {
    outline_.set_closed(true);
}

// Four corners are enough because the closed flag supplies the last edge. With corner 1 at the
// lower left, the order runs counter-clockwise.
Archi_polygon::Archi_polygon(const Archi_rect& rect, bool is_hole) : is_hole_(is_hole), outline_(5, true) {
    const Archi_point c1 = rect.get_corner1();
    const Archi_point c2 = rect.get_corner2();
    outline_.add_point(c1, -1, true);
    outline_.add_point(Archi_point(c2.x(), c1.y(), 0.0), -1, true);
    outline_.add_point(c2, -1, true);
    outline_.add_point(Archi_point(c1.x(), c2.y(), 0.0), -1, true);
}

Archi_polygon::Archi_polygon(const Archi_polygon& other)
    : is_hole_(other.is_hole_), orientation_(other.orientation_), outline_(other.outline_) {
    // Each hole is copied through this same constructor, so holes inside holes are duplicated as
    // well and no hole is shared between two polygons.
    holes_.reserve(other.holes_.size());
    for (const auto& hole : other.holes_)
        holes_.push_back(std::make_unique<Archi_polygon>(*hole));
}

Archi_polygon& Archi_polygon::operator=(const Archi_polygon& other) {
    if (this == &other) return *this;
    // The source may be one of this polygon's own holes, which clear() destroys, so the copy has
    // to be made first.
    Archi_polygon copy(other);
    clear();
    is_hole_ = copy.is_hole_;
    orientation_ = copy.orientation_;
    outline_ = std::move(copy.outline_);
    holes_ = std::move(copy.holes_);
    return *this;
}

Archi_polygon::Archi_polygon(Archi_polygon&& other) noexcept
    : is_hole_(other.is_hole_), orientation_(other.orientation_), outline_(std::move(other.outline_)),
      holes_(std::move(other.holes_)) {
    // The source is left as an empty closed polygon with unknown winding, ready for reuse; its
    // hole flag stays.
    other.clear();
}

Archi_polygon& Archi_polygon::operator=(Archi_polygon&& other) noexcept {
    if (this == &other) return *this;
    is_hole_ = other.is_hole_;
    orientation_ = other.orientation_;
    outline_ = std::move(other.outline_);
    holes_ = std::move(other.holes_);
    other.clear();
    return *this;
}

// Keeps is_hole_, so an emptied hole is still a hole, and closes the outline again because every
// outline here has to be closed.
void Archi_polygon::clear() {
    holes_.clear();
    outline_.clear();
    outline_.set_closed(true);
    orientation_ = 0;
}

void Archi_polygon::set_outline(const Archi_path& outline) {
    // The argument may be a reference to this polygon's own outline or to one of its holes'
    // outlines; clear() would wipe it before it was read. The present holes are dropped along with
    // the old outline.
    const Archi_path copy(outline);
    clear();
    outline_ = copy;
    outline_.set_closed(true);
}

void Archi_polygon::set_holes(const Archi_polygon& other) {
    // The new holes are gathered before the old list goes, so other may be this polygon or one of
    // its holes.
    std::vector<std::unique_ptr<Archi_polygon>> copies;
    copies.reserve(other.holes_.size());
    for (const auto& hole : other.holes_)
        copies.push_back(std::make_unique<Archi_polygon>(*hole));
    holes_ = std::move(copies);
}

// ---- counts and access ----

int Archi_polygon::point_count(int contour) const {
    // A hole answers with its own outline for whatever contour number is passed.
    if (is_hole_) return outline_.point_count();
    if (contour == -1) {
        int total = outline_.point_count();
        for (const auto& hole : holes_)
            total += hole->outline_.point_count();
        return total;
    }
    // Contour numbers past the last hole have no points and give 0.
    if (contour == 0) return outline_.point_count();
    if (contour >= 1 && contour <= hole_count()) return holes_[contour - 1]->outline_.point_count();
    return 0;
}

int Archi_polygon::arc_count() const {
    // Recurses through nested holes, whereas edge_count looks only at the outlines of the direct
    // holes.
    int total = outline_.arc_count();
    for (const auto& hole : holes_)
        total += hole->arc_count();
    return total;
}

int Archi_polygon::edge_count(bool with_holes) const {
    int total = outline_.edge_count();
    if (with_holes)
        for (const auto& hole : holes_)
            total += hole->outline_.edge_count();
    return total;
}

// Edges are numbered through the outline first and then hole by hole. With 4 outline edges and a
// first hole of 3, index 5 becomes 5 - 4 = 1, the second edge of that hole. An index past the last
// hole gives a default edge.
Archi_edge Archi_polygon::get_edge(int i, bool through_holes) const {
    const int outline_edges = outline_.edge_count();
    if (i < outline_edges || !through_holes) return outline_.get_edge(i);
    i -= outline_edges;
    for (const auto& hole : holes_) {
        const int edges = hole->outline_.edge_count();
        if (i < edges) return hole->outline_.get_edge(i);
        i -= edges;
    }
    return {};
}

// Uses the same numbering as get_edge: with 4 outline edges and a hole of 3, edge 5 belongs to
// contour 1. An index beyond all edges also answers 0, so the caller has to keep i in range.
int Archi_polygon::contour_of_edge(int i) const {
    int total = outline_.edge_count();
    if (i < total) return 0;
    for (int k = 1; k <= hole_count(); ++k) {
        total += holes_[k - 1]->outline_.edge_count();
        if (i < total) return k;
    }
    return 0;
}

// Turns an edge index into a 1-based vertex number in a list where each contour repeats its first
// vertex at the end. Each contour passed therefore adds one: with 4 outline edges, vertices 1 to 5
// belong to the outline, and edge 4, the first of the hole, gives 4 + 1 + 1 = 6.
int Archi_polygon::closed_vertex_index(int i) const {
    int result = i + 1;
    int total = outline_.edge_count();
    if (i < total) return result;
    for (const auto& hole : holes_) {
        result += 1;
        total += hole->outline_.edge_count();
        if (i < total) break;
    }
    return result;
}

Archi_polygon& Archi_polygon::get_hole(int k) {
    // Holes count from 1, as contour 0 is the outline. A bad number throws here, while remove_hole
    // ignores it.
    if (k < 1 || k > hole_count()) throw Archi_except_badindex("Polygon");
    return *holes_[k - 1];
}

const Archi_polygon& Archi_polygon::get_hole(int k) const {
    if (k < 1 || k > hole_count()) throw Archi_except_badindex("Polygon");
    return *holes_[k - 1];
}

Archi_path Archi_polygon::sub_path(int from, int to) const {
    return outline_.sub_path(wrap_index(from), wrap_index(to));
}

// ---- searches ----

int Archi_polygon::nearest_point(const Archi_point& p) const {
    // An empty outline also answers 0, so the result alone does not prove that a point exists.
    // Distances ignore z, and the first of equally near points wins.
    int best = 0;
    double best_distance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < outline_.point_count(); ++i) {
        const double d = p.distance_2d(outline_.get_point(i));
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

// Unlike nearest_point, this measures with z and returns -1 for an empty outline.
int Archi_polygon::nearest_vertex_3d(const Archi_point& p) const {
    int best = -1;
    double best_distance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < outline_.point_count(); ++i) {
        const double d = p.distance(outline_.get_point(i));
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

int Archi_polygon::index_of(const Archi_path_point& v) const {
    for (int i = 0; i < outline_.point_count(); ++i)
        if (outline_.get_point(i) == v) return i;
    return -1;
}

int Archi_polygon::index_of_edge(const Archi_edge& e) const {
    for (int i = 0; i < outline_.edge_count(); ++i)
        if (outline_.get_edge(i) == e) return i;
    return -1;
}

// Compares straight chords, so an arc can be found by the line between its ends.
int Archi_polygon::index_of_chord(const Archi_geo_line& line) const {
    for (int i = 0; i < outline_.edge_count(); ++i)
        if (outline_.get_chord(i) == line) return i;
    return -1;
}

int Archi_polygon::top_vertex() const {
    int best = -1;
    // The strict comparison returns the first of several equally high vertices. Only vertices
    // count, so the crown of an arc may lie higher; find_top_point takes that into account.
    for (int i = 0; i < outline_.point_count(); ++i)
        if (best < 0 || outline_.get_point(i).y() > outline_.get_point(best).y()) best = i;
    return best;
}

// Every matching pair adds an entry, so repeated chords are listed repeatedly. Holes take no part.
void Archi_polygon::matching_chords(const Archi_polygon& other, std::vector<Archi_geo_line>& out) const {
    for (int i = 0; i < outline_.edge_count(); ++i) {
        const Archi_geo_line mine = outline_.get_chord(i);
        for (int j = 0; j < other.outline_.edge_count(); ++j)
            if (mine == other.outline_.get_chord(j)) out.push_back(mine);
    }
}

void Archi_polygon::parallel_chords(const Archi_point& direction, std::vector<Archi_geo_line>& out,
                                    bool with_holes) const {
    // Direction is a vector, so a line from the default point to it serves as the reference for
    // the parallel test.
    const Archi_geo_line reference(Archi_point(), direction);
    for (int i = 0; i < outline_.edge_count(); ++i) {
        const Archi_geo_line chord = outline_.get_chord(i);
        if (chord.is_parallel(reference)) out.push_back(chord);
    }
    // The holes are called with false, which limits the search to the outline and its direct
    // holes.
    if (with_holes)
        for (const auto& hole : holes_)
            hole->parallel_chords(direction, out, false);
}

// ---- editing ----

bool Archi_polygon::add_points(const std::vector<Archi_point>& points, int index, bool unique) {
    // Adding k keeps the given order when inserting: index 2 puts the first point at 2 and the
    // next at 3, while -1 appends each one.
    for (std::size_t k = 0; k < points.size(); ++k)
        outline_.add_point(points[k], index == -1 ? -1 : index + static_cast<int>(k), unique);
    return true;
}

// Holes are refused by a polygon that is itself a hole. The pointer is taken by value, so a
// refused polygon is destroyed on return; a caller that wants to keep it has to check first.
bool Archi_polygon::add_hole(std::unique_ptr<Archi_polygon> hole) {
    if (is_hole_ || !hole) return false;
    hole->is_hole_ = true;
    // The cached winding is dropped, so the next orientation() call measures the hole afresh.
    hole->orientation_ = 0;
    holes_.push_back(std::move(hole));
    return true;
}

void Archi_polygon::remove_hole(int k) {
    if (k < 1 || k > hole_count()) return;
    holes_.erase(holes_.begin() + (k - 1));
}

void Archi_polygon::remove_collinear_points() {
    outline_.remove_collinear_points();
}

void Archi_polygon::remove_short_edges(int decimals) {
    // The limit is a power of ten: decimals = 2 removes edges shorter than 0.01.
    const double shortest = std::pow(10.0, -decimals);
    int i = 0;
    while (i < outline_.edge_count()) {
        // Removing the start point of a short edge brings the next edge to index i, so i advances
        // only when nothing was removed.
        if (outline_.get_edge(i).length() < shortest)
            outline_.remove_points(i, 1);
        else
            ++i;
    }
}

void Archi_polygon::rotate_start(int k) {
    outline_.rotate_start(k);
    outline_.set_closed(true);
}

void Archi_polygon::round(int decimals) {
    for (auto& hole : holes_)
        hole->round(decimals);
    outline_.round(decimals);
}

Archi_polygon& Archi_polygon::operator+=(const Archi_point& v) {
    // A shift cannot change the winding, so the cached value stays valid, unlike in the matrix
    // form.
    outline_ += v;
    for (auto& hole : holes_)
        *hole += v;
    return *this;
}

Archi_polygon& Archi_polygon::operator-=(const Archi_point& v) {
    outline_ -= v;
    for (auto& hole : holes_)
        *hole -= v;
    return *this;
}

Archi_polygon& Archi_polygon::operator*=(const Archi_matrix& m) {
    outline_ *= m;
    // A mirroring matrix turns clockwise into counter-clockwise, so the winding has to be measured
    // again.
    orientation_ = 0;
    for (auto& hole : holes_)
        *hole *= m;
    return *this;
}

Archi_polygon Archi_polygon::operator+(const Archi_point& v) const {
    Archi_polygon result(*this);
    result += v;
    return result;
}

Archi_polygon Archi_polygon::operator-(const Archi_point& v) const {
    Archi_polygon result(*this);
    result -= v;
    return result;
}

Archi_polygon Archi_polygon::operator*(const Archi_matrix& m) const {
    Archi_polygon result(*this);
    result *= m;
    return result;
}

Archi_polygon Archi_polygon::rotated(const Archi_point& centre, double angle) const {
    Archi_polygon result(*this);
    // The matrix turns about the origin, so the centre is moved there first and moved back last;
    // in another order the polygon would also be displaced.
    result -= centre;
    result *= Archi_matrix::rotation(-angle);
    result += centre;
    return result;
}

// ---- measures and crossings ----

Archi_rect Archi_polygon::bounding_rect() const {
    // Starting from the first edge's box, not a default one, keeps the origin out of the result.
    // Boxes of edges rather than of vertices let the bulge of an arc count.
    if (outline_.point_count() < 2) return {};
    Archi_rect box = outline_.get_edge(0).bounding_rect();
    for (int i = 1; i < outline_.edge_count(); ++i)
        box.unite(outline_.get_edge(i).bounding_rect());
    // A hole without edges has no extent; its zero box would pull this one to the origin.
    for (const auto& hole : holes_)
        if (hole->outline_.point_count() >= 2) box.unite(hole->bounding_rect());
    return box;
}

double Archi_polygon::perimeter(int contour) const {
    // The total covers the outline and its direct holes; a contour number without a hole gives
    // 0.0.
    if (contour == -1) {
        double total = outline_.length();
        for (const auto& hole : holes_)
            total += hole->outline_.length();
        return total;
    }
    if (contour == 0) return outline_.length();
    if (contour >= 1 && contour <= hole_count()) return holes_[contour - 1]->outline_.length();
    return 0.0;
}

void Archi_polygon::intersections(const Archi_geo_line& segment, bool with_holes,
                                  std::vector<Archi_point>& out) const {
    // The segment is wrapped as an edge so that both forms share one walk over the outline.
    intersections(Archi_edge(segment), with_holes, out);
}

void Archi_polygon::intersections(const Archi_edge& edge, bool with_holes,
                                  std::vector<Archi_point>& out) const {
    std::vector<Archi_point> found;
    for (int i = 0; i < outline_.edge_count(); ++i) {
        outline_.get_edge(i).intersect(edge, found, false);
        append_unique(out, found);
    }
    // Holes add to the same list, so duplicates are dropped across contours too, and passing false
    // stops at the direct holes.
    if (with_holes)
        for (const auto& hole : holes_)
            hole->intersections(edge, false, out);
}

void Archi_polygon::intersections(const Archi_line_eq& line, bool with_holes,
                                  std::vector<Archi_point>& out) const {
    std::vector<Archi_point> found;
    for (int i = 0; i < outline_.edge_count(); ++i) {
        outline_.get_edge(i).intersect(line, found, false);
        append_unique(out, found);
    }
    if (with_holes)
        for (const auto& hole : holes_)
            hole->intersections(line, false, out);
}

// ---- orientation ----

int Archi_polygon::orientation(int contour) {
    if (contour >= 1 && contour <= hole_count()) return holes_[contour - 1]->orientation(0);
    // The cache makes this call, and the side-dependent ones built on it, non-const. A polygon
    // without edges measures 0, which reads as unknown, so it is measured again at the next call.
    if (orientation_ == 0) orientation_ = compute_orientation();
    return orientation_;
}

// Finds the highest place of the outline, which is a vertex or the crown of an arc. The index is
// that of the vertex, or of the arc edge when at_vertex is false. Without edges it returns false
// and leaves the outputs alone.
bool Archi_polygon::find_top_point(Archi_point& top, bool& at_vertex, int& index) const {
    const int edges = outline_.edge_count();
    if (edges == 0) return false;
    int chosen = 0;
    double highest = 0.0;
    for (int i = 0; i < edges; ++i) {
        const double y = outline_.get_edge(i).bounding_rect().get_max(Archi_axis::y);
        // The first edge is taken unconditionally, so an outline lying wholly below y = 0 still
        // finds its top.
        if (i == 0 || y > highest) {
            highest = y;
            chosen = i;
        }
    }
    const Archi_edge edge = outline_.get_edge(chosen);
    if (edge.start().y() == highest) {
        top = edge.start();
        at_vertex = true;
        index = chosen;
    } else if (edge.end().y() == highest) {
        top = edge.end();
        at_vertex = true;
        // The end of the last edge is vertex 0, hence the wrap.
        index = wrap_index(chosen + 1);
    } else {
        // With neither end at the top, the highest place is the crown of an arc, one radius
        // straight above its centre.
        top = edge.arc_centre() + Archi_point(0.0, 1.0, 0.0) * edge.radius(true);
        at_vertex = false;
        index = chosen;
    }
    return true;
}

// At the highest place the inside lies below, so the direction of travel there settles the winding
// even when the rest of the outline is not convex.
int Archi_polygon::compute_orientation() const {
    Archi_point top;
    bool at_vertex = false;
    int index = 0;
    if (!find_top_point(top, at_vertex, index)) return 0;
    if (!at_vertex) {
        const Archi_point tangent = outline_.get_edge(index).tangent_vector(top);
        // The tangent at the crown is level; projecting it on the x axis removes rounding in y, so
        // the exact comparison works. Travel towards +x over the top is clockwise.
        const Archi_point along_x = tangent.project_on(Archi_point(1.0, 0.0, 0.0)).unit_vector();
        return along_x == Archi_point(1.0, 0.0, 0.0) ? 1 : 2;
    }
    const Archi_point t_in = outline_.get_edge(index - 1).tangent_vector(false);
    const Archi_point t_out = outline_.get_edge(index).tangent_vector(true);
    // Both directions lead away from the top vertex, back along the incoming edge and out along
    // the next one. For (0,0), (2,0), (2,1), (0,1) the top is (2,1): back points down at 3π/2, out
    // points left at π, and out <= back gives 2, counter-clockwise.
    double back = Archi_line_eq(top, top - t_in).angle();
    double out = Archi_line_eq(top, top + t_out).angle();
    // From a top vertex both directions point level or down, between π and 2π. One pointing
    // exactly right reads as 0 and has to rank at the far end of that range.
    if (back == 0.0) back = geo_two_pi;
    if (out == 0.0) out = geo_two_pi;
    return out <= back ? 2 : 1;
}

void Archi_polygon::set_orientation(int code) {
    if ((code != 1 && code != 2) || code == orientation_) return;
    // The winding is measured from the outline rather than read from the cache. The outline is
    // reversed only if it disagrees with the code, and the holes keep their direction.
    const int winding = compute_orientation();
    orientation_ = code;
    const bool matches = (winding == 1 && code == 1) || (winding != 1 && code == 2);
    if (!matches) outline_.reverse();
}

// Looks at vertices alone, ignoring arcs, and does not touch the cache. Level neighbours are
// handled first: moving right along the top means 1. Otherwise both neighbours lie below, and the
// one further round, towards the right, being the next vertex means 1.
int Archi_polygon::orientation_from_top_vertex() const {
    const int top = top_vertex();
    if (top < 0) return 0;
    const Archi_point a = outline_.get_point(top - 1);
    const Archi_point b = outline_.get_point(top);
    const Archi_point c = outline_.get_point(top + 1);
    if (equal_to_decimals(b.y(), c.y(), point_decimals)) return b.x() < c.x() ? 1 : 2;
    if (equal_to_decimals(b.y(), a.y(), point_decimals)) return a.x() < b.x() ? 1 : 2;
    return Archi_line_eq(b, c).angle() > Archi_line_eq(b, a).angle() ? 1 : 2;
}

// ---- containment ----

// One pass over the chords: a point on a chord is inside, otherwise the even-odd count of crossings of
// the ray towards +x decides. On a simple outline this is the same inside as seeing some vertex from
// within its corner, at linear cost.
bool Archi_polygon::chord_contains(const Archi_point& p) const {
    const int n = outline_.point_count();
    if (n < 2) return false;
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const Archi_point& a = outline_.get_point(i);
        const Archi_point& b = outline_.get_point(i + 1);
        if (near_chord_box(p, a, b) && Archi_geo_line(a, b).contains(p, true, point_decimals)) return true;
        // One strict and one negated comparison make a ray through a vertex count once where the
        // outline passes through that height and twice or not at all at a peak. A level chord
        // never gets in, so the division below has a nonzero divisor.
        if ((a.y() > p.y()) != (b.y() > p.y())) {
            // The x where the chord meets the height of p: for (4,0) to (2,4) and p = (1,2) it is
            // 4 + 2 * (-2) / 4 = 3, and as 1 < 3 the ray crosses.
            const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            if (p.x() < x) inside = !inside;
        }
    }
    return inside;
}

bool Archi_polygon::contains(const Archi_point& p, bool with_holes) const {
    if (with_holes) return contains_nested(p, false);
    // The chord polygon gives a first answer, which each arc segment holding p then flips: an
    // outward bulge adds its area to the inside, an inward one takes it away.
    bool inside = chord_contains(p);
    const bool clockwise = compute_orientation() == 1;
    const int edges = outline_.edge_count();
    // Vertices are settled before the arcs are looked at, because a vertex lies on both chord and
    // arc and could otherwise be flipped.
    for (int i = 0; i < edges; ++i)
        if (outline_.get_point(i) == p) return true;
    for (int i = 0; i < edges; ++i) {
        const Archi_edge edge = outline_.get_edge(i);
        if (!edge.is_arc() || !edge.bulge_contains(p, true)) continue;
        const double angle = edge.get_arc_angle();
        // On a clockwise outline a positive arc angle bends into the polygon, on a
        // counter-clockwise one a negative angle does; area() uses the same rule.
        const bool inward = (clockwise && angle > 0.0) || (!clockwise && angle < 0.0);
        // The outline itself counts as inside: a point on an inward arc stays, and a point on the chord of
        // an outward arc is already inside the chord polygon.
        if (inward ? edge.contains_point(p, true, point_decimals)
                   : static_cast<const Archi_geo_line&>(edge).contains(p, true, point_decimals))
            continue;
        inside = !inside;
    }
    return inside;
}

bool Archi_polygon::contains_nested(const Archi_point& p, bool inverted) const {
    // A direct hole that claims the point puts it outside this polygon. As contains() counts an
    // outline as inside, a point on the edge of a hole belongs to the hole.
    for (const auto& hole : holes_)
        if (hole->contains_nested(p, !inverted)) return inverted;
    return contains(p);
}

int Archi_polygon::classify_point(const Archi_point& p, bool with_holes) const {
    // Returns 0 on the outline, 1 inside and 2 outside. The outline has to be tested first, as
    // contains() would report such points as inside.
    for (int i = 0; i < outline_.edge_count(); ++i)
        if (outline_.get_edge(i).contains_point(p, true, point_decimals)) return 0;
    return contains(p, with_holes) ? 1 : 2;
}

// Judged by the vertices of other against this outline, with holes ignored on both sides. Touching
// the outline is allowed, and a polygon without points counts as contained.
bool Archi_polygon::contains_polygon(const Archi_polygon& other) const {
    for (int i = 0; i < other.outline_.point_count(); ++i)
        if (!contains(other.outline_.get_point(i))) return false;
    return true;
}

// The opposite answer to contains_polygon for an empty other: with no vertex to find, it is false.
bool Archi_polygon::contains_any_vertex(const Archi_polygon& other) const {
    for (int i = 0; i < other.outline_.point_count(); ++i)
        if (contains(other.outline_.get_point(i))) return true;
    return false;
}

bool Archi_polygon::contains_edge(const Archi_edge& e) {
    if (!contains(e.start())) return false;
    std::vector<Archi_point> found;
    for (int i = 0; i < outline_.edge_count(); ++i) {
        const Archi_edge edge = outline_.get_edge(i);
        edge.intersect(e, found, false);
        for (const Archi_point& x : found) {
            const Archi_point t = e.tangent_vector(x);
            if (x != edge.start() && x != edge.end()) {
                // An edge that begins on the outline has to head inwards: its tangent, projected
                // on the inner normal, must keep that normal's direction.
                if (x == e.start()) {
                    const Archi_point n = edge_normal(i, 1, x);
                    if (t.project_on(n).unit_vector() != n) return false;
                } else if (x != e.end()) {
                    // A contact in the middle of both edges is accepted only where they run along
                    // each other, in either direction; otherwise the edge crosses to the outside.
                    const Archi_point along = edge.tangent_vector(x);
                    if (t != along && t != -along) return false;
                }
                continue;
            }
            const Archi_point n_prev = edge_normal(i - 1, 1, x);
            const Archi_point n_next = edge_normal(i, 1, x);
            const bool heads_prev = t.project_on(n_prev).unit_vector() == n_prev;
            const bool heads_next = t.project_on(n_next).unit_vector() == n_next;
            const Archi_point m = n_prev + n_next + x;
            if (!outline_.in_wide_sector(m, i)) {
                if (!heads_prev || !heads_next) return false;
            } else if (!heads_prev && !heads_next) {
                return false;
            }
        }
    }
    return true;
}

// ---- measures that know the inside ----

Archi_point Archi_polygon::edge_normal_of(const Archi_edge& edge, int side, const Archi_point* p) {
    // Side 1 asks for the normal towards the inside, other values for the outer one. Without a
    // point, the normal of the chord is used even for an arc. A point outside the arc's sweep
    // leaves the default x direction, which the flip below may still negate.
    Archi_point n(1.0, 0.0, 0.0);
    if (p == nullptr || edge.is_straight()) {
        n = edge.Archi_geo_line::normal_vector();
    } else if (edge.in_sweep(*p)) {
        const Archi_point t = edge.tangent_vector(*p);
        n = Archi_point(t.y(), -t.x(), 0.0);
    }
    // The normal built from the tangent points to the right of travel, which is inside on a
    // clockwise outline. It is reversed when exactly one of winding and side differs from 1.
    if ((orientation(0) == 1) != (side == 1)) n = Archi_point(-n.x(), -n.y(), 0.0);
    return n;
}

Archi_point Archi_polygon::edge_normal(int i, int side) {
    if (outline_.edge_count() == 0) return {1.0, 0.0, 0.0};
    return edge_normal_of(outline_.get_edge(i), side, nullptr);
}

Archi_point Archi_polygon::edge_normal(int i, int side, const Archi_point& p) {
    if (outline_.edge_count() == 0) return {1.0, 0.0, 0.0};
    return edge_normal_of(outline_.get_edge(i), side, &p);
}

double Archi_polygon::corner_angle(int i, int side) {
    if (outline_.edge_count() < 2) return 0.0;
    const Archi_geo_line after = outline_.get_chord(i);
    Archi_geo_line before = outline_.get_chord(i - 1);
    // The corner becomes the origin of a frame set by the chord leaving it, so the polar angle of
    // the previous vertex is the angle between the two chords. The shift has to come before the
    // turn.
    const Archi_plane frame(after.start(), after.normal_vector());
    before += frame.origin_shift();
    before *= frame.to_local_matrix();
    double theta = polar_angle(before.start());
    // The two sides add up to a full turn: a square's corner is π/2 inside and 3π/2 outside.
    if ((orientation(0) == 1) != (side == 1)) theta = geo_two_pi - theta;
    return theta;
}

Archi_point Archi_polygon::mitre_vector(int i, int side, double d) {
    if (outline_.point_count() < 3) return {1.0, 0.0, 0.0};
    double theta = corner_angle(i, 1);
    const double s = orientation(0) == 1 ? 1.0 : -1.0;
    // Turning the next chord's direction by half the inner angle gives the bisector; the sign of
    // the turn follows the winding so that it points inside.
    Archi_point v = outline_.get_chord(i).unit_vector() * Archi_matrix::rotation(s * theta / 2.0);
    if (theta > geo_pi) theta = geo_two_pi - theta;
    // Dividing by the sine makes the vector end at distance d from both edges: a right angle with
    // d = 1 gives 1 / sin(π/4), about 1.414. The length grows without limit as the corner closes
    // up.
    v *= d / std::sin(theta / 2.0);
    return side == 1 ? v : -v;
}

double Archi_polygon::area(int contour) const {
    const int edges = outline_.edge_count();
    double sum = 0.0;
    if (edges > 0) {
        // Measuring heights from the bottom of the box does not alter the sum over a closed
        // outline, but keeps the terms small when the polygon lies far from the origin.
        const double y0 = bounding_rect().get_corner1().y();
        for (int i = 0; i < edges; ++i) {
            const Archi_point& a = outline_.get_point(i);
            const Archi_point& b = outline_.get_point(i + 1);
            // Each chord adds the signed trapezoid below it. For (0,0), (2,0), (2,1), (0,1) only
            // the top edge counts, with -2 * 1 = -2; the sign depends on the winding, so the
            // absolute value 2 is taken.
            sum += (b.x() - a.x()) * ((a.y() + b.y()) / 2.0 - y0);
        }
    }
    double result = std::abs(sum);
    // An arc adds its segment when it bulges out of the enclosed region and takes it away when it bulges
    // in: outwards is to the right of travel on a counter-clockwise outline. A hole's own area is the
    // region its outline encloses, so the hole flag plays no part here.
    const bool clockwise = edges > 0 && compute_orientation() == 1;
    for (int i = 0; i < edges; ++i) {
        const Archi_edge edge = outline_.get_edge(i);
        if (!edge.is_arc()) continue;
        const bool outward = clockwise ? edge.get_arc_angle() < 0.0 : edge.get_arc_angle() > 0.0;
        result += outward ? edge.segment_area() : -edge.segment_area();
    }
    // Only -1 subtracts the holes, each by the region its own outline encloses; other contour
    // values return the area within this outline alone.
    if (contour == -1)
        for (const auto& hole : holes_)
            result -= hole->area(0);
    return result;
}

} // namespace Archi_frame
