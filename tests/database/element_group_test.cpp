// The element-group holder over the stand-in host's groups, the user-data record's deep copy, and the
// element listing read into components.
#include "database/elements/element_group.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/text.h"

#include "addon/archi_application.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_element.h"
#include "database/elements/archi_environment.h"
#include "database/elements/element_component.h"
#include "database/values/user_data.h"

#include "host/host_state.h"

#include "tests/database/database_fixture.h"
#include "tests/support/module_wiring.h"

using namespace Archi_frame;

namespace {

// Gives the tests three wall wrappers read through the plan, and looks into the host's floor plan
// to see what the group holder really did there. The groups take raw pointers to the wrappers, so
// walls has to outlive the use of them.
class element_group_test : public database_plan_test {
protected:
    void SetUp() override {
        database_plan_test::SetUp();
        // The order matters to the tests: walls[0], walls[1] and walls[2] are wall_1, wall_2 and
        // wall_3.
        for (UInt32 n : {fixture::wall_1, fixture::wall_2, fixture::wall_3})
            walls.emplace_back(plan->element_by_guid(fixture::fixture_guid(n), fixture::wall));
        for (const auto& wall : walls)
            ASSERT_NE(wall, nullptr);
    }
    void TearDown() override {
        // The wrappers go before the base class tears down, as they refer to the plan they were
        // read through.
        walls.clear();
        wiring.reset();
        // The host state is shared between tests, so a fault left by a test that stopped early
        // would otherwise reach the next one.
        host::state().clear_faults();
        database_plan_test::TearDown();
    }
    // Empty unless a test needs the application's environment.
    std::optional<test_support::module_wiring> wiring;
    static host::database_model& floor_plan() {
        return *host::state().project.find_database(1, 0, fixture::floor_plan_id);
    }
    // Null means that the host has no group of that GUID. The pointer leads into the groups
    // container, so look the group up again after a store, which may remove or add entries.
    static const host::group_model* host_group(const API_Guid& guid) {
        for (const host::group_model& group : floor_plan().groups)
            if (group.guid == to_gs_guid(guid)) return &group;
        return nullptr;
    }
    // The null in the middle is deliberate: the constructor has to pass over it, leaving wall_1
    // and wall_2 as the two members.
    std::vector<Archi_element*> first_two() const { return {walls[0].get(), nullptr, walls[1].get()}; }
    // Builds a record whose handle holds exactly the given bytes with no terminator, so "abc"
    // takes 3 bytes and readers must pass the length themselves.
    static element_user_data* user_data_of(const std::string& bytes) {
        auto* record = new element_user_data{};
        reset_user_data(*record, 3);
        GSHandle handle = BMAllocateHandle(GSSize(bytes.size()), 0, 0);
        std::memcpy(*handle, bytes.data(), bytes.size());
        record->data_handle = handle;
        return record;
    }

    std::vector<std::unique_ptr<Archi_element>> walls;
};

TEST_F(element_group_test, a_new_group_is_made_in_the_host_with_its_members_and_user_data) {
    Archi_element_group group(first_two(), user_data_of("abc"));
    EXPECT_TRUE(group.is_modified());
    EXPECT_FALSE(group.is_stored());
    ASSERT_EQ(group.members().size(), 2u) << "null wrappers are skipped";
    // Until this point the group lives in the holder alone. The store creates it in the host, and
    // from then on the GUID can be used to find it.
    ASSERT_TRUE(group.store());
    EXPECT_TRUE(group.is_stored());
    EXPECT_FALSE(group.is_modified());
    const host::group_model* made = host_group(group.group_guid());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->members,
              (std::vector<GS::Guid>{fixture::gs_guid(fixture::wall_1), fixture::gs_guid(fixture::wall_2)}));
    ASSERT_TRUE(made->user_data.has_value());
    EXPECT_EQ(std::string(made->user_data->bytes.begin(), made->user_data->bytes.end()), "abc");

