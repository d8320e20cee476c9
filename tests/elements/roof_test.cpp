// Roofs: the plane's heights over plan points, the top of the outline, the roof memo's records, and
// the outline read on first use and written back through the host.
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "platform/acapi/attribute_types.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/element_memo.h"

#include "geometry/line.h"
#include "geometry/poly_collection.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/polygons/archi_roof.h"

#include "tests/elements/element_fixture.h"
#include "tests/elements/stand_in_memo.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// roof_1 gets an outline, a sloped plane and two memo records in SetUp; roof_bare is added with no
// outline, for the cases where there is nothing to measure.
constexpr UInt32 roof_1 = 51, roof_bare = 52;
// The tangent of this angle is 1, so heights on the slope change by exactly the distance from the
// pivot line.
constexpr double quarter = std::numbers::pi / 4.0;

// Every byte of a record carries the same value, so reading one byte anywhere in it tells which
// record it is.
API_RoofMemoRecord roof_record(UInt8 fill) {
    API_RoofMemoRecord record;
    std::memset(record.bytes, fill, sizeof record.bytes);
    return record;
}

// A roof memo on its own.
class records_memo final : public Archi_roof_memo {
public:
    // None of the four overrides calls the host: three answer the inherited loaded flag and
    // write_memo refuses. That lets read_roof run on a hand-built memo with no element behind it.
    bool load_memo() override { return loaded; }
    bool init_memo() override { return loaded; }
    bool reload_memo() override { return loaded; }
    bool write_memo(API_ElementMemo&) override { return false; }
};

// The pivot line lies on y = 0 and ends at (10, 0). The plane stands at 3.0 + 0.2 = 3.2 over that
// line and rises toward negative y, the side where the outline lies.
class roof_test : public element_test {
protected:
    // The base SetUp has to come first, because the floor plan and the project filled here belong
    // to the fixture it prepares.
    void SetUp() override {
        element_test::SetUp();
        host::element_model roof = element(api_roof_element, roof_1);
        host::put_polygon(roof, offsetof(API_RoofType, polygon), {rectangle(0, -4, 10, 0)});
        host::put_field(roof, offsetof(API_RoofType, pivot_end), API_Coord2D{10.0, 0.0});
        host::put_field(roof, offsetof(API_RoofType, slope_angle), quarter);
        host::put_field(roof, offsetof(API_RoofType, pivot_level), 3.0);
        host::put_field(roof, offsetof(API_RoofType, height_offset), 0.2);
        const std::vector<API_RoofMemoRecord> records{roof_record(0xA1), roof_record(0xB2)};
        // Memo part 6 carries the roof records as plain bytes: two records of 16 bytes make the 32
        // copied here.
        roof.memo[6].assign(reinterpret_cast<const UInt8*>(records.data()),
                            reinterpret_cast<const UInt8*>(records.data()) + 32);
        floor_plan().add(roof);
        floor_plan().add(element(api_roof_element, roof_bare));
        // Story 1 lies at 10.0, so a roof placed on it shows at once whether the story's level was
        // added to a height. Story 7, used below, is deliberately absent from the list.
        project().stories = {{0, 0.0, "Ground Floor"}, {1, 10.0, "Attic"}};
    }
    std::unique_ptr<Archi_roof> roof(UInt32 number = roof_1) {
        return fetched<Archi_roof>(number, api_roof_element);
    }
    // The change goes into the host's stored record, not into a wrapper, so it must come before
    // the roof() call that fetches the roof.
    static void set_plane(UInt32 number, UInt8 side, double slope) {
        host::element_model& e = stored(1, plan_id, number);
        host::put_field(e, offsetof(API_RoofType, side_flag), side);
        host::put_field(e, offsetof(API_RoofType, slope_angle), slope);
    }
};

