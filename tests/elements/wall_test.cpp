// Walls: the geometry derived from the record by location code, the record slots, the copies placed in
// the host, the polygon the host computes and the centre plan's refusals.
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "framework/exceptions.h"

#include "geometry/numeric.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"

#include "elements/archi_kind_element.h"
#include "elements/walls/archi_wall.h"

#include "tests/elements/wall_fixture.h"

using namespace Archi_frame;
using namespace wall_fixture;

namespace {

// Tests walls of two sorts: records built in memory, which the host does not know, and walls
// fetched from the fixture's plan. For the first, a test names just the fields of this shape that
// matter to it, wall_record lays them into a raw element record and record_wall wraps that.
// Geometry that follows from the record is checked on these, while polygons, sections, copies and
// centre plans use stored walls because the host takes part. Tests that add walls to the host
// compare the number of live elements before and after, which shows what a call left behind.
struct wall_shape {
    Int32 code = 0;
    double thickness = 0.3;
    double offset = 0.1;
    double x1 = 4.0, y1 = 0.0;
    UInt32 kind = api_straight_wall;
    double end_offset = 0.0;
    double arc = 0.0;
    Int16 fill = 1;
};

// The start point is not set and so is (0, 0); with the default shape the wall runs along x to (4,
// 0). Both thicknesses are the same, so a test that needs them to differ must change the record
// itself.
API_Element wall_record(const wall_shape& shape) {
    API_Element record{};
    API_WallType part{};
    part.header.type_code = api_wall_element;
    part.geometry_kind = shape.kind;
    part.location_code = shape.code;
    part.thickness = part.end_thickness = shape.thickness;
    part.offset = shape.offset;
    part.end_offset = shape.end_offset;
    part.height = 3.0;
    part.end = {shape.x1, shape.y1};
    part.arc_angle = shape.arc;
    part.fill = shape.fill;
    // The wall part is copied to the beginning of the element record, header included, which is
    // why the type code is set in the part. The cast to void pointer tells the compiler that the
    // raw copy is meant.
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    return record;
}

// The caller owns the wall. No host element stands behind it, so methods that ask the host about
// it find nothing.
std::unique_ptr<Archi_wall> record_wall(const wall_shape& shape) {
    return std::unique_ptr<Archi_wall>(
        Archi_wall::cast(Archi_wall::new_from_record(wall_record(shape), nullptr, nullptr)));
}

class wall_test : public wall_element_test {
protected:
    std::unique_ptr<Archi_wall> stored_wall(UInt32 number) {
        return fetched<Archi_wall>(number, api_wall_element);
    }
};

TEST_F(wall_test, normal_body_direction_and_centre_vector_follow_the_location_code) {
    const struct {
        Int32 code;
        Archi_point body, centre_vector, to_centre;
    } rows[] = {
        {0, {0, 1, 0}, {0, 0.05, 0}, {0, 1, 0}},    {1, {0, -1, 0}, {0, 0, 0}, {0, 1, 0}},
        {2, {0, -1, 0}, {0, -0.05, 0}, {0, -1, 0}}, {3, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}},
        {7, {0, -1, 0}, {0, -0.05, 0}, {0, 1, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.code));
        auto wall = record_wall({.code = row.code});
        // The normal points to the right of the wall's direction, whatever the code.
        EXPECT_EQ(wall->normal(), Archi_point(0, -1, 0));
        EXPECT_EQ(wall->body_direction(), row.body);
        EXPECT_EQ(wall->centre_vector(false), row.centre_vector);
        EXPECT_EQ(wall->normal_to_centre(), row.to_centre);
        // Multiplying by -1 turns zero components into -0.0, and adding zeros brings them back to
        // +0.0.
        EXPECT_EQ(wall->normal_from_centre(), row.to_centre * -1.0 + Archi_point(0, 0, 0)) << "the other way";
    }
}

