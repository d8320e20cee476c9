// The revisions of one layout, named as a placed part names it: database number, reference and name.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "gdl_service/gdl_data_service.h"

#include "gdl_service_fixture.h"

namespace {

// One layout, "Ground Floor Plan" (A-101), holding in issue A:
//   r0 released in transmittal 1, dated +300;  r1 released in transmittal 1, dated +100;
//   r2 released in transmittal 2, dated +50;
//   r3 and r4 unreleased, both dated +200;     r5 unreleased, dated +150;
//   r6 linked and unlinked again (removed);    r7 linked, then abandoned;
//   r9 on no layout;
// and in issue B: r8 unreleased.
class layout_revisions_test : public gdl_service_test {
protected:
    void SetUp() override {
        gdl_service_test::SetUp();
        plan = host::add_layout(project(), "Ground Floor Plan", "A-101", 841, 594);
        sections = host::add_layout(project(), "Sections", "S-201", 1000, 500);
        layout_record& layout = layout_of(plan);

        issue_record& a = issue("A");
        const UInt32 day = march_5_2010;
        const UInt32 dates[] = {day + 300, day + 100, day + 50, day + 200, day + 200,
                                day + 150, day,       day,      0,         day};
        for (int i = 0; i < 10; ++i) {
            if (i == 8) continue;
            revision(a, guid(i), "r" + std::to_string(i), dates[i]);
        }
        auto link = [&](int i) { layout.link_revision(reg().revisions(reg().phases(0), i < 8 ? i : i - 1)); };
        link(0);
        link(1);
        release(a, {0});
        link(2);
        release(a, {0});
        for (int i : {3, 4, 5, 6, 7})
            link(i);
        layout.unlink_revision(reg().revisions(reg().phases(0), 6));
        reg().revisions(reg().phases(0), 7).set_abandoned(true);

        issue_record& b = issue("B");
        revision(b, guid(8), "r8", day + 10);
        layout.link_revision(reg().revisions(reg().phases(1), 0));
    }

    static std::string guid(int i) { return "6f1c2b9a-1d2e-4f00-8a0b-00000000000" + std::to_string(i); }

    // The eleven cells of a revision row on 5 March 2010.
    static std::vector<std::string> row_of(const std::string& code, int revision, const std::string& issue,
                                           const std::string& release) {
        const std::string name = "r" + std::to_string(revision);
        return {code, name, name + " notes", "JS", "AB", "2010-03-05", "5", "3", "2010", issue, release};
    }

    gdx_parameters layout_parameters() { return parameters(number_of(plan), {"A-101", "Ground Floor Plan"}); }
    gdx_parameters label_parameters(const std::string& revision_guid) {
        return parameters(number_of(plan), {"A-101", "Ground Floor Plan", revision_guid});
    }

    GS::Guid plan, sections;
};

TEST_F(layout_revisions_test, lists_by_issue_then_transmittal_then_date_and_index) {
    const gdl_reply reply = ask("LAYOUT_REVISIONS", layout_parameters());
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.table, (rows{row_of("B", 1, "A", "A"), row_of("A", 0, "A", "A"), row_of("C", 2, "A", "B"),
                                 row_of("F", 5, "A", ""), row_of("D", 3, "A", ""), row_of("E", 4, "A", ""),
                                 row_of("G", 8, "B", "")}));
}

TEST_F(layout_revisions_test, the_latest_request_keeps_the_newest_issue_only) {
    const gdl_reply reply = ask("LAYOUT_REVISIONS_LATEST", layout_parameters());
    EXPECT_EQ(reply.result, 0);
    EXPECT_EQ(reply.table, (rows{row_of("G", 8, "B", "")}));
}

