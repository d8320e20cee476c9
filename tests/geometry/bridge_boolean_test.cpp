/*
 * Checks polygon intersection, subtraction and union against areas, vertex counts and arc counts
 * that can be worked out by hand. One test reads pairs of polygons from a case file and holds the
 * operations to each other through area identities. The others fix single situations: a disc cut
 * by a square, stale output, too few vertices, disjoint operands, and an operand that is also the
 * output. The inherited fixture compares the live host block count before and after a test, so a
 * leaked handle fails it as well.
 */
#include <vector>

#include <gtest/gtest.h>

#include "geometry/poly_collection.h"
#include "geometry/polygon.h"

#include "bridge_shapes.h"

using namespace Archi_frame;
using geometry_test::bridge_fixture;
using geometry_test::circle;
using geometry_test::expect_arcs_on;
using geometry_test::load_cases;
using geometry_test::pi;
using geometry_test::polygon_of;
using geometry_test::square;
using geometry_test::total_arcs;
using geometry_test::total_area;

namespace {

class BridgeBoolean : public bridge_fixture {};

// The circles of every arc of the polygons.
void source_circles(const std::vector<const Archi_polygon*>& polygons, std::vector<Archi_point>& centres,
                    std::vector<double>& radii) {
    for (const Archi_polygon* p : polygons)
        for (int i = 0; i < p->edge_count(true); ++i) {
            // The true flag takes in the holes' edges and must match the one given to edge_count,
            // or the indices would run over different edges.
            const Archi_edge e = p->get_edge(i, true);
            if (!e.is_arc()) continue;
            centres.push_back(e.arc_centre());
            radii.push_back(e.radius(true));
        }
}

// area(A - B) + area(A and B) = area(A), the same from B's side, and for a union of one polygon
// area(A) + area(B) - area(A and B) = area(A or B); every arc of a result lies on a source arc's circle.
TEST_F(BridgeBoolean, AreasAgreeAndArcsStayOnTheirCircles) {
    const auto file = load_cases("bridge_booleans.txt");
    ASSERT_EQ(file.declared, static_cast<int>(file.cases.size()));
    for (const auto& c : file.cases) {
        SCOPED_TRACE(c.caption);
        std::size_t at = 0;
        const Archi_polygon a = geometry_test::read_polygon(c.values, at);
        const Archi_polygon b = geometry_test::read_polygon(c.values, at);
        // Two values must remain after both polygons: the expected number of intersection pieces,
        // and a 1 where the union is a single polygon.
        ASSERT_EQ(at + 2, c.values.size());
        const int pieces = static_cast<int>(c.values[at]);
        const bool one_union = c.values[at + 1] == 1;

        Archi_poly_collection both;
        Archi_poly_collection a_only;
        Archi_poly_collection b_only;
        EXPECT_EQ(a.intersect(b, both), pieces > 0);
        EXPECT_EQ(both.count(), pieces);
        a.subtract(b, a_only);
        b.subtract(a, b_only);
        EXPECT_NEAR(total_area(a_only) + total_area(both), a.area(-1), 1e-7);
        EXPECT_NEAR(total_area(b_only) + total_area(both), b.area(-1), 1e-7);
        Archi_polygon united;
        EXPECT_TRUE(a.unify(b, united));
        // unify hands back one polygon, so a union in several pieces cannot satisfy the area
        // identity and is left out here.
        if (one_union) {
            EXPECT_NEAR(united.area(-1), a.area(-1) + b.area(-1) - total_area(both), 1e-7);
        }

        std::vector<Archi_point> centres;
        std::vector<double> radii;
        source_circles({&a, &b}, centres, radii);
        // expect_arcs_on skips straight edges, so results whose arcs had been flattened into
        // chords would pass it. These counts close that gap, but only where a source has an arc at
        // all.
        if (!centres.empty()) {
            EXPECT_GT(total_arcs(a_only) + total_arcs(b_only) + total_arcs(both), 0) << "arcs survive";
            EXPECT_GT(united.arc_count(), 0) << "arcs survive the union";
        }
        for (const Archi_poly_collection* results : {&both, &a_only, &b_only})
            for (int k = 0; k < results->count(); ++k)
                expect_arcs_on(*results->get(k), centres, radii);
        expect_arcs_on(united, centres, radii);
    }
}

TEST_F(BridgeBoolean, CircleCutBySquareKeepsItsArcs) {
    const Archi_polygon disc = circle(0, 0, 2);
    const Archi_polygon box = square(0, 0, 3, 3);
    ASSERT_EQ(disc.arc_count(), 4);

    Archi_poly_collection quarter;
    ASSERT_TRUE(disc.intersect(box, quarter));
    ASSERT_EQ(quarter.count(), 1);
    // The quarter has the corners (0, 0), (2, 0) and (0, 2), and a quarter of the disc's area 4
    // pi.
    EXPECT_EQ(quarter.get(0)->point_count(0), 3);
    EXPECT_EQ(quarter.get(0)->arc_count(), 1);
    EXPECT_NEAR(quarter.get(0)->area(-1), pi, 1e-7);
    EXPECT_NE(quarter.get(0)->index_of(Archi_point(0, 2, 0)), -1) << "the crossing lies exactly on both";

    Archi_poly_collection rest;
    ASSERT_TRUE(disc.subtract(box, rest));
    ASSERT_EQ(rest.count(), 1);
    // Three quarter arcs remain, joined through the centre: (0, 2), (-2, 0), (0, -2), (2, 0) and
    // (0, 0).
    EXPECT_EQ(rest.get(0)->point_count(0), 5);
    EXPECT_EQ(rest.get(0)->arc_count(), 3);
    EXPECT_NEAR(rest.get(0)->area(-1), 3 * pi, 1e-7);

    Archi_polygon united;
    ASSERT_TRUE(disc.unify(box, united));
    // Four disc points and the box corners (3, 0), (3, 3) and (0, 3) make 7; the area is 4 pi + 9
    // - pi.
    EXPECT_EQ(united.point_count(0), 7);
    EXPECT_EQ(united.arc_count(), 3);
    EXPECT_NEAR(united.area(-1), 3 * pi + 9, 1e-7);
}

TEST_F(BridgeBoolean, OutputIsEmptiedFirst) {
    // The collection starts with an unrelated square, so a count of 0 after a failed call shows
    // that the old content was cleared.
    Archi_poly_collection out(square(10, 10, 11, 11));
    EXPECT_FALSE(square(0, 0, 1, 1).intersect(square(2, 2, 3, 3), out));
    EXPECT_EQ(out.count(), 0);
    out.add(square(10, 10, 11, 11), -1);
    EXPECT_TRUE(square(0, 0, 2, 2).subtract(square(1, 1, 3, 3), out));
    ASSERT_EQ(out.count(), 1);
    EXPECT_NEAR(out.get(0)->area(-1), 3.0, 1e-9);
}

TEST_F(BridgeBoolean, TooFewVerticesGiveNoResult) {
    const Archi_polygon segment = polygon_of({{0, 0}, {5, 5}});
    const Archi_polygon box = square(0, 0, 4, 4);
    Archi_poly_collection out(box);
    EXPECT_FALSE(segment.intersect(box, out));
    EXPECT_EQ(out.count(), 0);
    out.add(box, -1);
    // Subtracting an empty polygon does not return the box: it reports false and leaves the output
    // empty.
    EXPECT_FALSE(box.subtract(Archi_polygon(), out));
    EXPECT_EQ(out.count(), 0);

    // A union with nothing is the other polygon; of nothing with nothing there is none.
    Archi_polygon united;
    EXPECT_TRUE(segment.unify(box, united));
    EXPECT_NEAR(united.area(-1), 16.0, 1e-9);
    Archi_polygon kept = polygon_of({{0, 0}, {1, 0}, {2, 0}, {2, 2}});
    EXPECT_FALSE(segment.unify(Archi_polygon(), kept));
    EXPECT_EQ(kept.point_count(0), 3) << "unchanged but for its collinear vertex";
}

TEST_F(BridgeBoolean, UnionOfDisjointPolygonsKeepsTheFirstPiece) {
    Archi_polygon united;
    EXPECT_TRUE(square(0, 0, 1, 1).unify(square(5, 5, 7, 7), united));
    // Either square may come back, but not their sum of 5.
    const double area = united.area(-1);
    EXPECT_TRUE(area == 1.0 || area == 4.0) << area;
}

TEST_F(BridgeBoolean, OperandMayBeTheOutput) {
    Archi_polygon p = square(0, 0, 2, 2);
    // The overlap is 1, so the area is 4 + 4 - 1 = 7. Writing to the output before both operands
    // were read would spoil this.
    ASSERT_TRUE(p.unify(square(1, 1, 3, 3), p));
    EXPECT_NEAR(p.area(-1), 7.0, 1e-9);
    EXPECT_EQ(p.point_count(0), 8);
}

} // namespace
