// Add-on commands run in another project file, element links and the before-edit record.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/acapi/records/element_records.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host_calls/host_calls.h"

#include "host/cli/label_listing.h"
#include "host/cli/session_script.h"
#include "host/host_state.h"
#include "host/project/project_file.h"

#include "tests/support/bound_host.h"
#include "tests/support/fixture_project.h"

namespace {

constexpr UInt32 test_command = 0x54455354; // 'TEST'
const UInt32 addon_id[2] = {0x42332F37, 0x962B6FAF};

// Seen by the installed command: the project it ran in and the handle it was given.
std::string seen_module_data;
std::string seen_running_in;

// Stands in for an add-on's handler. It reads the project that is current while it runs, records
// what it saw in the two strings above, and writes its answer into the caller's handle. The tests
// compare these traces with the state after the call to tell where the command ran.
GSErrCode answering_command(UInt64 parameter, void*, UInt8) {
    const auto& data = host::state().project.module_data;
    // The count comes first because at() throws when the entry is not there.
    seen_module_data = data.count("") ? std::string(data.at("").bytes.begin(), data.at("").bytes.end()) : "";
    seen_running_in = host::state().running_in_other_project;
    // The command interface passes its argument as a 64-bit integer, so the handle has to be cast
    // back before use.
    auto handle = reinterpret_cast<GSHandle>(std::uintptr_t(parameter));
    const std::string answer = "answer from " + seen_module_data;
    // Sized to the text alone, with no terminating zero, so readers must take the length from the
    // handle.
    handle = BMReallocHandle(handle, GSSize(answer.size()), 0, 0);
    std::memcpy(*handle, answer.data(), answer.size());
    // Lands in whichever project is current during the run, which lets a test count the runs per
    // project.
    host::state().project.report_lines.push_back("answered");
    return NoError;
}

// Sets up two projects that differ in one module data entry: the current one holds "mine", and
// other.json in a private folder holds "other". The handler's answer therefore names the project
// it ran in.
class addon_command_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        // These are globals, so values from an earlier test in the same process would otherwise
        // remain and hide a command that did not run.
        seen_module_data.clear();
        seen_running_in.clear();
        // CTest runs the tests side by side, each in a process of its own, where the fixture may well
        // lie at the same address: the process id keeps their folders apart.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmoran_addon_command_" + std::to_string(::getpid()) + "_" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
        host::project_model other;
        other.module_data[""] = {1, 0x5757, {'o', 't', 'h', 'e', 'r'}};
        std::string error;
        // A fatal failure here ends SetUp at once, and GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(host::save_project_file((folder_ / "other.json").string(), other, error)) << error;
        project().module_data[""] = {1, 0x5757, {'m', 'i', 'n', 'e'}};
        // The key pairs the command with 1, the same number call() passes on. Any other pair finds
        // no handler from this fixture.
        host::state().registered.command_handlers[{test_command, 1}] = &answering_command;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        bound_host_test::TearDown();
    }
    // Runs a command on a file of the test folder. The location is a local, so its address is good
    // for the length of the call. A file name that was not saved or a command that was not
    // registered gives the error cases.
    GSErrCode call(const std::string& file, GSHandle handle, UInt32 command = test_command) {
        const IO::Location location((folder_ / file).string().c_str());
        return host_call_addon_command(&location, addon_id, command, 1, handle, false, nullptr);
    }
    std::filesystem::path folder_;
};

TEST_F(addon_command_test, the_command_runs_in_the_other_project_and_its_answer_comes_back) {
    // Four bytes are fewer than the answer needs, so the command has to resize the block and the
    // test must see the new size through the handle it already holds.
    GSHandle handle = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    ASSERT_EQ(call("other.json", handle), NoError);
    EXPECT_EQ(seen_module_data, "other");
    // Filled while the command runs and cleared again afterwards, as the check on the host state
    // below shows.
    EXPECT_FALSE(seen_running_in.empty());
    // The caller's project is current again, untouched; the other stays open with what the add-on did.
    EXPECT_EQ(
        std::string(project().module_data.at("").bytes.begin(), project().module_data.at("").bytes.end()),
        "mine");
    EXPECT_TRUE(project().report_lines.empty());
    EXPECT_TRUE(host::state().running_in_other_project.empty());
    // "answer from " has 12 characters and "other" has 5, which makes 17 without a terminator.
    ASSERT_EQ(BMGetHandleSize(handle), GSSize(17));
    EXPECT_EQ(std::string(*handle, 17), "answer from other");
    ASSERT_EQ(host::state().other_projects.size(), 1u);
    EXPECT_EQ(host::state().other_projects.begin()->second.report_lines.size(), 1u);

    // A second call finds the project open, with what the first left in it.
    ASSERT_EQ(call("other.json", handle), NoError);
    // The saved file holds no report line, so loading it afresh for the second call would give 1
    // here instead of 2.
    EXPECT_EQ(host::state().other_projects.begin()->second.report_lines.size(), 2u);
    BMKillHandle(&handle);
}

TEST_F(addon_command_test, a_missing_file_or_command_answers_an_error_and_changes_nothing) {
    GSHandle handle = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    // The two failures have different codes: a file that can't be found is a bad id, a command
    // without a handler a general error.
    EXPECT_EQ(call("missing.json", handle), APIERR_BADID);
    EXPECT_EQ(call("other.json", handle, 0x4E4F4E45), APIERR_GENERAL);
    // The handler did not run, so the string is still as SetUp left it and the handle keeps its
    // four bytes.
    EXPECT_EQ(seen_module_data, "");
    EXPECT_EQ(BMGetHandleSize(handle), GSSize(4));
    EXPECT_EQ(project().module_data.at("").bytes.size(), 4u);
    EXPECT_EQ(host_call_addon_command(nullptr, addon_id, test_command, 1, handle, false, nullptr),
              APIERR_GENERAL);
    BMKillHandle(&handle);
}