    // Read back through a holder of the existing group.
    Archi_element_group existing(group.group_guid());
    // A holder made from a GUID starts without members. Asking for the user data triggers the
    // read, which fills members and user data together.
    EXPECT_FALSE(existing.members_loaded());
    element_user_data* data = existing.user_data();
    ASSERT_NE(data, nullptr) << "the members are read on first need";
    EXPECT_TRUE(existing.members_loaded());
    EXPECT_EQ(existing.members(), group.members());
    ASSERT_NE(data->data_handle, nullptr);
    EXPECT_EQ(std::string(*data->data_handle, 3), "abc");
}

TEST_F(element_group_test, a_stored_group_is_sent_again_only_when_it_changed_and_then_gets_a_new_guid) {
    Archi_element_group group(first_two(), nullptr);
    ASSERT_TRUE(group.store());
    // Kept by value, since the later store replaces the GUID inside the holder.
    const API_Guid first = group.group_guid();
    host::state().clear_calls();
    EXPECT_TRUE(group.store());
    EXPECT_TRUE(host::state().calls().empty()) << "stored and unchanged: nothing to send";

    // A refused duplicate must leave the modified flag down, or the next store would dissolve and
    // rebuild the group for nothing.
    EXPECT_FALSE(group.add_member(walls[0].get())) << "already a member";
    EXPECT_FALSE(group.is_modified());
    ASSERT_TRUE(group.add_member(walls[2].get()));
    // A changed group is dissolved and created again, so a GUID noted before the store no longer
    // finds it and has to be read anew from the holder.
    ASSERT_TRUE(group.store());
    EXPECT_NE(group.group_guid(), first);
    EXPECT_EQ(host_group(first), nullptr) << "the old group was dissolved";
    ASSERT_NE(host_group(group.group_guid()), nullptr);
    EXPECT_EQ(host_group(group.group_guid())->members.size(), 3u);
    // The link is kept on both sides: the host's wall_3 must name the new group, besides being
    // listed among its members.
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(fixture::wall_3))->group_guid,
              to_gs_guid(group.group_guid()));
}

TEST_F(element_group_test, a_refused_dissolve_stops_the_store_and_makes_no_second_group) {
    Archi_element_group group(first_two(), nullptr);
    ASSERT_TRUE(group.store());
    const API_Guid first = group.group_guid();
    // The removal leaves wall_1 as the single member and marks the group as changed, which is what
    // makes the next store try to dissolve it.
    ASSERT_TRUE(group.remove_member(walls[1].get()));
    host::state().fail("group_dissolve", APIERR_GENERAL);
    EXPECT_FALSE(group.store());
    EXPECT_EQ(floor_plan().groups.size(), 1u);
    EXPECT_EQ(group.group_guid(), first);
    EXPECT_TRUE(group.is_stored()) << "the host still holds it, so a retry dissolves it first";

    host::state().clear_faults();
    ASSERT_TRUE(group.store());
    // The retry dissolves the old group and creates the new one, so the count stays at one instead
    // of reaching two.
    EXPECT_EQ(floor_plan().groups.size(), 1u);
}

TEST_F(element_group_test,
       a_refused_re_creation_reports_the_lost_grouping_and_keeps_the_old_guid_for_a_retry) {
    Archi_element_group group(first_two(), nullptr);
    ASSERT_TRUE(group.store());
    const API_Guid first = group.group_guid();
    ASSERT_TRUE(group.add_member(walls[2].get()));
    // The create fails and not the dissolve, so the old group is already gone from the host when
    // the error comes. This is the one point where the walls are left ungrouped.
    host::state().fail("group_create", APIERR_GENERAL);
    EXPECT_FALSE(group.store());
    EXPECT_FALSE(group.is_stored());
    EXPECT_TRUE(group.is_modified());
    // The holder keeps the old GUID although the host has no such group any more, so is_stored has
    // to be asked before that GUID is used for a lookup.
    EXPECT_EQ(group.group_guid(), first);
    EXPECT_TRUE(floor_plan().groups.empty());
    // The error text names the members by GUID, so that the user can find the elements that lost
    // their group; the new wall_3 is among them.
    EXPECT_NE(group.last_error().find(guid_to_string(walls[2]->get_guid())), std::string::npos)
        << group.last_error();
    ASSERT_FALSE(host::state().project.report_lines.empty());
    EXPECT_NE(host::state().project.report_lines.back().find("no longer grouped"), std::string::npos);

    host::state().clear_faults();
    // The retry works from the member list still in the holder: it makes a group of three and
    // empties the error text.
    ASSERT_TRUE(group.store());
    EXPECT_TRUE(group.last_error().empty());
    EXPECT_EQ(host_group(group.group_guid())->members.size(), 3u);
}

