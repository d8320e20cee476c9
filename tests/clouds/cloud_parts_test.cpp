// The cloud and label parts' parameters: outlines read (the count held to the array's rows) and written
// counter-clockwise into arrays resized first; the cloud test by the part's subtype.
#include "clouds/cloud_parts.h"

#include <memory>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "geometry/polygon.h"

#include "database/library/archi_object.h"

#include "cloud_project.h"

using Archi_frame::Archi_object;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using namespace cloud_project;

namespace {

// Tests the functions that move outlines between polygons and the array parameters of library part
// objects, and the one that tells clouds from other elements. A test describes an element,
// placed() stores it on the floor plan and returns its wrapper, and the function under test then
// works on that wrapper. Outlines go through two parameters that must agree, a count and an array
// with one row per vertex. Cloud outlines use two columns, x and y, while a drawing boundary has a
// third for the arc angle.
class cloud_parts_test : public cloud_project_test {
protected:
    // Stores the element, fetches it by the guid the plan gives back and hands the wrapper to the
    // caller. Ownership moves only when the cast succeeds: otherwise `e` still owns the wrapper
    // and destroys it, and the result is null, which is why callers assert on it first.
    std::unique_ptr<Archi_object> placed(const host::element_model& element) {
        const GS::Guid guid = floor_plan().add(element).guid;
        std::unique_ptr<Archi_frame::Archi_element> e(
            plan().element_by_guid(to_api_guid(guid), api_object_element));
        Archi_object* object = Archi_object::cast(e.get());
        if (object != nullptr) e.release();
        return std::unique_ptr<Archi_object>(object);
    }
    // Each triple is x, y and the arc angle. The angle is set on the vertex just added, the last
    // one of contour 0.
    static Archi_polygon polygon_of(const std::vector<std::array<double, 3>>& vertices) {
        Archi_polygon p;
        for (const auto& [x, y, arc] : vertices) {
            p.add_point(Archi_point(x, y, 0.0), -1, false);
            p.get_point(p.point_count(0) - 1).set_arc_angle(arc);
        }
        return p;
    }
    static std::vector<double> row(Archi_object& object, const char* array, Int32 i, Int32 columns) {
        std::vector<double> values;
        for (Int32 c = 0; c < columns; ++c)
            values.push_back(object.get_real(array, i, c));
        return values;
    }
};

TEST_F(cloud_parts_test, the_count_is_read_truncated_and_held_to_the_rows) {
    const struct {
        const char* caption;
        double count;
        int vertices;
    } cases[] = {{"none", 0, 0},
                 {"below zero", -3, 0},
                 {"fewer than the rows", 3, 3},
                 {"as many", 4, 4},
                 {"more than the rows", 9, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        host::element_model element = cloud(first_cloud, {}, u"R");
        // Each case builds its element from the same number, so the guid is cleared here and
        // placed() goes by the one that add() returns.
        element.guid = GS::Guid();
        // Index 1 is cloudPgonN in the order cloud_parameters() lists them. The array keeps its
        // four default rows, so a count of 9 must yield 4 vertices and a count of -3 none.
        element.parameters->at(1).numbers = {c.count};
        auto object = placed(element);
        ASSERT_NE(object, nullptr);
        // The polygon starts with a stray vertex, so the cases that expect no vertices also prove
        // that old content is dropped.
        Archi_polygon outline = polygon_of({{9, 9, 0}});
        read_cloud_outline(*object, outline);
        ASSERT_EQ(outline.point_count(0), c.vertices);
        for (int i = 0; i < c.vertices; ++i)
            EXPECT_EQ(outline.get_point(i).z(), 0.0);
        if (c.vertices >= 2) {
            EXPECT_EQ(outline.get_point(1), Archi_point(1, 0, 0));
        }
    }
}

// The part has a count of 2 but no cloudPgonXY array. The stray vertex must survive the exception,
// so the reader may clear the polygon only after it has found the parameters.
TEST_F(cloud_parts_test, a_part_without_the_parameters_raises_before_the_polygon_is_touched) {
    placement chair;
    chair.part_id = chair_id;
    host::element_model element = cloud(first_cloud, chair, u"R");
    element.parameters = std::vector<host::parameter_model>{integer("cloudPgonN", 2)};
    auto object = placed(element);
    ASSERT_NE(object, nullptr);
    Archi_polygon outline = polygon_of({{9, 9, 0}});
    EXPECT_THROW(read_cloud_outline(*object, outline), Archi_frame::Archi_except_param);
    EXPECT_EQ(outline.point_count(0), 1);
}

TEST_F(cloud_parts_test, an_outline_is_written_counter_clockwise_into_an_array_of_its_size) {
    auto object = placed(cloud(first_cloud, {}, u"R"));
    ASSERT_NE(object, nullptr);
    // Clockwise, six vertices, with a hole and an arc that are not written.
    Archi_polygon outline = polygon_of({{0, 0, 0}, {0, 2, 0.5}, {1, 3, 0}, {2, 2, 0}, {2, 0, 0}, {1, -1, 0}});
    auto hole = std::make_unique<Archi_polygon>(true);
    for (const auto& [x, y] : {std::pair{0.5, 0.5}, {1.5, 0.5}, {1.5, 1.5}})
        hole->add_point(Archi_point(x, y, 0), -1, false);
    outline.add_hole(std::move(hole));
    write_cloud_outline(*object, outline);
    // The array starts with the four rows of the default outline and has to grow to six. The count
    // must follow it, because the reader takes no more vertices than either of the two allows.
    EXPECT_EQ(object->get_integer("cloudPgonN", 0, 0), 6);
    EXPECT_EQ(object->get_row_count("cloudPgonXY"), 6) << "resized before it was written";
    EXPECT_EQ(object->get_column_count("cloudPgonXY"), 2);
    Archi_polygon back;
    read_cloud_outline(*object, back);
    EXPECT_EQ(back.compute_orientation(), 2) << "counter-clockwise";
    EXPECT_EQ(back.point_count(0), 6);
    EXPECT_EQ(back.hole_count(), 0);
    // The arc of 0.5 given to the second vertex is gone, as two columns leave no room for it.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(back.get_point(i).get_arc_angle(), 0.0);
    // Fewer vertices shrink the array again.
    write_cloud_outline(*object, polygon_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(object->get_row_count("cloudPgonXY"), 3);
    EXPECT_EQ(object->get_integer("cloudPgonN", 0, 0), 3);
}

TEST_F(cloud_parts_test, a_drawing_boundary_keeps_its_arcs_in_the_third_column) {
    std::unique_ptr<Archi_object> label;
    ASSERT_TRUE(find_library_part_object(std::string(revision_label_part_name), label));
    ASSERT_NE(label, nullptr);
    const Archi_polygon boundary = polygon_of({{0, 0, 0}, {4, 0, 0.25}, {4, 3, 0}, {0, 3, 0}});
    write_drawing_boundary(*label, boundary);
    EXPECT_EQ(label->get_integer("dwgPgonN", 0, 0), 4);
    EXPECT_EQ(label->get_row_count("dwgPgon"), 4);
    // Row 1 is the second vertex, with its arc in column 2. The next row checks that a straight
    // edge stores 0 there.
    EXPECT_EQ(row(*label, "dwgPgon", 1, 3), (std::vector<double>{4, 0, 0.25}));
    EXPECT_EQ(row(*label, "dwgPgon", 2, 3), (std::vector<double>{4, 3, 0}));
}

TEST_F(cloud_parts_test, a_part_not_in_the_library_is_not_found) {
    std::unique_ptr<Archi_object> out;
    EXPECT_FALSE(find_library_part_object("no such part", out));
    EXPECT_EQ(out, nullptr);
}

// cloud() gives all three elements the same cloud parameters, the chair included, so the answer
// has to come from the part's ancestry. The variant counts because its parent id is the cloud
// part's id.
TEST_F(cloud_parts_test, clouds_are_objects_of_the_cloud_part_or_its_descendants) {
    const struct {
        const char* caption;
        std::string part;
        bool cloud;
    } cases[] = {{"the cloud part", cloud_id, true},
                 {"a part descending from it", variant_id, true},
                 {"an unrelated part", chair_id, false}};
    UInt32 number = first_cloud;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        placement at;
        at.part_id = c.part;
        auto object = placed(cloud(++number, at, u"R"));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(is_revision_cloud_object(*object), c.cloud);
    }
    host::element_model line = fixture::element(api_line_element, ++number);
    floor_plan().add(line);
    std::unique_ptr<Archi_frame::Archi_element> other(
        plan().element_by_guid(to_api_guid(line.guid), api_line_element));
    ASSERT_NE(other, nullptr);
    // Fetching the wrapper may have called the host itself, so the record is cleared just before
    // the call being measured.
    clear_calls();
    EXPECT_FALSE(is_revision_cloud_object(*other));
    EXPECT_EQ(calls_of("utility_request"), 0u) << "no host call for anything but an object";
}

} // namespace
