/*
 * Checks paths: lists of vertices, open or closed, in which each vertex holds the arc angle of the
 * edge that leaves it. That placement explains much of what is tested, since reversing, joining
 * and splitting must hand angles to the right vertex. Early tests cover indexing and paths too
 * short for edges, the middle ones editing and measuring, and the last ones crossings and the
 * sectors at a vertex. Indexes wrap in many queries, but some calls reject or ignore an index out
 * of range.
 */
#include "geometry/path.h"

#include <cmath>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::expect_near;
using geometry_test::path_of;

namespace {

constexpr double pi = geo_pi;

const Archi_point A(0, 0, 0);
const Archi_point B(1, 0, 0);
const Archi_point C(1, 1, 0);

// Right angle at B, walked counterclockwise; closing it adds the edge from C back to A.
Archi_path abc(bool closed) {
    return path_of({{0, 0}, {1, 0}, {1, 1}}, closed);
}

Archi_edge straight(const Archi_point& s, const Archi_point& e) {
    return {s, e, 0.0};
}

// Points wrap by the number of vertices and edges by the number of edges. On the open path point 7
// is 7 mod 3 = 1, while edge 2 is 2 mod 2 = 0; closing the path makes edge 2 a real one.
TEST(Path, CountsEdgesAndIndexes) {
    const Archi_path open = abc(false);
    EXPECT_EQ(open.point_count(), 3);
    EXPECT_EQ(open.edge_count(), 2);
    EXPECT_EQ(open.get_edge(2), straight(A, B));
    EXPECT_EQ(open.get_point(-1), C);
    EXPECT_EQ(open.get_point(7), B);

    const Archi_path closed = abc(true);
    EXPECT_EQ(closed.edge_count(), 3);
    EXPECT_EQ(closed.get_edge(2), straight(C, A));
    EXPECT_EQ(closed.get_edge(-1), straight(C, A));
    EXPECT_EQ(closed.get_chord(1), Archi_geo_line(B, C));

    const Archi_path arcs = path_of({{0, 0, 0.5}, {1, 0}, {1, 1, -0.25}}, false);
    // The last vertex's angle is counted although no edge leaves it in an open path.
    EXPECT_EQ(arcs.arc_count(), 2);
    EXPECT_EQ(arcs.get_edge(0).get_arc_angle(), 0.5);
    EXPECT_EQ(arcs.index_of(Archi_point(1, 1, 0)), 2);
    // index_of() compares z as well, and the 2D form leaves it out. Neither lets the arc angle of
    // the vertex prevent a match.
    EXPECT_EQ(arcs.index_of(Archi_point(1, 1, 3)), -1);
    EXPECT_EQ(arcs.index_of_2d(Archi_point(1, 1, 3)), 2);
}

// A corner needs a neighbour on both sides. The ends of an open path have none and throw, while a
// closed path wraps, so its corner 0 lies between C and B.
TEST(Path, Corners) {
    const Archi_path open = abc(false);
    EXPECT_THROW(open.get_corner(0), Archi_except_badindex);
    EXPECT_THROW(open.get_corner(2), Archi_except_badindex);
    EXPECT_EQ(open.get_corner(1), Archi_corner(A, B, C));
    EXPECT_EQ(abc(true).get_corner(0), Archi_corner(C, A, B));
    // Caught by hand because the message is compared too; FAIL() ends the test if nothing is
    // thrown.
    try {
        path_of({{0, 0}}, true).get_corner(0);
        FAIL() << "a single vertex has no corner";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.message(),
                  "Attempt to use invalid array index.  Error rasied by class Archi_path::get_corner.");
    }
}

