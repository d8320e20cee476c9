// Detail and worksheet markers: their views, their boundary sent only while it counts a coordinate,
// and a detail created together with its marker object.
#include <cstring>
#include <memory>

#include "platform/gsroot/gs_memory.h"

#include "host_calls/element_memo.h"

#include "geometry/polygon.h"

#include "database/library/archi_object.h"

#include "elements/markers/archi_detail.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Checks detail and worksheet markers as they are read from the host, and details created together
// with a marker object in one call. The marker is passed either as a plain object record or as an
// Archi_object wrapper, and the tests then look at the newest object of the floor plan to see
// which bytes, owner and parameters arrived. Element counts are taken and recorded calls cleared
// just before the step under test, so that the differences belong to that step alone.
class detail_test : public element_test {
protected:
    std::unique_ptr<Archi_detail> detail() { return fetched<Archi_detail>(detail_d, api_detail_element); }
    std::unique_ptr<Archi_worksheet> worksheet() {
        return fetched<Archi_worksheet>(worksheet_w, api_worksheet_element);
    }
    // Only the type and the guid are filled in; the host supplies the rest. A failure is reported
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    static API_Element object_record(UInt32 number) {
        API_Element record{};
        record.header.type_code = api_object_element;
        record.header.guid = fixture::fixture_guid(number);
        EXPECT_EQ(host_element_get(&record), NoError);
        return record;
    }
    // Adds the four corners in order around the square and does not repeat the first one; the
    // closing point is added when the boundary is written.
    static Archi_polygon square(double x, double y, double size) {
        Archi_polygon polygon(false, 4);
        for (const Archi_point& p : {Archi_point(x, y, 0), Archi_point(x + size, y, 0),
                                     Archi_point(x + size, y + size, 0), Archi_point(x, y + size, 0)})
            polygon.add_point(p, -1, false);
        return polygon;
    }
    // Deleted elements stay in the list and are not counted, and a type with no list at all counts
    // as 0.
    static Int32 live_of(UInt32 type) {
        const auto it = floor_plan().elements.find(type);
        if (it == floor_plan().elements.end()) return 0;
        Int32 n = 0;
        for (const host::element_model& e : it->second)
            n += !e.deleted;
        return n;
    }
};

TEST_F(detail_test, details_and_worksheets_name_their_views_and_markers) {
    API_DatabaseInfo record;
    auto d = detail();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->view_database_record(record).type_code, API_DetailDatabase);
    EXPECT_EQ(record.database_id, detail_id);
    EXPECT_TRUE(d->is_view_database(record));
    EXPECT_EQ(d->marker_index(), 1);
    auto w = worksheet();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->view_database_record(record).type_code, API_WorksheetDatabase);
    EXPECT_EQ(record.database_id, worksheet_id);
    // The record was refilled by the worksheet a moment ago, so the detail that matched it before
    // must now refuse it.
    EXPECT_FALSE(d->is_view_database(record));
    EXPECT_EQ(Archi_detail::cast(w.get()), nullptr);
}

TEST_F(detail_test, a_detail_is_created_with_its_marker_in_one_request) {
    Archi_detail d;
    d.set_polygon(square(30, 0, 3));
    const API_Element marker = object_record(object_1);
    const Int32 objects = live_of(api_object_element);
    clear_calls();
    ASSERT_TRUE(d.create_with_marker(&plan(), marker, nullptr));
    EXPECT_EQ(calls_of("element_create_with_subelements"), 1u);
    EXPECT_NE(d.get_index(), 0);
    EXPECT_EQ(d.kind_part().header.guid, d.get_guid());
    // Four corners and the closing point make 5. The array in the memo has one more coordinate,
    // because its entry 0 is not a point of the boundary.
    EXPECT_EQ(d.kind_part().boundary.coordinate_count, 5);
    EXPECT_EQ(live_of(api_object_element), objects + 1);
    const host::element_model* created = floor_plan().find(to_gs_guid(d.get_guid()));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->memo.count(0), 1u) << "the boundary went with it";
    // The new marker is the last object in the list, and its owner must be the detail just
    // created.
    const host::element_model& new_marker = floor_plan().elements.at(api_object_element).back();
    EXPECT_EQ(new_marker.owner_guid, to_gs_guid(d.get_guid()));
    // The stored kind record leaves out the element head, so the head's size is taken off to find
    // where the object part ends. The last byte before that end must have been carried over, and
    // the first byte after it must be 0.
    const std::size_t object_part = api_object_part_size - sizeof(API_Elem_Head);
    EXPECT_EQ(new_marker.kind_record.at(object_part - 1), 0xCD);
    EXPECT_EQ(new_marker.kind_record.at(object_part), 0) << "only the object part was taken";
}

