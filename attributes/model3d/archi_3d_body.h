// One body of an element's 3D model, read from the host's component records into a linked mesh
// (archi_3d_mesh.h). The body owns its polygons, edges and vertices; edges and vertices are found by
// their host index, the first in creation order winning.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/acapi/records/model3d_records.h"
#include "platform/gsroot/gs_types.h"

#include "geometry/matrix.h"
#include "geometry/point.h"

#include "attributes/model3d/archi_3d_mesh.h"

namespace Archi_frame {

class Archi_3d_body {
public:
    // No polygons, edges or vertices; every number and the transformation zero.
    Archi_3d_body() = default;
    // Deep copies: the same polygons, references, directions and list orders, with links into the
    // copy. An edge or vertex that no polygon reaches is not copied.
    Archi_3d_body(const Archi_3d_body& other);
    Archi_3d_body& operator=(const Archi_3d_body& other);
    virtual ~Archi_3d_body() = default;

    // Replaces the body with the record's body: its polygons with their edges and vertices, fetched one
    // by one from the host, then cleaned up (short edges, two-edge polygons, edges without polygons and
    // vertices without edges go). False as soon as the host refuses a component: what was read until then
    // stays, not cleaned up.
    bool read(const API_BodyComponent& record);

    // The body's index, then each polygon one level deeper, into the report window.
    void dump(int level) const;

    // Vertices only: normals, corners and the transformation keep their read values.
    Archi_3d_body& add_offset(const Archi_point& v);
    Archi_3d_body& subtract_offset(const Archi_point& v);
    Archi_3d_body& transform(const Archi_matrix& m);

    UInt32 index() const { return index_; }
    UInt32 host_word() const { return host_word_; }
    UInt16 host_short_1() const { return host_short_1_; }
    UInt16 host_short_2() const { return host_short_2_; }
    // As the host gave it; never applied.
    const std::array<UInt8, 96>& transformation() const { return transformation_; }
    const Archi_point& min_corner() const { return min_corner_; }
    const Archi_point& max_corner() const { return max_corner_; }
    const std::vector<std::unique_ptr<Archi_3d_edge>>& edges() const { return edges_; }
    const std::vector<std::unique_ptr<Archi_3d_vertex>>& vertices() const { return vertices_; }
    const std::vector<std::unique_ptr<Archi_3d_polygon>>& polygons() const { return polygons_; }

private:
    void clear();
    Archi_3d_edge* find_edge(UInt32 index) const;
    Archi_3d_vertex* find_vertex(UInt32 index) const;
    // The edge of the record joins the polygon, made with its vertices when the body has none of that
    // index; false when the host refuses a vertex.
    bool add_edge(const API_EdgeComponent& record, Archi_3d_polygon& polygon, bool reversed);
    void clean_up();
    void drop_short_edges();
    void drop_two_edge_polygons();
    void drop_edges_without_polygons();
    void drop_vertices_without_edges();

    UInt32 index_ = 0;
    UInt32 host_word_ = 0;
    UInt16 host_short_1_ = 0;
    UInt16 host_short_2_ = 0;
    std::array<UInt8, 96> transformation_{};
    Archi_point min_corner_;
    Archi_point max_corner_;
    std::vector<std::unique_ptr<Archi_3d_edge>> edges_;
    std::vector<std::unique_ptr<Archi_3d_vertex>> vertices_;
    std::vector<std::unique_ptr<Archi_3d_polygon>> polygons_;
};

} // namespace Archi_frame
