// The whole road of a placed part's request: the stand-in host loads the add-on module and binds it,
// its GDL interpreter loads the GDL extension from the same folder, and the extension finds the module
// and asks it. The module copy here holds a small register put in through its seed export.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "gdl_extension/gdx_records.h"

#include "host/host_state.h"
#include "host/project/layout_book.h"

#include "tests/support/gdl_road.h"

namespace {

using rows = std::vector<std::vector<std::string>>;
using host::gdl_value;

const std::string folder = GDL_ROAD_FOLDER;

class gdl_road_test : public ::testing::Test, protected test_support::gdl_road {
protected:
    void SetUp() override {
        // The host's state outlasts a single test, so it is emptied before the two layouts are
        // added.
        host::state().reset();
        plan = host::add_layout(host::state().project, "Ground Floor Plan", "A-101", 841, 594);
        broken = host::add_layout(host::state().project, "Broken", "B-1", 841, 594);
        ASSERT_EQ(load_module(folder + "/Velmoran Revisions.apx"), "");
        // The seed must run in the loaded copy, since that copy's register is the one asked. It
        // needs the layouts' identifiers, so the layouts are made first.
        auto seed = module_function<void (*)(const char*, const char*)>("velmoran_seed_register");
        ASSERT_NE(seed, nullptr);
        seed(plan.ToString().c_str(), broken.ToString().c_str());
        ASSERT_EQ(load_extension(folder + "/" + GDL_EXTENSION_NAME), "");
    }
    void TearDown() override { close(); }

    // The item must be in the book, as the result of the look-up is used unchecked.
    Int32 number_of(const GS::Guid& item) { return host::state().project.book.find(item)->database_id; }

    // The order is fixed: the layout's database number first, then its reference and its name as
    // texts.
    std::vector<gdl_value> layout_values(const GS::Guid& item, const char* reference, const char* name) {
        return {gdl_value::of_integer(number_of(item)), gdl_value::of_text(reference),
                gdl_value::of_text(name)};
    }

    GS::Guid plan, broken;
};

// The date is followed by its day, month and year. The last cell is the transmittal's letter, "A"
// here and empty for the stair, which was not sent.
const std::vector<std::string> door_row = {"A", "Door schedule", "",  "JS", "AB", "2010-03-05", "5",
                                           "3", "2010",          "A", "A"};
const std::vector<std::string> stair_row = {"B", "Stair", "",     "JS", "AB", "2010-03-05",
                                            "5", "3",     "2010", "B",  ""};

TEST_F(gdl_road_test, answers_are_packed_as_one_cell_no_rows_or_a_grid) {
    struct row {
        const char* name;
        Int32 count;
        rows answer;
    };
    // A single cell is delivered bare, with count 1. Anything else is led by its row and column
    // numbers: ISSUE_LIST has 2 rows of 7, so 2 + 14 = 16, and an empty answer is just the two
    // numbers. The lower-case name shows that case does not matter.
    const row cases[] = {
        {"ISSUE_NAME", 1, {{"Construction"}}},
        {"group_revisions_all", 4, {{"0"}, {"1"}}},
        {"RELEASE_IDS", 2, {}}, // the newest issue has no transmittal
        {"ISSUE_LIST",
         16,
         {{"B", "Construction", "JS", "2010-03-05", "5", "3", "2010"},
          {"A", "Tender", "JS", "2010-03-05", "5", "3", "2010"}}},
        {"RELEASE_RECIPIENTS_ALL", 4, {{"Client", "1"}}},
    };
    for (const row& c : cases) {
        SCOPED_TRACE(c.name);
        const host::gdl_answer answer = gdl->input(c.name);
        EXPECT_EQ(answer.result, 0);
        EXPECT_EQ(answer.count, c.count);
        EXPECT_EQ(Int32(answer.values.size()), c.count);
        EXPECT_EQ(host::answer_rows(answer), c.answer);
    }
    const host::gdl_answer none = gdl->input("RELEASE_IDS");
    ASSERT_EQ(none.values.size(), 2u);
    EXPECT_EQ(none.values[0].number, 0);
    EXPECT_EQ(none.values[1].number, 0);
}

TEST_F(gdl_road_test, output_parameters_serve_every_later_input_request) {
    // The reference is given in lower case and still matches A-101.
    ASSERT_EQ(gdl->output("LAYOUT_REVISIONS", layout_values(plan, "a-101", "Ground Floor Plan")), 0);
    // The second round shows that an input request does not use up the stored parameters.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(host::answer_rows(gdl->input("LAYOUT_REVISIONS")), (rows{door_row, stair_row}));
        EXPECT_EQ(host::answer_rows(gdl->input("LAYOUT_REVISIONS_LATEST")), (rows{stair_row}));
        EXPECT_EQ(host::answer_rows(gdl->input("ISSUE_CODE")), (rows{{"B"}}));
    }

