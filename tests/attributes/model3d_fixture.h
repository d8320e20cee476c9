// A stand-in host with an empty floor plan, the element root's 3D models made as 3D descriptions, and
// helpers that place elements and give them bodies. The cube of `cube_with_quirks` is the body most
// reading tests use:
//   vertices 1-8 the corners of the unit cube (1-4 at z = 0 counter-clockwise from the origin, 5-8 above
//   them), vertex 9 at (1e-9, 0, 0);
//   edges 1-4 round the bottom, 5-8 round the top, 9-12 upright from vertices 1-4, 13 the short edge from
//   vertex 1 to vertex 9, 14 a second edge from vertex 1 to vertex 5;
//   faces 1 bottom, 2 top (normal record -1: the bottom's normal turned round), 3 front (y = 0; an edge
//   reference 0 among its references; closed by edge 14), 4 right, 5 back, 6 left (x = 0; with the short
//   edge, closed by edge 9), 7 a sliver of edges 9 and 14.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/acapi/records/element_kind_records.h"

#include "database/elements/element_3d_model.h"

#include "attributes/model3d/archi_3d_body.h"
#include "attributes/model3d/archi_3d_description.h"

#include "host/host_state.h"
#include "host/project/model3d.h"

#include "tests/support/bound_host.h"
#include "tests/support/module_wiring.h"

namespace model3d_fixture {

inline host::body_model cube_with_quirks() {
    host::body_model cube;
    cube.host_word = 0x11223344;
    cube.host_short_1 = 7;
    cube.host_short_2 = 9;
    cube.min_corner = {0, 0, 0};
    cube.max_corner = {1, 1, 1};
    cube.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},   {0, 0, 1},
                     {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {1e-9, 0, 0}};
    cube.edges = {{0, 0, 1, 2}, {0, 0, 2, 3}, {0, 0, 3, 4}, {0, 0, 4, 1}, {0, 0, 5, 6},
                  {0, 0, 6, 7}, {0, 0, 7, 8}, {0, 0, 8, 5}, {0, 0, 1, 5}, {0, 0, 2, 6},
                  {0, 0, 3, 7}, {0, 0, 4, 8}, {0, 0, 1, 9}, {0, 0, 1, 5}};
    cube.normals = {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    cube.materials = {3, 4};
    struct face {
        Int16 material;
        Int32 normal;
        std::vector<Int32> refs;
    };
    const std::vector<face> faces = {
        {1, 1, {-4, -3, -2, -1}},    // bottom
        {1, -1, {5, 6, 7, 8}},       // top
        {2, 2, {1, 0, 10, -5, -14}}, // front
        {1, 3, {2, 11, -6, -10}},    // right
        {1, 4, {3, 12, -7, -11}},    // back
        {1, 5, {-8, -12, 4, 13, 9}}, // left
        {2, 2, {-9, 14}},            // sliver
    };
    for (const face& f : faces) {
        const Int32 first = Int32(cube.edge_refs.size()) + 1;
        cube.edge_refs.insert(cube.edge_refs.end(), f.refs.begin(), f.refs.end());
        cube.polygons.push_back({0x100u + UInt32(cube.polygons.size()), f.material, f.normal, first,
                                 Int32(cube.edge_refs.size())});
    }
    return cube;
}

// The box between two corners, as the stand-in host makes one.
inline host::body_model box(host::vector_model low, host::vector_model high) {
    return *host::prism_body({{low.x, low.y, 0}, {high.x, low.y, 0}, {high.x, high.y, 0}, {low.x, high.y, 0}},
                             low.z, high.z, 1);
}

// The bytes of a kind part after the element header, as the stand-in host keeps them.
template <typename Kind> std::vector<UInt8> kind_bytes(const Kind& part) {
    const auto* bytes = reinterpret_cast<const UInt8*>(&part);
    return std::vector<UInt8>(bytes + sizeof(API_Elem_Head), bytes + sizeof part);
}

} // namespace model3d_fixture

class model3d_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        wiring.emplace({"3D description maker"});
    }
    void TearDown() override {
        wiring.reset();
        bound_host_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;

    static host::project_model& project() { return host::state().project; }
    static host::database_model& plan() { return project().databases.front(); }

    // A new element of the floor plan, its kind part from the record (and its memo parts by slot);
    // answers a copy of the stored element, whose place in the host moves as elements are added.
    template <typename Kind>
    static host::element_model add(UInt32 type, const Kind& part, Int16 story = 0,
                                   std::map<Int32, std::vector<UInt8>> memo = {}) {
        host::element_model element;
        element.type_code = type;
        element.story_index = story;
        element.kind_record = model3d_fixture::kind_bytes(part);
        element.memo = std::move(memo);
        return plan().add(std::move(element));
    }
    // A new element without a kind part.
    static host::element_model add(UInt32 type) { return add(type, API_Elem_Head{}); }
    static void give(const host::element_model& element, std::vector<host::body_model> bodies) {
        project().model3d.set_bodies(element.guid, std::move(bodies));
    }
    // An element holding just these bodies.
    static host::element_model element_with(std::vector<host::body_model> bodies, UInt32 type = 6) {
        host::element_model element = add(type);
        give(element, std::move(bodies));
        return element;
    }

    // Fetches body `index` from the host and reads it.
    static bool read_body(Int32 index, Archi_frame::Archi_3d_body& body) {
        API_BodyComponent record{};
        record.kind = api_3d_body;
        record.index = index;
        if (host_3d_get_component(&record) != NoError) return false;
        return body.read(record);
    }
    // The report window's lines so far, each ended by a line feed; the window is emptied.
    static std::string take_report() {
        std::string text;
        for (const std::string& line : project().report_lines)
            text += line + "\n";
        project().report_lines.clear();
        return text;
    }
};
