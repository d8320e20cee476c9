/*
 * Tests Archi_edge, a pair of end points with a signed arc angle, where zero means straight,
 * positive counter-clockwise and negative clockwise. Most tests start from on_chord, so the same
 * few numbers recur: a quarter arc there has its centre at (1,1) and radius root2. They go from
 * measurements and point tests through tangents, overlap and editing to intersection, and finally
 * to splitting, which depends on both intersection points and their order along the edge. Several
 * calls take a flag that decides whether end points count or whether the full circle or line
 * stands in for the edge.
 */
#include "geometry/edge.h"

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "geometry/path.h"

#include "case_file.h"
#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::expect_near;
using geometry_test::load_cases;

namespace {

constexpr double pi = geo_pi;
// The radius of a quarter arc over a chord of length 2: half the chord, 1, divided by sin(pi / 4).
const double root2 = std::sqrt(2.0);

// A positive angle runs counter-clockwise from (0,0) to (2,0) and so bulges below the chord: pi /
// 2 has its lowest point at (1, 1 - root2), about (1, -0.414). A negative angle gives the mirror
// image above.
Archi_edge on_chord(double angle) {
    return Archi_edge(Archi_point(0, 0, 0), Archi_point(2, 0, 0), angle);
}

TEST(Edge, ArcTableOnOneChord) {
    const auto file = load_cases("arc_chord.txt");
    // Comparing with the header's count catches rows lost from the data file, which the loop alone
    // would not notice.
    ASSERT_EQ(file.declared, static_cast<int>(file.cases.size()));
    for (const auto& c : file.cases) {
        SCOPED_TRACE(c.caption);
        // The columns are the arc angle, radius(true), radius(false), centre x and y, length,
        // segment area, then the box's minimum x and y and maximum x and y. The count must hold
        // before the row is indexed, hence ASSERT.
        ASSERT_EQ(c.values.size(), 11u);
        const Archi_edge edge = on_chord(c.values[0]);
        EXPECT_NEAR(edge.radius(true), c.values[1], 1e-5);
        EXPECT_NEAR(edge.radius(false), c.values[2], 1e-5);
        expect_near(edge.arc_centre(), Archi_point(c.values[3], c.values[4], 0));
        EXPECT_NEAR(edge.length(), c.values[5], 1e-5);
        EXPECT_NEAR(edge.segment_area(), c.values[6], 1e-5);
        const Archi_rect box = edge.bounding_rect();
        EXPECT_NEAR(box.get_min(Archi_axis::x), c.values[7], 1e-5);
        EXPECT_NEAR(box.get_min(Archi_axis::y), c.values[8], 1e-5);
        EXPECT_NEAR(box.get_max(Archi_axis::x), c.values[9], 1e-5);
        EXPECT_NEAR(box.get_max(Archi_axis::y), c.values[10], 1e-5);
    }
}

// A full turn either way counts as straight, as does an angle as small as 0.0000004. NaN counts as
// an arc and not as straight.
TEST(Edge, ArcOrStraight) {
    struct row {
        const char* name;
        double angle;
        bool arc;
    } rows[] = {
        {"straight", 0, false},       {"quarter", pi / 2, true},
        {"full turn", 2 * pi, false}, {"minus full turn", -2 * pi, false},
        {"tiny", 0.0000004, false},   {"not a number", std::nan(""), true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const Archi_edge edge = on_chord(r.angle);
        EXPECT_EQ(edge.is_arc(), r.arc);
        if (!std::isnan(r.angle)) {
            EXPECT_EQ(edge.is_straight(), !r.arc);
        }
    }
    EXPECT_FALSE(on_chord(std::nan("")).is_straight());
    EXPECT_TRUE(on_chord(-1).is_clockwise());
    EXPECT_TRUE(on_chord(1).is_counter_clockwise());
    Archi_edge reduced = on_chord(0);
    // Angles beyond a full turn are reduced when set: 7 becomes 7 - 2 * pi, about 0.717.
    reduced.set_arc_angle(7);
    EXPECT_NEAR(reduced.get_arc_angle(), 7 - 2 * pi, 1e-12);
}

// The bulge is the region between chord and arc. (1, -0.2) is 1.2 from the centre (1,1), inside
// the radius of 1.414 and below the chord, so it belongs; (1, 0.2) is nearer the centre but above
// the chord, so it does not.
TEST(Edge, PointsOnTheArcAndInItsBulge) {
    const Archi_edge e = on_chord(pi / 2);
    struct row {
        const char* name;
        Archi_point p;
        bool on_edge, in_bulge;
    } rows[] = {
        {"bottom of the arc", {1, 1 - root2, 0}, true, true},
        {"inside the bulge", {1, -0.2, 0}, false, true},
        {"on the chord", {1, 0, 0}, false, true},
        {"on the circle, off the sweep", {1, 1 + root2, 0}, false, false},
        {"inside the circle, wrong side", {1, 0.2, 0}, false, false},
        {"outside the circle", {1, -1, 0}, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(e.contains_point(r.p, true, 6), r.on_edge);
        EXPECT_EQ(e.bulge_contains(r.p, true), r.in_bulge);
    }
    // The end points belong to the edge and to its bulge only when the flag asks for them, so the
    // expected answer is the flag itself.
    for (bool ends : {false, true}) {
        SCOPED_TRACE(ends);
        EXPECT_EQ(e.contains_point(Archi_point(2, 0, 0), ends, 6), ends);
        EXPECT_EQ(e.bulge_contains(Archi_point(0, 0, 0), ends), ends);
    }
    // The sweep test looks only at the direction from the centre: (1,-5) is far outside the circle
    // yet straight below the centre, within the arc's angles.
    EXPECT_TRUE(e.in_sweep(Archi_point(1, -5, 0)));
    EXPECT_FALSE(e.in_sweep(Archi_point(1, 5, 0)));
    // Clockwise: the mirror image, bulging upwards.
    const Archi_edge up = on_chord(-pi / 2);
    EXPECT_TRUE(up.contains_point(Archi_point(1, root2 - 1, 0), true, 6));
    EXPECT_TRUE(up.bulge_contains(Archi_point(1, 0.2, 0), true));
    EXPECT_FALSE(up.bulge_contains(Archi_point(1, -0.2, 0), true));
}

TEST(Edge, TangentsAndNormalsFollowTravel) {
    // The flag true means the start and false the end. At the start the radius points along
    // (-1,-1), and turning it a quarter counter-clockwise gives the tangent (0.70711, -0.70711).
    const Archi_edge e = on_chord(pi / 2);
    expect_near(e.tangent_vector(true), Archi_point(0.70711, -0.70711, 0));
    expect_near(e.tangent_vector(false), Archi_point(0.70711, 0.70711, 0));
    expect_near(e.tangent_vector(Archi_point(1, 1 - root2, 0)), Archi_point(1, 0, 0));
    expect_near(e.normal_vector(true), Archi_point(-0.70711, -0.70711, 0));
    expect_near(e.normal_vector(Archi_point(1, 1 - root2, 0)), Archi_point(0, -1, 0));
    const Archi_edge back = on_chord(-pi / 2);
    expect_near(back.tangent_vector(true), Archi_point(0.70711, 0.70711, 0));
    // The normal lies to the right of travel, not on the bulging side. At the top of this
    // clockwise arc it points down towards the centre, whereas on the counter-clockwise arc above
    // it points away from it.
    expect_near(back.normal_vector(Archi_point(1, root2 - 1, 0)), Archi_point(0, -1, 0));
    const Archi_edge straight = on_chord(0);
    expect_near(straight.tangent_vector(Archi_point(1, 0, 0)), Archi_point(1, 0, 0));
    expect_near(straight.normal_vector(false), Archi_point(0, -1, 0));
}

TEST(Edge, ContainmentOverlapAndParallel) {
    const Archi_edge e = on_chord(pi / 2);
    // The first half of e, on the same circle: it ends at the lowest point and sweeps pi / 4.
    const Archi_edge part(Archi_point(0, 0, 0), Archi_point(1, 1 - root2, 0), pi / 4);
    EXPECT_TRUE(e.contains(part));
    EXPECT_FALSE(part.contains(e));
    EXPECT_TRUE(e.overlaps(part));
    EXPECT_TRUE(e.overlaps(e));
    // The chord meets the arc at both ends, but common end points alone are not an overlap.
    EXPECT_FALSE(e.overlaps(on_chord(0)));
    // The rest of the circle shares both ends' circle but not the stretch.
    const Archi_edge rest(Archi_point(2, 0, 0), Archi_point(0, 0, 0), 3 * pi / 2);
    EXPECT_FALSE(e.contains(rest));

    // Radii differing in the 10th decimal: the ends lie on each other, yet they do not overlap.
    Archi_edge shifted = e;
    shifted.end() = Archi_point(2.0000000001, 0, 0);
    EXPECT_TRUE(e.contains_point(shifted.end(), true, 6));
    EXPECT_NE(e.radius(true), shifted.radius(true));
    EXPECT_FALSE(e.overlaps(shifted));

    EXPECT_TRUE(on_chord(0).contains(Archi_edge(Archi_point(0.5, 0, 0), Archi_point(1, 0, 0), 0)));
    EXPECT_TRUE(on_chord(0).overlaps(Archi_edge(Archi_point(1, 0, 0), Archi_point(3, 0, 0), 0)));
    // Arcs on the same circle count as parallel, an arc and its chord do not. For straight edges,
    // opposite directions are still parallel.
    EXPECT_TRUE(e.is_parallel(part));
    EXPECT_FALSE(e.is_parallel(on_chord(0)));
    EXPECT_TRUE(on_chord(0).is_parallel(Archi_edge(Archi_point(0, 5, 0), Archi_point(-3, 5, 0), 0)));
}

TEST(Edge, EqualityMovesAndReversal) {
    Archi_edge e = on_chord(pi / 2);
    Archi_edge reversed = e;
    reversed.reverse();
    EXPECT_EQ(reversed.get_arc_angle(), -pi / 2);
    // Reversal swaps the ends and negates the angle. The reversed arc covers the same curve but is
    // not equal to e, while a straight edge does equal its reversal.
    EXPECT_FALSE(e == reversed);
    Archi_edge straight = on_chord(0);
    Archi_edge straight_back = straight;
    straight_back.reverse();
    EXPECT_TRUE(straight == straight_back);

    // The binary + gives a straight edge between the moved ends and drops the arc, whereas +=
    // below keeps the angle and moves the centre from (1,1) to (2,2). The two are not
    // interchangeable for arcs.
    const Archi_edge moved = e + Archi_point(1, 1, 0);
    EXPECT_TRUE(moved.is_straight());
    EXPECT_EQ(moved.start(), Archi_point(1, 1, 0));
    EXPECT_EQ(moved.end(), Archi_point(3, 1, 0));
    e += Archi_point(1, 1, 0);
    EXPECT_EQ(e.get_arc_angle(), pi / 2);
    expect_near(e.arc_centre(), Archi_point(2, 2, 0));

    Archi_edge line_edge = on_chord(1);
    // Assigning a plain line to an edge clears the arc angle it had.
    line_edge = Archi_geo_line(Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    EXPECT_EQ(line_edge.get_arc_angle(), 0);
    Archi_edge rounded(Archi_point(0.123456789, 0, 0), Archi_point(1, 0, 0), 0.987654321);
    // Rounding applies to the angle as well as to the coordinates, so the arc's shape changes
    // slightly too.
    rounded.round(3);
    EXPECT_EQ(rounded.get_arc_angle(), 0.988);
    EXPECT_EQ(rounded.start(), Archi_point(0.123, 0, 0));
}

TEST(Edge, RadiusAndThreePointArc) {
    Archi_edge e = on_chord(0);
    // The angle follows from the chord as 2 * asin(1 / radius), so root2 gives pi / 2, and a
    // negative radius makes the arc clockwise. A radius of zero makes the edge straight.
    e.set_radius(root2);
    EXPECT_NEAR(e.get_arc_angle(), pi / 2, 1e-12);
    e.set_radius(-root2);
    EXPECT_NEAR(e.get_arc_angle(), -pi / 2, 1e-12);
    e.set_radius(0.5); // too small for the chord: the half circle
    EXPECT_NEAR(e.get_arc_angle(), pi, 1e-12);
    e.set_radius(0);
    EXPECT_TRUE(e.is_straight());
    // An arc over coincident ends has no chord normal; it stays finite.
    const Archi_edge degenerate(Archi_point(1, 1, 0), Archi_point(1, 1, 0), pi / 2);
    expect_near(degenerate.arc_centre(), Archi_point(1, 1, 0));
    EXPECT_EQ(degenerate.radius(true), 0);
}

std::vector<Archi_point> meet(const Archi_edge& a, const Archi_edge& b) {
    // The stray point is there on purpose: intersect must replace the vector's contents, and if it
    // only appended, the size checks would fail.
    std::vector<Archi_point> points = {Archi_point(99, 99, 99)};
    a.intersect(b, points, false);
    return points;
}

// Points are compared by index, so their order is part of the expectation. For y = -0.2, (x - 1)^2
// = 2 - 1.44 = 0.56, giving x = 1.748331 and 0.251669, with the larger first whichever edge is
// asked. Edges on one common circle give no points, as do parallel lines. The two half circles
// cross at y of plus and minus 0.866025, but only the lower point lies on the first one.
TEST(EdgeIntersection, TableOfMeetings) {
    const Archi_edge e = on_chord(pi / 2);
    const Archi_edge half(Archi_point(-1, 0, 0), Archi_point(1, 0, 0), pi);
    struct row {
        const char* name;
        Archi_edge a, b;
        std::vector<Archi_point> expected;
    } rows[] = {
        {"arc with a line below the chord",
         e,
         {{-1, -0.2, 0}, {3, -0.2, 0}, 0},
         {{1.748331, -0.2, 0}, {0.251669, -0.2, 0}}},
        {"line with the arc, roles swapped",
         {{-1, -0.2, 0}, {3, -0.2, 0}, 0},
         e,
         {{1.748331, -0.2, 0}, {0.251669, -0.2, 0}}},
        {"tangent line touches once", half, {{-2, -1, 0}, {2, -1, 0}, 0}, {{0, -1, 0}}},
        {"line above the chord misses the sweep", e, {{-1, 0.5, 0}, {3, 0.5, 0}, 0}, {}},
        {"short line meets one side", e, {{-1, -0.2, 0}, {0.5, -0.2, 0}, 0}, {{0.251669, -0.2, 0}}},
        {"arc on the same chord", e, on_chord(-pi / 2), {{0, 0, 0}, {2, 0, 0}}},
        {"two half circles", half, {{1, -1, 0}, {1, 1, 0}, -pi}, {{0.5, -0.866025, 0}}},
        {"two straight edges", {{0, 0, 0}, {4, 0, 0}, 0}, {{2, -1, 0}, {2, 1, 0}, 0}, {{2, 0, 0}}},
        {"parallel straight edges", {{0, 0, 0}, {4, 0, 0}, 0}, {{0, 1, 0}, {4, 1, 0}, 0}, {}},
        {"crossing outside a segment", {{0, 0, 0}, {1, 0, 0}, 0}, {{2, -1, 0}, {2, 1, 0}, 0}, {}},
        {"concentric circles", half, {{-2, 0, 0}, {2, 0, 0}, pi}, {}},
        {"same circle, other chord", half, {{0, -1, 0}, {1, 0, 0}, pi / 2}, {}},
        {"null straight edge", e, {{1, -1, 0}, {1, -1, 0}, 0}, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<Archi_point> found = meet(r.a, r.b);
        ASSERT_EQ(found.size(), r.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i)
            expect_near(found[i], r.expected[i]);
        // The yes-or-no answer must agree with whether any points were found.
        EXPECT_EQ(r.a.intersects(r.b, false), !r.expected.empty());
    }
}

TEST(EdgeIntersection, FullCirclesAndLineEquations) {
    const Archi_edge e = on_chord(pi / 2);
    std::vector<Archi_point> points;
    // With true the arc stands for its whole circle. At y = 0.5 that gives two points, near x =
    // -0.32 and 2.32, both above the chord and so missed by the arc itself.
    e.intersect(Archi_edge(Archi_point(-1, 0.5, 0), Archi_point(3, 0.5, 0), 0), points, true);
    EXPECT_EQ(points.size(), 2u);

    const Archi_line_eq below(Archi_point(-1, -0.2, 0), Archi_point(3, -0.2, 0));
    e.intersect(below, points, false);
    ASSERT_EQ(points.size(), 2u);
    for (const Archi_point& p : points) {
        SCOPED_TRACE(p.x());
        EXPECT_NEAR(p.y(), -0.2, 1e-9);
        EXPECT_TRUE(e.contains_point(p, true, 5));
    }
    e.intersect(Archi_line_eq(Archi_point(-1, 0.5, 0), Archi_point(3, 0.5, 0)), points, false);
    EXPECT_TRUE(points.empty());
    e.intersect(Archi_line_eq(Archi_point(-1, 0.5, 0), Archi_point(3, 0.5, 0)), points, true);
    EXPECT_EQ(points.size(), 2u);
    // With both leading coefficients zero there is no line, so the result is empty even for the
    // full circle.
    e.intersect(Archi_line_eq(0, 0, 1), points, true);
    EXPECT_TRUE(points.empty());

    const Archi_edge straight = on_chord(0);
    straight.intersect(Archi_line_eq(Archi_point(5, -1, 0), Archi_point(5, 1, 0)), points, false);
    EXPECT_TRUE(points.empty());
    // For a straight edge, true extends it to its whole line: x = 5 lies beyond the end at 2 but
    // still meets that line at (5,0).
    straight.intersect(Archi_line_eq(Archi_point(5, -1, 0), Archi_point(5, 1, 0)), points, true);
    ASSERT_EQ(points.size(), 1u);
    expect_near(points[0], Archi_point(5, 0, 0));
}

TEST(EdgeSplit, PiecesKeepTheirShareOfTheArc) {
    const Archi_edge e = on_chord(pi / 2);
    // Each vertex of the result carries the angle of the piece that starts there, so the last
    // carries 0. The cut points lie 0.557599 either side of straight down from the centre and the
    // ends pi / 4, giving pieces of 0.227799, 1.115198 and 0.227799. The table above has these
    // points with the larger x first, so splitting must put them in travel order.
    const Archi_path pieces = e.split_at(Archi_edge(Archi_point(-1, -0.2, 0), Archi_point(3, -0.2, 0), 0));
    struct row {
        Archi_point p;
        double angle;
    } expected[] = {{{0, 0, 0}, 0.227799},
                    {{0.251669, -0.2, 0}, 1.115198},
                    {{1.748331, -0.2, 0}, 0.227799},
                    {{2, 0, 0}, 0}};
    ASSERT_EQ(pieces.point_count(), 4);
    double total = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expect_near(pieces.get_point(i), expected[i].p);
        EXPECT_NEAR(pieces.get_point(i).get_arc_angle(), expected[i].angle, 1e-6);
        total += pieces.get_point(i).get_arc_angle();
    }
    EXPECT_NEAR(total, pi / 2, 1e-12);
    EXPECT_FALSE(pieces.is_closed());

    // Clockwise arcs split into clockwise pieces.
    const Archi_edge up = on_chord(-pi / 2);
    const Archi_path up_pieces = up.split_at(Archi_edge(Archi_point(-1, 0.2, 0), Archi_point(3, 0.2, 0), 0));
    ASSERT_EQ(up_pieces.point_count(), 4);
    double up_total = 0;
    // Only three of the four vertices start a piece; the last just closes the third.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(up_pieces.get_point(i).get_arc_angle(), 0);
        up_total += up_pieces.get_point(i).get_arc_angle();
    }
    EXPECT_NEAR(up_total, -pi / 2, 1e-12);
    EXPECT_LT(up_pieces.get_point(1).x(), up_pieces.get_point(2).x());
}

TEST(EdgeSplit, StraightEdgesAndEnds) {
    const Archi_edge line(Archi_point(0, 0, 0), Archi_point(4, 0, 0), 0);
    // A cut through an end point adds no vertex, so no zero-length piece appears.
    const Archi_path at_start = line.split_at(Archi_edge(Archi_point(0, -1, 0), Archi_point(0, 1, 0), 0));
    ASSERT_EQ(at_start.point_count(), 2);
    EXPECT_EQ(at_start.get_point(0), Archi_path_point(0, 0, 0, 0));
    EXPECT_EQ(at_start.get_point(1), Archi_path_point(4, 0, 0, 0));

    const Archi_path crossed = line.split_at(Archi_edge(Archi_point(3, -1, 0), Archi_point(1, 1, 0), 0));
    ASSERT_EQ(crossed.point_count(), 3);
    expect_near(crossed.get_point(1), Archi_point(2, 0, 0));
    EXPECT_EQ(crossed.arc_count(), 0);

    const Archi_edge e = on_chord(pi / 2);
    const Archi_path at_bottom = e.split_at(Archi_point(1, 1 - root2, 0));
    ASSERT_EQ(at_bottom.point_count(), 3);
    EXPECT_NEAR(at_bottom.get_point(0).get_arc_angle(), pi / 4, 1e-9);
    EXPECT_NEAR(at_bottom.get_point(1).get_arc_angle(), pi / 4, 1e-9);
    // A point off the edge, or at its start, leaves the edge whole: just its two ends.
    EXPECT_EQ(e.split_at(Archi_point(5, 5, 0)).point_count(), 2);
    EXPECT_EQ(e.split_at(Archi_point(0, 0, 0)).point_count(), 2);
    // The sign comes from the edge's own direction, not from the order of the points: end to start
    // on a counter-clockwise arc is still positive. A point off the arc gives 0, and a clockwise
    // arc gives negative sweeps.
    EXPECT_NEAR(e.sweep_between(Archi_point(2, 0, 0), Archi_point(0, 0, 0)), pi / 2, 1e-9);
    EXPECT_EQ(e.sweep_between(Archi_point(0, 0, 0), Archi_point(5, 5, 0)), 0);
    EXPECT_NEAR(on_chord(-pi / 2).sweep_between(Archi_point(0, 0, 0), Archi_point(1, root2 - 1, 0)), -pi / 4,
                1e-9);
}

// The order object answers whether its first point comes before its second when travelling along
// the edge it was built from, for arcs and straight edges alike.
TEST(EdgeSplit, OrderAlongTheEdge) {
    const Archi_edge e = on_chord(pi / 2);
    const Archi_edge::point_order order(e);
    EXPECT_TRUE(order(Archi_point(0.251669, -0.2, 0), Archi_point(1.748331, -0.2, 0)));
    EXPECT_FALSE(order(Archi_point(1.748331, -0.2, 0), Archi_point(0.251669, -0.2, 0)));
    const Archi_edge::point_order along(on_chord(0));
    EXPECT_TRUE(along(Archi_point(0.5, 0, 0), Archi_point(1.5, 0, 0)));
}

} // namespace
