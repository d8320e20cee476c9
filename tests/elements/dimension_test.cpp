// Dimensions: the linear dimension's points read from its memo (held to the handle), written back and
// set, and the pens and fonts of the four kinds.
#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "geometry/point.h"

#include "elements/lines/archi_dimension.h"

#include "host/project/line_shapes.h"

#include "tests/elements/drafting_fixture.h"
#include "tests/elements/stand_in_memo.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Checks that a linear dimension keeps its point list, its memo in the host and its stored point
// count in step, and that pens and fonts are read from and written to the right fields. SetUp
// stores one dimension with the points (0, 0) and (4, 0). A test that needs it fetches a wrapper,
// changes it and, after store, looks at the element the host holds. Points come from the memo on
// first use, so the host's call list is cleared just before a read is counted. Other tests build
// their wrappers or elements on the spot.
constexpr UInt32 measured = 91;

class dimension_test : public drafting_test {
protected:
    void SetUp() override {
        // The base must run first: it rebuilds the whole project, so an element added before it
        // would be lost.
        drafting_test::SetUp();
        host::element_model e = element(api_dimension_element, measured);
        host::put_dimension_points(e, {{0, 0}, {4, 0}});
        // The 6 and the 0.5 belong to the dimension as a whole. add_point copies them into the
        // point it makes, where the tests find them again as word_264 and value_256.
        host::put_field(e, offsetof(API_DimensionType, point_word), Int32(6));
        host::put_field(e, offsetof(API_DimensionType, point_value), 0.5);
        add(e);
    }
    // Each call makes a new wrapper owned by the caller, with its points still unread. The result
    // is null when the registry makes no Archi_dimension for the element.
    std::unique_ptr<Archi_dimension> dimension() {
        return fetched<Archi_dimension>(measured, api_dimension_element);
    }
};

TEST_F(dimension_test, points_are_read_to_the_count_given_and_never_past_the_handle) {
    struct read_case {
        const char* caption;
        std::size_t handle_bytes; // whole records and a tail
        // Kept apart from handle_bytes so that a memo without a handle and a memo with a handle of
        // zero bytes are separate cases.
        bool with_handle;
        Int32 count;
        Int32 expected;
    };
    const read_case cases[] = {
        {"1032 bytes, count 0: every whole record", 1032, true, 0, 3},
        {"1032 bytes, count 2", 1032, true, 2, 2},
        {"1032 bytes, count 5: held to the handle", 1032, true, 5, 3},
        {"a negative count", 1032, true, -4, 0},
        {"1000 bytes: the tail is no record", 1000, true, 0, 2},
        {"no handle, count 4", 0, false, 4, 0},
        {"an empty handle, count 1", 0, true, 1, 0},
    };
    for (const read_case& c : cases) {
        SCOPED_TRACE(c.caption);
        stand_in_memo memo;
        if (c.with_handle) {
            std::vector<UInt8> bytes(c.handle_bytes, 0);
            // Only whole records are marked. A record takes 344 bytes, so 1000 bytes hold two
            // (688) and leave a tail of 312 that stays zero, while 1032 bytes hold exactly three.
            // The mark is the record's place counted from 1, which lets the check below see both
            // order and position.
            for (std::size_t i = 0; i * sizeof(API_DimElem) + sizeof(API_DimElem) <= bytes.size(); ++i)
                bytes[i * sizeof(API_DimElem) + offsetof(API_DimElem, flag_268)] = UInt8(i + 1);
            memo.memo.dimension_points = stand_in_memo::handle_of(bytes);
        }
        Archi_dimension d;
        // A point is already in the list before the read, so an expected count of 0 also proves
        // that read_points replaces the list instead of adding to it.
        d.append_point(Archi_dimension_point());
        // The answer is true even for a missing handle or a negative count; both simply leave the
        // dimension without points.
        EXPECT_TRUE(d.read_points(memo.memo, c.count));
        EXPECT_EQ(d.point_count(), c.expected);
        for (Int32 i = 0; i < d.point_count(); ++i)
            EXPECT_EQ(*Archi_dimension_point(d.point(i)).flag_268(), UInt8(i + 1));
    }
}

