/*
 * Pins down the numeric rules that points follow: rounding to a number of decimals, comparison at
 * a number of decimals, and the vector, polar, projection and axis operations. Rounding and polar
 * conversion also run through rows read from text files, where the test checks the number of rows
 * and the length of each row before it uses the values. Two angle conventions meet here and must
 * not be mixed: polar angles run clockwise, while direction angles run counter-clockwise.
 */
#include "geometry/point.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "geometry/line.h"
#include "geometry/numeric.h"

#include "case_file.h"
#include "test_shapes.h"

using namespace Archi_frame;
using geometry_test::expect_near;
using geometry_test::load_cases;

namespace {

constexpr double pi = geo_pi;

TEST(Rounding, CaseFile) {
    const auto file = load_cases("rounding.txt");
    // A row lost while reading would only make the loop shorter and the test would still pass, so
    // the count the file declares is compared first.
    ASSERT_EQ(file.declared, static_cast<int>(file.cases.size()));
    for (const auto& c : file.cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_EQ(c.values.size(), 3u);
        // A row holds the value, the number of decimals and the expected result, in that order.
        EXPECT_DOUBLE_EQ(round_to_decimals(c.values[0], static_cast<int>(c.values[1])), c.values[2]);
    }
}

TEST(Rounding, ComparisonsAndSign) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN equals nothing here, itself included, so a failed computation cannot pass as a match.
    EXPECT_FALSE(equal_to_decimals(nan, nan, 6));
    EXPECT_FALSE(equal_to_decimals(1.0, nan, 6));
    // At 6 decimals 1.0000004 becomes 1.000000 and matches, while 1.000001 in the next check keeps
    // its last digit and differs.
    EXPECT_TRUE(equal_to_decimals(1.0000004, 1.0, 6));
    EXPECT_FALSE(equal_to_decimals(1.000001, 1.0, 6));
    EXPECT_TRUE(greater_at_decimals(1.00001, 1.0, 5));
    // The larger value has to stay larger after rounding: 1.000001 becomes 1.00000 at 5 decimals,
    // which is a tie.
    EXPECT_FALSE(greater_at_decimals(1.000001, 1.0, 5));
    EXPECT_TRUE(less_at_decimals(1.0, 1.00001, 5));
    // The sign is taken without a tolerance, so even a billionth counts as positive.
    EXPECT_EQ(sign_of(0.000000001), 1);
    EXPECT_EQ(sign_of(-2.0), -1);
    EXPECT_EQ(sign_of(3.5), 1);
}

TEST(AxisAndSide, WrapAndOpposite) {
    Archi_axis a = Archi_axis::z;
    EXPECT_EQ(++a, Archi_axis::x);
    a = Archi_axis::x;
    EXPECT_EQ(a--, Archi_axis::x);
    EXPECT_EQ(a, Archi_axis::z);
    EXPECT_EQ(a++, Archi_axis::z);
    EXPECT_EQ(a, Archi_axis::x);

    // A loop from 3 with the postfix decrement visits z, y, x.
    std::vector<Archi_axis> visited;
    // The condition compares the old axis and then steps down, so the body sees the new one.
    // Starting one past z, the tests on 3, z and y let z, y and x through, and the test on x ends
    // the loop.
    for (Archi_axis axis = Archi_axis(3); axis-- != Archi_axis::x;)
        visited.push_back(axis);
    EXPECT_EQ(visited, (std::vector<Archi_axis>{Archi_axis::z, Archi_axis::y, Archi_axis::x}));

    EXPECT_EQ(opposite_side(side_1), side_2);
    EXPECT_EQ(opposite_side(side_2), side_1);
    EXPECT_EQ(opposite_side(side_none), side_none);
    // A value that is neither of the two sides nor side_none is answered with side_2.
    EXPECT_EQ(opposite_side(Archi_side(7)), side_2);
}

TEST(Point, EqualityRoundsEachCoordinate) {
    // Equality compares rounded coordinates and not their distance. These two are only 0.0000002
    // apart, but one rounds to 0 and the other to 0.000001.
    EXPECT_NE(Archi_point(0, 0, 0.0000004), Archi_point(0, 0, 0.0000006));
    EXPECT_EQ(Archi_point(1.0000001, 2, 3), Archi_point(1, 2, 3));
    EXPECT_TRUE(Archi_point(1, 2, 3).equal_2d(Archi_point(1, 2, 9), 6));
    EXPECT_FALSE(Archi_point(1, 2, 3).equal_2d(Archi_point(1.001, 2, 3), 4));
}

