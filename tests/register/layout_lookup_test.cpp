// What a layout learns from the host's layout book: its name, number, database, master layout, sheet
// size and subsets, and what it answers once the book no longer holds it.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/navigator_records.h"
#include "platform/gsroot/gs_memory.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/layout_book.h"

#include "register/records/layout_record.h"

#include "layout_book_fixture.h"

namespace {

// The book:
//   Site Plan (A-001, 841 x 594, master "Master A1")
//   Cover (no number, 297 x 210)
//   Architectural
//     Sections (S-201, 1000 x 500: no standard size)
//     Plans
//       Ground Floor Plan (A-101, 297 x 420)
//   Masters
//     Master A1
// plus Old Sheet, known to the register but deleted in the book, and an external layout.
class layout_lookup_test : public layout_book_test {
protected:
    void SetUp() override {
        layout_book_test::SetUp();
        // The master layout comes first because its id is handed to Site Plan below.
        master = host::add_master_layout(project(), "Master A1", 841, 594);
        site = host::add_layout(project(), "Site Plan", "A-001", 841, 594, {}, master);
        cover = host::add_layout(project(), "Cover", "", 297, 210);
        const GS::Guid architectural = book().add_subset("Architectural");
        sections = host::add_layout(project(), "Sections", "S-201", 1000, 500, architectural);
        const GS::Guid plans = book().add_subset("Plans", architectural);
        ground = host::add_layout(project(), "Ground Floor Plan", "A-101", 297, 420, plans);
        old_sheet = host::add_layout(project(), "Old Sheet", "X-9", 420, 297);

        // The order of this loop fixes the register positions the tests use: site 0, cover 1,
        // sections 2, ground 3, old sheet 4. The external layout appended at the end is 5.
        for (const GS::Guid& item : {site, cover, sections, ground, old_sheet})
            layout_of(item);
        // The register met the old sheet before it was deleted.
        reg().layouts(4).title();
        reg().layouts(4).reference();
        // From here on the book cannot answer for the old sheet, and only the texts kept by the
        // two calls above are left.
        ASSERT_TRUE(host::remove_layout_book_item(project(), old_sheet));
        add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
    }

    // Builds the expected database id from the book's own item. An item the book no longer holds
    // gives 0, the same value a record answers for a deleted or external layout.
    UInt64 database_of(const GS::Guid& item) {
        const host::layout_book_item* found = book().find(item);
        return found == nullptr ? 0 : database_id_value({0, found->window_index, found->database_id});
    }

