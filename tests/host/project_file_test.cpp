/*
 * Checks how project models turn into JSON text and back, and how that text gets to and from disk.
 * One group of tests works purely in memory: read_project fills a model or refuses with a reason,
 * and write_project gives the text by which two models are compared. Another group saves into
 * scratch folders and looks at what is left there after success, failure or a killed save. Many
 * tests start from the fixture project, and its GUID helper names the elements. Some tests fork
 * child processes, to obtain an ended process id or to confine a file size limit.
 */
#include "host/project/project_file.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/fixture_project.h"
#include "tests/support/temporary_folder.h"

namespace {

using host::project_model;

// A project file as a user writes one: names for kinds, defaults left out.
const char* const small_file = R"({
  "stories": [{"index": 0, "level": 0, "name": "Erdgeschoss"}, {"index": 1, "level": 2.75, "name": "Obergeschoss"}],
  "active_story": 1,
  "attributes": [{"type": 2, "index": 1, "name": "Default Layer"}, {"type": 2, "index": 4, "name": "Locked", "flags": 2}],
  "databases": [
    {"type": "floor plan", "id": 1, "name": "Grundri\u00df",
     "elements": [
       {"type": "wall", "guid": "00000001-0000-4000-8000-00000000FACE", "layer": 4},
       {"type": "object", "story": 1, "record": "AQID", "memo": {"4": "cGFyYW1z"}},
       {"type": 1},
       {"type": "arc", "user_data": {"version": 4, "data": "AAEC"}, "watched": true}
     ],
     "selection": ["00000001-0000-4000-8000-00000000FACE"]},
    {"type": "layout", "id": 7, "name": "A1", "scale": 50, "master": {"id": 8}},
    {"type": 9, "id": 8, "name": "Master"}
  ],
  "current_database": {"type": "layout", "id": 7}
})";

TEST(project_file, a_written_file_is_read) {
    project_model project;
    std::string error;
    ASSERT_TRUE(host::read_project(small_file, project, error)) << error;
    ASSERT_EQ(project.stories.size(), 2u);
    EXPECT_EQ(project.stories[1].name, "Obergeschoss");
    EXPECT_EQ(project.active_story, 1);
    // Looked up by type and index, not by place in the list: index 4 is the second attribute in
    // the file.
    EXPECT_EQ(project.find_attribute(2, 4)->flags, 2);
    ASSERT_EQ(project.databases.size(), 3u);
    host::database_model& plan = project.databases[0];
    EXPECT_EQ(plan.name, u"Grundri\u00df");
    // One wall is written as "wall" and the other as the number 1; both spellings must land in the
    // same table.
    EXPECT_EQ(plan.count(1), 2) << "two walls, indexes by their order in the file";
    const host::element_model* wall = plan.find(fixture::gs_guid(1));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->index, 1);
    EXPECT_EQ(wall->layer_index, 4);
    const host::element_model* second_wall = plan.find(1, 2);
    ASSERT_NE(second_wall, nullptr);
    EXPECT_FALSE(second_wall->guid.IsNull()) << "a GUID is made for an element without one";
    EXPECT_EQ(second_wall->layer_index, 1) << "default layer";
    // Indexes count within a kind: the object is the second element of the file but the first of
    // its kind, so it has index 1.
    const host::element_model* object = plan.find(6, 1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->kind_record, (std::vector<UInt8>{1, 2, 3}));
    EXPECT_EQ(object->memo.at(4), (std::vector<UInt8>{'p', 'a', 'r', 'a', 'm', 's'}));
    const host::element_model* arc = plan.find(21, 1);
    ASSERT_TRUE(arc->user_data.has_value());
    EXPECT_EQ(arc->user_data->version, 4);
    // The file gives this user data just a version and bytes, so the sign checked here is the
    // default.
    EXPECT_EQ(arc->user_data->platform_sign, 0x5757);
    EXPECT_EQ(arc->user_data->bytes, (std::vector<UInt8>{0, 1, 2}));
    EXPECT_TRUE(arc->watched);
    EXPECT_EQ(plan.selection, std::vector<GS::Guid>{fixture::gs_guid(1)});
    EXPECT_EQ(project.databases[1].master_id, 8);
    EXPECT_DOUBLE_EQ(project.databases[1].drawing_scale, 50.0);
    EXPECT_EQ(project.current_database.database_id, 7);
    EXPECT_EQ(project.front_window.database_id, 7) << "the front window defaults to the current database";
}

