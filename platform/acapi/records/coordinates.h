// The host's small coordinate records that geometry values convert from and to. They belong with the other
// host record layouts; they live here until the platform's record folder declares them.
#pragma once

#include <cstddef>
#include <cstdint>

struct API_Coord2D {
    double x;
    double y;
};
static_assert(sizeof(API_Coord2D) == 16);

struct API_Coord3D {
    double x;
    double y;
    double z;
};
static_assert(sizeof(API_Coord3D) == 24);

// A 2-D segment {x1, y1, x2, y2}.
struct API_Segment2D {
    double x1;
    double y1;
    double x2;
    double y2;
};
static_assert(sizeof(API_Segment2D) == 32);

// The 3D model's vertex component: a 16-byte header (kind, index, padding), then the position.
struct API_VertexRecord {
    std::uint32_t kind;
    std::int32_t index;
    std::uint8_t reserved[8];
    double x;
    double y;
    double z;
};
static_assert(sizeof(API_VertexRecord) == 40);
static_assert(offsetof(API_VertexRecord, x) == 16 && offsetof(API_VertexRecord, y) == 24 &&
              offsetof(API_VertexRecord, z) == 32);

// The 3D model's normal component: the same layout, the vector in place of the position.
struct API_NormalRecord {
    std::uint32_t kind;
    std::int32_t index;
    std::uint8_t reserved[8];
    double x;
    double y;
    double z;
};
static_assert(sizeof(API_NormalRecord) == 40);
static_assert(offsetof(API_NormalRecord, x) == 16 && offsetof(API_NormalRecord, y) == 24 &&
              offsetof(API_NormalRecord, z) == 32);