TEST_F(element_group_test, members_that_cannot_be_read_refuse_every_change) {
    Archi_element_group null_group(API_Guid{});
    host::state().clear_calls();
    EXPECT_FALSE(null_group.read_members());
    EXPECT_TRUE(host::state().calls().empty()) << "the null GUID asks nothing of the host";
    EXPECT_FALSE(null_group.add_member(walls[0].get()));
    EXPECT_FALSE(null_group.remove_member(walls[0].get()));
    // Even replacing the whole list is refused, although the new list would not need the old
    // members.
    EXPECT_FALSE(null_group.set_members({walls[0].get()}));
    EXPECT_EQ(null_group.user_data(), nullptr);

    Archi_element_group group(first_two(), nullptr);
    ASSERT_TRUE(group.store());
    Archi_element_group existing(group.group_guid());
    // The holder knows just the GUID here, so the removal must read the members first. When that
    // read fails, nothing is changed and the list stays unloaded, so that it is not mistaken for
    // an empty group.
    host::state().fail("group_get_members", APIERR_GENERAL);
    EXPECT_FALSE(existing.remove_member(walls[0].get()));
    EXPECT_FALSE(existing.members_loaded());
}

TEST_F(element_group_test, each_member_is_handed_to_the_functor_and_any_true_answer_counts) {
    Archi_element_group group(std::vector<Archi_element*>{walls[0].get(), walls[1].get(), walls[2].get()},
                              nullptr);
    // The functor owns the element it is given and deletes it at the end of the call. The elements
    // are therefore separate wrappers from those in walls, which would otherwise be deleted twice.
    struct visitor : element_functor {
        std::vector<API_Guid> seen;
        bool apply(Archi_element* element, Int32) override {
            const std::unique_ptr<Archi_element> owned(element);
            seen.push_back(owned ? owned->get_guid() : API_Guid{});
            // The answers are false, true, false for the three walls. The total is true although
            // the last answer is false, and the walk goes on after the true one, as the count of 3
            // shows.
            return seen.size() == 2;
        }
    } functor;
    wiring.emplace({"environment maker"});
    EXPECT_TRUE(group.for_each_member(functor));
    EXPECT_EQ(functor.seen.size(), 3u);
    EXPECT_EQ(functor.seen[1], walls[1]->get_guid());
}

TEST_F(element_group_test, the_plan_lists_the_groups_under_a_guid) {
    Archi_element_group outer(first_two(), nullptr);
    ASSERT_TRUE(outer.store());
    // The inner group is put straight into the host with the outer group as its parent, since the
    // holder's constructors used here take no parent.
    host::group_model inner;
    inner.guid = fixture::gs_guid(900);
    inner.parent = to_gs_guid(outer.group_guid());
    inner.members = {fixture::gs_guid(fixture::wall_3)};
    floor_plan().groups.push_back(inner);

    std::vector<std::unique_ptr<Archi_element_group>> top, under;
    // Without an element the listing gives the top level, and its return value is the number of
    // holders it added.
    const Int32 listed = plan->list_groups(top, nullptr);
    ASSERT_GE(top.size(), 1u);
    EXPECT_EQ(listed, Int32(top.size()));
    EXPECT_EQ(top.back()->group_guid(), outer.group_guid());
    EXPECT_TRUE(top.back()->is_stored());
    // The host's group is no element; list under it through a stand-in wrapper of that GUID.
    struct guid_element : Archi_element {
        // The listing under a group needs nothing from the element but its GUID, so the other
        // operations can simply refuse.
        explicit guid_element(const API_Guid& guid) : Archi_element(28) { header.guid = guid; }
        bool store(const API_Element*, API_ElementMemo*) override { return false; }
        bool create(Archi_drawing*) override { return false; }
        bool load() override { return false; }
    } holder(outer.group_guid());
    ASSERT_EQ(plan->list_groups(under, &holder), 1);
    EXPECT_EQ(under[0]->group_guid(), fixture::fixture_guid(900));
}