// Paths with too few vertices answer neutral results instead of dividing or wrapping by zero.
TEST(Path, TooFewVertices) {
    // The number adds no vertices and takes no part in equality, as the comparison with
    // Archi_path(3) shows.
    const Archi_path empty(5);
    EXPECT_EQ(empty.wrap_index(3), 0);
    EXPECT_EQ(empty.wrap_index(-3), 0);
    // A point cannot be made up, so this throws, whereas a missing edge comes back as a default
    // one.
    EXPECT_THROW(empty.get_point(0), Archi_except_badindex);
    EXPECT_EQ(empty.get_edge(4), Archi_edge());
    EXPECT_EQ(empty.edge_count(), 0);
    EXPECT_EQ(empty.sub_path(0, 0).point_count(), 0);
    EXPECT_EQ(empty.tail(0).point_count(), 0);
    EXPECT_EQ(empty.turn_at(0), 0);
    EXPECT_EQ(empty.sector_angle(A, 0), 0);
    EXPECT_FALSE(empty.right_of_chord(A, 0));
    EXPECT_EQ(empty.find_shared_vertex(abc(true), 0, true), -1);
    EXPECT_TRUE(empty == Archi_path(3));
    Archi_path rotated = empty;
    rotated.rotate_start(4);
    EXPECT_EQ(rotated.point_count(), 0);
    // Starts with a point in it to show that the list is emptied even when there is nothing to
    // cross.
    std::vector<Archi_point> found = {A};
    empty.intersections(straight(A, C), found);
    EXPECT_TRUE(found.empty());

    // Closed or not, one vertex makes no edge. Its bounds are zero and not the vertex itself, and
    // it has no normal to return.
    const Archi_path single = path_of({{1, 1}}, true);
    EXPECT_EQ(single.edge_count(), 0);
    EXPECT_EQ(single.length(), 0);
    EXPECT_EQ(single.bounding_rect().get_corner1(), Archi_point());
    EXPECT_EQ(single.bounding_rect().get_corner2(), Archi_point());
    EXPECT_FALSE(single.point_on_edge(Archi_point(1, 1, 0), 0));
    EXPECT_EQ(single.longest_edge(true), Archi_edge());
    EXPECT_THROW(single.normal_vector(Archi_point(1, 1, 0)), Archi_except_geo);
    EXPECT_EQ(single.split_at_crossings(abc(true)).point_count(), 0);
}

// With the last argument true, a vertex at the same position as its neighbour is refused, even if
// its angle differs. Index -1 appends and 0 inserts in front.
TEST(Path, AddingAndRemoving) {
    Archi_path path = path_of({{1, 1, 0.5}}, false);
    EXPECT_FALSE(path.add_point(Archi_path_point(1, 1, 0, 0), -1, true));
    EXPECT_TRUE(path.add_point(Archi_path_point(1, 1, 0, 0), -1, false));
    EXPECT_TRUE(path.add_point(Archi_point(5, 5, 0), 0, true));
    EXPECT_EQ(path.get_point(0), Archi_path_point(5, 5, 0, 0));
    EXPECT_EQ(path.point_count(), 3);
    // Takes away the first two vertices, so the one added last, with angle 0, remains. A start
    // beyond the end removes nothing.
    path.remove_points(0, 2);
    EXPECT_EQ(path.point_count(), 1);
    path.remove_points(5, 1);
    EXPECT_EQ(path.point_count(), 1);
    EXPECT_EQ(path.get_point(0), Archi_path_point(1, 1, 0, 0));
    path.clear();
    EXPECT_FALSE(path.has_points());
    EXPECT_FALSE(path.is_closed());
}

// Reversing negates the angles and also moves each to the vertex its edge now leaves from. The
// edge from (1, 0) to (1, 1) had 0.2 on (1, 0); afterwards (1, 1) holds -0.2. Moving the vertices
// alone would bend the wrong edges.
TEST(Path, ReversalKeepsEveryEdgeShape) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        Archi_path path = path_of({{0, 0, 0.1}, {1, 0, 0.2}, {1, 1, 0.3}}, closed);
        const Archi_path before = path;
        path.reverse();
        EXPECT_EQ(path.get_point(0), Archi_path_point(1, 1, 0, -0.2));
        EXPECT_EQ(path.get_point(1), Archi_path_point(1, 0, 0, -0.1));
        EXPECT_EQ(path.get_point(2), Archi_path_point(0, 0, 0, -0.3));
        for (int i = 0; i < before.edge_count(); ++i) {
            SCOPED_TRACE(i);
            Archi_edge turned = before.get_edge(i);
            turned.reverse();
            // With 3 vertices, edge 0 becomes edge 1 and edge 1 becomes edge 0. The closing edge
            // maps to -1, which wraps to the last.
            EXPECT_EQ(path.get_edge(path.point_count() - 2 - i), turned);
        }
        path.reverse();
        EXPECT_EQ(path, before);
    }
}

