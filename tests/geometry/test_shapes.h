// Small builders and checks shared by the geometry tests.
#pragma once

#include <initializer_list>
#include <ostream>

#include <gtest/gtest.h>

#include "geometry/path.h"
#include "geometry/point.h"
#include "geometry/polygon.h"

namespace Archi_frame {

// Readable failure messages.
inline void PrintTo(const Archi_point& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ", " << p.z() << ')';
}

} // namespace Archi_frame

namespace geometry_test {

// Aggregate with a default for arc, so a corner can be written as {x, y} and gets arc 0.
struct vertex {
    double x;
    double y;
    double arc = 0.0;
};

// Adds the vertices in list order, all at z 0. An empty list gives a path with no points added.
inline Archi_frame::Archi_path path_of(std::initializer_list<vertex> vertices, bool closed) {
    Archi_frame::Archi_path path(5, closed);
    for (const vertex& v : vertices)
        path.add_point(Archi_frame::Archi_path_point(v.x, v.y, 0.0, v.arc), -1, false);
    return path;
}

// The path is built as closed, so callers list a corner once and don't repeat the first one at the
// end; square passes four vertices.
inline Archi_frame::Archi_polygon polygon_of(std::initializer_list<vertex> vertices) {
    return Archi_frame::Archi_polygon(path_of(vertices, true), false);
}

// The axis-aligned square from (x0, y0) to (x1, y1), counter-clockwise.
inline Archi_frame::Archi_polygon square(double x0, double y0, double x1, double y1) {
    return polygon_of({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

inline void expect_near(const Archi_frame::Archi_point& actual, const Archi_frame::Archi_point& expected,
                        double tolerance = 1e-5) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

} // namespace geometry_test
