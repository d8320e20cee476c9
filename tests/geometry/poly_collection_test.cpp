/*
 * Exercises a collection that owns copies of polygons: indexed access, insertion and removal,
 * operations passed on to the polygons it holds, and queries over them together. The helpers build
 * squares whose first x tells them apart, so an expected order can be written as a plain list of
 * numbers. The nesting tests then show how enclosed polygons either become holes of the polygon
 * around them or are dropped, whichever of the two comes first in the collection.
 */
#include "geometry/poly_collection.h"

#include <utility>

#include <gtest/gtest.h>

#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::square;

namespace {

// Polygons told apart by their first vertex's x.
Archi_poly_collection numbered(int n) {
    Archi_poly_collection c;
    // Index -1 appends, so polygon i starts at x = 10 * i and numbered(3) holds 0, 10 and 20.
    for (int i = 0; i < n; ++i)
        c.add(square(i * 10, 0, i * 10 + 1, 1), -1);
    return c;
}

// Reads the order of the collection as one number per polygon; it needs a first vertex in each of
// them.
std::vector<double> first_xs(const Archi_poly_collection& c) {
    std::vector<double> xs;
    for (int i = 0; i < c.count(); ++i)
        xs.push_back(c.get(i)->get_point(0).x());
    return xs;
}

TEST(PolyCollection, WrappingAccess) {
    const Archi_poly_collection c = numbered(3);
    // Indexes wrap in both directions. With three polygons, -1 and -4 both reach the last one, at
    // x = 20, and 3 is the first again.
    EXPECT_EQ(c.get(-1)->get_point(0).x(), 20);
    EXPECT_EQ(c.get(3)->get_point(0).x(), 0);
    EXPECT_EQ(c.get(-4)->get_point(0).x(), 20);
    // An empty collection has nothing to wrap onto and returns null, which callers must check
    // before using the result.
    EXPECT_EQ(Archi_poly_collection().get(0), nullptr);
    EXPECT_EQ(Archi_poly_collection().get(-1), nullptr);
}

TEST(PolyCollection, AddingAndRemoving) {
    Archi_poly_collection c = numbered(4);
    c.remove(1, 2);
    EXPECT_EQ(first_xs(c), (std::vector<double>{0, 30}));
    // A start past the end removes nothing, and the index does not wrap as it does in get.
    c.remove(5, 1);
    EXPECT_EQ(c.count(), 2);

    Archi_poly_collection front(square(0, 0, 1, 1));
    // Polygons inserted together keep their own order, also when they go in at the front.
    EXPECT_TRUE(front.add_all({square(10, 0, 11, 1), square(20, 0, 21, 1)}, 0));
    EXPECT_EQ(first_xs(front), (std::vector<double>{10, 20, 0}));
    Archi_poly_collection back(square(0, 0, 1, 1));
    EXPECT_TRUE(back.add_all({square(10, 0, 11, 1), square(20, 0, 21, 1)}, -1));
    EXPECT_EQ(first_xs(back), (std::vector<double>{0, 10, 20}));
    // Index 7 lies beyond the three polygons, so the call reports failure and leaves the
    // collection as it was.
    EXPECT_FALSE(back.add(square(0, 0, 1, 1), 7));
    EXPECT_EQ(back.count(), 3);

    // A polygon handed over whole goes in at its index like a copy.
    Archi_polygon handed = square(40, 0, 41, 1);
    EXPECT_TRUE(back.add(std::move(handed), 1));
    EXPECT_EQ(first_xs(back), (std::vector<double>{0, 40, 10, 20}));
    // Only -1 stands for the end; -2 is refused and not counted back from the end.
    EXPECT_FALSE(back.add(square(50, 0, 51, 1), -2));
    back.remove(1, 1);

    // The collection keeps copies.
    Archi_polygon mine = square(0, 0, 1, 1);
    Archi_poly_collection copies(mine);
    mine += Archi_point(5, 0, 0);
    EXPECT_EQ(copies.get(0)->get_point(0).x(), 0);
    Archi_poly_collection assigned;
    assigned = copies;
    *assigned.get(0) += Archi_point(1, 0, 0);
    EXPECT_EQ(copies.get(0)->get_point(0).x(), 0);
    assigned += copies;
    EXPECT_EQ(assigned.count(), 2);
    // Here the source is also the target, so the polygons being read sit in the storage that
    // grows. The two must be doubled to four, without following the growing count.
    assigned += assigned;
    EXPECT_EQ(assigned.count(), 4);
    assigned.clear();
    EXPECT_EQ(assigned.count(), 0);
}

TEST(PolyCollection, AppliedToEveryPolygon) {
    Archi_poly_collection c = numbered(2);
    c.get(0)->add_hole(std::make_unique<Archi_polygon>(square(0.2, 0.2, 0.4, 0.4)));
    c += Archi_point(0, 5, 0);
    EXPECT_EQ(c.get(1)->get_point(0), Archi_point(10, 5, 0));
    // The move reaches the holes as well: the hole's first vertex goes from y = 0.2 to 5.2.
    EXPECT_EQ(c.get(0)->get_hole(1).get_point(0), Archi_point(0.2, 5.2, 0));
    c.set_orientation(1);
    EXPECT_EQ(c.get(0)->compute_orientation(), 1);
    EXPECT_EQ(c.get(1)->compute_orientation(), 1);
    c.remove_holes();
    EXPECT_EQ(c.get(0)->hole_count(), 0);
    const Archi_poly_collection turned = c * Archi_matrix::rotation(geo_pi);
    // Half a turn about the origin takes x = 10 to -10, within the rounding of sine and cosine.
    EXPECT_NEAR(turned.get(1)->get_point(0).x(), -10, 1e-9);

    Archi_poly_collection holes;
    // Four holes catch a removal that counts upwards. The holes behind a removed one move down a
    // number, so taking out 1, 2, 3 and 4 in turn would leave two of them.
    Archi_polygon four = square(0, 0, 10, 10);
    for (int i = 0; i < 4; ++i)
        four.add_hole(std::make_unique<Archi_polygon>(square(i * 2 + 0.5, 1, i * 2 + 1, 2)));
    holes.add(four, -1);
    holes.remove_holes();
    EXPECT_EQ(holes.get(0)->hole_count(), 0);
}

TEST(PolyCollection, BoxesAndTops) {
    EXPECT_EQ(Archi_poly_collection().bounding_rect().get_corner2(), Archi_point());
    Archi_poly_collection c({square(0, 0, 1, 1), square(2, 2, 3, 3)});
    EXPECT_EQ(c.bounding_rect().get_corner1(), Archi_point(0, 0, 0));
    EXPECT_EQ(c.bounding_rect().get_corner2(), Archi_point(3, 3, 0));
    EXPECT_EQ(c.top_point(), Archi_point(3, 3, 0));
    EXPECT_EQ(Archi_poly_collection().top_point(), Archi_point());

    // Polygons without an extent take no part in the box or the top.
    Archi_poly_collection far({square(20, 20, 30, 30)});
    // The empty polygon goes in front on purpose: a box started from the first polygon's zero
    // rectangle would stretch to the origin.
    far.add(Archi_polygon(), 0);
    EXPECT_EQ(far.bounding_rect().get_corner1(), Archi_point(20, 20, 0));
    EXPECT_EQ(far.top_point(), Archi_point(30, 30, 0));
}

TEST(PolyCollection, CrossingsAcrossPolygons) {
    const Archi_poly_collection touching({square(0, 0, 1, 1), square(1, 0, 2, 1)});
    std::vector<Archi_point> found;
    touching.collect_intersections(Archi_geo_line(Archi_point(-1, 0.5, 0), Archi_point(3, 0.5, 0)), false,
                                   found);
    // The segment meets the squares at x = 0, 1 and 2. The edge at x = 1 belongs to both of them,
    // but its point is listed once.
    EXPECT_EQ(found.size(), 3u);
}

TEST(PolyCollection, NestingAndDroppingEnclosed) {
    const Archi_polygon outer = square(0, 0, 10, 10);
    const Archi_polygon inner = square(2, 2, 4, 4);
    const Archi_polygon distant = square(20, 20, 21, 21);
    struct row {
        const char* name;
        std::vector<Archi_polygon> polygons;
    } rows[] = {
        {"outer first", {outer, inner, distant}},
        {"inner first", {inner, outer, distant}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Archi_poly_collection nested(r.polygons);
        nested.nest();
        ASSERT_EQ(nested.count(), 2);
        EXPECT_EQ(nested.get(0)->get_point(0), Archi_point(0, 0, 0));
        EXPECT_EQ(nested.get(0)->hole_count(), 1);
        EXPECT_TRUE(nested.get(0)->get_hole(1).is_hole());
        EXPECT_EQ(nested.get(1)->get_point(0), Archi_point(20, 20, 0));
        // Contour -1 takes in the holes: 100 for the outer square less 4 for the inner one.
        EXPECT_NEAR(nested.get(0)->area(-1), 96, 1e-9);

        Archi_poly_collection dropped(r.polygons);
        dropped.drop_enclosed();
        ASSERT_EQ(dropped.count(), 2);
        EXPECT_EQ(dropped.get(0)->get_point(0), Archi_point(0, 0, 0));
        // Dropping discards the inner polygon altogether, where nesting keeps it as a hole.
        EXPECT_EQ(dropped.get(0)->hole_count(), 0);
        EXPECT_EQ(dropped.get(1)->get_point(0), Archi_point(20, 20, 0));
    }
    // Three levels: the middle one takes the inner one, then becomes the outer one's hole.
    Archi_poly_collection levels({inner, square(1, 1, 5, 5), outer});
    // The order of the steps matters, because add_hole refuses on a polygon that is already a
    // hole. The middle square has to receive the inner one while it is still a plain polygon.
    levels.nest();
    ASSERT_EQ(levels.count(), 1);
    EXPECT_EQ(levels.get(0)->hole_count(), 1);
    EXPECT_EQ(levels.get(0)->get_hole(1).hole_count(), 1);
}

} // namespace