TEST(Point, HostRecordsAndAxes) {
    API_VertexRecord vertex{};
    vertex.x = 1;
    vertex.y = 2;
    vertex.z = 3;
    EXPECT_EQ(Archi_point(vertex), Archi_point(1, 2, 3));
    Archi_point p(7, 8, 9);
    // Assigning a flat coordinate also overwrites the height: the 9 in z becomes 0.
    p = API_Coord2D{4, 5};
    EXPECT_EQ(p, Archi_point(4, 5, 0));
    EXPECT_EQ(Archi_point(API_Coord2D{4, 5}, 6), Archi_point(4, 5, 6));
    const API_Coord3D c = Archi_point(1, 2, 3).to_coord3d();
    EXPECT_EQ(Archi_point(c), Archi_point(1, 2, 3));
    p = Archi_point(1, 2, 3);
    // An axis number past z addresses z, for writing as well as for reading.
    p[Archi_axis(5)] = 10;
    EXPECT_EQ(p.get_coordinate(Archi_axis::z), 10);
    EXPECT_EQ(p[Archi_axis::y], 2);
}

TEST(Point, PolarConversionCaseFile) {
    const auto file = load_cases("polar.txt");
    ASSERT_EQ(file.declared, static_cast<int>(file.cases.size()));
    for (const auto& c : file.cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_EQ(c.values.size(), 6u);
        // The first three numbers of a row are the point, the last three the expected radius,
        // angle and height.
        const Archi_polar polar(Archi_point(c.values[0], c.values[1], c.values[2]));
        EXPECT_NEAR(polar.radius, c.values[3], 1e-9);
        EXPECT_NEAR(polar.angle, c.values[4], 1e-9);
        EXPECT_DOUBLE_EQ(polar.z, c.values[5]);
        // Angles lie in the half-open range from 0 to a full turn, so a full turn itself must come
        // back as 0.
        EXPECT_GE(polar.angle, 0.0);
        EXPECT_LT(polar.angle, 2 * pi);
    }
}

TEST(Point, PolarBackToPointRunsClockwise) {
    // The y part is subtracted: radius 2 at a quarter turn gives y = -2 where the usual
    // counter-clockwise reading would give 2.
    expect_near(Archi_point(Archi_polar(2, pi / 2, 1)), Archi_point(0, -2, 1));
    expect_near(Archi_point(1, 1, 0) + Archi_polar(1, pi, 0), Archi_point(0, 1, 0));
    // Scaling applies to the radius and the height but not to the angle.
    const Archi_polar doubled = Archi_polar(2, 1, 3) * 2;
    EXPECT_EQ(doubled, Archi_polar(4, 1, 6));
    Archi_polar r(1, 2, 3);
    r[1] = 5;
    EXPECT_EQ(r.get_component(1), 5);
    EXPECT_EQ(r.get_component(9), 3);
}

// A sweep whose start is greater than its end passes through 0: from 5.5 to 0.5 it holds 6.0 and
// 0.2 but not 3.0. Both ends belong to the sweep, and an angle of 2.000004 still counts as the end
// 2 because it rounds to 2.00000 at 5 decimals.
TEST(Point, PolarSweepTest) {
    struct row {
        const char* name;
        double from, to, angle;
        bool inside;
    } rows[] = {
        {"wrapping sweep, past 2 pi", 5.5, 0.5, 6.0, true}, {"wrapping sweep, after 0", 5.5, 0.5, 0.2, true},
        {"wrapping sweep, outside", 5.5, 0.5, 3.0, false},  {"plain sweep, first end", 1, 2, 1, true},
        {"plain sweep, last end", 1, 2, 2, true},           {"plain sweep, outside", 1, 2, 2.1, false},
        {"end within 5 decimals", 1, 2, 2.000004, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Archi_polar(1, r.angle, 0).is_between(Archi_polar(1, r.from, 0), Archi_polar(1, r.to, 0)),
                  r.inside);
    }
}

