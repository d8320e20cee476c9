// The linked mesh of a 3D body: polygons refer to their edges with a direction, edges know the polygons
// that border them and their two vertices, vertices know their edges. A body (archi_3d_body.h) owns all
// of them; the links between them are plain pointers into the same body, and destroying a polygon, edge
// or vertex only empties its own lists.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "geometry/matrix.h"
#include "geometry/numeric.h"
#include "geometry/point.h"

namespace Archi_frame {

class Archi_3d_edge;
class Archi_3d_polygon;
class Archi_plane;

class Archi_3d_vertex {
public:
    Archi_3d_vertex() = default;
    Archi_3d_vertex(UInt32 index, Archi_point point) : index_(index), point_(point) {}
    Archi_3d_vertex(const Archi_3d_vertex& other) = default;
    // With `without_links` the copy has no edges.
    Archi_3d_vertex(const Archi_3d_vertex& other, bool without_links);
    Archi_3d_vertex& operator=(const Archi_3d_vertex& other) = default;
    virtual ~Archi_3d_vertex() = default;

    UInt32 index() const { return index_; }
    const Archi_point& point() const { return point_; }
    const std::vector<Archi_3d_edge*>& edges() const { return edges_; }
    std::size_t edge_count() const { return edges_.size(); }

    void add_edge(Archi_3d_edge* edge) { edges_.push_back(edge); }
    // The first entry of the edge; nothing when there is none.
    void remove_edge(const Archi_3d_edge* edge);

    Archi_3d_vertex& operator+=(const Archi_point& v);
    Archi_3d_vertex& operator-=(const Archi_point& v);
    Archi_3d_vertex& operator*=(const Archi_matrix& m);

    bool is_null() const { return point_.is_null(); }
    // The points are equal at 6 decimals.
    bool equals(const Archi_point& p) const { return point_ == p; }

    // One line: the index fitted to three characters, then the coordinates.
    void dump(int level) const;

private:
    UInt32 index_ = 0;
    Archi_point point_;
    std::vector<Archi_3d_edge*> edges_;
};

// Where an edge stands against the plane y = 0 of its vertices' coordinates.
enum Archi_plane_relation : int {
    plane_apart = 0,      // both ends strictly on one side
    plane_in = 1,         // both ends on the plane
    plane_first_end = 2,  // only the first end on it
    plane_second_end = 3, // only the second end on it
    plane_crossed = 4,    // the ends on opposite sides
};

class Archi_3d_edge {
public:
    Archi_3d_edge() = default;
    Archi_3d_edge(UInt32 index, UInt32 host_word, UInt16 host_short)
        : index_(index), host_word_(host_word), host_short_(host_short) {}
    Archi_3d_edge(const Archi_3d_edge& other) = default;
    // With `without_links` the copy has no polygons and no vertices.
    Archi_3d_edge(const Archi_3d_edge& other, bool without_links);
    Archi_3d_edge& operator=(const Archi_3d_edge& other) = default;
    virtual ~Archi_3d_edge() = default;

    UInt32 index() const { return index_; }
    UInt32 host_word() const { return host_word_; }
    UInt16 host_short() const { return host_short_; }
    // One entry per reference a polygon makes to the edge.
    const std::vector<Archi_3d_polygon*>& polygons() const { return polygons_; }
    // Entry 0 the first end, entry 1 the second.
    const std::vector<Archi_3d_vertex*>& vertices() const { return vertices_; }
    // Throws Archi_except_badindex for an entry the list does not hold.
    Archi_3d_vertex& get_vertex(std::size_t i) const;

    void add_polygon(Archi_3d_polygon* polygon) { polygons_.push_back(polygon); }
    void add_vertex(Archi_3d_vertex* vertex) { vertices_.push_back(vertex); }
    // The first entry; nothing when there is none.
    void remove_polygon(const Archi_3d_polygon* polygon);
    void remove_vertex(const Archi_3d_vertex* vertex);

    // Between the points of vertices 0 and 1; throws Archi_except_badindex when the edge has fewer.
    double length() const;

    // Against the plane y = 0, the tolerance 1e-5; vertex 0 is the first end, vertex 1 the second.
    Archi_plane_relation plane_relation() const;
    // The end on the plane, the crossing point, or (0, 0, 0) for an edge in the plane or apart from it.
    Archi_point plane_intersection() const;
    // (0, -1, 0) or (0, 1, 0): the side of the end farther from the plane; (0, 0, 0) for an edge in the
    // plane or crossing it.
    Archi_point plane_side() const;
    static Archi_plane_relation plane_relation(const Archi_point& p1, const Archi_point& p2);
    static Archi_point plane_intersection(const Archi_point& p1, const Archi_point& p2);
    static Archi_point plane_side(const Archi_point& p1, const Archi_point& p2);
    static Archi_plane_relation plane_relation(const Archi_3d_vertex& v1, const Archi_3d_vertex& v2) {
        return plane_relation(v1.point(), v2.point());
    }
    static Archi_point plane_intersection(const Archi_3d_vertex& v1, const Archi_3d_vertex& v2) {
        return plane_intersection(v1.point(), v2.point());
    }
    static Archi_point plane_side(const Archi_3d_vertex& v1, const Archi_3d_vertex& v2) {
        return plane_side(v1.point(), v2.point());
    }
    // The same against a plane in world coordinates: the ends are taken into its frame, the point and the
    // side brought back.
    Archi_plane_relation plane_relation(const Archi_plane& plane) const;
    Archi_point plane_intersection(const Archi_plane& plane) const;
    Archi_point plane_side(const Archi_plane& plane) const;