TEST_F(roof_test, the_plane_rises_on_the_side_the_flag_and_the_slopes_sign_choose) {
    struct height_case {
        const char* caption;
        UInt8 side;
        double slope;
        Archi_point uphill;
        // The pivot line runs toward positive x, so (5, -2) lies 2 to its right and (5, 3) lies 3
        // to its left.
        double at_right, at_left; // over (5, -2) and (5, 3)
    };
    // Starting from 3.2 on the pivot line, a rise toward negative y gives 3.2 + 2 = 5.2 at the
    // right point and 3.2 - 3 = 0.2 at the left one. A rise toward positive y gives 3.2 - 2 = 1.2
    // and 3.2 + 3 = 6.2. Side 1 and a negative slope each turn the direction round, so together
    // they cancel out.
    const height_case cases[] = {
        {"side 0, rising", 0, quarter, {0, -1, 0}, 5.2, 0.2},
        {"side 1, rising", 1, quarter, {0, 1, 0}, 1.2, 6.2},
        {"side 0, negative slope", 0, -quarter, {0, 1, 0}, 1.2, 6.2},
        {"side 1, negative slope", 1, -quarter, {0, -1, 0}, 5.2, 0.2},
        {"flat", 0, 0.0, {0, -1, 0}, 3.2, 3.2},
    };
    for (const height_case& c : cases) {
        SCOPED_TRACE(c.caption);
        set_plane(roof_1, c.side, c.slope);
        auto r = roof();
        // The normal depends on the pivot line alone and is the same in all the cases; the flag
        // and the slope's sign only affect the uphill vector.
        EXPECT_EQ(r->pivot_normal(), Archi_point(0, -1, 0));
        EXPECT_EQ(r->uphill_vector(), c.uphill);
        EXPECT_EQ(r->downhill_vector(), c.uphill * -1.0);
        EXPECT_NEAR(r->local_height_at(Archi_point(5, -2, 0)), c.at_right, 1e-9);
        EXPECT_NEAR(r->local_height_at(Archi_point(5, 3, 0)), c.at_left, 1e-9);
        // No case has a slope of 99, so the value compared below must have been written by the
        // call.
        double slope = 99.0;
        EXPECT_TRUE(r->extra_measure(slope));
        EXPECT_DOUBLE_EQ(slope, c.slope);
    }
}

TEST_F(roof_test, the_top_is_the_outlines_point_furthest_uphill_above_the_story) {
    struct top_case {
        const char* caption;
        host::shape_contour outline;
        Int16 story;
        double top;
    };
    // The highest outline point is the one furthest uphill, here toward negative y. The first
    // outline reaches 4 uphill: 10 + 3.2 + 4 = 17.2. The second starts at the pivot line and falls
    // away from it, so its top is 10 + 3.2 = 13.2. An unlisted story adds nothing: 3.2 + 4 = 7.2.
    const top_case cases[] = {
        {"outline on the rising side", rectangle(0, -4, 10, 0), 1, 17.2},
        {"outline on the falling side", rectangle(0, 0, 10, 4), 1, 13.2},
        {"a story the host does not list", rectangle(0, -4, 10, 0), 7, 7.2},
    };
    for (const top_case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Outline and story are changed in the host's model before the fetch, since the wrapper
        // takes its record when it is fetched.
        host::element_model& e = stored(1, plan_id, roof_1);
        host::put_polygon(e, offsetof(API_RoofType, polygon), {c.outline});
        e.story_index = c.story;
        auto r = roof();
        bool has_outline = false;
        EXPECT_NEAR(r->top_height(&has_outline), c.top, 1e-9);
        EXPECT_TRUE(has_outline);
    }
    // The loop's last case left the stored roof on story 7, so height_at has no story level to add
    // and must agree with the local height.
    auto r = roof();
    EXPECT_NEAR(r->height_at(Archi_point(5, 3, 0)), r->local_height_at(Archi_point(5, 3, 0)), 1e-12)
        << "story 7 is not listed";
}

