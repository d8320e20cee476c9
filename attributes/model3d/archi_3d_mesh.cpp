/*
 * Keeps the links between vertices, edges and polygons and answers geometric questions about
 * edges, above all how they stand against a cutting plane. Edges read their ends through vertex
 * pointers, so a moved vertex shows in them at once. The plane questions end in the static
 * functions on two points, where the relation is settled first and the intersection and the side
 * are chosen from it; the forms taking a plane convert the ends into its frame beforehand. Links
 * are stored on both sides, and each removal here changes one side only.
 */
#include "attributes/model3d/archi_3d_mesh.h"

#include <algorithm>
#include <cmath>

#include "framework/exceptions.h"
#include "framework/report_line.h"
#include "framework/text.h"

#include "geometry/plane.h"

namespace Archi_frame {
namespace {

constexpr double plane_tolerance = 1e-5;
// Below this run along the second axis a gradient counts as vertical.
constexpr double gradient_tolerance = 1e-5;
constexpr double vertical_gradient = 1e99;

// Takes out one entry even when the pointer is listed more than once. Later entries move down, so
// after an edge loses its first vertex the former second one is entry 0.
template <typename T> void remove_first(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// The first two entries of each list hold a common pointer.
template <typename T> bool share_one_of_two(const std::vector<T*>& a, const std::vector<T*>& b) {
    // Later entries are not looked at: lists {f1, f2, f3} and {f3} count as sharing nothing.
    const std::size_t na = std::min<std::size_t>(a.size(), 2);
    const std::size_t nb = std::min<std::size_t>(b.size(), 2);
    for (std::size_t i = 0; i < na; ++i)
        for (std::size_t j = 0; j < nb; ++j)
            if (a[i] == b[j]) return true;
    return false;
}

// Works on a copy, so the vertices stay where they are. The shift comes before the matrix; the way
// back has to undo them in the opposite order.
Archi_point in_plane_frame(const Archi_point& p, const Archi_plane& plane) {
    Archi_point local = p + plane.origin_shift();
    local *= plane.to_local_matrix();
    return local;
}

// Exactly three characters: padded on the right, or cut.
std::string fitted_index(UInt32 index) {
    std::string text = make_int64_string(index);
    text.resize(3, ' ');
    return text;
}

} // namespace

// ---- vertices ----

Archi_3d_vertex::Archi_3d_vertex(const Archi_3d_vertex& other, bool without_links)
    : index_(other.index_), point_(other.point_) {
    // Copied links still point at the source's edges, so a copy meant for another mesh leaves them
    // out and is linked anew.
    if (!without_links) edges_ = other.edges_;
}

// The edge goes on listing this vertex; a caller that unlinks the two also needs
// Archi_3d_edge::remove_vertex.
void Archi_3d_vertex::remove_edge(const Archi_3d_edge* edge) {
    remove_first(edges_, edge);
}

// Moves the end of each edge linked to this vertex. When a whole mesh is moved, apply it once per
// vertex, not once per edge, or shared vertices move several times.
Archi_3d_vertex& Archi_3d_vertex::operator+=(const Archi_point& v) {
    point_ += v;
    return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator-=(const Archi_point& v) {
    point_ -= v;
    return *this;
}

Archi_3d_vertex& Archi_3d_vertex::operator*=(const Archi_matrix& m) {
    point_ *= m;
    return *this;
}

void Archi_3d_vertex::dump(int level) const {
    write_report_line("3d vertex : " + fitted_index(index_) + "  (" + make_double_string(point_.x()) + ", " +
                          make_double_string(point_.y()) + ", " + make_double_string(point_.z()) + ")",
                      level);
}

// ---- edges ----

Archi_3d_edge::Archi_3d_edge(const Archi_3d_edge& other, bool without_links)
    : index_(other.index_), host_word_(other.host_word_), host_short_(other.host_short_) {
    if (without_links) return;
    polygons_ = other.polygons_;
    vertices_ = other.vertices_;
}

Archi_3d_vertex& Archi_3d_edge::get_vertex(std::size_t i) const {
    if (i >= vertices_.size() || vertices_[i] == nullptr) throw Archi_except_badindex("Archi_3d_edge");
    return *vertices_[i];
}

void Archi_3d_edge::remove_polygon(const Archi_3d_polygon* polygon) {
    remove_first(polygons_, polygon);
}

void Archi_3d_edge::remove_vertex(const Archi_3d_vertex* vertex) {
    remove_first(vertices_, vertex);
}

double Archi_3d_edge::length() const {
    return get_vertex(0).point().distance(get_vertex(1).point());
}

Archi_plane_relation Archi_3d_edge::plane_relation(const Archi_point& p1, const Archi_point& p2) {
    const double y1 = std::abs(p1.y());
    const double y2 = std::abs(p2.y());
    // Tested before the single ends, or an edge lying in the plane would be reported as touching
    // it with its first end.
    if (y1 <= plane_tolerance && y2 <= plane_tolerance) return plane_in;
    if (y1 < plane_tolerance) return plane_first_end;
    if (y2 < plane_tolerance) return plane_second_end;
    // Compares signs: y = -2 and 3 give -1 and 1, so crossed; 2 and 3 both give 1, so apart.
    // Neither divisor can be zero, as ends closer than the tolerance have returned above.
    if (std::abs(p1.y()) / p1.y() != std::abs(p2.y()) / p2.y()) return plane_crossed;
    return plane_apart;
}

Archi_point Archi_3d_edge::plane_intersection(const Archi_point& p1, const Archi_point& p2) {
    switch (plane_relation(p1, p2)) {
    case plane_first_end:
        // The end is returned as it is, so its y may be off zero by up to the tolerance.
        return p1;
    case plane_second_end:
        return p2;
    case plane_crossed: {
        // The slope in plan, then the slope up along the edge's run in plan.
        const double a = std::atan((p2.y() - p1.y()) / (p2.x() - p1.x()));
        // From (0, -1, 0) to (2, 1, 2), a is 45 degrees, run about 2.83 and tan(b) about 0.71,
        // giving (1, 0, 1). When x falls while y rises, the run is negative, but the same sign
        // returns in the z line and cancels. With equal x the quotient is infinite and a is a
        // right angle, which leaves x practically at p1.x. The sine is not zero, since crossed
        // ends differ in y.
        const double run = (p2.y() - p1.y()) / std::sin(a);
        const double b = std::atan((p2.z() - p1.z()) / run);
        const double x = p1.x() + (0.0 - p1.y()) / std::tan(a);
        const double z = p1.z() + ((0.0 - p1.y()) / std::sin(a)) * std::tan(b);
        return Archi_point(x, 0.0, z);
    }
    case plane_apart:
    case plane_in:
        break;
    }
    // A real crossing at the origin gives the same value; only plane_relation tells the two apart.
    return Archi_point();
}

Archi_point Archi_3d_edge::plane_side(const Archi_point& p1, const Archi_point& p2) {
    switch (plane_relation(p1, p2)) {
    case plane_apart:
    case plane_first_end:
    case plane_second_end: {
        // The farther end decides, because an end on the plane may have either sign or be zero.
        // For y = 0 and -3 it takes -3, and the side is (0, -1, 0).
        const double y = std::abs(p2.y()) < std::abs(p1.y()) ? p1.y() : p2.y();
        return y / std::abs(y) <= 0.0 ? Archi_point(0.0, -1.0, 0.0) : Archi_point(0.0, 1.0, 0.0);
    }
    case plane_in:
    case plane_crossed:
        break;
    }
    return Archi_point();
}

Archi_plane_relation Archi_3d_edge::plane_relation() const {
    return plane_relation(get_vertex(0).point(), get_vertex(1).point());
}

Archi_point Archi_3d_edge::plane_intersection() const {
    return plane_intersection(get_vertex(0).point(), get_vertex(1).point());
}

Archi_point Archi_3d_edge::plane_side() const {
    return plane_side(get_vertex(0).point(), get_vertex(1).point());
}

Archi_plane_relation Archi_3d_edge::plane_relation(const Archi_plane& plane) const {
    return plane_relation(in_plane_frame(get_vertex(0).point(), plane),
                          in_plane_frame(get_vertex(1).point(), plane));
}

Archi_point Archi_3d_edge::plane_intersection(const Archi_plane& plane) const {
    Archi_point p = plane_intersection(in_plane_frame(get_vertex(0).point(), plane),
                                       in_plane_frame(get_vertex(1).point(), plane));
    // Undoes in_plane_frame in reverse order, matrix first, then shift. The zero point for no
    // single meeting point goes through this too, so it need not come out as (0, 0, 0).
    p *= plane.to_world_matrix();
    p -= plane.origin_shift();
    return p;
}

Archi_point Archi_3d_edge::plane_side(const Archi_plane& plane) const {
    Archi_point side = plane_side(in_plane_frame(get_vertex(0).point(), plane),
                                  in_plane_frame(get_vertex(1).point(), plane));
    // A direction, not a place: it is turned back but not shifted, or it would depend on where the
    // plane lies.
    side *= plane.to_world_matrix();
    return side;
}

bool Archi_3d_edge::shares_vertex(const Archi_3d_edge& other) const {
    return share_one_of_two(vertices_, other.vertices_);
}

bool Archi_3d_edge::shares_polygon(const Archi_3d_edge& other) const {
    return share_one_of_two(polygons_, other.polygons_);
}

bool Archi_3d_edge::connects(const Archi_3d_edge& a, const Archi_3d_edge& b) const {
    // In a square the side between two opposite sides connects them. In a triangle no side does,
    // as the other two already meet.
    return !a.shares_vertex(b) && shares_vertex(a) && shares_vertex(b);
}

double Archi_3d_edge::gradient(Archi_axis a, Archi_axis b) const {
    const Archi_point& p1 = get_vertex(0).point();
    const Archi_point& p2 = get_vertex(1).point();
    const double along_b = p2[b] - p1[b];
    // Negated so that a NaN run ends here too. The value is positive whichever way the edge runs
    // along a.
    if (!(std::abs(along_b) > gradient_tolerance)) return vertical_gradient;
    const double g = std::abs(p2[a] - p1[a]) / std::abs(along_b);
    // The sign comes from b alone: a run of 2 along b with a change of 1 along a gives 0.5,
    // whether a rises or falls, and -0.5 when walked from the other end.
    return p2[b] < p1[b] ? -g : g;
}

void Archi_3d_edge::dump(int level) const {
    write_report_line("3d edge : " + make_int64_string(index_), level);
    for (const Archi_3d_vertex* vertex : vertices_)
        if (vertex != nullptr) vertex->dump(level + 1);
}

// ---- edge references ----

Archi_point Archi_3d_edge_ptr::origin_point() const {
    if (edge == nullptr || edge->vertices().empty()) return Archi_point();
    return get_origin_vertex()->point();
}

Archi_point Archi_3d_edge_ptr::end_point() const {
    if (edge == nullptr || edge->vertices().empty()) return Archi_point();
    return get_end_vertex()->point();
}

Archi_3d_vertex* Archi_3d_edge_ptr::get_origin_vertex() const {
    if (edge == nullptr || edge->vertices().empty())
        throw Archi_except_badindex("Archi_3d_edge_ptr::get_origin_vertex");
    // An edge with a single vertex gives that vertex as both origin and end.
    return reversed ? edge->vertices().back() : edge->vertices().front();
}

Archi_3d_vertex* Archi_3d_edge_ptr::get_end_vertex() const {
    if (edge == nullptr || edge->vertices().empty())
        throw Archi_except_badindex("Archi_3d_edge_ptr::get_end_vertex");
    return reversed ? edge->vertices().front() : edge->vertices().back();
}

// ---- polygons ----

Archi_3d_polygon::Archi_3d_polygon(const Archi_3d_polygon& other, bool without_edges)
    : index_(other.index_), host_word_(other.host_word_), material_index_(other.material_index_),
      material_attribute_(other.material_attribute_), normal_(other.normal_) {
    // The references still name the same edges, whose polygon lists do not learn of the copy.
    if (!without_edges) edges_ = other.edges_;
}

// Leaves a gap in the walk, as the references on either side of the removed one need no longer
// meet, and the edge still lists this polygon.
void Archi_3d_polygon::remove_edge(const Archi_3d_edge* edge) {
    auto it = std::find_if(edges_.begin(), edges_.end(),
                           [edge](const Archi_3d_edge_ptr& r) { return r.edge == edge; });
    if (it != edges_.end()) edges_.erase(it);
}

bool Archi_3d_polygon::has_edge(const Archi_3d_edge* edge) const {
    return std::any_of(edges_.begin(), edges_.end(),
                       [edge](const Archi_3d_edge_ptr& r) { return r.edge == edge; });
}

bool Archi_3d_polygon::shares_edge(const Archi_3d_polygon& other) const {
    return std::any_of(edges_.begin(), edges_.end(),
                       [&other](const Archi_3d_edge_ptr& r) { return other.has_edge(r.edge); });
}

// Edges come in walking order, but each prints its vertices in its own order, even where the
// polygon runs it reversed.
void Archi_3d_polygon::dump(int level) const {
    write_report_line("3d polygon : " + make_int64_string(index_), level);
    for (const Archi_3d_edge_ptr& reference : edges_)
        if (reference.edge != nullptr) reference.edge->dump(level + 1);
}

} // namespace Archi_frame
