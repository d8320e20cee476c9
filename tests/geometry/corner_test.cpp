/*
 * Pins down the conventions of Archi_corner, the turn made by going from a first point through a
 * vertex to a third. Side 1 lies to the right of travel and side 2 to the left, whatever the turn.
 * Bend 0 is the narrower opening and bend 1 the wider, so which side a bend lies on depends on the
 * turn. The later tests build on this to place edges in a bend, to pick a tangent direction and to
 * tell touching from crossing.
 */
#include "geometry/corner.h"

#include <gtest/gtest.h>

#include "geometry/path.h"

#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::expect_near;

namespace {

constexpr double pi = geo_pi;

// Each angle is measured on its own side of the path, so the two add up to a full turn. For the
// sharp right, the way back from (1,0) points at 180 degrees and the way on at 225, leaving pi / 4
// on the right and 7 * pi / 4 on the left. Going straight on gives pi on both sides and does not
// count as turning to side 1.
TEST(Corner, TurnsSidesAndAngles) {
    struct row {
        const char* name;
        Archi_point p1, p2, p3;
        bool turns_to_side_1;
        double angle_1, angle_2;
    } rows[] = {
        {"right turn", {0, 0, 0}, {1, 0, 0}, {1, -1, 0}, true, pi / 2, 3 * pi / 2},
        {"left turn", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, false, 3 * pi / 2, pi / 2},
        {"straight on", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, false, pi, pi},
        {"sharp right", {0, 0, 0}, {1, 0, 0}, {0, -1, 0}, true, pi / 4, 7 * pi / 4},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const Archi_corner corner(r.p1, r.p2, r.p3);
        EXPECT_EQ(corner.turns_to_side_1(), r.turns_to_side_1);
        EXPECT_NEAR(corner.angle(1), r.angle_1, 1e-9);
        EXPECT_NEAR(corner.angle(2), r.angle_2, 1e-9);
        EXPECT_NEAR(corner.angle(1) + corner.angle(2), 2 * pi, 1e-9);
    }
}

TEST(Corner, BendVectors) {
    // From the vertex (1,0) the two arms point along (-1,0) and (0,-1). Their bisector, (-0.70711,
    // -0.70711), is the mitre of bend 0, and bend 1 gets its opposite. The tangent bisects the two
    // travel directions (1,0) and (0,-1) instead.
    const Archi_corner right(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(1, -1, 0));
    expect_near(right.mitre(0), Archi_point(-0.70711, -0.70711, 0));
    expect_near(right.mitre(1), Archi_point(0.70711, 0.70711, 0));
    expect_near(right.tangent(), Archi_point(0.70711, -0.70711, 0));
    expect_near(right.normal(1), Archi_point(-0.70711, -0.70711, 0));
    EXPECT_EQ(right.side_of_bend(0), 1);
    EXPECT_EQ(right.side_of_bend(1), 2);
    EXPECT_EQ(right.bend_of_side(1), 0);
    EXPECT_EQ(right.bend_of_side(2), 1);
    // The normals of a bend stand square to each edge and point into that bend: down from the
    // first edge, left from the second.
    expect_near(right.before_normal_of_bend(0), Archi_point(0, -1, 0));
    expect_near(right.after_normal_of_bend(0), Archi_point(-1, 0, 0));

    // With the left turn the narrow opening moves to side 2, so the mapping between bends and
    // sides swaps.
    const Archi_corner left(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(1, 1, 0));
    EXPECT_EQ(left.side_of_bend(0), 2);
    EXPECT_EQ(left.side_of_bend(1), 1);
    EXPECT_EQ(left.bend_of_side(1), 1);
    EXPECT_EQ(left.bend_of_side(2), 0);
    EXPECT_NEAR(left.angle(2), pi / 2, 1e-9);

    const Archi_corner straight(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(2, 0, 0));
    EXPECT_NEAR(straight.angle_of_bend(0), pi, 1e-12);
    // A path that returns the way it came has no right or left turn; it must report false, as the
    // straight one does.
    const Archi_corner back(Archi_point(0, 0, 0), Archi_point(1, 0, 0), Archi_point(0, 0, 0));
    EXPECT_FALSE(back.turns_to_side_1());
}

TEST(Corner, EdgesInTheBend) {
    // The square's corner at (10, 10), running counter-clockwise: the bend opens to the south-west.
    const Archi_corner corner(Archi_point(10, 0, 0), Archi_point(10, 10, 0), Archi_point(0, 10, 0));
    const Archi_point v(10, 10, 0);
    struct row {
        const char* name;
        Archi_edge edge;
        bool inside;
    } rows[] = {
        {"leaving into the square", {v, {5, 5, 0}, 0}, true},
        {"arriving from inside", {{5, 5, 0}, v, 0}, true},
        {"leaving outwards", {v, {15, 15, 0}, 0}, false},
        {"leaving along the before edge", {v, {10, 5, 0}, 0}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(corner.edge_in_bend(r.edge, false), r.inside);
    }
    // An edge along a corner edge, or away from the vertex, is in neither bend.
    EXPECT_FALSE(corner.edge_in_bend(Archi_edge(v, Archi_point(10, 5, 0), 0), true));
    EXPECT_FALSE(corner.edge_in_bend(Archi_edge(Archi_point(1, 1, 0), Archi_point(2, 2, 0), 0), true));
    // The flag chooses the bend: this outward edge was refused with false above and is accepted
    // with true, which asks for the wider bend.
    EXPECT_TRUE(corner.edge_in_bend(Archi_edge(v, Archi_point(15, 15, 0), 0), true));
    EXPECT_TRUE(corner.edge_on_side(Archi_edge(v, Archi_point(5, 5, 0), 0), 2));
    // The edge runs through (10,10) at its midpoint, so the vertex lies within it rather than at
    // an end.
    EXPECT_TRUE(corner.vertex_on_edge(Archi_edge(Archi_point(0, 20, 0), Archi_point(20, 0, 0), 0), false));
}

TEST(Corner, ResolvingTangentDirections) {
    const Archi_corner corner(Archi_point(-1, 0, 0), Archi_point(0, 0, 0), Archi_point(1, 0, 0));
    const Archi_edge straight(Archi_point(0, 0, 0), Archi_point(1, 0, 0), 0);
    // An arc leaving the vertex tangent to +x, curving up: its centre lies above.
    const Archi_edge arc(Archi_point(0, 0, 0), Archi_point(2, 2, 0), pi / 2);
    // Confirms the premise first: (0,2) is 2 away from both ends, so this is a quarter of a circle
    // of radius 2.
    expect_near(arc.arc_centre(), Archi_point(0, 2, 0));
    // A direction that is already set comes back unchanged, even with an arc present.
    const Archi_point given(0, 1, 0);
    EXPECT_EQ(corner.resolve_direction(given, straight, arc), given);
    // A default-constructed direction is worked out from the arc. Passed last, the arc gives the
    // direction towards its centre; passed in the middle, it gives the opposite. Two straight
    // edges offer nothing to decide by, so the direction stays unset.
    expect_near(corner.resolve_direction(Archi_point(), straight, arc), Archi_point(0, 1, 0));
    expect_near(corner.resolve_direction(Archi_point(), arc, straight), Archi_point(0, -1, 0));
    EXPECT_EQ(corner.resolve_direction(Archi_point(), straight, straight), Archi_point());
}

TEST(Corner, TouchingEdgesAndCorners) {
    const Archi_edge floor_edge(Archi_point(-5, 0, 0), Archi_point(5, 0, 0), 0);
    // Both arms of peak rise from the floor, so it touches; cross comes from above and leaves
    // below, so it crosses instead.
    const Archi_corner peak(Archi_point(-1, 1, 0), Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    const Archi_corner cross(Archi_point(-1, 1, 0), Archi_point(0, 0, 0), Archi_point(1, -1, 0));
    EXPECT_TRUE(peak.touches_edge(floor_edge));
    EXPECT_FALSE(cross.touches_edge(floor_edge));
    // Same shape as peak, but its vertex sits on the end of the edge, which does not count as
    // touching.
    const Archi_corner at_end(Archi_point(-6, 1, 0), Archi_point(-5, 0, 0), Archi_point(-4, 1, 0));
    EXPECT_FALSE(at_end.touches_edge(floor_edge));

    // Two squares meeting only at (10, 10), and a path crossing that corner.
    const Archi_corner first(Archi_point(10, 0, 0), Archi_point(10, 10, 0), Archi_point(0, 10, 0));
    const Archi_corner second(Archi_point(10, 20, 0), Archi_point(10, 10, 0), Archi_point(20, 10, 0));
    const Archi_corner crossing(Archi_point(15, 15, 0), Archi_point(10, 10, 0), Archi_point(5, 5, 0));
    // Shares the arm to (10,0) with first. Corners with a common arm do not count as touching, nor
    // do corners with different vertices, such as peak.
    const Archi_corner sharing(Archi_point(10, 0, 0), Archi_point(10, 10, 0), Archi_point(20, 10, 0));
    EXPECT_TRUE(first.touches_corner(second));
    EXPECT_FALSE(first.touches_corner(crossing));
    EXPECT_FALSE(first.touches_corner(sharing));
    EXPECT_FALSE(first.touches_corner(peak));
    EXPECT_TRUE(first.same_vertex(second));
    EXPECT_TRUE(first == Archi_corner(Archi_point(10, 0, 0), Archi_point(10, 10, 0), Archi_point(0, 10, 0)));
}

} // namespace
