// Host records of the 3D model: the run of body indexes of an element, and the 984-byte component
// records the host hands out one by one. A component record is asked for by its kind and index (the
// caller zero-fills it and sets both); the host fills the rest. Every kind has its own layout of the
// same size; the fields below are those the add-on reads.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/gsroot/gs_types.h"

// The kinds of component record. Polygon, edge-reference, edge, vertex, normal and material indexes
// count from 1 within the body fetched last.
enum api_3d_component_kind : UInt32 {
    api_3d_body = 1,
    api_3d_polygon = 2,
    api_3d_edge_ref = 3,
    api_3d_edge = 4,
    api_3d_vertex = 5,
    api_3d_normal = 6,
    api_3d_material = 7,
};

// A component index outside the tables, or a component of no body.
constexpr GSErrCode APIERR_BADINDEX = GSErrCode(0x810600C0);

constexpr std::size_t api_3d_component_size = 984;

// The bodies of an element's 3D model: indexes first_body to last_body (none when last < first).
struct API_BodyRange3D {
    Int32 first_body; // +0
    Int32 last_body;  // +4
};
static_assert(std::is_standard_layout_v<API_BodyRange3D>);
static_assert(offsetof(API_BodyRange3D, first_body) == 0);
static_assert(offsetof(API_BodyRange3D, last_body) == 4);
static_assert(sizeof(API_BodyRange3D) == 8);

// What every component record begins with.
struct API_Component3DHead {
    UInt32 kind; // +0: an api_3d_component_kind
    Int32 index; // +4
};
static_assert(sizeof(API_Component3DHead) == 8);

struct API_BodyComponent {
    UInt32 kind;              // +0
    Int32 index;              // +4
    UInt8 reserved0[112];     // +8
    UInt32 host_word;         // +120
    UInt16 host_short_1;      // +124
    UInt16 host_short_2;      // +126
    float min_corner[3];      // +128: x, y, z
    float max_corner[3];      // +140: x, y, z
    Int32 polygon_count;      // +152: polygons 1 to polygon_count
    UInt8 reserved1[20];      // +156
    UInt8 transformation[96]; // +176: the host's placement of the body; the add-on keeps it as it is
    UInt8 reserved2[712];     // +272
};
static_assert(std::is_standard_layout_v<API_BodyComponent>);
static_assert(offsetof(API_BodyComponent, kind) == 0);
static_assert(offsetof(API_BodyComponent, index) == 4);
static_assert(offsetof(API_BodyComponent, reserved0) == 8);
static_assert(offsetof(API_BodyComponent, host_word) == 120);
static_assert(offsetof(API_BodyComponent, host_short_1) == 124);
static_assert(offsetof(API_BodyComponent, host_short_2) == 126);
static_assert(offsetof(API_BodyComponent, min_corner) == 128);
static_assert(offsetof(API_BodyComponent, max_corner) == 140);
static_assert(offsetof(API_BodyComponent, polygon_count) == 152);
static_assert(offsetof(API_BodyComponent, reserved1) == 156);
static_assert(offsetof(API_BodyComponent, transformation) == 176);
static_assert(offsetof(API_BodyComponent, reserved2) == 272);
static_assert(sizeof(API_BodyComponent) == api_3d_component_size);

struct API_PolygonComponent {
    UInt32 kind;          // +0
    Int32 index;          // +4
    UInt8 reserved0[8];   // +8
    UInt32 host_word;     // +16
    UInt8 reserved1[2];   // +20
    Int16 material;       // +22: index of its material record
    UInt8 reserved2[4];   // +24
    Int32 normal;         // +28: index of its normal record, negated when the face looks the other way
    Int32 first_edge_ref; // +32: its edge-reference records, first to last, both included
    Int32 last_edge_ref;  // +36
    UInt8 reserved3[944]; // +40
};
static_assert(std::is_standard_layout_v<API_PolygonComponent>);
static_assert(offsetof(API_PolygonComponent, kind) == 0);
static_assert(offsetof(API_PolygonComponent, index) == 4);
static_assert(offsetof(API_PolygonComponent, reserved0) == 8);
static_assert(offsetof(API_PolygonComponent, host_word) == 16);
static_assert(offsetof(API_PolygonComponent, reserved1) == 20);
static_assert(offsetof(API_PolygonComponent, material) == 22);
static_assert(offsetof(API_PolygonComponent, reserved2) == 24);
static_assert(offsetof(API_PolygonComponent, normal) == 28);
static_assert(offsetof(API_PolygonComponent, first_edge_ref) == 32);
static_assert(offsetof(API_PolygonComponent, last_edge_ref) == 36);
static_assert(offsetof(API_PolygonComponent, reserved3) == 40);
static_assert(sizeof(API_PolygonComponent) == api_3d_component_size);

