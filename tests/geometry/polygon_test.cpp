/*
 * Covers polygons made of one closed outline and the holes they own, whose edges may be straight
 * or arcs given by a signed sweep angle on their start vertex. A contour number selects the part:
 * 0 is the outline, 1 and up are the holes, and -1 means all contours together. The winding found
 * by the orientation tests, 1 for clockwise and 2 for counter-clockwise, underlies the later ones,
 * since the inner side of an edge and the sign of an arc's bulge both depend on it. Much of the
 * rest checks answers for empty polygons, single points and numbers out of range.
 */
#include "geometry/polygon.h"

#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "case_file.h"
#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::expect_near;
using geometry_test::load_cases;
using geometry_test::path_of;
using geometry_test::polygon_of;
using geometry_test::square;

namespace {

constexpr double pi = geo_pi;

// Works on copies throughout, because the polygon takes ownership of each hole it is given while
// the callers keep theirs. Holes are numbered from 1 in list order.
Archi_polygon with_holes(std::initializer_list<Archi_polygon> holes, const Archi_polygon& outline) {
    Archi_polygon result = outline;
    for (const Archi_polygon& hole : holes)
        result.add_hole(std::make_unique<Archi_polygon>(hole));
    return result;
}

// Outline of 4 vertices, holes of 3 and 5.
Archi_polygon holed() {
    // Counted across all contours from 0, the outline has edges 0 to 3, the triangle 4 to 6 and
    // the five-sided hole 7 to 11. The numbering tests depend on these ranges.
    return with_holes(
        {polygon_of({{1, 1}, {2, 1}, {2, 2}}), polygon_of({{5, 5}, {6, 5}, {7, 6}, {6, 7}, {5, 6}})},
        square(0, 0, 10, 10));
}

TEST(Polygon, BuiltFromARectangle) {
    const Archi_polygon box(Archi_rect(Archi_point(0, 0, 3), Archi_point(2, 1, 3)), false);
    ASSERT_EQ(box.point_count(0), 4);
    EXPECT_EQ(box.get_point(0), Archi_point(0, 0, 3));
    // Only the two given corners keep their height of 3; the two corners derived from them get z =
    // 0.
    EXPECT_EQ(box.get_point(1), Archi_point(2, 0, 0));
    EXPECT_EQ(box.get_point(2), Archi_point(2, 1, 3));
    EXPECT_EQ(box.get_point(3), Archi_point(0, 1, 0));
    EXPECT_TRUE(box.get_outline().is_closed());
    const Archi_polygon flat(Archi_rect(Archi_point(0, 0, 0), Archi_point(0, 0, 0)), false);
    // A rectangle without extent collapses to one vertex instead of four equal ones.
    EXPECT_EQ(flat.point_count(0), 1);
}

TEST(Polygon, CountsAndGlobalEdgeNumbers) {
    const Archi_polygon p = holed();
    EXPECT_EQ(p.point_count(-1), 12);
    EXPECT_EQ(p.point_count(0), 4);
    EXPECT_EQ(p.point_count(2), 5);
    // There is no third hole, and the count is then 0 and not an error.
    EXPECT_EQ(p.point_count(3), 0);
    EXPECT_EQ(p.get_hole(1).point_count(0), 3);
    // A hole answers with its own count even when asked for another contour number.
    EXPECT_EQ(p.get_hole(1).point_count(2), 3);
    EXPECT_EQ(p.edge_count(true), 12);
    EXPECT_EQ(p.edge_count(false), 4);
    EXPECT_EQ(p.hole_count(), 2);
    EXPECT_TRUE(p.get_hole(2).is_hole());

    const Archi_edge hole_edge = p.get_hole(1).get_edge(1, false);
    // Edge 5 with holes included is the triangle's edge 1, because the outline takes up the first
    // four numbers.
    EXPECT_EQ(p.get_edge(5, true), hole_edge);
    // Without holes the number wraps round the outline's four edges, so 5 means edge 1.
    EXPECT_EQ(p.get_edge(5, false), p.get_edge(1, false));
    EXPECT_EQ(p.contour_of_edge(3), 0);
    EXPECT_EQ(p.contour_of_edge(6), 1);
    EXPECT_EQ(p.contour_of_edge(7), 2);
    // The 0 is ambiguous: it stands for the outline and also for a number beyond the last edge. A
    // caller that must tell them apart has to compare with edge_count first.
    EXPECT_EQ(p.contour_of_edge(20), 0);
    EXPECT_EQ(p.get_edge(20, true), Archi_edge());

    // The result counts from 1 in a list where each contour repeats its first vertex at its end.
    // The outline fills 1 to 4 and its repeat takes 5, the triangle fills 6 to 8 and its repeat
    // takes 9, so vertex 7, the first of the second hole, lands on 10.
    const int expected_index[] = {1, 2, 3, 4, 6, 7, 8, 10};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.closed_vertex_index(i), expected_index[i]);
    }
}