TEST_F(layout_revisions_test, the_label_answers_one_link_removed_or_abandoned_included) {
    struct row {
        const char* name;
        std::string revision_guid;
        Int16 result;
        rows answer;
    };
    auto label = [](std::vector<std::string> cells, const char* gone) {
        cells.push_back(gone);
        return rows{cells};
    };
    std::string upper = guid(1);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    const row cases[] = {
        {"released", guid(1), 0, label(row_of("B", 1, "A", "A"), "No")},
        {"GUID in another case", upper, 0, label(row_of("B", 1, "A", "A"), "No")},
        {"unreleased", guid(3), 0, label(row_of("D", 3, "A", "#"), "No")},
        {"newest issue", guid(8), 0, label(row_of("G", 8, "B", "#"), "No")},
        {"abandoned", guid(7), 0, label(row_of("G", 7, "A", "#"), "Yes")},
        {"on no layout", guid(9), 0, {}},
        {"no such GUID", guid(9) + "0", -7003, {}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        const gdl_reply reply = ask("REVISION_LABEL", label_parameters(c.revision_guid));
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.table, c.answer);
    }
    // The removed link still answers; its code is whatever it had when it was removed.
    const gdl_reply removed = ask("REVISION_LABEL", label_parameters(guid(6)));
    ASSERT_EQ(removed.table.size(), 1u);
    EXPECT_EQ(removed.table[0].size(), 12u);
    EXPECT_EQ(removed.table[0][1], "r6");
    EXPECT_EQ(removed.table[0][10], "#");
    EXPECT_EQ(removed.table[0][11], "Yes");
}

TEST_F(layout_revisions_test, the_label_of_a_shared_guid_is_the_newer_issues) {
    revision_record& older = reg().revisions(reg().phases(0), 8); // r9
    revision_record& newer = revision(reg().phases(1), guid(9), "r9 again", march_5_2010);
    reg().layouts(0).link_revision(older);
    reg().layouts(0).link_revision(newer);
    const gdl_reply reply = ask("REVISION_LABEL", label_parameters(guid(9)));
    ASSERT_EQ(reply.table.size(), 1u);
    EXPECT_EQ(reply.table[0][1], "r9 again");
    EXPECT_EQ(reply.table[0][9], "B");
}

TEST_F(layout_revisions_test, the_layout_is_found_by_its_texts_without_regard_to_letter_case) {
    const Int32 number = number_of(plan);
    struct row {
        const char* name;
        Int32 number;
        std::vector<std::string> texts;
        std::size_t rows;
    };
    const row cases[] = {
        {"as the host keeps them", number, {"A-101", "Ground Floor Plan"}, 7},
        {"other letter case", number, {"a-101", "GROUND floor plan"}, 7},
        {"extra blank", number, {"A-101 ", "Ground Floor Plan"}, 0},
        {"other name", number, {"A-101", "Ground Floor"}, 0},
        {"other number", number + 100, {"A-101", "Ground Floor Plan"}, 0},
        {"further rows ignored", number, {"A-101", "Ground Floor Plan", "x", "y"}, 7},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        const gdl_reply reply = ask("LAYOUT_REVISIONS", parameters(c.number, c.texts));
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.table.size(), c.rows);
    }
}

// Names beyond ASCII in the code page, letter case ignored there too: "Façade ÉTAGE 2".
TEST_F(layout_revisions_test, a_name_beyond_ascii_is_compared_in_the_code_pages_lower_case) {
    const GS::Guid facade = host::add_layout(project(),
                                             "Fa\xE7"
                                             "ade \xC9TAGE 2",
                                             "F-1", 841, 594);
    const layout_record* const layout = &layout_of(facade);
    struct row {
        const char* name;
        std::string reference, text;
        bool found;
    };
    const row cases[] = {
        {"as the host keeps it", "F-1",
         "Fa\xE7"
         "ade \xC9TAGE 2",
         true},
        {"other letter case", "f-1",
         "FA\xC7"
         "ADE \xE9tage 2",
         true},
        {"another letter beyond ASCII", "F-1",
         "Fa\xE7"
         "ade \xC8TAGE 2",
         false},
        {"ASCII in place of it", "F-1", "Facade ETAGE 2", false},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        gdl_data_service service;
        layout_record* found = service.find_layout(number_of(facade), c.reference, c.text);
        EXPECT_EQ(found, c.found ? layout : nullptr);
    }
}

