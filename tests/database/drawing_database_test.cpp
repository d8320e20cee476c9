/*
 * Runs a plan against the fixture project and compares what it returns with the host model behind
 * it. The tests cover switching databases and windows, layout lists, scale and zoom, creating,
 * changing and deleting elements, teamwork reservation, type defaults and the search for a view's
 * cut plane. Each test starts with a plan that has not been scanned, so elements are addressed by
 * type and index or by guid and not by a walk. Host failures are set up with host::state().fail,
 * and recorded calls show when the host was or was not asked.
 */
#include <memory>

#include "geometry/path.h"
#include "geometry/rect.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_plain_element.h"
#include "database/elements/element_creators.h"
#include "database/elements/view_marker.h"
#include "database/selection/archi_select.h"

#include "tests/database/database_fixture.h"

using namespace Archi_frame;

namespace {

class drawing_database_test : public database_plan_test {
protected:
    static API_DatabaseUnId id_of(Int32 number) { return {0, 0, number}; }
    // Uses EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. After a failure the caller still goes on with the info it gets.
    API_DatabaseInfo current() {
        API_DatabaseInfo info;
        EXPECT_TRUE(plan->get_current_database(info));
        return info;
    }
};

TEST_F(drawing_database_test, the_current_database_and_window_are_read_with_their_ids_and_names) {
    // Moves just the current database; the front window stays on the floor plan, so the two
    // queries below must give different types, 5 and 1.
    project().current_database = {5, fixture::layout_a2_id, 0};
    const API_DatabaseInfo info = current();
    EXPECT_EQ(info.type_code, 5);
    EXPECT_EQ(info.database_id, fixture::layout_a2_id);
    EXPECT_EQ(info.master_id.number, fixture::master_id);
    EXPECT_EQ(std::u16string(info.name), u"Layout A2");
    API_DatabaseInfo window;
    ASSERT_TRUE(plan->get_current_window(window));
    EXPECT_EQ(window.type_code, 1);
    host::state().fail("database_request", APIERR_GENERAL);
    // The info still holds type 1 from the window query, so reading 0 afterwards proves that the
    // failed call cleared it.
    EXPECT_FALSE(plan->get_current_database(window));
    EXPECT_EQ(window.type_code, 0) << "zeroed";
}

TEST_F(drawing_database_test, switching_databases_and_back) {
    ASSERT_TRUE(plan->change_database_to(5, id_of(fixture::layout_a1_id)));
    EXPECT_EQ(current().database_id, fixture::layout_a1_id);
    ASSERT_TRUE(plan->change_database_to(5, id_of(fixture::master_id)))
        << "type 5 reaches master layouts too";
    // The request named type 5, but the database reports its own type, 9.
    EXPECT_EQ(current().type_code, 9);
    // No database has the number 77.
    EXPECT_FALSE(plan->change_database_to(5, id_of(77)));
    EXPECT_EQ(current().database_id, fixture::master_id) << "a refused switch changes nothing";

    ASSERT_TRUE(plan->change_database_to(1, id_of(fixture::floor_plan_id)));
    // Lookups follow the current database. The same plan, type and index give a wall here and null
    // after the switch to the master layout.
    ASSERT_NE(plan->hold_element_by_index(1, fixture::wall), nullptr) << "the floor plan's elements";
    ASSERT_TRUE(plan->change_database_to(5, id_of(fixture::master_id)));
    EXPECT_EQ(plan->hold_element_by_index(1, fixture::wall), nullptr) << "the master layout has no walls";
}

TEST_F(drawing_database_test, window_switches_bring_the_database_to_the_front) {
    ASSERT_TRUE(plan->switch_to_database_of(2, id_of(fixture::section_id)));
    // Both the front window and the current database must move, as later element calls work on the
    // current database.
    EXPECT_EQ(project().front_window.database_id, fixture::section_id);
    EXPECT_EQ(project().current_database.database_id, fixture::section_id);
    host::state().fail("automation_request", APIERR_GENERAL);
    EXPECT_FALSE(plan->switch_to_database_of(1, id_of(fixture::floor_plan_id)));
    EXPECT_EQ(project().front_window.database_id, fixture::section_id) << "a refused switch changes nothing";
}

TEST_F(drawing_database_test, layout_and_master_layout_lists) {
    // The list starts with a foreign id, so a call that cleared it first would give two entries
    // and not three.
    std::vector<API_DatabaseUnId> ids{id_of(100)};
    ASSERT_TRUE(plan->get_layout_databases(ids));
    ASSERT_EQ(ids.size(), 3u) << "appended";
    EXPECT_EQ(ids[1].number, fixture::layout_a1_id);
    EXPECT_EQ(ids[2].number, fixture::layout_a2_id);
    std::vector<API_DatabaseUnId> masters;
    ASSERT_TRUE(plan->get_master_databases(masters));
    ASSERT_EQ(masters.size(), 1u);
    EXPECT_EQ(masters[0].number, fixture::master_id);
    host::state().fail("database_request", APIERR_GENERAL);
    // The master list is passed in again with its one entry, to show that a failed call adds
    // nothing.
    EXPECT_FALSE(plan->get_layout_databases(masters));
    EXPECT_EQ(masters.size(), 1u);
}

TEST_F(drawing_database_test, scale_zoom_and_rebuilds) {
    EXPECT_DOUBLE_EQ(plan->drawing_scale(), 100.0);
    ASSERT_TRUE(plan->set_drawing_scale(50.0));
    EXPECT_DOUBLE_EQ(plan->drawing_scale(), 50.0);
    // A scale of zero is refused.
    EXPECT_FALSE(plan->set_drawing_scale(0.0));

    // The corners are given in the wrong order and with a height. They come back sorted, the
    // smaller x and y in corner 1 and the larger in corner 2, and the z of 1 is dropped to 0.
    ASSERT_TRUE(plan->set_zoom_box(Archi_rect(Archi_point(5, 6, 1), Archi_point(-1, -2, 0))));
    const Archi_rect box = plan->zoom_box();
    EXPECT_DOUBLE_EQ(box.get_corner1().x(), -1);
    EXPECT_DOUBLE_EQ(box.get_corner1().y(), -2);
    EXPECT_DOUBLE_EQ(box.get_corner2().x(), 5);
    EXPECT_DOUBLE_EQ(box.get_corner2().z(), 0);
    ASSERT_TRUE(plan->reset_zoom());
    EXPECT_DOUBLE_EQ(plan->zoom_box().get_corner2().x(), 0);

    plan->rebuild();
    plan->rebuild_database();
    EXPECT_TRUE(plan->request_doom());
    // The two rebuild calls above add up to 2, while the doom request is counted on the project.
    EXPECT_EQ(floor_plan().rebuilds, 2);
    EXPECT_EQ(project().doom_requests, 1);

    host::state().fail("database_request", APIERR_GENERAL);
    EXPECT_DOUBLE_EQ(plan->drawing_scale(), 0.0);
    EXPECT_DOUBLE_EQ(plan->zoom_box().get_corner2().x(), 0);
}

TEST_F(drawing_database_test, creating_over_a_stored_element_replaces_it_and_keeps_its_memo) {
    auto object = plan->hold_element_by_guid(fixture::fixture_guid(fixture::object_1), fixture::object);
    // A copy of the wrapper's record, since create_element writes the new index and guid into the
    // record it is given.
    API_Element record = static_cast<Archi_plain_element&>(*object).record();
    ASSERT_EQ(record.header.has_memo, 1);
    ASSERT_TRUE(plan->create_element(record, nullptr));
    // The fixture has two objects, so the replacement gets index 3 and does not take over index 1
    // of the element it replaces.
    EXPECT_EQ(record.header.index, 3);
    EXPECT_NE(record.header.guid, fixture::fixture_guid(fixture::object_1));
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::object_1)), nullptr);
    const auto& memo = floor_plan().find(to_gs_guid(record.header.guid))->memo;
    ASSERT_EQ(memo.count(4), 1u) << "the stored memo is carried over";
    EXPECT_EQ(std::string(memo.at(4).begin(), memo.at(4).end()), "parameters of object 1");

    API_Element fresh{};
    fresh.header.type_code = fixture::object;
    fresh.header.has_memo = 1;
    // With the journal emptied here, an empty list afterwards proves that the record was refused
    // before any host call.
    clear_calls();
    EXPECT_FALSE(plan->create_element(fresh, nullptr)) << "a new element with a memo flag needs its memo";
    EXPECT_TRUE(calls().empty());
}

