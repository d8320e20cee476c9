/*
 * Checks a path vertex: a point that also carries an arc angle and an id. The angle is reduced
 * when the vertex is built, and equality looks at position and angle but not at the id. Operators
 * differ in whether they keep those two extra values.
 */
#include "geometry/path_point.h"

#include <gtest/gtest.h>

#include "test_shapes.h"

using namespace Archi_frame;

namespace {

constexpr double pi = geo_pi;

// Whole turns are dropped and the sign is kept: 7 becomes 0.7168 and -7 becomes -0.7168. A full
// turn leaves 0, which means a straight edge. Both constructors must reduce alike.
TEST(PathPoint, ArcAnglesAreReduced) {
    struct row {
        const char* name;
        double given, stored;
    } rows[] = {
        {"above a turn", 7, 7 - 2 * pi},
        {"below minus a turn", -7, -(7 - 2 * pi)},
        {"exactly a turn is straight", 2 * pi, 0},
        {"inside a turn", 3, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_NEAR(Archi_path_point(Archi_point(1, 2, 3), r.given, 4).get_arc_angle(), r.stored, 1e-12);
        EXPECT_NEAR(Archi_path_point(1, 2, 3, r.given).get_arc_angle(), r.stored, 1e-12);
    }
}

TEST(PathPoint, EqualityRoundsTheAngleAndIgnoresTheId) {
    const Archi_point at(1, 1, 0);
    EXPECT_EQ(Archi_path_point(at, 0.1234561, 1), Archi_path_point(at, 0.1234564, 2));
    EXPECT_NE(Archi_path_point(at, 0.1234564, 1), Archi_path_point(at, 0.1234566, 1));
    EXPECT_NE(Archi_path_point(at, 0.5, 1), Archi_path_point(Archi_point(1, 1.00001, 0), 0.5, 1));
}

TEST(PathPoint, CompoundFormsKeepAngleAndId) {
    const Archi_path_point v(Archi_point(1, 2, 3), 0.5, 7);
    const Archi_path_point plain = v + Archi_point(1, 1, 1);
    // The cast compares positions only; as path points the angle would count too.
    EXPECT_EQ(static_cast<const Archi_point&>(plain), Archi_point(2, 3, 4));
    EXPECT_EQ(plain.get_arc_angle(), 0);
    EXPECT_EQ(plain.get_id(), 0);
    Archi_path_point moved = v;
    moved += Archi_point(1, 1, 1);
    EXPECT_EQ(static_cast<const Archi_point&>(moved), Archi_point(2, 3, 4));
    EXPECT_EQ(moved.get_arc_angle(), 0.5);
    EXPECT_EQ(moved.get_id(), 7);
    moved *= 2.0;
    moved /= 4.0;
    EXPECT_EQ(static_cast<const Archi_point&>(moved), Archi_point(1, 1.5, 2));
    EXPECT_EQ(moved.get_id(), 7);
    // Binary operators yield a vertex without angle or id, even when the rotation moves nothing.
    EXPECT_EQ((v * Archi_matrix::rotation(0)).get_id(), 0);

    Archi_path_point assigned = v;
    // Assigning a bare point replaces the whole vertex, so the old angle and id must not linger.
    assigned = Archi_point(9, 9, 9);
    EXPECT_EQ(assigned.get_arc_angle(), 0);
    EXPECT_EQ(assigned.get_id(), 0);
    assigned = API_Coord2D{1, 2};
    EXPECT_EQ(static_cast<const Archi_point&>(assigned), Archi_point(1, 2, 0));
    Archi_path_point copied = Archi_path_point(Archi_point(), 0, 0);
    copied = v;
    EXPECT_EQ(copied.get_id(), 7);
}

} // namespace
