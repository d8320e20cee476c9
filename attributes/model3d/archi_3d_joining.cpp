/*
 * Turns faces of a body into outlines by walking their edge references in order. Joining splices
 * two faces' reference lists at a common edge into one longer walk; the other two functions turn a
 * walk into points, one measuring along it, one dropping it onto z = 0. Positions are read through
 * the references at each step, so the mesh has to stay in place meanwhile.
 */
#include "attributes/model3d/archi_3d_joining.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace Archi_frame {

bool join_3d_polygons(const Archi_3d_polygon& a, const Archi_3d_polygon& b, Archi_3d_polygon& out) {
    Archi_3d_polygon joined(a, true);
    const auto& ra = a.edges();
    const auto& rb = b.edges();
    for (std::size_t i = 0; i < ra.size(); ++i) {
        for (std::size_t j = 0; j < rb.size(); ++j) {
            // Edges match by identity, whichever way each face runs them. With a = e1 e2 e3 and b
            // = e4 e2 e5 the match is i = 1, j = 1 and the result e1 e5 e4 e3.
            if (ra[i] != rb[j]) continue;
            for (std::size_t k = 0; k < i; ++k)
                joined.add_edge_ptr(ra[k]);
            for (std::size_t k = j + 1; k < rb.size(); ++k)
                joined.add_edge_ptr(rb[k]);
            for (std::size_t k = 0; k < j; ++k)
                joined.add_edge_ptr(rb[k]);
            for (std::size_t k = i + 1; k < ra.size(); ++k)
                joined.add_edge_ptr(ra[k]);
            // Assigned only now because ra and rb refer to the lists of a and b, either of which
            // may be `out`.
            out = joined;
            return true;
        }
    }
    out = joined;
    return false;
}

bool unfold_3d_polygon(const Archi_3d_polygon& polygon, Archi_polygon& out, Archi_point near) {
    const auto& references = polygon.edges();
    std::size_t closest = 0;
    double nearest = 0.0;
    for (std::size_t k = 0; k < references.size(); ++k) {
        const Archi_point delta = references[k].origin_point() - near;
        const double offset = delta.length();
        if (k == 0 || offset < nearest) {
            closest = k;
            nearest = offset;
        }
    }
    std::vector<Archi_3d_edge_ptr> edges;
    for (std::size_t k = closest; k < references.size(); ++k)
        edges.push_back(references[k]);
    for (std::size_t k = 0; k < closest; ++k)
        edges.push_back(references[k]);

    const Archi_point none;
    // A wall face 4 long and 3 high, walked along its foot first, gives (4, 0), (4, 3), then with
    // the sign turned (0, 3) and (0, 0). Upright edges have h = 0 and leave sign and direction
    // alone.
    double sign = 1.0;
    Archi_point current;
    Archi_point direction;
    for (const Archi_3d_edge_ptr& reference : edges) {
        const Archi_point p1 = reference.origin_point();
        const Archi_point p2 = reference.end_point();
        const Archi_point d = p2 - p1;
        const double h = std::sqrt(d.x() * d.x() + d.y() * d.y());
        if (h > 0.0 && direction != none) {
            const Archi_point new_dir = d.unit_vector_2d();
            const Archi_point component = new_dir.project_on(direction);
            // Turning back, or sideways (a zero component), counts the run the other way from here on.
            if (component.unit_vector_2d() != direction) sign = -sign;
            // The next turn is judged against this run, not the first one, so turning back twice
            // restores the sign.
            direction = new_dir;
        } else if (h > 0.0) {
            direction = d.unit_vector_2d();
        }
        current += Archi_point(h * sign, d.z(), 0.0);
        out.add_point(current, -1, true);
    }
    return out.has_points();
}

void flatten_3d_polygon(const Archi_3d_polygon& polygon, Archi_polygon& out) {
    std::unique_ptr<Archi_polygon> hole;
    Archi_polygon* target = &out;
    bool loop_open = false;
    Archi_point first;
    for (const Archi_3d_edge_ptr& reference : polygon.edges()) {
        Archi_point origin = reference.origin_point();
        // In space: an upright edge that only comes back over the start in plan closes nothing.
        if (!loop_open) {
            // Kept before z is cleared, since the closing test below compares points in space.
            first = origin;
            loop_open = true;
        }
        origin.z() = 0.0;
        target->add_point(origin, -1, true);
        if (reference.end_point() != first) continue;
        // The loop is closed: the next reference starts a hole.
        if (hole != nullptr) out.add_hole(std::move(hole));
        // Made before it is known whether another loop follows; if none does, it stays empty and
        // is dropped at the end.
        hole = std::make_unique<Archi_polygon>(true);
        target = hole.get();
        loop_open = false;
    }
    if (hole != nullptr && hole->has_points()) out.add_hole(std::move(hole));
}

} // namespace Archi_frame