// Where the end and the next start coincide, one vertex is kept with the second path's angle,
// because it shapes the edge that follows: 0.7 replaces 0.1.
TEST(Path, JoinSubPathAndTail) {
    Archi_path first = path_of({{0, 0}, {1, 0, 0.1}}, false);
    const Archi_path second = path_of({{1, 0, 0.7}, {2, 0}}, false);
    first += second;
    ASSERT_EQ(first.point_count(), 3);
    EXPECT_EQ(first.get_point(1).get_arc_angle(), 0.7);
    Archi_path self = path_of({{0, 0}, {1, 0}}, false);
    // Appending a path to itself reads from the list being extended. The ends differ, so nothing
    // is merged and 2 + 2 vertices result.
    self += self;
    EXPECT_EQ(self.point_count(), 4);

    const Archi_path five = path_of({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, true);
    // Both indexes are included, and a start after the end runs through the closing edge: 3, 4, 0,
    // 1. The piece is open even though its source is closed.
    const Archi_path wrapped = five.sub_path(3, 1);
    ASSERT_EQ(wrapped.point_count(), 4);
    EXPECT_FALSE(wrapped.is_closed());
    const double xs[] = {3, 4, 0, 1};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(wrapped.get_point(i).x(), xs[i]);
    }
    EXPECT_EQ(five.sub_path(2, 2).point_count(), 1);
    // Index 5 is out of range here and gives an empty path; it is not wrapped to 0. tail() treats
    // -1 the same way.
    EXPECT_EQ(five.sub_path(0, 5).point_count(), 0);
    EXPECT_EQ(five.tail(3).point_count(), 2);
    EXPECT_EQ(five.tail(-1).point_count(), 0);

    Archi_path restarted = five;
    // The new start is wrapped: -2 means vertex 3 of 5. Equality still holds because a closed path
    // may begin anywhere.
    restarted.rotate_start(-2);
    EXPECT_EQ(restarted.get_point(0).x(), 3);
    EXPECT_TRUE(restarted.is_closed());
    EXPECT_EQ(restarted, five);
}

// A closed path equals any rotation of its vertices, but an open one must match from the first
// vertex on, since its ends are fixed. Angles and vertex counts matter in both.
TEST(Path, Equality) {
    const Archi_path abc_closed = path_of({{0, 0}, {1, 0}, {1, 1}}, true);
    EXPECT_EQ(abc_closed, path_of({{1, 0}, {1, 1}, {0, 0}}, true));
    EXPECT_EQ(abc_closed, path_of({{1, 1}, {0, 0}, {1, 0}}, true));
    EXPECT_FALSE(path_of({{0, 0}, {1, 0}, {1, 1}}, false) == path_of({{1, 0}, {1, 1}, {0, 0}}, false));
    EXPECT_FALSE(abc_closed == path_of({{0, 0}, {1, 0, 0.5}, {1, 1}}, true));
    EXPECT_FALSE(abc_closed == path_of({{0, 0}, {1, 0}}, true));
}

