// Section segments find their parent's cut in the open section view; groups, hotspots and cameras carry
// their records, and a group's memo never loads.
#include <memory>

#include "geometry/poly_collection.h"
#include "geometry/rect.h"

#include "database/elements/element_3d_model.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/model3d/archi_3d_description.h"

#include "elements/groups/archi_group.h"
#include "elements/markers/archi_section_element.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// The numbers are turned into guids by the fixture, and the two slab numbers double as the parents
// named by the segments.
enum : UInt32 { slab_cut = 41, slab_beside = 42, segment_cut = 51, segment_beside = 52, segment_orphan = 53 };

// The slabs live on the floor plan and the segments in the section's database, so finding a parent
// means crossing from one database to the other and back.
class section_element_test : public element_test {
protected:
    void SetUp() override {
        element_test::SetUp();
        // This slab spans y from -1 to 1 and is cut by the section line; the other one, with y
        // from 5 to 6, lies beside it.
        host::element_model cut = element(api_slab_element, slab_cut);
        host::put_polygon(cut, offsetof(API_SlabType, polygon), {rectangle(2, -1, 6, 1)});
        host::put_field(cut, offsetof(API_SlabType, thickness), 0.25);
        floor_plan().add(cut);
        host::element_model beside = element(api_slab_element, slab_beside);
        host::put_polygon(beside, offsetof(API_SlabType, polygon), {rectangle(0, 5, 2, 6)});
        host::put_field(beside, offsetof(API_SlabType, thickness), 0.5);
        floor_plan().add(beside);
        host::database_model& section = database(2, section_id);
        section.add(segment(segment_cut, slab_cut));
        section.add(segment(segment_beside, slab_beside));
        // No slab of number 99 is added here, which leaves this segment with a parent that cannot
        // be found.
        section.add(segment(segment_orphan, 99));
    }
    // A segment names its parent by type and guid and holds no geometry of its own here, so each
    // position the tests expect has to come from the parent slab.
    static host::element_model segment(UInt32 number, UInt32 parent) {
        host::element_model e = element(api_section_element, number);
        host::put_field(e, offsetof(API_SectionSegmentType, parent_type), UInt32(api_slab_element));
        host::put_field(e, offsetof(API_SectionSegmentType, parent), fixture::fixture_guid(parent));
        return e;
    }
    // The section is made current before the fetch and stays current afterwards. Tests that need
    // another database in front must switch after calling this.
    std::unique_ptr<Archi_section_element> in_section(UInt32 number) {
        make_current(2, section_id);
        return fetched<Archi_section_element>(number, api_section_element);
    }
    static Int32 current_database_id() { return project().current_database.database_id; }
};

TEST_F(section_element_test, the_centre_is_that_of_the_cut_or_of_the_extent_seen_in_the_cut_plane) {
    struct centre_case {
        const char* caption;
        UInt32 segment;
        bool found;
        double x, y;
    };
    // In section coordinates x runs along the line and y is height, with the slab hanging down
    // from 0. The cut slab spans x 2 to 6 and is 0.25 thick, so its centre is (4, -0.125). The
    // other spans x 0 to 2 and is 0.5 thick, which gives (1, -0.25).
    const centre_case cases[] = {
        {"a slab the line cuts: its cut", segment_cut, true, 4.0, -0.125},
        {"a slab beside the line: its extent", segment_beside, true, 1.0, -0.25},
        {"a parent that is gone", segment_orphan, false, 0, 0},
    };
    for (const centre_case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto s = in_section(c.segment);
        ASSERT_NE(s, nullptr);
        // The start value differs from both expected centres, so a found case cannot pass on a
        // point that was never written.
        Archi_point centre(-7, -7, -7);
        EXPECT_EQ(s->centre(centre), c.found);
        if (c.found) {
            EXPECT_NEAR(centre.x(), c.x, 1e-9);
            EXPECT_NEAR(centre.y(), c.y, 1e-9);
        }
        // Reading the parent needs the floor plan, so the current database changes on the way. It
        // must be restored on failure too, which the orphan case covers.
        EXPECT_EQ(current_database_id(), section_id) << "the section is current again afterwards";
    }
}

TEST_F(section_element_test, the_cut_polygons_replace_the_collection_only_when_there_are_some) {
    auto s = in_section(segment_cut);
    Archi_poly_collection polygons;
    ASSERT_TRUE(s->section_polygons(polygons));
    ASSERT_EQ(polygons.count(), 1);
    const Archi_rect box = polygons.bounding_rect();
    // The cut is as wide as the slab along the line, 6 - 2 = 4, and as high as the slab is thick,
    // 0.25.
    EXPECT_NEAR(box.size(Archi_axis::x), 4.0, 1e-9);
    EXPECT_NEAR(box.size(Archi_axis::y), 0.25, 1e-9);

    // The same collection is passed on purpose: it still holds the polygon of the first segment,
    // so a failed call that cleared it would show.
    auto beside = in_section(segment_beside);
    EXPECT_FALSE(beside->section_polygons(polygons)) << "the plane cuts nothing";
    EXPECT_EQ(polygons.count(), 1) << "untouched";
}

