/*
 * Builds the body of a wall with its door and window openings cut through, and assigns the wall's
 * three materials to the faces of a wall body. Both jobs work in the wall's own frame: u runs
 * along the line from start to end, v across the thickness and z upwards. The reference side lies
 * at v = -o and the opposite side at v = thickness - o, and both functions must derive o and the
 * direction of v alike for the materials to land on the right faces. The builder numbers vertices,
 * edges and normals from 1, and a negative edge reference means the edge is walked backwards.
 */
#include "host/operations/wall_faces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/opening_zone_kinds.h"

#include "host/host_state.h"
#include "host/operations/elements.h"
#include "host/project/element_shapes.h"

namespace host {

void mark_wall_faces(const element_model& wall, body_model& body) {
    API_Element record{};
    fill_record(wall, record);
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    const double dx = part.end.x - part.start.x;
    const double dy = part.end.y - part.start.y;
    const double length = std::hypot(dx, dy);
    // A wall without length has no direction to measure across, so the body keeps the materials it
    // came with.
    if (length == 0.0) return;
    // Codes 1 and 3 put the reference line in the middle of the thickness and ignore the stored
    // offset.
    const bool centred = part.location_code == 1 || part.location_code == 3;
    const double o = centred ? part.thickness / 2.0 : part.offset;
    // The sign chooses the side of the line towards which v grows. For a wall drawn along +x,
    // codes 0 and 3 give the normal (0, 1), and the other codes give (0, -1).
    const double sign = part.location_code == 0 || part.location_code == 3 ? -1.0 : 1.0;
    const double nx = sign * dy / length;
    const double ny = sign * -dx / length;
    // Material records: 1 the edges, 2 the reference side, 3 the opposite side.
    body.materials = {UInt16(part.edge_material), UInt16(part.reference_material),
                      UInt16(part.opposite_material)};
    // The tolerance grows with the wall: a thickness of 0.3 gives about 3e-7, and the fixed part
    // keeps it above zero for very thin walls.
    const double tolerance = 1e-9 + part.thickness * 1e-6;
    for (body_polygon_model& face : body.polygons) {
        // Every face starts as an edge face, and one without a valid range of edge references
        // stays so.
        face.material = 1;
        if (face.first_edge_ref < 1 || face.last_edge_ref < face.first_edge_ref) continue;
        // A face's place across the wall: the mean of its edges' start vertices.
        double across = 0.0;
        double vertical = 0.0;
        Int32 count = 0;
        // References count from 1 and carry the walking direction in their sign, so a negative one
        // starts at vertex_2.
        for (Int32 r = face.first_edge_ref; r <= face.last_edge_ref; ++r) {
            const Int32 ref = body.edge_refs[std::size_t(r - 1)];
            const body_edge_model& edge = body.edges[std::size_t(std::abs(ref) - 1)];
            const vector_model& p = body.vertices[std::size_t((ref > 0 ? edge.vertex_1 : edge.vertex_2) - 1)];
            const vector_model& q = body.vertices[std::size_t((ref > 0 ? edge.vertex_2 : edge.vertex_1) - 1)];
            across += (p.x - part.start.x) * nx + (p.y - part.start.y) * ny;
            vertical += std::abs(q.z - p.z);
            ++count;
        }
        // A face whose edges never change height is horizontal. It must be left out before the
        // comparison, since only upright faces can be a side of the wall.
        if (count == 0 || vertical == 0.0) continue; // top and bottom
        across /= count;
        // With a centred thickness of 0.3, o is 0.15: the reference face has a mean of -0.15 and
        // the opposite face 0.15. An end face or a tunnel's side reaches from one to the other, so
        // its mean is 0 and it keeps the edge material.
        if (std::abs(across + o) <= tolerance)
            face.material = 2;
        else if (std::abs(across - (part.thickness - o)) <= tolerance)
            face.material = 3;
    }
}

namespace {

// Builds a body face by face from vertex cycles, sharing an edge between the faces that meet at it.
class body_builder {
public:
    // Returns the new vertex's number, counted from 1. Equal points are not merged, so faces share
    // an edge only when they are given the same vertex numbers.
    Int32 vertex(const vector_model& p) {
        body.vertices.push_back(p);
        return Int32(body.vertices.size());
    }
    // Vertices in order round the face, counter-clockwise seen from outside.
    void face(const std::vector<Int32>& cycle) {
        // The face's references form one unbroken run in the list, starting at this number and
        // ending at the list's size after the loop.
        const Int32 first = Int32(body.edge_refs.size()) + 1;
        vector_model normal{};
        for (std::size_t i = 0; i < cycle.size(); ++i) {
            const Int32 a = cycle[i];
            // The remainder joins the last vertex back to the first and closes the cycle.
            const Int32 b = cycle[(i + 1) % cycle.size()];
            body.edge_refs.push_back(edge(a, b));
            const vector_model& p = body.vertices[std::size_t(a - 1)];
            const vector_model& q = body.vertices[std::size_t(b - 1)];
            // Newell's sum over all edges, which needs no choice of three corners that might lie
            // on one line. A unit square at z = 0, counter-clockwise from above, sums to (0, 0, 2)
            // and is scaled to (0, 0, 1).
            normal.x += (p.y - q.y) * (p.z + q.z);
            normal.y += (p.z - q.z) * (p.x + q.x);
            normal.z += (p.x - q.x) * (p.y + q.y);
        }
        const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        // A face without area keeps the zero vector instead of being divided by zero.
        if (length > 0.0) normal = {normal.x / length, normal.y / length, normal.z / length};
        body.normals.push_back(normal);
        body.polygons.push_back({0, 1, Int32(body.normals.size()), first, Int32(body.edge_refs.size())});
    }