// Fills in what the plain fixture may lack, then writes, reads and writes again. The sample values
// are chosen to be awkward: text outside ASCII, empty strings between filled ones, and a group
// inside a group.
TEST(project_file, the_fixture_project_survives_a_round_trip) {
    project_model project;
    fixture::build(project);
    // A lone 0xDF is not valid UTF-8, so the name has to be converted on the way into JSON and
    // back again on reading.
    project.stories[1].name = "Erdgescho\xDF"; // code page text
    project.databases[0].find(fixture::gs_guid(fixture::wall_1))->user_data =
        host::user_data_model{4, 0x5757, 1, 2, {9, 8, 7}};
    project.databases[0].selection = {fixture::gs_guid(fixture::arc_1)};
    project.databases[0].zoom_box = {-1, -2, 3, 4};
    host::component_model listed;
    listed.kind = 2;
    listed.key = 7;
    listed.value = 1.25;
    // The three empty texts in the middle must keep their places, or the last one would not come
    // back at position 4. Its literal is split because the e would otherwise count as a hex digit
    // of the escape.
    listed.texts = {"Brick", "", "", "",
                    "Stra\xDF"
                    "e"};
    project.databases[0].find(fixture::gs_guid(fixture::wall_2))->components = {listed};
    host::group_model group;
    group.guid = fixture::gs_guid(700);
    group.members = {fixture::gs_guid(fixture::wall_1), fixture::gs_guid(fixture::wall_3)};
    group.user_data = host::user_data_model{2, 0x5757, 0, 0, {1}};
    // The inner group names the outer one as its parent but is not listed among the outer group's
    // members, which are the two walls.
    host::group_model inner{
        fixture::gs_guid(701), fixture::gs_guid(700), {fixture::gs_guid(fixture::arc_1)}, {}};
    project.databases[0].groups = {group, inner};
    for (UInt32 member : {fixture::wall_1, fixture::wall_3})
        project.databases[0].find(fixture::gs_guid(member))->group_guid = group.guid;
    // Membership is held on both sides, in the group's list and in the element. The arc names the
    // group directly around it, 701, and not the outer 700.
    project.databases[0].find(fixture::gs_guid(fixture::arc_1))->group_guid = inner.guid;
    project.teamwork = project.teamwork_online = true;
    project.members = {{u"Lead", u"J\u00fcrgen", 3, true}};
    project.current_database = project.front_window = {5, fixture::layout_a2_id, 0};

    const std::string text = host::write_project(project);
    project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(text, read, error)) << error;
    // Equal texts alone would not reveal a field that write_project leaves out, since both texts
    // would lack it. The checks on the read model that follow cover that case.
    EXPECT_EQ(host::write_project(read), text);
    EXPECT_EQ(read.stories[1].name, "Erdgescho\xDF");
    EXPECT_EQ(read.databases.size(), 5u);
    EXPECT_EQ(read.databases[0].live_count(), 12);
    EXPECT_EQ(read.databases[0].find(fixture::gs_guid(fixture::object_2))->index, 2);
    EXPECT_EQ(read.databases[0].find(fixture::gs_guid(fixture::object_2))->memo.at(4).size(), 22u);
    EXPECT_EQ(read.databases[2].master_id, fixture::master_id);
    EXPECT_EQ(read.members[0].name, u"J\u00fcrgen");
    EXPECT_EQ(read.current_database.database_id, fixture::layout_a2_id);
    EXPECT_EQ(read.databases[0].find(fixture::gs_guid(fixture::wall_1))->user_data->bytes,
              (std::vector<UInt8>{9, 8, 7}));
    const host::element_model& wall_2 = *read.databases[0].find(fixture::gs_guid(fixture::wall_2));
    ASSERT_EQ(wall_2.components.size(), 1u);
    EXPECT_EQ(wall_2.components[0].key, 7);
    EXPECT_EQ(wall_2.components[0].texts[4], "Stra\xDF"
                                             "e");
    ASSERT_EQ(read.databases[0].groups.size(), 2u);
    EXPECT_EQ(read.databases[0].groups[0].members.size(), 2u);
    EXPECT_EQ(read.databases[0].groups[1].parent, fixture::gs_guid(700));
}

