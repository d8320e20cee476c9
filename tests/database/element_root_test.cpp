#include <cstring>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/gsroot/gs_memory.h"

#include "host_calls/element_memo.h"

#include "addon/event_records.h"

#include "database/attributes/archi_attribute.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_plain_element.h"

#include "host/operations/elements.h"

#include "tests/database/database_fixture.h"

using namespace Archi_frame;

namespace {

// A minimal attribute with a chosen type, index and sign. The sign is kept apart from the index,
// since the index is stored unsigned: index 7 with sign -1 stands for layer -7.
class test_attribute : public Archi_attribute {
public:
    test_attribute(UInt32 type, Int16 index, Int16 sign = 1) : Archi_attribute(type), sign(sign) {
        set_index(UInt16(index));
    }
    bool store(Archi_specification&) override { return false; }
    Int16 index_sign() const override { return sign; }
    Archi_attribute* clone() const override { return new test_attribute(*this); }
    bool refresh() override { return false; }

private:
    Int16 sign;
};

// Notes which attribute slot the dispatch reached.
class recording_element : public Archi_plain_element {
public:
    using Archi_plain_element::Archi_plain_element;
    // Empty until a slot is reached, so an empty string after a call shows that the dispatch went
    // nowhere.
    std::string last;
// Defines the pair of overrides for one slot and builds their labels from the slot's name:
// RECORD(pen) gives uses_pen, which notes "uses_pen", and replace_pen, which notes "replace_pen".
// There is no entry for layers, as these are kept in the element header and tested on their own.
#define RECORD(name)                                                                                         \
    bool uses_##name(const Archi_attribute&) override {                                                      \
        last = "uses_" #name;                                                                                \
        return true;                                                                                         \
    }                                                                                                        \
    void replace_##name(const Archi_attribute&) override {                                                   \
        last = "replace_" #name;                                                                             \
    }
    RECORD(zone_category)
    RECORD(pen)
    RECORD(material)
    RECORD(line_type)
    RECORD(layer_combination)
    RECORD(font)
    RECORD(fill)
    RECORD(composite)
    RECORD(city)
#undef RECORD
};

// Reads wrappers through the plan and hands them to the test as owned pointers. A null result
// means that the plan could not give the element.
class element_root_test : public database_plan_test {
protected:
    std::unique_ptr<Archi_element> read(UInt32 number, UInt32 type) {
        return std::unique_ptr<Archi_element>(plan->element_by_guid(fixture::fixture_guid(number), type));
    }
    // Asks the host's model and not a wrapper, so it tells what is really in the project after a
    // write or a delete.
    static bool stored(UInt32 number) { return floor_plan().find(fixture::gs_guid(number)) != nullptr; }
};

TEST_F(element_root_test, elements_without_a_class_of_their_own_are_wrapped_by_the_root_class) {
    // Until the element wrapper classes register, walls, arcs and objects are plain root elements.
    for (auto [number, type] : {std::pair{fixture::wall_1, fixture::wall},
                                {fixture::arc_1, fixture::arc},
                                {fixture::object_1, fixture::object}}) {
        SCOPED_TRACE(number);
        auto element = read(number, type);
        ASSERT_NE(element, nullptr);
        EXPECT_NE(dynamic_cast<Archi_plain_element*>(element.get()), nullptr);
        EXPECT_EQ(element->get_type(), type);
        EXPECT_FALSE(element->is_modified()) << "read from the host";
        // The wrapper remembers the plan it came from, which is why store and remove can later be
        // called without naming a database.
        EXPECT_EQ(element->get_database(), plan.get());
    }
}

TEST_F(element_root_test, constructors_copies_and_assignment) {
    // An element built from its type alone is not in the host yet: it counts as modified, has
    // index 0 and belongs to no database.
    Archi_plain_element fresh(fixture::wall);
    EXPECT_TRUE(fresh.is_modified());
    EXPECT_EQ(fresh.get_index(), 0);
    EXPECT_EQ(fresh.get_database(), nullptr);
    EXPECT_EQ(fresh.get_story_index(), 0) << "the host's tool defaults stand on the active story";

    API_Element record{};
    record.header.type_code = fixture::wall;
    record.header.guid = fixture::fixture_guid(fixture::wall_1);
    API_Neig picked{};
    // 77 and 88 are mere markers that tell the two pick records apart after the assignments.
    picked.kind = 77;
    picked.sub_index = 5;
    Archi_plain_element a(record, plan.get(), &picked);
    API_Element other_record = record;
    other_record.header.guid = fixture::fixture_guid(fixture::wall_2);
    API_Neig other_pick{};
    other_pick.kind = 88;
    Archi_plain_element b(other_record, plan.get(), &other_pick);

    // A copy made by releasing the own selection record first would lose it when source and target
    // are the same object.
    a = a;
    EXPECT_EQ(a.get_pick_record().kind, 77u) << "self-assignment changes nothing";
    a = b;
    EXPECT_EQ(a.get_pick_record().kind, 88u);
    EXPECT_EQ(a.get_guid(), fixture::fixture_guid(fixture::wall_2));
    // Copying b must duplicate its selection record. If the two shared it, destroying c and then b
    // would release it twice.
    Archi_plain_element c(b);
    EXPECT_EQ(c.get_pick_record().kind, 88u) << "each copy owns its own selection record";
}

