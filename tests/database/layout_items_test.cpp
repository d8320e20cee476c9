// The layout items read in one walk of the book answer as a search per database would.
#include "database/layout_book.h"

#include "host/project/layout_book.h"
#include "tests/support/bound_host.h"

#include <vector>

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
            if (found) {
                EXPECT_EQ(to_gs_guid(guid), to_gs_guid(searched.guid));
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
    host::add_layout(project(), "Old plan", "Z-1", 841, 594, archive);
    for (host::layout_book_item& item : project().book.items)
        if (item.guid == archive) item.children_unreadable = true;
    expect_answers_match(Archi_layout_items());
}

} // namespace