TEST_F(wall_test, the_core_of_a_wall_without_a_composite_is_the_whole_wall) {
    // A fill index above zero is a plain fill and a negative one names a composite. With fill 4
    // there are no layers to pick a core from, so asking for the core gives the same 0.05 as the
    // whole wall.
    auto filled = record_wall({.code = 0, .fill = 4});
    EXPECT_EQ(filled->centre_vector(true), Archi_point(0, 0.05, 0));
    // Composite 9 is not in the project.
    auto missing = record_wall({.code = 0, .fill = -9});
    try {
        missing->centre_vector(true);
        // Reached only if the call above did not throw.
        ADD_FAILURE() << "no exception";
    } catch (const Archi_missing_attribute& e) {
        EXPECT_NE(e.message().find("Archi_wall::centre_vector"), std::string::npos);
    }
    Archi_geo_line line;
    Archi_edge edge;
    // The missing composite that makes centre_vector throw makes these two return false, so
    // callers of the line and the edge need no handler for it.
    EXPECT_FALSE(missing->centre_line(line, true));
    EXPECT_FALSE(missing->centre_edge(edge, true));
    EXPECT_EQ(missing->centre_vector(false), Archi_point(0, 0.05, 0)) << "the whole wall needs none";
}

TEST_F(wall_test, the_box_takes_the_faces_by_location_code_and_the_end_offset) {
    const struct {
        Int32 code;
        UInt32 kind;
        double y_min, y_max;
    } rows[] = {
        {0, api_straight_wall, -0.2, 0.0}, {1, api_straight_wall, -0.2, 0.2},
        {2, api_straight_wall, 0.0, 0.2},  {3, api_straight_wall, 0.0, 0.2},
        {2, api_trapezoid_wall, 0.0, 0.4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.code) + " kind " + std::to_string(row.kind));
        auto wall = record_wall({.code = row.code, .offset = 0.2, .kind = row.kind, .end_offset = 0.4});
        Archi_rect box;
        ASSERT_TRUE(wall->box(box));
        EXPECT_NEAR(box.get_min(Archi_axis::x), 0.0, 1e-9);
        EXPECT_NEAR(box.get_max(Archi_axis::x), 4.0, 1e-9);
        EXPECT_NEAR(box.get_min(Archi_axis::y), row.y_min, 1e-9);
        EXPECT_NEAR(box.get_max(Archi_axis::y), row.y_max, 1e-9);
        EXPECT_NEAR(box.get_min(Archi_axis::z), 0.0, 1e-9);
        EXPECT_NEAR(box.get_max(Archi_axis::z), 3.0, 1e-9);
    }
}

TEST_F(wall_test, nearness_is_the_widened_wall_rectangle_edges_included) {
    // With 1.0 along and 0.3 across, the points fit a rectangle from -1 to 11 in x and -0.3 to 0.3
    // in y. (11, -0.3) is a corner and still near, while 11.01 is out; the z of 7 plays no part.
    auto wall = record_wall({.x1 = 10.0});
    EXPECT_TRUE(wall->is_near(Archi_point(-0.5, 0.2, 7), 1.0, 0.3));
    EXPECT_FALSE(wall->is_near(Archi_point(5, 0.4, 0), 1.0, 0.3));
    EXPECT_TRUE(wall->is_near(Archi_point(11, -0.3, 0), 1.0, 0.3));
    EXPECT_FALSE(wall->is_near(Archi_point(11.01, 0, 0), 1.0, 0.3));
    // The margins turn with the wall: on a wall running along y, (0.2, 5) is 0.2 across and near,
    // but (5, 0.2) is 5 across and not.
    auto turned = record_wall({.x1 = 0.0, .y1 = 10.0});
    EXPECT_TRUE(turned->is_near(Archi_point(0.2, 5, 0), 1.0, 0.3));
    EXPECT_FALSE(turned->is_near(Archi_point(5, 0.2, 0), 1.0, 0.3));
}

