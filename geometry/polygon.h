// An area: a closed outline path plus owned holes, each a polygon marked as a hole. Contour 0 is the
// outline, contour k >= 1 hole k. Global edge numbers run over the outline's edges, then each hole's.
// The orientation code caches the outline's winding: 0 not known, 1 clockwise, 2 counter-clockwise
// (x right, y up). Side codes for edges: 1 the inside, 2 the outside, whatever the winding.
#pragma once

#include <memory>
#include <vector>

#include "geometry/edge.h"
#include "geometry/line.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/path_point.h"
#include "geometry/point.h"
#include "geometry/rect.h"

namespace Geometry {
struct Polygon2DData;
} // namespace Geometry

namespace Archi_frame {

class Archi_poly_collection;

class Archi_polygon {
public:
    explicit Archi_polygon(bool is_hole = false, int room = 5);
    // The outline is a closed copy of the path.
    Archi_polygon(const Archi_path& outline, bool is_hole);
    // Corner 1, (corner 2 x, corner 1 y), corner 2, (corner 1 x, corner 2 y), repeated corners dropped.
    Archi_polygon(const Archi_rect& rect, bool is_hole);
    // From the host's record: contour 1 the outline, the others holes; z is 0, the orientation not known. A
    // vertex equal (6 decimals) to one already in its contour is dropped; a record without contours gives an
    // empty polygon.
    explicit Archi_polygon(const Geometry::Polygon2DData& record);
    Archi_polygon(const Archi_polygon& other);
    Archi_polygon& operator=(const Archi_polygon& other);
    // Takes the other's vertices and holes without copying them; the other is left empty.
    Archi_polygon(Archi_polygon&& other) noexcept;
    Archi_polygon& operator=(Archi_polygon&& other) noexcept;
    virtual ~Archi_polygon() = default;

    // Frees the holes, empties the outline (closed) and forgets the orientation; is_hole stays.
    void clear();
    void set_outline(const Archi_path& outline);
    void set_holes(const Archi_polygon& other);

    bool is_hole() const { return is_hole_; }
    // -1 every contour, 0 the outline, k hole k (0 when missing); a hole answers its own outline's count.
    int point_count(int contour) const;
    int arc_count() const;
    int edge_count(bool with_holes) const;
    int holes_in_polygon() const { return static_cast<int>(holes_.size()); }
    int hole_count() const { return holes_in_polygon(); }
    bool has_points() const { return outline_.has_points(); }
    // Throws Archi_except_badindex on an empty outline.
    Archi_path_point& get_point(int i) { return outline_.get_point(i); }
    const Archi_path_point& get_point(int i) const { return outline_.get_point(i); }
    // 0 on an empty outline.
    int wrap_index(int i) const { return outline_.wrap_index(i); }
    // By global edge number; the zero edge past the last hole.
    Archi_edge get_edge(int i, bool through_holes) const;
    Archi_geo_line get_chord(int i) const { return outline_.get_chord(i); }
    // 0 past the last hole.
    int contour_of_edge(int i) const;
    // The 1-based index of edge i's start vertex when every contour repeats its first vertex at its end.
    int closed_vertex_index(int i) const;
    // Hole k from 1; throws Archi_except_badindex for any other k.
    Archi_polygon& get_hole(int k);
    const Archi_polygon& get_hole(int k) const;
    Archi_path get_outline() const { return outline_; }
    // An empty path on an empty outline.
    Archi_path sub_path(int from, int to) const;

    // 0 on an empty outline.
    int nearest_point(const Archi_point& p) const;
    // -1 on an empty outline.
    int nearest_vertex_3d(const Archi_point& p) const;
    // -1 when none matches.
    int index_of(const Archi_point& p) const { return outline_.index_of(p); }
    int index_of(const Archi_path_point& v) const;
    int index_of_edge(const Archi_edge& e) const;
    int index_of_chord(const Archi_geo_line& line) const;
    // The first outline vertex with the greatest y; -1 on an empty outline.
    int top_vertex() const;
    bool point_on_outline(const Archi_point& p) const { return outline_.point_on_path(p); }
    // Appends; nothing is removed from out.
    void matching_chords(const Archi_polygon& other, std::vector<Archi_geo_line>& out) const;
    void parallel_chords(const Archi_point& direction, std::vector<Archi_geo_line>& out,
                         bool with_holes) const;

    // False, adding nothing, when unique is set and a vertex at the same position exists.
    bool add_point(const Archi_point& p, int index, bool unique) {
        return outline_.add_point(p, index, unique);
    }
    bool add_point(const Archi_path_point& v, int index, bool unique) {
        return outline_.add_point(v, index, unique);
    }
    // Always true.
    bool add_points(const std::vector<Archi_point>& points, int index, bool unique);
    // Takes the hole; false, and the hole freed, when this polygon is itself a hole.
    bool add_hole(std::unique_ptr<Archi_polygon> hole);
    // Numbers outside 1..hole count do nothing.
    void remove_hole(int k);
    void remove_point(int i) { outline_.remove_points(i, 1); }
    void remove_collinear_points();
    void remove_short_edges(int decimals);
    void rotate_start(int k);
    void round(int decimals);
    Archi_polygon& operator+=(const Archi_point& v);
    Archi_polygon& operator-=(const Archi_point& v);
    // Forgets the orientation of the polygon and its holes.
    Archi_polygon& operator*=(const Archi_matrix& m);
    Archi_polygon operator+(const Archi_point& v) const;
    Archi_polygon operator-(const Archi_point& v) const;
    Archi_polygon operator*(const Archi_matrix& m) const;
    // Turned counter-clockwise by the angle about the centre.
    Archi_polygon rotated(const Archi_point& centre, double angle) const;

