/*
 * Checks polygon validity, shape comparison and height changes, mostly through tables of named
 * cases run in a loop. The full validity test looks for crossings within the outline and between
 * outline and holes, while the short one asks only for vertices. The shape tests compare variants
 * of one polygon that has a single arc.
 */
#include <vector>

#include <gtest/gtest.h>

#include "geometry/polygon.h"

#include "bridge_shapes.h"

using namespace Archi_frame;
using geometry_test::bridge_fixture;
using geometry_test::circle;
using geometry_test::polygon_of;
using geometry_test::square;
using geometry_test::with_holes;

namespace {

class BridgeValidity : public bridge_fixture {};

TEST_F(BridgeValidity, FullTest) {
    struct row {
        const char* name;
        Archi_polygon polygon;
        bool valid;
    };
    // Contact is judged by kind: a hole with a vertex at (2, 0) on the outline is invalid, but two
    // holes sharing the edge x = 4 are valid.
    const std::vector<row> rows = {
        {"square", square(0, 0, 4, 4), true},
        {"circle with a hole", with_holes(circle(0, 0, 3), {circle(0, 0, 1)}), true},
        {"bow tie", polygon_of({{0, 0}, {4, 4}, {4, 0}, {0, 4}}), false},
        {"hole across an edge", with_holes(square(0, 0, 4, 4), {square(3, 1, 5, 2)}), false},
        // The outline's closing edge runs from (0, 4) down to (0, 0).
        {"hole across the closing edge", with_holes(square(0, 0, 4, 4), {square(-1, 1, 1, 2)}), false},
        {"hole touching an edge", with_holes(square(0, 0, 4, 4), {polygon_of({{1, 1}, {2, 0}, {2, 1}})}),
         false},
        {"holes overlapping", with_holes(square(0, 0, 10, 10), {square(1, 1, 4, 4), square(3, 3, 6, 6)}),
         false},
        {"holes side by side", with_holes(square(0, 0, 10, 10), {square(1, 1, 4, 4), square(4, 1, 6, 4)}),
         true},
        {"no vertices", Archi_polygon(), true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.polygon.is_valid(true), r.valid);
    }
    EXPECT_TRUE(polygon_of({{0, 0}, {4, 4}, {4, 0}, {0, 4}}).is_valid(false)) << "without full: has vertices";
    // An empty polygon passes the full test above yet fails the short one, so neither result
    // implies the other.
    EXPECT_FALSE(Archi_polygon().is_valid(false));
}

TEST_F(BridgeValidity, SameShape) {
    const Archi_polygon p = polygon_of({{0, 0}, {4, 0, 0.5}, {4, 3}, {0, 3}});
    Archi_polygon turned = p;
    // p runs counter-clockwise, so orientation 1 reverses it and the arc's edge is then run from
    // its other end.
    turned.set_orientation(1);
    Archi_polygon started_later = p;
    started_later.rotate_start(2);
    struct row {
        const char* name;
        Archi_polygon other;
        bool same;
    };
    // The extra vertex (2, 0) lies on a straight edge and leaves the region unchanged, so the
    // comparison is of vertices and not of area covered.
    const std::vector<row> rows = {
        {"itself", p, true},
        {"run the other way", turned, true},
        {"starting elsewhere", started_later, true},
        {"another arc", polygon_of({{0, 0}, {4, 0, 0.25}, {4, 3}, {0, 3}}), false},
        {"a vertex moved", polygon_of({{0, 0}, {4, 0, 0.5}, {4, 3.5}, {0, 3}}), false},
        {"one vertex more", polygon_of({{0, 0}, {2, 0}, {4, 0, 0.5}, {4, 3}, {0, 3}}), false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(p.same_shape(r.other), r.same);
    }
}

TEST_F(BridgeValidity, FlattenAndSetZReachTheHoles) {
    Archi_polygon p = with_holes(square(0, 0, 4, 4), {square(1, 1, 2, 2)});
    // Points of the outline and of the hole are both read, since a change that stopped at the
    // outline would leave the hole at its old height.
    p.set_z(2.5);
    EXPECT_EQ(p.get_point(3).z(), 2.5);
    EXPECT_EQ(p.get_hole(1).get_point(1).z(), 2.5);
    p.flatten();
    EXPECT_EQ(p.get_point(0).z(), 0.0);
    EXPECT_EQ(p.get_hole(1).get_point(2).z(), 0.0);
}

} // namespace
