/*
 * Exercises Archi_select, a set of picked elements, and the selection a drawing caches, against a
 * host modelled in memory. Tests take element wrappers from the plan, put them in a set, and then
 * check the host through host_selection() and calls(), and lifetimes through one shared deletion
 * counter. A set deletes its elements when it is cleared or destroyed, unless it disowned them,
 * another set took them over, or the pick is borrowed. The later tests cover selecting and
 * deleting in the host and the drawing's snapshot of the host selection.
 */
#include <memory>

#include "framework/exceptions.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_plain_element.h"
#include "database/selection/archi_select.h"

#include "tests/database/database_fixture.h"

using namespace Archi_frame;

namespace {

// Counts its own deletion, so that tests see which set deleted which element.
class counted_element : public Archi_plain_element {
public:
    // The counter is held by reference, so it must outlive the elements counting in it. The
    // fixture's member does, as the tests' sets and elements are gone before the fixture is.
    counted_element(const API_Element& record, Int32& deletions)
        : Archi_plain_element(record, nullptr, nullptr), deletions(deletions) {}
    ~counted_element() override { ++deletions; }
    Int32& deletions;
};

class select_test : public database_plan_test {
protected:
    Archi_element* element(UInt32 number, UInt32 type) {
        return plan->element_by_guid(fixture::fixture_guid(number), type);
    }
    // Reads a plain wrapper just for its record and builds the counting one from that. The plain
    // wrapper dies on return without touching the counter. The cast is unchecked, so type must be
    // one whose wrapper derives from Archi_plain_element. The caller owns the result until a set
    // takes it.
    counted_element* counted(UInt32 number, UInt32 type) {
        std::unique_ptr<Archi_element> read(element(number, type));
        return new counted_element(static_cast<Archi_plain_element&>(*read).record(), deletions);
    }
    static std::vector<GS::Guid> host_selection() { return floor_plan().selection; }