TEST_F(element_root_test, the_pick_record_names_the_element) {
    // Type 0 names no element kind, so the pick record stays empty: kind 0 and a null GUID.
    Archi_plain_element none(0);
    const API_Neig empty = none.get_pick_record();
    EXPECT_EQ(empty.kind, 0u);
    EXPECT_EQ(empty.guid, API_Guid{});

    auto wall = read(fixture::wall_1, fixture::wall);
    const API_Neig picked = wall->get_pick_record();
    EXPECT_EQ(picked.kind, 1u);
    EXPECT_EQ(picked.guid, fixture::fixture_guid(fixture::wall_1));
    EXPECT_EQ(picked.sub_index, 1u);
    EXPECT_EQ(picked.part_code, 0u);

    struct row {
        UInt32 type, kind;
    };
    // Types without a pick kind, such as 3, 27 and 30, answer 0, so a caller must be ready for 0
    // as "cannot be picked". The codes follow no formula, as 1 gives 1 while 2 gives 5.
    for (row r :
         {row{1, 1}, {2, 5}, {3, 0}, {6, 13}, {14, 30}, {15, 31}, {26, 52}, {27, 0}, {30, 0}, {0, 0}}) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(element_type_to_pick_kind(r.type), r.kind);
    }
    // The way back for the pair {6, 13} above.
    EXPECT_EQ(pick_kind_to_element_type(13), 6u);
    EXPECT_EQ(pick_kind_to_element_type(0), 0u) << "the host knows no kind 0";
}

TEST_F(element_root_test, type_names) {
    auto wall = read(fixture::wall_1, fixture::wall);
    EXPECT_EQ(wall->type_name(), "Wall");
    // Case is ignored in the comparison, so "wALL" matches "Wall".
    EXPECT_TRUE(wall->is_type_named("wALL"));
    EXPECT_FALSE(wall->is_type_named("Column"));
    EXPECT_EQ(Archi_plain_element(3).type_name(), "") << "the beam has no name in the table";
}

TEST_F(element_root_test, attribute_queries_and_replacements_dispatch_by_type) {
    struct row {
        UInt32 type;
        const char* uses;
        const char* replace;
    };
    // Type 2, the layer, is left out because it is answered from the header and not by a slot.
    // Type 11 lies past the end of the table and is tried below.
    const row rows[] = {{1, "uses_pen", "replace_pen"},
                        {3, "uses_line_type", "replace_line_type"},
                        {4, "uses_fill", "replace_fill"},
                        {5, "uses_composite", "replace_composite"},
                        {6, "uses_material", "replace_material"},
                        {7, "uses_city", "replace_city"},
                        {8, "uses_layer_combination", "replace_layer_combination"},
                        {9, "uses_zone_category", "replace_zone_category"},
                        {10, "uses_font", "replace_font"}};
    API_Element record{};
    record.header.type_code = fixture::wall;
    for (const row& r : rows) {
        SCOPED_TRACE(r.uses);
        // A fresh recorder for each row, so a label from the row before cannot stand in for a
        // missing call.
        recording_element element(record, nullptr, nullptr);
        test_attribute attribute(r.type, 4);
        EXPECT_TRUE(element.uses_attribute(&attribute));
        EXPECT_EQ(element.last, r.uses);
        element.replace_attribute(&attribute);
        EXPECT_EQ(element.last, r.replace);
    }
    recording_element element(record, nullptr, nullptr);
    test_attribute other(11, 4);
    EXPECT_FALSE(element.uses_attribute(&other)) << "a type outside the table";
    EXPECT_FALSE(element.uses_attribute(nullptr));
    // A null attribute and an unknown type must both be ignored: no slot is reached and the
    // element is not marked as modified, which would cause a needless store.
    element.replace_attribute(nullptr);
    element.replace_attribute(&other);
    EXPECT_EQ(element.last, "");
    EXPECT_FALSE(element.is_modified());
}

