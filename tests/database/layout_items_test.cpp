// The layout items read in one walk of the book answer as a search per database would.
#include <cstring>
#include <string>
#include <vector>

#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "database/elements/layout_book.h"

#include "host/project/layout_book.h"

#include "tests/support/bound_host.h"

using Archi_frame::Archi_layout_book;
using Archi_frame::Archi_layout_items;

namespace {

class layout_items_test : public bound_host_test {
protected:
    // Every database id of the project, and one no database has.
    std::vector<API_DatabaseUnId> every_database() {
        std::vector<API_DatabaseUnId> ids;
        for (const host::database_model& database : project().databases)
            ids.push_back({0, database.window_index, database.id});
        ids.push_back({0, 0, 9999});
        return ids;
    }

    // What the walk answers for each database matches the per-database search.
    void expect_answers_match(const Archi_layout_items& items) {
        for (const API_DatabaseUnId& id : every_database()) {
            SCOPED_TRACE("database " + std::to_string(id.number));
            API_NavigatorItem searched;
            const bool found = Archi_layout_book::layout_item_of(id, searched);
            API_Guid guid{};
            ASSERT_EQ(items.layout_item_guid(id, guid), found);
            API_Guid same{};
            API_DatabaseUnId master{};
            ASSERT_EQ(items.layout_item_guid(id, same, master), found);
            if (found) {
                EXPECT_EQ(to_gs_guid(guid), to_gs_guid(searched.guid));
                EXPECT_EQ(to_gs_guid(same), to_gs_guid(searched.guid));
                EXPECT_EQ(master.window_index, searched.database.master_id.window_index);
                EXPECT_EQ(master.number, searched.database.master_id.number);
            }
        }
    }
};

TEST_F(layout_items_test, layouts_in_nested_subsets_are_found_and_master_layouts_are_not) {
    host::add_layout(project(), "Plan", "A-1", 841, 594);
    const GS::Guid sections = project().book.add_subset("Sections");
    const GS::Guid details = project().book.add_subset("Details", sections);
    host::add_layout(project(), "Section", "B-1", 841, 594, sections);
    host::add_layout(project(), "Detail", "C-1", 420, 297, details);
    const Int32 master = host::add_master_layout(project(), "Master", 841, 594);
    host::add_layout(project(), "Uses master", "A-2", 841, 594, {}, master);

    clear_calls();
    const Archi_layout_items items;
    // The set, then the children of its root, of the book and of the two subsets; the master folder is
    // not entered and no layout is searched for.
    EXPECT_EQ(calls_of("environment_request"), 5u);
    clear_calls();
    expect_answers_match(items);
}

TEST_F(layout_items_test, a_subset_the_host_will_not_list_falls_back_to_searching_its_layouts) {
    host::add_layout(project(), "Plan", "A-1", 841, 594);
    const GS::Guid archive = project().book.add_subset("Archive");
    const Int32 master = host::add_master_layout(project(), "Master", 841, 594);
    host::add_layout(project(), "Old plan", "Z-1", 841, 594, archive, master);
    for (host::layout_book_item& item : project().book.items)
        if (item.guid == archive) item.children_unreadable = true;
    expect_answers_match(Archi_layout_items());
}

// The records of a walk are the items' own: a layout's name as its database has it, cut to the field,
// and its database's record with its master.
TEST_F(layout_items_test, the_walk_hands_each_layout_its_whole_record) {
    const std::string long_name(200, 'L');
    const Int32 master = host::add_master_layout(project(), "Master", 841, 594);
    const GS::Guid sheet = host::add_layout(project(), long_name, "A-9", 841, 594, {}, master);
    API_NavigatorItem book{};
    book.map_id = API_LayoutBookMap;
    book.guid = to_api_guid(project().book.root());
    GSHandle children = nullptr;
    ASSERT_EQ(host_environment_request(api_environment::navigator_children, &book, &children, nullptr),
              NoError);
    const auto* records = reinterpret_cast<const API_NavigatorItem*>(*children);
    const std::size_t count = std::size_t(BMGetHandleSize(children)) / sizeof(API_NavigatorItem);
    const API_NavigatorItem* found = nullptr;
    for (std::size_t i = 0; i < count; ++i)
        if (to_gs_guid(records[i].guid) == sheet) found = &records[i];
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->name), long_name.substr(0, sizeof found->name - 1));
    EXPECT_EQ(std::string(found->ui_id), "A-9");
    EXPECT_EQ(found->item_type, API_LayoutItem);
    EXPECT_EQ(found->database.master_id.number, master);
    API_NavigatorItem own{};
    API_Guid guid = found->guid;
    ASSERT_EQ(host_environment_request(api_environment::navigator_item, &guid, &own, nullptr), NoError);
    EXPECT_EQ(std::memcmp(&own, found, sizeof own), 0);
    BMKillHandle(&children);
}

// Within one notification the walk is made once for all who ask; outside one, and once it ends, each
// asker walks the book as it is then.
TEST_F(layout_items_test, a_shared_walk_is_made_once_and_only_while_it_stands) {
    const GS::Guid first = host::add_layout(project(), "Plan", "A-1", 841, 594);
    const API_DatabaseUnId first_id = {0, project().databases.back().window_index,
                                       project().databases.back().id};
    API_Guid guid{};
    {
        const Archi_layout_items::shared_walk walk;
        clear_calls();
        const auto one = Archi_layout_items::within_notification();
        const std::size_t walked = calls_of("environment_request");
        EXPECT_EQ(Archi_layout_items::within_notification(), one);
        EXPECT_EQ(calls_of("environment_request"), walked) << "the second asker does not walk again";
        ASSERT_TRUE(one->layout_item_guid(first_id, guid));
        EXPECT_EQ(to_gs_guid(guid), first);
        {
            // A notification inside another walks on its own.
            const Archi_layout_items::shared_walk inner;
            EXPECT_NE(Archi_layout_items::within_notification(), one);
        }
        EXPECT_EQ(Archi_layout_items::within_notification(), one);
    }
    // Made afresh after the notification: the book's new layout is met.
    const GS::Guid second = host::add_layout(project(), "Sections", "A-2", 841, 594);
    const API_DatabaseUnId second_id = {0, project().databases.back().window_index,
                                        project().databases.back().id};
    const auto fresh = Archi_layout_items::within_notification();
    clear_calls();
    ASSERT_TRUE(fresh->layout_item_guid(second_id, guid));
    EXPECT_EQ(to_gs_guid(guid), second);
    EXPECT_EQ(calls_of("environment_request"), 0u) << "found in the walk, not searched for";
    EXPECT_NE(Archi_layout_items::within_notification(), fresh);
}

} // namespace
