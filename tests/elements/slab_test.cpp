// Slabs, the reference polygon kind: the outline read on first use, stored and read back, the memo a
// store hands over, attributes by their signed indexes, and the orientation.
#include <cstring>
#include <memory>

#include "host_calls/element_memo.h"

#include "geometry/poly_collection.h"

#include "attributes/archi_attribute_kinds.h"
#include "attributes/archi_comp_wall.h"

#include "elements/archi_kind_element.h"
#include "elements/polygons/archi_slab.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// slab_1 comes from the shared fixture with an outline of 4 by 3, one hole and a thickness of
// 0.25; slab_bare has no outline.
class slab_test : public element_test {
protected:
    std::unique_ptr<Archi_slab> slab(UInt32 number = slab_1) {
        return fetched<Archi_slab>(number, api_slab_element);
    }
    // Reads the slab's record straight from the host's model, so a test can check what was stored
    // without going through the wrapper.
    static API_SlabType stored_part(UInt32 number) {
        API_Element record{};
        host::element_model& e = stored(1, plan_id, number);
        // The model keeps only the bytes that follow the header. They are placed behind a zeroed
        // header first, so that the whole can be copied into the slab type at the right offsets.
        // The smaller of the two sizes bounds the copy.
        std::memcpy(record.kind_record, e.kind_record.data(),
                    std::min(e.kind_record.size(), sizeof record.kind_record));
        API_SlabType part;
        std::memcpy(&part, &record, sizeof part);
        return part;
    }
    // The four corners are given once each, without repeating the first; the closing point appears
    // only in the stored form.
    static Archi_polygon rectangle_polygon(double x0, double y0, double x1, double y1) {
        Archi_polygon polygon(false, 4);
        for (const Archi_point& p :
             {Archi_point(x0, y0, 0), Archi_point(x1, y0, 0), Archi_point(x1, y1, 0), Archi_point(x0, y1, 0)})
            polygon.add_point(p, -1, false);
        return polygon;
    }
};

TEST_F(slab_test, a_fetched_slab_reads_its_outline_on_first_use) {
    auto s = slab();
    ASSERT_NE(s, nullptr);
    // The calls made by the fetch are dropped, so the counts below cover the measurements alone.
    clear_calls();
    double thickness = 0.0;
    // Thickness is a field of the record, so it can be answered without reading the memo.
    EXPECT_TRUE(s->height(thickness));
    EXPECT_DOUBLE_EQ(thickness, 0.25);
    EXPECT_EQ(calls_of("element_get_memo"), 0u) << "not read yet";
    double length = 0.0, width = 0.0;
    ASSERT_TRUE(s->length(length));
    ASSERT_TRUE(s->width(width));
    Archi_point centre;
    ASSERT_TRUE(s->centre(centre));
    EXPECT_DOUBLE_EQ(length, 4.0);
    EXPECT_DOUBLE_EQ(width, 3.0);
    EXPECT_EQ(centre, Archi_point(2.0, 1.5, 0.0));
    EXPECT_EQ(s->polygon()->hole_count(), 1);
    // Length, width, centre and the hole count all share the one read that the first of them
    // caused.
    EXPECT_EQ(calls_of("element_get_memo"), 1u) << "read once";
}

TEST_F(slab_test, a_slab_without_outline_has_no_size_but_collects_and_measures_its_thickness) {
    auto s = slab(slab_bare);
    ASSERT_NE(s, nullptr);
    // The start values are ones no measurement would give, so an untouched variable can be told
    // from a written one.
    double length = 7.0, thickness = -1.0;
    EXPECT_FALSE(s->length(length));
    EXPECT_DOUBLE_EQ(length, 7.0) << "untouched";
    EXPECT_TRUE(s->height(thickness));
    Archi_poly_collection collection;
    EXPECT_TRUE(s->collect_polygons(collection));
    EXPECT_EQ(collection.count(), 0);
    auto outlined = slab();
    // The collection is reused: the bare slab added nothing to it and the outlined one adds a
    // single polygon.
    EXPECT_TRUE(outlined->collect_polygons(collection));
    EXPECT_EQ(collection.count(), 1);
}

TEST_F(slab_test, store_and_load_carry_the_outline_and_fields_through_the_host) {
    auto s = slab();
    // The new outline replaces the old one entirely, including its hole.
    s->set_polygon(rectangle_polygon(0, 0, 6, 2));
    s->set_record_text("Ground slab");
    ASSERT_TRUE(s->store(nullptr, nullptr));
    EXPECT_FALSE(s->is_modified());
    API_Elem_Head head;
    // The element's header and the copy inside its slab record must agree byte for byte after a
    // store.
    EXPECT_EQ(std::memcmp(&s->get_header(head), &s->kind_part().header, sizeof head), 0);
    // Four corners and the repeated closing point make 5 coordinates.
    EXPECT_EQ(stored_part(slab_1).polygon.coordinate_count, 5);
    EXPECT_EQ(stored_part(slab_1).polygon.contour_count, 1) << "the hole is gone";

    auto again = slab();
    double length = 0.0;
    ASSERT_TRUE(again->length(length));
    EXPECT_DOUBLE_EQ(length, 6.0);
    EXPECT_EQ(again->record_text(), "Ground slab");

    // A load takes the host's record and keeps the outline it has.
    stored(1, plan_id, slab_1).kind_record[offsetof(API_SlabType, thickness) - 104 + 7] = 0x40;
    // The edit just made bypasses the wrapper, so only a load can bring the changed record in.
    ASSERT_TRUE(again->load());
    double thickness = 0.0;
    again->height(thickness);
    // Setting the top byte of 0.25, which is 0x3FD0000000000000, to 0x40 gives 0x40D0000000000000,
    // or 16384. Any value other than 0.25 shows that the record was read anew.
    EXPECT_NE(thickness, 0.25);
    clear_calls();
    ASSERT_TRUE(again->length(length));
    EXPECT_EQ(calls_of("element_get_memo"), 0u) << "a slab's load keeps its outline";
}