    Int32 deletions = 0;
};

TEST_F(select_test, a_set_owns_its_elements_until_told_otherwise) {
    {
        Archi_select set(plan.get(), 5);
        set.add_element(counted(fixture::wall_1, fixture::wall), false);
        set.add_element(counted(fixture::wall_2, fixture::wall), false);
        EXPECT_TRUE(set.owns_elements());
    }
    EXPECT_EQ(deletions, 2);

    deletions = 0;
    counted_element* kept = counted(fixture::arc_1, fixture::arc);
    {
        Archi_select set(plan.get(), 5);
        set.add_element(kept, false);
        // Disowning has to come before clear: a set that still owns its elements deletes them
        // there, and the reads of kept below would touch freed memory.
        set.disown_elements();
        set.clear(false);
        EXPECT_EQ(set.count(), 0);
    }
    EXPECT_EQ(deletions, 0) << "only the picks went";
    EXPECT_EQ(kept->get_type(), fixture::arc) << "the element is still usable";
    delete kept;
}

TEST_F(select_test, take_over_moves_the_ownership) {
    // Declared outside the block so that it outlives giver. If giver still owned the elements at
    // its end, taker would be left with dangling pointers.
    Archi_select taker(plan.get(), 0);
    {
        Archi_select giver(plan.get(), 0);
        giver.add_element(counted(fixture::wall_1, fixture::wall), false);
        giver.add_element(counted(fixture::arc_2, fixture::arc), false);
        EXPECT_EQ(&taker.take_over(giver), &taker);
        EXPECT_FALSE(giver.owns_elements());
        EXPECT_EQ(taker.take_over(taker).count(), 2) << "taking over from itself changes nothing";
    }
    EXPECT_EQ(deletions, 0) << "the other set left the elements alive";
    ASSERT_EQ(taker.count(), 2);
    EXPECT_EQ(taker.pick_at(1)->element()->get_type(), fixture::arc);
    taker.clear(false);
    EXPECT_EQ(deletions, 2);
}

TEST_F(select_test, picks_are_added_and_removed) {
    Archi_select set(plan.get(), 0);
    EXPECT_FALSE(set.add_pick(nullptr, false));
    // The answer is false although the pick goes in: count() reaches 3 with this one and the two
    // elements below, while the null pick adds nothing.
    EXPECT_FALSE(set.add_pick(new Archi_pick(element(fixture::wall_1, fixture::wall)), false));
    EXPECT_TRUE(set.add_element(element(fixture::wall_2, fixture::wall), false));
    EXPECT_TRUE(set.add_element(element(fixture::arc_1, fixture::arc), false));
    EXPECT_EQ(set.count(), 3);

    // Another wrapper of the same element finds its pick.
    std::unique_ptr<Archi_element> same(plan->element_by_index(2, fixture::wall));
    std::unique_ptr<Archi_element> held(set.pick_at(1)->element()); // the caller's once its pick is removed
    // Picks are matched by element, not by wrapper address. Once the pick at position 1 is gone,
    // arc_1 moves down from 2 to 1, where it is fetched below.
    EXPECT_TRUE(set.remove_element(*same, false));
    EXPECT_EQ(set.count(), 2);
    EXPECT_FALSE(set.remove_element(*same, false));
    EXPECT_FALSE(set.remove_at(2, false));
    EXPECT_FALSE(set.remove_at(-1, false));
    EXPECT_THROW(set.pick_at(2), Archi_except_badindex);
    // The removed pick's element is the caller's now; the set does not delete it.
    Archi_element* removed = set.pick_at(1)->element();
    EXPECT_TRUE(set.remove_at(1, false));
    delete removed;
    EXPECT_EQ(set.count(), 1);
}

TEST_F(select_test, a_copied_pick_is_borrowed) {
    counted_element* wall = counted(fixture::wall_1, fixture::wall);
    // original is still alive when wall is deleted at the end, so a pick's destructor must leave
    // its element alone. The copy below keeps the mark but becomes borrowed, which stops the
    // owning set from deleting the wall.
    Archi_pick original(wall);
    original.set_mark(true);
    {
        Archi_select set(plan.get(), 1);
        set.add_pick(new Archi_pick(original), false);
        EXPECT_TRUE(set.pick_at(0)->is_borrowed());
        EXPECT_TRUE(set.pick_at(0)->is_marked());
    }
    EXPECT_EQ(deletions, 0) << "a borrowed pick's element is never deleted by the set";
    delete wall;
}

TEST_F(select_test, a_whole_set_is_selected_and_deselected_in_one_host_call) {
    Archi_select set(plan.get(), 4);
    set.add_element(element(fixture::wall_1, fixture::wall), false);
    set.add_element(element(fixture::arc_2, fixture::arc), false);
    // This adds a pick without an element. select_all_in_host has to pass over it and still
    // succeed: three picks, two guids in the host.
    set.add_element(nullptr, false);
    clear_calls();
    ASSERT_TRUE(set.select_all_in_host());
    EXPECT_EQ(calls(), std::vector<std::string>{"element_select"});
    EXPECT_EQ(host_selection(),
              (std::vector<GS::Guid>{fixture::gs_guid(fixture::wall_1), fixture::gs_guid(fixture::arc_2)}));
    ASSERT_TRUE(set.pick_at(0)->deselect());
    EXPECT_EQ(host_selection(), std::vector<GS::Guid>{fixture::gs_guid(fixture::arc_2)});
    EXPECT_FALSE(set.pick_at(2)->select()) << "a pick without element";
    ASSERT_TRUE(set.deselect_all_in_host());
    EXPECT_TRUE(host_selection().empty());

    // With true as second argument the element is also selected in the host; with false, as above,
    // only the set changes. clear(true) is the counterpart and deselects too.
    EXPECT_TRUE(set.add_element(element(fixture::object_1, fixture::object), true))
        << "add_element answers true";
    EXPECT_EQ(host_selection(), std::vector<GS::Guid>{fixture::gs_guid(fixture::object_1)});
    set.clear(true);
    EXPECT_TRUE(host_selection().empty());
}

TEST_F(select_test, marks_choose_which_picks_stay) {
    Archi_select set(plan.get(), 0);
    for (UInt32 n : {fixture::wall_1, fixture::wall_2, fixture::wall_3})
        set.add_element(counted(n, fixture::wall), false);
    set.set_marks(false);
    set.pick_at(1)->set_mark(true);
    set.keep_marked();
    ASSERT_EQ(set.count(), 1);
    EXPECT_EQ(set.pick_at(0)->element()->get_index(), 2);
    // The counter adds up over the test: keep_marked deletes walls 1 and 3, giving 2, and
    // drop_marked then deletes the last one, giving 3.
    EXPECT_EQ(deletions, 2);
    set.set_marks(true);
    set.drop_marked();
    EXPECT_EQ(set.count(), 0);
    EXPECT_EQ(deletions, 3);
}

TEST_F(select_test, a_set_is_deleted_from_the_host_in_one_call) {
    Archi_select set(plan.get(), 2);
    set.add_element(element(fixture::wall_1, fixture::wall), false);
    set.add_element(element(fixture::wall_3, fixture::wall), false);
    clear_calls();
    ASSERT_TRUE(set.delete_elements_in_host());
    EXPECT_EQ(calls(), std::vector<std::string>{"element_delete"});
    EXPECT_EQ(set.count(), 0);
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::wall_1)), nullptr);
    EXPECT_NE(floor_plan().find(fixture::gs_guid(fixture::wall_2)), nullptr);
}

