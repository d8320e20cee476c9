// Hatches: the outline read again after a load, the orientation vector, and the signs of the fill
// field.
#include <limits>
#include <memory>

#include "platform/acapi/attribute_types.h"

#include "database/elements/archi_dimension_point.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/groups/archi_elem_cutter.h"
#include "elements/polygons/archi_hatch.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

constexpr UInt32 hatch_1 = 71;

class hatch_test : public element_test {
protected:
    // The base set-up has to run first, since the hatch is added to the floor plan it leaves
    // behind. The outline is a rectangle 3 long and 1 wide from the origin, which is where the
    // lengths, centre and vertices expected below come from.
    void SetUp() override {
        element_test::SetUp();
        host::element_model hatch = element(api_hatch_element, hatch_1);
        host::put_polygon(hatch, offsetof(API_HatchType, polygon), {rectangle(0, 0, 3, 1)});
        floor_plan().add(hatch);
    }
    // Fetches a new wrapper at each call, so a test that changes the stored element calls this
    // again to see the change.
    std::unique_ptr<Archi_hatch> hatch() { return fetched<Archi_hatch>(hatch_1, api_hatch_element); }
};

TEST_F(hatch_test, a_load_reads_the_outline_again_on_next_use) {
    auto h = hatch();
    double length = 0.0;
    ASSERT_TRUE(h->length(length));
    EXPECT_DOUBLE_EQ(length, 3.0);
    // Changes the outline behind the wrapper's back. The wrapper has already read its outline for
    // the first length, so it still answers 3.0.
    host::put_polygon(stored(1, plan_id, hatch_1), offsetof(API_HatchType, polygon), {rectangle(0, 0, 5, 1)});
    ASSERT_TRUE(h->length(length));
    EXPECT_DOUBLE_EQ(length, 3.0) << "kept until a load";
    ASSERT_TRUE(h->load());
    // Cleared after the load, so that the one memo read counted below belongs to length() and
    // shows that the load itself did not leave an outline ready.
    clear_calls();
    ASSERT_TRUE(h->length(length));
    EXPECT_DOUBLE_EQ(length, 5.0);
    EXPECT_EQ(calls_of("element_get_memo"), 1u);

    // With its element marked deleted the load must fail, yet the wrapper stays loaded with what
    // it had.
    stored(1, plan_id, hatch_1).deleted = true;
    EXPECT_FALSE(h->load());
    EXPECT_TRUE(h->is_loaded()) << "a failed load changes nothing";
}

TEST_F(hatch_test, a_stored_hatch_writes_its_outline_back) {
    auto h = hatch();
    h->set_record_text("Tiles");
    ASSERT_TRUE(h->store(nullptr, nullptr));
    // A second wrapper reads what was stored rather than what the first one holds. The centre of
    // the 3 by 1 rectangle is (1.5, 0.5), so the outline came through the store whole.
    auto again = hatch();
    EXPECT_EQ(again->record_text(), "Tiles");
    Archi_point centre;
    ASSERT_TRUE(again->centre(centre));
    EXPECT_EQ(centre, Archi_point(1.5, 0.5, 0));
    const std::unique_ptr<Archi_elem_cutter> cutter(again->new_cutter());
    EXPECT_NE(cutter, nullptr) << "a hatch can be cut";
}