TEST_F(slab_test, a_new_slab_is_created_with_its_outline_and_takes_the_hosts_identity) {
    Archi_slab s;
    EXPECT_EQ(s.get_index(), 0);
    // A slab built from nothing belongs to no database, so a store has no target. It is tried
    // again below with an outline, to show that the missing database is the reason.
    EXPECT_FALSE(s.store(nullptr, nullptr)) << "no database";
    s.set_polygon(rectangle_polygon(5, 5, 7, 8));
    clear_calls();
    EXPECT_FALSE(s.store(nullptr, nullptr));
    EXPECT_TRUE(host::state().call_names().empty()) << "nothing is sent without a database";
    ASSERT_TRUE(s.create(&plan()));
    // The host assigns index and guid during create. They have to reach both the element and the
    // header in its record, or later calls would name the wrong element.
    EXPECT_NE(s.get_index(), 0);
    EXPECT_EQ(s.kind_part().header.index, s.get_index());
    EXPECT_EQ(s.kind_part().header.guid, s.get_guid());
    // The lookup returns an element the caller owns. It stays in made, while created is only a
    // typed view of it.
    std::unique_ptr<Archi_element> made(plan().element_by_guid(s.get_guid(), api_slab_element));
    auto* created = dynamic_cast<Archi_slab*>(made.get());
    ASSERT_NE(created, nullptr);
    Archi_point centre;
    ASSERT_TRUE(created->centre(centre));
    EXPECT_EQ(centre, Archi_point(6.0, 6.5, 0.0));
}

TEST_F(slab_test, a_loaded_outline_that_cannot_be_written_is_not_replaced_by_the_stored_one) {
    auto s = slab();
    double length = 0.0;
    // The outline must be loaded before allocations fail, as the point is what a store does with
    // an outline it has but cannot write out.
    ASSERT_TRUE(s->length(length)) << "loaded";
    clear_calls();
    GS::SetAllocationFailureCountdown(0);
    // The result is kept in a variable so that allocation works again before any expectation is
    // evaluated.
    const bool stored_it = s->store(nullptr, nullptr);
    GS::SetAllocationFailureCountdown(-1);
    EXPECT_FALSE(stored_it);
    // Falling back to the host's memo here would send the old outline under the new record, so the
    // store must give up without reading or changing anything.
    EXPECT_EQ(calls_of("element_get_memo"), 0u);
    EXPECT_EQ(calls_of("element_change_list"), 0u);
}

TEST_F(slab_test, a_memo_never_loaded_falls_back_to_the_stored_one) {
    // The host's memo of this slab holds a text part and no outline, which the slab cannot read.
    stored(1, plan_id, slab_bare).memo[12] = {'x', 0};
    auto s = slab(slab_bare);
    s->set_record_text("kept memo");
    // With no outline loaded there is nothing to lose, so the store fetches the host's memo and
    // sends it back with the changed record.
    ASSERT_TRUE(s->store(nullptr, nullptr));
    EXPECT_EQ(stored(1, plan_id, slab_bare).memo.count(12), 1u) << "the stored memo went back";

    // With the host's memo out of reach as well, the store must fail instead of sending the record
    // without one.
    host::state().fail("element_get_memo", APIERR_GENERAL);
    auto unreadable = slab(slab_bare);
    EXPECT_FALSE(unreadable->store(nullptr, nullptr)) << "neither memo can be had";
}

