// Columns and beams: the fill selector, sizes and centres from the record, their gables through the
// host, and new elements from the tool defaults.
#include <memory>

#include "platform/acapi/attribute_types.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/element_memo.h"

#include "geometry/point.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/walls/archi_column.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Builds one column and one beam as raw host records, field by field at their API offsets, and
// checks that the wrapper classes read, store and create such elements. Each call of column() or
// beam() fetches a new wrapper, so a test can compare the object it holds with what the host has
// by then. The gables take a separate path through the memo: they go along with a store, but a
// copied column starts without them and has to read them itself.
constexpr UInt32 column_1 = 81, beam_1 = 82;

class column_beam_test : public element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        host::element_model column = element(api_column_element, column_1);
        // The sign of a fill field carries its kind: 2 is the fill with index 2, while -3 is the
        // composite with index 3.
        host::put_field(column, offsetof(API_ColumnType, fill_1), Int16(2));
        host::put_field(column, offsetof(API_ColumnType, fill_2), Int16(-3));
        host::put_field(column, offsetof(API_ColumnType, width), 0.3);
        host::put_field(column, offsetof(API_ColumnType, length), 0.4);
        host::put_field(column, offsetof(API_ColumnType, height), 2.7);
        host::put_field(column, offsetof(API_ColumnType, position), API_Coord2D{5.0, 6.0});
        // One gable record takes 88 bytes, so this entry holds 176, the size that the store and
        // copy checks look for.
        column.memo[5] = std::vector<UInt8>(88 * 2, 0x11); // two gables
        floor_plan().add(column);
        host::element_model beam = element(api_beam_element, beam_1);
        // The ends are 3 apart in x and 4 in y, which gives a length of exactly 5 and a centre at
        // (2.5, 4).
        host::put_field(beam, offsetof(API_BeamType, begin), API_Coord2D{1.0, 2.0});
        host::put_field(beam, offsetof(API_BeamType, end), API_Coord2D{4.0, 6.0});
        host::put_field(beam, offsetof(API_BeamType, width), 0.2);
        host::put_field(beam, offsetof(API_BeamType, height), 0.5);
        host::put_field(beam, offsetof(API_BeamType, fill), Int16(2));
        floor_plan().add(beam);
    }
    std::unique_ptr<Archi_column> column() { return fetched<Archi_column>(column_1, api_column_element); }
    std::unique_ptr<Archi_beam> beam() { return fetched<Archi_beam>(beam_1, api_beam_element); }
};

TEST_F(column_beam_test, the_selector_chooses_a_columns_fill_and_a_negative_field_a_composite) {
    struct selector_case {
        const char* caption;
        Int32 selector;
        Int16 index;
        UInt32 type;
    };
    // Selector 0 picks fill_1 and the other values tried pick fill_2. The index is listed without
    // its sign, as the attribute lookup needs it.
    const selector_case cases[] = {{"fill 1", 0, 2, api_fill_type_attribute},
                                   {"fill 2", 1, 3, api_composite_attribute},
                                   {"any other selector is fill 2", -5, 3, api_composite_attribute}};
    auto c = column();
    for (const selector_case& s : cases) {
        SCOPED_TRACE(s.caption);
        // Pointers are compared, so fill must return the cached attribute itself and not an equal
        // one.
        EXPECT_EQ(c->fill(s.selector), cached_attribute(s.index, s.type));
        // fill_index keeps the sign of the record, so the composite with index 3 is expected as
        // -3.
        EXPECT_EQ(c->fill_index(s.selector), s.type == api_composite_attribute ? -s.index : s.index);
    }
    auto b = beam();
    EXPECT_EQ(b->fill(0), nullptr) << "a beam reports no fill through the fill slot";
    EXPECT_EQ(b->fill_index(0), 0);
    // The beam does use fill 2, although fill and fill_index report nothing for it; code that asks
    // whether an attribute is in use has to go through uses_fill.
    EXPECT_TRUE(b->uses_fill(*cached_attribute(2, api_fill_type_attribute)));
}