TEST(project_file, deleted_elements_are_not_kept_and_the_rest_close_up) {
    project_model project;
    fixture::build(project);
    // Deleting is a mark on the element, which stays in its table; it is the way through the file
    // that drops it.
    project.databases[0].find(fixture::gs_guid(fixture::wall_1))->deleted = true;
    project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(host::write_project(project), read, error)) << error;
    EXPECT_EQ(read.databases[0].count(1), 2);
    // With the first wall gone, the second one takes index 1, because reading numbers elements by
    // their order in the file.
    EXPECT_EQ(read.databases[0].find(fixture::gs_guid(fixture::wall_2))->index, 1);
}

// A refused text must leave the caller's model as it was, even when the fault lies behind parts
// that were already read well.
TEST(project_file, malformed_files_are_refused_and_change_nothing) {
    struct row {
        const char* case_name;
        std::string text;
        const char* error_part;
    };
    // Databases and elements are counted from 1 in the messages. The overlong record has 3556
    // base64 characters, 889 groups of four, which make 2667 bytes. The text cut short is 15 bytes
    // long, so its error is placed at byte 16, just past the end. In the row without a free id,
    // the largest id is already the highest 32-bit signed number, so the next one cannot be
    // formed.
    const row rows[] = {
        {"no JSON", "{\"databases\": [", "no JSON"},
        {"no object", "[1, 2]", "no object"},
        {"element without a type", R"({"databases": [{"type": 1, "elements": [{"layer": 1}]}]})",
         "needs a \"type\""},
        {"unknown kind", R"({"databases": [{"type": 1, "elements": [{"type": "sofa"}]}]})", "unknown kind"},
        {"kind out of range", R"({"databases": [{"type": 1, "elements": [{"type": 43}]}]})", "out of range"},
        {"bad base64", R"({"databases": [{"type": 1, "elements": [{"type": 1, "record": "A*=="}]}]})",
         "base64"},
        {"record too long",
         R"({"databases": [{"type": 1, "elements": [{"type": 1, "record": ")" + std::string(3556, 'A') +
             R"("}]}]})",
         "too many bytes"},
        {"bad GUID", R"({"databases": [{"type": 1, "elements": [{"type": 1, "guid": "not-a-guid"}]}]})",
         "no GUID"},
        {"GUID twice",
         R"({"databases": [{"type": 1, "elements": [{"type": 1, "guid": "00000001-0000-4000-8000-00000000FACE"}, {"type": 2, "guid": "00000001-0000-4000-8000-00000000FACE"}]}]})",
         "twice"},
        {"memo slot of the section pointer",
         R"({"databases": [{"type": 1, "elements": [{"type": 1, "memo": {"24": ""}}]}]})", "no memo slot"},
        {"memo slot no number",
         R"({"databases": [{"type": 1, "elements": [{"type": 1, "memo": {"x": ""}}]}]})", "no memo slot"},
        {"story gap", R"({"stories": [{"index": 0}, {"index": 2}]})", "without gaps"},
        {"active story missing", R"({"active_story": 3})", "active story"},
        {"two floor plans", R"({"databases": [{"type": 1, "id": 1}, {"type": 1, "id": 2}]})",
         "exactly one floor plan"},
        {"database id twice", R"({"databases": [{"type": 1, "id": 1}, {"type": 5, "id": 1}]})", "used twice"},
        {"current database missing", R"({"current_database": {"type": 5, "id": 9}})", "names no database"},
        {"wrong field type", R"({"untitled": 1})", "no boolean"},
        {"user data version",
         R"({"databases": [{"type": 1, "elements": [{"type": 1, "user_data": {"version": 70000}}]}]})",
         "out of range"},
        {"selection of a stranger",
         R"({"databases": [{"type": 1, "selection": ["00000009-0000-4000-8000-00000000FACE"]}]})",
         "does not hold"},
        {"scale", R"({"databases": [{"type": 1, "scale": 0}]})", "positive"},
        {"a drawing's second scale factor 0",
         R"({"databases": [{"type": 1}, {"type": 5, "elements": [{"type": "placed drawing", "scale_factors": [0.01, 0]}]}]})",
         "database 2 element 1: the second of \"scale_factors\", 0, is not positive"},
        {"a drawing's first scale factor below 0",
         R"({"databases": [{"type": 1}, {"type": 5, "elements": [{"type": "placed drawing", "scale_factors": [-0.5, 1]}]}]})",
         "database 2 element 1: the first of \"scale_factors\", -0.5, is not positive"},
        {"group of a stranger",
         R"({"databases": [{"type": 1, "groups": [{"guid": "00000009-0000-4000-8000-00000000FACE", "members": ["00000008-0000-4000-8000-00000000FACE"]}]}]})",
         "a member the database does not hold"},
        {"group without GUID", R"({"databases": [{"type": 1, "groups": [{"members": []}]}]})",
         "needs a \"guid\""},
        {"name outside the code page", R"({"stories": [{"index": 0, "name": "\u4e00"}]})", "code page"},
        {"no id free for a database without one",
         R"({"databases": [{"type": 1, "id": 2147483647}, {"type": 5, "name": "A1"}]})",
         "database 2: has no \"id\", and none is free above the largest, 2147483647"},
        {"cut short", "{\"databases\": [", "no JSON at byte 16, line 1, column 16: syntax error"},
        {"a number too large", R"({"active_story": 1e999})",
         "no JSON at byte 22: number overflow parsing '1e999'"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        project_model project;
        // Built anew for each row, so that a row which did change the project could not spoil the
        // ones after it.
        fixture::build(project);
        const std::string before = host::write_project(project);
        std::string error;
        EXPECT_FALSE(host::read_project(r.text, project, error));
        EXPECT_NE(error.find(r.error_part), std::string::npos) << error;
        // Comparing the written texts covers the whole written project, not just the part the row
        // is about.
        EXPECT_EQ(host::write_project(project), before);
    }
}

