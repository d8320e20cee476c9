#include "host/operations/wall_faces.h"

#include "host/operations/elements.h"
#include "platform/acapi/records/element_kinds.h"

#include <cmath>
#include <cstring>

namespace host {

void mark_wall_faces(const element_model& wall, body_model& body) {
    API_Element record{};
    fill_record(wall, record);
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    const double dx = part.end.x - part.start.x;
    const double dy = part.end.y - part.start.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0) return;
    const bool centred = part.location_code == 1 || part.location_code == 3;
    const double o = centred ? part.thickness / 2.0 : part.offset;
    const double sign = part.location_code == 0 || part.location_code == 3 ? -1.0 : 1.0;
    const double nx = sign * dy / length;
    const double ny = sign * -dx / length;
    // Material records: 1 the edges, 2 the reference side, 3 the opposite side.
    body.materials = {UInt16(part.edge_material), UInt16(part.reference_material),
                      UInt16(part.opposite_material)};
    const double tolerance = 1e-9 + part.thickness * 1e-6;
    for (body_polygon_model& face : body.polygons) {
        face.material = 1;
        if (face.first_edge_ref < 1 || face.last_edge_ref < face.first_edge_ref) continue;
        // A face's place across the wall: the mean of its edges' start vertices.
        double across = 0.0;
        double vertical = 0.0;
        Int32 count = 0;
        for (Int32 r = face.first_edge_ref; r <= face.last_edge_ref; ++r) {
            const Int32 ref = body.edge_refs[std::size_t(r - 1)];
            const body_edge_model& edge = body.edges[std::size_t(std::abs(ref) - 1)];
            const vector_model& p = body.vertices[std::size_t((ref > 0 ? edge.vertex_1 : edge.vertex_2) - 1)];
            const vector_model& q = body.vertices[std::size_t((ref > 0 ? edge.vertex_2 : edge.vertex_1) - 1)];
            across += (p.x - part.start.x) * nx + (p.y - part.start.y) * ny;
            vertical += std::abs(q.z - p.z);
            ++count;
        }
        if (count == 0 || vertical == 0.0) continue; // top and bottom
        across /= count;
        if (std::abs(across + o) <= tolerance) face.material = 2;
        else if (std::abs(across - (part.thickness - o)) <= tolerance) face.material = 3;
    }
}

} // namespace host
