/*
 * Checks the bytes that points and polygons take in a memo stream. The expected bytes are laid out
 * by hand and either compared with what a stream wrote or loaded into a stream through a memory
 * handle and read back, so writing and reading are each held to the layout and not merely to one
 * another. Malformed layouts must leave the stream failed and the target polygon without points or
 * holes.
 */
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "geometry/path_point.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

#include "database/memo/memo_stream.h"

using namespace Archi_frame;

namespace {

using bytes = std::vector<unsigned char>;

bytes written(const memo_stream& stream) {
    const auto* start = reinterpret_cast<const unsigned char*>(stream.data());
    return bytes(start, start + stream.size());
}

// The layout written out by hand, little-endian.
struct layout {
    bytes out;
    // The value's bytes are appended as they lie in memory, so the little-endian result rests on a
    // little-endian host.
    layout& int32(Int32 v) { return raw(&v, 4); }
    layout& real(double v) { return raw(&v, 8); }
    // A vertex takes 32 bytes: four doubles, with no padding and no id.
    layout& vertex(double x, double y, double z, double arc) { return real(x).real(y).real(z).real(arc); }
    layout& raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        out.insert(out.end(), b, b + n);
        return *this;
    }
};

// The handle is killed as soon as it is loaded, so the reads that follow depend on the stream
// holding its own copy of the bytes.
void load(memo_stream& stream, const bytes& data) {
    GSHandle handle = BMAllocateHandle(GSSize(data.size()), 0, 0);
    if (!data.empty()) std::memcpy(*handle, data.data(), data.size());
    stream.load_handle(handle, GS::Win_Platform_Sign, 0);
    BMKillHandle(&handle);
}

Archi_polygon polygon_of(const std::vector<Archi_path_point>& vertices, bool is_hole = false) {
    Archi_polygon polygon(is_hole, 5);
    for (const Archi_path_point& v : vertices)
        polygon.add_point(v, -1, false);
    return polygon;
}

// A triangle whose first edge is an arc, with one quadrilateral hole.
Archi_polygon triangle_with_hole() {
    // The fourth number is the arc angle. The heights 0, 1 and 2 differ, so swapped or dropped
    // coordinates would show in the bytes.
    Archi_polygon triangle = polygon_of({{0, 0, 0, 0.5}, {10, 0, 1, 0}, {0, 10, 2, 0}});
    triangle.add_hole(std::make_unique<Archi_polygon>(
        polygon_of({{1, 1, 0, 0}, {2, 1, 0, 0}, {2, 2, 0, 0}, {1, 2, 0, 0}})));
    return triangle;
}

TEST(memo_stream_geometry, a_point_is_three_doubles) {
    memo_stream stream;
    stream.write_point(Archi_point(1.0, -2.0, 0.5));
    EXPECT_EQ(written(stream), layout().real(1.0).real(-2.0).real(0.5).out);
    // The starting nines match none of the expected coordinates, so one that was not read would
    // show.
    Archi_point back(9, 9, 9);
    stream.read_point(back);
    EXPECT_EQ(back.x(), 1.0);
    EXPECT_EQ(back.y(), -2.0);
    EXPECT_EQ(back.z(), 0.5);
    EXPECT_FALSE(stream.failed());
}

TEST(memo_stream_geometry, polygons_are_stored_as_their_counts_vertices_and_holes) {
    {
        memo_stream stream;
        stream.write_polygon(Archi_polygon());
        // Two zero counts of 4 bytes each, one for the vertices and one for the holes.
        EXPECT_EQ(written(stream), bytes(8, 0)) << "an empty polygon";
    }
    {
        memo_stream stream;
        stream.write_polygon(triangle_with_hole());
        const bytes expected = layout()
                                   .int32(3)
                                   .vertex(0, 0, 0, 0.5)
                                   .vertex(10, 0, 1, 0)
                                   .vertex(0, 10, 2, 0)
                                   .int32(1)
                                   .int32(4)
                                   .vertex(1, 1, 0, 0)
                                   .vertex(2, 1, 0, 0)
                                   .vertex(2, 2, 0, 0)
                                   .vertex(1, 2, 0, 0)
                                   .int32(0)
                                   .out;
        // The outer part takes 4 + 3 * 32 + 4 = 104 bytes and the hole 4 + 4 * 32 + 4 = 136,
        // together 240. This checks the hand-written layout itself before the stream is held to
        // it.
        ASSERT_EQ(expected.size(), 240u);
        EXPECT_EQ(written(stream), expected);
    }
    {
        // Vertex ids are not stored.
        memo_stream stream;
        stream.write_polygon(polygon_of({Archi_path_point(Archi_point(1, 2, 3), 0, 77)}));
        EXPECT_EQ(written(stream), layout().int32(1).vertex(1, 2, 3, 0).int32(0).out);
    }
}