TEST_F(dimension_test, a_stored_dimension_reads_its_points_on_first_use_and_writes_them_back) {
    auto d = dimension();
    ASSERT_NE(d, nullptr);
    clear_calls();
    // Asking for a point is what triggers the memo read. The single element_get_memo call counted
    // next shows that fetching the wrapper had not read the points yet.
    EXPECT_DOUBLE_EQ(d->point(1).position().x, 4.0);
    EXPECT_EQ(calls_of("element_get_memo"), 1u);
    EXPECT_EQ(*Archi_dimension_point(d->point(-1)).flag_268(), 0);
    EXPECT_DOUBLE_EQ(d->point(2).position().x, 0.0) << "the shared zero point";

    // The new point goes to the end, so index 2, which gave the zero point a moment ago, is now a
    // real one. The location is written to both coordinates of the record.
    ASSERT_TRUE(d->add_point(Archi_point(5, 7, 0)));
    const Archi_dimension_point& added = d->point(2);
    EXPECT_DOUBLE_EQ(added.position().x, 5.0);
    EXPECT_DOUBLE_EQ(added.position().y, 7.0);
    EXPECT_DOUBLE_EQ(added.second_coordinate_copy().x, 5.0);
    EXPECT_DOUBLE_EQ(added.second_coordinate_copy().y, 7.0);
    EXPECT_EQ(added.record().word_264, 6) << "the dimension's values go with the point";
    EXPECT_DOUBLE_EQ(added.record().value_256, 0.5);

    // store brings the point count in the record and the memo handle up to date together: three
    // points give 3 * 344 = 1032 bytes.
    ASSERT_TRUE(d->store(nullptr, nullptr));
    EXPECT_EQ(d->kind_part().point_count, 3);
    const host::element_model& e = *floor_plan().find(fixture::gs_guid(measured));
    EXPECT_EQ(e.memo.at(10).size(), 1032u);
    EXPECT_EQ(host::get_dimension_points(e).size(), 3u);

    // Removing index 0 moves the other points down, so of three points only 0 and 1 are left and
    // index 2 is refused, as a negative index is.
    EXPECT_TRUE(d->remove_point(0));
    EXPECT_FALSE(d->remove_point(2));
    EXPECT_FALSE(d->remove_point(-1));
    EXPECT_EQ(d->point_count(), 2);
}

TEST_F(dimension_test, set_points_replaces_the_stored_points_even_before_they_were_read) {
    auto d = dimension();
    // The vector type is spelled out because set_points takes vectors of two point types and a
    // bare {} would not tell them apart.
    ASSERT_TRUE(d->set_points(std::vector<Archi_point>{}));
    EXPECT_EQ(d->point_count(), 0);
    // Asked twice because an empty list must count as read. If emptiness were taken for "not read
    // yet", the two stored points would come back here.
    EXPECT_EQ(d->point_count(), 0) << "the stored points do not come back";

    Archi_dimension_point from;
    from.leading_block()->kind = 19;
    *from.get_position() = {1, 2};
    *from.second_coordinate() = {3, 4};
    *from.flag_268() = 9;
    ASSERT_TRUE(d->set_points(std::vector<Archi_dimension_point>{from, from}));
    ASSERT_EQ(d->point_count(), 2);
    EXPECT_EQ(d->point(0).record().base.kind, 19u);
    EXPECT_DOUBLE_EQ(d->point(0).second_coordinate_copy().y, 4.0);
    // Not all of a given point is taken over. The kind and both coordinates are kept, but the flag
    // 9 becomes 0 and word_264 comes from the dimension.
    EXPECT_EQ(d->point(0).record().flag_268, 0);
    EXPECT_EQ(d->point(0).record().word_264, 6);

    Archi_dimension_point self = from;
    // Source and target are the same object here. An assignment that cleared its target before
    // copying would lose the 9.
    self = *&self;
    EXPECT_EQ(self.record().flag_268, 9) << "self-assignment changes nothing";
}