TEST(Polygon, HolesAreOwnedAndBounded) {
    Archi_polygon p = holed();
    // The exception is caught by hand because its text is checked too; FAIL stops the test if
    // nothing is thrown.
    try {
        p.get_hole(0);
        FAIL() << "hole numbers start at 1";
    } catch (const Archi_exception& e) {
        // The whole text is compared, so any edit to the message has to be made here as well.
        EXPECT_EQ(e.message(), "Attempt to use invalid array index.  Error rasied by class Polygon.");
    }
    EXPECT_THROW(p.get_hole(3), Archi_except_badindex);
    // Removing ignores a hole number out of range, whereas get_hole throws for the same number.
    p.remove_hole(0);
    p.remove_hole(3);
    EXPECT_EQ(p.hole_count(), 2);
    p.remove_hole(1);
    EXPECT_EQ(p.hole_count(), 1);
    // The later hole has moved down to number 1, so hole numbers held from before a removal no
    // longer fit.
    EXPECT_EQ(p.get_hole(1).point_count(0), 5);

    Archi_polygon& hole = p.get_hole(1);
    // A polygon that is itself a hole takes no holes, and reports that by returning false.
    EXPECT_FALSE(hole.add_hole(std::make_unique<Archi_polygon>(square(5.5, 5.5, 5.6, 5.6))));
    EXPECT_EQ(hole.hole_count(), 0);

    const Archi_polygon copy = p;
    // Copies are deep: moving a hole of the source by 100 must leave the hole of the copy at (5,
    // 5).
    p.get_hole(1) += Archi_point(100, 0, 0);
    EXPECT_EQ(copy.get_hole(1).get_point(0), Archi_point(5, 5, 0));

    Archi_polygon other = square(0, 0, 1, 1);
    // Only the holes are taken over; the outline of the square stays.
    other.set_holes(holed());
    EXPECT_EQ(other.hole_count(), 2);
    other.set_outline(path_of({{0, 0}, {3, 0}, {0, 3}}, false));
    // A new outline discards the holes, so the outline has to be set before the holes are added.
    EXPECT_EQ(other.hole_count(), 0);
    EXPECT_TRUE(other.get_outline().is_closed());
}

TEST(Polygon, AMoveTakesTheHolesAndLeavesAnEmptyPolygon) {
    Archi_polygon source = holed();
    Archi_polygon taken(std::move(source));
    EXPECT_EQ(taken.point_count(0), 4);
    ASSERT_EQ(taken.hole_count(), 2);
    EXPECT_EQ(taken.get_hole(2).point_count(0), 5);
    EXPECT_TRUE(taken.get_hole(2).is_hole());
    // The emptied source remains a valid polygon, with no points or holes and an outline still
    // marked closed, and further down such a polygon is assigned to again.
    EXPECT_FALSE(source.has_points());
    EXPECT_EQ(source.hole_count(), 0);
    EXPECT_TRUE(source.get_outline().is_closed());

    // The target takes the source's hole flag, as a copy does.
    Archi_polygon target(true);
    target = std::move(taken);
    EXPECT_FALSE(target.is_hole());
    EXPECT_EQ(target.point_count(-1), 12);
    EXPECT_EQ(taken.point_count(-1), 0);
    taken = holed();
    EXPECT_EQ(taken.hole_count(), 2);
}

