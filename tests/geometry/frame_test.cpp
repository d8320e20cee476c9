// Rectangles, matrices and planes: the values that boxes and local frames are made of.
#include <cmath>

#include <gtest/gtest.h>

#include "geometry/matrix.h"
#include "geometry/plane.h"
#include "geometry/rect.h"

#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::expect_near;

namespace {

constexpr double pi = geo_pi;

// The corners are given high first, so containment must not depend on their order. Borders count
// as inside, and coordinates are rounded to 6 decimals before the comparison: 2.0000004 becomes
// 2.000000 and is in, while 2.000001 stays beyond the edge at 2.
TEST(Rect, ContainsRoundsAndIgnoresZ) {
    const Archi_rect box(Archi_point(2, 3, 0), Archi_point(0, 0, 0));
    struct row {
        const char* name;
        Archi_point p;
        bool inside;
    } rows[] = {
        {"interior, z ignored", {1, 1, 9}, true},
        {"corner 1", {2, 3, 0}, true},
        {"corner 2", {0, 0, 0}, true},
        {"just out, rounded in", {2.0000004, 1, 0}, true},
        {"out at 6 decimals", {2.000001, 1, 0}, false},
        {"below", {1, -0.1, 0}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(box.contains(r.p), r.inside);
    }
    // A rectangle is contained when it may touch the border but not pass it: (2, 2) lies on the
    // edge x = 2, and (3, 2) is beyond it.
    EXPECT_TRUE(box.contains(Archi_rect(Archi_point(1, 1, 0), Archi_point(2, 2, 0))));
    EXPECT_FALSE(box.contains(Archi_rect(Archi_point(1, 1, 0), Archi_point(3, 2, 0))));
}

// Extents come from the smaller and larger coordinate on each axis, whichever corner holds them.
// Here x runs 1 to 3, y 1 to 4 and z 2 to 5, so the area is 2 * 3 = 6 and the volume 6 * 3 = 18.
TEST(Rect, AxesAndMeasures) {
    const Archi_rect box(Archi_point(3, 1, 5), Archi_point(1, 4, 2));
    EXPECT_EQ(box.get_min(Archi_axis::x), 1);
    EXPECT_EQ(box.get_max(Archi_axis::y), 4);
    EXPECT_EQ(box.size(Archi_axis::z), 3);
    // An axis value outside x, y and z answers 0 from all three getters instead of reading some
    // other coordinate.
    EXPECT_EQ(box.size(Archi_axis(5)), 0);
    EXPECT_EQ(box.get_min(Archi_axis(5)), 0);
    EXPECT_EQ(box.get_max(Archi_axis(5)), 0);
    EXPECT_EQ(box.area(), 6);
    EXPECT_EQ(box.volume(), 18);
    EXPECT_EQ(box.centre(), Archi_point(2, 2.5, 3.5));
    // The corners stay as given until normalised.
    EXPECT_EQ(box.get_corner1(), Archi_point(3, 1, 5));
    Archi_rect ordered = box;
    ordered.normalise();
    EXPECT_EQ(ordered.get_corner1(), Archi_point(1, 1, 2));
    EXPECT_EQ(ordered.get_corner2(), Archi_point(3, 4, 5));
    // Setting a corner does not reorder the pair, so corner 1 may end up above corner 2 until the
    // next normalise().
    ordered.set_corner1(Archi_point(9, 9, 9));
    EXPECT_EQ(ordered.get_corner1(), Archi_point(9, 9, 9));
    EXPECT_EQ(ordered.get_corner2(), Archi_point(3, 4, 5));
}

// Growing leaves the corners ordered, even if the box or the argument started with them reversed.
// Adding (5, -1, 2) to the unit cube lowers only y and raises x and z, which gives (0, -1, 0) to
// (5, 1, 2).
TEST(Rect, GrowingAndUniting) {
    Archi_rect box(Archi_point(1, 1, 1), Archi_point(0, 0, 0));
    box.add_point(Archi_point(5, -1, 2));
    EXPECT_EQ(box.get_corner1(), Archi_point(0, -1, 0));
    EXPECT_EQ(box.get_corner2(), Archi_point(5, 1, 2));

    Archi_rect a(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    a.unite(Archi_rect(Archi_point(3, 3, 0), Archi_point(2, 2, 0)));
    EXPECT_EQ(a.get_corner1(), Archi_point(0, 0, 0));
    EXPECT_EQ(a.get_corner2(), Archi_point(3, 3, 0));

    Archi_rect b(Archi_point(0, 0, 0), Archi_point(1, 1, 0));
    b.add_rect(Archi_rect(Archi_point(-1, 4, 0), Archi_point(0.5, 0.5, 0)));
    EXPECT_EQ(b.get_corner1(), Archi_point(-1, 0, 0));
    EXPECT_EQ(b.get_corner2(), Archi_point(1, 4, 0));
}

// The box grows to the upright bounds of its turned self. With half sizes 2 and 1, an eighth turn
// needs 2 * cos + 1 * sin = 3 * 0.70711 = 2.12132 each way, and a quarter turn swaps the two half
// sizes.
TEST(Rect, GrowForRotation) {
    struct row {
        const char* name;
        double angle;
        Archi_point low, high;
    } rows[] = {
        {"quarter turn", pi / 2, {-1, -2, 0}, {1, 2, 0}},
        {"eighth turn", pi / 4, {-2.12132, -2.12132, 0}, {2.12132, 2.12132, 0}},
        {"no turn", 0, {-2, -1, 0}, {2, 1, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Archi_rect box(Archi_point(-2, -1, 0), Archi_point(2, 1, 0));
        box.grow_for_rotation(r.angle);
        expect_near(box.get_corner1(), r.low);
        expect_near(box.get_corner2(), r.high);
    }
}

// Multiplying turns the two stored corners and nothing else. A quarter turn takes (x, y) to (y,
// -x), so (2, 1) becomes (1, -2), and corner 1 is no longer the lowest until normalise() sorts
// each axis.
TEST(Rect, TurnedByMatrixKeepsCornerOrderUntilNormalised) {
    Archi_rect box(Archi_point(0, 0, 0), Archi_point(2, 1, 0));
    box *= Archi_matrix::rotation(pi / 2);
    expect_near(box.get_corner2(), Archi_point(1, -2, 0));
    box.normalise();
    expect_near(box.get_corner1(), Archi_point(0, -2, 0));
    expect_near(box.get_corner2(), Archi_point(1, 0, 0));
}

// Points are row vectors multiplied from the left, and a positive angle turns clockwise with y
// pointing up: (1, 0) goes to (0, -1).
TEST(Matrix, RotationsAndProducts) {
    expect_near(Archi_point(1, 0, 0) * Archi_matrix::rotation(pi / 2), Archi_point(0, -1, 0));
    expect_near(Archi_point(1, 0, 0) * Archi_matrix::rotation(-pi / 2), Archi_point(0, 1, 0));
    expect_near(Archi_point(3, 4, 5) * Archi_matrix::rotation(0), Archi_point(3, 4, 5));

    const Archi_matrix sum = Archi_matrix::rotation(0.3) * Archi_matrix::rotation(0.9);
    const Archi_matrix direct = Archi_matrix::rotation(1.2);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(sum.element(i), direct.element(i), 1e-12);
    }
    // Applying a product is applying the right factor first.
    const Archi_matrix scale(2, 0, 0, 0, 2, 0, 0, 0, 2);
    const Archi_matrix drop_z(1, 0, 0, 0, 1, 0, 0, 0, 0);
    expect_near(Archi_point(1, 2, 3) * (scale * drop_z), (Archi_point(1, 2, 3) * drop_z) * scale);

    // Elements are numbered 0 to 8, and an index on either side of that range reads as 0.
    EXPECT_EQ(direct.element(9), 0.0);
    EXPECT_EQ(direct.element(-1), 0.0);
    // A default matrix is all zeros, not the identity, so a product with it wipes out the other
    // factor.
    const Archi_matrix zero = Archi_matrix() * direct;
    const Archi_matrix scaled = direct * 0.0;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(zero.element(i), 0.0);
        EXPECT_EQ(scaled.element(i), 0.0);
    }
}

// The origin is the first point with its coordinate along the given axis set to zero. The normal
// turns the line within the other two axes, (u, v) to (v, -u), while a rise along the axis is kept
// before scaling to unit length: (3, 0, 4) gives (0, -3, 4) / 5 = (0, -0.6, 0.8).
TEST(Plane, FramesThroughPlanLines) {
    struct row {
        const char* name;
        Archi_point p1, p2;
        int axis;
        Archi_point origin, normal;
    } rows[] = {
        {"along +x", {0, 0, 0}, {10, 0, 0}, 2, {0, 0, 0}, {0, -1, 0}},
        {"along +y, high", {1, 1, 5}, {1, 4, 5}, 2, {1, 1, 0}, {1, 0, 0}},
        {"rising line keeps the rise", {0, 0, 0}, {3, 0, 4}, 2, {0, 0, 0}, {0, -0.6, 0.8}},
        {"about x", {7, 0, 0}, {7, 2, 0}, 0, {0, 0, 0}, {0, 0, -1}},
        {"about y", {0, 0, 0}, {2, 0, 0}, 1, {0, 0, 0}, {0, 0, -1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const Archi_plane plane(r.p1, r.p2, r.axis);
        expect_near(plane.origin(), r.origin);
        expect_near(plane.normal(), r.normal);
    }
}

TEST(Plane, PointsGoIntoTheFrameAndBack) {
    const Archi_plane flat(Archi_point(0, 0, 0), Archi_point(10, 0, 0), 2);
    expect_near((Archi_point(5, -3, 2) + flat.origin_shift()) * flat.to_local_matrix(),
                Archi_point(5, -3, 2));

    // Local x follows the line and local y runs against the normal. The shift is the negated
    // origin: (3, 2, 7) becomes (2, 1, 7), then 1 along the line and -2 across it. The way back
    // undoes this in reverse order, matrix first and shift second.
    const Archi_plane plane(Archi_point(1, 1, 5), Archi_point(1, 4, 5), 2);
    const Archi_point local = (Archi_point(3, 2, 7) + plane.origin_shift()) * plane.to_local_matrix();
    expect_near(local, Archi_point(1, -2, 7));
    expect_near(local * plane.to_world_matrix() - plane.origin_shift(), Archi_point(3, 2, 7));
    expect_near(plane.direction(), Archi_point(0, 1, 0));
}

// A normal passed in is stored at its own length, yet the matrix must come out the same as for a
// unit normal, or local coordinates would be scaled by 5.
TEST(Plane, NormalKeptAsGivenAndDegenerateInput) {
    const Archi_plane given(Archi_point(1, 2, 3), Archi_point(0, 5, 0));
    EXPECT_EQ(given.normal(), Archi_point(0, 5, 0));
    const Archi_plane unit(Archi_point(1, 2, 3), Archi_point(0, 1, 0));
    const Archi_point p(4, -2, 1);
    expect_near(p * given.to_local_matrix(), p * unit.to_local_matrix());

    // Coincident points have no normal; the plane keeps a zero one instead of dividing by zero.
    const Archi_plane none(Archi_point(1, 1, 1), Archi_point(1, 1, 1), 2);
    EXPECT_EQ(none.normal(), Archi_point());
    EXPECT_FALSE(std::isnan(none.to_local_matrix().element(0)));
    // Axis 7 names no axis, so neither origin nor normal is derived and both stay zero.
    const Archi_plane bad_axis(Archi_point(1, 1, 1), Archi_point(2, 3, 4), 7);
    EXPECT_EQ(bad_axis.origin(), Archi_point());
    EXPECT_EQ(bad_axis.normal(), Archi_point());
}

} // namespace