TEST_F(detail_test, a_marker_object_wrapper_gives_its_object_part_and_its_memo) {
    host::parameter_model seats = host::make_parameter(Int32(API_ParameterType::integer), "seats");
    // The host's object starts with 3 seats and the wrapper is then set to 5. Finding 5 in the new
    // marker shows that the wrapper's values were sent and not the ones first stored.
    seats.numbers[0] = 3;
    floor_plan().find(to_gs_guid(fixture::fixture_guid(object_1)))->parameters =
        std::vector<host::parameter_model>{seats};
    std::unique_ptr<Archi_object> marker(
        Archi_object::cast(plan().element_by_guid(fixture::fixture_guid(object_1), api_object_element)));
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->set_integer("seats", 5, 0, 0, false));
    Archi_detail d;
    d.set_polygon(square(30, 0, 3));
    // Counted after the wrapper and the polygon are ready, so a difference afterwards would be
    // memory that create_with_marker did not give back.
    const Int64 blocks = BMLiveBlockCount();
    ASSERT_TRUE(d.create_with_marker(&plan(), *marker));
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the marker's memo is released";
    const host::element_model& new_marker = floor_plan().elements.at(api_object_element).back();
    EXPECT_EQ(new_marker.owner_guid, to_gs_guid(d.get_guid()));
    const std::size_t object_part = api_object_part_size - sizeof(API_Elem_Head);
    EXPECT_EQ(new_marker.kind_record.at(object_part - 1), 0xCD) << "the object part of the wrapper";
    EXPECT_EQ(new_marker.kind_record.at(object_part), 0);
    ASSERT_TRUE(new_marker.parameters.has_value());
    EXPECT_EQ(new_marker.parameters->at(0).numbers.at(0), 5.0) << "the wrapper's own values go with it";
}

TEST_F(detail_test, a_detail_whose_memo_can_be_neither_written_nor_read_creates_nothing) {
    // The tool's defaults say the element has a memo, which a new element cannot have read.
    host::element_model defaults;
    // The defaults have to be set before the detail is constructed, since it takes them over then.
    // No polygon is given to it either, so there is no boundary to write.
    defaults.type_code = api_detail_element;
    defaults.memo[12] = {'d', 0};
    project().element_defaults[api_detail_element] = defaults;
    Archi_detail d;
    const API_Element marker = object_record(object_1);
    const API_Element before = marker;
    const Int32 details = live_of(api_detail_element), objects = live_of(api_object_element);
    clear_calls();
    EXPECT_FALSE(d.create_with_marker(&plan(), marker, nullptr));
    // The failure has to come before anything is requested from the host, so there is no half-made
    // detail or marker to remove. The marker record passed in must stay the same too, and the
    // index stays 0.
    EXPECT_EQ(calls_of("element_create_with_subelements"), 0u);
    EXPECT_EQ(live_of(api_detail_element), details);
    EXPECT_EQ(live_of(api_object_element), objects);
    EXPECT_EQ(std::memcmp(&marker, &before, sizeof marker), 0);
    EXPECT_EQ(d.get_index(), 0);
}

TEST_F(detail_test, a_marker_without_a_boundary_is_stored_without_a_memo) {
    auto w = worksheet();
    ASSERT_EQ(w->kind_part().boundary.coordinate_count, 0);
    host_calls::element_memo memo;
    auto d = detail();
    // The detail's memo is borrowed to have real coordinates to offer. The worksheet counts none,
    // and that count decides, so its stored memo must stay empty although a filled one was passed.
    ASSERT_TRUE(d->write_memo(*memo)) << "a memo with coordinates to hand over";
    ASSERT_TRUE(w->store(nullptr, memo.get()));
    // The memo still belongs to the caller after the store and is released here.
    memo.dispose();
    EXPECT_TRUE(stored(1, plan_id, worksheet_w).memo.empty()) << "the caller's memo was not sent";

    d->set_polygon(square(0, 0, 1));
    ASSERT_TRUE(d->store(nullptr, nullptr));
    // A square takes six coordinates: the unused entry 0, the four corners and the closing point.
    EXPECT_EQ(stored(1, plan_id, detail_d).memo.at(0).size(), 6 * sizeof(API_Coord2D));
}

TEST_F(detail_test, a_copy_reads_its_boundary_again) {
    auto d = detail();
    ASSERT_NE(d->polygon(), nullptr);
    // The original has already read its polygon, but the copy takes over neither that nor the
    // loaded state. As the calls are cleared after the copying, the one memo request counted is
    // the copy's own.
    Archi_detail copy(*d);
    EXPECT_FALSE(copy.is_loaded());
    clear_calls();
    ASSERT_NE(copy.polygon(), nullptr);
    EXPECT_EQ(calls_of("element_get_memo"), 1u);
    // The wrapper counts the corners without the closing point, so this is 4 where the host's
    // record would say 5.
    EXPECT_EQ(copy.polygon()->point_count(0), 4);
}

TEST_F(detail_test, the_marker_record_takes_the_object_part_alone) {
    API_Element object{};
    // Fills the whole source with one value, so that the end of the copied part shows up. The last
    // byte of the object part must be 0xAB, while the next byte and the very last one of the
    // result must be 0.
    std::memset(static_cast<void*>(&object), 0xAB, sizeof object);
    API_Element out;
    Archi_worksheet::marker_record(object, out);
    const auto* bytes = reinterpret_cast<const UInt8*>(&out);
    EXPECT_EQ(bytes[api_object_part_size - 1], 0xAB);
    EXPECT_EQ(bytes[api_object_part_size], 0);
    EXPECT_EQ(bytes[sizeof out - 1], 0);
}

} // namespace