TEST_F(drawing_database_test, changes_keep_the_element_and_write_the_masked_fields) {
    API_Element record{};
    record.header.type_code = fixture::wall;
    record.header.index = 1;
    // Type and index are enough to fill the rest of the record from the host. The change below
    // starts from these stored values.
    ASSERT_TRUE(plan->reread_record(record));
    API_Element values = record;
    // Both bytes get new values but the mask is set for byte 1 alone, so the 0x77 in byte 0 must
    // be lost and the 0x66 must arrive.
    values.kind_record[0] = 0x77;
    values.kind_record[1] = 0x66;
    API_Element mask{};
    mask.kind_record[1] = 0xFF;
    ASSERT_TRUE(plan->modify_element(record, &values, nullptr, &mask));
    // This reference is read again after change_element, which relies on the element being changed
    // in place; create_element, in contrast, removes the old one.
    const host::element_model& wall = *floor_plan().find(fixture::gs_guid(fixture::wall_1));
    EXPECT_EQ(wall.kind_record[0], fixture::wall_1) << "outside the mask";
    EXPECT_EQ(wall.kind_record[1], 0x66);

    record.header.layer_index = 5;
    // Takes no mask: the record's own header carries the new layer, and the element keeps its
    // guid.
    ASSERT_TRUE(plan->change_element(record, nullptr));
    EXPECT_EQ(wall.layer_index, 5);
    EXPECT_EQ(record.header.guid, fixture::fixture_guid(fixture::wall_1));
}