TEST_F(element_root_test, layers_are_compared_and_stored_with_the_attribute_sign) {
    auto wall = read(fixture::wall_1, fixture::wall);
    // wall_1 lies on layer 2. Index 2 with sign 1 gives 2 and matches, index 1 does not, and index
    // 2 with sign -1 gives -2, which is a different layer. The temporary attribute lives until the
    // end of the statement, long enough for the call.
    EXPECT_TRUE(wall->uses_attribute(std::make_unique<test_attribute>(2, 2).get()));
    EXPECT_FALSE(wall->uses_attribute(std::make_unique<test_attribute>(2, 1).get()));
    EXPECT_FALSE(wall->uses_attribute(std::make_unique<test_attribute>(2, 2, -1).get()));

    // The header takes index times sign, so 7 with sign -1 is stored as -7, and uses_layer has to
    // apply the same sign to find it again.
    test_attribute negative(2, 7, -1);
    wall->replace_attribute(&negative);
    API_Elem_Head head;
    EXPECT_EQ(wall->get_header(head).layer_index, -7);
    EXPECT_TRUE(wall->is_modified());
    EXPECT_TRUE(wall->uses_layer(negative));

    auto arc = read(fixture::arc_1, fixture::arc);
    arc->set_layer_attribute(test_attribute(2, 3));
    EXPECT_EQ(arc->get_header(head).layer_index, 3);
    EXPECT_TRUE(arc->is_modified());

    auto object = read(fixture::object_1, fixture::object);
    // The raw setter takes the number as it is, so the caller has to supply a sign that is already
    // applied.
    object->put_layer_index(-5);
    EXPECT_EQ(object->get_header(head).layer_index, -5) << "no sign applied";
    EXPECT_TRUE(object->is_modified());
}

TEST_F(element_root_test, a_stored_wall_is_changed_in_place) {
    auto wall = read(fixture::wall_2, fixture::wall);
    wall->put_layer_index(4);
    // Cleared after the read, so the list compared below holds the calls of the store alone.
    clear_calls();
    ASSERT_TRUE(wall->store(nullptr, nullptr));
    // A wall goes out in a single change call and keeps its GUID and index, so references to it
    // stay valid.
    EXPECT_EQ(calls(), (std::vector<std::string>{"element_change_list"}));
    EXPECT_EQ(wall->get_guid(), fixture::fixture_guid(fixture::wall_2));
    EXPECT_EQ(wall->get_index(), 2);
    EXPECT_FALSE(wall->is_modified());
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::wall_2))->layer_index, 4);
}

TEST_F(element_root_test, a_stored_arc_or_circle_is_created_anew_and_the_old_one_deleted) {
    // The expected index is the next free one while the old element still exists: arc_2 already
    // has index 2, so the new arc gets 3, and the new circle gets 2 after circle_1.
    for (auto [number, type, new_index] :
         {std::tuple{fixture::arc_1, fixture::arc, 3}, std::tuple{fixture::circle_1, fixture::circle, 2}}) {
        SCOPED_TRACE(number);
        auto element = read(number, type);
        clear_calls();
        ASSERT_TRUE(element->store(nullptr, nullptr));
        EXPECT_EQ(calls(), (std::vector<std::string>{"element_create", "element_delete"}))
            << "the new element first, then the old one goes";
        // The element is a new one to the host, so a GUID noted before the store finds nothing
        // afterwards. The wrapper takes over the new GUID and index.
        EXPECT_NE(element->get_guid(), fixture::fixture_guid(number));
        EXPECT_EQ(element->get_index(), new_index);
        EXPECT_FALSE(stored(number));
        EXPECT_NE(floor_plan().find(to_gs_guid(element->get_guid())), nullptr);
    }
}

TEST_F(element_root_test, a_failed_re_creation_loses_nothing) {
    struct row {
        const char* case_name;
        const char* failing;
    };
    // The first row fails before a new arc exists. The second, marked by the null, fails after it
    // was created, so the new arc has to be taken out again.
    for (row r :
         {row{"the create is refused", "element_create"}, {"the old one cannot be deleted", nullptr}}) {
        SCOPED_TRACE(r.case_name);
        // The second row alters teamwork ownership and the first may leave traces of its own, so
        // both start from a newly built project.
        fixture::build(project());
        auto arc = read(fixture::arc_2, fixture::arc);
        arc->mark_modified();
        if (r.failing != nullptr) {
            host::state().fail(r.failing, APIERR_GENERAL);
        } else {
            // Another member holds the stored arc: the host refuses to delete it.
            project().teamwork = project().teamwork_online = true;
            // The current user is 3 and the arc belongs to 7, so the delete is refused by
            // ownership and no fault needs to be armed.
            project().current_user = 3;
            floor_plan().find(fixture::gs_guid(fixture::arc_2))->teamwork_owner = 7;
        }
        EXPECT_FALSE(arc->store(nullptr, nullptr));
        host::state().clear_faults();
        EXPECT_TRUE(stored(fixture::arc_2)) << "the stored arc is still there";
        // The fixture's plan holds 12 live elements. 11 would mean that the old arc was lost, 13
        // that the new one stayed beside it.
        EXPECT_EQ(floor_plan().live_count(), 12) << "and no second one was left behind";
        // The wrapper must still name the stored arc and stay modified, so that a later store can
        // try again.
        EXPECT_EQ(arc->get_guid(), fixture::fixture_guid(fixture::arc_2));
        EXPECT_EQ(arc->get_index(), 2);
        EXPECT_TRUE(arc->is_modified()) << "nothing was written";
    }
}

