/*
 * Checks how a drawing moves over the elements of the current database and how they are looked up
 * without moving. A walk starts with first or last, or with a scan that sets filter bits, a type
 * and a filter object, and goes on with next or previous until one returns false. The fixture
 * elements carry a number in the first byte of their type record, so walks are compared as lists
 * of numbers. Further tests cover the count cache, for_each and the order of element types.
 */
#include <memory>

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_plain_element.h"
#include "database/elements/element_creators.h"

#include "tests/database/database_fixture.h"

using namespace Archi_frame;

namespace {

// The fixture number of an element (the first byte of its type record).
UInt32 number_of(const API_Element& record) {
    return record.kind_record[0];
}

class drawing_walk_test : public database_test {
protected:
    // Starts at the end the direction asks for and reads each record before stepping, so the first
    // element is included. A start that fails gives an empty list. The scan's filters stay in
    // force.
    std::vector<UInt32> walk(Archi_drawing& drawing, bool forward) {
        std::vector<UInt32> seen;
        bool more = forward ? drawing.first() : drawing.last();
        while (more) {
            seen.push_back(number_of(drawing.current_record()));
            more = forward ? drawing.next() : drawing.previous();
        }
        return seen;
    }
};

using numbers = std::vector<UInt32>;

TEST_F(drawing_walk_test, a_new_plan_stands_on_the_first_element) {
    // The second argument decides whether the constructor scans: false puts the plan on the first
    // element, true leaves it at index 0 and type 0.
    Archi_plan plan(nullptr, false);
    EXPECT_EQ(number_of(plan.current_record()), fixture::wall_1);
    EXPECT_EQ(plan.current_index(), 1);
    EXPECT_EQ(plan.current_type(), fixture::wall);
    EXPECT_FALSE(element_creators::empty()) << "the first drawing fills the registry";

    Archi_plan unscanned(nullptr, true);
    EXPECT_EQ(unscanned.current_index(), 0);
    EXPECT_EQ(unscanned.current_type(), 0u);
}

TEST_F(drawing_walk_test, walks_run_over_every_type_both_ways) {
    Archi_plan plan(nullptr, true);
    // Ordered by type code first and by index within a type, so walls come before objects and
    // objects before arcs.
    const numbers forward = {fixture::wall_1,   fixture::wall_2,        fixture::wall_3,
                             fixture::object_1, fixture::object_2,      fixture::arc_1,
                             fixture::arc_2,    fixture::circle_1,      fixture::section_marker,
                             fixture::group_1,  fixture::detail_marker, fixture::elevation_marker};
    EXPECT_EQ(walk(plan, true), forward);
    // Backwards the walk starts at the last type of all, so the groups, details and elevations above
    // type 27 are walked too.
    EXPECT_EQ(walk(plan, false), numbers(forward.rbegin(), forward.rend()));
}

TEST_F(drawing_walk_test, a_database_without_elements_has_no_first_element) {
    host::database_model& master = *project().find_database(9, 0, fixture::master_id);
    // Set before the plan is made, as its constructor already looks for the first element of the
    // current database.
    project().current_database = host::project_model::key_of(master);
    Archi_plan plan(nullptr, false);
    EXPECT_EQ(plan.current_index(), 0);
    EXPECT_FALSE(plan.first());
    EXPECT_FALSE(plan.last());
    EXPECT_EQ(plan.current_element(), nullptr);
}

TEST_F(drawing_walk_test, a_type_filter_keeps_the_walk_to_its_type) {
    Archi_plan plan(nullptr, true);
    // A successful scan also moves to the first match, so arc 1 is current without a call to
    // first.
    ASSERT_TRUE(plan.set_scan(0, fixture::arc, nullptr, 0));
    EXPECT_EQ(number_of(plan.current_record()), fixture::arc_1);
    ASSERT_TRUE(plan.next());
    EXPECT_EQ(number_of(plan.current_record()), fixture::arc_2);
    EXPECT_FALSE(plan.next()) << "no going on to the circles";
    EXPECT_EQ(number_of(plan.current_record()), fixture::arc_2) << "a failed step keeps the current element";
    // The filter holds for last and previous too, though the step before this had failed.
    EXPECT_EQ(walk(plan, false), (numbers{fixture::arc_2, fixture::arc_1}));
    EXPECT_FALSE(plan.set_scan(0, 14, nullptr, 0)) << "no angle dimensions";

    // Going to an element also sets the type filter. That is why next fails on wall 3, although
    // objects follow it in an unfiltered walk.
    ASSERT_TRUE(plan.go_to_index(3, fixture::wall));
    EXPECT_EQ(number_of(plan.current_record()), fixture::wall_3);
    EXPECT_EQ(plan.type_filter(), fixture::wall);
    EXPECT_FALSE(plan.next()) << "go_to keeps the walk to walls";
    ASSERT_TRUE(plan.previous());
    EXPECT_EQ(number_of(plan.current_record()), fixture::wall_2);
    // The filter was walls until now; going to an object by its guid replaces it and puts the plan
    // on index 2.
    ASSERT_TRUE(plan.go_to_guid(fixture::fixture_guid(fixture::object_2), fixture::object));
    EXPECT_EQ(plan.current_index(), 2);
    EXPECT_FALSE(plan.go_to_index(9, fixture::wall));
}

TEST_F(drawing_walk_test, previous_goes_on_at_the_last_element_of_a_lower_type) {
    Archi_plan plan(nullptr, true);
    ASSERT_TRUE(plan.first());
    // Stops on arc 1, the first element of its type. The step back must then pass over empty types
    // and land on the last object, not the first.
    while (plan.current_type() != fixture::arc)
        ASSERT_TRUE(plan.next());
    ASSERT_TRUE(plan.previous());
    EXPECT_EQ(number_of(plan.current_record()), fixture::object_2) << "types 7 to 20 are empty and skipped";
}

TEST_F(drawing_walk_test, deleted_elements_and_elements_without_a_creator_are_skipped) {
    // The element stays in the model and is just flagged, so wall 3 keeps its index 3 and the walk
    // has a gap to cross.
    floor_plan().find(fixture::gs_guid(fixture::wall_2))->deleted = true;
    Archi_plan plan(nullptr, true);
    // Must follow the plan's construction, because the first drawing fills the registry. A null
    // creator means that arcs can no longer be wrapped.
    element_creators::register_creator(fixture::arc, nullptr);
    EXPECT_EQ(plan.element_by_index(1, fixture::arc), nullptr) << "no creator, no wrapper";
    ASSERT_TRUE(plan.set_scan(0, fixture::wall, nullptr, 0));
    EXPECT_EQ(walk(plan, true), (numbers{fixture::wall_1, fixture::wall_3}));
    // Lifts the wall filter, so the missing arcs below are due to the missing creator alone.
    ASSERT_TRUE(plan.set_scan(0, 0, nullptr, 0));
    const numbers all = walk(plan, true);
    EXPECT_EQ(std::count(all.begin(), all.end(), fixture::arc_1), 0);

    // Codes 27, 31 and 34 never have a creator.
    for (UInt32 type : {27u, 31u, 34u, 36u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(element_creators::find(type), nullptr);
        EXPECT_EQ(plan.element_by_index(1, type), nullptr);
    }
}

TEST_F(drawing_walk_test, counts_come_from_the_host_unless_cached) {
    Archi_plan plan(nullptr, true);
    ASSERT_TRUE(plan.set_scan(0, fixture::wall, nullptr, 0));
    EXPECT_EQ(plan.count(), 3);
    // Returns the count it stores, here 3, for the current type.
    EXPECT_EQ(plan.begin_count_cache(), 3);
    clear_calls();
    plan.count();
    plan.count();
    EXPECT_EQ(calls_of("element_get_count"), 0u) << "the same type: no host call";
    // The cache is still open but was taken for walls, so the count of 2 objects has to come from
    // the host.
    ASSERT_TRUE(plan.go_to_index(1, fixture::object));
    EXPECT_EQ(plan.count(), 2);
    EXPECT_EQ(calls_of("element_get_count"), 1u) << "after a type change it asks again";
    plan.end_count_cache();
    clear_calls();
    plan.count();
    EXPECT_EQ(calls_of("element_get_count"), 1u);

    ASSERT_TRUE(plan.go_to_index(1, fixture::arc));
    EXPECT_EQ(plan.begin_count_cache(), 2);
    // Adds a third arc behind the plan's back: the open cache goes on answering 2, and 3 appears
    // once it is closed.
    floor_plan().add(fixture::element(fixture::arc, 99));
    EXPECT_EQ(plan.count(), 2) << "a cache is a snapshot";
    plan.end_count_cache();
    EXPECT_EQ(plan.count(), 3);
}

// A walk that only reads asks for its type's count once and, without filter bits, asks the host nothing
// more of each element than its record; the cache is as it was after it, also inside an open one.
TEST_F(drawing_walk_test, a_counted_walk_asks_for_its_count_once_and_filters_only_with_bits) {
    Archi_plan plan(nullptr, true);
    for (const UInt32 bits : {0u, UInt32(api_filter_visible_layer)}) {
        SCOPED_TRACE(bits);
        clear_calls();
        numbers seen;
        {
            // Works by scope: the cache is closed when this object is destroyed at the end of the
            // block, before the journal is cleared and the count is checked again.
            const Archi_drawing::counted_walk counted(plan);
            ASSERT_TRUE(plan.set_scan(bits, fixture::wall, nullptr, 0));
            // The scan already stands on the first wall, so it is recorded before the first step;
            // a loop that began with next would miss it.
            do
                seen.push_back(number_of(plan.current_record()));
            while (plan.next());
        }
        EXPECT_EQ(seen, (numbers{fixture::wall_1, fixture::wall_2, fixture::wall_3}));
        EXPECT_EQ(calls_of("element_get_count"), 1u);
        // With a bit set, the host's filter is asked once for each of the three walls.
        EXPECT_EQ(calls_of("element_filter"), bits == 0 ? 0u : 3u);
        clear_calls();
        plan.count();
        EXPECT_EQ(calls_of("element_get_count"), 1u) << "no cache after the walk";
    }
    ASSERT_TRUE(plan.set_scan(0, fixture::wall, nullptr, 0));
    // An outer cache is open when the inner walk begins and ends. Its destructor must leave that
    // cache alone, or the count below would ask the host again.
    EXPECT_EQ(plan.begin_count_cache(), 3);
    { const Archi_drawing::counted_walk inner(plan); }
    clear_calls();
    EXPECT_EQ(plan.count(), 3);
    EXPECT_EQ(calls_of("element_get_count"), 0u) << "the open cache stays";
    plan.end_count_cache();
}

TEST_F(drawing_walk_test, elements_by_guid_and_by_index) {
    Archi_plan plan(nullptr, true);
    auto by_guid = plan.hold_element_by_guid(fixture::fixture_guid(fixture::object_2), fixture::object);
    ASSERT_NE(by_guid, nullptr);
    EXPECT_EQ(by_guid->get_index(), 2);
    EXPECT_EQ(static_cast<Archi_plain_element&>(*by_guid).record().kind_record[0], fixture::object_2);

    auto by_index = plan.hold_element_by_index(2, fixture::object);
    ASSERT_NE(by_index, nullptr);
    EXPECT_EQ(by_index->get_guid(), fixture::fixture_guid(fixture::object_2))
        << "the record is read from the host";
    EXPECT_EQ(static_cast<Archi_plain_element&>(*by_index).record().kind_record[0], fixture::object_2);

    // Neither an unknown guid nor an index past the last wall gives a wrapper; both lookups return
    // null.
    EXPECT_EQ(plan.element_by_guid(fixture::fixture_guid(99), fixture::wall), nullptr);
    EXPECT_EQ(plan.element_by_index(5, fixture::wall), nullptr);
    // Type 0 falls back on the filter, then on the current type. Both are 0 on this unscanned
    // plan, so there is no type to look in.
    EXPECT_EQ(plan.element_by_index(1, 0), nullptr) << "no type given, filtered or current";

    ASSERT_TRUE(plan.set_scan(0, fixture::arc, nullptr, 0));
    auto filtered = plan.hold_element_by_index(2, 0);
    ASSERT_NE(filtered, nullptr) << "type 0 means the type filter";
    EXPECT_EQ(filtered->get_type(), fixture::arc);

    // Just type and index are set; everything else in the record comes from the host.
    API_Element record{};
    record.header.type_code = fixture::wall;
    record.header.index = 3;
    ASSERT_TRUE(plan.reread_record(record));
    EXPECT_EQ(number_of(record), fixture::wall_3) << "the record is filled again from the host";
}

class accepts_story : public Screen_elem {
public:
    explicit accepts_story(Int16 story) : story(story) {}
    // Judges the wrapped element and not its record, so an element needs a creator before it can
    // be asked.
    bool accepts(Archi_element& element) override { return element.get_story_index() == story; }
    Int16 story;
};

TEST_F(drawing_walk_test, the_filter_object_and_filter_bits_choose_elements) {
    Archi_plan plan(nullptr, true);
    // The filter object is handed to the plan as a raw pointer; the test neither keeps nor deletes
    // it.
    ASSERT_TRUE(plan.set_scan(0, 0, new accepts_story(1), 0));
    EXPECT_EQ(walk(plan, true), (numbers{fixture::wall_3, fixture::arc_2}));
    ASSERT_TRUE(plan.set_scan(0, 0, new accepts_story(1), 0)) << "the old filter object is replaced";
    // Nothing lies on story 5, so the scan finds no first element and returns false.
    EXPECT_FALSE(plan.set_scan(0, 0, new accepts_story(5), 0));

    project().find_attribute(2, 2)->flags = 1; // the walls' layer is hidden
    EXPECT_FALSE(plan.set_scan(api_filter_visible_layer, fixture::wall, nullptr, 0)) << "no visible wall";
    // The failed scan has still set its filter.
    EXPECT_EQ(plan.type_filter(), fixture::wall);
    // Passing null also drops the story 5 object of the earlier scan, which would otherwise reject
    // both arcs.
    ASSERT_TRUE(plan.set_scan(api_filter_current_story, 0, nullptr, 0));
    const numbers on_story_0 = walk(plan, true);
    // The fixture has arc 1 on the current story and arc 2 on story 1, so one must be in the walk
    // and the other must not.
    EXPECT_EQ(std::count(on_story_0.begin(), on_story_0.end(), fixture::arc_2), 0);
    EXPECT_EQ(std::count(on_story_0.begin(), on_story_0.end(), fixture::arc_1), 1);
}

class keeping_functor : public Archi_element_functor {
public:
    // Returning true means the functor now owns the element; after false it must not keep the
    // pointer. Storing an element and then returning false would leave it with two owners.
    bool take(Archi_element* element, Int32) override {
        if (element->get_type() != fixture::arc) return false;
        kept.emplace_back(element);
        return true;
    }
    std::vector<std::unique_ptr<Archi_element>> kept;
};

TEST_F(drawing_walk_test, for_each_offers_every_element_and_the_functor_keeps_what_it_takes) {
    Archi_plan plan(nullptr, true);
    keeping_functor functor;
    ASSERT_TRUE(plan.for_each(functor));
    ASSERT_EQ(functor.kept.size(), 2u);
    EXPECT_EQ(functor.kept[1]->get_guid(), fixture::fixture_guid(fixture::arc_2));

    // The plan was made on the floor plan, but for_each runs over the database that is current
    // when it is called. The master layout has no elements, so it returns false.
    project().current_database =
        host::project_model::key_of(*project().find_database(9, 0, fixture::master_id));
    keeping_functor nothing;
    EXPECT_FALSE(plan.for_each(nothing));
}

TEST_F(drawing_walk_test, next_and_previous_element_types) {
    // Type 0 stands before type 1 and after type 42, the highest: going up from 42 or down from 1
    // gives 0, which ends a walk, while going down from 0 gives 42, where a backward walk begins.
    EXPECT_EQ(next_element_type(0), 1u);
    EXPECT_EQ(next_element_type(41), 42u);
    EXPECT_EQ(next_element_type(42), 0u);
    EXPECT_EQ(previous_element_type(1), 0u);
    EXPECT_EQ(previous_element_type(0), 42u);
}

} // namespace
