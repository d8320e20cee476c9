// Request names, the empty register, unknown names, date cells and failures that pass through.
#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "gdl_service/gdl_data_service.h"

#include "gdl_service_fixture.h"

namespace {

class dispatcher_test : public gdl_service_test {};

TEST_F(dispatcher_test, every_name_answers_from_the_empty_register) {
    const gdx_parameters layout = parameters(7, {"A-101", "Plan"});
    const gdx_parameters label = parameters(7, {"A-101", "Plan", "6f1c2b9a-1d2e-4f00-8a0b-000000000001"});
    struct row {
        const char* name;
        const gdx_parameters* given;
        Int16 result;
        rows answer;
    };
    const row cases[] = {
        {"ISSUE_NAME", nullptr, 0, {{""}}},
        {"ISSUE_CODE", nullptr, 0, {{""}}},
        {"ISSUE_LIST", nullptr, 0, {}},
        {"LAYOUT_REVISIONS", &layout, 0, {}},
        {"LAYOUT_REVISIONS_LATEST", &layout, 0, {}},
        {"RELEASE_IDS", nullptr, 0, {}},
        {"RELEASE_IDS_ALL", nullptr, 0, {}},
        {"RELEASE_DATES", nullptr, 0, {}},
        {"RELEASE_DATES_ALL", nullptr, 0, {}},
        {"RELEASE_LAYOUTS", nullptr, 0, {}},
        {"RELEASE_LAYOUTS_ALL", nullptr, 0, {}},
        {"RELEASE_RECIPIENTS", nullptr, 0, {}},
        {"RELEASE_RECIPIENTS_ALL", nullptr, 0, {}},
        {"RELEASE_REASONS", nullptr, 0, {}},
        {"RELEASE_REASONS_ALL", nullptr, 0, {}},
        {"RELEASE_FORMATS", nullptr, 0, {}},
        {"RELEASE_FORMATS_ALL", nullptr, 0, {}},
        // No issue holds the GUID.
        {"REVISION_LABEL", &label, -7003, {}},
        {"FIRST_REVISION_LABEL", nullptr, 0, {{""}}},
        {"GROUP_REVISIONS", nullptr, 0, {{""}}},
        {"GROUP_REVISIONS_ALL", nullptr, 0, {}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        const gdl_reply reply = ask(c.name, c.given != nullptr ? *c.given : gdx_parameters{});
        EXPECT_EQ(reply.result, c.result);
        EXPECT_EQ(reply.table, c.answer);
    }
}

TEST_F(dispatcher_test, names_match_in_any_letter_case) {
    issue("A").set_description("Tender");
    for (const char* name : {"ISSUE_NAME", "issue_name", "Issue_Name", "iSSUE_nAME"}) {
        SCOPED_TRACE(name);
        const gdl_reply reply = ask(name);
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.table, (rows{{"Tender"}}));
    }
    EXPECT_EQ(ask("release_ids_all").result, 0);
    EXPECT_EQ(ask("Group_Revisions_All").table, (rows{{"0"}}));
}

TEST_F(dispatcher_test, unknown_names_answer_7003_and_leave_the_table_alone) {
    issue("A");
    for (const char* name : {"ISSUE_NAME ", " ISSUE_NAME", "ISSUE", "", "ISSUE_NAMES", "BACK_REFERENCE_DATA",
                             "BACK_REFERENCE_DLG", "RELEASE_IDS_ALL_"}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        gdx_table table;
        table.add_row({"before"});
        gdl_data_service service;
        EXPECT_EQ(service.process_request(name, gdx_parameters{}, table), -7003);
        EXPECT_EQ(plain(table), (rows{{"before"}}));
    }
    gdx_table table;
    gdl_data_service service;
    EXPECT_EQ(service.process_request(nullptr, gdx_parameters{}, table), -7003);
    EXPECT_TRUE(table.empty());
}

TEST_F(dispatcher_test, requests_without_parameters_ignore_them) {
    issue("A");
    issue("B", true);
    const gdx_parameters given = parameters(12, {"A-101", "Plan", "x"});
    for (const char* name : {"ISSUE_LIST", "ISSUE_NAME", "GROUP_REVISIONS_ALL", "RELEASE_IDS_ALL"}) {
        SCOPED_TRACE(name);
        const gdl_reply without = ask(name);
        const gdl_reply with = ask(name, given);
        EXPECT_EQ(with.result, without.result);
        EXPECT_EQ(with.table, without.table);
    }
}

TEST_F(dispatcher_test, a_date_is_four_cells) {
    struct row {
        UInt32 date;
        std::vector<std::string> cells;
    };
    const row cases[] = {
        {march_5_2010, {"2010-03-05", "5", "3", "2010"}},
        {march_5_2010 + 86399, {"2010-03-05", "5", "3", "2010"}},
        {1293753600, {"2010-12-31", "31", "12", "2010"}},
        {0, {"1970-01-01", "1", "1", "1970"}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.date);
        gdx_table cells;
        cells.add_row({"first"});
        gdl_data_service::append_date_cells(c.date, cells);
        std::vector<std::string> expected = c.cells;
        expected.insert(expected.begin(), "first");
        EXPECT_EQ(plain(cells).front(), expected);
    }
}

TEST_F(dispatcher_test, a_register_that_names_no_record_raises_through_the_service) {
    const GS::Guid plan = host::add_layout(project(), "Plan", "A-101", 841, 594);
    issue("A");
    layout_of(plan).add_link(layout_revision(0, 0, 5)); // revision 5 of issue A does not exist
    gdx_table table;
    gdl_data_service service;
    EXPECT_THROW(
        service.process_request("LAYOUT_REVISIONS", parameters(number_of(plan), {"A-101", "Plan"}), table),
        Archi_frame::Archi_except_badindex);
    EXPECT_TRUE(table.empty());
}

} // namespace