    body_model body;

private:
    // An edge is stored once, from its smaller to its larger vertex number. Two outward faces
    // meeting at it walk it in opposite directions, so one gets the number and the other its
    // negative.
    Int32 edge(Int32 a, Int32 b) {
        // The pair holds references to a and b, which is sound because both live until the
        // function returns.
        const auto key = std::minmax(a, b);
        auto it = edges.find(key);
        if (it == edges.end()) {
            body.edges.push_back({0, 0, key.first, key.second});
            it = edges.emplace(key, Int32(body.edges.size())).first;
        }
        return a == key.first ? it->second : -it->second;
    }
    std::map<std::pair<Int32, Int32>, Int32> edges;
};

// The extent of one opening: u0 to u1 is measured along the wall from its start, while z0 and z1
// are heights in the body's coordinates, with the wall's bottom already added.
struct tunnel {
    double u0, u1, z0, z1;
};

} // namespace

std::optional<body_model> wall_body_with_openings(const element_model& wall, double bottom) {
    API_Element record{};
    fill_record(wall, record);
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    const double dx = part.end.x - part.start.x;
    const double dy = part.end.y - part.start.y;
    const double length = std::hypot(dx, dy);
    // Written as negated comparisons so that a NaN is refused as well.
    if (!(length > 0.0) || !(part.thickness > 0.0) || !(part.height > 0.0)) return std::nullopt;
    const double top = bottom + part.height;
    std::vector<tunnel> tunnels;
    const API_Guid owner = to_api_guid(wall.guid);
    for (const database_model& database : state().project.databases) {
        // The comparison is by address, so the wall must be the stored, live element itself. A
        // copy matches no database and ends with no body.
        if (database.find(wall.guid) != &wall) continue;
        for (UInt32 type : {UInt32(api_door_element), UInt32(api_window_element)}) {
            auto table = database.elements.find(type);
            if (table == database.elements.end()) continue;
            for (const element_model& opening : table->second) {
                if (opening.deleted ||
                    !(get_field<API_Guid>(opening, offsetof(API_OpeningType, wall_guid)) == owner))
                    continue;
                // A position of 1.0 and a width of 0.9 give a tunnel from u = 1.0 to 1.9.
                const double u0 = get_field<double>(opening, offsetof(API_OpeningType, wall_position));
                const double u1 = u0 + get_field<double>(opening, offsetof(API_OpeningType, width));
                const double z0 =
                    bottom + get_field<double>(opening, offsetof(API_OpeningType, bottom_height));
                const double z1 = z0 + get_field<double>(opening, offsetof(API_OpeningType, height));
                // Only an opening wholly inside the wall makes a tunnel.
                if (u0 > 0.0 && u1 < length && u1 > u0 && z0 > bottom && z1 < top && z1 > z0)
                    tunnels.push_back({u0, u1, z0, z1});
            }
        }
        break;
    }
    if (tunnels.empty()) return std::nullopt;
    // Once sorted by start, comparing neighbours is enough to find any overlap along the wall.
    // Touching openings count as overlapping, and so do openings one above the other, since
    // heights are not compared.
    std::sort(tunnels.begin(), tunnels.end(), [](const tunnel& a, const tunnel& b) { return a.u0 < b.u0; });
    for (std::size_t i = 1; i < tunnels.size(); ++i)
        if (tunnels[i].u0 <= tunnels[i - 1].u1) return std::nullopt; // overlapping openings: no tunnels

    const bool centred = part.location_code == 1 || part.location_code == 3;
    const double o = centred ? part.thickness / 2.0 : part.offset;
    const double sign = part.location_code == 0 || part.location_code == 3 ? -1.0 : 1.0;
    const double ux = dx / length, uy = dy / length;
    const double nx = sign * dy / length, ny = sign * -dx / length;
    // Across the wall from a (the reference side) to b; (u, v) turned into plan so that u, v, z is a
    // right-handed frame, whichever side the body lies on.
    const double a = -o, b = part.thickness - o;
    // This cross product is the negative of the sign above, so it is below zero for codes other
    // than 0 and 3. There v points to the right of u, which would turn every face inside out;
    // reversing the cycle in face makes up for it.
    const bool mirrored = ux * ny - uy * nx < 0.0;
    auto at = [&](double u, double v, double z) {
        return vector_model{part.start.x + ux * u + nx * v, part.start.y + uy * u + ny * v, z};
    };
    body_builder builder;
    auto face = [&](std::vector<Int32> cycle) {
        if (mirrored) std::reverse(cycle.begin(), cycle.end());
        builder.face(cycle);
    };
    // Each side (v = a, then v = b) as columns between the tunnels and pieces below and above them.
    std::array<std::vector<Int32>, 2> bottom_row, top_row; // the side's corners along u at bottom and top
    for (int side = 0; side < 2; ++side) {
        const double v = side == 0 ? a : b;
        // Two tunnels give six values: 0, the start and end of each, and the length. Solid columns
        // begin at the even indices, and tunnel k lies between indices 2k + 1 and 2k + 2. The
        // checks above keep the values strictly increasing.
        std::vector<double> us{0.0};
        for (const tunnel& t : tunnels) {
            us.push_back(t.u0);
            us.push_back(t.u1);
        }
        us.push_back(length);
        for (double u : us) {
            bottom_row[side].push_back(builder.vertex(at(u, v, bottom)));
            top_row[side].push_back(builder.vertex(at(u, v, top)));
        }
    }
    // Tunnel corners per side: lower left, lower right, upper right, upper left.
    std::vector<std::array<std::array<Int32, 4>, 2>> corners(tunnels.size());
    for (int side = 0; side < 2; ++side) {
        const double v = side == 0 ? a : b;
        for (std::size_t k = 0; k < tunnels.size(); ++k) {
            const tunnel& t = tunnels[k];
            // The same corner order on both sides lets the tunnel's walls be joined index by index
            // further down.
            corners[k][side] = {builder.vertex(at(t.u0, v, t.z0)), builder.vertex(at(t.u1, v, t.z0)),
                                builder.vertex(at(t.u1, v, t.z1)), builder.vertex(at(t.u0, v, t.z1))};
        }
    }
    // Outside of side a looks towards -v, of side b towards +v.
    for (int side = 0; side < 2; ++side) {
        // The cycles are written as side a is seen from outside; side b is seen from the other way
        // and needs them reversed. In a mirrored wall face reverses once more, and for side b the
        // two cancel out.
        auto side_face = [&](std::vector<Int32> cycle) {
            if (side == 1) std::reverse(cycle.begin(), cycle.end());
            face(cycle);
        };
        const auto& lo = bottom_row[side];
        const auto& hi = top_row[side];
        // Columns: from 0 to the first tunnel, between tunnels, from the last to the end.
        for (std::size_t c = 0; c + 1 < lo.size(); c += 2)
            side_face({lo[c], lo[c + 1], hi[c + 1], hi[c]});
        for (std::size_t k = 0; k < tunnels.size(); ++k) {
            const auto& t = corners[k][side];
            // The index of the tunnel's start in the two rows; c + 1 is its end.
            const std::size_t c = 2 * k + 1;
            side_face({lo[c], lo[c + 1], t[1], t[0]}); // below
            side_face({t[3], t[2], hi[c + 1], hi[c]}); // above
        }
    }
    const std::size_t last = bottom_row[0].size() - 1;
    face({bottom_row[1][0], bottom_row[1][last], bottom_row[0][last], bottom_row[0][0]}); // bottom, down
    face({top_row[0][0], top_row[0][last], top_row[1][last], top_row[1][0]});             // top, up
    face({bottom_row[1][0], bottom_row[0][0], top_row[0][0], top_row[1][0]});             // start, -u
    face({bottom_row[0][last], bottom_row[1][last], top_row[1][last], top_row[0][last]}); // end, +u
    // The outside of the body is here the hollow of the tunnel, so these four faces look inwards
    // to the opening.
    for (const auto& t : corners) {
        const auto& s0 = t[0];
        const auto& s1 = t[1];
        face({s0[0], s0[1], s1[1], s1[0]}); // the tunnel's floor, up
        face({s0[3], s1[3], s1[2], s0[2]}); // its ceiling, down
        face({s0[0], s1[0], s1[3], s0[3]}); // its start side, +u
        face({s0[1], s0[2], s1[2], s1[1]}); // its end side, -u
    }
    body_model body = std::move(builder.body);
    // One material to begin with; mark_wall_faces replaces the list when it is given this body.
    body.materials = {1};
    // The box starts at a real vertex rather than at zero, which might lie outside the body. There
    // is always one, as a wall without tunnels returned earlier.
    body.min_corner = body.max_corner = body.vertices.front();
    for (const vector_model& p : body.vertices) {
        body.min_corner = {std::min(body.min_corner.x, p.x), std::min(body.min_corner.y, p.y),
                           std::min(body.min_corner.z, p.z)};
        body.max_corner = {std::max(body.max_corner.x, p.x), std::max(body.max_corner.y, p.y),
                           std::max(body.max_corner.z, p.z)};
    }
    return body;
}

} // namespace host