TEST_F(wall_test, a_curved_centre_edge_moves_out_for_code_2_and_in_for_code_0) {
    for (Int32 code : {0, 2}) {
        SCOPED_TRACE(code);
        auto wall = record_wall({.code = code, .arc = std::numbers::pi / 2});
        const Archi_edge reference = wall->reference_edge();
        const Archi_point c = reference.arc_centre();
        // The radius is measured, not given. A chord of 4 and a quarter circle make it about
        // 2.828, so the centre edge has about 2.878 for code 2 and 2.778 for code 0.
        const double r = reference.get_start().distance_2d(c);
        Archi_edge edge;
        ASSERT_TRUE(wall->centre_edge(edge, false));
        const double expected = code == 2 ? r + 0.05 : r - 0.05;
        EXPECT_NEAR(edge.get_start().distance_2d(c), expected, 1e-9);
        EXPECT_NEAR(edge.get_end().distance_2d(c), expected, 1e-9);
        // Both arcs share their centre, so the angle stays the same and the radius alone changes.
        EXPECT_DOUBLE_EQ(edge.get_arc_angle(), reference.get_arc_angle());
    }
    auto straight = record_wall({.code = 0});
    Archi_edge edge;
    ASSERT_TRUE(straight->centre_edge(edge, false));
    EXPECT_EQ(edge.get_start(), Archi_point(0, 0.05, 0));
    EXPECT_EQ(edge.get_end(), Archi_point(4, 0.05, 0));
}

TEST_F(wall_test, record_slots_read_and_write_the_wall_fields) {
    auto wall = record_wall({.x1 = 4.0, .y1 = 2.0, .fill = -3});
    // centre writes x and y and leaves z as the caller had it: the 9 comes back, with the middle
    // of (0, 0) to (4, 2).
    Archi_point centre(5, 5, 9);
    ASSERT_TRUE(wall->centre(centre));
    EXPECT_EQ(centre, Archi_point(2, 1, 9));
    auto diagonal = record_wall({.x1 = 3.0, .y1 = 4.0});
    // If the 7 counted, the length would be about 8.6 and not the 5 of a 3-4-5 triangle.
    diagonal->set_start_point(Archi_point(0, 0, 7));
    double length = 0.0;
    ASSERT_TRUE(diagonal->length(length));
    EXPECT_DOUBLE_EQ(length, 5.0) << "the base level does not count";

    // A composite 3 is needed beside fill 3: the wall's index of -3 must find the composite and
    // not the fill of the same number.
    project().attributes[4].push_back(element_fixture::attribute(3, "Tile"));
    const Archi_attribute* composite_3 = cached_attribute(3, api_composite_attribute);
    const Archi_attribute* fill_3 = cached_attribute(3, api_fill_type_attribute);
    ASSERT_NE(composite_3, nullptr);
    ASSERT_NE(fill_3, nullptr);
    EXPECT_EQ(wall->fill(0), composite_3);
    EXPECT_TRUE(wall->uses_composite(*composite_3));
    EXPECT_FALSE(wall->uses_fill(*fill_3));
    EXPECT_EQ(wall->fill_index(0), -3);

    wall->set_record_text("A wall of twenty chars");
    // Fifteen characters are kept, and the slot at index 15 holds the closing NUL; longer text is
    // cut without an error.
    EXPECT_EQ(wall->record_text(), "A wall of twent");
    EXPECT_EQ(wall->kind_part().record_text[15], '\0');

    const Archi_attribute* pen_7 = cached_attribute(7, api_pen_attribute);
    ASSERT_NE(pen_7, nullptr);
    // One call sets the four pen fields together, so no old pen is left in any of them.
    wall->replace_pen(*pen_7);
    const API_WallType& part = wall->kind_part();
    EXPECT_EQ(part.pen_1, 7);
    EXPECT_EQ(part.pen_2, 7);
    EXPECT_EQ(part.pen_3, 7);
    EXPECT_EQ(part.pen_4, 7);
    EXPECT_TRUE(wall->is_modified());
    EXPECT_TRUE(wall->uses_pen(*pen_7));
}

TEST_F(wall_test, a_trapezoid_wall_is_as_wide_as_its_end) {
    auto wall = record_wall({.kind = api_trapezoid_wall, .end_offset = 0.4});
    // wall_record gives both ends the same thickness, so the part is copied out, changed and
    // copied back. The width must then be the 0.4 of the end and not the 0.2 of the start.
    API_Element record = wall_record({.kind = api_trapezoid_wall});
    API_WallType part;
    std::memcpy(&part, &record, sizeof part);
    part.thickness = 0.2;
    part.end_thickness = 0.4;
    std::memcpy(static_cast<void*>(&record), &part, sizeof part);
    std::unique_ptr<Archi_element> trapezoid(Archi_wall::new_from_record(record, nullptr, nullptr));
    double width = 0.0;
    ASSERT_TRUE(trapezoid->width(width));
    EXPECT_DOUBLE_EQ(width, 0.4);
    EXPECT_DOUBLE_EQ(wall->end_offset(), 0.4);
    // The record holds an end offset of 0.4 here too, but a straight wall answers with its offset
    // of 0.1.
    EXPECT_DOUBLE_EQ(record_wall({.end_offset = 0.4})->end_offset(), 0.1) << "a straight wall's own offset";
}

