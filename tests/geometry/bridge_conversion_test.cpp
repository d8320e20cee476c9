/*
 * Checks the conversion between polygons and the host's Polygon2DData records in both directions.
 * Forward tests build a polygon, convert it into a record owned by a host_polygon and inspect
 * counts, indices, handle sizes and status bits, often converting back to compare shapes. Backward
 * tests write records by hand, to reach inputs such as repeated vertices or arc records that no
 * vertex takes. Record arrays count from 1 with an extra entry 0, and each contour ends with a
 * copy of its first vertex, while polygon points count from 0 without that copy.
 */
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/geometry/polygon2d.h"
#include "platform/gsroot/gs_exception.h"
#include "platform/gsroot/gs_memory.h"

#include "geometry/numeric.h"
#include "geometry/polygon.h"
#include "geometry/polygon_bridge.h"

#include "bridge_shapes.h"

using namespace Archi_frame;
using geometry_test::bridge_fixture;
using geometry_test::pi;
using geometry_test::polygon_of;
using geometry_test::square;
using geometry_test::with_holes;

namespace {

class BridgeConversion : public bridge_fixture {};

// A record written by hand: vertices (entry 0 first), arc records and contour ends as given.
struct hand_record {
    // Owns the record's handles for the life of this object, so it must outlive any use of the
    // record.
    host_polygon owner;
    hand_record(const std::vector<Geometry::Coord>& v, const std::vector<Geometry::PolyArcRec>& a,
                const std::vector<UInt32>& e) {
        // The counts leave out entry 0, hence the size minus one. Each vector therefore needs at
        // least that entry: an empty one would wrap to a huge unsigned count. EXPECT is used
        // because the ASSERT macros return from the function, which a constructor does not allow.
        EXPECT_EQ(Geometry::InitPolygon2DData(&owner.record(), UInt32(v.size() - 1), v.data(),
                                              UInt32(a.size() - 1), a.data(), UInt32(e.size() - 1), e.data(),
                                              0, nullptr, 0, 0, nullptr),
                  NoError);
    }
};

TEST_F(BridgeConversion, OutlineWithOneArc) {
    // Counter-clockwise, so the host keeps the order; the vertices stand at z = 2.
    Archi_path outline(5, true);
    outline.add_point(Archi_path_point(0, 0, 2, 0), -1, false);
    outline.add_point(Archi_path_point(3, 0, 2, 0.75), -1, false);
    outline.add_point(Archi_path_point(3, 3, 2, 0), -1, false);
    outline.add_point(Archi_path_point(0, 3, 2, 0), -1, false);
    const Archi_polygon p(outline, false);

    host_polygon host;
    ASSERT_TRUE(p.to_polygon2d(host.record()));
    const Geometry::Polygon2DData& r = host.record();
    // Four vertices and the closing copy make 5; with entry 0 the handle holds 6 coordinates.
    EXPECT_EQ(r.nVertices, 5u);
    EXPECT_EQ(r.nContours, 1u);
    ASSERT_EQ(r.nArcs, 1u);
    const Geometry::PolyArcRec arc = Geometry::ArcArray(r)[1];
    // The arc starts at point 1 of the path, which is vertex 2 of the record.
    EXPECT_EQ(arc.begIndex, 2u);
    EXPECT_EQ(arc.endIndex, 3u);
    EXPECT_DOUBLE_EQ(arc.arcAngle, 0.75);
    EXPECT_EQ(Geometry::ContourEndArray(r)[0], 0u);
    EXPECT_EQ(Geometry::ContourEndArray(r)[1], 5u);
    EXPECT_EQ(Geometry::ArcArray(r)[0].begIndex, 0u);
    EXPECT_EQ(Geometry::ArcArray(r)[0].arcAngle, 0.0);
    EXPECT_EQ(Geometry::VertexArray(r)[0].x, 0.0);
    EXPECT_EQ(Geometry::VertexArray(r)[5].y, 0.0) << "the contour is closed";
    // Handles of (V + H + 2) x 16, (A + 1) x 16 and (H + 2) x 4 bytes.
    EXPECT_EQ(BMGetHandleSize(r.vertices), 6 * 16);
    EXPECT_EQ(BMGetHandleSize(r.arcs), 2 * 16);
    EXPECT_EQ(BMGetHandleSize(r.contourEnds), 2 * 4);
    EXPECT_EQ(r.status & Geometry::Polygon2DDataComplete, Geometry::Polygon2DDataComplete);
    EXPECT_EQ(r.status & Geometry::Polygon2DDataBoxStale, 0u);
    // The arc from (3, 0) to (3, 3) bulges past x = 3, yet the box does not include the bulge.
    EXPECT_EQ(r.boundBox.xMax, 3.0) << "the box of the vertices";
    EXPECT_EQ(r.boundBox.yMin, 0.0);

    const Archi_polygon back(r);
    EXPECT_FALSE(back.is_hole());
    ASSERT_EQ(back.point_count(0), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("vertex " + std::to_string(i));
        EXPECT_TRUE(back.get_point(i).equal_2d(p.get_point(i), 9));
        // The record is flat, so the height of 2 given to the outline is lost on the way back.
        EXPECT_EQ(back.get_point(i).z(), 0.0);
        EXPECT_DOUBLE_EQ(back.get_point(i).get_arc_angle(), p.get_point(i).get_arc_angle());
    }
}

TEST_F(BridgeConversion, OutlineWithTwoHoles) {
    const Archi_polygon p = with_holes(
        square(0, 0, 10, 10), {square(1, 1, 2, 2), polygon_of({{5, 5}, {6, 5, -pi / 2}, {6, 6}, {5, 6}})});
    host_polygon host;
    ASSERT_TRUE(p.to_polygon2d(host.record()));
    const Geometry::Polygon2DData& r = host.record();
    EXPECT_EQ(r.nVertices, 15u);
    EXPECT_EQ(r.nContours, 3u);
    const UInt32* ends = Geometry::ContourEndArray(r);
    EXPECT_EQ(ends[0], 0u);
    // An end is the index of a contour's closing vertex: three contours of 4 + 1 vertices end at
    // 5, 10 and 15.
    EXPECT_EQ(ends[1], 5u);
    EXPECT_EQ(ends[2], 10u);
    EXPECT_EQ(ends[3], 15u);
    EXPECT_EQ(r.nArcs, 1u);
    EXPECT_EQ(BMGetHandleSize(r.vertices), (12 + 2 + 2) * 16);
    EXPECT_EQ(BMGetHandleSize(r.arcs), 2 * 16);
    EXPECT_EQ(BMGetHandleSize(r.contourEnds), (2 + 2) * 4);

    // The holes were turned clockwise by the host, which moves the arc to the edge it now starts.
    const Archi_polygon back(r);
    ASSERT_EQ(back.hole_count(), 2);
    EXPECT_TRUE(back.get_hole(1).is_hole());
    // The hole now runs the other way, so points cannot be compared index by index; same_shape
    // accepts either direction and any start.
    EXPECT_TRUE(back.get_hole(2).same_shape(p.get_hole(2)));
    EXPECT_EQ(back.get_hole(2).arc_count(), 1);
    EXPECT_DOUBLE_EQ(back.area(-1), p.area(-1));
}

TEST_F(BridgeConversion, ClockwiseOutlineComesBackTheHostsWay) {
    Archi_polygon clockwise = polygon_of({{0, 0}, {0, 2}, {2, 2, -0.5}, {2, 0}});
    host_polygon host;
    ASSERT_TRUE(clockwise.to_polygon2d(host.record()));
    const Archi_polygon back(host.record());
    EXPECT_EQ(back.compute_orientation(), 2) << "the host runs outlines counter-clockwise";
    EXPECT_TRUE(clockwise.same_shape(back));
    EXPECT_EQ(back.arc_count(), 1);
}

TEST_F(BridgeConversion, RepeatedVerticesAreDropped) {
    // (1, 0) comes back at the sixth decimal and again as the fourth vertex; the hole repeats nothing.
    hand_record r(
        {{0, 0}, {0, 0}, {1, 0}, {1.0000001, 0}, {1, 1}, {1, 0}, {0, 0}, {3, 3}, {4, 3}, {4, 4}, {3, 3}},
        {{0, 0, 0}}, {0, 6, 10});
    const Archi_polygon p(r.owner.record());
    // Entries 3 and 5 count as repeats of entry 2, and entry 6 closes the contour, which leaves
    // (0, 0), (1, 0) and (1, 1).
    EXPECT_EQ(p.point_count(0), 3);
    EXPECT_EQ(p.hole_count(), 1);
    EXPECT_EQ(p.get_hole(1).point_count(0), 3);
}

TEST_F(BridgeConversion, LargeContoursDropRepeatsAsAnOrderedSetDoes) {
    // An outline of thousands of vertices, a small hole, a larger hole, a tiny one: each contour forgets
    // the positions of the one before. Every vertex lands on a coarse lattice so that positions repeat,
    // some only at the sixth decimal, some exactly, and the holes repeat the outline's positions too.
    const std::vector<std::size_t> sizes = {6000, 5, 9000, 3};
    std::vector<Geometry::Coord> v{{0, 0}};
    std::vector<UInt32> ends{0};
    // A fixed seed gives the same vertices on each run; unsigned overflow simply wraps.
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    std::vector<std::vector<std::pair<double, double>>> expected;
    for (const std::size_t n : sizes) {
        const std::size_t first = v.size();
        // A fresh set for each contour, because a position seen in the outline must still be kept
        // in a hole.
        std::set<std::pair<double, double>> seen;
        expected.emplace_back();
        for (std::size_t k = 0; k < n; ++k) {
            // The lattice has 97 x 89 = 8633 positions, so the contour of 9000 vertices is bound
            // to repeat some.
            const double x = double(next() % 97) + ((next() & 1) ? 3e-7 : 0.0);
            const double y = double(next() % 89) - ((next() & 1) ? 2e-7 : 0.0);
            v.push_back({x, y});
            // The set compares rounded positions, but the expected list stores the first
            // occurrence unrounded. The exact comparisons below thus also require that the
            // conversion does not round what it keeps.
            if (seen.insert({round_to_decimals(x, point_decimals), round_to_decimals(y, point_decimals)})
                    .second)
                expected.back().emplace_back(x, y);
        }
        // The closing copy goes in after the loop, so it never enters the expected list. The first
        // contour fills entries 1 to 6000 and closes at 6001, which becomes its end.
        v.push_back(v[first]);
        ends.push_back(UInt32(v.size() - 1));
    }
    hand_record r(v, {{0, 0, 0}}, ends);
    const Archi_polygon p(r.owner.record());
    ASSERT_EQ(p.hole_count(), int(sizes.size()) - 1);
    for (std::size_t c = 0; c < sizes.size(); ++c) {
        SCOPED_TRACE(c);
        // Holes count from 1, so contour c is hole c and contour 0 is the outline.
        const Archi_path contour = c == 0 ? p.get_outline() : p.get_hole(int(c)).get_outline();
        ASSERT_EQ(contour.point_count(), int(expected[c].size()));
        // Guards the test's own data: without repeats in the large contours it would prove
        // nothing.
        if (sizes[c] > 1000) {
            EXPECT_LT(expected[c].size(), sizes[c]);
        }
        for (int i = 0; i < contour.point_count(); ++i) {
            ASSERT_EQ(contour.get_point(i).x(), expected[c][std::size_t(i)].first) << i;
            ASSERT_EQ(contour.get_point(i).y(), expected[c][std::size_t(i)].second) << i;
        }
    }
}

TEST_F(BridgeConversion, ArcRecordsFindTheirVertices) {
    // The first record names vertex 3: vertices 1 and 2 pass it by, straight, and vertex 3 takes it. The
    // second names the hole's closing vertex, which is skipped, so no vertex takes it.
    hand_record r({{0, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}, {5, 5}, {6, 5}, {6, 6}, {5, 5}},
                  {{0, 0, 0}, {3, 4, 0.5}, {9, 10, 0.25}}, {0, 5, 9});
    const Archi_polygon p(r.owner.record());
    // Point i of the polygon is vertex i + 1 of the record, so the arc on vertex 3 shows up at
    // point 2.
    EXPECT_EQ(p.get_point(0).get_arc_angle(), 0.0);
    EXPECT_EQ(p.get_point(1).get_arc_angle(), 0.0);
    EXPECT_DOUBLE_EQ(p.get_point(2).get_arc_angle(), 0.5);
    EXPECT_EQ(p.get_hole(1).arc_count(), 0);
}

TEST_F(BridgeConversion, TooFewVerticesConvertNothing) {
    for (const Archi_polygon& p : {Archi_polygon(), polygon_of({{0, 0}, {1, 1}})}) {
        SCOPED_TRACE(p.point_count(0));
        host_polygon host;
        EXPECT_FALSE(p.to_polygon2d(host.record()));
        EXPECT_EQ(host.record().nVertices, 0u);
        EXPECT_EQ(host.record().vertices, nullptr);
        // A record that was never filled, with null handles, must convert back to an empty
        // polygon.
        EXPECT_EQ(Archi_polygon(host.record()).point_count(0), 0);
    }
}

TEST_F(BridgeConversion, EmptyHoleStaysOut) {
    const Archi_polygon p = with_holes(square(0, 0, 4, 4), {Archi_polygon(), square(1, 1, 2, 2)});
    host_polygon host;
    ASSERT_TRUE(p.to_polygon2d(host.record()));
    // Only the outline and the second hole count: 2 contours of 4 + 1 vertices, 10 in all.
    EXPECT_EQ(host.record().nContours, 2u);
    EXPECT_EQ(host.record().nVertices, 10u);
}

TEST_F(BridgeConversion, NoMemoryThrowsAndLeavesNothing) {
    const Archi_polygon p = square(0, 0, 1, 1);
    // Each countdown lets the failure strike at a later allocation, so handles already obtained
    // must be given back.
    for (long countdown = 0; countdown < 3; ++countdown) {
        SCOPED_TRACE("allocation " + std::to_string(countdown));
        host_polygon host;
        GS::SetAllocationFailureCountdown(countdown);
        EXPECT_THROW(p.to_polygon2d(host.record()), GS::OutOfMemoryException);
        // Injection is switched off before the checks, so that nothing after the conversion can
        // fail from it.
        GS::SetAllocationFailureCountdown(-1);
        // Only the vertex handle is looked at here; the fixture's block count catches any other
        // handle left behind.
        EXPECT_EQ(host.record().vertices, nullptr);
    }
}

} // namespace
