// The polygon memo against stand-in host memos: contours found by their closing coordinate, arc records
// taken in order, counts held to what the handles hold, and what it writes read back.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/polygons/archi_polygon_memo.h"

#include "tests/elements/stand_in_memo.h"

using namespace Archi_frame;

namespace {

// The mixin on its own: loaded is whatever the test sets.
class probe final : public Archi_polygon_memo {
public:
    // The three loading hooks answer the flag and do nothing else, so a test turns loading on or
    // off with set_loaded and no host is involved.
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    // Nothing is stored through this hook here; tests call write_polygon directly with a memo of
    // their own.
    bool write_memo(API_ElementMemo&) override { return false; }
    // Reads the outline without the loading step in polygon(), so it can be inspected even while
    // the flag is false.
    const Archi_polygon& shape() const { return outline; }
};

// A closed run of coordinates: the rectangle's corners and the first again.
std::vector<API_Coord2D> ring(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The first list is taken by value and extended. Contours lie one after another in a memo, so the
// outline has to be passed first and the hole second.
std::vector<API_Coord2D> joined(std::vector<API_Coord2D> a, const std::vector<API_Coord2D>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The outline comes first, then the holes, which are numbered from 1. The closing coordinate is
// not a vertex: a ring of five coordinates counts as 4.
std::vector<int> contour_sizes(const Archi_polygon& polygon) {
    std::vector<int> sizes{polygon.point_count(0)};
    for (int k = 1; k <= polygon.hole_count(); ++k)
        sizes.push_back(polygon.get_hole(k).point_count(0));
    return sizes;
}

// The angle at a vertex belongs to the edge that starts there. An arc record {2, 3, 1.5} therefore
// shows up at index 1, because coordinates count from 1 and vertices from 0.
std::vector<double> outline_angles(const Archi_polygon& polygon) {
    std::vector<double> angles;
    for (int i = 0; i < polygon.point_count(0); ++i)
        angles.push_back(polygon.get_point(i).get_arc_angle());
    return angles;
}

// Three vertices tell this outline apart from the four of the squares, so a size of 3 after a read
// means nothing was replaced.
Archi_polygon triangle() {
    Archi_polygon polygon(false, 3);
    polygon.add_point(Archi_point(0, 0, 0), -1, false);
    polygon.add_point(Archi_point(1, 0, 0), -1, false);
    polygon.add_point(Archi_point(0, 1, 0), -1, false);
    return polygon;
}

// One memo and the summary that announces its contents, with the expected result. The summary may
// disagree with the lists on purpose, since the counts in it are checked against what the handles
// hold.
struct read_case {
    const char* caption;
    std::vector<API_Coord2D> coords;
    API_PolygonSummary summary;
    std::vector<API_PolyArc> arcs;
    bool read;
    // Outline then holes; {3} is the triangle the memo held before, left as it was.
    std::vector<int> sizes;
    // Expected arc angles by outline vertex; an empty list means they are not compared.
    std::vector<double> angles;
};

TEST(polygon_memo, reads_contours_arcs_and_refuses_what_the_counts_cannot_hold) {
    const std::vector<API_Coord2D> square = ring(0, 0, 4, 3);
    const std::vector<API_Coord2D> hole = ring(1, 1, 2, 2);
    // Never returns to (1, 1), so as a contour it has no closing coordinate.
    const std::vector<API_Coord2D> open = {{1, 1}, {2, 1}, {2, 2}};
    // A count larger than its handle is cut down: 9 announced coordinates with 5 held still give
    // the square. A contour count that does not fit is refused: 2 contours in 5 coordinates, or 1
    // contour in 8, which leaves three over. The open hole differs, because the outline was
    // already complete: it is kept, the hole is dropped and the read succeeds.
    const std::vector<read_case> cases = {
        {"square", square, summary_of(5, 1, 0), {}, true, {4}, {0, 0, 0, 0}},
        {"square with a hole", joined(square, hole), summary_of(10, 2, 0), {}, true, {4, 4}, {}},
        {"an arc on the second vertex",
         square,
         summary_of(5, 1, 1),
         {{2, 3, 1.5}},
         true,
         {4},
         {0, 1.5, 0, 0}},
        // Records are taken in order: the one of coordinate 3 is used, the one of 2 behind it never is.
        {"arcs out of order",
         square,
         summary_of(5, 1, 2),
         {{3, 4, 0.5}, {2, 3, 1.5}},
         true,
         {4},
         {0, 0, 0.5, 0}},
        {"an arc beyond the arc count", square, summary_of(5, 1, 0), {{2, 3, 1.5}}, true, {4}, {0, 0, 0, 0}},
        {"an open contour", {{0, 0}, {4, 0}, {4, 3}, {0, 3}}, summary_of(4, 1, 0), {}, false, {3}, {}},
        {"an open hole keeps the outline", joined(square, open), summary_of(8, 2, 0), {}, true, {4}, {}},
        {"a missing contour", square, summary_of(5, 2, 0), {}, false, {3}, {}},
        {"coordinates left after the last contour",
         joined(square, open),
         summary_of(8, 1, 0),
         {},
         false,
         {3},
         {}},
        {"no coordinates announced", square, summary_of(0, 1, 0), {}, false, {3}, {}},
        {"no contours announced", square, summary_of(5, 0, 0), {}, false, {3}, {}},
        {"more coordinates announced than held", square, summary_of(9, 1, 0), {}, true, {4}, {}},
        {"more arcs announced than held",
         square,
         summary_of(5, 1, 7),
         {{2, 3, 1.5}},
         true,
         {4},
         {0, 1.5, 0, 0}},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.caption);
        stand_in_memo memo;
        memo.coordinates(c.coords).arcs(c.arcs);
        probe polygon;
        polygon.set_loaded(true);
        polygon.set_polygon(triangle());
        // A refused read must leave the triangle in place, which the sizes then show as {3}.
        EXPECT_EQ(polygon.read_polygon(c.summary, memo.memo), c.read);
        EXPECT_EQ(contour_sizes(polygon.shape()), c.sizes);
        if (!c.angles.empty()) {
            EXPECT_EQ(outline_angles(polygon.shape()), c.angles);
        }
        // Each contour after the outline has to come back marked as a hole; without holes the loop
        // does not run.
        for (int k = 1; k <= polygon.shape().hole_count(); ++k)
            EXPECT_TRUE(polygon.shape().get_hole(k).is_hole());
    }
}

TEST(polygon_memo, a_memo_without_handles_has_no_entries) {
    stand_in_memo memo;
    probe polygon;
    EXPECT_FALSE(polygon.read_polygon(summary_of(5, 1, 0), memo.memo));
    EXPECT_FALSE(polygon.has_polygon());
    // Entry 0 of a coordinate handle is blank and real coordinates start at 1, so this handle
    // exists but holds none of the five announced.
    memo.coordinates({});
    EXPECT_FALSE(polygon.read_polygon(summary_of(5, 1, 0), memo.memo))
        << "a handle with only its blank entry";
}

TEST(polygon_memo, vertex_ids_and_z_values_are_read_where_the_handles_hold_them) {
    stand_in_memo memo;
    // Entry 0 belongs to no vertex in either list. Vertex 0 takes id entry 1, which is 7, and
    // vertex 1 takes 8; the ids end there and later vertices get 0. Vertex 3 takes z entry 4,
    // which is 4.0.
    memo.coordinates(ring(0, 0, 4, 3)).vertex_ids({4, 7, 8}).z_values({0.0, 1.0, 2.0, 3.0, 4.0, 1.0});
    probe polygon;
    ASSERT_TRUE(polygon.read_polygon(summary_of(5, 1, 0), memo.memo));
    const Archi_polygon& shape = polygon.shape();
    ASSERT_EQ(shape.point_count(0), 4);
    EXPECT_EQ(shape.get_point(0).get_id(), 7);
    EXPECT_EQ(shape.get_point(1).get_id(), 8);
    EXPECT_EQ(shape.get_point(2).get_id(), 0) << "beyond the id handle";
    EXPECT_DOUBLE_EQ(shape.get_point(3).z(), 4.0);
}

TEST(polygon_memo, a_mesh_takes_z_from_its_level_points_and_no_partial_outline) {
    stand_in_memo memo;
    // The first level point misses the corner (4, 0) by 1e-7 in x and still matches it, so that
    // vertex takes z 9 in place of its z entry 1.
    memo.coordinates(ring(0, 0, 4, 3))
        .z_values({0.0, 1.0, 1.0, 1.0, 1.0, 1.0})
        .levels({{4.0000001, 0.0, 9.0, 0, {}}, {0.0, 3.0, 5.0, 0, {}}});
    probe polygon;
    ASSERT_TRUE(polygon.read_mesh_polygon(2, summary_of(5, 1, 0), memo.memo));
    EXPECT_DOUBLE_EQ(polygon.shape().get_point(0).z(), 1.0) << "no level point there: its z entry";
    EXPECT_DOUBLE_EQ(polygon.shape().get_point(1).z(), 9.0);
    EXPECT_DOUBLE_EQ(polygon.shape().get_point(3).z(), 5.0);
    // With one level point announced, the one at (0, 3) is ignored although the handle holds it,
    // and vertex 3 falls back to its z entry.
    ASSERT_TRUE(polygon.read_mesh_polygon(1, summary_of(5, 1, 0), memo.memo));
    EXPECT_DOUBLE_EQ(polygon.shape().get_point(3).z(), 1.0) << "only the announced level points count";

    // The same coordinates that give read_polygon an outline without its hole are refused for a
    // mesh, and the outline read before stays.
    stand_in_memo open;
    open.coordinates(joined(ring(0, 0, 4, 3), {{1, 1}, {2, 1}, {2, 2}})).z_values({});
    EXPECT_FALSE(polygon.read_mesh_polygon(0, summary_of(8, 2, 0), open.memo));
    EXPECT_EQ(polygon.shape().point_count(0), 4) << "unchanged";

    // The level point at (4, 0) has z 9, yet vertex 1 gets 0: without a z handle the level points
    // are not applied either.
    stand_in_memo flat;
    flat.coordinates(ring(0, 0, 4, 3)).levels({{4.0, 0.0, 9.0, 0, {}}});
    ASSERT_TRUE(polygon.read_mesh_polygon(1, summary_of(5, 1, 0), flat.memo));
    EXPECT_DOUBLE_EQ(polygon.shape().get_point(1).z(), 0.0) << "without z values, z is 0";
}

TEST(polygon_memo, writes_closed_contours_their_ends_ids_and_arcs) {
    stand_in_memo source;
    source.coordinates(joined(ring(0, 0, 4, 3), ring(1, 1, 2, 2))).arcs({{2, 3, 1.5}});
    probe polygon;
    ASSERT_TRUE(polygon.read_polygon(summary_of(10, 2, 1), source.memo));

    stand_in_memo written;
    // Starts with wrong counts and a filled reserved entry to show that writing replaces the whole
    // summary and does not add to it.
    API_PolygonSummary summary = summary_of(99, 99, 99);
    summary.reserved[3] = 7;
    // The third argument asks for vertex ids and the fourth for z values.
    ASSERT_TRUE(polygon.write_polygon(summary, written.memo, true, true));
    EXPECT_EQ(summary.coordinate_count, 10);
    EXPECT_EQ(summary.contour_count, 2);
    EXPECT_EQ(summary.arc_count, 1);
    EXPECT_EQ(summary.reserved[3], 0);
    // Entry 0 is 0 and each further entry is the index of a contour's closing coordinate: 5 for
    // the outline, 10 for the hole.
    EXPECT_EQ(stand_in_memo::entries_of<Int32>(written.memo.polygon_ends), (std::vector<Int32>{0, 5, 10}));
    // Entry 0 holds the highest id, 9. New ids follow the coordinate index, and a closing
    // coordinate repeats the id its contour began with. So coordinate 5 gets 1 again, id 5 is not
    // used, and the hole starts at 6.
    EXPECT_EQ(stand_in_memo::entries_of<UInt32>(written.memo.vertex_ids),
              (std::vector<UInt32>{9, 1, 2, 3, 4, 1, 6, 7, 8, 9, 6}));
    const auto arcs = stand_in_memo::entries_of<API_PolyArc>(written.memo.polygon_arcs);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].begin_index, 2);
    EXPECT_EQ(arcs[0].end_index, 3);
    EXPECT_DOUBLE_EQ(arcs[0].angle, 1.5);
    const auto coords = stand_in_memo::entries_of<API_Coord2D>(written.memo.coords);
    // Ten coordinates, closing ones included, and the blank entry 0.
    ASSERT_EQ(coords.size(), 11u);
    EXPECT_DOUBLE_EQ(coords[5].x, 0.0) << "the outline closes on its first coordinate";
    EXPECT_DOUBLE_EQ(coords[10].x, 1.0) << "the hole closes on its own";
    EXPECT_EQ(stand_in_memo::entries_of<double>(written.memo.z_values).size(), 11u);

