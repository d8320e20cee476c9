// The latest issue's values and the list of all issues, newest first.
#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gdl_service/gdl_data_service.h"

#include "gdl_service_fixture.h"

namespace {

class issue_requests_test : public gdl_service_test {
protected:
    // A (grouped by release), B (not grouped), C (grouped), created in that order.
    void SetUp() override {
        gdl_service_test::SetUp();
        issue_record& a = issue("A", true, march_5_2010);
        a.set_description("Tender");
        a.set_numbering_start("1");
        issue_record& b = issue("B", false, march_6_2010);
        b.set_description(" Construction  ");
        issue_record& c = issue("c", true, 1293753600);
        c.set_description("As Built");
        c.set_numbering_start("P1");
    }
};

TEST_F(issue_requests_test, each_request_answers_on_the_latest_issue_or_all_issues_newest_first) {
    struct row {
        const char* name;
        rows answer;
    };
    const row cases[] = {
        {"ISSUE_NAME", {{"As Built"}}},
        {"ISSUE_CODE", {{"c"}}}, // texts as the register holds them, not re-cased
        {"FIRST_REVISION_LABEL", {{"P1"}}},
        {"GROUP_REVISIONS", {{"1"}}},
        {"GROUP_REVISIONS_ALL", {{"1"}, {"0"}, {"1"}}},
        {"ISSUE_LIST",
         {{"c", "As Built", "creator c", "2010-12-31", "31", "12", "2010"},
          {"B", " Construction  ", "creator B", "2010-03-06", "6", "3", "2010"},
          {"A", "Tender", "creator A", "2010-03-05", "5", "3", "2010"}}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        const gdl_reply reply = ask(c.name);
        EXPECT_EQ(reply.result, 0);
        EXPECT_EQ(reply.table, c.answer);
    }
}

// Far more dates than a request's rows, some sharing a day, each asked again after the others: every
// answer holds its own date's cells, however many dates came between.
TEST_F(issue_requests_test, the_issue_list_dates_each_issue_by_its_own_date) {
    std::vector<std::vector<std::string>> dates;
    for (int n = 0; n < 3000; ++n) {
        const UInt32 date = march_5_2010 + UInt32(n / 3) * 86400 * 5 + UInt32(n % 3) * 3600;
        issue("X" + std::to_string(n), false, date);
        const std::time_t t = std::time_t(date);
        std::tm day{};
        gmtime_r(&t, &day);
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &day);
        dates.push_back({text, std::to_string(day.tm_mday), std::to_string(day.tm_mon + 1),
                         std::to_string(day.tm_year + 1900)});
    }
    for (int round = 0; round < 2; ++round) {
        const rows list = ask("ISSUE_LIST").table;
        ASSERT_EQ(list.size(), dates.size() + 3);
        // Newest first: the issues added here lead, the fixture's three follow.
        for (std::size_t k = 0; k < dates.size(); ++k) {
            const std::vector<std::string>& row = list[dates.size() - 1 - k];
            ASSERT_EQ(row.size(), 7u);
            EXPECT_EQ(std::vector<std::string>(row.begin() + 3, row.end()), dates[k]) << "issue " << k;
        }
    }
}

TEST_F(issue_requests_test, deleted_issues_take_part_and_a_clear_flag_answers_0) {
    reg().phases(2).set_deleted(true);
    reg().phases(2).set_group_by_release(false);
    EXPECT_EQ(ask("ISSUE_NAME").table, (rows{{"As Built"}}));
    EXPECT_EQ(ask("GROUP_REVISIONS").table, (rows{{"0"}}));
    EXPECT_EQ(ask("GROUP_REVISIONS_ALL").table, (rows{{"0"}, {"0"}, {"1"}}));
    EXPECT_EQ(ask("ISSUE_LIST").table.size(), 3u);
}

TEST_F(issue_requests_test, an_issue_without_numbering_start_gives_an_empty_label) {
    issue("D");
    EXPECT_EQ(ask("FIRST_REVISION_LABEL").table, (rows{{""}}));
    EXPECT_EQ(ask("ISSUE_CODE").table, (rows{{"D"}}));
}

} // namespace