TEST(user_data_copy, a_duplicate_owns_its_own_bytes_and_a_record_without_bytes_copies_only_its_words) {
    element_user_data source;
    reset_user_data(source, 7);
    source.flags = 3;
    source.second_word = 9;
    element_user_data target;
    // The target starts zeroed, so its data_handle is null and not an indeterminate value when the
    // copy goes into it.
    std::memset(&target, 0, sizeof target);
    duplicate_user_data(target, source);
    EXPECT_EQ(target.version, 7);
    EXPECT_EQ(target.platform_sign, 0x5757);
    EXPECT_EQ(target.flags, 3u);
    EXPECT_EQ(target.second_word, 9u);
    EXPECT_EQ(target.data_handle, nullptr);

    source.data_handle = BMAllocateHandle(4, 0, 0);
    std::memcpy(*source.data_handle, "wxyz", 4);
    duplicate_user_data(target, source);
    ASSERT_NE(target.data_handle, nullptr);
    EXPECT_NE(target.data_handle, source.data_handle);
    // The source bytes are freed before the target is read, so a copy that merely shared the
    // handle could not pass.
    BMKillHandle(&source.data_handle);
    EXPECT_EQ(std::string(*target.data_handle, 4), "wxyz");
    BMKillHandle(&target.data_handle);

    element_user_data record;
    reset_user_data(record, 1);
    GSHandle empty = BMAllocateHandle(0, 0, 0);
    set_user_data_bytes(record, empty);
    EXPECT_EQ(record.data_handle, nullptr) << "no bytes: nothing changes";
    // The record did not take the empty handle, so it still belongs to the test and is freed here.
    BMKillHandle(&empty);
}

TEST_F(element_group_test, the_listing_gives_components_and_descriptors_and_skips_kind_1) {
    host::element_model& wall = *floor_plan().find(fixture::gs_guid(fixture::wall_1));
    // The first and last text places are both filled, so a listing that drops or shifts texts at
    // either end is noticed.
    auto entry = [](Int32 kind, Int32 key, Int32 code, Int32 number, double value, std::string text) {
        host::component_model c;
        c.kind = kind;
        c.key = key;
        c.code = code;
        c.number = number;
        c.value = value;
        c.texts[0] = std::move(text);
        c.texts[4] = "last";
        return c;
    };
    // Kind 1 sits between the two others, so skipping it must not end the walk: three entries give
    // two components, "Brick" and "Note".
    wall.components = {entry(0, 0, 5, 6, 1.5, "Brick"), entry(1, 0, 7, 8, 0, "skipped"),
                       entry(2, 44, 9, 10, 2.5, "Note")};
    std::vector<element_component> components;
    ASSERT_TRUE(walls[0]->list_components(components));
    ASSERT_EQ(components.size(), 2u);
    // The component's kind is the type of the element it was read from, not the 0 that the host's
    // entry carries as its kind.
    EXPECT_EQ(components[0].kind, Int32(fixture::wall));
    EXPECT_EQ(components[0].guid, walls[0]->get_guid());
    // The two numbers come out in the opposite order to the entry: number 6 is first_number and
    // code 5 is second_number.
    EXPECT_EQ(components[0].first_number, 6);
    EXPECT_EQ(components[0].second_number, 5);
    EXPECT_EQ(components[0].texts[0], "Brick");
    EXPECT_EQ(components[0].texts[4], "last");
    EXPECT_DOUBLE_EQ(components[0].value, 1.5);
    EXPECT_EQ(components[1].texts[0], "Note");

    // The kind 0 entry needs no descriptor and is listed before the fault strikes at the kind 2
    // entry. A false answer can therefore come with a partly filled vector, which the caller must
    // not take as complete.
    host::state().fail("listing_get_descriptor", APIERR_GENERAL);
    components.clear();
    EXPECT_FALSE(walls[0]->list_components(components));
    EXPECT_EQ(components.size(), 1u) << "the first host error ends the listing";
}

} // namespace