// Adds nothing to the fixture; it gives the link tests a suite name of their own.
class element_link_test : public fixture_project_test {};

TEST_F(element_link_test, links_join_once_skip_deleted_elements_and_survive_a_project_file) {
    const API_Guid from = fixture::fixture_guid(fixture::object_1);
    const API_Guid to = fixture::fixture_guid(fixture::object_2);
    const API_Guid wall = fixture::fixture_guid(fixture::wall_1);
    ASSERT_EQ(host_element_link(&from, &to, 0), NoError);
    // The same pair again succeeds but adds no second link: with the wall, the count below is 2,
    // not 3.
    ASSERT_EQ(host_element_link(&from, &to, 0), NoError);
    ASSERT_EQ(host_element_link(&from, &wall, 0), NoError);
    const API_Guid nowhere = fixture::fixture_guid(999);
    EXPECT_EQ(host_element_link(&from, &nowhere, 0), APIERR_BADID);

    char** guids = nullptr;
    Int32 count = 0;
    ASSERT_EQ(host_element_get_links(&from, &guids, &count), NoError);
    ASSERT_EQ(count, 2);
    // Links keep the order in which they were made, so the first guid is that of the first target.
    EXPECT_EQ(std::memcmp(*guids, &to, sizeof to), 0);
    BMKillHandle(&guids);
    // Links run one way. The target has none of its own, and the host then answers a null handle,
    // so there is nothing to release.
    ASSERT_EQ(host_element_get_links(&to, &guids, &count), NoError);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(guids, nullptr);

    host::project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(host::write_project(project()), read, error)) << error;
    EXPECT_EQ(read.find_database(1, 0, fixture::floor_plan_id)
                  ->find(fixture::gs_guid(fixture::object_1))
                  ->links.size(),
              2u);

    // Deleting sets a flag and leaves the stored link alone; the answer skips the wall, and the
    // count drops from 2 to 1.
    floor_plan().find(fixture::gs_guid(fixture::wall_1))->deleted = true;
    ASSERT_EQ(host_element_get_links(&from, &guids, &count), NoError);
    EXPECT_EQ(count, 1);
    BMKillHandle(&guids);
}

TEST_F(element_link_test, the_before_edit_record_is_there_only_for_the_edited_element) {
    API_Element record{};
    record.header.guid = fixture::fixture_guid(fixture::object_1);
    // No edit is recorded yet, so even an existing element is refused.
    EXPECT_EQ(host_get_element_before_edit(&record), APIERR_GENERAL);
    // A copy, so layer 5 exists in the before-edit state and not in the plan; reading 5 back shows
    // which of the two was used.
    host::element_model before = *floor_plan().find(fixture::gs_guid(fixture::object_1));
    before.layer_index = 5;
    host::state().element_before_edit = before;
    ASSERT_EQ(host_get_element_before_edit(&record), NoError);
    EXPECT_EQ(record.header.layer_index, 5);
    record = API_Element{};
    record.header.guid = fixture::fixture_guid(fixture::object_2);
    // The recorded state is still set, but it belongs to object 1, so asking for object 2 fails.
    EXPECT_EQ(host_get_element_before_edit(&record), APIERR_GENERAL);
}

} // namespace

namespace {

TEST(label_listing, the_labels_step_lists_each_layouts_labels_and_their_drawing) {
    EXPECT_EQ(host::read_script_line("labels").step.what, host::script_step::kind::labels);
    EXPECT_FALSE(host::read_script_line("labels now").error.empty());
    host::project_model p;
    EXPECT_EQ(host::label_listing(p, ""), "(no layout carries a revision label)\n");
    host::library_part_model part;
    part.name = u"Velmoran Revision Label";
    // The label below carries the same id, which is how the listing knows that it is a revision
    // label.
    part.own_id = "{1}-{2}";
    p.library_parts = {part};
    host::database_model layout;
    layout.type_code = 5;
    layout.id = 7;
    layout.name = u"Sheet";
    host::element_model label = fixture::element(fixture::object, 5);
    label.library_part_id = "{1}-{2}";
    host::parameter_model cloud;
    cloud.type_code = 12;
    cloud.name = "cloudGuid";
    cloud.texts = {u"C-1"};
    host::parameter_model external;
    external.type_code = 13;
    external.name = "externalCloud";
    external.numbers = {1};
    label.parameters = std::vector<host::parameter_model>{cloud, external};
    host::element_model drawing = fixture::element(fixture::placed_drawing, 6);
    // The link is stored on the drawing and points to the label, so the listing has to search the
    // drawings to find the one for a label.
    drawing.links = {label.guid};
    layout.add(label);
    layout.add(drawing);
    // push_back copies the layout, so its elements must be added before this.
    p.databases.push_back(layout);
    const std::string listed = host::label_listing(p, "");
    EXPECT_NE(listed.find("layout 'Sheet':"), std::string::npos) << listed;
    // The label has no revision parameter, so the text after "revision" stays blank; externalCloud
    // with the value 1 adds the word "external".
    EXPECT_NE(listed.find("cloud C-1, revision , external, at (0, 0), linked to drawing " +
                          fixture::gs_guid(6).ToString()),
              std::string::npos)
        << listed;
}

} // namespace