TEST_F(element_root_test, record_level_writes_take_the_header_back_only_when_the_host_took_them) {
    struct row {
        const char* case_name;
        const char* failing;
    };
    for (row r : {row{"store in place", "element_change_list"},
                  {"create", "element_create"},
                  {"change", "element_change"}}) {
        SCOPED_TRACE(r.case_name);
        fixture::build(project());
        auto wall = read(fixture::wall_1, fixture::wall);
        // The cast relies on walls being wrapped by the root class, which the first test in this
        // suite checks.
        auto* plain = static_cast<Archi_plain_element*>(wall.get());
        // Taken before the layer is changed, so layer 6 is in the wrapper's header but not in this
        // record. Finding 6 after the refusal shows that the wrapper's header was not overwritten.
        API_Element record = plain->record();
        wall->put_layer_index(6);
        host::state().fail(r.failing, APIERR_GENERAL);
        // Starts as true, so a row whose name matches none of the comparisons below fails the test
        // instead of passing unnoticed.
        bool written = true;
        if (std::string(r.case_name) == "store in place") written = wall->store(record, nullptr, nullptr);
        if (std::string(r.case_name) == "create") written = wall->create(record, nullptr, nullptr);
        if (std::string(r.case_name) == "change") written = wall->change(record, nullptr, nullptr);
        host::state().clear_faults();
        EXPECT_FALSE(written);
        EXPECT_TRUE(wall->is_modified());
        EXPECT_EQ(wall->get_guid(), fixture::fixture_guid(fixture::wall_1));
        EXPECT_EQ(wall->get_index(), 1);
        API_Elem_Head head;
        EXPECT_EQ(wall->get_header(head).layer_index, 6);
    }
}

TEST_F(element_root_test, a_header_with_a_memo_needs_a_memo) {
    auto object = read(fixture::object_1, fixture::object);
    API_Elem_Head head;
    ASSERT_EQ(object->get_header(head).has_memo, 1);
    // The record is zeroed and has no memo mark of its own. The refusal comes from the wrapper's
    // header, which says that a memo belongs to the element; writing without one could lose the
    // parameters.
    API_Element record{};
    clear_calls();
    EXPECT_FALSE(object->store(record, nullptr, nullptr));
    EXPECT_TRUE(calls().empty()) << "nothing sent";
    // The root class reads the stored memo itself, so its store keeps the parameters.
    object->put_layer_index(2);
    EXPECT_TRUE(object->store(nullptr, nullptr));
    // Looked up after the store, so this is the host's state and not the wrapper's. Entry 4 is
    // where the parameter bytes are found.
    const auto& memo = floor_plan().find(fixture::gs_guid(fixture::object_1))->memo;
    ASSERT_EQ(memo.count(4), 1u);
    EXPECT_EQ(std::string(memo.at(4).begin(), memo.at(4).end()), "parameters of object 1");
}

TEST_F(element_root_test, a_new_element_is_created_with_the_hosts_index_and_guid) {
    Archi_plain_element wall(fixture::wall);
    // Without a database the store has nowhere to go and refuses. Creating the element in a plan
    // is what gives it one.
    EXPECT_FALSE(wall.store(nullptr, nullptr)) << "no database yet";
    ASSERT_TRUE(wall.create(plan.get()));
    EXPECT_EQ(wall.get_database(), plan.get()) << "adopted";
    // The plan already holds three walls, so the host gives the new one index 4, and the second
    // one below gets 5.
    EXPECT_EQ(wall.get_index(), 4);
    EXPECT_NE(wall.get_guid(), API_Guid{});
    EXPECT_FALSE(wall.is_modified());
    EXPECT_NE(floor_plan().find(to_gs_guid(wall.get_guid())), nullptr);

    Archi_plain_element second(fixture::wall);
    API_Element record{};
    host_calls::element_memo memo;
    const char bytes[] = "new parameters";
    // sizeof counts the terminator too, so the handle holds 15 bytes for the 14 letters and
    // blanks.
    memo->params = BMAllocateHandle(sizeof bytes, 0, 0);
    std::memcpy(*memo->params, bytes, sizeof bytes);
    ASSERT_TRUE(second.create(record, memo.get(), plan.get()));
    // The caller still owns the memo after the create and frees it here. The host has its own
    // copy, as the lookup below still finds the bytes.
    memo.dispose();
    EXPECT_EQ(second.get_index(), 5);
    EXPECT_EQ(floor_plan().find(to_gs_guid(second.get_guid()))->memo.count(4), 1u) << "created with the memo";
}

