// Zones and lamps: the library-part creators, the zone's sizes from its outline, its fields, its store
// with refresh and the copies of a loaded zone.
#include <memory>

#include "geometry/poly_collection.h"

#include "database/library/archi_lib_part.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_zone.h"
#include "elements/walls/archi_lamp.h"

#include "tests/elements/wall_fixture.h"

using namespace Archi_frame;
using namespace wall_fixture;

namespace {

class zone_test : public wall_element_test {
protected:
    // Each call fetches a new wrapper that the caller owns. The store test below relies on this:
    // its second zone() has to show what the host now holds, not what the first wrapper remembers.
    std::unique_ptr<Archi_zone> zone() { return fetched<Archi_zone>(zone_1, api_zone_element); }
    // Looks up the creator for the kind and hands it a part with nothing but the index set. A kind
    // without a creator gives an empty pointer, and a dynamic_cast of that is null too, so the
    // ASSERT_NE on the cast catches both a missing creator and a wrong class.
    static std::unique_ptr<Archi_lib_part> made(lib_part_kind kind, Int32 index) {
        API_LibPart part{};
        part.index = index;
        const lib_part_creator creator = lib_part_kinds::find(kind);
        return std::unique_ptr<Archi_lib_part>(creator != nullptr ? creator(part, 0) : nullptr);
    }
};

TEST_F(zone_test, the_creators_name_the_part_in_their_records) {
    std::unique_ptr<Archi_lib_part> z = made(lib_part_kind::zone_stamp, 12);
    auto* new_zone = dynamic_cast<Archi_zone*>(z.get());
    ASSERT_NE(new_zone, nullptr);
    EXPECT_EQ(new_zone->get_type(), 17u);
    EXPECT_EQ(new_zone->kind_part().library_index, 12);
    EXPECT_EQ(new_zone->kind_part().header.has_memo, 1);
    EXPECT_EQ(new_zone->library_index(), 12);
    std::unique_ptr<Archi_lib_part> l = made(lib_part_kind::light, 12);
    auto* lamp = dynamic_cast<Archi_lamp*>(l.get());
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->get_type(), 7u);
    // The index is read through the field pointer and through the getter, so that the two cannot
    // drift apart.
    EXPECT_EQ(*lamp->library_index_field(), 12);
    EXPECT_EQ(lamp->library_index(), 12);
    EXPECT_NE(dynamic_cast<Archi_object*>(lamp), nullptr) << "a lamp is an object";
}

TEST_F(zone_test, a_new_zone_has_no_size_and_cannot_be_stored_until_it_has_an_outline) {
    std::unique_ptr<Archi_lib_part> z = made(lib_part_kind::zone_stamp, 12);
    auto& new_zone = static_cast<Archi_zone&>(*z);
    // Both start values are markers: a getter that returns false must leave its argument alone,
    // which the comparisons with 7.0 and (1, 2, 3) check.
    double length = 7.0;
    Archi_point centre(1, 2, 3);
    EXPECT_FALSE(new_zone.length(length));
    EXPECT_FALSE(new_zone.width(length));
    EXPECT_FALSE(new_zone.centre(centre));
    EXPECT_DOUBLE_EQ(length, 7.0);
    EXPECT_EQ(centre, Archi_point(1, 2, 3));
    EXPECT_FALSE(new_zone.store(nullptr, nullptr));
    Archi_poly_collection collection;
    // A missing outline is an empty result here, not a failure: the call succeeds and adds
    // nothing.
    EXPECT_TRUE(new_zone.collect_polygons(collection));
    EXPECT_EQ(collection.count(), 0);
}