TEST(Point, DirectionAnglesRunCounterClockwise) {
    const Archi_point origin;
    EXPECT_NEAR(origin.direction_angle(Archi_point(0, -1, 0)), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(origin.direction_angle(Archi_point(-1, 0, 0)), pi, 1e-12);
    EXPECT_NEAR(origin.direction_angle(Archi_point(1, 1, 0)), pi / 4, 1e-12);
    EXPECT_EQ(origin.direction_angle(Archi_point(0.0000001, 0, 0)), 0.0);
}

TEST(Point, UnitAndNormalVectors) {
    // A vector that rounds to zero length gives the null vector, since dividing by so small a
    // length would blow up noise into a direction.
    EXPECT_EQ(Archi_point(0.0000001, 0, 0).unit_vector(), Archi_point());
    // The normal is the vector turned a quarter clockwise, (x, y) to (y, -x), and brought to unit
    // length.
    EXPECT_EQ(Archi_point(1, 0, 0).normal_vector(), Archi_point(0, -1, 0));
    // Only x and y enter the length, 5 for 3 and 4, and z is dropped from the result.
    EXPECT_EQ(Archi_point(3, 4, 12).unit_vector_2d(), Archi_point(0.6, 0.8, 0));
    EXPECT_EQ(Archi_point(0, 0, 5).unit_vector_2d(), Archi_point());
    EXPECT_EQ(Archi_point(0, 2, 0).normal_vector_2d(), Archi_point(1, 0, 0));
}

TEST(Point, Projections) {
    // Neither the length nor the sign of the target vector matters, only the line it spans: the
    // next check projects on (0, -5) and still gets (0, 4).
    expect_near(Archi_point(3, 4, 0).project_on(Archi_point(2, 0, 0)), Archi_point(3, 0, 0));
    expect_near(Archi_point(3, 4, 0).project_on(Archi_point(0, -5, 0)), Archi_point(0, 4, 0));
    expect_near(Archi_point(1, 0, 0).project_on(Archi_point(0, 1, 0)), Archi_point());
    // The vector along (1, 1) whose foot on (1, 0) is this vector's tip.
    expect_near(Archi_point(1, 0, 0).project_along(Archi_point(1, 1, 0)), Archi_point(1, 1, 0));
    EXPECT_EQ(Archi_point().project_along(Archi_point(1, 1, 0)), Archi_point());
}

TEST(Point, ParallelAndInterpolation) {
    // Opposite directions count as parallel, and so does a deviation of 0.0004 on a unit length,
    // but not one of 0.01.
    EXPECT_TRUE(Archi_point(1, 1, 0).is_parallel(Archi_point(-2, -2, 0)));
    EXPECT_TRUE(Archi_point(1, 0, 0).is_parallel(Archi_point(1, -0.0004, 0)));
    EXPECT_FALSE(Archi_point(1, 0, 0).is_parallel(Archi_point(1, 0.01, 0)));

    const Archi_point a(0, 0, 2);
    const Archi_point b(4, 0, 6);
    EXPECT_DOUBLE_EQ(a.interpolate_z(a, b), 2);
    EXPECT_DOUBLE_EQ(b.interpolate_z(a, b), 6);
    // Halfway along x the height is 2 + (6 - 2) * 2 / 4 = 4; the z of the point itself is not
    // used.
    EXPECT_DOUBLE_EQ(Archi_point(2, 0, 0).interpolate_z(a, b), 4);
    // With both ends equal there is no length to divide by, and the height of that end is
    // returned.
    EXPECT_DOUBLE_EQ(Archi_point(2, 0, 0).interpolate_z(a, a), 2);
}

TEST(Point, MeasuresAndArithmetic) {
    const Archi_point p(3, 4, 12);
    EXPECT_DOUBLE_EQ(p.length(), 13);
    EXPECT_DOUBLE_EQ(p.length_2d(), 5);
    EXPECT_TRUE(p.is_within_2d(Archi_point(), 5.0001));
    // The limit is exclusive: a point at distance 5 is not within 5.
    EXPECT_FALSE(p.is_within_2d(Archi_point(), 5));
    // The nine numbers are read row by row: x = 1 * 4, y = -1 * 3, and the zero row clears z.
    EXPECT_EQ(p * Archi_matrix(0, 1, 0, -1, 0, 0, 0, 0, 0), Archi_point(4, -3, 0));
    Archi_point q(1.23456789, -1.23456789, 0.5);
    q.round(3);
    EXPECT_EQ(q, Archi_point(1.235, -1.235, 0.5));
}

// A null test must not call a point far out on the negative side null.
TEST(Point, NullTestUsesMagnitudes) {
    EXPECT_TRUE(Archi_point(0.000001, -0.000001, 0).is_null());
    EXPECT_FALSE(Archi_point(-5, -5, -5).is_null());
    EXPECT_FALSE(Archi_point(0, 0, 1).is_null());
    EXPECT_TRUE(Archi_polar(0.000001, 0, 0).is_null());
    EXPECT_FALSE(Archi_polar(0, 0, -3).is_null());
    // The angle counts too, even though a zero radius gives it no direction to describe.
    EXPECT_FALSE(Archi_polar(0, 0.1, 0).is_null());
}

} // namespace

namespace {

// The fast powers of ten must round exactly as 10 raised to the power does.
TEST(Rounding, SameAsThePowerOfTen) {
    const double values[] = {2.4999995, -0.5, 1234.5678, -98.7654321, 1e-7, 0.1 + 0.2};
    // Negative counts round to the left of the decimal point: 1234.5678 at -2 becomes 1200.
    for (int n = -15; n <= 15; ++n)
        for (double v : values) {
            SCOPED_TRACE(testing::Message() << v << " at " << n);
            const double scale = std::pow(10.0, n);
            // The comparison is exact on purpose. The addend slightly above one half lifts values
            // just below a tie, so 2.4999995 at 0 decimals gives 3, and floor sends -0.5 up to 0.
            EXPECT_EQ(round_to_decimals(v, n), std::floor(v * scale + 0.500001) / scale);
        }
}

} // namespace