TEST_F(drawing_database_test, elements_are_deleted_in_one_call) {
    // The heads carry just type and index, without guids. Walls 1 and 3 are named so that wall 2
    // between them must survive.
    API_Elem_Head a{}, b{};
    a.type_code = b.type_code = fixture::wall;
    a.index = 1;
    b.index = 3;
    clear_calls();
    ASSERT_TRUE(plan->delete_elements({a, b}));
    EXPECT_EQ(calls(), std::vector<std::string>{"element_delete"});
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::wall_1)), nullptr);
    EXPECT_NE(floor_plan().find(fixture::gs_guid(fixture::wall_2)), nullptr);
    EXPECT_EQ(plan->count(), 0) << "current type 0 on an unscanned plan";
    API_Elem_Head gone = a;
    // Index 1 does not pass to another wall after the deletion, so the same head finds nothing.
    EXPECT_FALSE(plan->delete_element(gone)) << "already deleted";
}

TEST_F(drawing_database_test, teamwork_for_the_elements_of_a_set) {
    project().teamwork = project().teamwork_online = true;
    project().current_user = 2;
    // Arc 2 already belongs to user 9, so user 2 can reserve arc 1 and must get arc 2 back as a
    // conflict.
    floor_plan().find(fixture::gs_guid(fixture::arc_2))->teamwork_owner = 9;
    Archi_select set(plan.get(), 4);
    guid_member_table conflicts;
    EXPECT_FALSE(plan->reserve_elements(set, conflicts)) << "an empty set";
    // The raw wrappers are handed to the set and not deleted here.
    set.add_element(plan->element_by_index(1, fixture::arc), false);
    set.add_element(plan->element_by_index(2, fixture::arc), false);
    // A null element must not stop the reservation of the others.
    set.add_element(nullptr, false);
    // A conflict does not make the call fail: it returns true with one entry in the table.
    ASSERT_TRUE(plan->reserve_elements(set, conflicts));
    EXPECT_EQ(conflicts.GetSize(), 1u);
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::arc_1))->teamwork_owner, 2);
    ASSERT_TRUE(plan->release_elements(set));
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::arc_1))->teamwork_owner, 0);
    // Releasing leaves the reservation of the other user untouched.
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::arc_2))->teamwork_owner, 9);
}