TEST_F(select_test, the_drawing_caches_the_host_selection) {
    EXPECT_FALSE(plan->cache_selection()) << "nothing selected";
    EXPECT_FALSE(plan->is_selection_cached());
    EXPECT_EQ(plan->selection_count(), 0);

    floor_plan().selection = {fixture::gs_guid(fixture::arc_2), fixture::gs_guid(fixture::wall_3)};
    ASSERT_TRUE(plan->cache_selection());
    EXPECT_EQ(plan->selection_count(), 2);
    // The walk runs over the selection, in its order, and no further.
    ASSERT_TRUE(plan->first());
    EXPECT_EQ(plan->current_record().kind_record[0], fixture::arc_2);
    std::unique_ptr<Archi_element> current(plan->current_element());
    EXPECT_EQ(current->get_pick_record().kind, 44u) << "picked through the host's selection record";
    ASSERT_TRUE(plan->next());
    EXPECT_EQ(plan->current_record().kind_record[0], fixture::wall_3);
    EXPECT_FALSE(plan->next());
    // wall_1 is in the plan but not in the selection, so the lookup has to check the element
    // against the cache; that a cache exists is not enough to change the pick record.
    std::unique_ptr<Archi_element> other(
        plan->element_by_guid(fixture::fixture_guid(fixture::wall_1), fixture::wall));
    EXPECT_EQ(other->get_pick_record().kind, 1u) << "an element outside the selection keeps its own kind";

    floor_plan().selection.clear();
    EXPECT_EQ(plan->selection_count(), 2) << "a cache is a snapshot";
    // An empty cache and no cache are different states: after this call the drawing still counts
    // as cached, with 0 elements, until clear_selection_cache ends that.
    plan->clear_selection_list();
    EXPECT_TRUE(plan->is_selection_cached());
    EXPECT_EQ(plan->selection_count(), 0);
    plan->clear_selection_cache();
    EXPECT_FALSE(plan->is_selection_cached());
}

TEST_F(select_test, elements_added_to_an_empty_selection_stay_in_the_cache) {
    std::unique_ptr<Archi_element> wall(element(fixture::wall_1, fixture::wall));
    std::unique_ptr<Archi_element> arc(element(fixture::arc_1, fixture::arc));
    EXPECT_TRUE(plan->add_to_selection(*wall));
    // The first add starts a cache while the host selection is empty. Were the cache read from the
    // host again here, the wall would be lost and the count would be 1.
    EXPECT_TRUE(plan->add_to_selection(*arc));
    EXPECT_EQ(plan->selection_count(), 2) << "the second add keeps the first";
    EXPECT_TRUE(host_selection().empty()) << "the host selection is not changed";
    EXPECT_TRUE(plan->selection_noop(nullptr));
}

TEST_F(select_test, selecting_a_set_through_its_drawing) {
    Archi_select other_database(nullptr, 1);
    EXPECT_FALSE(plan->select_set(nullptr));
    EXPECT_FALSE(plan->select_set(&other_database));

    floor_plan().selection = {fixture::gs_guid(fixture::object_2)};
    Archi_select set(plan.get(), 1);
    set.add_element(element(fixture::arc_1, fixture::arc), false);
    ASSERT_TRUE(plan->select_set(&set));
    EXPECT_EQ(host_selection(), std::vector<GS::Guid>{fixture::gs_guid(fixture::arc_1)})
        << "the old selection went";

    ASSERT_TRUE(plan->cache_selection());
    Archi_select second(plan.get(), 1);
    second.add_element(element(fixture::wall_2, fixture::wall), false);
    // With a cache in place, select_set drops the cache and leaves the host's list alone: arc_1
    // stays and wall_2 joins it, hence 2. Without one, as in the first call, the old host
    // selection is cleared.
    ASSERT_TRUE(plan->select_set(&second));
    EXPECT_FALSE(plan->is_selection_cached()) << "a cached selection is dropped instead";
    EXPECT_EQ(host_selection().size(), 2u);
    plan->clear_host_selection();
    EXPECT_TRUE(host_selection().empty());
}

} // namespace
