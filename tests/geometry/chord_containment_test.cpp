// The one-pass chord containment against the vertex-visibility rule it stands in for: a point is inside
// the straight-chord polygon when it sees some vertex from within that vertex's corner.
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "geometry/line.h"
#include "geometry/polygon.h"

#include "test_shapes.h"

using namespace Archi_frame;

namespace {

// Turns the exception for a pair of points that gives no line into NaN, so the caller can skip
// that vertex instead of failing the test.
double angle_or_nan(const Archi_point& from, const Archi_point& to) {
    try {
        return Archi_line_eq(from, to).angle();
    } catch (const Geometry_err&) {
        return std::nan("");
    }
}

// Walks the vertices and accepts p at the first one whose corner opens towards p and whose line of
// sight crosses no other chord. The copy is needed because the corner test below assumes one
// winding.
bool sees_a_vertex(const Archi_polygon& polygon, const Archi_point& p) {
    Archi_polygon clockwise = polygon;
    clockwise.set_orientation(1);
    const int n = clockwise.point_count(0);
    for (int i = n - 1; i >= 0; --i) {
        // i - 1 reaches -1 and i + 1 reaches n, so the loop depends on get_point wrapping round
        // the outline.
        const Archi_point b = clockwise.get_point(i);
        const double alpha = angle_or_nan(b, clockwise.get_point(i - 1));
        const double beta = angle_or_nan(b, clockwise.get_point(i + 1));
        const double gamma = angle_or_nan(b, p);
        if (std::isnan(alpha) || std::isnan(beta) || std::isnan(gamma)) continue;
        // The corner spans the angles from alpha up to beta. When alpha is the larger, the span
        // passes through the zero direction: alpha 5 and beta 1 admit gamma 6 or 0.5 but not 3.
        const bool in_corner =
            alpha <= beta ? (alpha <= gamma && gamma <= beta) : (gamma >= alpha || gamma <= beta);
        if (!in_corner) continue;
        const Archi_geo_line sight(p, b);
        bool hidden = false;
        // Covers the n - 2 chords that do not end at vertex i. With n = 4 and i = 0, j runs from
        // -2 to -1, giving chords 1-2 and 2-3; the two chords at the vertex itself would touch the
        // sight line and hide everything.
        for (int j = i - n + 2; j <= i - 1 && !hidden; ++j)
            hidden = sight.intersects(Archi_geo_line(clockwise.get_point(j - 1), clockwise.get_point(j)));
        if (!hidden) return true;
    }
    return false;
}

TEST(ChordContainment, AgreesWithVertexVisibilityOnStarPolygons) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(3.0, 10.0);
    std::uniform_real_distribution<double> coordinate(-11.0, 11.0);
    for (int shape = 0; shape < 20; ++shape) {
        std::vector<double> angles;
        std::uniform_real_distribution<double> angle(0.0, 2 * geo_pi);
        for (int k = 0; k < 9; ++k)
            angles.push_back(angle(random));
        // Sorting puts the vertices in order of angle round the origin, so only the radii vary
        // freely.
        std::sort(angles.begin(), angles.end());
        Archi_polygon star;
        for (double a : angles) {
            const double r = radius(random);
            star.add_point(Archi_point(r * std::cos(a), r * std::sin(a), 0), -1, false);
        }
        // Either winding.
        if (shape % 2 == 1) star.set_orientation(1);
        for (int probe = 0; probe < 60; ++probe) {
            const Archi_point p(coordinate(random), coordinate(random), 0);
            // Points within 1e-3 of a chord are left out, because rounding could tip the two rules
            // to different answers there.
            bool near_boundary = false;
            for (int i = 0; i < star.point_count(0) && !near_boundary; ++i)
                near_boundary = star.get_chord(i).distance_to(p) < 1e-3;
            if (near_boundary) continue;
            SCOPED_TRACE(testing::Message()
                         << "shape " << shape << " point (" << p.x() << ", " << p.y() << ")");
            EXPECT_EQ(star.chord_contains(p), sees_a_vertex(star, p));
        }
    }
}

} // namespace
