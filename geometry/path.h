// A polyline of owned vertices, open or closed, whose edges are straight or arcs. Vertex i carries the arc
// angle of edge i (vertex i to i + 1; on a closed path the last vertex's edge closes back to the first,
// which is never repeated). Vertex indexes wrap.
#pragma once

#include <memory>
#include <vector>

#include "geometry/corner.h"
#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/path_point.h"
#include "geometry/point.h"
#include "geometry/rect.h"

namespace Archi_frame {

class Archi_path {
public:
    explicit Archi_path(int room = 5);
    Archi_path(int room, bool closed);
    // One vertex per entry, no duplicate test; points get arc angle 0 and id 0.
    Archi_path(const std::vector<Archi_point>& points, bool closed);
    Archi_path(const std::vector<Archi_point*>& points, bool closed);
    Archi_path(const std::vector<Archi_path_point*>& points, bool closed);
    Archi_path(const Archi_path& other);
    Archi_path& operator=(const Archi_path& other);
    Archi_path(Archi_path&&) noexcept = default;
    Archi_path& operator=(Archi_path&&) noexcept = default;
    virtual ~Archi_path() = default;

    // Frees the vertices and opens the path.
    void clear();
    bool is_closed() const { return closed_; }
    void set_closed(bool closed) { closed_ = closed; }

    int point_count() const { return static_cast<int>(points_.size()); }
    int edge_count() const;
    int arc_count() const;
    bool has_points() const { return !points_.empty(); }
    // i brought into 0..n-1; 0 for an empty path.
    int wrap_index(int i) const;
    // The stored vertex at the wrapped index; throws Archi_except_badindex on an empty path.
    Archi_path_point& get_point(int i);
    const Archi_path_point& get_point(int i) const;
    // The zero edge (and zero line) with fewer than 2 vertices. On an open path the index wraps over the
    // n - 1 edges.
    Archi_edge get_edge(int i) const;
    Archi_geo_line get_chord(int i) const;
    // Throws Archi_except_badindex with fewer than 2 vertices, or at an end of an open path.
    Archi_corner get_corner(int i) const;
    // -1 when no vertex equals p (x, y, z at 6 decimals).
    int index_of(const Archi_point& p) const;
    int index_of_2d(const Archi_point& p) const;

    // False, adding nothing, when unique is set and a vertex at the same position exists. Index -1, or an
    // index outside 0..n, appends.
    bool add_point(const Archi_path_point& v, int index, bool unique);
    bool add_point(const Archi_point& p, int index, bool unique);
    // Indexes outside 0..n-1 remove nothing.
    void remove_points(int index, int count);
    // Drops each vertex between two straight parallel edges, scanning forwards from vertex 0 and testing
    // each vertex against the last one kept, while at least two edges remain. Vertex 0 is tested against
    // the closing edge (on an open path, the last edge); the last vertex of an open path always stays.
    void remove_collinear_points();
    // The same shape travelled the other way.
    void reverse();
    void rotate_start(int k);
    void flatten();
    void round(int decimals);
    Archi_path& operator+=(const Archi_point& v);
    Archi_path& operator-=(const Archi_point& v);
    Archi_path& operator*=(const Archi_matrix& m);
    Archi_path operator+(const Archi_point& v) const;
    Archi_path operator-(const Archi_point& v) const;
    Archi_path operator*(const Archi_matrix& m) const;
    // Turned counter-clockwise by the angle about the centre.
    Archi_path rotated(const Archi_point& centre, double angle) const;
    // Appends the other's vertices, dropping this last vertex when the other starts there.
    Archi_path& operator+=(const Archi_path& other);
    Archi_path operator+(const Archi_path& other) const;
    // An empty path when either index lies outside 0..n-1.
    Archi_path sub_path(int from, int to) const;
    // An empty path when from lies outside 0..n-1.
    Archi_path tail(int from) const;
    // This path's edges cut wherever the other path's edges cross them.
    Archi_path split_at_crossings(const Archi_path& other) const;

    // All corners (0, 0, 0) with fewer than 2 vertices.
    Archi_rect bounding_rect() const;
    double length() const;
    Archi_edge longest_edge(bool with_arcs) const;
    Archi_geo_line longest_chord() const;
    // Of the first edge that holds p; throws Archi_except_geo when none does.
    Archi_point normal_vector(const Archi_point& p) const;
    Archi_point tangent_vector(const Archi_point& p) const;
    // 1 left turn, 2 right turn, 0 straight, at an end, or outside the path.
    int turn_at(int i) const;
    // out is emptied first.
    void intersections(const Archi_edge& edge, std::vector<Archi_point>& out) const;
    void intersections(const Archi_line_eq& line, std::vector<Archi_point>& out) const;
    bool intersects(const Archi_edge& edge) const;
    bool point_on_path(const Archi_point& p) const;
    // False with fewer than 2 vertices.
    bool point_on_edge(const Archi_point& p, int i) const;
    bool edge_region_contains(const Archi_point& p) const;
    // Same vertices (point and arc angle) in the same cyclic order; a closed path may start elsewhere.
    bool operator==(const Archi_path& other) const;

    // The angle of the sector at vertex i that holds the direction to p: 0 on one of its rays, 0 with fewer
    // than 3 vertices, pi at the ends of an open path.
    double sector_angle(const Archi_point& p, int i) const;
    bool in_narrow_sector(const Archi_point& p, int i) const;
    bool in_wide_sector(const Archi_point& p, int i) const;
    bool right_of_chord(const Archi_point& p, int i) const;
    // Vertex m of a and vertex k of this path are one point; a only touches this path there.
    bool touches_at_vertex(const Archi_path& a, int m, int k) const;
    // The index of a vertex of this path that b also has, scanning from offset; with skip_touching, vertices
    // where the paths only touch are passed over. -1 when none.
    int find_shared_vertex(const Archi_path& b, int offset, bool skip_touching) const;

private:
    void append_copy(const Archi_path_point& v) { points_.push_back(std::make_unique<Archi_path_point>(v)); }

    std::vector<std::unique_ptr<Archi_path_point>> points_;
    bool closed_ = false;
};

} // namespace Archi_frame