TEST_F(section_element_test, with_a_floor_plan_in_front_nothing_is_found_and_no_database_is_switched) {
    auto s = in_section(segment_cut);
    // The segment had to be fetched with the section current; only then does the floor plan come
    // to the front.
    make_current(1, plan_id);
    clear_calls();
    Archi_point centre;
    EXPECT_FALSE(s->centre(centre));
    // A switch to another database and back would add further requests, so a count of two shows
    // that the search stopped at the check of what is open.
    EXPECT_EQ(calls_of("database_request"), 2u) << "only the current database and window are asked";
    EXPECT_EQ(current_database_id(), plan_id);
}

TEST_F(section_element_test, the_parent_is_read_from_the_floor_plan_and_a_store_sends_no_memo) {
    auto s = in_section(segment_cut);
    // The caller owns the element that parent_element returns, hence the unique_ptr.
    std::unique_ptr<Archi_element> parent(s->parent_element());
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->get_guid(), fixture::fixture_guid(slab_cut));
    EXPECT_EQ(current_database_id(), section_id);
    // A parent that cannot be found gives null instead of an element, so callers have to test the
    // result.
    EXPECT_EQ(std::unique_ptr<Archi_element>(in_section(segment_orphan)->parent_element()), nullptr);

    API_ElementMemo memo{};
    clear_calls();
    // A memo handed in by the caller does not change this: the store succeeds and the stored
    // segment still has none.
    EXPECT_TRUE(s->store(nullptr, &memo));
    EXPECT_FALSE(stored(2, section_id, segment_cut).has_memo());
}

// These kinds need nothing beyond the shared fixture, so each test adds the elements it uses
// itself.
class group_kinds_test : public element_test {};

TEST_F(group_kinds_test, a_group_memo_never_loads_and_a_new_group_cannot_be_created) {
    Archi_group_type fresh;
    EXPECT_FALSE(fresh.load_memo());
    clear_calls();
    EXPECT_FALSE(fresh.create(&plan()));
    // The failed memo load stops create early, before any element could appear in the plan.
    EXPECT_EQ(calls_of("element_create"), 0u) << "nothing reaches the host";

    host::element_model group = element(api_group_element, 61);
    floor_plan().add(group);
    auto stored_group = fetched<Archi_group_type>(61, api_group_element);
    ASSERT_NE(stored_group, nullptr);
    EXPECT_FALSE(stored_group->load_memo());
    EXPECT_TRUE(stored_group->load());
    // load refreshes the record and succeeds by itself, but that does not make the group's memo
    // count as loaded.
    EXPECT_FALSE(stored_group->load_memo()) << "also after a load";
    // Since the group cannot supply a memo, the store has to use the one the host already holds. A
    // new group has no such memo to fall back on, so its create fails.
    EXPECT_TRUE(stored_group->store(nullptr, nullptr)) << "written back with its own host memo";
}

TEST_F(group_kinds_test, a_hotspot_answers_its_location_and_its_one_pen) {
    host::element_model spot = element(api_hotspot_element, 62);
    host::put_field(spot, offsetof(API_HotspotType, pen), Int16(3));
    host::put_field(spot, offsetof(API_HotspotType, x), 2.5);
    host::put_field(spot, offsetof(API_HotspotType, y), -1.0);
    floor_plan().add(spot);
    auto hotspot = fetched<Archi_hotspot>(62, api_hotspot_element);
    ASSERT_NE(hotspot, nullptr);
    Archi_point centre;
    ASSERT_TRUE(hotspot->centre(centre));
    EXPECT_EQ(centre, Archi_point(2.5, -1.0, 0.0));

    const Archi_attribute* pen_3 = cached_attribute(3, api_pen_attribute);
    const Archi_attribute* pen_4 = cached_attribute(4, api_pen_attribute);
    // Both pens are dereferenced below, so a cache without them must end the test here.
    ASSERT_NE(pen_3, nullptr);
    ASSERT_NE(pen_4, nullptr);
    EXPECT_TRUE(hotspot->uses_pen(*pen_3));
    EXPECT_FALSE(hotspot->uses_pen(*pen_4));
    // The cache hands out base pointers. The cast holds because pen_4 was looked up under the pen
    // kind.
    hotspot->set_pen(static_cast<const Archi_pen&>(*pen_4));
    EXPECT_TRUE(hotspot->is_modified());
    ASSERT_TRUE(hotspot->store(nullptr, nullptr));
    // A successful store clears the modified flag that set_pen raised, and the new pen remains in
    // place.
    EXPECT_FALSE(hotspot->is_modified());
    EXPECT_TRUE(hotspot->uses_pen(*pen_4));
    EXPECT_FALSE(hotspot->uses_pen(*pen_3));

    // Neither kind answers to a pen, even as a fresh object that was never fetched.
    Archi_camera camera;
    Archi_group_type group;
    EXPECT_FALSE(camera.uses_pen(*pen_3));
    EXPECT_FALSE(group.uses_pen(*pen_3));
}

} // namespace