TEST_F(roof_test, a_roof_without_outline_answers_the_height_of_its_pivot_line_and_says_so) {
    host::element_model& bare = stored(1, plan_id, roof_bare);
    host::put_field(bare, offsetof(API_RoofType, pivot_level), 2.5);
    host::put_field(bare, offsetof(API_RoofType, slope_angle), quarter);
    bare.story_index = 1;
    auto r = roof(roof_bare);
    // The flag starts as true so that the false expected below can only come from top_height
    // writing it.
    bool has_outline = true;
    // The pivot level of 2.5 plus the story's 10.0 gives 12.5; with no outline to climb to, the
    // slope of the plane does not enter.
    EXPECT_DOUBLE_EQ(r->top_height(&has_outline), 12.5);
    EXPECT_FALSE(has_outline);
    // The flag is optional: without it the height is the same.
    EXPECT_DOUBLE_EQ(r->top_height(), 12.5);
    double length = 7.0;
    Archi_point centre(1, 1, 1);
    EXPECT_FALSE(r->length(length));
    EXPECT_FALSE(r->centre(centre));
    // A failed measurement leaves the caller's variable as it was.
    EXPECT_DOUBLE_EQ(length, 7.0);
    Archi_poly_collection collection;
    // Collecting from a roof with no outline succeeds and adds nothing, unlike length and centre,
    // which report failure.
    EXPECT_TRUE(r->collect_polygons(collection));
    EXPECT_EQ(collection.count(), 0);
    double slope = 0.0;
    EXPECT_TRUE(r->extra_measure(slope)) << "the slope needs no outline";
    EXPECT_DOUBLE_EQ(slope, quarter);

    // A roof that was never fetched has neither level nor story, so its height is 0 and it still
    // reports the missing outline.
    Archi_roof fresh;
    EXPECT_DOUBLE_EQ(fresh.top_height(&has_outline), 0.0);
    EXPECT_FALSE(has_outline);
}

TEST_F(roof_test, the_pivot_line_takes_the_mean_level_without_marking_the_roof) {
    auto r = roof();
    ASSERT_FALSE(r->is_modified());
    // The record keeps one level for the whole pivot line, so ends at 1 and 3 are stored as their
    // mean, 2, and both ends come back at that height.
    r->set_pivot_line(Archi_geo_line(Archi_point(0, 0, 1), Archi_point(10, 0, 3)));
    EXPECT_DOUBLE_EQ(r->kind_part().pivot_level, 2.0);
    // This setter does not raise the modified flag, so a caller cannot rely on is_modified to
    // notice a moved pivot line.
    EXPECT_FALSE(r->is_modified());
    const Archi_geo_line line = r->pivot_line();
    EXPECT_EQ(line.get_start(), Archi_point(0, 0, 2));
    EXPECT_EQ(line.get_end(), Archi_point(10, 0, 2));
}