TEST_F(wall_test, the_host_polygon_gives_the_centre_and_opposite_lines) {
    auto wall = stored_wall(wall_a);
    ASSERT_NE(wall, nullptr);
    std::unique_ptr<Archi_polygon> outline = wall->polygon();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->point_count(0), 4);
    Archi_geo_line line;
    ASSERT_TRUE(wall->centre_line(line, false));
    // This wall has offset 0 and code 0, so its body reaches from y 0 to 0.3: the centre line is
    // at 0.15 and the opposite line at 0.3.
    EXPECT_EQ(line.get_start(), Archi_point(0, 0.15, 0));
    EXPECT_EQ(line.get_end(), Archi_point(4, 0.15, 0));
    ASSERT_TRUE(wall->opposite_line(line));
    EXPECT_EQ(line.get_start(), Archi_point(0, 0.3, 0));
    EXPECT_EQ(line.get_end(), Archi_point(4, 0.3, 0));

    // A wall that is not in the host has no polygon.
    auto loose = record_wall({});
    EXPECT_EQ(loose->polygon(), nullptr);
    EXPECT_FALSE(loose->opposite_line(line));
}

TEST_F(wall_test, sections_cut_the_walls_box) {
    // Off its reference-side face, so that the reference line runs through the body.
    host::put_field(stored(1, element_fixture::plan_id, wall_b), offsetof(API_WallType, offset), 0.1);
    auto wall = stored_wall(wall_b);
    Archi_poly_collection section;
    ASSERT_TRUE(wall->collect_polygons(section));
    ASSERT_EQ(section.count(), 1);
    const Archi_rect extent = section.get(0)->bounding_rect();
    // The section stands upright: its first extent is the wall's length of 4, its second the
    // height of 3.
    EXPECT_NEAR(extent.size(Archi_axis::x), 4.0, 1e-6);
    EXPECT_NEAR(extent.size(Archi_axis::y), 3.0, 1e-6);
}