TEST(Polygon, BoundingRectangles) {
    const Archi_rect box = holed().bounding_rect();
    EXPECT_EQ(box.get_corner1(), Archi_point(0, 0, 0));
    EXPECT_EQ(box.get_corner2(), Archi_point(10, 10, 0));
    Archi_polygon single = polygon_of({{5, 5}});
    single.add_hole(std::make_unique<Archi_polygon>(square(6, 6, 7, 7)));
    // The outline is a single point without extent, and its hole is then not consulted either: the
    // box stays at the origin although the hole reaches (7, 7).
    EXPECT_EQ(single.bounding_rect().get_corner2(), Archi_point());
    // A hole without extent does not drag the box to the origin.
    Archi_polygon far_off = square(20, 20, 30, 30);
    far_off.add_hole(std::make_unique<Archi_polygon>());
    EXPECT_EQ(far_off.bounding_rect().get_corner1(), Archi_point(20, 20, 0));
    const Archi_polygon bulging = polygon_of({{0, 0}, {10, 0, pi}, {10, 10}, {0, 10}});
    // The half circle over the edge from (10, 0) to (10, 10) has radius 5 and reaches x = 15. A
    // box taken from the vertices alone would stop at 10.
    EXPECT_NEAR(bulging.bounding_rect().get_max(Archi_axis::x), 15, 1e-9);
}

TEST(Polygon, Searches) {
    const Archi_polygon sq = square(0, 0, 10, 10);
    // The centre is equally far from all four corners, and the lowest index wins.
    EXPECT_EQ(sq.nearest_point(Archi_point(5, 5, 0)), 0);
    EXPECT_EQ(sq.nearest_point(Archi_point(9, 8, 0)), 2);
    EXPECT_EQ(sq.nearest_vertex_3d(Archi_point(0, 0, 1)), 0);
    // An empty polygon gives 0 here, the same as a hit on the first vertex, while
    // nearest_vertex_3d gives -1. The two cannot be exchanged without a check for points.
    EXPECT_EQ(Archi_polygon().nearest_point(Archi_point()), 0);
    EXPECT_EQ(Archi_polygon().nearest_vertex_3d(Archi_point()), -1);
    EXPECT_EQ(sq.index_of(Archi_point(10, 10, 0)), 2);
    // A vertex matches only if its arc angle agrees as well as its position.
    EXPECT_EQ(sq.index_of(Archi_path_point(10, 10, 0, 0.5)), -1);
    // Edge 1 runs from (10, 0) to (10, 10); it is also found when given in the reverse direction,
    // and chords are treated alike.
    EXPECT_EQ(sq.index_of_edge(Archi_edge(Archi_point(10, 10, 0), Archi_point(10, 0, 0), 0)), 1);
    EXPECT_EQ(sq.index_of_chord(Archi_geo_line(Archi_point(0, 0, 0), Archi_point(0, 10, 0))), 3);
    EXPECT_EQ(sq.index_of_chord(Archi_geo_line(Archi_point(0, 0, 0), Archi_point(10, 10, 0))), -1);
    EXPECT_EQ(sq.top_vertex(), 2);
    EXPECT_EQ(Archi_polygon().top_vertex(), -1);
    EXPECT_TRUE(sq.point_on_outline(Archi_point(10, 3, 0)));

    std::vector<Archi_geo_line> chords;
    sq.matching_chords(square(10, 0, 20, 10), chords);
    // The squares touch along x = 10, and that shared side is the one chord they have in common.
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0], Archi_geo_line(Archi_point(10, 0, 0), Archi_point(10, 10, 0)));
    chords.clear();
    holed().parallel_chords(Archi_point(0, 1, 0), chords, false);
    EXPECT_EQ(chords.size(), 2u);
    holed().parallel_chords(Archi_point(0, 1, 0), chords, true);
    // The list is appended to and not checked for repeats: two from the earlier call, the same two
    // outline sides again, and one vertical edge from each hole.
    EXPECT_EQ(chords.size(), 2u + 2u + 2u);
    EXPECT_EQ(sq.sub_path(3, 1).point_count(), 3);
    EXPECT_EQ(Archi_polygon().sub_path(3, 1).point_count(), 0);
}

