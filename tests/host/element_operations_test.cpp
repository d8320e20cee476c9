// The stand-in host's element store and database requests, through the module's wrappers.
#include <cstring>

#include "platform/acapi/records/database_records.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_memory.h"

#include "host/operations/elements.h"

#include "tests/support/fixture_project.h"

namespace {

class element_operations_test : public fixture_project_test {
protected:
    // Packs the headers one after the other as raw bytes. The handle stores no count, so the
    // caller passes it to the host separately, and the caller also releases the handle.
    static GSHandle headers(std::initializer_list<API_Elem_Head> list) {
        GSHandle handle = BMAllocateHandle(GSSize(list.size() * sizeof(API_Elem_Head)), 0, 0);
        std::memcpy(*handle, list.begin(), list.size() * sizeof(API_Elem_Head));
        return handle;
    }
    // Names an element by type and index, counted from 1, and leaves the guid zero so that the
    // host has to find it by place.
    static API_Elem_Head head(UInt32 type, Int32 index) {
        API_Elem_Head h{};
        h.type_code = type;
        h.index = index;
        return h;
    }
};

TEST_F(element_operations_test, created_elements_get_the_next_index_of_their_type_and_a_new_guid) {
    API_Element record{};
    record.header.type_code = fixture::arc;
    record.header.index = 1;                                    // ignored
    record.header.guid = fixture::fixture_guid(fixture::arc_1); // ignored
    ASSERT_EQ(host_element_create(&record, nullptr), NoError);
    // Indexes 1 and 2 are taken by the fixture's arcs, so the new one gets 3 and not the 1 that
    // was passed in.
    EXPECT_EQ(record.header.index, 3);
    EXPECT_NE(record.header.guid, fixture::fixture_guid(fixture::arc_1));
    // No memo was given, so the host reports none for the element.
    EXPECT_EQ(record.header.has_memo, 0);

    // One past the last type, 42, that the selection test below runs through.
    record.header.type_code = 43;
    EXPECT_EQ(host_element_create(&record, nullptr), APIERR_GENERAL) << "no such element type";
}

TEST_F(element_operations_test, deleted_elements_keep_their_place) {
    GSHandle list = headers({head(fixture::wall, 2)});
    ASSERT_EQ(host_element_delete(list, 1), NoError);
    BMKillHandle(&list);
    Int32 count = 0;
    ASSERT_EQ(host_element_get_count(fixture::wall, &count), NoError);
    // The count still includes the deleted wall. If it closed the gap, index 3 would stop naming
    // wall 3 and indexes held by callers would shift.
    EXPECT_EQ(count, 3);
    API_Element record{};
    record.header = head(fixture::wall, 2);
    EXPECT_EQ(host_element_get(&record), APIERR_BADID);
    record.header = head(fixture::wall, 3);
    ASSERT_EQ(host_element_get(&record), NoError);
    EXPECT_EQ(record.header.guid, fixture::fixture_guid(fixture::wall_3));
    EXPECT_EQ(record.kind_record[0], fixture::wall_3);

    guid_paged_array guids;
    ASSERT_EQ(host_element_get_guid_list(fixture::wall, &guids), NoError);
    // Unlike the count, the guid list leaves the deleted wall out: 3 - 1 = 2.
    EXPECT_EQ(guids.GetSize(), 2u);
}

TEST_F(element_operations_test, lists_are_changed_or_deleted_whole_or_not_at_all) {
    // Wall 1 exists and wall 9 does not. With a count of 2 the call meets both; with a count of 1
    // it sees the good entry alone.
    API_Elem_Head list[] = {head(fixture::wall, 1), head(fixture::wall, 9)};
    API_Element values{};
    values.header.layer_index = 6;
    API_Element mask{};
    // Set bits mark what is to be taken from the values. The rest of the mask is zero, so the
    // layer is the one field marked for change.
    mask.header.layer_index = Int16(0xFFFF);
    EXPECT_EQ(host_element_change_list(list, 2, &values, nullptr, &mask), APIERR_BADID);
    // The valid first entry keeps layer 2: a bad entry later in the list must stop the change
    // before anything is written.
    EXPECT_EQ(floor_plan().find(fixture::wall, 1)->layer_index, 2);
    ASSERT_EQ(host_element_change_list(list, 1, &values, nullptr, &mask), NoError);
    EXPECT_EQ(floor_plan().find(fixture::wall, 1)->layer_index, 6);
    EXPECT_EQ(floor_plan().find(fixture::wall, 1)->guid, fixture::gs_guid(fixture::wall_1))
        << "identity stays";

    GSHandle both = headers({head(fixture::arc, 1), head(fixture::arc, 7)});
    EXPECT_EQ(host_element_delete(both, 2), APIERR_BADID);
    // Arc 1 comes before the missing arc 7 in the list and still has to survive, so the host can't
    // delete as it goes.
    EXPECT_NE(floor_plan().find(fixture::arc, 1), nullptr);
    EXPECT_EQ(host_element_delete(both, 3), APIERR_GENERAL) << "a count the handle does not hold";
    BMKillHandle(&both);
}

TEST_F(element_operations_test, memos_are_handed_out_by_part) {
    API_ElementMemo memo{};
    const API_Guid object = fixture::fixture_guid(fixture::object_1);
    ASSERT_EQ(host_element_get_memo(&object, &memo, api_memo_all_parts), NoError);
    ASSERT_NE(memo.params, nullptr);
    // The length comes from the handle, not from a terminating zero.
    EXPECT_EQ(std::string(*memo.params, std::size_t(BMGetHandleSize(memo.params))), "parameters of object 1");
    // Disposing also sets the pointer to null, so the memo can be used again and the last check
    // starts from a clean record.
    host_dispose_element_memo(&memo);
    EXPECT_EQ(memo.params, nullptr);
    ASSERT_EQ(host_element_get_memo(&object, &memo, 0), NoError);
    EXPECT_EQ(memo.params, nullptr) << "part 4 not asked for";
}

TEST_F(element_operations_test, every_element_type_has_a_selection_kind_the_host_turns_back) {
    // Goes through the types 1 to 42 both ways: type to kind by the host's function, kind back to
    // type by the request. Two types sharing a kind would fail, since one of them could not come
    // back.
    for (UInt32 type = 1; type <= 42; ++type) {
        SCOPED_TRACE(type);
        UInt32 kind = host::selection_kind_of(type);
        EXPECT_NE(kind, 0u);
        Int32 back = 0;
        ASSERT_EQ(host_utility_request(four_char_code("NTOE"), &kind, &back, nullptr), NoError);
        EXPECT_EQ(UInt32(back), type);
    }
    UInt32 unknown = 999;
    Int32 type = 0;
    EXPECT_EQ(host_utility_request(four_char_code("NTOE"), &unknown, &type, nullptr), APIERR_GENERAL);
}

TEST_F(element_operations_test, databases_are_found_created_and_listed) {
    API_DatabaseInfo info{};
    info.database_id = fixture::layout_a1_id;
    ASSERT_EQ(host_database_request(four_char_code("GDBI"), &info, nullptr, nullptr), NoError)
        << "by id alone";
    // The record went in with the id alone, so the type and the master come from the host's
    // answer.
    EXPECT_EQ(info.type_code, 5);
    EXPECT_EQ(info.master_id.number, fixture::master_id);

    API_DatabaseInfo created{};
    // The record starts zeroed, so the 16 characters copied without a terminator are still
    // followed by a zero.
    created.type_code = 12;
    std::u16string name = u"Transmittal Form";
    std::copy(name.begin(), name.end(), created.name);
    ASSERT_EQ(host_database_request(four_char_code("NDAT"), &created, nullptr, nullptr), NoError);
    EXPECT_EQ(created.database_id, 6);
    // The create request wrote the new id into this record, so it can go straight on to the window
    // request.
    ASSERT_EQ(host_automation_request(four_char_code("CHWD"), &created, nullptr, nullptr), NoError);
    EXPECT_EQ(project().front_window.type_code, 12);
    API_DatabaseInfo plan_record{};
    plan_record.type_code = 1;
    EXPECT_EQ(host_database_request(four_char_code("NDAT"), &plan_record, nullptr, nullptr), APIERR_GENERAL)
        << "no second floor plan";
}

TEST_F(element_operations_test, stories_are_inserted_around_story_zero_and_deleted) {
    // Sends one story command and returns the host's code. The record is zeroed and strncpy stops
    // one byte short of its end, so a name that is too long is cut and still terminated.
    auto command = [](Int32 action, Int16 index, double value, const char* name) {
        API_StoryCommand c{};
        c.action = action;
        c.index = index;
        c.value = value;
        std::strncpy(c.name, name, sizeof c.name - 1);
        return host_environment_request(four_char_code("CSTO"), &c, nullptr, nullptr);
    };
    // Lists the stories in stored order, so the comparisons check order, numbering and names
    // together.
    auto indexes = [] {
        std::vector<std::pair<Int16, std::string>> out;
        for (const auto& story : project().stories)
            out.emplace_back(story.index, story.name);
        return out;
    };
    using list = std::vector<std::pair<Int16, std::string>>;
    // The new story takes index 1 and those above move up: First Floor from 1 to 2, Roof from 2 to
    // 3.
    ASSERT_EQ(command(api_story_insert_above, 0, 1.5, "Mezzanine"), NoError);
    EXPECT_EQ(
        indexes(),
        (list{{-1, "Basement"}, {0, "Ground Floor"}, {1, "Mezzanine"}, {2, "First Floor"}, {3, "Roof"}}));
    // Below story zero the push goes down: the new story takes -1 and Basement moves to -2, so
    // Ground Floor keeps 0.
    ASSERT_EQ(command(api_story_insert_above, -1, -1.5, "Crawl"), NoError);
    EXPECT_EQ(indexes(), (list{{-2, "Basement"},
                               {-1, "Crawl"},
                               {0, "Ground Floor"},
                               {1, "Mezzanine"},
                               {2, "First Floor"},
                               {3, "Roof"}}));
    // Inserting below 1 gives the new story index 1 and moves the old story 1 and those above it
    // up by one, which leaves Roof at 4.
    ASSERT_EQ(command(api_story_insert_below, 1, 0.5, "Low"), NoError);
    EXPECT_EQ(indexes()[3], (std::pair<Int16, std::string>{1, "Low"}));
    ASSERT_EQ(command(api_story_delete, -2, 0, ""), NoError);
    EXPECT_EQ(indexes().front(), (std::pair<Int16, std::string>{-1, "Crawl"}));
    EXPECT_EQ(command(api_story_set_level, 9, 1, ""), APIERR_GENERAL) << "no story 9";

    API_StoryInfo info{};
    ASSERT_EQ(host_environment_request(four_char_code("GSTO"), &info, nullptr, nullptr), NoError);
    EXPECT_EQ(info.first_story, -1);
    EXPECT_EQ(info.last_story, 4);
    // -1 to 4 with zero counted is six stories. The handle passes to the caller, who releases it.
    EXPECT_EQ(BMGetHandleSize(info.entries), GSSize(6 * sizeof(API_StoryEntry)));
    BMKillHandle(&info.entries);
}

} // namespace