    // Reading back with the summary just written shows that counts, ends and arcs agree with each
    // other.
    probe again;
    ASSERT_TRUE(again.read_polygon(summary, written.memo));
    EXPECT_EQ(contour_sizes(again.shape()), (std::vector<int>{4, 4}));
    EXPECT_EQ(outline_angles(again.shape()), (std::vector<double>{0, 1.5, 0, 0}));
}

TEST(polygon_memo, the_square_writes_five_coordinates_and_a_tiny_arc_writes_none) {
    probe polygon;
    polygon.set_loaded(true);
    Archi_polygon square(false, 4);
    // The two angles lie on either side of the rounding limit: this one is dropped and the one at
    // the third vertex is written.
    square.add_point(Archi_path_point(Archi_point(0, 0, 0), 1e-7, 0), -1, false);
    square.add_point(Archi_point(4, 0, 0), -1, false);
    square.add_point(Archi_path_point(Archi_point(4, 3, 0), 1e-5, 0), -1, false);
    square.add_point(Archi_point(0, 3, 0), -1, false);
    polygon.set_polygon(square);

    stand_in_memo written;
    API_PolygonSummary summary{};
    ASSERT_TRUE(polygon.write_polygon(summary, written.memo, true, false));
    EXPECT_EQ(summary.coordinate_count, 5);
    EXPECT_EQ(summary.contour_count, 1);
    EXPECT_EQ(summary.arc_count, 1) << "1e-7 rounds to 0 at 6 decimals, 1e-5 does not";
    EXPECT_EQ(stand_in_memo::entries_of<Int32>(written.memo.polygon_ends), (std::vector<Int32>{0, 5}));
    EXPECT_EQ(stand_in_memo::entries_of<UInt32>(written.memo.vertex_ids),
              (std::vector<UInt32>{4, 1, 2, 3, 4, 1}));
    const auto arcs = stand_in_memo::entries_of<API_PolyArc>(written.memo.polygon_arcs);
    ASSERT_EQ(arcs.size(), 1u);
    // The surviving arc starts at vertex index 2, which is coordinate 3.
    EXPECT_EQ(arcs[0].begin_index, 3);
    EXPECT_EQ(written.memo.z_values, nullptr);
}

