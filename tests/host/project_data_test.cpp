// What the stand-in host keeps of a project beyond its model: the add-on data in project files, the
// layout book items of the file's layouts, undoable steps, and the session steps that save and reopen.
#include <string>

#include <gtest/gtest.h>

#include "host_calls/host_calls.h"

#include "host/cli/session_script.h"
#include "host/host_state.h"
#include "host/project/project_file.h"

#include "tests/support/bound_host.h"

namespace {

class project_data_test : public bound_host_test {};

TEST_F(project_data_test, module_data_go_through_a_project_file_byte_for_byte) {
    // A zero byte at the front and 0xFF, which is never valid in UTF-8, would be lost or changed
    // if the data were stored as plain text.
    project().module_data[""] = {4, 0x5757, {0, 1, 2, 0xFF}};
    // An entry without bytes must still come back as an entry with its version and sign, hence the
    // count of 2 below.
    project().module_data["Values"] = {3, 0x4D4D, {}};
    host::project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(host::write_project(project()), read, error)) << error;
    ASSERT_EQ(read.module_data.size(), 2u);
    EXPECT_EQ(read.module_data.at("").bytes, (std::vector<unsigned char>{0, 1, 2, 0xFF}));
    EXPECT_EQ(read.module_data.at("").version, 4u);
    EXPECT_EQ(read.module_data.at("Values").platform_sign, 0x4D4D);

    // Two entries with one module name, here the empty one, are refused instead of the later
    // replacing the earlier.
    const std::string twice = R"({"module_data": [{"module": "", "data": ""}, {"module": "", "data": ""}]})";
    EXPECT_FALSE(host::read_project(twice, read, error));
    EXPECT_NE(error.find("stored twice"), std::string::npos) << error;
}

TEST_F(project_data_test, the_layouts_of_a_file_get_the_same_book_items_each_time_it_is_read) {
    const std::string file = R"({"databases": [{"type": "floor plan", "id": 1, "name": "Plan"},
        {"type": "layout", "id": 7, "name": "Sheet"}, {"type": "master layout", "id": 8, "name": "Master"}]})";
    host::project_model first, second;
    std::string error;
    ASSERT_TRUE(host::read_project(file, first, error)) << error;
    // The second model comes from the rewritten text of the first, so the items must agree across
    // a write as well as across two reads.
    ASSERT_TRUE(host::read_project(host::write_project(first), second, error)) << error;
    // The file text lists databases and no book items, so whatever is found here was made while
    // reading.
    const host::layout_book_item* sheet = first.book.find_database(0, 7);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->item_type, host::layout_book_item::layout);
    ASSERT_NE(second.book.find_database(0, 7), nullptr);
    // A GUID drawn afresh at each read would fail here.
    EXPECT_EQ(second.book.find_database(0, 7)->guid, sheet->guid);
    ASSERT_NE(first.book.find_database(0, 8), nullptr);
    EXPECT_EQ(first.book.find_database(0, 8)->parent, first.book.master_folder());
}

TEST_F(project_data_test, one_undoable_step_at_a_time_and_a_refusing_host) {
    EXPECT_NE(host_undo_close_step(), NoError) << "none open";
    EXPECT_EQ(host_undo_open_step("First"), NoError);
    // The refused nested step must leave "First" open, or the close that follows would have
    // nothing to close.
    EXPECT_NE(host_undo_open_step("Nested"), NoError);
    EXPECT_EQ(host_undo_close_step(), NoError);
    project().refuse_undo_steps = true;
    EXPECT_NE(host_undo_open_step("Refused"), NoError);
    // Neither the nested nor the refused title leaves an entry behind; a step is recorded just
    // when opening it succeeds.
    ASSERT_EQ(project().undo_steps.size(), 1u);
    EXPECT_EQ(project().undo_steps[0].title, "First");
    EXPECT_TRUE(project().undo_steps[0].closed);
}

TEST(project_data_script, save_and_reopen_steps) {
    using kind = host::script_step::kind;
    host::script_line line = host::read_script_line("save out.json");
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.step.what, kind::save);
    EXPECT_EQ(line.step.text, "out.json");
    // The optional last word travels in button: 0 without it, 1 with "older".
    EXPECT_EQ(line.step.button, 0);
    line = host::read_script_line("save out.json older");
    EXPECT_EQ(line.step.button, 1);
    line = host::read_script_line("reopen out.json");
    EXPECT_EQ(line.step.what, kind::reopen);
    // "save a b" has as many words as "save out.json older", so the last word is checked by its
    // text and not merely counted.
    for (const char* bad : {"save", "save a b", "reopen", "reopen a b"})
        EXPECT_NE(host::read_script_line(bad).error, "") << bad;
}

} // namespace

namespace {

// The session step that brings a window to the front reads the database's name, which the project finds
// as the file names it.
TEST(window_step, names_the_database_whose_window_comes_to_the_front) {
    const host::script_line line = host::read_script_line("window \"Floor Plan\"");
    ASSERT_EQ(line.error, "");
    EXPECT_EQ(line.step.what, host::script_step::kind::window);
    EXPECT_EQ(line.step.text, "Floor Plan");
    // Without quotes the name falls into two words and the line is refused, so a name with a space
    // has to be quoted.
    for (const char* bad : {"window", "window Floor Plan"})
        EXPECT_FALSE(host::read_script_line(bad).error.empty()) << bad;

    const std::string file = R"({"databases": [{"type": "floor plan", "id": 1, "name": "Floor Plan"},
        {"type": "worksheet", "id": 24, "name": "Fa\u00e7ade Notes"}, {"type": "layout", "id": 7, "name": "Sheet"}]})";
    host::project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(file, read, error)) << error;
    const host::database_model* found = read.find_named("Fa\xE7"
                                                        "ade Notes");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->id, 24);
    EXPECT_EQ(read.find_named("Sheet")->type_code, 5);
    // Names match exactly, including case, and an empty name finds nothing.
    EXPECT_EQ(read.find_named("sheet"), nullptr);
    EXPECT_EQ(read.find_named(""), nullptr);
}

} // namespace