TEST(Polygon, RemovingCollinearPointsAndShortEdges) {
    Archi_polygon straight_run = polygon_of({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}});
    straight_run.remove_collinear_points();
    EXPECT_EQ(straight_run.point_count(0), 4);
    EXPECT_EQ(straight_run.index_of(Archi_point(1, 0, 0)), -1);

    // The edge up to (2, 1) is partly retraced down to (2, 0.5). The tip of that spike is removed,
    // while the real corner at (2, 0) stays.
    Archi_polygon doubling_back = polygon_of({{0, 0}, {2, 0}, {2, 1}, {2, 0.5}, {0, 1}});
    doubling_back.remove_collinear_points();
    EXPECT_EQ(doubling_back.point_count(0), 4);
    EXPECT_EQ(doubling_back.index_of(Archi_point(2, 1, 0)), -1);
    EXPECT_EQ(doubling_back.index_of(Archi_point(2, 0, 0)), 1);

    // The three points lie on one line, but the first edge is an arc. Removing (1, 0) would change
    // the shape, so it is kept.
    Archi_polygon with_arc = polygon_of({{0, 0, 0.5}, {1, 0}, {2, 0}, {2, 1}});
    with_arc.remove_collinear_points();
    EXPECT_EQ(with_arc.index_of(Archi_point(1, 0, 0)), 1);

    // An edge is short if its length rounds to 0 at the given decimals. At 3 decimals 0.0004 does
    // and 0.002 does not, so only the first edge goes.
    Archi_polygon short_edges = polygon_of({{0, 0}, {0.0004, 0}, {5, 0}, {5.002, 0.0}, {5, 5}});
    short_edges.remove_short_edges(3);
    EXPECT_EQ(short_edges.point_count(0), 4);
    // It is the start vertex of the short edge that disappears; its end at (0.0004, 0) becomes the
    // first vertex.
    EXPECT_EQ(short_edges.index_of(Archi_point(0, 0, 0)), -1);
    EXPECT_EQ(short_edges.index_of(Archi_point(5, 0, 0)), 1);
    // A short chord under a long arc is measured by its arc.
    Archi_polygon short_chord = polygon_of({{0, 0, 1.999 * pi}, {0.0004, 0}, {5, 5}});
    short_chord.remove_short_edges(3);
    EXPECT_EQ(short_chord.point_count(0), 3);
}

TEST(Polygon, MovesTransformsAndOrientationCache) {
    Archi_polygon p = holed();
    // Asking for the windings first has them stored before the polygon is moved and transformed.
    EXPECT_EQ(p.orientation(0), 2);
    EXPECT_EQ(p.orientation(1), 2);
    p += Archi_point(1, 1, 0);
    EXPECT_EQ(p.get_point(0), Archi_point(1, 1, 0));
    EXPECT_EQ(p.get_hole(2).get_point(0), Archi_point(6, 6, 0));
    // This is the identity matrix, so the positions expected below are those after the move alone.
    p *= Archi_matrix(1, 0, 0, 0, 1, 0, 0, 0, 1);
    const Archi_polygon turned = p.rotated(Archi_point(1, 1, 0), pi / 2);
    // Positive angles turn counter-clockwise: (11, 1) lies 10 to the right of the pivot (1, 1) and
    // ends 10 above it. The holes turn about the same pivot.
    expect_near(turned.get_point(1), Archi_point(1, 11, 0));
    expect_near(turned.get_hole(1).get_point(0), Archi_point(0, 2, 0));
    Archi_polygon rounded = square(0.12345, 0, 1, 1);
    rounded.round(2);
    EXPECT_EQ(rounded.get_point(0), Archi_point(0.12, 0, 0));
    Archi_polygon restarted = square(0, 0, 1, 1);
    restarted.rotate_start(2);
    // The old vertex 2 becomes vertex 0; the shape stays and only the numbering shifts.
    EXPECT_EQ(restarted.get_point(0), Archi_point(1, 1, 0));
    // The summands are the square, the triangle with one diagonal edge and the five-sided hole
    // with three.
    EXPECT_NEAR(holed().perimeter(-1), 40 + (2 + std::sqrt(2.0)) + (2 + 3 * std::sqrt(2.0)), 1e-9);
    EXPECT_EQ(holed().perimeter(3), 0);
}

