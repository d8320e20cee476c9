// The transmittals of the latest issue or of all issues: identifiers, dates, layouts, recipients,
// reasons and formats, one column per transmittal.
#include <algorithm>

#include <gtest/gtest.h>

#include "register/records/register_texts.h"

#include "gdl_service/gdl_data_service.h"

#include "tests/support/register_double.h"

#include "gdl_service_fixture.h"

namespace {

// Issue A: transmittal A0 (5 March; Plan and Plan 2), A1 (rolled back; Cover), A2 (6 March; Plan 2).
// Issue B: transmittal B0 (6 March; Plan).
// The book: Plan 2 (A-101, A1 turned), Plan (A-100, A1, master "Master A1", in Architectural\Plans),
// Cover (no number, custom size), Old (deleted from the book), \xC4nderung (A4); the external Survey.
class release_requests_test : public gdl_service_test {
protected:
    void SetUp() override {
        gdl_service_test::SetUp();
        const Int32 master = host::add_master_layout(project(), "Master A1", 841, 594);
        const GS::Guid architectural = book().add_subset("Architectural");
        const GS::Guid plans = book().add_subset("Plans", architectural);
        const GS::Guid plan_2 = host::add_layout(project(), "Plan 2", "A-101", 594, 841);
        const GS::Guid plan = host::add_layout(project(), "Plan", "A-100", 841, 594, plans, master);
        const GS::Guid cover = host::add_layout(project(), "Cover", "", 1000, 500);
        const GS::Guid old = host::add_layout(project(), "Old", "X-9", 420, 297);
        const GS::Guid change = host::add_layout(project(), "\xC4nderung", "A-200", 297, 210);
        // This loop fixes the register positions the tests use as layout numbers: Plan 2 is 0,
        // Plan 1, Cover 2, Old 3 and \xC4nderung 4. A layout put in before or between them would
        // shift what each transmittal carries.
        for (const GS::Guid& item : {plan_2, plan, cover, old, change})
            layout_of(item);
        add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
        reg().layouts(1).set_drawing_scales_text("1:100, 1:50");
        // Old leaves the book only after the loop has asked for its record, so no answer may list
        // it although the register has met it.
        ASSERT_TRUE(host::remove_layout_book_item(project(), old));

        // Stored out of name order: Zed 0, Anna 1, Bob 2, Anna Lee 3. The index has to equal the
        // position, because the copies below are entered by index while the answers are sorted by
        // name.
        for (const char* name : {"Zed", "Anna", "Bob", "Anna Lee"}) {
            reg().recipient_list().push_back(recipient_record(name));
            reg().recipient_list().back().set_index(Int32(reg().recipient_list().size() - 1));
        }
        // Bob gets no row in the answers but keeps position 2, so Anna Lee is still addressed as
        // 3.
        reg().recipients(2).mark_deleted();

        issue_record& a = issue("A");
        // Plan is the only layout with a linked revision. It therefore shows the code "A" in each
        // transmittal that carries it, B0 included, while other layouts that were sent show "-".
        reg().layouts(1).link_revision(
            revision(a, "6f1c2b9a-1d2e-4f00-8a0b-000000000001", "r0", march_5_2010));
        release_record& a0 = release(a, {0, 1}, march_5_2010);
        a0.reason_keys() = {'a', 'b'};
        // Reasons and formats are answered in three rows, so the fourth key, 'x' here and 'd' in
        // A2's reasons, appears in no answer.
        a0.format_keys() = {'p', 'd', 'w', 'x'};
        // Anna's entry is made before Zed's; the test of the copies entry naming no recipient
        // depends on this order within A0.
        a0.set_copies_by_index(1, 2);
        a0.set_copies_by_index(0, 1);
        // The rolled-back transmittal keeps its place in the list, so A2 is still releases()[2],
        // but it uses up no letter: A2 is answered as "B".
        release(a, {2}).mark_deleted();
        release_record& a2 = release(a, {0}, march_6_2010);
        a2.reason_keys() = {'a', 'b', 'c', 'd'};

        issue_record& b = issue("B");
        release_record& b0 = release(b, {1}, march_6_2010);
        b0.reason_keys() = {'c'};
        b0.format_keys() = {'p'};
        b0.set_copies_by_index(0, 3);
        b0.set_copies_by_index(3, 1);
    }
};

TEST_F(release_requests_test, each_family_answers_on_the_latest_issue_or_on_all_issues) {
    struct row {
        const char* name;
        rows answer;
    };
    // The plain names cover issue B only, which is B0; the _ALL names give the columns A0, A2, B0.
    // The rows of the dates are day, month, year, issue code and transmittal letter, so A2 reads
    // 6, 3, 2010, A, B.
    const row cases[] = {
        {"RELEASE_IDS", {{"A"}}},
        {"RELEASE_IDS_ALL", {{"A", "B", "A"}}},
        {"RELEASE_DATES", {{"6"}, {"3"}, {"2010"}, {"B"}, {"A"}}},
        {"RELEASE_DATES_ALL",
         {{"5", "6", "6"}, {"3", "3", "3"}, {"2010", "2010", "2010"}, {"A", "A", "B"}, {"A", "B", "A"}}},
        {"RELEASE_REASONS", {{"c"}, {""}, {""}}},
        {"RELEASE_REASONS_ALL", {{"a", "a", "c"}, {"b", "b", ""}, {"", "c", ""}}},
        {"RELEASE_FORMATS", {{"p"}, {""}, {""}}},
        {"RELEASE_FORMATS_ALL", {{"p", "", "p"}, {"d", "", ""}, {"w", "", ""}}},
        {"RELEASE_RECIPIENTS", {{"Anna", "0"}, {"Anna Lee", "1"}, {"Zed", "3"}}},
        {"RELEASE_RECIPIENTS_ALL",
         {{"Anna", "2", "0", "0"}, {"Anna Lee", "0", "0", "1"}, {"Zed", "1", "0", "3"}}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        const gdl_reply reply = ask(c.name);
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.table, c.answer);
    }
}

TEST_F(release_requests_test, layouts_are_listed_by_title_with_their_code_in_each_transmittal) {
    // Seven fixed columns (title, number, master, paper, scales, subset, subset path) come before
    // the codes for A0, A2 and B0. Plan 2 is A1 although its sides are swapped, and Survey, being
    // external, has no paper but a fixed text in both subset columns.
    const rows expected = {
        {"Cover", "", "", "Custom", "", "", "", "", "", ""},
        {"Plan", "A-100", "Master A1", "A1 (ISO) - Metric", "1:100, 1:50", "Plans", "\\Architectural\\Plans",
         "A", "", "A"},
        {"Plan 2", "A-101", "", "A1 (ISO) - Metric", "", "", "", "-", "-", ""},
        {"Survey", "S-1", "", "", "", "External Layouts", "External Layouts", "", "", ""},
        {"\xC4nderung", "A-200", "", "A4 (ISO) - Metric", "", "", "", "", "", ""},
    };
    const gdl_reply all = ask("RELEASE_LAYOUTS_ALL");
    EXPECT_EQ(all.result, 0);
    EXPECT_EQ(all.table, expected);

    // The latest issue has one transmittal, so its answer is the seven fixed columns plus the last
    // code column, B0's.
    rows latest;
    for (const auto& r : expected) {
        latest.push_back(std::vector<std::string>(r.begin(), r.begin() + 7));
        latest.back().push_back(r.back());
    }
    EXPECT_EQ(ask("RELEASE_LAYOUTS").table, latest);
}

// Any list of releases gets each layout's code in that release's column: the register's rising
// list, the same reversed, with a release twice and with a rolled-back one.
TEST_F(release_requests_test, each_listed_release_gets_its_own_column_in_any_order) {
    issue_record& a = reg().phases(0);
    const release_record *a0 = &a.releases()[0], *a1 = &a.releases()[1], *a2 = &a.releases()[2],
                         *b0 = &reg().phases(1).releases()[0];
    // Drops columns 1 to 6, leaving the title at 0 and the code of the nth listed release at n.
    const auto codes = [](const gdl_data_service::release_list& releases) {
        gdx_table table;
        gdl_data_service().release_layouts(releases, table);
        rows answer = plain(table);
        for (auto& r : answer)
            r.erase(r.begin() + 1, r.begin() + 7);
        return answer;
    };
    // A list handed in directly is not filtered: the rolled-back A1 gets its own column, with "-"
    // for Cover, where the requests by name leave it out.
    const rows rising = codes({a0, a1, a2, b0});
    EXPECT_EQ(rising, (rows{{"Cover", "", "-", "", ""},
                            {"Plan", "A", "", "", "A"},
                            {"Plan 2", "-", "", "-", ""},
                            {"Survey", "", "", "", ""},
                            {"\xC4nderung", "", "", "", ""}}));
    rows reversed = rising, doubled = rising;
    for (auto& r : reversed)
        std::reverse(r.begin() + 1, r.end());
    // Columns 4, 1, 1 stand for B0, A0, A0. Plan becomes "A", "A", "A" and Plan 2 becomes "", "-",
    // "-".
    for (auto& r : doubled)
        r = {r[0], r[4], r[1], r[1]};
    EXPECT_EQ(codes({b0, a2, a1, a0}), reversed);
    EXPECT_EQ(codes({b0, a0, a0}), doubled);
}

// Layouts beyond the few whose entries are read side by side keep their own codes: a transmittal
// of every other one of ten more layouts.
TEST_F(release_requests_test, a_long_layout_list_keeps_each_layouts_codes) {
    std::vector<Int32> sent;
    for (int n = 0; n < 10; ++n) {
        layout_of(host::add_layout(project(), "Z" + std::to_string(n), "Z-" + std::to_string(n), 841, 594));
        // The record just made is the last in the list, so its position is the size less one. Z0,
        // Z2, Z4, Z6 and Z8 are sent.
        if (n % 2 == 0) sent.push_back(Int32(reg().layout_list().size() - 1));
    }
    // Added to issue B after B0, so its codes fill the last column of the _ALL answer.
    release(reg().phases(1), sent);
    const rows all = ask("RELEASE_LAYOUTS_ALL").table;
    // The five layouts of the fixture and the ten new ones.
    ASSERT_EQ(all.size(), 15u);
    for (std::size_t r = 0; r < all.size(); ++r) {
        const std::string& title = all[r][0];
        // The digit is looked at only when the title starts with Z. None of the sent layouts has a
        // linked revision, hence "-" and not a letter.
        const bool is_sent = title[0] == 'Z' && (title[1] - '0') % 2 == 0;
        EXPECT_EQ(all[r].back(), is_sent ? "-" : "") << title;
        // Seven fixed columns and four transmittals: A0, A2, B0 and the new one.
        EXPECT_EQ(all[r].size(), 11u) << title;
    }
    gdl_data_service::release_list reversed = gdl_data_service().all_releases();
    std::reverse(reversed.begin(), reversed.end());
    gdx_table table;
    gdl_data_service().release_layouts(reversed, table);
    rows backwards = plain(table);
    // Only the code columns follow the order of the releases, so turning back the cells from the
    // eighth on must give the same table as the request.
    for (auto& r : backwards)
        std::reverse(r.begin() + 7, r.end());
    EXPECT_EQ(backwards, all);
}

TEST_F(release_requests_test, paper_sizes_are_named_in_the_users_language) {
    struct row {
        const char* language;
        UInt16 offset;
        std::vector<std::string> papers; // Cover, Plan, Plan 2, Survey, \xC4nderung
    };
    const row cases[] = {
        {"English", 0, {"Custom", "A1 (ISO) - Metric", "A1 (ISO) - Metric", "", "A4 (ISO) - Metric"}},
        {"German",
         100,
         {"benuterdefirmeit", "A1 (ISO) - Metrisch", "A1 (ISO) - Metrisch", "", "A4 (ISO) - Metrisch"}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.language);
        language_offset = c.offset;
        std::vector<std::string> papers;
        // Column 3 holds the paper. The rows keep their title order in both languages, so the
        // lists can be compared by position.
        for (const auto& r : ask("RELEASE_LAYOUTS").table)
            papers.push_back(r[3]);
        EXPECT_EQ(papers, c.papers);
    }
}

TEST_F(release_requests_test, without_transmittals_layouts_and_recipients_have_no_columns) {
    // Recipients and layouts stay in the register, so those two families still have their rows,
    // without any transmittal column.
    reg().issue_list().clear();
    const gdl_reply layouts = ask("RELEASE_LAYOUTS_ALL");
    ASSERT_EQ(layouts.table.size(), 5u);
    for (const auto& r : layouts.table)
        EXPECT_EQ(r.size(), 7u) << r[0];
    EXPECT_EQ(ask("RELEASE_RECIPIENTS").table, (rows{{"Anna"}, {"Anna Lee"}, {"Zed"}}));
    // These families have nothing but transmittal columns, so they give no rows at all instead of
    // empty ones.
    for (const char* name : {"RELEASE_IDS", "RELEASE_DATES_ALL", "RELEASE_REASONS", "RELEASE_FORMATS_ALL"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ask(name).table.empty());
    }

    // A newest issue whose transmittals are all rolled back selects none either.
    issue("C");
    // The list was cleared above, so phases(0) is the new issue C.
    release(reg().phases(0), {0}).mark_deleted();
    EXPECT_TRUE(ask("RELEASE_IDS").table.empty());
    EXPECT_EQ(ask("RELEASE_RECIPIENTS").table.size(), 3u);
}

TEST_F(release_requests_test, column_answers_fill_only_their_own_rows) {
    // The table already holds a filled and an empty row. The five date rows must be appended
    // behind both; counting rows from the top of the table would write into "kept".
    gdx_table table;
    table.add_row({"kept"});
    table.add_row();
    gdl_data_service service;
    ASSERT_EQ(service.process_request("RELEASE_DATES", gdx_parameters{}, table), 0);
    EXPECT_EQ(plain(table), (rows{{"kept"}, {}, {"6"}, {"3"}, {"2010"}, {"B"}, {"A"}}));
}

// A copies entry naming no recipient raises once a recipient's look-up reaches it, the rows made by
// then kept; one that every recipient's look-up stops before is never read.
TEST_F(release_requests_test, a_copies_entry_naming_no_recipient_raises_where_it_is_reached) {
    // No recipient stands at position 99, so resolving this entry fails.
    recipient_record ghost("Ghost");
    ghost.set_index(99);
    release_record& a2 = reg().phases(0).releases()[2];
    // A2 gets an entry for each listed recipient ahead of the ghost's. Every look-up finds its own
    // entry and stops, so the 7 copies do no harm. Bob has no entry, but he is left out of the
    // answer.
    for (const auto& [position, copies] : {std::pair{1, 4}, {3, 5}, {0, 6}})
        a2.set_copies_by_index(position, copies);
    a2.set_copies(ghost, 7);
    EXPECT_EQ(ask("RELEASE_RECIPIENTS_ALL").table,
              (rows{{"Anna", "2", "4", "0"}, {"Anna Lee", "0", "5", "1"}, {"Zed", "1", "6", "3"}}));

    // Anna's copies of A0 come first; Anna Lee's look-up in A0 meets the entry.
    reg().phases(0).releases()[0].set_copies(ghost, 1);
    gdx_table table;
    gdl_data_service service;
    EXPECT_THROW(service.process_request("RELEASE_RECIPIENTS_ALL", gdx_parameters{}, table),
                 Archi_frame::Archi_except_badindex);
    // Anna's row was complete. Anna Lee has no entry in A0, so her look-up passes Anna's and Zed's
    // and meets the ghost; her row holds only the name, and Zed's was not begun.
    EXPECT_EQ(plain(table), (rows{{"Anna", "2", "4", "0"}, {"Anna Lee"}}));
}

TEST_F(release_requests_test, the_layout_list_is_read_synchronised_with_the_book) {
    // Counts the calls and leaves the register as it is.
    struct counting_services : public test_support::register_double {
        void synchronise_layout_book(folioset&) override { ++calls; }
        int calls = 0;
    } counting;
    test_support::put_register_double(counting);
    ask("RELEASE_LAYOUTS");
    ask("RELEASE_IDS");
    // The counting double is local to this test, so the fixture's own is put back before it goes
    // out of scope.
    test_support::put_register_double(services);
    // The one call comes from the layouts; the identifiers need nothing from the book.
    EXPECT_EQ(counting.calls, 1);
}

} // namespace
