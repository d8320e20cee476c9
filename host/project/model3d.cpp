/*
 * Keeps the table of 3D bodies with the run each element owns in it, and builds prisms as such
 * bodies. set_bodies stores an element's bodies and body looks one up by its index from 1.
 * prism_body touches no model: it fills a fresh body whose faces name edges through signed
 * references, and whose edges name vertices, all counted from 1.
 */
#include "host/project/model3d.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace host {

Int32 body_model::record_polygon_count() const {
    return polygon_count ? *polygon_count : Int32(polygons.size());
}

const body_run& model3d_model::set_bodies(const GS::Guid& element, std::vector<body_model> new_bodies,
                                          bool automatic) {
    body_run& run = runs[element];
    const Int32 count = Int32(new_bodies.size());
    // A run is reused only when its length matches and it lies inside the table. Otherwise the old
    // entries stay where they are, so the indexes of other runs hold: with 5 bodies, a run growing
    // from 1 to 2 moves to first = 6.
    if (run.count != count || run.first < 1 || std::size_t(run.first - 1 + count) > bodies.size()) {
        run.first = Int32(bodies.size()) + 1;
        bodies.resize(bodies.size() + new_bodies.size());
    }
    run.count = count;
    run.automatic = automatic;
    std::move(new_bodies.begin(), new_bodies.end(), bodies.begin() + (run.first - 1));
    return run;
}

// The pointer lasts until set_bodies next enlarges the table.
body_model* model3d_model::body(Int32 index) {
    if (index < 1 || std::size_t(index) > bodies.size()) return nullptr;
    return &bodies[std::size_t(index) - 1];
}

std::optional<body_model> prism_body(const std::vector<vector_model>& outline, double bottom, double top,
                                     UInt16 material_attribute) {
    const Int32 n = Int32(outline.size());
    if (n < 3 || !(top > bottom)) return std::nullopt;
    double twice_area = 0.0;
    for (Int32 i = 0; i < n; ++i) {
        const vector_model& p = outline[std::size_t(i)];
        const vector_model& q = outline[std::size_t((i + 1) % n)];
        // The cross products sum to twice the signed area, positive for a counter-clockwise
        // outline.
        twice_area += p.x * q.y - q.x * p.y;
    }
    if (twice_area == 0.0) return std::nullopt;
    // Counter-clockwise, so that the right of every outline edge is outside.
    std::vector<vector_model> base = outline;
    if (twice_area < 0.0) std::reverse(base.begin(), base.end());

    body_model body;
    body.materials = {material_attribute};
    body.min_corner = {base[0].x, base[0].y, bottom};
    body.max_corner = {base[0].x, base[0].y, top};
    for (const vector_model& p : base) {
        body.min_corner.x = std::min(body.min_corner.x, p.x);
        body.min_corner.y = std::min(body.min_corner.y, p.y);
        body.max_corner.x = std::max(body.max_corner.x, p.x);
        body.max_corner.y = std::max(body.max_corner.y, p.y);
    }
    // Vertices: bottom 1..n, top n+1..2n. Edges: bottom 1..n, top n+1..2n, upright 2n+1..3n, each from
    // its lower-numbered corner.
    for (double z : {bottom, top})
        for (const vector_model& p : base)
            body.vertices.push_back({p.x, p.y, z});
    auto next = [n](Int32 i) { return (i + 1) % n; };
    for (Int32 level = 0; level < 2; ++level)
        for (Int32 i = 0; i < n; ++i)
            body.edges.push_back({0, 0, level * n + i + 1, level * n + next(i) + 1});
    for (Int32 i = 0; i < n; ++i)
        body.edges.push_back({0, 0, i + 1, n + i + 1});

    // A face names its edges as one contiguous stretch of edge_refs, so its references are
    // appended together. A negative reference walks the edge from its second vertex to its first.
    auto add_face = [&body](Int32 normal, const std::vector<Int32>& refs) {
        const Int32 first = Int32(body.edge_refs.size()) + 1;
        body.edge_refs.insert(body.edge_refs.end(), refs.begin(), refs.end());
        body.polygons.push_back({0, 1, normal, first, Int32(body.edge_refs.size())});
    };
    // The bottom runs clockwise seen from above, so that it too turns counter-clockwise seen from outside.
    body.normals.push_back({0.0, 0.0, -1.0});
    std::vector<Int32> bottom_refs;
    std::vector<Int32> top_refs;
    for (Int32 i = 0; i < n; ++i) {
        // For n = 4 the bottom reads -4, -3, -2, -1 and the top 5, 6, 7, 8.
        bottom_refs.push_back(-(n - i));
        top_refs.push_back(n + i + 1);
    }
    add_face(1, bottom_refs);
    add_face(-1, top_refs);
    for (Int32 i = 0; i < n; ++i) {
        const vector_model& p = base[std::size_t(i)];
        const vector_model& q = base[std::size_t(next(i))];
        const double length = std::hypot(q.x - p.x, q.y - p.y);
        // A zero-length edge gets a zero normal instead of a division by zero.
        const double dx = length > 0.0 ? (q.x - p.x) / length : 0.0;
        const double dy = length > 0.0 ? (q.y - p.y) / length : 0.0;
        body.normals.push_back({dy, -dx, 0.0});
        // The normal is pushed first because the table's size is then its index; the first side
        // gets 2. For n = 4 and i = 0 the references are 1, 10, -5, -9: along the bottom, up, back
        // along the top, down.
        add_face(Int32(body.normals.size()), {i + 1, 2 * n + next(i) + 1, -(n + i + 1), -(2 * n + i + 1)});
    }
    return body;
}

} // namespace host