TEST(Polygon, CrossingsAreListedOnce) {
    const Archi_polygon sq = square(0, 0, 2, 2);
    std::vector<Archi_point> found;
    sq.intersections(Archi_geo_line(Archi_point(-1, -1, 0), Archi_point(3, 3, 0)), false, found);
    // The diagonal passes through two corners, and each corner lies on two edges. The four hits
    // are reduced to two points.
    EXPECT_EQ(found.size(), 2u);
    // Points already in the caller's list count as found, so a repeated call adds nothing. A list
    // meant for a fresh search has to be cleared first.
    sq.intersections(Archi_geo_line(Archi_point(-1, -1, 0), Archi_point(3, 3, 0)), false, found);
    EXPECT_EQ(found.size(), 2u);
    found.clear();
    const Archi_polygon p = holed();
    p.intersections(Archi_line_eq(Archi_point(0, 1.5, 0), Archi_point(1, 1.5, 0)), true, found);
    // The line at y = 1.5 is unbounded: it meets the outline at x = 0 and x = 10 and the triangle
    // at 1.5 and 2, though it was built from points at x = 0 and 1. The other hole starts at y = 5
    // and is missed.
    EXPECT_EQ(found.size(), 4u);
    found.clear();
    p.intersections(Archi_line_eq(Archi_point(0, 1.5, 0), Archi_point(1, 1.5, 0)), false, found);
    EXPECT_EQ(found.size(), 2u);
}