// Gives well-formed JSON with depth arrays around inner: nested(2) is [[1]]. Texts built from it
// fail for their depth and not for their syntax.
std::string nested(std::size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The reason names what is wrong in a few words: a NUL byte for what it is, a long token by an excerpt.
TEST(project_file, a_parse_error_is_told_short) {
    project_model project;
    std::string error;
    EXPECT_FALSE(host::read_project(std::string("{\"untitled\": true,\n \"a\": 1\0}", 28), project, error));
    EXPECT_EQ(error, "the text is no JSON at byte 27, line 2, column 8: a NUL byte (0x00)");
    // JSON does not allow a raw control character inside a string, so this token goes wrong only
    // after a megabyte of x has been read. Quoting it whole would make the message just as long.
    const std::string long_string = "{\"untitled\": \"" + std::string(1 << 20, 'x') + "\x01\"}";
    EXPECT_FALSE(host::read_project(long_string, project, error));
    // The failure output is cut as well, or a broken excerpt would flood the test log.
    EXPECT_LT(error.size(), 300u) << error.substr(0, 400);
    EXPECT_NE(error.find("last read: '\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (1048585 bytes)"),
              std::string::npos)
        << error.substr(0, 400);
}

TEST(project_file, values_nested_too_deep_are_refused_naming_their_field) {
    struct row {
        const char* case_name;
        std::string text;
        const char* error;
    };
    // Far beyond the limit of 64, deep enough that code descending one call per level could run
    // out of stack.
    const std::string deep = nested(100000);
    const row rows[] = {
        {"a database's type", R"({"databases": [{"type": )" + deep + "}]}",
         "/databases/0/type: values nested more than 64 levels deep"},
        {"the current database", R"({"current_database": )" + deep + "}",
         "/current_database: values nested more than 64 levels deep"},
        {"the front window", R"({"front_window": {"type": )" + deep + "}}",
         "/front_window/type: values nested more than 64 levels deep"},
        {"a field the host does not know", R"({"notes": )" + nested(64) + "}",
         "/notes: values nested more than 64 levels deep"},
        {"objects in objects",
         [] {
             // Opens 201 objects, one for "a" and 200 for "b", and closes them with 201 braces.
             // The path in the message stops after eight names and ends in dots.
             std::string text = R"({"a": )";
             for (int i = 0; i < 200; ++i)
                 text += R"({"b": )";
             return text + "1" + std::string(201, '}');
         }(),
         "/a/b/b/b/b/b/b/b/...: values nested more than 64 levels deep"},
        {"the whole text", deep, "the top: values nested more than 64 levels deep"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        project_model project;
        std::string error;
        EXPECT_FALSE(host::read_project(r.text, project, error));
        // The message is compared whole, as the path to the field is what this test is about.
        EXPECT_EQ(error, r.error);
    }
    project_model project;
    std::string error;
    // The project object counts as the first level: 63 arrays inside it make 64 and pass, while
    // the 64 arrays in the table above make 65 and are refused. It also shows that a field the
    // host does not know is no error in itself.
    EXPECT_TRUE(host::read_project(R"({"notes": )" + nested(63) + "}", project, error))
        << "64 levels with the project itself: " << error;
}

TEST(project_file, element_look_ups_follow_the_tables) {
    host::database_model plan;
    host::element_model wall;
    wall.type_code = 1;
    wall.guid = fixture::gs_guid(1);
    const host::element_model& stored = plan.add(wall);
    // Addresses are compared, so the look-up has to return the element in the table itself and not
    // a copy.
    EXPECT_EQ(plan.find(fixture::gs_guid(1)), &stored);
    // The element is still added, but under a new GUID; callers must take the GUID from the
    // returned element, not from the one they passed in.
    EXPECT_FALSE(plan.add(wall).guid == wall.guid) << "a GUID in use is not given twice";

    // A table filled or emptied without add is seen by the next look-up.
    host::element_model column;
    column.type_code = 2;
    column.guid = fixture::gs_guid(2);
    // Goes straight into the table and past add, so an index kept by add alone would miss this
    // element.
    plan.elements[2].push_back(column);
    EXPECT_NE(plan.find(fixture::gs_guid(2)), nullptr);
    EXPECT_TRUE(plan.guid_in_use(fixture::gs_guid(2)));
    // Drops the whole table of kind 1 at once; the look-up must not return an element that went
    // with it.
    plan.elements.erase(1);
    EXPECT_EQ(plan.find(fixture::gs_guid(1)), nullptr);
    // Set directly on the element, without a call that could tell the look-up. From here on find
    // and guid_in_use must differ for the same GUID.
    plan.elements[2][0].deleted = true;
    EXPECT_EQ(plan.find(fixture::gs_guid(2)), nullptr) << "deleted";
    EXPECT_TRUE(plan.guid_in_use(fixture::gs_guid(2))) << "deleted elements keep their GUIDs";

    // The copy has to answer from its own tables, including for the GUID of an element marked
    // deleted.
    const host::database_model copy = plan;
    EXPECT_TRUE(copy.guid_in_use(fixture::gs_guid(2)));
}

// Read in binary so that comparisons hold byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string content(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of its own for each test, removed at the end.
class project_file_folder : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("velmoran_save");
        folder = scratch->path();
        fixture::build(project);
    }
    void TearDown() override {
        std::error_code ignored;
        // Removing entries needs write permission on the folder, so the owner's rights are
        // restored before scratch cleans up. The error code form keeps a failure here from
        // throwing out of the teardown.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ignored);
        scratch.reset();
    }
    // The names in the folder, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        // The iterator reports names starting with a dot too, so a leftover hidden temporary file
        // shows up. Its order is unspecified, hence the sort.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    std::optional<test_support::temporary_folder> scratch;
    std::filesystem::path folder;
    project_model project;
};

