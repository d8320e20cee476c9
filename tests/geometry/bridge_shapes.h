// Shapes and checks shared by the tests of the bridge to the host's geometry library and of merging.
#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "geometry/poly_collection.h"
#include "geometry/polygon.h"

#include "case_file.h"
#include "test_shapes.h"

namespace geometry_test {

constexpr double pi = std::numbers::pi;

// A circle of four quarter arcs, counter-clockwise, starting at (cx + r, cy).
inline Archi_frame::Archi_polygon circle(double cx, double cy, double r) {
    return polygon_of(
        {{cx + r, cy, pi / 2}, {cx, cy + r, pi / 2}, {cx - r, cy, pi / 2}, {cx, cy - r, pi / 2}});
}

inline Archi_frame::Archi_polygon with_holes(Archi_frame::Archi_polygon outline,
                                             std::initializer_list<Archi_frame::Archi_polygon> holes) {
    for (const Archi_frame::Archi_polygon& hole : holes)
        outline.add_hole(std::make_unique<Archi_frame::Archi_polygon>(hole));
    return outline;
}

inline double total_area(const Archi_frame::Archi_poly_collection& pieces) {
    double total = 0.0;
    for (int k = 0; k < pieces.count(); ++k)
        total += pieces.get(k)->area(-1);
    return total;
}

inline int total_arcs(const Archi_frame::Archi_poly_collection& pieces) {
    int total = 0;
    for (int k = 0; k < pieces.count(); ++k)
        total += pieces.get(k)->arc_count();
    return total;
}

// Every arc edge of the polygon (holes included) lies on one of the circles.
inline void expect_arcs_on(const Archi_frame::Archi_polygon& p,
                           const std::vector<Archi_frame::Archi_point>& centres,
                           const std::vector<double>& radii) {
    for (int i = 0; i < p.edge_count(true); ++i) {
        const Archi_frame::Archi_edge e = p.get_edge(i, true);
        if (!e.is_arc()) continue;
        bool on_one = false;
        for (std::size_t k = 0; k < centres.size(); ++k)
            on_one = on_one || (e.arc_centre().distance_2d(centres[k]) < 1e-6 &&
                                std::abs(e.radius(true) - radii[k]) < 1e-6);
        EXPECT_TRUE(on_one) << "arc edge " << i << " lies on a source circle";
    }
}

// A polygon read from case values: n, then n triplets (x y arc), then the hole count and each hole the same
// way. `at` moves past what was read; throws std::runtime_error when the values run out.
inline Archi_frame::Archi_polygon read_polygon(const std::vector<double>& values, std::size_t& at) {
    auto next = [&]() {
        if (at >= values.size()) throw std::runtime_error("case values run out");
        return values[at++];
    };
    auto ring = [&]() {
        const int n = int(next());
        Archi_frame::Archi_path path(5, true);
        for (int i = 0; i < n; ++i) {
            const double x = next();
            const double y = next();
            const double arc = next();
            path.add_point(Archi_frame::Archi_path_point(x, y, 0.0, arc), -1, false);
        }
        return Archi_frame::Archi_polygon(path, false);
    };
    Archi_frame::Archi_polygon polygon = ring();
    const int holes = int(next());
    for (int k = 0; k < holes; ++k)
        polygon.add_hole(std::make_unique<Archi_frame::Archi_polygon>(ring()));
    return polygon;
}

// Fails a test that leaves a host handle behind.
class bridge_fixture : public ::testing::Test {
protected:
    void SetUp() override { live_ = BMLiveBlockCount(); }
    void TearDown() override {
        GS::SetAllocationFailureCountdown(-1);
        EXPECT_EQ(BMLiveBlockCount(), live_) << "every host record was released";
    }

private:
    Int64 live_ = 0;
};

} // namespace geometry_test