// The answer is 1 for a left turn, 2 for a right turn and 0 for straight on. Vertex 0 answers 0
// even when the path is closed.
TEST(Path, TurnsAndMeasures) {
    EXPECT_EQ(path_of({{0, 0}, {0, 1}, {-1, 1}}, false).turn_at(1), 1);
    EXPECT_EQ(path_of({{0, 0}, {0, 1}, {1, 1}}, false).turn_at(1), 2);
    EXPECT_EQ(path_of({{0, 0}, {0, 1}, {0, 2}}, false).turn_at(1), 0);
    EXPECT_EQ(path_of({{0, 0}, {0, 1}, {1, 1}}, true).turn_at(0), 0);

    // The corners of a single straight edge come back in path order and not sorted, so use
    // get_min() and get_max() for limits.
    const Archi_rect back = path_of({{2, 0}, {0, 0}}, false).bounding_rect();
    EXPECT_EQ(back.get_corner1(), Archi_point(2, 0, 0));
    EXPECT_EQ(back.get_corner2(), Archi_point(0, 0, 0));
    // A quarter arc over a chord of 2 has radius sqrt(2) and its centre at (1, 1). A positive
    // angle bulges to the right of the direction, here down to y = 1 - sqrt(2), and the arc is
    // sqrt(2) * pi / 2 = 2.22144 long.
    const Archi_path bulging = path_of({{0, 0, pi / 2}, {2, 0}, {2, 3}}, false);
    EXPECT_NEAR(bulging.bounding_rect().get_min(Archi_axis::y), 1 - std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(bulging.length(), 2.22144 + 3, 1e-5);
    EXPECT_EQ(bulging.longest_edge(true).get_arc_angle(), 0);
    EXPECT_NEAR(bulging.longest_edge(true).length(), 3, 1e-12);
    // True measures along arcs and keeps the angle: sqrt(2) * 3 * pi / 2 is about 6.66. False
    // measures chords and returns the winner as a straight edge.
    const Archi_path curved = path_of({{0, 0, 3 * pi / 2}, {2, 0}, {2, 1}}, false);
    EXPECT_NEAR(curved.longest_edge(true).get_arc_angle(), 3 * pi / 2, 1e-12);
    EXPECT_EQ(curved.longest_edge(false),
              Archi_edge(Archi_geo_line(Archi_point(0, 0, 0), Archi_point(2, 0, 0))));

    // This turns counterclockwise, the opposite of Archi_matrix::rotation() with the same angle:
    // (0, 0) about (1, 0) goes to (1, -1).
    const Archi_path moved = abc(false).rotated(Archi_point(1, 0, 0), pi / 2);
    expect_near(moved.get_point(0), Archi_point(1, -1, 0));
    expect_near(moved.get_point(2), Archi_point(0, 0, 0));
}

TEST(Path, NormalsTangentsAndPointTests) {
    const Archi_path open = abc(false);
    // B belongs to two edges, and the earlier one decides. Normals point to the right of the
    // direction.
    expect_near(open.normal_vector(B), Archi_point(0, -1, 0));
    expect_near(open.tangent_vector(B), Archi_point(1, 0, 0));
    expect_near(open.normal_vector(A), Archi_point(0, -1, 0));
    expect_near(open.tangent_vector(Archi_point(1, 0.5, 0)), Archi_point(0, 1, 0));
    try {
        open.tangent_vector(Archi_point(5, 5, 0));
        FAIL() << "no edge holds the point";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.message(),
                  "Invalid geometry operation.  Error rasied by class Archi_path::tangent_vector.");
    }
    EXPECT_TRUE(open.point_on_path(Archi_point(0.5, 0, 0)));
    EXPECT_FALSE(open.point_on_path(Archi_point(0.5, 0.5, 0)));
    EXPECT_TRUE(open.point_on_edge(Archi_point(1, 0.5, 0), 1));
    EXPECT_FALSE(open.point_on_edge(Archi_point(1, 0.5, 0), 0));
    const Archi_path bulging = path_of({{0, 0, pi / 2}, {2, 0}}, false);
    // The region is the area between chord and arc. The arc reaches down to y = -0.414, so -0.2 is
    // within it and 0.2 is on the other side of the chord.
    EXPECT_TRUE(bulging.edge_region_contains(Archi_point(1, -0.2, 0)));
    EXPECT_FALSE(bulging.edge_region_contains(Archi_point(1, 0.2, 0)));
    // The point lies inside the bulge and not on the arc, yet it finds the edge and gets the
    // radial direction from the centre (1, 1).
    expect_near(bulging.normal_vector(Archi_point(1, -0.2, 0)), Archi_point(0, -1, 0));
}

