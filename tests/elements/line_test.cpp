// Lines, arcs, circles and their elliptic kinds: the class a record's ratio chooses, sizes and centres,
// pens and line types, record texts, the arc made from a description and a line's end as a dimension
// point.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "geometry/point.h"

#include "database/elements/archi_dimension_point.h"
#include "database/elements/element_creators.h"

#include "elements/lines/archi_line.h"

#include "tests/elements/drafting_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

class line_test : public drafting_test {
protected:
    template <typename Record>
    static API_Element record_of(UInt32 type, const std::function<void(Record&)>& fill) {
        API_Element record{};
        record.header.type_code = type;
        Record part{};
        part.header = record.header;
        fill(part);
        std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        return record;
    }
    static std::unique_ptr<Archi_element> made(const API_Element& record) {
        const element_creator creator = element_creators::find(record.header.type_code);
        return std::unique_ptr<Archi_element>(creator != nullptr ? creator(record, &plan(), nullptr)
                                                                 : nullptr);
    }
};

TEST_F(line_test, the_ratio_chooses_the_round_or_the_elliptic_class_by_exact_equality) {
    struct ratio_case {
        const char* caption;
        double ratio;
        bool elliptic;
    };
    const ratio_case cases[] = {
        {"1.0", 1.0, false},
        {"just below 1.0", 0.9999999, true},
        {"the next double below 1.0", std::nextafter(1.0, 0.0), true},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), true},
        {"0", 0.0, true},
    };
    for (const ratio_case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto arc =
            made(record_of<API_ArcType>(api_arc_element, [&](API_ArcType& p) { p.ratio = c.ratio; }));
        const auto circle = made(
            record_of<API_CircleType>(api_circle_element, [&](API_CircleType& p) { p.ratio = c.ratio; }));
        EXPECT_EQ(dynamic_cast<Archi_ellipse_arc*>(arc.get()) != nullptr, c.elliptic);
        EXPECT_EQ(dynamic_cast<Archi_ellipse*>(circle.get()) != nullptr, c.elliptic);
    }
}

TEST_F(line_test, sizes_and_centres_of_every_kind) {
    struct size_case {
        const char* caption;
        API_Element record;
        double length, width;
        Archi_point centre;
    };
    const auto circle = [](double radius, double ratio) {
        return record_of<API_CircleType>(api_circle_element, [=](API_CircleType& p) {
            p.radius = radius;
            p.ratio = ratio;
            p.centre = {1, 2};
        });
    };
    const auto arc = [](double radius, double ratio) {
        return record_of<API_ArcType>(api_arc_element, [=](API_ArcType& p) {
            p.radius = radius;
            p.ratio = ratio;
            p.centre = {3, 4};
            p.value_a = p.value_c = p.value_d = p.value_e = 99.0;
        });
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const size_case cases[] = {
        {"a circle of radius 2", circle(2, 1), 4, 4, {1, 2, 0}},
        {"an ellipse of radius 2, ratio 0.5", circle(2, 0.5), 4, 8, {1, 2, 0}},
        {"an ellipse of ratio 0 answers the circle's width", circle(2, 0), 4, 4, {1, 2, 0}},
        {"an ellipse of a NaN ratio answers the circle's width", circle(2, nan), 4, 4, {1, 2, 0}},
        {"an arc of radius 3, whatever its other values", arc(3, 1), 6, 6, {3, 4, 0}},
        {"an elliptic arc of ratio 0.5", arc(3, 0.5), 6, 12, {3, 4, 0}},
        {"an elliptic arc of ratio 0", arc(3, 0), 6, 6, {3, 4, 0}},
    };
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto e = made(c.record);
        ASSERT_NE(e, nullptr);
        double length = -1, width = -1;
        Archi_point centre(9, 9, 9);
        ASSERT_TRUE(e->length(length));
        ASSERT_TRUE(e->width(width));
        ASSERT_TRUE(e->centre(centre));
        EXPECT_DOUBLE_EQ(length, c.length);
        EXPECT_DOUBLE_EQ(width, c.width);
        EXPECT_TRUE(std::isfinite(width));
        EXPECT_EQ(centre, c.centre);
    }

    Archi_line line(record_of<API_LineType>(api_line_element,
                                            [](API_LineType& p) {
                                                p.begin = {0, 0};
                                                p.end = {3, 4};
                                            }),
                    &plan(), nullptr);
    double length = 0, width = -1;
    ASSERT_TRUE(line.length(length));
    EXPECT_DOUBLE_EQ(length, 5.0);
    EXPECT_FALSE(line.width(width)) << "a line has no width";
    Archi_point centre(0, 0, 7);
    ASSERT_TRUE(line.centre(centre));
    EXPECT_EQ(centre, Archi_point(1.5, 2, 7)) << "the caller's z stays";
}