TEST_F(roof_test, a_memos_roof_handle_gives_its_whole_records_and_a_missing_one_none) {
    struct records_case {
        const char* caption;
        Int32 handle_bytes; // -1: no handle
        std::size_t records;
    };
    // Only whole 16-byte records count: 40 bytes give two and the last 8 are dropped, while 15
    // bytes give none. A missing handle and an empty one both mean no records, not a failed read.
    const records_case cases[] = {
        {"40 bytes", 40, 2}, {"no handle", -1, 0}, {"an empty handle", 0, 0}, {"15 bytes", 15, 0}};
    for (const records_case& c : cases) {
        SCOPED_TRACE(c.caption);
        stand_in_memo memo;
        memo.coordinates({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
        if (c.handle_bytes >= 0) {
            memo.memo.roof_records = BMAllocateHandle(c.handle_bytes, ALLOCATE_CLEAR, 0);
            for (Int32 i = 0; i < c.handle_bytes; ++i)
                (*memo.memo.roof_records)[i] = char(i);
        }
        records_memo roof_memo;
        EXPECT_TRUE(roof_memo.read_roof(summary_of(4, 1, 0), memo.memo));
        // An ASSERT rather than an EXPECT, because the loop below indexes the records up to this
        // count.
        ASSERT_EQ(roof_memo.roof_records().size(), c.records);
        for (std::size_t r = 0; r < c.records; ++r)
            EXPECT_EQ(roof_memo.roof_records()[r].bytes[0], UInt8(r * 16));
    }
    // The records are there but the coordinates are not. The outline decides whether the read
    // succeeds, and on failure the records must not be taken over alone.
    stand_in_memo no_outline;
    no_outline.memo.roof_records = BMAllocateHandle(32, ALLOCATE_CLEAR, 0);
    records_memo roof_memo;
    EXPECT_FALSE(roof_memo.read_roof(summary_of(4, 1, 0), no_outline.memo));
    EXPECT_TRUE(roof_memo.roof_records().empty()) << "no records without an outline";
}

TEST_F(roof_test, a_fetched_roof_reads_outline_and_records_on_first_use_and_stores_them_back) {
    auto r = roof();
    EXPECT_FALSE(r->is_loaded());
    double length = 0.0, width = 0.0;
    // This first measurement loads the memo; the records checked further down arrive in the same
    // read.
    ASSERT_TRUE(r->length(length));
    ASSERT_TRUE(r->width(width));
    EXPECT_DOUBLE_EQ(length, 10.0);
    EXPECT_DOUBLE_EQ(width, 4.0);
    ASSERT_EQ(r->roof_records().size(), 2u);
    // The last byte of the second record shows that the copy reaches the end of the data.
    EXPECT_EQ(r->roof_records()[1].bytes[15], 0xB2);

    r->set_record_text("Main roof");
    ASSERT_TRUE(r->store(nullptr, nullptr));
    const host::element_model& e = stored(1, plan_id, roof_1);
    ASSERT_EQ(e.memo.count(6), 1u);
    EXPECT_EQ(e.memo.at(6).size(), 32u) << "both records went back";
    // Byte 16 is the first byte of the second record, so the order of the records survived the
    // store.
    EXPECT_EQ(e.memo.at(6)[16], 0xB2);
    auto again = roof();
    EXPECT_EQ(again->record_text(), "Main roof");
    Archi_point centre;
    ASSERT_TRUE(again->centre(centre));
    EXPECT_EQ(centre, Archi_point(5, -2, 0));
}

TEST_F(roof_test, a_new_roof_cannot_be_written_until_it_is_given_a_loaded_one) {
    Archi_roof fresh;
    // There is no host element to read a memo from, and create depends on a loaded memo, so it
    // fails as well.
    EXPECT_FALSE(fresh.load_memo());
    EXPECT_FALSE(fresh.create(&plan())) << "a new roof's memo never loads";

    auto r = roof();
    ASSERT_TRUE(r->load_memo());
    // Copying and assigning both carry the loaded state along, so the receiving roof needs no read
    // of its own. Assignment also takes over the identity, as the guid shows.
    Archi_roof copy(*r);
    EXPECT_TRUE(copy.is_loaded());
    EXPECT_EQ(copy.roof_records().size(), 2u);
    fresh = *r;
    EXPECT_TRUE(fresh.is_loaded());
    EXPECT_EQ(fresh.get_guid(), r->get_guid());
}

TEST_F(roof_test, a_roof_from_a_record_and_a_memo_reads_both_at_once) {
    API_Element record{};
    record.header.type_code = api_roof_element;
    record.header.guid = fixture::fixture_guid(roof_1);
    ASSERT_EQ(host_element_get(&record), NoError);
    host_calls::element_memo memo;
    ASSERT_EQ(host_element_get_memo(&record.header.guid, memo.get(), api_memo_all_parts), NoError);
    Archi_roof r(record, *memo, &plan());
    // The host's memo is released before the roof is examined, so the outline and records must
    // already be the roof's own copies.
    memo.dispose();
    EXPECT_TRUE(r.is_loaded());
    EXPECT_EQ(r.roof_records().size(), 2u);
    EXPECT_EQ(Archi_roof::cast(&r), &r);
}

TEST_F(roof_test, fill_fields_name_a_fill_type_or_a_composite) {
    struct fill_case {
        const char* caption;
        Int16 field;
        UInt32 type;
        Int16 index;
    };
    // The sign of the field picks the kind and its magnitude the index: -3 is composite 3, while 2
    // is fill type 2. fill_index hands back the signed field unchanged.
    const fill_case cases[] = {{"composite 3", -3, api_composite_attribute, 3},
                               {"fill type 2", 2, api_fill_type_attribute, 2}};
    for (const fill_case& c : cases) {
        SCOPED_TRACE(c.caption);
        host::put_field(stored(1, plan_id, roof_1), offsetof(API_RoofType, fill), c.field);
        auto r = roof();
        EXPECT_EQ(r->fill(1), cached_attribute(c.index, c.type));
        EXPECT_EQ(r->fill_index(0), c.field);
    }
    // Zero falls on the fill type side of the sign rule, finds no attribute there, and yields a
    // null fill with an empty name.
    host::put_field(stored(1, plan_id, roof_1), offsetof(API_RoofType, fill), Int16(0));
    EXPECT_EQ(roof()->fill(0), nullptr) << "the cache has no fill type 0";
    EXPECT_EQ(roof()->fill_name(), "");
}

} // namespace