TEST(memo_stream_geometry, reading_a_polygon_replaces_the_target_entirely) {
    memo_stream stream;
    load(stream, layout()
                     .int32(3)
                     .vertex(0, 0, 0, 0.5)
                     .vertex(10, 0, 1, 0)
                     .vertex(0, 10, 2, 0)
                     .int32(1)
                     .int32(4)
                     .vertex(1, 1, 0, 0)
                     .vertex(2, 1, 0, 0)
                     .vertex(2, 2, 0, 0)
                     .vertex(1, 2, 0, 0)
                     .int32(0)
                     .out);
    // The target starts with more than the data holds, four points and two holes against three and
    // one, so anything left over would show in the counts.
    Archi_polygon target =
        polygon_of({Archi_path_point(Archi_point(5, 5, 5), 0, 9), {6, 5, 0, 0}, {6, 6, 0, 0}, {5, 6, 0, 0}});
    target.add_hole(
        std::make_unique<Archi_polygon>(polygon_of({{5.1, 5.1, 0, 0}, {5.2, 5.1, 0, 0}, {5.2, 5.2, 0, 0}})));
    target.add_hole(
        std::make_unique<Archi_polygon>(polygon_of({{5.5, 5.5, 0, 0}, {5.6, 5.5, 0, 0}, {5.6, 5.6, 0, 0}})));
    stream.read_polygon(target);

    EXPECT_FALSE(stream.failed());
    // Nothing may remain: the hole's own zero hole count has to be consumed too.
    EXPECT_EQ(stream.remaining(), 0);
    ASSERT_EQ(target.point_count(0), 3);
    EXPECT_EQ(target.get_point(1), Archi_path_point(10, 0, 1, 0));
    EXPECT_EQ(target.get_point(0).get_arc_angle(), 0.5);
    // The first target point had id 9; since ids are not in the data, points that are read get 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(target.get_point(i).get_id(), 0) << i;
    ASSERT_EQ(target.hole_count(), 1);
    // Holes are numbered from 1, points from 0. The layout has no hole flag, so the mark has to be
    // set while reading.
    EXPECT_TRUE(target.get_hole(1).is_hole());
    EXPECT_EQ(target.get_hole(1).point_count(0), 4);
    EXPECT_EQ(target.get_hole(1).get_point(2), Archi_path_point(2, 2, 0, 0));
    EXPECT_FALSE(target.is_hole());
}

TEST(memo_stream_geometry, a_polygon_reads_back_as_written) {
    memo_stream out;
    // The number behind the polygon is a marker: it reads back as 42 only if reading the polygon
    // took exactly the polygon's bytes.
    out.write_polygon(triangle_with_hole()).write_int(42);
    GSHandle handle = BMAllocateHandle(out.size(), 0, 0);
    std::memcpy(*handle, out.data(), std::size_t(out.size()));
    memo_stream in;
    in.load_handle(handle, GS::Win_Platform_Sign, 0);
    BMKillHandle(&handle);
    Archi_polygon back;
    Int32 after = 0;
    in.read_polygon(back).read_int(after);
    EXPECT_EQ(after, 42);
    memo_stream again;
    // Writing the polygon again compares every stored value at once. The marker's 4 bytes are cut
    // from the first stream's copy before the comparison.
    again.write_polygon(back);
    bytes first = written(out);
    first.resize(first.size() - 4);
    EXPECT_EQ(written(again), first);
}

// Damaged data: the stream fails and the target is left empty, never with a part of the polygon.
TEST(memo_stream_geometry, damaged_polygon_data_fails_the_stream_and_empties_the_target) {
    struct row {
        const char* name;
        bytes data;
    };
    // Vertex counts, hole counts and nesting each have rows. 0x7FFFFFFF vertices of 32 bytes
    // overflow a 32-bit product, so that count cannot be checked by a plain Int32 multiplication.
    // The last row has enough bytes for its counts and fails only because a hole may not have
    // holes.
    const row rows[] = {
        {"no data", {}},
        {"vertices cut short", layout().int32(2).vertex(0, 0, 0, 0).real(1).out},
        {"a negative vertex count", layout().int32(-1).int32(0).out},
        {"more vertices than bytes", layout().int32(0x7FFFFFFF).int32(0).out},
        {"no hole count", layout().int32(1).vertex(0, 0, 0, 0).out},
        {"a negative hole count", layout().int32(0).int32(-3).out},
        {"more holes than bytes", layout().int32(0).int32(1000).int32(0).int32(0).out},
        {"a hole cut short", layout().int32(0).int32(1).int32(1).vertex(0, 0, 0, 0).out},
        {"a hole holding a hole", layout().int32(0).int32(1).int32(0).int32(1).int32(0).int32(0).out},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        memo_stream stream;
        load(stream, r.data);
        // The target starts with three points, so the zero counts below show that the failed read
        // emptied it.
        Archi_polygon target = polygon_of({{5, 5, 5, 0}, {6, 5, 0, 0}, {6, 6, 0, 0}});
        stream.read_polygon(target);
        EXPECT_TRUE(stream.failed());
        EXPECT_EQ(target.point_count(0), 0);
        EXPECT_EQ(target.hole_count(), 0);
        Archi_point point(1, 1, 1);
        stream.read_point(point);
        EXPECT_EQ(point, Archi_point(0, 0, 0)) << "reads after a failure give zeros";
    }
}

} // namespace