TEST_F(wall_test, copy_at_places_a_new_wall_at_the_point) {
    // With the plan's openings gone, the copy is about the wall's own record alone.
    floor_plan().elements[api_door_element].clear();
    floor_plan().elements[api_window_element].clear();
    // The old level of 1.0 shows how the point's z is used: the copy ends up at 2.0, so z replaces
    // the level and is not added to it, which would give 3.0.
    host::put_field(stored(1, element_fixture::plan_id, wall_b), offsetof(API_WallType, base_level), 1.0);
    auto wall = stored_wall(wall_b);
    const std::size_t walls = live(api_wall_element);
    std::unique_ptr<Archi_wall> copy = wall->copy_at(Archi_point(10, 10, 2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(live(api_wall_element), walls + 1);
    EXPECT_NE(copy->get_index(), 0);
    EXPECT_FALSE(copy->get_guid() == wall->get_guid());
    const auto part = host::get_field<API_Coord2D>(last_of(api_wall_element), offsetof(API_WallType, start));
    const auto end = host::get_field<API_Coord2D>(last_of(api_wall_element), offsetof(API_WallType, end));
    EXPECT_DOUBLE_EQ(part.x, 10.0);
    EXPECT_DOUBLE_EQ(part.y, 10.0);
    // Start and end move by the same vector: (0, 10) goes to (10, 10), a shift of (10, 0), and so
    // (4, 10) goes to (14, 10).
    EXPECT_DOUBLE_EQ(end.x, 14.0);
    EXPECT_DOUBLE_EQ(end.y, 10.0);
    EXPECT_DOUBLE_EQ(host::get_field<double>(last_of(api_wall_element), offsetof(API_WallType, base_level)),
                     2.0);
}

TEST_F(wall_test, copy_at_asks_the_new_wall_for_its_openings_and_copies_them) {
    auto wall = stored_wall(wall_a);
    // These flags are asserted first because a wall without openings would leave the rest of the
    // test with nothing to show.
    ASSERT_TRUE(wall->has_doors());
    ASSERT_TRUE(wall->has_windows());
    const std::size_t doors = live(api_door_element), windows = live(api_window_element);
    clear_calls();
    std::unique_ptr<Archi_wall> copy = wall->copy_at(Archi_point(0, 20, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_GE(calls_of("element_get_memo"), 1u);
    // The stand-in's new wall holds no opening yet, so its lists are empty.
    EXPECT_EQ(live(api_door_element), doors);
    EXPECT_EQ(live(api_window_element), windows);
    // What copy_at does for each listed opening.
    ASSERT_TRUE(Archi_wall::copy_opening(copy->get_guid(), fixture::fixture_guid(door_1), api_door_element));
    ASSERT_TRUE(
        Archi_wall::copy_opening(copy->get_guid(), fixture::fixture_guid(window_1), api_window_element));
    // The type must be that of an opening; a wall is refused and nothing is added, as the counts
    // below confirm.
    EXPECT_FALSE(Archi_wall::copy_opening(copy->get_guid(), fixture::fixture_guid(wall_b), api_wall_element))
        << "no opening";
    EXPECT_EQ(live(api_door_element), doors + 1);
    EXPECT_EQ(live(api_window_element), windows + 1);
    const API_Guid owner =
        host::get_field<API_Guid>(last_of(api_door_element), offsetof(API_OpeningType, wall_guid));
    // The copied door names the new wall as its owner, not the wall it was copied from.
    EXPECT_TRUE(owner == copy->get_guid());
    // The host now lists them, and deleting the wall deletes them.
    EXPECT_TRUE(copy->remove());
    EXPECT_EQ(live(api_door_element), doors);
    EXPECT_EQ(live(api_window_element), windows);
}

TEST_F(wall_test, a_failed_copy_leaves_the_host_as_it_was) {
    auto wall = stored_wall(wall_a);
    const std::size_t walls = live(api_wall_element), doors = live(api_door_element);
    // The opening lists are refused: the new wall goes again.
    host::state().fail("element_get_memo", APIERR_GENERAL);
    // A null result alone would not show a clean host, so the walls are counted afterwards.
    EXPECT_EQ(wall->copy_at(Archi_point(0, 20, 0)), nullptr);
    // A fault stays in force until cleared, so it must go before the second failure is set up.
    host::state().clear_faults();
    EXPECT_EQ(live(api_wall_element), walls);
    // The record cannot be read back: the new wall and the openings copied into it go again.
    ASSERT_TRUE(wall->load_memo());
    host::state().fail("element_get", APIERR_GENERAL);
    EXPECT_EQ(wall->copy_at(Archi_point(0, 20, 0)), nullptr);
    host::state().clear_faults();
    EXPECT_EQ(live(api_wall_element), walls);
    EXPECT_EQ(live(api_door_element), doors);
}

TEST_F(wall_test, a_duplicate_without_openings_reads_no_opening_flags) {
    auto wall = stored_wall(wall_a);
    const std::size_t doors = live(api_door_element);
    std::unique_ptr<Archi_wall> copy = wall->duplicate(false);
    ASSERT_NE(copy, nullptr);
    // The wrapper's flags are cleared although the host's record of the same wall still has its
    // door flag set, as checked below, so the two differ after this call.
    EXPECT_FALSE(copy->has_doors());
    EXPECT_FALSE(copy->has_windows());
    EXPECT_EQ(live(api_door_element), doors);
    EXPECT_EQ(host::get_field<UInt8>(last_of(api_wall_element), offsetof(API_WallType, door_flag)), 1)
        << "the host keeps what it was created with";
}

TEST_F(wall_test, the_centre_plan_refuses_a_project_without_fills_or_with_one_material) {
    const std::size_t walls = live(api_wall_element);
    // One material is left, one fewer than the centre plan needs; the fills are still there.
    project().attributes[6].resize(1);
    auto wall = stored_wall(wall_b);
    try {
        wall->centre_plan(false);
        ADD_FAILURE() << "no exception";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.message(), "This process requires ArchiCAD to contain at least two material attributes.  "
                               "Error reported by Archi_wall::centre_plan.");
        EXPECT_EQ(e.caption, "");
    }
    // The refusal leaves no temporary wall in the plan.
    EXPECT_EQ(live(api_wall_element), walls);
    // The materials are still down to one, yet the message below is about fills, so fills are
    // checked before materials.
    project().attributes[4].clear();
    // The wall is let go before the environment is dropped and fetched again after it, so no
    // wrapper spans the change.
    wall.reset();
    the_application.drop_environment();
    wall = stored_wall(wall_b);
    try {
        wall->centre_plan(false);
        ADD_FAILURE() << "no exception";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.message(), "This process requires ArchiCAD to contain at least one fill attribute.  "
                               "Error reported by Archi_wall::centre_plan.");
    }
    EXPECT_EQ(live(api_wall_element), walls);
}

TEST_F(wall_test, the_centre_plan_unfolds_the_marked_face_of_a_temporary_wall) {
    auto wall = stored_wall(wall_b);
    const std::size_t walls = live(api_wall_element);
    const Archi_poly_collection plan = wall->centre_plan(false);
    EXPECT_EQ(live(api_wall_element), walls) << "the temporary wall is gone";
    // A single polygon comes back although a wall has several faces: the marked one, 4 long and 3
    // high.
    ASSERT_EQ(plan.count(), 1);
    const Archi_rect extent = plan.get(0)->bounding_rect();
    EXPECT_NEAR(extent.size(Archi_axis::x), 4.0, 1e-6);
    EXPECT_NEAR(extent.size(Archi_axis::y), 3.0, 1e-6);
}

TEST_F(wall_test, a_polygon_wall_measures_its_outline) {
    host::element_model& e = stored(1, element_fixture::plan_id, wall_b);
    // The kind makes the fetch below return an Archi_polygon_wall. The reference line keeps its
    // length of 4, so the 5 measured later can only come from the outline, which runs from (1, 2)
    // to (6, 2.3).
    host::put_field(e, offsetof(API_WallType, geometry_kind), UInt32(api_polygon_wall));
    host::put_polygon(e, offsetof(API_WallType, polygon), {element_fixture::rectangle(1, 2, 6, 2.3)});
    std::unique_ptr<Archi_element> element(
        plan().element_by_guid(fixture::fixture_guid(wall_b), api_wall_element));
    // The pointer only looks at the element, which stays owned by the unique_ptr above.
    auto* wall = dynamic_cast<Archi_polygon_wall*>(element.get());
    ASSERT_NE(wall, nullptr);
    // Cleared before the copy is made, so the single memo call counted below covers the copy and
    // its three measurements: the outline is read once and kept.
    clear_calls();
    Archi_polygon_wall copy(*wall);
    double length = 0.0, width = 0.0;
    Archi_point centre;
    ASSERT_TRUE(copy.length(length));
    ASSERT_TRUE(copy.width(width));
    ASSERT_TRUE(copy.centre(centre));
    EXPECT_DOUBLE_EQ(length, 5.0);
    EXPECT_NEAR(width, 0.3, 1e-12);
    // The middle of the outline: (1 + 6) / 2 = 3.5 and (2 + 2.3) / 2 = 2.15.
    EXPECT_EQ(centre, Archi_point(3.5, 2.15, 0));
    EXPECT_EQ(calls_of("element_get_memo"), 1u) << "the copy read its outline from the host";
    Archi_poly_collection collection;
    EXPECT_TRUE(copy.collect_polygons(collection));
    EXPECT_EQ(collection.count(), 1);

    Archi_polygon_wall empty;
    EXPECT_FALSE(empty.length(length));
    // Without an outline there is no length, but collecting still succeeds; the collection is not
    // emptied first and keeps the polygon added above.
    EXPECT_TRUE(empty.collect_polygons(collection));
    EXPECT_EQ(collection.count(), 1) << "nothing added";
}

} // namespace
