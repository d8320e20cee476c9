/*
 * Checks infinite lines held as a*x + b*y + c = 0 and bounded segments built on two end points.
 * The line tests come first, because segment crossings are also tested against a line equation.
 * Input that defines no line throws Bad_line, while lines or segments that fail to meet throw
 * No_intersect_err; yes-or-no queries return false instead. Most of the geometry works in plan and
 * leaves z out, with segment equality as a tested exception.
 */
#include "geometry/line.h"

#include <cmath>

#include <gtest/gtest.h>

#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::expect_near;

namespace {

constexpr double pi = geo_pi;

// The signs of a and b carry the direction, so swapping the points negates the whole equation. The
// coefficients are divided by |dy|, or by |dx| for a horizontal line: (0, 0) to (1, 2) gives a = 2
// / 2 = 1 and b = -1 / 2. Angles run counterclockwise from +x and stay positive, so straight down
// is 3 * pi / 2 and not -pi / 2.
TEST(LineEq, BuiltFromTwoPoints) {
    struct row {
        const char* name;
        Archi_point p1, p2;
        double a, b, c, angle;
    } rows[] = {
        {"slanted", {0, 0, 0}, {1, 2, 0}, 1, -0.5, 0, std::atan(2.0)},
        {"slanted backwards", {1, 2, 0}, {0, 0, 0}, -1, 0.5, 0, std::atan(2.0) + pi},
        {"horizontal to the right", {0, 3, 0}, {5, 3, 0}, 0, -1, 3, 0},
        {"horizontal to the left", {5, 3, 0}, {0, 3, 0}, 0, 1, -3, pi},
        {"vertical upwards", {2, 0, 0}, {2, 5, 0}, 1, 0, -2, pi / 2},
        {"vertical downwards", {2, 5, 0}, {2, 0, 0}, -1, 0, 2, 3 * pi / 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const Archi_line_eq eq(r.p1, r.p2);
        EXPECT_DOUBLE_EQ(eq.a, r.a);
        EXPECT_DOUBLE_EQ(eq.b, r.b);
        EXPECT_DOUBLE_EQ(eq.c, r.c);
        EXPECT_NEAR(eq.angle(), r.angle, 1e-12);
        // The equation and the point class work out the same angle separately and must agree,
        // since either may be used for a direction.
        EXPECT_NEAR(eq.angle(), r.p1.direction_angle(r.p2), 1e-12);
        EXPECT_TRUE(eq.contains(r.p1));
        EXPECT_TRUE(eq.contains(r.p2));
    }
}

// Points a billionth apart count as one, and a difference in z alone does not make a line. The
// default segment is built with braces because Archi_line_eq(Archi_geo_line()) as a statement
// would declare a function, and nothing would be thrown.
TEST(LineEq, CoincidentPointsAreABadLine) {
    EXPECT_THROW(Archi_line_eq(Archi_point(0, 0, 0), Archi_point(0.000000001, 0.000000001, 0)), Bad_line);
    EXPECT_THROW(Archi_line_eq(Archi_point(1, 1, 0), Archi_point(1, 1, 7)), Geometry_err);
    // The tags share the framework's root, so a handler of Archi_err catches them too.
    EXPECT_THROW(Archi_line_eq{Archi_geo_line()}, Archi_err);
}

// Sides are fixed in the plane and do not follow the direction of the line: smaller x is side_1
// for both the upward and the downward line. For a horizontal line, side_1 is below.
TEST(LineEq, SideOfAPoint) {
    const Archi_line_eq up(Archi_point(0, 0, 0), Archi_point(0, 1, 0));
    const Archi_line_eq down(Archi_point(0, 1, 0), Archi_point(0, 0, 0));
    const Archi_line_eq flat(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    struct row {
        const char* name;
        // Held by reference, so the three lines must be declared before the table and outlive it.
        const Archi_line_eq& line;
        Archi_point p;
        Archi_side side;
    } rows[] = {
        {"left of upwards", up, {-1, 0.5, 0}, side_1},     {"right of upwards", up, {1, 0.5, 0}, side_2},
        {"left of downwards", down, {-1, 0.5, 0}, side_1}, {"right of downwards", down, {1, 0.5, 0}, side_2},
        {"on the line", up, {0, 7, 0}, side_none},         {"below horizontal", flat, {3, -1, 0}, side_1},
        {"above horizontal", flat, {3, 1, 0}, side_2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.line.side_of(r.p), r.side);
    }
    // With a and b both zero the equation has no direction, hence no sides to tell apart.
    EXPECT_THROW(Archi_line_eq(0, 0, 1).side_of(Archi_point()), Bad_line);
}

TEST(LineEq, IntersectionsAndDerivedLines) {
    const Archi_line_eq rising(Archi_point(0, 0, 0), Archi_point(2, 2, 0));
    const Archi_line_eq falling(Archi_point(0, 2, 0), Archi_point(2, 0, 0));
    expect_near(rising.intersection(falling), Archi_point(1, 1, 0));
    const Archi_line_eq shifted(Archi_point(0, 1, 0), Archi_point(2, 3, 0));
    EXPECT_TRUE(rising.is_parallel(shifted));
    // Negating a line reverses its direction only, which parallelism ignores.
    EXPECT_TRUE(rising.is_parallel(-rising));
    EXPECT_FALSE(rising.is_parallel(falling));
    EXPECT_THROW(rising.intersection(shifted), No_intersect_err);

    // Here the argument is a bounded segment while the line stays infinite. The second segment
    // stops at (0.5, 1.5), short of the crossing at (1, 1), so it throws although the two lines do
    // meet.
    expect_near(rising.segment_intersection(Archi_point(0, 2, 0), Archi_point(2, 0, 0)),
                Archi_point(1, 1, 0));
    EXPECT_THROW(rising.segment_intersection(Archi_point(0, 2, 0), Archi_point(0.5, 1.5, 0)),
                 No_intersect_err);

    // The perpendicular to y = x through (3, 0) is y = 3 - x, and the two meet at x = 1.5.
    const Archi_line_eq across = rising.perpendicular_through(Archi_point(3, 0, 0));
    EXPECT_TRUE(across.contains(Archi_point(3, 0, 0)));
    expect_near(rising.intersection(across), Archi_point(1.5, 1.5, 0));
    EXPECT_TRUE(rising.parallel_through(Archi_point(0, 1, 0)).is_parallel(rising));
    EXPECT_TRUE(rising.parallel_through(Archi_point(0, 1, 0)).contains(Archi_point(5, 6, 0)));
    // A positive distance leads against the line's direction: the line was built from (0, 0)
    // towards (2, 2), yet the step of sqrt(2) from (2, 2) ends at (1, 1).
    expect_near(rising.point_at(Archi_point(2, 2, 0), std::sqrt(2.0)), Archi_point(1, 1, 0));
    EXPECT_TRUE(shifted.contains(shifted.any_point()));
    // A vertical line has b = 0, so a point on it cannot be found by solving for y; this case
    // needs its own way.
    EXPECT_TRUE(Archi_line_eq(Archi_point(4, 0, 0), Archi_point(4, 1, 0))
                    .contains(Archi_line_eq(Archi_point(4, 0, 0), Archi_point(4, 1, 0)).any_point()));
}

// The sector is swept counterclockwise from the second argument's ray to the last one's. Swapping
// the rays therefore selects the other 270 degrees, which hold (-1, -1) at 225 degrees. A point on
// a ray is inside, while the apex has no direction and is outside.
TEST(LineEq, AngleSector) {
    const Archi_point apex;
    EXPECT_TRUE(is_in_angle(Archi_point(1, 1, 0), Archi_point(1, 0, 0), apex, Archi_point(0, 1, 0)));
    EXPECT_FALSE(is_in_angle(Archi_point(-1, -1, 0), Archi_point(1, 0, 0), apex, Archi_point(0, 1, 0)));
    EXPECT_TRUE(is_in_angle(Archi_point(-1, -1, 0), Archi_point(0, 1, 0), apex, Archi_point(1, 0, 0)));
    EXPECT_TRUE(is_in_angle(Archi_point(2, 0, 0), Archi_point(1, 0, 0), apex, Archi_point(0, 1, 0)));
    EXPECT_FALSE(is_in_angle(apex, Archi_point(1, 0, 0), apex, Archi_point(0, 1, 0)));
}

// The second argument says whether an end point counts. The optional third one sets the decimals
// compared: an offset of 0.0004 vanishes at 3 decimals but shows at 5. Without it another
// tolerance applies, which accepts this offset at the middle of the segment.
TEST(Segment, PointOnSegmentByPolarAndFrame) {
    const Archi_geo_line up(Archi_point(0, 0, 0), Archi_point(0, 2, 0));
    const Archi_point beside(0.0004, 1, 0);
    EXPECT_TRUE(up.contains(beside, false));
    EXPECT_FALSE(up.contains(beside, false, 5));
    EXPECT_TRUE(up.contains(beside, false, 3));
    for (bool ends : {false, true}) {
        SCOPED_TRACE(ends);
        EXPECT_EQ(up.contains(Archi_point(0, 2, 0), ends), ends);
        EXPECT_EQ(up.contains(Archi_point(0, 2, 0), ends, 5), ends);
    }
    EXPECT_FALSE(up.contains(Archi_point(0, 3, 0), true, 5));
    EXPECT_FALSE(up.contains(Archi_point(0, -1, 0), true, 5));
    EXPECT_FALSE(up.contains(Archi_point(0, 3, 0), true));
    // Containing a segment accepts a shared end point, here (0, 2).
    EXPECT_TRUE(up.contains(Archi_geo_line(Archi_point(0, 0.5, 0), Archi_point(0, 2, 0))));
}

// An overlap needs a common stretch, so segments that only meet at (1, 0) do not overlap but can
// be joined. Results come back through the second argument, and the return value must be checked
// before it is used.
TEST(Segment, OverlapJoinAndCollinear) {
    const Archi_geo_line a(Archi_point(0, 0, 0), Archi_point(2, 0, 0));
    const Archi_geo_line b(Archi_point(1, 0, 0), Archi_point(3, 0, 0));
    const Archi_geo_line left(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    const Archi_geo_line right(Archi_point(1, 0, 0), Archi_point(2, 0, 0));
    EXPECT_TRUE(a.overlaps(b, 5));
    EXPECT_FALSE(left.overlaps(right, 5));
    EXPECT_TRUE(a.overlaps(a, 5));

    Archi_geo_line common;
    ASSERT_TRUE(a.overlap(b, common));
    EXPECT_EQ(common, Archi_geo_line(Archi_point(1, 0, 0), Archi_point(2, 0, 0)));
    ASSERT_TRUE(a.overlap(right, common));
    EXPECT_EQ(common, right);

    Archi_geo_line joined;
    ASSERT_TRUE(left.join(right, joined));
    EXPECT_EQ(joined.start(), Archi_point(0, 0, 0));
    EXPECT_EQ(joined.end(), Archi_point(2, 0, 0));
    // The gap from x = 1 to x = 3 rules out a join, though the segments are collinear.
    EXPECT_FALSE(left.join(Archi_geo_line(Archi_point(3, 0, 0), Archi_point(4, 0, 0)), joined));

    EXPECT_TRUE(left.is_collinear(Archi_geo_line(Archi_point(5, 0, 0), Archi_point(4, 0, 0))));
    EXPECT_FALSE(left.is_collinear(Archi_geo_line(Archi_point(5, 1, 0), Archi_point(4, 1, 0))));
}

TEST(Segment, DirectionTests) {
    const Archi_geo_line x(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    EXPECT_TRUE(x.is_parallel(Archi_geo_line(Archi_point(5, 5, 0), Archi_point(3, 5, 0))));
    EXPECT_TRUE(x.is_perpendicular(Archi_geo_line(Archi_point(0, 0, 0), Archi_point(0, 1, 0))));
    EXPECT_FALSE(x.is_perpendicular(Archi_geo_line(Archi_point(0, 0, 0), Archi_point(1, 1, 0))));
    EXPECT_TRUE(x.is_horizontal());
    EXPECT_FALSE(x.is_vertical());
    EXPECT_TRUE(Archi_geo_line(Archi_point(0, 0, 0), Archi_point(1, 1, 0)).is_oblique());
    // The normal is the direction turned clockwise, as for planes: +x gives -y.
    EXPECT_EQ(x.normal_vector(), Archi_point(0, -1, 0));
    // A segment without length has no direction and answers a zero vector instead of dividing by
    // zero.
    EXPECT_EQ(Archi_geo_line().unit_vector_2d(), Archi_point());
    Archi_geo_line grown = x;
    // Only the end moves, by the given length: 1 + 2 = 3.
    grown.extend(2);
    EXPECT_EQ(grown.end(), Archi_point(3, 0, 0));
    EXPECT_EQ(Archi_geo_line(API_Segment2D{1, 2, 3, 4}, 5).get_end(), Archi_point(3, 4, 5));
    // Equality accepts the ends in either order but compares z, which same_ends_2d() leaves out.
    EXPECT_EQ(x, Archi_geo_line(Archi_point(1, 0, 0), Archi_point(0, 0, 0)));
    EXPECT_TRUE(x.same_ends_2d(Archi_geo_line(Archi_point(1, 0, 4), Archi_point(0, 0, 4))));
    EXPECT_FALSE(x == Archi_geo_line(Archi_point(1, 0, 4), Archi_point(0, 0, 4)));
}

// Both segments must reach the crossing. The lines of short_x and far_y meet at (2, 0), but
// short_x ends at x = 1.
TEST(Segment, Crossings) {
    const Archi_geo_line short_x(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    const Archi_geo_line far_y(Archi_point(2, -1, 0), Archi_point(2, 1, 0));
    EXPECT_THROW(short_x.intersection(far_y), No_intersect_err);
    EXPECT_FALSE(short_x.intersects(far_y));

    const Archi_geo_line long_x(Archi_point(0, 0, 0), Archi_point(2, 0, 0));
    const Archi_geo_line mid_y(Archi_point(1, -1, 0), Archi_point(1, 1, 0));
    expect_near(long_x.intersection(mid_y), Archi_point(1, 0, 0));
    EXPECT_TRUE(long_x.intersects(mid_y));
    EXPECT_FALSE(long_x.intersects(Archi_geo_line(Archi_point(0, 1, 0), Archi_point(2, 1, 0))));
    // A segment without length is a plain "no" for intersects(), while intersection() has no point
    // to return and throws.
    EXPECT_FALSE(long_x.intersects(Archi_geo_line()));
    EXPECT_THROW(long_x.intersection(Archi_geo_line()), Bad_line);
    // Passed as an equation, the line has no ends: it is built from points at y = 5 and 6 and
    // still crosses at y = 0.
    expect_near(long_x.intersection(Archi_line_eq(Archi_point(1.5, 5, 0), Archi_point(1.5, 6, 0))),
                Archi_point(1.5, 0, 0));
}

// Beyond an end the distance is measured to that end: from (3, 4) to (1, 0) it is sqrt(4 + 16).
// Between the ends it is the perpendicular one, and z plays no part.
TEST(Segment, DistanceToAPoint) {
    const Archi_geo_line x(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    EXPECT_DOUBLE_EQ(x.distance_to(Archi_point(3, 4, 0)), std::sqrt(20.0));
    EXPECT_DOUBLE_EQ(x.distance_to(Archi_point(-3, 4, 0)), 5);
    EXPECT_DOUBLE_EQ(x.distance_to(Archi_point(0.5, 2, 7)), 2);
    EXPECT_THROW(Archi_geo_line().distance_to(Archi_point(1, 1, 0)), Bad_line);
}

// The order runs along the line and not by distance from the given point, otherwise 0 would come
// before -1.
TEST(Segment, PointOrderAlongALine) {
    std::vector<Archi_point> points = {{3, 0, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 0}};
    std::sort(points.begin(), points.end(), point_order(Archi_point(0, 0, 0)));
    EXPECT_EQ(points, (std::vector<Archi_point>{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {3, 0, 0}}));
}

} // namespace
