/*
 * Checks how outlines are united by tracing their boundaries. A pair is first split where its
 * edges cross, with arcs replaced by chords and vertices rounded, and the union is then traced
 * over the resulting vertices. merge_pair() joins two polygons, merge_all() a whole list, and both
 * return false when no single outline results. The comparator tested last orders points by their
 * distance from a fixed one.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/polygon.h"
#include "geometry/polygon_merge.h"

#include "bridge_shapes.h"

using namespace Archi_frame;
using geometry_test::circle;
using geometry_test::polygon_of;
using geometry_test::square;

namespace {

// Three corners of each square survive and the crossings (2, 1) and (1, 2) join them, which makes
// 8 vertices. The area is 4 + 4 less the shared 1.
TEST(MergeTrace, PairOfCrossingSquares) {
    Archi_poly_merge merge;
    Archi_polygon out;
    ASSERT_TRUE(merge.merge_pair(square(0, 0, 2, 2), square(1, 1, 3, 3), out));
    EXPECT_EQ(out.point_count(0), 8);
    EXPECT_EQ(out.hole_count(), 0);
    EXPECT_NEAR(out.area(-1), 7.0, 1e-9);
    for (const Archi_point& corner : {Archi_point(0, 0, 0), Archi_point(3, 3, 0), Archi_point(2, 1, 0)}) {
        SCOPED_TRACE(corner.x());
        EXPECT_NE(out.index_of(corner), -1);
    }
}

TEST(MergeTrace, EnclosedGapBecomesAHole) {
    // A U and a bar across the tops of its arms enclose the gap (1, 1)-(2, 2).
    const Archi_polygon u = polygon_of({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    Archi_poly_merge merge;
    Archi_polygon out;
    ASSERT_TRUE(merge.merge_pair(u, square(-1, 2, 4, 2.5), out));
    ASSERT_EQ(out.hole_count(), 1);
    // Holes are numbered from 1, and area(0) measures the outline alone.
    EXPECT_NEAR(out.get_hole(1).area(0), 1.0, 1e-9);
    // The U covers 9 - 2 = 7 and the bar 2.5; each arm shares 1 * 0.5 with the bar, 1 in all. With
    // -1 the hole's area is left out of the total.
    EXPECT_NEAR(out.area(-1), 7.0 + 2.5 - 1.0, 1e-9);
}

TEST(MergeTrace, PairCases) {
    // The arc shows whether a merge left the outline untouched, since tracing would have
    // straightened it.
    Archi_polygon arc_box = polygon_of({{0, 0}, {4, 0, 0.5}, {4, 4}, {0, 4}});
    struct row {
        const char* name;
        Archi_polygon a;
        Archi_polygon b;
        bool merged;
    };
    const std::vector<row> rows = {
        {"apart", square(0, 0, 1, 1), square(2, 2, 3, 3), false},
        {"no vertices", Archi_polygon(), square(0, 0, 1, 1), false},
        {"touching at a corner", square(0, 0, 1, 1), square(1, 1, 2, 2), false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Archi_poly_merge merge;
        Archi_polygon out;
        EXPECT_EQ(merge.merge_pair(r.a, r.b, out), r.merged);
    }
    // A polygon inside the other: the outer one comes back as it was, arc and all, with nothing traced.
    Archi_poly_merge merge;
    Archi_polygon out;
    // The inner polygon is passed first, so the result must be chosen by containment and not by
    // argument order.
    ASSERT_TRUE(merge.merge_pair(square(1, 1, 2, 2), arc_box, out));
    EXPECT_TRUE(out.same_shape(arc_box));
    EXPECT_EQ(out.arc_count(), 1);
}

TEST(MergeTrace, MergeAll) {
    Archi_poly_merge merge;
    Archi_polygon out;
    // An empty list is a failure with an empty result, while a list of one succeeds.
    EXPECT_FALSE(merge.merge_all({}, out));
    EXPECT_FALSE(out.has_points());

    ASSERT_TRUE(merge.merge_all({circle(0, 0, 1)}, out));
    EXPECT_EQ(out.arc_count(), 4) << "one polygon comes back as it is";

    // Three in a row: the first and last meet only through the middle one.
    ASSERT_TRUE(merge.merge_all({square(0, 0, 2, 2), square(4, 0, 6, 2), square(1, 0.5, 5, 1.5)}, out));
    // The bar covers 4 * 1 and shares 1 with each square, so 12 - 2 = 10 remains.
    EXPECT_NEAR(out.area(-1), 4 + 4 + 4 - 1 - 1, 1e-9);

    EXPECT_FALSE(merge.merge_all({square(0, 0, 1, 1), square(3, 0, 4, 1)}, out));
}

TEST(MergeTrace, SplitStraightensAndRounds) {
    // a's arc edge (4, 0)-(4, 4) is taken as its chord, which b crosses at (4, 2) and (4, 3.3333333); every
    // vertex is rounded to 5 decimals.
    Archi_polygon a = polygon_of({{0.0000012, 0}, {4, 0, 0.5}, {4, 4}, {0, 4}});
    const Archi_polygon b = square(3, 2, 6, 3.3333333);
    Archi_poly_merge merge;
    // Only the first polygon is changed: its 4 vertices gain the 2 crossings. Rounding turns
    // 0.0000012 into 0 and 3.3333333 into 3.33333, so lookups must use the rounded values.
    merge.split_at(a, b);
    EXPECT_EQ(a.arc_count(), 0);
    EXPECT_EQ(a.point_count(0), 6);
    EXPECT_EQ(a.get_point(0).x(), 0.0);
    EXPECT_NE(a.index_of(Archi_point(4, 2, 0)), -1);
    EXPECT_NE(a.index_of(Archi_point(4, 3.33333, 0)), -1);
}

// Points at equal distance must compare false both ways, because std::sort requires a strict weak
// ordering.
TEST(MergeTrace, SortByDistance) {
    const poly_merge_sort nearer(Archi_point(0, 0, 0));
    std::vector<Archi_point> points = {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    std::sort(points.begin(), points.end(), nearer);
    EXPECT_EQ(points[0].x(), 1.0);
    EXPECT_EQ(points[1].x(), 2.0);
    EXPECT_EQ(points[2].x(), 3.0);
    EXPECT_FALSE(nearer(Archi_point(1, 0, 0), Archi_point(0, 1, 0)));
    EXPECT_FALSE(nearer(Archi_point(0, 1, 0), Archi_point(1, 0, 0)));
    EXPECT_FALSE(nearer(Archi_point(0, 0, 9), Archi_point(0, 0, 0))) << "z is ignored";
}

} // namespace