TEST_F(line_test, pens_and_line_types_by_kind) {
    struct pen_case {
        const char* caption;
        UInt32 type;
        bool second_pen; // field 118 counts
    };
    const pen_case cases[] = {{"line", api_line_element, true},
                              {"arc", api_arc_element, true},
                              {"circle", api_circle_element, false}};
    for (const pen_case& c : cases) {
        SCOPED_TRACE(c.caption);
        API_Element record{};
        record.header.type_code = c.type;
        if (c.type == api_arc_element || c.type == api_circle_element) {
            const double one = 1.0;
            std::memcpy(reinterpret_cast<UInt8*>(&record) + (c.type == api_arc_element ? 216 : 200), &one, 8);
        }
        Int16 seven = 7, two = 2;
        std::memcpy(reinterpret_cast<UInt8*>(&record) + 118, &seven, 2);
        std::memcpy(reinterpret_cast<UInt8*>(&record) + 106, &two, 2);
        const auto e = made(record);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->uses_pen(pen(7)), c.second_pen) << "field 118 alone holds pen 7";
        EXPECT_EQ(e->line_type_index(), 2);
        EXPECT_TRUE(e->uses_line_type(line_type(2)));
        EXPECT_FALSE(e->uses_line_type(line_type(1)));
        e->replace_pen(pen(5));
        EXPECT_TRUE(e->uses_pen(pen(5)));
        EXPECT_EQ(e->uses_pen(pen(7)), false);
        e->replace_line_type(line_type(1));
        EXPECT_EQ(e->line_type_index(), 1);
        EXPECT_TRUE(e->is_modified());
    }

    Archi_line line;
    line.set_pen(pen(3));
    line.set_pen_2(pen(4));
    line.set_line_type(line_type(2));
    EXPECT_EQ(line.kind_part().pen, 3);
    EXPECT_EQ(line.kind_part().pen_2, 4);
    EXPECT_EQ(line.line_type_name(), "Dashed");
    line.replace_pen(pen(7));
    EXPECT_EQ(line.kind_part().pen, 7);
    EXPECT_EQ(line.kind_part().pen_2, 7);
    Archi_arc arc;
    arc.set_pen(pen(1));
    arc.set_pen_2(pen(2));
    arc.set_line_type(line_type(1));
    EXPECT_EQ(arc.kind_part().pen, 1);
    EXPECT_EQ(arc.kind_part().pen_2, 2);
    EXPECT_EQ(arc.kind_part().line_type, 1);
    Archi_circle circle;
    circle.set_pen(pen(6));
    EXPECT_EQ(circle.kind_part().pen, 6);
    EXPECT_EQ(circle.kind_part().ratio, 1.0);
}

TEST_F(line_test, record_texts_of_circles_and_arcs_but_none_of_a_line) {
    Archi_line line;
    line.set_record_text("ignored");
    EXPECT_EQ(line.record_text(), "");
    Archi_circle circle(Archi_point(1, 2, 3), 4.0);
    circle.set_record_text("twenty characters!!!");
    EXPECT_EQ(circle.record_text(), "twenty characte");
    EXPECT_EQ(circle.kind_part().record_text[15], '\0');
    Archi_arc arc;
    arc.set_record_text("arc text");
    EXPECT_EQ(arc.record_text(), "arc text");
    EXPECT_EQ(std::string(arc.kind_part().record_text), "arc text");
}