TEST(PolygonOrientation, Windings) {
    struct row {
        const char* name;
        Archi_polygon polygon;
        int winding;
    } rows[] = {
        {"counter-clockwise square", polygon_of({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 2},
        {"clockwise square", polygon_of({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1},
        {"circle of two half circles", polygon_of({{1, 0, pi}, {-1, 0, pi}}), 2},
        {"the same circle clockwise", polygon_of({{1, 0, -pi}, {-1, 0, -pi}}), 1},
        {"top on a vertex of an arc", polygon_of({{0, 0}, {2, 0}, {1, 1, 0.5}}), 2},
        {"concave, clockwise", polygon_of({{0, 0}, {0, 3}, {1, 1}, {3, 3}, {3, 0}}), 1},
        {"no edges", Archi_polygon(), 0},
    };
    // The rows include circles made of two arcs, whose chords coincide and enclose nothing, so the
    // winding cannot come from the vertices alone.
    for (row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.polygon.compute_orientation(), r.winding);
        EXPECT_EQ(r.polygon.orientation(0), r.winding);
        if (r.winding != 0) {
            Archi_polygon reversed = r.polygon;
            Archi_path outline = reversed.get_outline();
            outline.reverse();
            reversed.set_outline(outline);
            // Windings are 1 and 2, so subtracting from 3 swaps them.
            EXPECT_EQ(reversed.compute_orientation(), 3 - r.winding);
            EXPECT_EQ(r.polygon.orientation_from_top_vertex() == 0, false);
        }
    }
    Archi_point top;
    // Both outputs start with values that differ from the expected ones, so the checks below show
    // that the call has set them.
    bool at_vertex = true;
    int index = -1;
    ASSERT_TRUE(polygon_of({{1, 0, pi}, {-1, 0, pi}}).find_top_point(top, at_vertex, index));
    // The highest point lies in the middle of the first arc and is no vertex, so the index names
    // the edge that holds it.
    expect_near(top, Archi_point(0, 1, 0));
    EXPECT_FALSE(at_vertex);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(Archi_polygon().find_top_point(top, at_vertex, index));
}

TEST(PolygonOrientation, SetOrientationTrustsTheCache) {
    Archi_polygon p = polygon_of({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    p.set_orientation(1);
    // Turning the winding reverses the whole vertex list, so the former last vertex comes first.
    // Vertex and edge numbers taken before the call no longer apply.
    EXPECT_EQ(p.get_outline(), path_of({{0, 1}, {1, 1}, {1, 0}, {0, 0}}, false));
    EXPECT_EQ(p.get_point(0), Archi_point(0, 1, 0));
    EXPECT_EQ(p.orientation(0), 1);
    // The winding is already 1, so nothing may happen; a second reversal would bring (0, 0) back
    // to the front.
    p.set_orientation(1);
    EXPECT_EQ(p.get_point(0), Archi_point(0, 1, 0));
    // Values other than 1 and 2 are ignored, and the outline stays as it is.
    p.set_orientation(0);
    p.set_orientation(7);
    EXPECT_EQ(p.get_point(0), Archi_point(0, 1, 0));
    p.set_orientation(2);
    EXPECT_EQ(p.compute_orientation(), 2);

    // Arcs keep their bulge through the reversal: the area does not change.
    Archi_polygon bulging = polygon_of({{0, 0}, {10, 0, pi}, {10, 10}, {0, 10}});
    const double area = bulging.area(0);
    bulging.set_orientation(1);
    EXPECT_EQ(bulging.compute_orientation(), 1);
    EXPECT_NEAR(bulging.area(0), area, 1e-9);
    // The bulge is a half disc about (10, 5) with radius 5. This point is 4 from that centre, and
    // would be outside if the arc had flipped inwards.
    EXPECT_TRUE(bulging.contains(Archi_point(14, 5, 0)));

    // A doubled vertex at the top leaves no direction to read the winding from.
    const Archi_polygon doubled = polygon_of({{0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}});
    EXPECT_THROW(doubled.compute_orientation(), Bad_line);
}

TEST(PolygonContainment, SquareWithABulgingEdge) {
    const auto file = load_cases("containment.txt");
    ASSERT_EQ(file.declared, static_cast<int>(file.cases.size()));
    for (const auto& c : file.cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_EQ(c.values.size(), 4u);
        // A row gives the sweep of the right-hand edge, the point's x and y, and 1 if the point is
        // inside.
        const Archi_polygon p = polygon_of({{0, 0}, {10, 0, c.values[0]}, {10, 10}, {0, 10}});
        const Archi_point point(c.values[1], c.values[2], 0);
        EXPECT_EQ(p.contains(point), c.values[3] == 1);
        // The same shape travelled clockwise contains the same points.
        Archi_polygon clockwise = p;
        // Reversing the winding must change the sign of the sweep too, or the bulge would swap
        // sides and the answers would differ.
        clockwise.set_orientation(1);
        EXPECT_EQ(clockwise.contains(point), c.values[3] == 1);
    }
}

TEST(PolygonContainment, ClassifyHolesAndNesting) {
    const Archi_polygon sq = square(0, 0, 10, 10);
    // The codes are 1 for inside, 0 for on the outline, corners included, and 2 for outside.
    EXPECT_EQ(sq.classify_point(Archi_point(5, 5, 0), false), 1);
    EXPECT_EQ(sq.classify_point(Archi_point(10, 5, 0), false), 0);
    EXPECT_EQ(sq.classify_point(Archi_point(0, 0, 0), false), 0);
    EXPECT_EQ(sq.classify_point(Archi_point(15, 5, 0), false), 2);

    const Archi_polygon p = with_holes({square(2, 2, 4, 4)}, sq);
    // Holes are considered only on request. The edge of a hole then counts as part of the hole, so
    // a point on it is not contained, whereas points on a polygon's own outline are.
    struct row {
        const char* name;
        Archi_point point;
        bool without_holes, with_holes;
    } rows[] = {
        {"in the hole", {3, 3, 0}, true, false},
        {"on the hole's outline", {2, 3, 0}, true, false},
        {"beside the hole", {6, 6, 0}, true, true},
        {"outside", {11, 3, 0}, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(p.contains(r.point), r.without_holes);
        EXPECT_EQ(p.contains(r.point, true), r.with_holes);
    }
    EXPECT_EQ(p.classify_point(Archi_point(3, 3, 0), true), 2);

    // Every vertex inside, although an edge crosses the notch.
    const Archi_polygon notched = polygon_of({{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}});
    const Archi_polygon across = polygon_of({{1, 6}, {9, 6}, {9, 7}, {1, 7}});
    // The answer rests on the vertices alone. At y = 6 the notch is open from x = 2.5 to 7.5, so
    // the corners at 1 and 9 are inside while the edge between them leaves the polygon. A true
    // result therefore does not prove full enclosure.
    EXPECT_TRUE(notched.contains_polygon(across));
    EXPECT_TRUE(notched.contains_any_vertex(across));
    // A polygon without vertices has none that could lie outside, so it is contained.
    EXPECT_TRUE(sq.contains_polygon(Archi_polygon()));
    EXPECT_FALSE(square(0, 0, 1, 1).contains_any_vertex(square(5, 5, 6, 6)));
    EXPECT_FALSE(Archi_polygon().contains(Archi_point()));
    EXPECT_FALSE(Archi_polygon().chord_contains(Archi_point()));
}

TEST(PolygonContainment, CircleAndChordPolygon) {
    // Both chords run along the x axis and cancel out, so the whole area comes from the arcs. The
    // centre is on the chords and still inside, while (2, 0) on the same line is outside.
    const Archi_polygon circle = polygon_of({{1, 0, pi}, {-1, 0, pi}});
    struct row {
        const char* name;
        Archi_point point;
        bool inside;
    } rows[] = {
        {"centre, on both chords", {0, 0, 0}, true},
        {"upper half", {0, 0.5, 0}, true},
        {"lower half", {0.3, -0.9, 0}, true},
        {"on the circle", {0, 1, 0}, true},
        {"outside, on the chords' line", {2, 0, 0}, false},
        {"outside", {0.8, 0.8, 0}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(circle.contains(r.point), r.inside);
    }
    const Archi_polygon chevron = polygon_of({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});
    EXPECT_TRUE(chevron.chord_contains(Archi_point(1, 1, 0)));
    EXPECT_TRUE(chevron.chord_contains(Archi_point(2, 1, 0)));
    // This point is on the edge from (4, 4) to (2, 1), where y is 2.5 at x = 3, so the boundary
    // counts as contained. The notch above it does not: (2, 3) is outside.
    EXPECT_TRUE(chevron.chord_contains(Archi_point(3, 2.5, 0)));
    EXPECT_FALSE(chevron.chord_contains(Archi_point(2, 3, 0)));
    EXPECT_FALSE(chevron.chord_contains(Archi_point(5, 1, 0)));
}

TEST(PolygonContainment, Edges) {
    Archi_polygon sq = square(0, 0, 10, 10);
    EXPECT_TRUE(sq.contains_edge(Archi_edge(Archi_point(2, 2, 0), Archi_point(8, 8, 0), 0)));
    EXPECT_FALSE(sq.contains_edge(Archi_edge(Archi_point(5, 5, 0), Archi_point(15, 5, 0), 0)));
    EXPECT_FALSE(sq.contains_edge(Archi_edge(Archi_point(15, 5, 0), Archi_point(5, 5, 0), 0)));
    // A start on the outline decides nothing by itself; the rest of the edge does. This one runs
    // inwards and is contained, the next one runs outwards and is not.
    EXPECT_TRUE(sq.contains_edge(Archi_edge(Archi_point(10, 5, 0), Archi_point(5, 5, 0), 0)));
    EXPECT_FALSE(sq.contains_edge(Archi_edge(Archi_point(10, 5, 0), Archi_point(15, 5, 0), 0)));
}

TEST(PolygonMeasures, NormalsCornersAndMitres) {
    Archi_polygon sq = polygon_of({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // Side 1 is the inside and side 2 the outside, whatever the winding: the clockwise square
    // further down also gets a normal pointing into it for side 1.
    expect_near(sq.edge_normal(0, 1), Archi_point(0, 1, 0));
    expect_near(sq.edge_normal(0, 2), Archi_point(0, -1, 0));
    EXPECT_NEAR(sq.corner_angle(1, 1), pi / 2, 1e-12);
    // The outer angle is what the inner one leaves of a full turn.
    EXPECT_NEAR(sq.corner_angle(1, 2), 3 * pi / 2, 1e-12);
    // Moving the corner by this vector puts it at distance 1 from both edges that meet there,
    // which makes the vector longer than 1, here the square root of 2.
    expect_near(sq.mitre_vector(0, 1, 1), Archi_point(1, 1, 0));
    expect_near(sq.mitre_vector(0, 2, 1), Archi_point(-1, -1, 0));

    Archi_polygon clockwise = polygon_of({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    expect_near(clockwise.edge_normal(0, 1), Archi_point(1, 0, 0));
    EXPECT_NEAR(clockwise.corner_angle(1, 1), pi / 2, 1e-12);
    expect_near(clockwise.mitre_vector(0, 1, 1), Archi_point(1, 1, 0));

    Archi_polygon concave = polygon_of({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}});
    // Vertex 3 is the bottom of a notch, where the inside takes up three quarters of a turn. Its
    // mitre points straight down, again at distance 1 from both edges.
    EXPECT_NEAR(concave.corner_angle(3, 1), 3 * pi / 2, 1e-12);
    expect_near(concave.mitre_vector(3, 1, 1), Archi_point(0, -std::sqrt(2.0), 0));

    Archi_polygon circle = polygon_of({{1, 0, pi}, {-1, 0, pi}});
    // On an arc the normal depends on where it is taken; at the top of the circle the inner one
    // points down to the centre.
    expect_near(circle.edge_normal(0, 1, Archi_point(0, 1, 0)), Archi_point(0, -1, 0));
    expect_near(circle.edge_normal(0, 2, Archi_point(0, 1, 0)), Archi_point(0, 1, 0));
    // Edge 0 is the upper half and does not hold (0, -1). The result is then the inner normal at
    // the edge's start, (1, 0).
    expect_near(circle.edge_normal(0, 1, Archi_point(0, -1, 0)), Archi_point(-1, 0, 0));

    Archi_polygon tiny = polygon_of({{0, 0}, {1, 0}});
    // With too few vertices the vector queries return the unit vector along x and the angle query
    // returns 0. Nothing is thrown, so callers cannot recognise the case by the result.
    EXPECT_EQ(Archi_polygon().edge_normal(0, 1), Archi_point(1, 0, 0));
    EXPECT_EQ(polygon_of({{0, 0}}).corner_angle(0, 1), 0);
    EXPECT_EQ(tiny.mitre_vector(0, 1, 1), Archi_point(1, 0, 0));
}

TEST(PolygonMeasures, AreaIdentities) {
    // A half circle over an edge of length 10 has radius 5.
    const double half_disc = pi * 25 / 2;
    struct row {
        const char* name;
        Archi_polygon polygon;
        double area;
    } rows[] = {
        {"square", square(0, 0, 10, 10), 100},
        {"bulging out", polygon_of({{0, 0}, {10, 0, pi}, {10, 10}, {0, 10}}), 100 + half_disc},
        {"bulging in", polygon_of({{0, 0}, {10, 0, -pi}, {10, 10}, {0, 10}}), 100 - half_disc},
        {"clockwise, bulging out", polygon_of({{0, 0}, {0, 10}, {10, 10, -pi}, {10, 0}}), 100 + half_disc},
        {"clockwise, bulging in", polygon_of({{0, 0}, {0, 10}, {10, 10, pi}, {10, 0}}), 100 - half_disc},
        {"unit circle", polygon_of({{1, 0, pi}, {-1, 0, pi}}), pi},
        {"quarter sweep out", polygon_of({{0, 0}, {2, 0, pi / 2}, {2, 2}, {0, 2}}), 4 + 0.570796},
        {"three quarter sweep out", polygon_of({{0, 0}, {2, 0, 3 * pi / 2}, {2, 2}, {0, 2}}), 4 + 5.712389},
        {"triangle", polygon_of({{0, 0}, {4, 0}, {0, 3}}), 6},
        {"no edges", polygon_of({{3, 3}}), 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The tolerance is loose because some expected areas are written out to six decimals only.
        EXPECT_NEAR(r.polygon.area(0), r.area, 1e-5);
        // The area must not depend on the position, so terms measured from the origin have to
        // cancel around the outline.
        EXPECT_NEAR((r.polygon + Archi_point(7, -3, 0)).area(0), r.area, 1e-5);
    }

    // Holes: the area with holes is the outline's less each hole's, arcs included.
    const Archi_polygon hole = polygon_of({{2, 2}, {4, 2, pi}, {4, 4}, {2, 4}});
    const Archi_polygon p = with_holes({hole, square(6, 6, 7, 7)}, square(0, 0, 10, 10));
    EXPECT_NEAR(p.area(0), 100, 1e-9);
    // Being owned as a hole does not change a polygon's own area; the subtraction takes place only
    // in the sum over all contours.
    EXPECT_NEAR(p.get_hole(1).area(0), hole.area(0), 1e-12);
    // The first hole is a square of 4 with a half disc of radius 1, which adds pi / 2, and the
    // second is a unit square.
    EXPECT_NEAR(p.area(-1), 100 - (4 + pi / 2) - 1, 1e-9);
}

} // namespace