TEST_F(element_root_test, remove_refresh_and_records) {
    Archi_plain_element unsaved(fixture::wall);
    clear_calls();
    // Removing an element that was not stored counts as success, because afterwards it is absent
    // from the host as asked.
    EXPECT_TRUE(unsaved.remove());
    EXPECT_TRUE(calls().empty()) << "index 0: nothing to delete";

    API_Element orphan_record{};
    orphan_record.header.type_code = fixture::wall;
    // A nonzero index gets past the shortcut for unstored elements, so the missing database is
    // what makes this removal fail.
    orphan_record.header.index = 1;
    Archi_plain_element orphan(orphan_record, nullptr, nullptr);
    EXPECT_FALSE(orphan.remove()) << "no database";

    auto wall = read(fixture::wall_3, fixture::wall);
    ASSERT_TRUE(wall->remove());
    // After a removal the wrapper is back in the state of a new element, so it cannot be used by
    // mistake to reach the deleted one.
    EXPECT_EQ(wall->get_index(), 0);
    EXPECT_EQ(wall->get_guid(), API_Guid{});
    EXPECT_FALSE(stored(fixture::wall_3));

    auto arc = read(fixture::arc_2, fixture::arc);
    API_Elem_Head head;
    arc->get_header(head);
    // A wrong index is planted in the header. The refresh finds the element by other means than
    // that index and brings back the host's 2.
    head.index = 99;
    arc->set_header(head);
    EXPECT_TRUE(arc->refresh_index());
    EXPECT_EQ(arc->get_index(), 2);
    API_Element record;
    // Marked as modified on purpose: reading the record from the host replaces the wrapper's
    // state, so the flag must be down afterwards and unsaved changes are gone.
    arc->mark_modified();
    ASSERT_TRUE(arc->get_record(record));
    EXPECT_EQ(record.kind_record[0], fixture::arc_2);
    EXPECT_FALSE(arc->is_modified());
    EXPECT_TRUE(arc->load());

    auto gone = read(fixture::wall_1, fixture::wall);
    // Deleted behind the wrapper's back. It still carries the old GUID, and both reads must report
    // failure instead of answering from what the wrapper remembers.
    floor_plan().find(fixture::gs_guid(fixture::wall_1))->deleted = true;
    EXPECT_FALSE(gone->get_record(record));
    EXPECT_FALSE(gone->refresh_index());
}

TEST_F(element_root_test, defaults_are_read_and_set) {
    API_Element defaults{};
    defaults.header.type_code = fixture::wall;
    // The record says layer 2 and the wrapper's own header says 1. The write puts the wrapper's
    // header over the record's, so the defaults end up with layer 1 and the body value 0x5A.
    defaults.header.layer_index = 2;
    defaults.kind_record[0] = 0x5A;
    Archi_plain_element wall(fixture::wall);
    ASSERT_TRUE(wall.set_default_record(defaults, nullptr, plan.get()));
    // A wrapper built from its type takes the current defaults in its constructor, so it has to be
    // made after they were set.
    Archi_plain_element next(fixture::wall);
    API_Elem_Head head;
    EXPECT_EQ(next.get_header(head).layer_index, 1) << "the element's header went into the defaults";
    EXPECT_EQ(next.record().kind_record[0], 0x5A);

    // Type 99 has no defaults in the host. The record still gets its type code, so it says what
    // was asked for.
    Archi_plain_element none(99);
    API_Element record;
    none.get_default_record(record, 99);
    EXPECT_EQ(record.header.type_code, 99u) << "no defaults for an unknown type: a zeroed record";
    EXPECT_EQ(none.get_header(head).type_code, 99u);
}

TEST_F(element_root_test, watching_and_locking) {
    auto wall = read(fixture::wall_1, fixture::wall);
    EXPECT_FALSE(wall->is_watched());
    ASSERT_TRUE(wall->watch(true));
    EXPECT_TRUE(wall->is_watched());
    clear_calls();
    // A second watch asks the host for the present state first and succeeds without registering
    // again.
    EXPECT_TRUE(wall->watch(true));
    EXPECT_EQ(calls(), (std::vector<std::string>{"element_get_watched"}))
        << "already watched: no second watch";
    EXPECT_TRUE(wall->unwatch());
    EXPECT_FALSE(wall->is_watched());

    clear_calls();
    wall->lock();
    wall->unlock();
    EXPECT_EQ(calls(), (std::vector<std::string>{"element_tool", "element_tool"}));
    // The tool calls above are checked by name only, so the lock operation is run directly here.
    // It takes a handle to an array of headers with their count, in this case one.
    GSHandle headers = BMAllocateHandle(sizeof(API_Elem_Head), ALLOCATE_CLEAR, 0);
    API_Elem_Head head{};
    head.type_code = fixture::wall;
    // Type and index are enough to name the element to the host here; the GUID in the header stays
    // null.
    head.index = 1;
    std::memcpy(*headers, &head, sizeof head);
    EXPECT_EQ(host::lock_elements(headers, 1, true), NoError) << "what the host does for 'LOCK'";
    EXPECT_TRUE(floor_plan().find(fixture::gs_guid(fixture::wall_1))->locked);
    BMKillHandle(&headers);
}