// The vector (a, b) is turned a quarter to the left into (-b, a) and brought to length 1: (0, 2)
// becomes (-2, 0), then (-1, 0). Whatever gives no usable direction falls back to (1, 0, 0).
TEST_F(hatch_test, the_orientation_is_the_stored_vector_turned_and_the_default_without_a_direction) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct orientation_case {
        const char* caption;
        // Zero means no orientation, even with a vector present; 1 and 7 both count as set.
        UInt32 field;
        double a, b;
        Archi_point expected;
    };
    // The square of 1e-200 is below the smallest double and becomes zero, so such a vector has no
    // measurable length although its component is not zero.
    const orientation_case cases[] = {
        {"no orientation", 0, 0.0, 2.0, {1, 0, 0}},
        {"(0, 2) turned", 1, 0.0, 2.0, {-1, 0, 0}},
        {"(3, 0) turned", 7, 3.0, 0.0, {0, 1, 0}},
        {"a zero vector", 1, 0.0, 0.0, {1, 0, 0}},
        {"a vector too short to measure", 1, 1e-200, 0.0, {1, 0, 0}},
        {"not a number", 1, nan, 1.0, {1, 0, 0}},
        {"infinite", 1, inf, 0.0, {1, 0, 0}},
    };
    for (const orientation_case& c : cases) {
        SCOPED_TRACE(c.caption);
        host::element_model& e = stored(1, plan_id, hatch_1);
        host::put_field(e, offsetof(API_HatchType, orientation), c.field);
        host::put_field(e, offsetof(API_HatchType, orientation_a), c.a);
        host::put_field(e, offsetof(API_HatchType, orientation_b), c.b);
        EXPECT_EQ(hatch()->orientation_vector(), c.expected);
    }
}

TEST_F(hatch_test, the_fill_field_names_a_fill_type_and_a_negative_one_a_composite_only_in_use_tests) {
    // One signed field serves two attribute types: 2 is fill type 2, -2 is composite 2, and 0 is
    // neither. fill_index() hands the signed value back as it is, while the name stays empty for a
    // negative one.
    struct sign_case {
        const char* caption;
        Int16 field;
        bool uses_fill_2, uses_composite_2;
        const char* fill_name;
    };
    const sign_case cases[] = {
        {"fill type 2", 2, true, false, "Stone"},
        {"composite 2", -2, false, true, ""},
        {"none", 0, false, false, ""},
    };
    for (const sign_case& c : cases) {
        SCOPED_TRACE(c.caption);
        host::put_field(stored(1, plan_id, hatch_1), offsetof(API_HatchType, fill), c.field);
        auto h = hatch();
        EXPECT_EQ(h->uses_fill(*cached_attribute(2, api_fill_type_attribute)), c.uses_fill_2);
        EXPECT_EQ(h->uses_composite(*cached_attribute(2, api_composite_attribute)), c.uses_composite_2);
        EXPECT_EQ(h->fill_index(0), c.field);
        EXPECT_EQ(h->fill_name(), c.fill_name) << "the fill slot asks for fill types only";
    }
    // The pen replacement must reach pen_4 and leave the line type at 0, although both are
    // attribute indices in the same record.
    auto h = hatch();
    h->replace_pen(*cached_attribute(5, api_pen_attribute));
    EXPECT_EQ(h->kind_part().line_type, 0) << "pens only";
    EXPECT_EQ(h->kind_part().pen_4, 5);
}

} // namespace

namespace {

TEST_F(hatch_test, a_vertex_is_a_dimension_point_on_the_hatch_where_the_host_places_it) {
    auto h = hatch();
    Archi_dimension_point point;
    // Vertices count from 1 here: the first is the origin, so number 2 is the corner (3, 0).
    ASSERT_TRUE(h->dimension_point(2, point));
    EXPECT_EQ(point.record().base.kind, UInt32(api_hatch_element));
    EXPECT_EQ(point.record().base.element_index, h->get_index());
    EXPECT_EQ(point.record().base.end_index, 2);
    EXPECT_DOUBLE_EQ(point.second_coordinate_copy().x, 3.0) << "the outline's second vertex";
    EXPECT_DOUBLE_EQ(point.second_coordinate_copy().y, 0.0);

    // The 5 is a mark: if the refused call wrote to the point at all, this field would be the
    // witness.
    Archi_dimension_point untouched;
    *untouched.flag_268() = 5;
    EXPECT_FALSE(h->dimension_point(0, untouched)) << "the host has no vertex 0";
    EXPECT_EQ(*untouched.flag_268(), 5);
}

} // namespace