TEST(polygon_memo, an_empty_outline_writes_nothing_and_sets_nothing) {
    probe polygon;
    polygon.set_loaded(true);
    stand_in_memo written;
    API_PolygonSummary summary = summary_of(5, 1, 0);
    // The refusal comes before the summary or the memo is touched, so a caller can go on using the
    // old values.
    EXPECT_FALSE(polygon.write_polygon(summary, written.memo, false, false));
    EXPECT_EQ(summary.coordinate_count, 5) << "untouched";
    EXPECT_EQ(written.memo.coords, nullptr);

    polygon.set_polygon(triangle());
    polygon.set_polygon(Archi_polygon());
    EXPECT_EQ(polygon.shape().point_count(0), 3) << "an empty polygon changes nothing";
    polygon.set_loaded(false);
    // The triangle is still held, but polygon() gives nothing out while loading answers false.
    EXPECT_EQ(polygon.polygon(), nullptr) << "not loaded";
}

TEST(polygon_memo, a_failed_allocation_leaves_no_handle_in_the_memo) {
    probe polygon;
    polygon.set_loaded(true);
    polygon.set_polygon(triangle());
    // Taken once the polygon is set and before any handle exists, so a failed write must bring the
    // count back to exactly this.
    const Int64 live = BMLiveBlockCount();
    // Each pass moves the failure one allocation further, so it falls on the handles in turn until
    // the write has all it needs and succeeds.
    for (long countdown = 0; countdown < 8; ++countdown) {
        SCOPED_TRACE("allocation " + std::to_string(countdown));
        stand_in_memo written;
        API_PolygonSummary summary{};
        GS::SetAllocationFailureCountdown(countdown);
        const bool wrote = polygon.write_polygon(summary, written.memo, true, true);
        // Switched off before the checks, so that allocations made by the test itself cannot fail.
        GS::SetAllocationFailureCountdown(-1);
        if (!wrote) {
            EXPECT_EQ(written.memo.coords, nullptr);
            EXPECT_EQ(written.memo.polygon_ends, nullptr);
            EXPECT_EQ(BMLiveBlockCount(), live);
            continue;
        }
        ASSERT_NE(written.memo.polygon_arcs, nullptr) << "no arcs is an empty handle, not none";
        EXPECT_EQ(BMGetHandleSize(written.memo.polygon_arcs), 0);
    }
}

} // namespace