TEST_F(dimension_test, a_new_dimension_without_points_is_not_loaded_and_stores_the_hosts_memo) {
    Archi_dimension d;
    API_ElementMemo memo{};
    // Nothing was read or set, so there is nothing to write, and write_memo says so by answering
    // false.
    EXPECT_FALSE(d.write_memo(memo));
    ASSERT_TRUE(d.create(&plan())) << "an empty memo of a header without memo";
    d.add_point(Archi_point(1, 1, 0));
    ASSERT_TRUE(d.store(nullptr, nullptr));
    EXPECT_EQ(d.kind_part().point_count, 1);
    // The copy is not marked as loaded, yet it still counts the one point, which was stored before
    // the copy was made.
    Archi_dimension copy(d);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(copy.point_count(), 1);
}

TEST_F(dimension_test, each_kind_finds_and_replaces_its_own_pens_and_only_the_linear_one_a_font) {
    struct pens_case {
        const char* caption;
        UInt32 type;
        std::vector<std::size_t> pen_fields;
        bool has_font;
    };
    const pens_case cases[] = {
        {"linear", api_dimension_element, {104, 318, 136}, true},
        {"radial", api_radial_dimension_element, {104, 134, 176}, false},
        {"level", api_level_dimension_element, {104, 160}, false},
        {"angle", api_angle_dimension_element, {104, 134, 176}, false},
    };
    UInt32 number = 100;
    for (const pens_case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each pen field gets an element of its own in which the test sets only that pen to 4.
        // uses_pen therefore has to look at this very field to answer true.
        for (std::size_t field : c.pen_fields) {
            SCOPED_TRACE(field);
            host::element_model e = element(c.type, ++number);
            host::put_field(e, field, Int16(4));
            host::put_field(e, 140, Int16(2)); // the linear dimension's font
            add(e);
            std::unique_ptr<Archi_element> d(plan().element_by_guid(fixture::fixture_guid(number), c.type));
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(d->uses_pen(pen(4)));
            EXPECT_FALSE(d->uses_pen(pen(5)));
            EXPECT_EQ(d->uses_font(font(2)), c.has_font);
            d->replace_pen(pen(6));
            ASSERT_TRUE(d->store(nullptr, nullptr));
            const host::element_model& after = *floor_plan().find(fixture::gs_guid(number));
            // Every pen field of the kind must now hold 6, not just the one that held 4:
            // replace_pen sets them all, whatever was in them.
            for (std::size_t f : c.pen_fields)
                EXPECT_EQ(host::get_field<Int16>(after, f), 6) << "field " << f;
        }
    }
}

TEST_F(dimension_test, the_setters_write_one_field_each) {
    Archi_dimension linear;
    // Each setter gets a different number, so one that wrote into its neighbour's field would be
    // noticed.
    linear.set_pen_1(pen(1));
    linear.set_pen_2(pen(2));
    linear.set_pen_3(pen(3));
    linear.set_font(font(3));
    EXPECT_EQ(linear.kind_part().pen_1, 1);
    EXPECT_EQ(linear.kind_part().pen_2, 2);
    EXPECT_EQ(linear.kind_part().pen_3, 3);
    EXPECT_EQ(linear.kind_part().font, 3);
    linear.replace_font(font(1));
    EXPECT_EQ(linear.kind_part().font, 1);
    Archi_dimension_radial radial;
    radial.set_pen_1(pen(1));
    radial.set_pen_2(pen(2));
    radial.set_pen_3(pen(3));
    EXPECT_EQ(radial.kind_part().pen_1, 1);
    EXPECT_EQ(radial.kind_part().pen_2, 2);
    EXPECT_EQ(radial.kind_part().pen_3, 3);
    Archi_dimension_level level;
    level.set_pen_2(pen(5));
    EXPECT_EQ(level.kind_part().pen_2, 5);
    EXPECT_EQ(level.kind_part().pen_1, 0);
    Archi_dimension_angle angle;
    angle.set_pen_3(pen(7));
    EXPECT_EQ(angle.kind_part().pen_3, 7);
    EXPECT_TRUE(angle.is_modified());
}

} // namespace