    // All corners (0, 0, 0) with fewer than 2 outline vertices.
    Archi_rect bounding_rect() const;
    // -1 every contour, 0 the outline, k hole k (0 when missing).
    double perimeter(int contour) const;
    Archi_edge longest_edge() const { return outline_.longest_edge(true); }
    // Appends each meeting point not yet in out.
    void intersections(const Archi_geo_line& segment, bool with_holes, std::vector<Archi_point>& out) const;
    void intersections(const Archi_edge& edge, bool with_holes, std::vector<Archi_point>& out) const;
    void intersections(const Archi_line_eq& line, bool with_holes, std::vector<Archi_point>& out) const;

    // The operations below that need the winding throw Bad_line when the outline doubles a vertex at
    // its top, where the winding cannot be read.

    // Hole k's orientation for 1 <= k <= hole count, else this polygon's (computed and cached when 0).
    int orientation(int contour);
    // 0 for an outline without edges; does not touch the cache.
    int compute_orientation() const;
    // The highest point of the outline, arcs included; false when it has no edges.
    bool find_top_point(Archi_point& top, bool& at_vertex, int& index) const;
    // 1 or 2 makes the outline run that way (trusting the cache); other codes do nothing.
    void set_orientation(int code);
    // 1 or 2 from the straight outline around the top vertex; 0 on an empty outline.
    int orientation_from_top_vertex() const;
    // p inside the polygon of the outline's vertices joined by straight chords, chords included; false with
    // fewer than 2 vertices.
    bool chord_contains(const Archi_point& p) const;
    // Inside or on the outline, arcs honoured; with holes also in no hole (a hole's outline is in the hole).
    bool contains(const Archi_point& p, bool with_holes = false) const;
    bool contains_nested(const Archi_point& p, bool inverted) const;
    // 0 on the outline, 1 inside, 2 outside.
    int classify_point(const Archi_point& p, bool with_holes) const;
    // Every outline vertex of other is inside; true for an empty other.
    bool contains_polygon(const Archi_polygon& other) const;
    bool contains_any_vertex(const Archi_polygon& other) const;
    // The edge starts inside and does not leave the polygon.
    bool contains_edge(const Archi_edge& e);
    // Unit normal of outline edge i towards the side; (1, 0, 0) without edges.
    Archi_point edge_normal(int i, int side);
    Archi_point edge_normal(int i, int side, const Archi_point& p);
    // The angle at vertex i on the side; 0 with fewer than 2 edges.
    double corner_angle(int i, int side);
    // The offset of vertex i for moving both its edges by d to the side; (1, 0, 0) with fewer than 3
    // vertices.
    Archi_point mitre_vector(int i, int side, double d);
    // -1 the outline's area less the holes', any other value the outline's alone.
    double area(int contour) const;

    // ---- through the host's geometry library (polygon_bridge.cpp) ----

    // Writes the host record of this polygon over `record` (the caller releases it with
    // Geometry::FreePolygon2DData); the host orients it. False, with an empty record, for fewer than three
    // outline vertices; throws GS::OutOfMemoryException when no memory can be had.
    bool to_polygon2d(Geometry::Polygon2DData& record) const;
    // The common pieces, into the emptied collection; false when there are none, also when either polygon
    // has fewer than three outline vertices.
    bool intersect(const Archi_polygon& other, Archi_poly_collection& out) const;
    // The pieces of this polygon outside the other; false as for the intersection.
    bool subtract(const Archi_polygon& other, Archi_poly_collection& out) const;
    // out becomes the first polygon of the union, collinear points removed; false, with out unchanged apart
    // from collinear points, when the library gives no polygon.
    bool unify(const Archi_polygon& other, Archi_polygon& out) const;
    // The outline moved outwards by the distance (inwards when negative), holes kept; false, with out
    // empty, when nothing is left.
    bool resize_contour(double distance, Archi_polygon& out) const;
    // Shrunk by the distance, then grown by it again, which cuts away parts narrower than twice the
    // distance; false when either step leaves nothing.
    bool shrink_and_regrow(double distance, Archi_polygon& out) const;
    // Outline edge `edge` (the index wraps) moved outwards by the distance; false, with out unchanged, when
    // the edge cannot be found in the host record or the library refuses, and false, with out empty, when
    // nothing is left.
    bool offset_edge(int edge, double distance, Archi_polygon& out) const;
    // Every vertex of the outline and the holes at z = 0, or at the given z.
    void flatten();
    void set_z(double z);
    // The same outline vertices in the same cyclic order once the other runs this one's way round.
    bool same_shape(const Archi_polygon& other) const;
    // Without full, whether the outline has vertices. With full also: the outline does not cross itself, no
    // hole crosses or touches the outline, and no two holes share any area.
    bool is_valid(bool full) const;

    // ---- overlap of outlines (polygon_merge.cpp); holes take no part ----

    // A vertex of one lies strictly inside the other, or the outlines share a stretch or cross where they
    // meet; z is ignored. Throws Archi_except_badindex for an outline of one vertex that lies on the other.
    static bool overlaps(Archi_polygon p1, Archi_polygon p2);
    // The test from a's side only.
    static bool overlap_one_way(Archi_polygon& a, const Archi_polygon& b);
    // b's outline with the meeting points of a's outline inserted; b's holes are not kept.
    static Archi_polygon& split_at_edges(const Archi_polygon& b, Archi_polygon& out, const Archi_polygon& a);

private:
    Archi_point edge_normal_of(const Archi_edge& edge, int side, const Archi_point* p);

    bool is_hole_ = false;
    int orientation_ = 0;
    Archi_path outline_;
    std::vector<std::unique_ptr<Archi_polygon>> holes_;
};

} // namespace Archi_frame