// Names and references around the length that a look-up lowers without allocating, found with letter
// case ignored and only when whole.
TEST_F(layout_revisions_test, long_names_and_references_are_compared_whole) {
    auto mixed_case = [](std::size_t n, char last) {
        std::string text;
        for (std::size_t i = 0; i + 1 < n; ++i)
            text += char((i % 2 == 0 ? 'A' : 'a') + char(i % 26));
        return text + last;
    };
    auto upper = [](std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return text;
    };
    for (const int length_of : {63, 64, 65, 100}) {
        const std::size_t length = std::size_t(length_of);
        SCOPED_TRACE(length);
        const std::string name = mixed_case(length, 'x');
        const std::string reference = "R-" + mixed_case(length, 'y');
        const GS::Guid item = host::add_layout(project(), name.c_str(), reference.c_str(), 841, 594);
        const layout_record* const layout = &layout_of(item);
        struct row {
            const char* name;
            std::string reference, text;
            bool found;
        };
        const row cases[] = {
            {"as the host keeps them", reference, name, true},
            {"other letter case", upper(reference), upper(name), true},
            {"last letter of the name other", reference, mixed_case(length, 'z'), false},
            {"last letter of the reference other", "R-" + mixed_case(length, 'z'), name, false},
            {"name cut short", reference, name.substr(0, length - 1), false},
            {"reference cut short", reference.substr(0, reference.size() - 1), name, false},
        };
        for (const row& c : cases) {
            SCOPED_TRACE(c.name);
            gdl_data_service service;
            EXPECT_EQ(service.find_layout(number_of(item), c.reference, c.text), c.found ? layout : nullptr);
        }
    }
}

// Layouts with as many links as an answer orders without allocating, one more, and many more: each
// answers its links in date order.
TEST_F(layout_revisions_test, layouts_with_many_links_answer_them_all_in_order) {
    issue_record& c = issue("C");
    const std::size_t most = 130;
    for (std::size_t i = 0; i < most; ++i) {
        char id[40];
        std::snprintf(id, sizeof id, "6f1c2b9a-1d2e-4f00-8a0b-%012zu", 100 + i);
        revision(c, id, "m" + std::to_string(i), march_5_2010 + UInt32(most - i) * 10);
    }
    for (const std::size_t count : {std::size_t(64), std::size_t(65), most}) {
        SCOPED_TRACE(count);
        const std::string name = "Details " + std::to_string(count);
        const GS::Guid item = host::add_layout(project(), name.c_str(), "D-1", 841, 594);
        layout_record& layout = layout_of(item);
        for (std::size_t i = 0; i < count; ++i)
            layout.link_revision(reg().revisions(reg().phases(2), Int32(i)));
        const gdl_reply reply = ask("LAYOUT_REVISIONS", parameters(number_of(item), {"D-1", name}));
        EXPECT_EQ(reply.result, 0);
        ASSERT_EQ(reply.table.size(), count);
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(reply.table[k][1], "m" + std::to_string(count - 1 - k)) << k;
    }
}

TEST_F(layout_revisions_test, too_few_parameters_are_refused_and_empty_rows_read_as_empty_texts) {
    EXPECT_EQ(ask("LAYOUT_REVISIONS", parameters(number_of(plan), {"A-101"})).result, -7003);
    EXPECT_EQ(ask("LAYOUT_REVISIONS_LATEST", gdx_parameters{}).result, -7003);
    EXPECT_EQ(ask("REVISION_LABEL", parameters(number_of(plan), {"A-101", "Ground Floor Plan"})).result,
              -7003);

    gdx_parameters empty_rows;
    empty_rows.number = number_of(plan);
    empty_rows.rows = gdx_table(3);
    const gdl_reply reply = ask("LAYOUT_REVISIONS", empty_rows);
    EXPECT_EQ(reply.result, 0);
    EXPECT_TRUE(reply.table.empty());
}