TEST_F(slab_test, attributes_are_compared_and_written_by_their_signed_index) {
    auto s = slab();
    const Archi_attribute* pen_7 = cached_attribute(7, api_pen_attribute);
    const Archi_attribute* composite_3 = cached_attribute(3, api_composite_attribute);
    // Stays null to stand for the result of a lookup that finds no fill type 3.
    const Archi_attribute* fill_3 = nullptr;
    ASSERT_NE(pen_7, nullptr);
    ASSERT_NE(composite_3, nullptr);
    EXPECT_FALSE(s->uses_attribute(pen_7));
    s->set_pen_4(static_cast<const Archi_pen&>(*pen_7));
    EXPECT_TRUE(s->uses_pen(*pen_7)) << "pen 4 alone holds it";
    // Replacing by a general attribute fills all four pen fields, while set_pen_4 touched only its
    // own.
    s->replace_attribute(pen_7);
    EXPECT_EQ(s->kind_part().pen_1, 7);
    EXPECT_EQ(s->kind_part().pen_2, 7);
    EXPECT_EQ(s->kind_part().pen_3, 7);
    EXPECT_EQ(s->kind_part().pen_4, 7);
    EXPECT_TRUE(s->is_modified());

    s->set_fill(static_cast<const Archi_comp_wall&>(*composite_3));
    // A composite is stored as its negated index, so composite 3 becomes -3 and cannot be confused
    // with fill type 3.
    EXPECT_EQ(s->kind_part().fill, -3);
    EXPECT_EQ(s->fill_index(0), -3);
    EXPECT_TRUE(s->uses_composite(*composite_3));
    EXPECT_EQ(s->fill(0), composite_3) << "a negative field names the composite";
    EXPECT_EQ(s->fill_name(), "Bare");
    Archi_fill_type fill_type;
    // This fill type exists only in the test. It is compared by index and kind, so it needs no
    // entry in the cache.
    fill_type.set_index(3);
    EXPECT_FALSE(s->uses_fill(fill_type)) << "a fill type of index 3 is not the composite 3";
    const Archi_attribute* brick = cached_attribute(1, api_fill_type_attribute);
    s->replace_fill(*brick);
    EXPECT_EQ(s->fill(1), brick);
    // The field takes the index 3 although the cache lacks it. The lookup then gives null and an
    // empty name, and no error is raised.
    s->replace_fill(fill_type);
    EXPECT_EQ(s->fill(0), fill_3) << "the cache has no fill type 3";
    EXPECT_EQ(s->fill_name(), "");
}

TEST_F(slab_test, record_texts_keep_fifteen_characters) {
    auto s = slab();
    s->set_record_text("twenty characters!!!");
    // The field has 16 bytes and the last is kept for the terminator, so the 20 characters are cut
    // to 15.
    EXPECT_EQ(s->record_text(), "twenty characte");
    EXPECT_EQ(s->kind_part().record_text[15], '\0');
    EXPECT_TRUE(s->is_modified());
}

TEST_F(slab_test, the_orientation_is_the_unit_vector_turned_and_the_default_for_none) {
    struct orientation_case {
        const char* caption;
        UInt8 flag;
        double a, b;
        Archi_point expected;
    };
    // The vector is scaled to length 1 and turned a quarter counterclockwise, (a, b) to (-b, a):
    // (0, 2) becomes (-1, 0) and (3, 0) becomes (0, 1). A cleared flag ignores the vector, and a
    // zero vector has no direction to scale, so both give (1, 0, 0).
    const orientation_case cases[] = {
        {"no orientation", 0, 0.0, 2.0, {1, 0, 0}},
        {"(0, 2) turned", 1, 0.0, 2.0, {-1, 0, 0}},
        {"(3, 0) turned", 1, 3.0, 0.0, {0, 1, 0}},
        {"a zero vector", 1, 0.0, 0.0, {1, 0, 0}},
    };
    for (const orientation_case& c : cases) {
        SCOPED_TRACE(c.caption);
        host::element_model& e = stored(1, plan_id, slab_1);
        host::put_field(e, offsetof(API_SlabType, orientation_flag), c.flag);
        host::put_field(e, offsetof(API_SlabType, orientation_a), c.a);
        host::put_field(e, offsetof(API_SlabType, orientation_b), c.b);
        EXPECT_EQ(slab()->orientation_vector(), c.expected);
    }
}

TEST_F(slab_test, a_deleted_slab_does_not_load_and_stays_as_it_was) {
    auto s = slab();
    s->set_record_text("before");
    stored(1, plan_id, slab_1).deleted = true;
    EXPECT_FALSE(s->load());
    // A failed load must not discard unsaved changes: both the text and the modified flag survive
    // it.
    EXPECT_EQ(s->record_text(), "before");
    EXPECT_TRUE(s->is_modified());
}

TEST_F(slab_test, a_slab_from_a_record_and_a_memo_reads_its_outline_at_once) {
    API_Element record{};
    record.header.type_code = api_slab_element;
    record.header.guid = fixture::fixture_guid(slab_1);
    ASSERT_EQ(host_element_get(&record), NoError);
    host_calls::element_memo memo;
    ASSERT_EQ(host_element_get_memo(&record.header.guid, memo.get(), api_memo_all_parts), NoError);
    Archi_slab s(record, *memo, &plan());
    // Disposing of the memo first proves that the slab copied the outline and does not point into
    // the host's handles.
    memo.dispose();
    EXPECT_TRUE(s.is_loaded());
    clear_calls();
    double width = 0.0;
    ASSERT_TRUE(s.width(width));
    EXPECT_DOUBLE_EQ(width, 3.0);
    // The outline came with the constructor, so measuring asks the host for nothing.
    EXPECT_TRUE(host::state().call_names().empty());

    Archi_slab copy(s);
    EXPECT_TRUE(copy.is_loaded()) << "a copy keeps the outline";
    EXPECT_EQ(copy.polygon()->hole_count(), 1);
}

} // namespace
