#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/polygon.h"

#include "bridge_shapes.h"

using namespace Archi_frame;
using geometry_test::bridge_fixture;
using geometry_test::circle;
using geometry_test::expect_arcs_on;
using geometry_test::pi;
using geometry_test::polygon_of;
using geometry_test::square;
using geometry_test::with_holes;

namespace {

class BridgeReshape : public bridge_fixture {};

// Two 2 x 2 squares joined by a bar 0.4 wide.
Archi_polygon dumbbell() {
    return polygon_of({{0, 0},
                       {2, 0},
                       {2, 0.8},
                       {3, 0.8},
                       {3, 0},
                       {5, 0},
                       {5, 2},
                       {3, 2},
                       {3, 1.2},
                       {2, 1.2},
                       {2, 2},
                       {0, 2}});
}

// A half disc of radius 2 on a 4 x 1 base; edge 0 is the arc.
Archi_polygon dome() {
    return polygon_of({{2, 0, pi}, {-2, 0}, {-2, -1}, {2, -1}});
}

TEST_F(BridgeReshape, ResizeContour) {
    struct row {
        const char* name;
        Archi_polygon polygon;
        double distance;
        bool result;
        double area;
        int vertices;
        int arcs;
    };
    const std::vector<row> rows = {
        {"square grown, corners mitred", square(0, 0, 2, 2), 1.0, true, 16.0, 4, 0},
        {"square shrunk", square(0, 0, 2, 2), -0.5, true, 1.0, 4, 0},
        {"shrunk to nothing", square(0, 0, 2, 2), -1.5, false, 0.0, 0, 0},
        {"circle grown stays a circle", circle(1, 1, 1), 0.5, true, pi * 2.25, 4, 4},
        {"holes stay as they were", with_holes(square(0, 0, 4, 4), {square(1, 1, 2, 2)}), 1.0, true, 35.0, 4,
         0},
        {"fewer than three vertices", polygon_of({{0, 0}, {1, 1}}), 1.0, false, 0.0, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Archi_polygon out = square(7, 7, 8, 8);
        EXPECT_EQ(r.polygon.resize_contour(r.distance, out), r.result);
        EXPECT_NEAR(out.area(-1), r.area, 1e-6);
        EXPECT_EQ(out.point_count(0), r.vertices);
        EXPECT_EQ(out.arc_count(), r.arcs);
    }
    Archi_polygon grown;
    ASSERT_TRUE(circle(1, 1, 1).resize_contour(0.5, grown));
    expect_arcs_on(grown, {Archi_point(1, 1, 0)}, {1.5});
}

TEST_F(BridgeReshape, ShrinkAndRegrow) {
    // The bar is narrower than twice the distance: it goes, and the first end comes back whole.
    Archi_polygon out;
    ASSERT_TRUE(dumbbell().shrink_and_regrow(0.25, out));
    EXPECT_NEAR(out.area(-1), 4.0, 1e-6);
    EXPECT_EQ(out.point_count(0), 4);
    // A disc shrinks and grows back onto its own circle.
    ASSERT_TRUE(circle(0, 0, 2).shrink_and_regrow(0.5, out));
    EXPECT_NEAR(out.area(-1), 4 * pi, 1e-5);
    expect_arcs_on(out, {Archi_point(0, 0, 0)}, {2.0});
    // Nothing survives the shrinking: false, and nothing to grow.
    EXPECT_FALSE(square(0, 0, 1, 1).shrink_and_regrow(0.6, out));
    EXPECT_FALSE(out.has_points());
}

TEST_F(BridgeReshape, OffsetEdge) {
    struct row {
        const char* name;
        Archi_polygon polygon;
        int edge;
        double distance;
        double area;
        int arcs;
    };
    const std::vector<row> rows = {
        {"edge moved out", square(0, 0, 4, 2), 1, 1.0, 10.0, 0},
        {"edge moved in", square(0, 0, 4, 2), 1, -1.0, 6.0, 0},
        {"index past the outline wraps", square(0, 0, 4, 2), 5, 1.0, 10.0, 0},
        {"clockwise outline", polygon_of({{0, 0}, {0, 2}, {4, 2}, {4, 0}}), 2, 1.0, 10.0, 0},
        // The top edge of a trapezoid rises by 1 and its slanted neighbours follow their lines.
        {"slanted neighbours", polygon_of({{0, 0}, {4, 0}, {3, 2}, {1, 2}}), 2, 1.0, 7.5, 0},
        // The dome's arc moves out to radius 3 and reaches its old ends by steps.
        {"arc stays concentric", dome(), 0, 1.0, 4.5 * pi + 4.0, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Archi_polygon out;
        ASSERT_TRUE(r.polygon.offset_edge(r.edge, r.distance, out));
        EXPECT_NEAR(out.area(-1), r.area, 1e-6);
        EXPECT_EQ(out.arc_count(), r.arcs);
    }
}

TEST_F(BridgeReshape, OffsetEdgeFailures) {
    // A polygon above the plan is found in plan all the same.
    Archi_polygon raised = square(0, 0, 4, 2);
    raised.set_z(3.0);
    Archi_polygon out;
    ASSERT_TRUE(raised.offset_edge(1, 1.0, out));
    EXPECT_NEAR(out.area(-1), 10.0, 1e-6);

    // The host refuses to move an arc past its centre: false, out untouched.
    const Archi_polygon marker = square(7, 7, 8, 8);
    out = marker;
    EXPECT_FALSE(dome().offset_edge(0, -3.0, out));
    EXPECT_TRUE(out.same_shape(marker));
    // An edge that the record does not have.
    EXPECT_FALSE(polygon_of({{0, 0}, {1, 1}}).offset_edge(0, 1.0, out));
    EXPECT_TRUE(out.same_shape(marker));
}

} // namespace
