#include <vector>

#include <gtest/gtest.h>

#include "geometry/poly_collection.h"
#include "geometry/polygon.h"

#include "bridge_shapes.h"

using namespace Archi_frame;
using geometry_test::bridge_fixture;
using geometry_test::circle;
using geometry_test::polygon_of;
using geometry_test::square;

namespace {

class MergeOverlap : public bridge_fixture {};

TEST_F(MergeOverlap, OverlapTest) {
    Archi_polygon raised = square(1, 1, 3, 3);
    raised.set_z(5.0);
    struct row {
        const char* name;
        Archi_polygon a;
        Archi_polygon b;
        bool overlap;
    };
    const std::vector<row> rows = {
        {"crossing squares", square(0, 0, 2, 2), square(1, 1, 3, 3), true},
        {"side by side along a whole edge", square(0, 0, 1, 1), square(1, 0, 2, 1), true},
        {"sharing part of an edge", square(0, 0, 2, 2), square(2, 1, 3, 3), true},
        {"one inside the other", square(0, 0, 4, 4), square(1, 1, 2, 2), true},
        {"apart", square(0, 0, 1, 1), square(2, 2, 3, 3), false},
        {"corner resting on an edge from outside", square(0, 0, 2, 2), polygon_of({{1, 2}, {2, 3}, {0, 3}}),
         false},
        {"corner poking through an edge", square(0, 0, 2, 2), polygon_of({{1, 1.5}, {2, 3}, {0, 3}}), true},
        {"only z apart", square(0, 0, 2, 2), raised, true},
        {"arc bulging into the other", polygon_of({{0, 0}, {2, 0, 1.5}, {2, 2}, {0, 2}}),
         square(2.2, 0.5, 3, 1.5), true},
        {"circles apart", circle(0, 0, 1), circle(3, 0, 1), false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_polygon::overlaps(r.a, r.b), r.overlap);
        EXPECT_EQ(Archi_polygon::overlaps(r.b, r.a), r.overlap) << "either way round";
    }
}

TEST_F(MergeOverlap, OverlappingSquaresBecomeTheirUnion) {
    Archi_poly_collection c(std::vector<Archi_polygon>{square(0, 0, 2, 2), square(1, 1, 3, 3)});
    c.merge_overlapping();
    ASSERT_EQ(c.count(), 1);
    EXPECT_NEAR(c.get(0)->area(-1), 7.0, 1e-9);
    EXPECT_EQ(c.get(0)->point_count(0), 8);
}

TEST_F(MergeOverlap, PassesGoOnUntilNoPairMerges) {
    // A is first and overlaps neither B nor C, which overlap each other: they still merge, and A keeps its
    // place before them.
    const Archi_polygon a = square(10, 10, 11, 11);
    Archi_poly_collection c(std::vector<Archi_polygon>{a, square(0, 0, 2, 2), square(1, 1, 3, 3)});
    c.merge_overlapping();
    ASSERT_EQ(c.count(), 2);
    EXPECT_TRUE(c.get(0)->same_shape(a));
    EXPECT_NEAR(c.get(1)->area(-1), 7.0, 1e-9);

    // A chain: the two end squares meet only through the bar between them.
    Archi_poly_collection chain(
        std::vector<Archi_polygon>{square(0, 0, 2, 2), square(5, 0, 7, 2), square(1.5, 0.5, 5.5, 1.5)});
    chain.merge_overlapping();
    ASSERT_EQ(chain.count(), 1);
    EXPECT_NEAR(chain.get(0)->area(-1), 4 + 4 + 4 - 0.5 - 0.5, 1e-9);

    // Nothing overlaps: nothing changes, not even the order.
    Archi_poly_collection apart(
        std::vector<Archi_polygon>{square(0, 0, 1, 1), square(2, 0, 3, 1), square(4, 0, 5, 1)});
    apart.merge_overlapping();
    ASSERT_EQ(apart.count(), 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(apart.get(k)->get_point(0).x(), 2.0 * k);
    }
}

TEST_F(MergeOverlap, PairTheLibraryCannotUniteStaysApart) {
    // Overlapping, but out of the library's range: its union gives nothing, so both polygons stay.
    const double far = 2e8;
    Archi_poly_collection c(std::vector<Archi_polygon>{square(far, far, far + 2, far + 2),
                                                       square(far + 1, far + 1, far + 3, far + 3)});
    ASSERT_TRUE(Archi_polygon::overlaps(*c.get(0), *c.get(1)));
    c.merge_overlapping();
    ASSERT_EQ(c.count(), 2);
    EXPECT_NEAR(c.get(0)->area(-1), 4.0, 1e-6);
    EXPECT_NEAR(c.get(1)->area(-1), 4.0, 1e-6);
}

TEST_F(MergeOverlap, PairTouchingAtACornerIsNotLost) {
    // The corner test passes such a pair, but its union is two pieces, of which the library's first is
    // kept: the pair stays apart rather than losing one square.
    Archi_poly_collection c(std::vector<Archi_polygon>{square(0, 0, 1, 1), square(1, 1, 2, 2)});
    c.merge_overlapping();
    ASSERT_EQ(c.count(), 2);
    EXPECT_NEAR(c.get(0)->area(-1) + c.get(1)->area(-1), 2.0, 1e-9);
}

TEST_F(MergeOverlap, FewerThanTwoMembersStayAsTheyAre) {
    Archi_poly_collection none;
    none.merge_overlapping();
    EXPECT_EQ(none.count(), 0);
    Archi_poly_collection one(square(0, 0, 1, 1));
    one.merge_overlapping();
    EXPECT_EQ(one.count(), 1);
}

} // namespace