struct API_EdgeRefComponent {
    UInt32 kind;          // +0
    Int32 index;          // +4
    UInt8 reserved0[8];   // +8
    Int32 edge;           // +16: 0 no edge; negative: the face runs the edge from its second vertex
    UInt8 reserved1[964]; // +20
};
static_assert(std::is_standard_layout_v<API_EdgeRefComponent>);
static_assert(offsetof(API_EdgeRefComponent, kind) == 0);
static_assert(offsetof(API_EdgeRefComponent, index) == 4);
static_assert(offsetof(API_EdgeRefComponent, reserved0) == 8);
static_assert(offsetof(API_EdgeRefComponent, edge) == 16);
static_assert(offsetof(API_EdgeRefComponent, reserved1) == 20);
static_assert(sizeof(API_EdgeRefComponent) == api_3d_component_size);

struct API_EdgeComponent {
    UInt32 kind;          // +0
    Int32 index;          // +4
    UInt8 reserved0[8];   // +8
    UInt32 host_word;     // +16
    UInt8 reserved1[2];   // +20
    UInt16 host_short;    // +22
    Int32 vertex_1;       // +24
    Int32 vertex_2;       // +28
    UInt8 reserved2[952]; // +32
};
static_assert(std::is_standard_layout_v<API_EdgeComponent>);
static_assert(offsetof(API_EdgeComponent, kind) == 0);
static_assert(offsetof(API_EdgeComponent, index) == 4);
static_assert(offsetof(API_EdgeComponent, reserved0) == 8);
static_assert(offsetof(API_EdgeComponent, host_word) == 16);
static_assert(offsetof(API_EdgeComponent, reserved1) == 20);
static_assert(offsetof(API_EdgeComponent, host_short) == 22);
static_assert(offsetof(API_EdgeComponent, vertex_1) == 24);
static_assert(offsetof(API_EdgeComponent, vertex_2) == 28);
static_assert(offsetof(API_EdgeComponent, reserved2) == 32);
static_assert(sizeof(API_EdgeComponent) == api_3d_component_size);

// A vertex's position, or a normal's vector.
struct API_VectorComponent {
    UInt32 kind;          // +0
    Int32 index;          // +4
    UInt8 reserved0[8];   // +8
    double x;             // +16
    double y;             // +24
    double z;             // +32
    UInt8 reserved1[944]; // +40
};
static_assert(std::is_standard_layout_v<API_VectorComponent>);
static_assert(offsetof(API_VectorComponent, kind) == 0);
static_assert(offsetof(API_VectorComponent, index) == 4);
static_assert(offsetof(API_VectorComponent, reserved0) == 8);
static_assert(offsetof(API_VectorComponent, x) == 16);
static_assert(offsetof(API_VectorComponent, y) == 24);
static_assert(offsetof(API_VectorComponent, z) == 32);
static_assert(offsetof(API_VectorComponent, reserved1) == 40);
static_assert(sizeof(API_VectorComponent) == api_3d_component_size);

struct API_MaterialComponent {
    UInt32 kind;            // +0
    Int32 index;            // +4
    UInt8 reserved0[12];    // +8
    UInt16 attribute_index; // +20: the material attribute
    UInt8 reserved1[962];   // +22
};
static_assert(std::is_standard_layout_v<API_MaterialComponent>);
static_assert(offsetof(API_MaterialComponent, kind) == 0);
static_assert(offsetof(API_MaterialComponent, index) == 4);
static_assert(offsetof(API_MaterialComponent, reserved0) == 8);
static_assert(offsetof(API_MaterialComponent, attribute_index) == 20);
static_assert(offsetof(API_MaterialComponent, reserved1) == 22);
static_assert(sizeof(API_MaterialComponent) == api_3d_component_size);