TEST_F(drawing_database_test, defaults_of_a_type_are_changed_for_every_field) {
    API_Element record{};
    record.header.type_code = fixture::arc;
    record.header.layer_index = 3;
    record.kind_record[10] = 1;
    // No mask is passed, so header and type record are both written. The wrapper built below from
    // the type alone then shows the new defaults.
    ASSERT_TRUE(plan->change_defaults(record, nullptr));
    Archi_plain_element arc(fixture::arc);
    API_Elem_Head head;
    EXPECT_EQ(arc.get_header(head).layer_index, 3);
    EXPECT_EQ(arc.record().kind_record[10], 1);
}

// A marker wrapper as the section and elevation classes are: it knows the view it stands for.
class test_marker : public Archi_plain_element, public view_marker {
public:
    // The view's id and the flag sit in the type record's bytes 1 and 2.
    test_marker(const API_Element& record, Archi_drawing* database, const API_Neig* selection)
        : Archi_plain_element(record, database, selection), view_number(record.kind_record[1]),
          flag(record.kind_record[2] != 0) {}
    // Has the signature the registry expects. The new wrapper belongs to whoever asked for it.
    static Archi_element* creator(const API_Element& record, Archi_drawing* database,
                                  const API_Neig* selection) {
        return new test_marker(record, database, selection);
    }
    API_DatabaseUnId view_database_id() const override { return {0, 0, view_number}; }
    bool marker_flag() const override { return flag; }
    // A new path on each call, owned by the caller. Its ends differ in x, 0 and 10, so the first
    // point tells whether the path was reversed.
    Archi_path* new_marker_path() override {
        return new Archi_path(std::vector<Archi_point>{Archi_point(0, 0, 0), Archi_point(10, 0, 0)}, false);
    }

private:
    Int32 view_number;
    bool flag;
};

TEST_F(drawing_database_test, the_cut_plane_of_the_current_view_is_found_on_the_floor_plan) {
    // Comes after the plan's construction in SetUp and replaces the creator for this one type.
    // Without it the marker would be wrapped as a plain element, which knows no view.
    element_creators::register_creator(fixture::cut_plane, &test_marker::creator);
    host::element_model& marker = *floor_plan().find(fixture::gs_guid(fixture::section_marker));
    // Byte 0 stays the fixture number, byte 1 names the view and byte 2 sets the flag. The
    // section's id has to fit into one byte.
    marker.kind_record = {UInt8(fixture::section_marker), UInt8(fixture::section_id), 1};

    EXPECT_EQ(plan->find_view_cut_plane(), nullptr) << "the floor plan window";

    // The search depends on the section being the current view. The marker lies on the floor plan,
    // so the plan has to go there and come back.
    project().current_database = project().front_window = {2, fixture::section_id, 0};
    clear_calls();
    std::unique_ptr<Archi_path> path(plan->find_view_cut_plane());
    ASSERT_NE(path, nullptr);
    EXPECT_DOUBLE_EQ(path->get_point(0).x(), 0.0);
    EXPECT_EQ(current().type_code, 2) << "the section is current again";

    // The change in the host model shows in the next search, since the marker is read again each
    // time.
    marker.kind_record[2] = 0;
    path.reset(plan->find_view_cut_plane());
    ASSERT_NE(path, nullptr);
    EXPECT_DOUBLE_EQ(path->get_point(0).x(), 10.0) << "a clear marker flag reverses the path";

    marker.kind_record[1] = 77;
    EXPECT_EQ(plan->find_view_cut_plane(), nullptr) << "no marker of this view";
    // The way back to the section must also be taken when no marker is found.
    EXPECT_EQ(current().database_id, fixture::section_id);
}

} // namespace