    Int32 master = 0;
    GS::Guid site, cover, sections, ground, old_sheet;
};

TEST_F(layout_lookup_test, each_layout_answers_from_the_book_or_its_own_texts) {
    struct row {
        const char* name;
        Int32 layout;
        const char* title;
        const char* reference;
        const char* display;
        bool deleted;
        UInt64 database;
        const char* master;
        const char* paper;
        const char* subset;
        const char* path;
    };
    // The display name is the number, a blank and the title, and the blank stays when there is no
    // number, as in " Cover". The subset is the innermost one, while the path runs from the top
    // with a backslash before each part. An external layout gives the same fixed text for both.
    const row rows[] = {
        {"directly in the book", 0, "Site Plan", "A-001", "A-001 Site Plan", false, database_of(site),
         "Master A1", "A1 (ISO) - Metric", "", ""},
        {"without a number", 1, "Cover", "", " Cover", false, database_of(cover), "", "A4 (ISO) - Metric", "",
         ""},
        {"one subset deep, custom sheet", 2, "Sections", "S-201", "S-201 Sections", false,
         database_of(sections), "", "Custom", "Architectural", "\\Architectural"},
        {"two subsets deep, sheet turned", 3, "Ground Floor Plan", "A-101", "A-101 Ground Floor Plan", false,
         database_of(ground), "", "A3 (ISO) - Metric", "Plans", "\\Architectural\\Plans"},
        {"deleted in the book", 4, "Old Sheet", "X-9", "X-9 Old Sheet", true, 0, "", "", "", ""},
        {"external", 5, "Survey", "S-1", "S-1 Survey", false, 0, "", "", "External Layouts",
         "External Layouts"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        layout_record& layout = reg().layouts(r.layout);
        // The lookups come before title() and reference(), which keep what the book answers. For
        // the first four layouts no kept text can therefore stand in for the book here. The old
        // sheet is the opposite case: its lookups return the kept texts.
        EXPECT_EQ(layout.lookup_title(), r.title);
        EXPECT_EQ(layout.lookup_reference(), r.reference);
        EXPECT_EQ(layout.display_name(), r.display);
        EXPECT_EQ(layout.title(), r.title);
        EXPECT_EQ(layout.reference(), r.reference);
        EXPECT_EQ(layout.is_deleted(), r.deleted);
        EXPECT_EQ(layout.database_id(), r.database);
        EXPECT_EQ(layout.master_layout_name(), r.master);
        EXPECT_EQ(layout.paper_size_name(), r.paper);
        EXPECT_EQ(layout.subset_name(), r.subset);
        EXPECT_EQ(layout.subset_path(), r.path);
    }
    // database_of() gives 0 for an item it cannot find, so these two checks make sure the table
    // did not just compare 0 with 0 or one shared id.
    EXPECT_NE(database_of(site), 0u);
    EXPECT_NE(database_of(site), database_of(ground));
}

TEST_F(layout_lookup_test, an_external_layout_never_asks_the_host) {
    layout_record& external = reg().layouts(5);
    // Forgets the calls made during the set-up, so the list checked below holds only what the six
    // questions caused.
    host::state().clear_calls();
    external.display_name();
    external.is_deleted();
    external.database_id();
    external.master_layout_name();
    external.paper_size_name();
    external.subset_path();
    EXPECT_TRUE(calls_but_texts().empty());

    // For an external layout the stored flag decides, so mark_deleted() changes both answers. An
    // internal layout is judged by the book instead.
    EXPECT_FALSE(external.is_deleted());
    external.mark_deleted();
    EXPECT_TRUE(external.is_deleted());
    EXPECT_TRUE(external.deleted());
}

TEST_F(layout_lookup_test, title_and_reference_keep_the_last_answer_of_the_book) {
    layout_record& layout = reg().layouts(0);
    host::layout_book_item* item = book().find(site);
    ASSERT_NE(item, nullptr);
    // A layout's texts live in two places in the host: the number in the book item and the name in
    // the database the item points to. Both are changed to show that each is read afresh.
    item->id_text = "A-002";
    for (host::database_model& database : project().databases)
        if (database.id == item->database_id) database.name = u"Site Plan Rev";

    // Looking up changes nothing; asking for the texts keeps them.
    EXPECT_EQ(layout.lookup_title(), "Site Plan Rev");
    EXPECT_EQ(layout.stored_title(), "");
    EXPECT_EQ(layout.title(), "Site Plan Rev");
    EXPECT_EQ(layout.reference(), "A-002");

    // With the item gone, the texts kept by title() and reference() above remain: the changed
    // ones, not those from the set-up.
    ASSERT_TRUE(host::remove_layout_book_item(project(), site));
    EXPECT_TRUE(layout.is_deleted());
    EXPECT_FALSE(layout.deleted()); // the stored flag is not what tells
    EXPECT_EQ(layout.title(), "Site Plan Rev");
    EXPECT_EQ(layout.reference(), "A-002");
}

TEST_F(layout_lookup_test, a_host_that_refuses_gives_the_fallbacks) {
    layout_record& layout = reg().layouts(3);
    // Keeps the title while the host still answers, so there is a text to fall back on once it
    // refuses.
    layout.title();
    host::state().fail("environment_request", APIERR_GENERAL);
    // A refused request looks the same as a layout missing from the book. The ground floor plan is
    // still there, yet it counts as deleted and loses its database, sheet size and subset path.
    EXPECT_TRUE(layout.is_deleted());
    EXPECT_EQ(layout.title(), "Ground Floor Plan");
    EXPECT_EQ(layout.database_id(), 0u);
    EXPECT_EQ(layout.paper_size_name(), "");
    EXPECT_EQ(layout.subset_path(), "");

    host::state().clear_faults();
    // Now only the database request fails. The master layout's name is lost but the sheet size is
    // still known, so the size does not depend on that request.
    host::state().fail("database_request", APIERR_GENERAL);
    EXPECT_EQ(reg().layouts(0).master_layout_name(), "");
    EXPECT_EQ(reg().layouts(0).paper_size_name(), "A1 (ISO) - Metric");
}

TEST_F(layout_lookup_test, only_external_layouts_take_typed_titles_and_references) {
    layout_record& internal = reg().layouts(0);
    layout_record& external = reg().layouts(5);
    // Both baselines are committed so that modified() reports only what the setters below do.
    internal.commit_baseline();
    external.commit_baseline();

    internal.set_title("Typed");
    internal.set_reference("T-1");
    EXPECT_EQ(internal.stored_title(), "");
    EXPECT_EQ(internal.stored_reference(), "");
    EXPECT_FALSE(internal.modified());
    // The typed text was dropped, and the title still comes from the book.
    EXPECT_EQ(internal.title(), "Site Plan");

    external.set_title("Survey 2");
    EXPECT_TRUE(external.modified());
    external.set_reference("S-2");
    EXPECT_EQ(external.display_name(), "S-2 Survey 2");
}

// What the synchronisation with the layout book relies on: every layout database the module's plan
// lists is found by the module's search of the book, as the layout the register holds for it, and a
// search for anything else finds nothing.
TEST_F(layout_lookup_test, the_book_is_searched_by_database) {
    Archi_frame::Archi_drawing plan(nullptr, true);
    std::vector<API_DatabaseUnId> ids;
    ASSERT_TRUE(plan.get_layout_databases(ids));
    std::vector<std::string> listed;
    for (const API_DatabaseUnId& id : ids) {
        const std::vector<API_NavigatorItem> items = Archi_frame::Archi_layout_book::layout_items_of(id);
        // Exactly one item per database: none would mean the search missed a listed layout, and
        // two would make the match ambiguous.
        ASSERT_EQ(items.size(), 1u);
        listed.push_back(to_gs_guid(items[0].guid).ToString());
        const layout_record* layout = reg().find_layout_by_database(id);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->guid(), listed.back());
    }
    // The layouts come in book order, with those inside subsets after the ones directly in the
    // book. The removed sheet, the master layout and the external layout are not listed.
    EXPECT_EQ(listed, (std::vector<std::string>{site.ToString(), cover.ToString(), sections.ToString(),
                                                ground.ToString()}));
    // Six are the five layouts from the set-up, the removed one included, and the external one. A
    // search that added a record for a database it did not recognise would raise the number.
    EXPECT_EQ(reg().layout_list().size(), 6u) << "every layout was known";

    // Neither a master layout's database nor an id of zeros belongs to a layout, and searching for
    // them must not add a record either.
    for (const API_DatabaseUnId& other : {API_DatabaseUnId{0, 0, master}, API_DatabaseUnId{0, 0, 0}}) {
        EXPECT_TRUE(Archi_frame::Archi_layout_book::layout_items_of(other).empty());
        EXPECT_EQ(reg().find_layout_by_database(other), nullptr);
    }
    EXPECT_EQ(reg().layout_list().size(), 6u);
}

} // namespace
