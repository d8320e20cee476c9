// Arbitrary bytes as the stand-in host's 3D component tables of one element: counts, indexes and edge
// references in range or not. Loading reads what it can; a read that worked leaves a mesh whose every
// link leads into its own body, without short edges or two-edge faces, that copies and dumps to the same
// text; and whatever was read, cuts and extents through a plane raise nothing.
//
// Input: byte 0 the number of bodies (1 + b % 3). Per body a flag byte (bit 0: the body record's polygon
// count follows as an index), then the table sizes (polygons % 9, edge references % 33, edges % 17,
// vertices % 13, normals % 5, materials % 4) and the tables: per polygon its material, normal, first and
// last edge reference; per edge reference its signed edge; per edge its two vertices; per vertex and
// normal three coordinates; per material its attribute. An index is a byte minus 16, or after a byte 255
// the next four bytes as an int32. A coordinate is a signed byte halved. Last, the plane: two plan points
// and an offset, as coordinates.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host_calls/host_calls.h"

#include "attributes/model3d/archi_3d_body.h"
#include "attributes/model3d/archi_3d_description.h"

#include "host/host_state.h"
#include "host/operations/function_table.h"
#include "host/project/model3d.h"

#include "fuzz/fuzz_input.h"

using namespace Archi_frame;

namespace {

using fuzz_input::check;
// The bytes as the harness's mesh indices and small coordinates.
class reader : public fuzz_input::reader {
public:
    using fuzz_input::reader::reader;
    Int32 index() {
        const std::uint8_t b = byte();
        if (b != 0xFF) return Int32(b) - 16;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v |= std::uint32_t(byte()) << (8 * k);
        return Int32(v);
    }
    double coordinate() { return double(std::int8_t(byte())) / 2.0; }
    host::vector_model vector() {
        const double x = coordinate();
        const double y = coordinate();
        return {x, y, coordinate()};
    }
};

host::body_model body_from(reader& in) {
    host::body_model body;
    const std::uint8_t flags = in.byte();
    const std::size_t counts[6] = {in.byte() % 9u,  in.byte() % 33u, in.byte() % 17u,
                                   in.byte() % 13u, in.byte() % 5u,  in.byte() % 4u};
    if (flags & 1) body.polygon_count = in.index();
    for (std::size_t k = 0; k < counts[0]; ++k) {
        host::body_polygon_model p;
        p.material = Int16(in.index());
        p.normal = in.index();
        p.first_edge_ref = in.index();
        p.last_edge_ref = in.index();
        body.polygons.push_back(p);
    }
    for (std::size_t k = 0; k < counts[1]; ++k)
        body.edge_refs.push_back(in.index());
    for (std::size_t k = 0; k < counts[2]; ++k) {
        host::body_edge_model e;
        e.vertex_1 = in.index();
        e.vertex_2 = in.index();
        body.edges.push_back(e);
    }
    for (std::size_t k = 0; k < counts[3]; ++k)
        body.vertices.push_back(in.vector());
    for (std::size_t k = 0; k < counts[4]; ++k)
        body.normals.push_back(in.vector());
    for (std::size_t k = 0; k < counts[5]; ++k)
        body.materials.push_back(in.byte());
    return body;
}

template <typename T> std::set<const T*> members(const std::vector<std::unique_ptr<T>>& list) {
    std::set<const T*> out;
    for (const auto& item : list)
        out.insert(item.get());
    return out;
}

void check_mesh(const Archi_3d_body& body) {
    const auto polygons = members(body.polygons());
    const auto edges = members(body.edges());
    const auto vertices = members(body.vertices());
    for (const auto& polygon : body.polygons()) {
        check(polygon->edges().size() != 2);
        for (const Archi_3d_edge_ptr& r : polygon->edges())
            check(edges.count(r.edge) == 1);
    }
    for (const auto& edge : body.edges()) {
        check(edge->vertices().size() == 2);
        for (const Archi_3d_vertex* v : edge->vertices())
            check(vertices.count(v) == 1);
        for (const Archi_3d_polygon* p : edge->polygons())
            check(polygons.count(p) == 1);
        check(edge->length() > 1e-8);
    }
    for (const auto& vertex : body.vertices()) {
        check(vertex->edge_count() > 0);
        for (const Archi_3d_edge* e : vertex->edges())
            check(edges.count(e) == 1);
    }
}

std::string dumped(const Archi_3d_body& body) {
    auto& lines = host::state().project.report_lines;
    lines.clear();
    body.dump(0);
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    lines.clear();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    host::state().reset();
    auto table = host::function_table();
    check(host_binding::bind(table.data(), Int32(table.size())));
    element_3d_model_maker_seam().install(&description_maker());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    reader in(data, size);
    host::project_model& project = host::state().project;
    project = host::project_model{};
    std::vector<host::body_model> bodies(1 + in.byte() % 3u);
    for (host::body_model& body : bodies)
        body = body_from(in);
    host::element_model element;
    element.type_code = 6;
    const host::element_model& stored = project.databases.front().add(element);
    project.model3d.set_bodies(stored.guid, bodies);
    const Int32 index = stored.index;

    Archi_3d_description description;
    if (description.load(index, 6)) {
        check(description.get_bodies().size() == bodies.size());
        for (const Archi_3d_body& body : description.get_bodies()) {
            check_mesh(body);
            const Archi_3d_body copy(body);
            check_mesh(copy);
            check(dumped(copy) == dumped(body));
        }
    }
    const double x1 = in.coordinate(), y1 = in.coordinate(), x2 = in.coordinate(), y2 = in.coordinate();
    const double offset = in.coordinate();
    const Archi_plane plane(Archi_point(x1, y1, 0), Archi_point(x2, y2, 0), 2);
    Archi_poly_collection cut;
    description.cut_polygons(plane, cut, offset);
    description.cut_polygons_nested(plane, cut, offset);
    Archi_rect seen;
    description.plane_extent(plane, seen, offset);
    description.is_cut_by(plane);
    description.dump(0);
    project.report_lines.clear();
    return 0;
}