    // One of this edge's first two vertices is one of the other's first two (the same object); an edge
    // with fewer vertices compares those it has.
    bool shares_vertex(const Archi_3d_edge& other) const;
    // The same on the first two entries of the polygon lists.
    bool shares_polygon(const Archi_3d_edge& other) const;
    // a and b share no vertex, and this edge shares one with each.
    bool connects(const Archi_3d_edge& a, const Archi_3d_edge& b) const;
    // |run along a| / |run along b| between the ends, negated when b falls; 1e99 when b hardly changes.
    double gradient(Archi_axis a, Archi_axis b) const;
    std::size_t link_count() const { return polygons_.size() + vertices_.size(); }

    void dump(int level) const;

private:
    UInt32 index_ = 0;
    UInt32 host_word_ = 0;
    UInt16 host_short_ = 0;
    std::vector<Archi_3d_polygon*> polygons_;
    std::vector<Archi_3d_vertex*> vertices_;
};

// A polygon's reference to one of its edges and the direction it runs the edge in.
class Archi_3d_edge_ptr {
public:
    Archi_3d_edge_ptr(Archi_3d_edge* edge, bool reversed) : edge(edge), reversed(reversed) {}
    Archi_3d_edge_ptr(const Archi_3d_edge_ptr& other) = default;
    Archi_3d_edge_ptr& operator=(const Archi_3d_edge_ptr& other) = default;
    virtual ~Archi_3d_edge_ptr() = default;

    // The edge alone; the direction plays no part.
    bool operator==(const Archi_3d_edge_ptr& other) const { return edge == other.edge; }
    bool operator!=(const Archi_3d_edge_ptr& other) const { return edge != other.edge; }

    // The point where the polygon enters the edge, and where it leaves it; (0, 0, 0) without an edge or
    // vertices.
    Archi_point origin_point() const;
    Archi_point end_point() const;
    // Throw Archi_except_badindex without an edge or vertices.
    Archi_3d_vertex* get_origin_vertex() const;
    Archi_3d_vertex* get_end_vertex() const;

    Archi_3d_edge* edge;
    // The polygon runs the edge from its second vertex to its first.
    bool reversed;
};

class Archi_3d_polygon {
public:
    Archi_3d_polygon() = default;
    Archi_3d_polygon(UInt32 index, UInt32 host_word, UInt16 material_index, Archi_point normal,
                     UInt16 material_attribute)
        : index_(index), host_word_(host_word), material_index_(material_index),
          material_attribute_(material_attribute), normal_(normal) {}
    Archi_3d_polygon(const Archi_3d_polygon& other) = default;
    // With `without_edges` the copy has no edge references.
    Archi_3d_polygon(const Archi_3d_polygon& other, bool without_edges);
    Archi_3d_polygon& operator=(const Archi_3d_polygon& other) = default;
    virtual ~Archi_3d_polygon() = default;

    UInt32 index() const { return index_; }
    UInt32 host_word() const { return host_word_; }
    UInt16 material_index() const { return material_index_; }
    UInt16 material_attribute() const { return material_attribute_; }
    const Archi_point& normal() const { return normal_; }
    const std::vector<Archi_3d_edge_ptr>& edges() const { return edges_; }

    void add_edge(Archi_3d_edge* edge, bool reversed) { edges_.emplace_back(edge, reversed); }
    void add_edge_ptr(const Archi_3d_edge_ptr& reference) { edges_.push_back(reference); }
    // The first reference to the edge; nothing when there is none.
    void remove_edge(const Archi_3d_edge* edge);
    bool has_edge(const Archi_3d_edge* edge) const;
    // The other polygon has an edge that one of this polygon's references names.
    bool shares_edge(const Archi_3d_polygon& other) const;

    void dump(int level) const;

private:
    UInt32 index_ = 0;
    UInt32 host_word_ = 0;
    UInt16 material_index_ = 0;
    UInt16 material_attribute_ = 0;
    Archi_point normal_;
    std::vector<Archi_3d_edge_ptr> edges_;
};

} // namespace Archi_frame