    std::vector<gdl_value> label = layout_values(plan, "A-101", "ground floor plan");
    // The revision's identifier goes in as a third text, in capitals although the register was
    // seeded with small letters.
    label.push_back(gdl_value::of_text("6F1C2B9A-1D2E-4F00-8A0B-000000000002"));
    ASSERT_EQ(gdl->output("REVISION_LABEL", label), 0);
    std::vector<std::string> stair_label = stair_row;
    // The label is the revision's row with the transmittal cell replaced and one more cell at the
    // end.
    stair_label[10] = "#";
    stair_label.push_back("No");
    EXPECT_EQ(host::answer_rows(gdl->input("REVISION_LABEL")), (rows{stair_label}));
    // The label's parameters replaced the layout request's: LAYOUT_REVISIONS reads texts 1 and 2.
    EXPECT_EQ(host::answer_rows(gdl->input("LAYOUT_REVISIONS")), (rows{door_row, stair_row}));
}

TEST_F(gdl_road_test, refused_and_failing_requests_deliver_nothing) {
    // The broken layout's only link names a revision that no issue holds, so reading its revisions
    // fails inside the module.
    ASSERT_EQ(gdl->output("LAYOUT_REVISIONS", layout_values(broken, "B-1", "Broken")), 0);
    for (const char* name : {"LAYOUT_REVISIONS", "BACK_REFERENCE_DATA", "ISSUE", "REVISION_LABEL"}) {
        SCOPED_TRACE(name);
        const host::gdl_answer answer = gdl->input(name);
        EXPECT_EQ(answer.result, 0);
        // Nothing delivered is count -1, unlike an empty answer, which has count 2 and two zeros.
        // The result is 0 in both cases.
        EXPECT_EQ(answer.count, -1);
        EXPECT_TRUE(answer.values.empty());
    }
    // The module is still sound after a request that failed inside it.
    EXPECT_EQ(host::answer_rows(gdl->input("ISSUE_NAME")), (rows{{"Construction"}}));
}

TEST_F(gdl_road_test, the_entry_point_turns_a_failure_into_7003_with_no_rows) {
    // Calls the module's entry point directly, so its own return code can be seen; through the
    // interpreter a failing request still results in 0.
    auto entry = reinterpret_cast<gdx_entry_point_fn>(module->symbol("GDXEntryPoint"));
    ASSERT_NE(entry, nullptr);
    gdx_parameters parameters;
    parameters.number = number_of(broken);
    for (const char* text : {"B-1", "Broken"})
        parameters.rows.add_row({text});
    gdx_table table;
    EXPECT_EQ(entry("LAYOUT_REVISIONS", &parameters, &table), -7003);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(parameters.rows.size(), 2u); // the caller's record is only read

    // The same table and parameters serve the next request, so the failure left neither unusable.
    EXPECT_EQ(entry("ISSUE_CODE", &parameters, &table), 0);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(std::string(table.cell(0, 0)), "B");
    // Each of the three arguments is null in turn. The row from ISSUE_CODE must survive all three
    // calls.
    EXPECT_EQ(entry(nullptr, &parameters, &table), -7003);
    EXPECT_EQ(entry("ISSUE_CODE", nullptr, &table), -7003);
    EXPECT_EQ(entry("ISSUE_CODE", &parameters, nullptr), -7003);
    EXPECT_EQ(table.size(), 1u);
}

TEST_F(gdl_road_test, without_the_module_input_requests_deliver_nothing_and_output_requests_still_count) {
    // Drops the module while the extension stays loaded, then has the search run again, which
    // answers 0 even so.
    module.reset();
    ASSERT_EQ(gdl->locate(), 0);
    const host::gdl_answer answer = gdl->input("ISSUE_LIST");
    EXPECT_EQ(answer.result, 0);
    EXPECT_EQ(answer.count, -1);
    EXPECT_TRUE(answer.values.empty());
    // Taking in parameters does not need the module, but their form is still checked: a text where
    // the layout's number belongs is refused with -7003.
    EXPECT_EQ(gdl->output("LAYOUT_REVISIONS", layout_values(plan, "A-101", "Ground Floor Plan")), 0);
    EXPECT_EQ(gdl->output("LAYOUT_REVISIONS", {gdl_value::of_text("A-101")}), -7003);
}

} // namespace