TEST_F(layout_revisions_test, a_layout_of_the_book_that_the_register_lacks_is_added_once) {
    ASSERT_EQ(reg().layout_list().size(), 1u);
    const gdx_parameters given = parameters(number_of(sections), {"S-201", "Sections"});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const gdl_reply reply = ask("LAYOUT_REVISIONS", given);
        EXPECT_EQ(reply.result, 0);
        EXPECT_TRUE(reply.table.empty());
        ASSERT_EQ(reg().layout_list().size(), 2u);
    }
    const layout_record& added = reg().layout_list()[1];
    EXPECT_EQ(added.guid(), sections.ToString());
    EXPECT_EQ(added.index(), 1);
    EXPECT_EQ(added.type(), layout_record::internal_layout);
}

TEST_F(layout_revisions_test, a_direct_lookup_of_other_texts_falls_back_to_every_layout_database) {
    // The sections' database gets the plan's number in another window, so asking for the number alone
    // finds the plan.
    const Int32 number = number_of(plan);
    host::layout_book_item* item = book().find(sections);
    ASSERT_NE(item, nullptr);
    for (host::database_model& database : project().databases)
        if (database.id == item->database_id && database.window_index == item->window_index) {
            database.window_index = 7;
            database.id = number;
        }
    item->window_index = 7;
    item->database_id = number;

    const gdl_reply reply = ask("LAYOUT_REVISIONS", parameters(number, {"S-201", "sections"}));
    EXPECT_EQ(reply.result, 0);
    ASSERT_EQ(reg().layout_list().size(), 2u);
    EXPECT_EQ(reg().layout_list()[1].guid(), sections.ToString());
    // The plan is still found directly.
    EXPECT_EQ(ask("LAYOUT_REVISIONS", layout_parameters()).table.size(), 7u);
}

TEST_F(layout_revisions_test, layouts_replaced_in_place_are_found_again) {
    ASSERT_EQ(ask("LAYOUT_REVISIONS", layout_parameters()).table.size(), 7u);
    const gdx_parameters given = parameters(number_of(sections), {"S-201", "Sections"});

    // The same storage and size now hold the sections, then the plan again without its links.
    add_only_vector<layout_record>& layouts = reg().layout_list(false);
    layouts.clear();
    add_layout(sections.ToString());
    ASSERT_EQ(ask("LAYOUT_REVISIONS", given).result, 0);
    EXPECT_EQ(layouts.size(), 1u);
    EXPECT_TRUE(ask("LAYOUT_REVISIONS", layout_parameters()).table.empty());
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[1].guid(), plan.ToString());

    layouts.clear();
    add_layout(plan.ToString());
    add_layout(sections.ToString());
    ask("LAYOUT_REVISIONS", given);
    ask("LAYOUT_REVISIONS", layout_parameters());
    EXPECT_EQ(layouts.size(), 2u);
}

TEST_F(layout_revisions_test, a_host_that_refuses_finds_no_layout) {
    host::state().fail("database_request", APIERR_GENERAL);
    for (const char* name : {"LAYOUT_REVISIONS", "LAYOUT_REVISIONS_LATEST"}) {
        SCOPED_TRACE(name);
        const gdl_reply reply = ask(name, layout_parameters());
        EXPECT_EQ(reply.result, 0);
        EXPECT_TRUE(reply.table.empty());
    }
    const gdl_reply label = ask("REVISION_LABEL", label_parameters(guid(1)));
    EXPECT_EQ(label.result, 0);
    EXPECT_TRUE(label.table.empty());
}

} // namespace