TEST_F(project_file_folder, a_file_that_cannot_be_read_is_named_with_the_reason) {
    project_model loaded;
    std::string error;
    // A folder can be opened on some systems and fail only when read, so it has a reason of its
    // own in place of the system's text.
    EXPECT_FALSE(host::load_project_file(folder.string(), loaded, error));
    EXPECT_EQ(error, "cannot open " + folder.string() + ": is a folder");
    EXPECT_FALSE(host::load_project_file((folder / "none.json").string(), loaded, error));
    EXPECT_EQ(error, "cannot open " + (folder / "none.json").string() + ": No such file or directory");
    // Saving does not create missing folders; the message names the path the caller gave, not a
    // temporary file.
    EXPECT_FALSE(host::save_project_file((folder / "missing" / "p.json").string(), project, error));
    EXPECT_EQ(error,
              "cannot write " + (folder / "missing" / "p.json").string() + ": No such file or directory");
    EXPECT_FALSE(host::save_project_file(folder.string(), project, error));
    EXPECT_EQ(error, "cannot write " + folder.string() + ": is a folder");
}

TEST_F(project_file_folder, a_save_uses_a_temporary_of_its_own_and_leaves_others_alone) {
    const std::string path = (folder / "project.json").string();
    // Has the name a simple scheme for temporary files might pick, so a save using it would
    // overwrite the user's file.
    std::ofstream(path + ".saving") << "the user's own file";
    std::string error;
    ASSERT_TRUE(host::save_project_file(path, project, error)) << error;
    // The first save creates the file and the second replaces an existing one; both ways must
    // clean up after themselves.
    ASSERT_TRUE(host::save_project_file(path, project, error)) << error;
    EXPECT_EQ(names(), (std::vector<std::string>{"project.json", "project.json.saving"}))
        << "nothing left behind";
    EXPECT_EQ(content(path + ".saving"), "the user's own file");
    EXPECT_EQ(content(path), host::write_project(project));
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_read,
              std::filesystem::perms::owner_read);
}