TEST_F(column_beam_test, sizes_and_centres_come_from_the_record) {
    auto c = column();
    double length = 0.0, width = 0.0, height = 0.0;
    EXPECT_TRUE(c->length(length));
    EXPECT_TRUE(c->width(width));
    EXPECT_TRUE(c->height(height));
    EXPECT_DOUBLE_EQ(length, 0.4);
    EXPECT_DOUBLE_EQ(width, 0.3);
    EXPECT_DOUBLE_EQ(height, 2.7);
    // The z of 9 is a marker value: a column overwrites it with 0, and a beam leaves it alone. It
    // is set again before the beam is asked, because the column has changed it.
    Archi_point centre(0, 0, 9);
    EXPECT_TRUE(c->centre(centre));
    EXPECT_EQ(centre, Archi_point(5, 6, 0)) << "a column's centre is at z 0";

    auto b = beam();
    EXPECT_TRUE(b->length(length));
    EXPECT_DOUBLE_EQ(length, 5.0);
    EXPECT_TRUE(b->width(width));
    EXPECT_TRUE(b->height(height));
    EXPECT_DOUBLE_EQ(width, 0.2);
    EXPECT_DOUBLE_EQ(height, 0.5);
    centre = Archi_point(0, 0, 9);
    EXPECT_TRUE(b->centre(centre));
    EXPECT_EQ(centre, Archi_point(2.5, 4, 9)) << "a beam keeps the caller's z";
}

TEST_F(column_beam_test, gables_go_back_with_a_store_and_a_copy_reads_them_again) {
    auto c = column();
    c->set_pen_2(static_cast<const Archi_pen&>(*cached_attribute(4, api_pen_attribute)));
    // No memo is passed in, yet the host must still hold both gables afterwards. The changed pen,
    // read back through a newly fetched column, proves that the store took place.
    ASSERT_TRUE(c->store(nullptr, nullptr));
    EXPECT_EQ(c->gable_records().size(), 2u);
    EXPECT_EQ(stored(1, plan_id, column_1).memo.at(5).size(), 176u);
    EXPECT_EQ(column()->kind_part().pen_2, 4);

    // A copy takes over neither the gables nor the loaded state. write_memo therefore has to read
    // them from the host first, and 176 bytes in the handle show that it did.
    Archi_column copy(*c);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_TRUE(copy.gable_records().empty());
    host_calls::element_memo memo;
    ASSERT_TRUE(copy.write_memo(*memo));
    EXPECT_EQ(BMGetHandleSize(memo->gables), 176) << "read from the copied column's memo";
    memo.dispose();
}

TEST_F(column_beam_test, new_columns_and_beams_take_the_tool_defaults_and_are_created_at_once) {
    host::element_model defaults;
    host::put_field(defaults, offsetof(API_ColumnType, height), 3.1);
    // The defaults must be in place before the column is constructed, because the constructor is
    // what takes them over.
    project().element_defaults[api_column_element] = defaults;
    Archi_column fresh;
    double height = 0.0;
    fresh.height(height);
    EXPECT_DOUBLE_EQ(height, 3.1);
    EXPECT_TRUE(fresh.load_memo()) << "a new column is loaded with no gables";
    // A new column belongs to no database yet, so store fails; create is given the plan and leaves
    // a nonzero index.
    EXPECT_FALSE(fresh.store(nullptr, nullptr)) << "no database";
    ASSERT_TRUE(fresh.create(&plan()));
    EXPECT_NE(fresh.get_index(), 0);

    Archi_beam new_beam;
    new_beam.set_pen_2(static_cast<const Archi_pen&>(*cached_attribute(6, api_pen_attribute)));
    ASSERT_TRUE(new_beam.create(&plan()));
    // The beam is looked up again by its guid, so pen 6 is checked on what the host created. The
    // returned element belongs to the caller.
    std::unique_ptr<Archi_element> made(plan().element_by_guid(new_beam.get_guid(), api_beam_element));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->uses_attribute(cached_attribute(6, api_pen_attribute))) << "pen 2 counts";
}

} // namespace
