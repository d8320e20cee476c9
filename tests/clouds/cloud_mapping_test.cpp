// The mapping between a drawing's source view and its layout: scaled, turned and moved on; back by the
// drawing's element record alone.
#include <cmath>
#include <cstring>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_kinds.h"

#include "register/storage/module_data_stream.h"

#include "clouds/cloud_drawing.h"

using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;

namespace {

// Checks that a drawing carries model points onto the layout and that its element record alone
// carries them back. placed() builds the drawing and drawing_record() the matching record, so a
// point sent through model_to_layout and then layout_to_model must return to its start. The
// drawing holds one scale where the record holds two factors, whose product must equal it. A
// drawing reads nothing from a version 0 stream, so placed() sets just the fields the mapping
// needs.
cloud_drawing placed(double scale, double angle, double x, double y) {
    module_data_stream none(module_data_stream::reading, 0);
    cloud_drawing d(none);
    d.scale = scale;
    d.angle = angle;
    d.placement = Archi_point(x, y, 0.0);
    return d;
}

// A drawing's element record at (x, y), turned by `angle`, with its two scale factors.
API_Element drawing_record(double x, double y, double angle, double factor_1, double factor_2) {
    API_DrawingType part{};
    part.header.type_code = api_placed_drawing_element;
    part.position_x = x;
    part.position_y = y;
    part.angle = angle;
    part.scale_factor_1 = factor_1;
    part.scale_factor_2 = factor_2;
    API_Element record{};
    // The drawing part is laid over the start of a zeroed generic record. API_Element must be at
    // least as large as API_DrawingType, or the copy would run past its end.
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    return record;
}

void expect_near(const Archi_point& p, double x, double y, const std::string& caption) {
    EXPECT_NEAR(p.x(), x, 1e-12) << caption;
    EXPECT_NEAR(p.y(), y, 1e-12) << caption;
    EXPECT_EQ(p.z(), 0.0) << caption;
}

// In the first case (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (10, 2). Moving
// before turning would end at (0, 12), so the order of steps is pinned too. The second case starts
// at z = 7 and must come out flat.
TEST(cloud_mapping, model_points_onto_the_layout) {
    const double pi = std::numbers::pi;
    const struct {
        const char* caption;
        double scale, angle, px, py;
        double x, y, z;
        double lx, ly;
    } cases[] = {
        {"scale 2, a quarter turn, placed at (10, 0)", 2, pi / 2, 10, 0, 1, 0, 0, 10, 2},
        {"unscaled, unturned: moved only", 1, 0, 3, 4, 1, 1, 7, 4, 5},
        {"a half turn at 1:100", 0.01, pi, 0, 0, 100, 50, 0, -1, -0.5},
    };
    for (const auto& c : cases) {
        const cloud_drawing d = placed(c.scale, c.angle, c.px, c.py);
        Archi_point p(c.x, c.y, c.z);
        d.model_to_layout(p);
        expect_near(p, c.lx, c.ly, c.caption);
    }
}

TEST(cloud_mapping, the_record_of_the_same_drawing_maps_back) {
    const cloud_drawing d = placed(0.5 * 0.1, 0.7, 10, 5);
    const API_Element record = drawing_record(10, 5, 0.7, 0.5, 0.1);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {-3.5, 12.25}}) {
        Archi_point p(x, y, 0.0);
        d.model_to_layout(p);
        cloud_drawing::layout_to_model(record, p);
        expect_near(p, x, y, "(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
}

TEST(cloud_mapping, outlines_map_their_vertices_and_keep_holes_and_arcs) {
    const cloud_drawing d = placed(2, 0, 1, 1);
    Archi_polygon polygon;
    polygon.add_point(Archi_point(0, 0, 0), -1, false);
    polygon.add_point(Archi_point(2, 0, 0), -1, false);
    polygon.add_point(Archi_point(2, 2, 0), -1, false);
    polygon.get_point(1).set_arc_angle(0.5);
    auto hole = std::make_unique<Archi_polygon>(true);
    hole->add_point(Archi_point(0.5, 0.5, 0), -1, false);
    hole->add_point(Archi_point(1, 0.5, 0), -1, false);
    hole->add_point(Archi_point(1, 1, 0), -1, false);
    polygon.add_hole(std::move(hole));
    d.outline_model_to_layout(polygon);
    expect_near(polygon.get_point(2), 5, 5, "the last vertex");
    EXPECT_EQ(polygon.get_point(1).get_arc_angle(), 0.5);
    // A mapped hole would start at (2, 2), since 0.5 * 2 + 1 = 2. The hole just added is reached
    // under 1, while points count from 0.
    EXPECT_EQ(polygon.get_hole(1).get_point(0), Archi_point(0.5, 0.5, 0)) << "holes are not touched";
    cloud_drawing::outline_layout_to_model(drawing_record(1, 1, 0, 2, 1), polygon);
    expect_near(polygon.get_point(2), 2, 2, "back again");
}

} // namespace