TEST_F(element_root_test, selection_state_and_grouping) {
    auto wall = read(fixture::wall_1, fixture::wall);
    auto arc = read(fixture::arc_1, fixture::arc);
    EXPECT_FALSE(wall->is_selected());
    // The selection is set in the host after both wrappers were read, and they see it, so
    // is_selected asks the host when called and does not rely on the header.
    floor_plan().selection = {fixture::gs_guid(fixture::wall_1)};
    EXPECT_TRUE(wall->is_selected());
    EXPECT_FALSE(arc->is_selected());

    EXPECT_FALSE(wall->is_grouped());
    auto group_member = floor_plan().find(fixture::gs_guid(fixture::arc_1));
    group_member->group_guid = fixture::gs_guid(fixture::group_1);
    // The arc is read again because the wrapper made above took its header before the group GUID
    // was set.
    auto grouped = read(fixture::arc_1, fixture::arc);
    EXPECT_TRUE(grouped->is_grouped());
    project().groups_suspended = true;
    EXPECT_FALSE(grouped->is_grouped()) << "groups suspended";
    // An owner outranks the suspended groups: the switch is still on here, yet the element counts
    // as grouped. It is read anew, so that its header carries the owner.
    group_member->owner_guid = fixture::gs_guid(fixture::section_marker);
    EXPECT_TRUE(read(fixture::arc_1, fixture::arc)->is_grouped()) << "an owned element counts as grouped";
}

TEST_F(element_root_test, teamwork_reservation_of_one_element) {
    auto wall = read(fixture::wall_1, fixture::wall);
    guid_member_table conflicts;
    EXPECT_FALSE(wall->reserve(conflicts)) << "not a teamwork project";
    project().teamwork = project().teamwork_online = true;
    // The current user's number is what a successful reservation writes as the owner, so wall_1
    // must show 3 afterwards, and 0 once it is released.
    project().current_user = 3;
    floor_plan().find(fixture::gs_guid(fixture::wall_2))->teamwork_owner = 7;
    ASSERT_TRUE(wall->reserve(conflicts));
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::wall_1))->teamwork_owner, 3);
    auto held = read(fixture::wall_2, fixture::wall);
    // The call answers true although wall_2 belongs to user 7. Success means that the request went
    // through, so a caller has to look into the conflict table to learn whether the element was
    // really reserved.
    ASSERT_TRUE(held->reserve(conflicts));
    ASSERT_EQ(conflicts.GetSize(), 1u);
    EXPECT_EQ(conflicts.Get(fixture::fixture_guid(fixture::wall_2)), 7);
    ASSERT_TRUE(wall->release());
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::wall_1))->teamwork_owner, 0);
}

// Packs four characters into one number with the first in the highest byte, so "DRAG" becomes
// 0x44524147. The detour over UChar keeps a negative char from spreading its sign into the higher
// bytes. The text must have at least four characters.
UInt32 kind_of(const char* kind) {
    return (UInt32(UChar(kind[0])) << 24) | (UInt32(UChar(kind[1])) << 16) | (UInt32(UChar(kind[2])) << 8) |
           UInt32(UChar(kind[3]));
}

// The same ten numbers serve for all kinds, and nearly all of them differ in a way that shows in
// the result, so a replay that picks the wrong place yields a wrong coordinate.
API_EditOperation edit_operation(const char* kind) {
    API_EditOperation operation{};
    operation.kind = kind_of(kind);
    const double values[] = {10, 20, 0.6, 0.8, 100, 200, 0.5, 0.25, 3, 2};
    std::copy(std::begin(values), std::end(values), operation.values);
    return operation;
}