// A save that was killed leaves its temporary file; the next save of the same file removes it, and
// keeps those of saves still running and of other files.
TEST_F(project_file_folder, the_temporary_file_of_a_killed_save_goes_at_the_next_save) {
    // The child exits at once, merely to provide a process id that belonged to a real process. It
    // must be waited for before its id is used, since an ended child that has not been collected
    // still occupies the id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The parent of the test process stands for a save still running, as its process is alive
    // during the test.
    const std::string ended = std::to_string(child), running = std::to_string(::getppid());
    // The names consist of a dot, the target's file name, a process id and six characters. Just
    // the first one matches both conditions for removal: it belongs to project.json and its
    // process has ended.
    for (const std::string& name :
         {".project.json." + ended + ".a1B2c3", ".project.json." + running + ".d4E5f6",
          ".other.json." + ended + ".a1B2c3"})
        std::ofstream(folder / name) << "left by a save";
    std::string error;
    ASSERT_TRUE(host::save_project_file((folder / "project.json").string(), project, error)) << error;
    std::vector<std::string> expected = {".other.json." + ended + ".a1B2c3",
                                         ".project.json." + running + ".d4E5f6", "project.json"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

TEST_F(project_file_folder, saving_over_a_link_writes_the_file_it_points_to) {
    std::filesystem::create_directory(folder / "real");
    std::ofstream(folder / "real" / "project.json") << "{}";
    // A relative target is resolved from the folder of the link, not from the working directory,
    // so the save has to resolve it the same way.
    std::filesystem::create_symlink("real/project.json", folder / "link.json");
    std::string error;
    ASSERT_TRUE(host::save_project_file((folder / "link.json").string(), project, error)) << error;
    // Renaming a finished temporary file onto the link's own path would turn the link into a plain
    // file; the target has to be worked out first.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.json"));
    EXPECT_EQ(content(folder / "real" / "project.json"), host::write_project(project));

    // The target does not exist yet, so resolving the link must not require it to; the save
    // creates the file at the place the link points to.
    std::filesystem::create_symlink("real/new.json", folder / "dangling.json");
    ASSERT_TRUE(host::save_project_file((folder / "dangling.json").string(), project, error)) << error;
    EXPECT_EQ(content(folder / "real" / "new.json"), host::write_project(project));
}

TEST_F(project_file_folder, a_read_only_file_is_not_replaced) {
    const auto path = folder / "project.json";
    std::ofstream(path) << "{}";
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    std::string error;
    // Replacing a file by renaming needs write permission on the folder and not on the file, so
    // the system would let it happen. The refusal therefore has to come from a check of the file
    // itself.
    EXPECT_FALSE(host::save_project_file(path.string(), project, error));
    EXPECT_EQ(error, "cannot write " + path.string() + ": the file is read-only");
    EXPECT_EQ(content(path), "{}");
    EXPECT_EQ(names(), std::vector<std::string>{"project.json"});
}

TEST_F(project_file_folder, a_save_that_fails_midway_keeps_the_previous_file_byte_for_byte) {
    const std::string path = (folder / "project.json").string();
    const std::string previous = "{\n  \"untitled\": false\n}\n";
    std::ofstream(path) << previous;
    // Makes the text longer than the 4096 bytes allowed below; the assertion after the loop guards
    // this premise, without which the write would simply succeed.
    for (int i = 0; i < 200; ++i) {
        host::element_model wall;
        wall.type_code = 1;
        project.databases[0].add(wall);
    }
    ASSERT_GT(host::write_project(project).size(), 4096u);
    // A child whose files may not grow past 4 KB: the write fails partway through the text.
    const pid_t child = ::fork();
    // Checked before the branch on 0, so a failed fork is not taken for a running child.
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write return an error
        // instead, which the save can then report and clean up after.
        std::signal(SIGXFSZ, SIG_IGN);
        // Sets the soft and the hard limit. An ordinary process cannot raise its hard limit again,
        // which is why this happens in a child and not in the test process.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool saved = host::save_project_file(path, project, error);
        // Leaves without running destructors or exit handlers: the child holds a copy of the
        // fixture, and removing the scratch folder is the parent's task. The result travels as the
        // exit code, 0 when the save failed and the message starts with the expected words.
        std::_Exit(!saved && error.find("cannot write " + path + ": File too large") == 0 ? 0 : 1);
    }
    int status = 0;
    // The status means something only if the wait returned this child, so this is asserted before
    // it is examined.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal fails here too, because WIFEXITED is then false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed with the system's reason";
    EXPECT_EQ(content(path), previous);
    EXPECT_EQ(names(), std::vector<std::string>{"project.json"}) << "the partial temporary file is gone";
}

TEST(project_file, files_are_saved_whole_and_loaded) {
    const test_support::temporary_folder scratch("velmoran_project_file");
    const std::filesystem::path& folder = scratch.path();
    const std::string path = (folder / "project.json").string();
    project_model project;
    fixture::build(project);
    std::string error;
    ASSERT_TRUE(host::save_project_file(path, project, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".saving"));
    project_model loaded;
    ASSERT_TRUE(host::load_project_file(path, loaded, error)) << error;
    // The loaded model is compared through its text, which leaves aside whatever the file does not
    // keep.
    EXPECT_EQ(host::write_project(loaded), host::write_project(project));

    EXPECT_FALSE(host::save_project_file((folder / "missing" / "p.json").string(), project, error));
    EXPECT_FALSE(host::load_project_file((folder / "none.json").string(), loaded, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // A file that opens well but holds broken JSON: the error must name the file, which the parser
    // alone does not know.
    std::ofstream(folder / "bad.json") << "{";
    EXPECT_FALSE(host::load_project_file((folder / "bad.json").string(), loaded, error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
}

TEST(project_file, the_summary_lists_databases_and_their_elements) {
    project_model project;
    fixture::build(project);
    // Compared whole, so order, spacing and line ends count. The list of kinds adds up to the
    // stated 12 elements, the word is singular for 1 and plural for 0, and an empty database has
    // no list in brackets.
    EXPECT_EQ(
        host::project_summary(project),
        "5 databases, 4 stories\n"
        "floor plan 1 \"Floor Plan\": 12 elements (wall 3, object 2, arc 2, circle 1, cut plane 1, group 1, "
        "detail 1, elevation 1)\n"
        "section 2 \"Section S-1\": 1 element (line 1)\n"
        "layout 3 \"Layout A1\": 1 element (placed drawing 1)\n"
        "layout 4 \"Layout A2\": 1 element (placed drawing 1)\n"
        "master layout 5 \"Master A\": 0 elements\n");
}

} // namespace