TEST_F(zone_test, sizes_and_centre_come_from_the_outlines_bounding_rectangle) {
    auto z = zone();
    ASSERT_NE(z, nullptr);
    double length = 0.0, width = 0.0;
    Archi_point centre;
    ASSERT_TRUE(z->length(length));
    ASSERT_TRUE(z->width(width));
    ASSERT_TRUE(z->centre(centre));
    // The centre is the middle of the same rectangle: with its lower corner at the origin, 6 / 2 =
    // 3 and 4 / 2 = 2.
    EXPECT_DOUBLE_EQ(length, 6.0);
    EXPECT_DOUBLE_EQ(width, 4.0);
    EXPECT_EQ(centre, Archi_point(3, 2, 0));
    // A copy of the loaded zone answers without reading the host again.
    clear_calls();
    Archi_zone copy(*z);
    EXPECT_TRUE(copy.is_loaded());
    ASSERT_TRUE(copy.length(length));
    EXPECT_DOUBLE_EQ(length, 6.0);
    // The counters were cleared after z had answered, so the zero covers only the copy and its
    // length.
    EXPECT_EQ(calls_of("element_get_memo"), 0u);
}

TEST_F(zone_test, a_copy_of_a_loaded_zone_keeps_its_gables) {
    // The bytes must be in the host's memo before the zone loads it; these 88 come back as the
    // single record counted below.
    stored(1, element_fixture::plan_id, zone_1).memo[5] = std::vector<UInt8>(88, 7); // one gable
    auto z = zone();
    ASSERT_TRUE(z->load_memo());
    ASSERT_EQ(z->gable_records().size(), 1u);
    Archi_zone copy(*z);
    EXPECT_EQ(copy.gable_records().size(), 1u);
    copy.set_record_text("Copied");
    ASSERT_TRUE(copy.store(nullptr, nullptr));
    // Looks at the host's side: a copy without the gables would have nothing to write back here.
    EXPECT_EQ(stored(1, element_fixture::plan_id, zone_1).memo[5].size(), 88u) << "nothing lost";
}

TEST_F(zone_test, fields_by_their_signed_indexes) {
    auto z = zone();
    const Archi_attribute* pen_5 = cached_attribute(5, api_pen_attribute);
    ASSERT_NE(pen_5, nullptr);
    EXPECT_TRUE(z->uses_pen(*pen_5));
    const Archi_attribute* pen_2 = cached_attribute(2, api_pen_attribute);
    z->replace_pen(*pen_2);
    EXPECT_EQ(z->kind_part().pen, 2);
    // The category is checked as well, to show that replacing the pen leaves another index of the
    // record alone.
    EXPECT_EQ(z->kind_part().zone_category, 3) << "only the pen";
    EXPECT_TRUE(z->is_modified());
    // The text has 20 characters; the first 15 are kept and element 15 holds the terminator.
    z->set_record_text("Twenty characters!!!");
    EXPECT_EQ(z->record_text(), "Twenty characte");
    EXPECT_EQ(z->kind_part().record_text[15], '\0');
}

TEST_F(zone_test, a_store_writes_the_outline_back_and_a_load_leaves_it) {
    auto z = zone();
    Archi_polygon outline(false, 4);
    // The new outline spans 2 by 1. The loaded zone was 6 long, so a length of 2 can only come
    // from the stored outline.
    for (const Archi_point& p :
         {Archi_point(0, 0, 0), Archi_point(2, 0, 0), Archi_point(2, 1, 0), Archi_point(0, 1, 0)})
        outline.add_point(p, -1, false);
    z->set_polygon(outline);
    ASSERT_TRUE(z->store(nullptr, nullptr));
    auto again = zone();
    double length = 0.0;
    ASSERT_TRUE(again->length(length));
    EXPECT_DOUBLE_EQ(length, 2.0);
    ASSERT_TRUE(again->load());
    EXPECT_TRUE(again->is_loaded()) << "the load leaves the memo";
    // The host call is made to fail only now, because the store above has to succeed; the error
    // must come back as false.
    host::state().fail("element_change_list", APIERR_GENERAL);
    EXPECT_FALSE(again->store(nullptr, nullptr));
}

} // namespace
