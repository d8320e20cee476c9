// The two deliverables from their one tools folder: the stand-in host loads the add-on module, its GDL
// interpreter loads the GDL extension beside it, and a placed part's requests reach the module's register
// and the host's layout book. Also the `gdl` command of velmoran-host.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "host/host_state.h"
#include "host/project/layout_book.h"

#include "tests/support/gdl_road.h"

namespace {

using rows = std::vector<std::vector<std::string>>;
using host::gdl_value;

// Cuts at the last '/', so "/b/tools/X.apx" gives "/b/tools" with no trailing slash; callers put
// the '/' in front of the file name themselves.
std::string tools_folder() {
    const std::string module = VELMORAN_MODULE_PATH;
    return module.substr(0, module.rfind('/'));
}

// SetUp fills the host's project first and loads the two deliverables after it; the test then
// talks to the extension through `gdl`.
class gdl_deliverables_test : public ::testing::Test, protected test_support::gdl_road {
protected:
    void SetUp() override {
        // The state is reached through a global accessor, so what an earlier test left there has
        // to go before the exact rows below can be compared.
        host::state().reset();
        auto& project = host::state().project;
        const Int32 master = host::add_master_layout(project, "Master A1", 841, 594);
        const GS::Guid plans = project.book.add_subset("Plans");
        plan = host::add_layout(project, "Ground Floor Plan", "A-101", 594, 841, plans, master);
        // The loaders return their error text, empty on success. A failed ASSERT here makes the
        // test framework skip the test body, so no request runs against a half-loaded pair.
        ASSERT_EQ(load_module(tools_folder() + "/Velmoran Revisions.apx"), "");
        ASSERT_EQ(load_extension(tools_folder() + "/Velmoran Revisions GDL.so"), "");
    }
    void TearDown() override { close(); }

    GS::Guid plan;
};

TEST_F(gdl_deliverables_test, a_placed_part_reads_the_register_and_the_layout_book) {
    EXPECT_EQ(host::answer_rows(gdl->input("ISSUE_NAME")), (rows{{""}}));
    const host::gdl_answer list = gdl->input("ISSUE_LIST");
    // The count is not a number of rows: it is 2 here although the list has none.
    EXPECT_EQ(list.count, 2);
    EXPECT_TRUE(host::answer_rows(list).empty());

    // Looking up the plan's revisions makes the register meet the layout.
    const Int32 number = host::state().project.book.find(plan)->database_id;
    // Output goes first, because it hands over the layout that the input of the same name then
    // answers for. The name in capitals is accepted although the book spells it "Ground Floor
    // Plan".
    ASSERT_EQ(gdl->output("LAYOUT_REVISIONS", {gdl_value::of_real(number), gdl_value::of_text("A-101"),
                                               gdl_value::of_text("GROUND FLOOR PLAN")}),
              0);
    const host::gdl_answer revisions = gdl->input("LAYOUT_REVISIONS");
    EXPECT_EQ(revisions.count, 2);
    EXPECT_TRUE(host::answer_rows(revisions).empty());
    EXPECT_EQ(
        host::answer_rows(gdl->input("RELEASE_LAYOUTS")),
        (rows{{"Ground Floor Plan", "A-101", "Master A1", "A1 (ISO) - Metric", "", "Plans", "\\Plans"}}));

    // A count of -1 marks a request without an answer, unlike the 2 of a request that answers with
    // no rows.
    const host::gdl_answer unknown = gdl->input("BACK_REFERENCE_DLG");
    EXPECT_EQ(unknown.count, -1);
    EXPECT_TRUE(unknown.values.empty());
}

// Both streams come back merged in one string. If the pipe cannot be opened `status` keeps the
// caller's value, which is why callers start it at -1.
std::string run(const std::string& arguments, int& status) {
    std::string output;
    FILE* pipe = popen(("\"" + std::string(VELMORAN_HOST_PATH) + "\" " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 256> buffer{};
    // fgets stops at a line end or after 255 characters, so a longer line arrives in pieces that
    // are joined here.
    while (fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    status = WEXITSTATUS(pclose(pipe));
    return output;
}

TEST(velmoran_host_gdl, prints_the_answer_as_a_table) {
    struct row {
        const char* arguments;
        int status;
        const char* output;
    };
    // Exit 0 is an answer, even one without rows; 1 is a refused request and 2 a command written
    // wrongly. The request name is accepted in lower case and echoed as typed.
    const row cases[] = {
        {"gdl issue_name", 0, "issue_name: 1 value: description\n  |  |\n"},
        {"gdl ISSUE_LIST", 0,
         "ISSUE_LIST: no rows; columns: code, description, creator, date, day, month, year\n"},
        {"gdl LAYOUT_REVISIONS 5 A-1 Plan", 0,
         "LAYOUT_REVISIONS for the layout 5 A-1 \"Plan\", which the layout book does not hold: no rows; "
         "columns: "
         "revision, description, notes, drawn, approved, date, day, month, year, issue, transmittal\n"},
        {"gdl LAYOUT_REVISIONS 2.5 A-1", 1,
         "velmoran-host: the extension refused the output request LAYOUT_REVISIONS (-7003: the extension "
         "does not "
         "take the request with these values); it is written gdl LAYOUT_REVISIONS NUMBER REFERENCE NAME\n"},
        {"gdl BACK_REFERENCE_DATA", 1,
         "velmoran-host: BACK_REFERENCE_DATA only hands values over (in rows of 7) and answers nothing; ask "
         "another "
         "request after it\n"},
        {"gdl", 2, "velmoran-host: gdl takes a record name\n"},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.arguments);
        int status = -1;
        const std::string output = run(c.arguments, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(output, c.output);
    }
}

// The option replaces the default tools folder, and the message must show the full path that was
// tried.
TEST(velmoran_host_gdl, a_tools_folder_without_the_module_is_reported) {
    int status = -1;
    const std::string output = run("gdl --tools /nonexistent ISSUE_NAME", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("cannot load module '/nonexistent/Velmoran Revisions.apx'"), std::string::npos)
        << output;
}

} // namespace