TEST_F(element_root_test, edits_are_replayed_on_the_element) {
    struct point3 {
        double x, y, z;
    };
    struct row {
        const char* kind;
        API_Coord2D origin;
        point3 begin, end;
        API_Coord2D further;
    };
    // Follow the numbers from edit_operation. DRAG ends at (10, 20) with height 3. ROTZ turns
    // about (100, 200), from one unit to the right, (101, 200), to the centre plus (0.5, 0.25).
    // MIRR runs from (100, 200) to that point plus (0.6, 0.8). PDST and PHST add (10, 20) to it,
    // giving (110, 220). RSIZ puts its end 1 to the right and its further point 2 to the right,
    // which expresses the factor 2.
    const row rows[] = {
        {"DRAG", {0, 0}, {0, 0, 0}, {10, 20, 3}, {0, 0}},
        {"ROTZ", {100, 200}, {101, 200, 0}, {100.5, 200.25, 0}, {0, 0}},
        {"MIRR", {0, 0}, {100, 200, 0}, {100.6, 200.8, 0}, {0, 0}},
        {"ELEV", {0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 0}},
        {"STRE", {0, 0}, {0, 0, 0}, {10, 20, 0}, {0, 0}},
        {"PDST", {0, 0}, {100, 200, 0}, {110, 220, 0}, {0, 0}},
        {"PHST", {0, 0}, {100, 200, 0}, {110, 220, 0}, {0, 0}},
        {"RSIZ", {0, 0}, {100, 200, 0}, {101, 200, 0}, {102, 200}},
        {"VSTR", {0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 0}},
    };
    auto wall = read(fixture::wall_1, fixture::wall);
    API_NotifyElementType notify{};
    // Code 4 is the one that apply_edit replays. The next test shows that code 2 is turned down.
    notify.notification_code = 4;
    const element_event event(&notify);
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        const API_EditOperation operation = edit_operation(r.kind);
        // The operation is laid down as raw bytes in the host state, where the module fetches it
        // while handling the event. It has to be there before apply_edit runs.
        host::state().edit_operation.assign(reinterpret_cast<const UInt8*>(&operation),
                                            reinterpret_cast<const UInt8*>(&operation) + sizeof operation);
        ASSERT_TRUE(wall->apply_edit(event));
        ASSERT_FALSE(project().element_edits.empty());
        API_EditPars sent;
        // Copied out instead of cast, as the recorded command is a byte buffer with no promise of
        // alignment for the structure.
        std::memcpy(&sent, project().element_edits.back().command.data(), sizeof sent);
        EXPECT_EQ(sent.kind, operation.kind);
        EXPECT_EQ(sent.with_delete, 1);
        EXPECT_DOUBLE_EQ(sent.origin.x, r.origin.x);
        EXPECT_DOUBLE_EQ(sent.origin.y, r.origin.y);
        EXPECT_DOUBLE_EQ(sent.begin.x, r.begin.x);
        EXPECT_DOUBLE_EQ(sent.begin.y, r.begin.y);
        EXPECT_DOUBLE_EQ(sent.begin.z, r.begin.z);
        EXPECT_DOUBLE_EQ(sent.end.x, r.end.x);
        EXPECT_DOUBLE_EQ(sent.end.y, r.end.y);
        EXPECT_DOUBLE_EQ(sent.end.z, r.end.z);
        EXPECT_DOUBLE_EQ(sent.further.x, r.further.x);
        EXPECT_DOUBLE_EQ(sent.further.y, r.further.y);
        // The edit names one element by its GUID, so nothing else in the plan is moved along with
        // it.
        EXPECT_EQ(project().element_edits.back().elements,
                  std::vector<GS::Guid>{fixture::gs_guid(fixture::wall_1)});
    }
}

TEST_F(element_root_test, edits_of_other_events_or_refused_by_the_host) {
    auto wall = read(fixture::wall_1, fixture::wall);
    const API_EditOperation operation = edit_operation("GENE");
    host::state().edit_operation.assign(reinterpret_cast<const UInt8*>(&operation),
                                        reinterpret_cast<const UInt8*>(&operation) + sizeof operation);
    API_NotifyElementType notify{};
    notify.notification_code = 2;
    clear_calls();
    EXPECT_FALSE(wall->apply_edit(element_event(&notify)));
    // An event without a notification record is refused like one with another code, before the
    // host is asked for anything.
    EXPECT_FALSE(wall->apply_edit(element_event(nullptr)));
    EXPECT_TRUE(calls().empty());

    notify.notification_code = 4;
    // The call still answers true for a kind that has no replay, so true does not mean that the
    // element was altered.
    ASSERT_TRUE(wall->apply_edit(element_event(&notify)));
    API_EditPars sent;
    std::memcpy(&sent, project().element_edits.back().command.data(), sizeof sent);
    EXPECT_EQ(sent.kind, 0u) << "a kind without replay goes out empty";

    host::state().fail("element_edit", APIERR_GENERAL);
    EXPECT_FALSE(wall->apply_edit(element_event(&notify)));
    // Compared before the direct edit below, so the single line expected here comes from
    // apply_edit.
    EXPECT_EQ(project().report_lines, std::vector<std::string>{"Error in ACAPI_Element_Edit"});
    EXPECT_FALSE(wall->edit(sent));
}

class tool_layer_test : public element_root_test {
protected:
    // The queue is used up in order, so the first number answers the first question. The numbers
    // count buttons from 1: 1 chooses another layer, 2 cancels and 3 agrees to the change.
    void answer(const std::vector<Int16>& buttons) {
        for (Int16 b : buttons)
            host::state().alerts.answer_next(b);
    }
    std::vector<std::string> questions() const {
        std::vector<std::string> texts;
        for (const auto& shown : host::state().alerts.shown())
            texts.push_back(shown.alert.text.value_or(""));
        return texts;
    }
    // The layer must exist, as the result of the lookup is used directly. Attribute type 2 is the
    // layer.
    static Int16 layer_flags(Int16 index) { return project().find_attribute(2, index)->flags; }
};

