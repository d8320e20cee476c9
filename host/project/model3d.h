// The stand-in host's 3D model: bodies as tables of the components the host hands out, and the run of
// bodies of each element. Walls, slabs and objects that were given no bodies get a box made from their
// record whenever their bodies are asked for (host/operations/model3d.cpp); tests build any other body,
// broken ones included: no index a table names is checked until a component of it is asked for.
#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_types.h"

#include "host/project/database_model.h"

namespace host {

struct vector_model {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct body_polygon_model {
    UInt32 host_word = 0;
    Int16 material = 1; // its material record
    Int32 normal = 1;   // its normal record; negated when the face looks the other way
    Int32 first_edge_ref = 1;
    Int32 last_edge_ref = 0;
};

struct body_edge_model {
    UInt32 host_word = 0;
    UInt16 host_short = 0;
    Int32 vertex_1 = 0;
    Int32 vertex_2 = 0;
};

// Every table counts from 1: entry 0 answers index 1.
struct body_model {
    UInt32 host_word = 0;
    UInt16 host_short_1 = 0;
    UInt16 host_short_2 = 0;
    vector_model min_corner; // given to the add-on as floats
    vector_model max_corner;
    std::array<UInt8, 96> transformation{};
    // What the body record tells as its number of polygons; none: the polygon table's size.
    std::optional<Int32> polygon_count;
    std::vector<body_polygon_model> polygons;
    std::vector<Int32> edge_refs; // signed edge indexes; 0 names no edge
    std::vector<body_edge_model> edges;
    std::vector<vector_model> vertices;
    std::vector<vector_model> normals;
    std::vector<UInt16> materials; // the material attribute of each material record

    Int32 record_polygon_count() const;
};

// Bodies first to first + count - 1 of the body table.
struct body_run {
    Int32 first = 1;
    Int32 count = 0;
    bool automatic = false; // made from the element's record, and made again on every request
};

struct model3d_model {
    // Body index = position + 1.
    std::vector<body_model> bodies;
    std::unordered_map<GS::Guid, body_run, guid_hash> runs;
    // The body whose tables the other component kinds count in: the last body fetched; 0 before any.
    Int32 current_body = 0;

    // The element's bodies become these; a run of the same length is overwritten in place, else the
    // bodies go to the end of the table. Answers the run.
    const body_run& set_bodies(const GS::Guid& element, std::vector<body_model> bodies,
                               bool automatic = false);
    // Null for an index outside the table.
    body_model* body(Int32 index);
};

// A closed prism over a plan outline between two heights: the bottom face, the top face (whose normal
// record is the bottom's, negated), one side face per outline edge; every edge borders two faces. All
// faces carry the one material record. None for fewer than 3 points, an outline without area, or a top
// not above the bottom.
std::optional<body_model> prism_body(const std::vector<vector_model>& outline, double bottom, double top,
                                     UInt16 material_attribute);

} // namespace host