TEST_F(line_test, a_circles_geometry_setters_leave_it_unmodified) {
    Archi_circle circle(
        record_of<API_CircleType>(api_circle_element, [](API_CircleType& p) { p.ratio = 1.0; }), &plan(),
        nullptr);
    EXPECT_FALSE(circle.is_modified());
    circle.set_radius(2.5);
    circle.set_centre(Archi_point(4, 5, 6));
    EXPECT_FALSE(circle.is_modified());
    EXPECT_DOUBLE_EQ(circle.kind_part().radius, 2.5);
    EXPECT_DOUBLE_EQ(circle.kind_part().centre.y, 5.0);
    Archi_circle at(Archi_point(1, 2, 3), 4.0);
    EXPECT_DOUBLE_EQ(at.kind_part().centre.x, 1.0);
    EXPECT_DOUBLE_EQ(at.kind_part().radius, 4.0);
    EXPECT_DOUBLE_EQ(at.kind_part().ratio, 1.0);
}

TEST_F(line_test, an_arc_made_from_a_description_takes_its_fields_over_the_defaults) {
    API_ArcDescription description{};
    description.line_type = 2;
    description.flag_f = 1;
    description.value_a = 0.1;
    description.centre = {5, 6};
    description.radius = 2;
    description.value_d = 0.4;
    description.value_e = 0.5;
    description.value_c = 0.3;
    description.ratio = 0.75;
    Archi_arc arc(description);
    const API_ArcType& p = arc.kind_part();
    EXPECT_EQ(p.line_type, 2);
    EXPECT_EQ(p.flag_f, 1);
    EXPECT_DOUBLE_EQ(p.value_a, 0.1);
    EXPECT_DOUBLE_EQ(p.centre.x, 5);
    EXPECT_DOUBLE_EQ(p.radius, 2);
    EXPECT_DOUBLE_EQ(p.value_c, 0.3);
    EXPECT_DOUBLE_EQ(p.ratio, 0.75);
    EXPECT_DOUBLE_EQ(p.value_d, 0.4);
    EXPECT_DOUBLE_EQ(p.value_e, 0.5);
    EXPECT_EQ(arc.get_type(), api_arc_element);
}

TEST_F(line_test, a_lines_end_is_a_dimension_point_where_the_host_places_it) {
    host::element_model& e = stored(1, plan_id, line_1);
    e.points = {{1, 2}, {3, 4}};
    auto line = fetched<Archi_line>(line_1, api_line_element);
    Archi_dimension_point point;
    ASSERT_TRUE(line->dimension_point(2, point));
    EXPECT_DOUBLE_EQ(point.position().x, 3.0);
    EXPECT_DOUBLE_EQ(point.second_coordinate_copy().y, 4.0);
    EXPECT_EQ(point.record().base.kind, 19u);
    EXPECT_EQ(point.record().base.end_index, 2);
    EXPECT_EQ(point.record().base.element_index, line->get_index());

    Archi_dimension_point untouched;
    *untouched.flag_268() = 5;
    EXPECT_FALSE(line->dimension_point(0, untouched)) << "the host has no end 0";
    EXPECT_EQ(*untouched.flag_268(), 5);
    EXPECT_EQ(Archi_line::cast(line.get()), line.get());
}

TEST_F(line_test, lines_circles_and_arcs_store_without_memo) {
    auto line = fetched<Archi_line>(line_1, api_line_element);
    API_ElementMemo ignored{};
    ASSERT_TRUE(line->store(nullptr, &ignored)) << "a memo given is not used";
    Archi_circle circle(Archi_point(0, 0, 0), 1.0);
    ASSERT_TRUE(circle.create(&plan()));
    const Int32 first = circle.get_index();
    circle.set_radius(3.0);
    ASSERT_TRUE(circle.store(nullptr, nullptr));
    EXPECT_NE(circle.get_index(), first) << "a circle is made anew";
    std::unique_ptr<Archi_element> read(plan().element_by_guid(circle.get_guid(), api_circle_element));
    double length = 0;
    ASSERT_NE(read, nullptr);
    read->length(length);
    EXPECT_DOUBLE_EQ(length, 6.0);
}

} // namespace