TEST(Path, CrossingsWithEdgesAndLines) {
    const Archi_path square = path_of({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true);
    std::vector<Archi_point> found;
    // Each call replaces the contents of the list, so the counts below do not add up.
    square.intersections(straight(Archi_point(-1, 1, 0), Archi_point(3, 1, 0)), found);
    EXPECT_EQ(found.size(), 2u);
    // Through two vertices: each crossing is listed once per edge that meets it.
    square.intersections(straight(Archi_point(-1, -1, 0), Archi_point(3, 3, 0)), found);
    EXPECT_EQ(found.size(), 4u);
    square.intersections(Archi_line_eq(Archi_point(1, 0, 0), Archi_point(1, 1, 0)), found);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_TRUE(square.intersects(straight(Archi_point(1, 1, 0), Archi_point(1, 5, 0))));
    // An edge wholly inside touches no boundary, so containment is not an intersection.
    EXPECT_FALSE(square.intersects(straight(Archi_point(0.5, 0.5, 0), Archi_point(1.5, 1.5, 0))));

    // The cutter crosses bottom and top, adding 2 vertices to the 4. The closed state and the
    // length of 8 are unchanged.
    const Archi_path cut = square.split_at_crossings(path_of({{1, -1}, {1, 3}}, false));
    EXPECT_EQ(cut.point_count(), 6);
    EXPECT_TRUE(cut.is_closed());
    EXPECT_NEAR(cut.length(), square.length(), 1e-12);
    EXPECT_EQ(square.split_at_crossings(path_of({{5, 5}, {6, 6}}, false)), square);

    // Two half circles of radius 1 are cut at (0, 1) and (0, -1). Each half must share its angle
    // between two quarter arcs, or the length would no longer be 2 * pi.
    const Archi_path circle = path_of({{1, 0, pi}, {-1, 0, pi}}, true);
    const Archi_path cut_circle = circle.split_at_crossings(path_of({{0, -2}, {0, 2}}, false));
    ASSERT_EQ(cut_circle.point_count(), 4);
    EXPECT_NEAR(cut_circle.length(), 2 * pi, 1e-9);
    EXPECT_EQ(cut_circle.arc_count(), 4);
}

// The two edges at a vertex divide the plane into two sectors, and the angle returned is that of
// the sector holding the point: 90 degrees inside this corner, 270 outside. A point on an edge is
// in neither and gives 0.
TEST(PathSectors, SquareCorner) {
    const Archi_path square = path_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    EXPECT_NEAR(square.sector_angle(Archi_point(5, 5, 0), 0), pi / 2, 1e-12);
    EXPECT_NEAR(square.sector_angle(Archi_point(-5, -5, 0), 0), 3 * pi / 2, 1e-12);
    EXPECT_EQ(square.sector_angle(Archi_point(5, 0, 0), 0), 0);
    EXPECT_TRUE(square.in_narrow_sector(Archi_point(5, 5, 0), 0));
    EXPECT_FALSE(square.in_wide_sector(Archi_point(5, 5, 0), 0));
    EXPECT_TRUE(square.in_wide_sector(Archi_point(-5, -5, 0), 0));
    EXPECT_FALSE(square.in_narrow_sector(Archi_point(5, 0, 0), 0));
    EXPECT_FALSE(square.in_wide_sector(Archi_point(5, 0, 0), 0));
}

TEST(PathSectors, StraightVertexAndOpenEnds) {
    // The first vertex of an open path has a single edge, and its sector counts as a half plane.
    EXPECT_EQ(path_of({{0, 0}, {1, 0}, {2, 0}}, false).sector_angle(Archi_point(1, 1, 0), 0), pi);
    const Archi_path bent = path_of({{0, 0}, {1, 0}, {2, 0}, {1, 5}}, true);
    // At a straight vertex both sectors measure pi, so size cannot tell them apart. The right-hand
    // side counts as narrow and the left-hand side as wide, which keeps exactly one of them true
    // for a point off the line.
    EXPECT_TRUE(bent.in_narrow_sector(Archi_point(1, -1, 0), 1));
    EXPECT_FALSE(bent.in_wide_sector(Archi_point(1, -1, 0), 1));
    EXPECT_TRUE(bent.in_wide_sector(Archi_point(1, 1, 0), 1));
    EXPECT_FALSE(bent.in_narrow_sector(Archi_point(1, 1, 0), 1));
    EXPECT_TRUE(bent.right_of_chord(Archi_point(1.5, -1, 0), 1));
    EXPECT_FALSE(bent.right_of_chord(Archi_point(1.5, 0, 0), 1));
}

TEST(PathSectors, SharedVertices) {
    const Archi_path first = path_of({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    const Archi_path diagonal = path_of({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true);
    // The first index belongs to the argument and the second to the path itself. The squares meet
    // only at (10, 10) and neither enters the other there, so it is a touch.
    EXPECT_TRUE(diagonal.touches_at_vertex(first, 2, 0));
    // The search starts at the given vertex of this path and wraps, so starting at 3 still finds
    // 2. With true, vertices where the paths merely touch are passed over.
    EXPECT_EQ(first.find_shared_vertex(diagonal, 0, false), 2);
    EXPECT_EQ(first.find_shared_vertex(diagonal, 0, true), -1);
    EXPECT_EQ(first.find_shared_vertex(diagonal, 3, false), 2);

    // From outside through the corner to inside.
    const Archi_path crossing = path_of({{14, 16}, {10, 10}, {5, 8}, {-20, 40}}, true);
    EXPECT_FALSE(crossing.touches_at_vertex(first, 2, 1));
    EXPECT_EQ(first.find_shared_vertex(crossing, 0, true), 2);

    // An open end has no corner that could be tested for touching, so the vertex is not passed
    // over even with true.
    const Archi_path two = path_of({{10, 10}, {20, 20}}, false);
    EXPECT_FALSE(two.touches_at_vertex(first, 2, 0));
    EXPECT_EQ(first.find_shared_vertex(two, 0, true), 2);
}

} // namespace