TEST_F(tool_layer_test, cancel_stops_and_only_agreed_flags_are_cleared) {
    const std::string locked_text =
        "The layer named \"Shut Layer\" is locked. Please unlock it or choose another layer for this tool.";
    const std::string hidden_text =
        "The layer named \"Shut Layer\" is hidden. Please show it or choose another layer for this tool.";
    struct row {
        const char* case_name;
        Int16 layer;
        std::vector<Int16> answers;
        UInt16 result;
        std::vector<std::string> asked;
        Int16 flags_after;
    };
    // In the flags 1 means hidden, 2 locked and 4 outside the workspace, so 3 is locked and
    // hidden. The lock is asked about first. With answers 3 and then 1 the flags stay at 3:
    // nothing is written until both questions are agreed. The result repeats the last answer, and
    // a free layer gives 3 without a question.
    const row rows[] = {
        {"free layer", 1, {}, 3, {}, 0},
        {"hidden, shown",
         3,
         {3},
         3,
         {"The layer named \"Hidden Layer\" is hidden. Please show it or choose another layer for this "
          "tool."},
         0},
        {"locked, cancelled",
         4,
         {2},
         2,
         {"The layer named \"Locked Layer\" is locked. Please unlock it or choose another layer for this "
          "tool."},
         2},
        {"locked and hidden, cancel at the lock stops", 5, {2}, 2, {locked_text}, 3},
        {"locked and hidden, both agreed", 5, {3, 3}, 3, {locked_text, hidden_text}, 0},
        {"locked and hidden, unlock then choose another", 5, {3, 1}, 1, {locked_text, hidden_text}, 3},
        {"not in the workspace",
         6,
         {1},
         1,
         {"The layer named \"Elsewhere\" is not in you workspace. Please choose another layer."},
         4},
        {"no such layer",
         9,
         {2},
         2,
         {"The former layer of this tool has been cleared. Please choose another layer."},
         0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        // Project and alert user are both renewed, so cleared flags, unused answers and earlier
        // questions do not reach the next row.
        fixture::build(project());
        host::state().alerts = host::alert_user{};
        answer(r.answers);
        Archi_plain_element element(fixture::object);
        element.put_layer_index(r.layer);
        EXPECT_EQ(element.check_tool_layer(), r.result);
        EXPECT_EQ(questions(), r.asked);
        // Layer 9 does not exist, so it has no flags to compare and the 0 in its row is not used.
        if (project().find_attribute(2, r.layer)) {
            EXPECT_EQ(layer_flags(r.layer), r.flags_after);
        }
    }
}

TEST_F(tool_layer_test, questions_look_as_the_user_sees_them_and_other_flag_bits_stay) {
    answer({3});
    Archi_plain_element element(fixture::object);
    element.put_layer_index(4);
    element.check_tool_layer();
    ASSERT_EQ(host::state().alerts.shown().size(), 1u);
    const DG::alert_request& alert = host::state().alerts.shown()[0].alert;
    EXPECT_EQ(alert.kind, -2);
    EXPECT_EQ(alert.heading, std::optional<std::string>("Editing..."));
    EXPECT_EQ(alert.buttons[0], std::optional<std::string>("Choose Layer"));
    EXPECT_EQ(alert.buttons[1], std::optional<std::string>("Cancel"));
    // Places count from 0 and answers from 1, so this third button is the one that answer 3
    // presses.
    EXPECT_EQ(alert.buttons[2], std::optional<std::string>("Unlock Layer"));

    // 0x18 lies outside the bits 1, 2 and 4 that the check looks at. The layer therefore counts as
    // free: one read, no question and no write.
    project().find_attribute(2, 2)->flags = 0x18;
    element.put_layer_index(2);
    clear_calls();
    EXPECT_EQ(element.check_tool_layer(), 3);
    EXPECT_EQ(layer_flags(2), 0x18) << "bits the check does not ask about are not cleared";
    EXPECT_EQ(calls(), (std::vector<std::string>{"attribute_get"}));

    // The first check unlocked layer 4, so the lock is set again before the failing write is
    // tried.
    project().find_attribute(2, 4)->flags = 2;
    answer({3});
    element.put_layer_index(4);
    host::state().fail("attribute_modify", APIERR_GENERAL);
    // The user agreed with 3, but the flags could not be written, so the answer turns into 2 and
    // the caller stops as it would after a cancel.
    EXPECT_EQ(element.check_tool_layer(), 2) << "a layer that stays locked cannot take the element";
}

} // namespace
