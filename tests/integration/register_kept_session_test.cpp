// The register is never lost to data it cannot read, through velmoran-host and the real module: a
// project whose stored register is damaged keeps both stored halves through the data requests, an
// export, the form's update and a save, until the user changes the register after being told; a
// damaged copy of another member stops a teamwork merge with the user's own copy kept; and a reopened
// teamwork project still merges the user's unsent changes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "tests/support/command_output.h"
#include "tests/support/session_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_content;
using json = nlohmann::json;

// The register's module data in a project file.
json& module_half(json& project) {
    for (json& data : project.at("module_data"))
        if (data.value("module", "") == "") return data;
    throw std::runtime_error("no module data");
}

// The user data of the placed transmittal form: the first object carrying some.
json& form_half(json& project) {
    for (json& database : project.at("databases")) {
        if (!database.contains("elements")) continue;
        for (json& element : database["elements"])
            if (element.contains("user_data")) return element["user_data"];
    }
    throw std::runtime_error("no form user data");
}

struct halves {
    std::string module;
    std::string form;
};

halves stored_halves(json project) {
    return {test_support::base64_decoded(module_half(project).value("data", "")),
            test_support::base64_decoded(form_half(project).value("data", ""))};
}

class register_kept_session_test : public test_support::session_folder_test {
protected:
    static json example(const std::string& name) {
        return json::parse(file_content(std::string(VELMORAN_EXAMPLES) + "/" + name));
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Plays the script on the project, in the test's folder; the output, with the exit status last.
    std::string run(const std::string& project, const std::string& script) const {
        const std::string command = "cd \"" + folder.string() + "\" && \"" + std::string(VELMORAN_HOST_PATH) +
                                    "\" --home \"" + (folder / "home").string() + "\" run \"" + project +
                                    "\" \"" + write("session.txt", script) + "\" 2>&1";
        return test_support::command_output_and_exit(command);
    }

    halves saved(const std::string& name) const {
        return stored_halves(json::parse(file_content(folder / name)));
    }
};

// The sample project with one half of its register damaged.
struct damage {
    const char* what;
    bool module;
};

void PrintTo(const damage& d, std::ostream* out) {
    *out << d.what;
}

class damaged_register_session_test : public register_kept_session_test,
                                      public ::testing::WithParamInterface<damage> {
protected:
    // The damaged project, written to the test's folder; its halves as stored.
    std::string damaged_project(halves& stored) const {
        json project = example("sample_project.json");
        if (GetParam().module) {
            // Cut short in the middle of the revision.
            json& data = module_half(project);
            data["data"] = test_support::base64_encoded(
                test_support::base64_decoded(data.value("data", "")).substr(0, 40));
        } else {
            // The issue count, right after the base code "A": more issues than the data can hold.
            json& data = form_half(project);
            std::string bytes = test_support::base64_decoded(data.value("data", ""));
            bytes.replace(2, 4, std::string("\xFF\xFF\xFF\x7F", 4));
            data["data"] = test_support::base64_encoded(bytes);
        }
        stored = stored_halves(project);
        return write("damaged.json", project.dump(1));
    }
};

// What a user can do with a register that could not be read: the placed parts' data requests. The
// export and the form's update are offered only for a register read whole: they are refused.
const char* const read_only_steps = "gdl RELEASE_LAYOUTS\n"
                                    "gdl RELEASE_LAYOUTS_ALL\n"
                                    "gdl ISSUE_LIST\n"
                                    "file build/workbook.xml 2\n"
                                    "menu Velmoran/Revisions/Export Data...\n"
                                    "menu Velmoran/Revisions/Update Transmittal Form\n";

// The steps refused, and the session's end: it failed for them alone.
void expect_only_the_menus_refused(const std::string& out) {
    for (const char* item : {"Export Data...", "Update Transmittal Form"})
        EXPECT_NE(out.find("menu item 'Velmoran/Revisions/" + std::string(item) + "' is disabled"),
                  std::string::npos)
            << out;
    std::size_t failed = 0;
    for (std::size_t at = out.find("velmoran-host: "); at != std::string::npos;
         at = out.find("velmoran-host: ", at + 1))
        ++failed;
    EXPECT_EQ(failed, 2u) << out;
    EXPECT_TRUE(out.ends_with("\nexit 1")) << out;
}

// The user's change: the register initialised anew, its first issue described.
const char* const initialise_steps = "dialog 32411 text 7 \"For tender\" text 10 AQ click 1\n"
                                     "menu Velmoran/Revisions/Initialize Velmoran Revisions...\n";

const char* const damaged_alert =
    "The Amendry information stored in the current project is damaged and cannot "
    "be read.";
const char* const replaced_alert =
    "could not be read and was kept unchanged until now. It is replaced by the "
    "register as you have changed it.";

TEST_P(damaged_register_session_test, data_requests_an_export_and_the_form_update_keep_both_stored_halves) {
    halves stored;
    const std::string project = damaged_project(stored);
    const std::string out = run(project, std::string(read_only_steps) + "save build/saved.json\n");
    expect_only_the_menus_refused(out);
    EXPECT_NE(out.find(damaged_alert), std::string::npos) << out;
    EXPECT_EQ(out.find(replaced_alert), std::string::npos) << "nothing the user changed\n" << out;
    const halves after = saved("build/saved.json");
    EXPECT_EQ(after.module, stored.module) << "the module data, byte for byte";
    EXPECT_EQ(after.form, stored.form) << "the form's user data, byte for byte";
}

TEST_P(damaged_register_session_test, an_edit_of_the_user_after_the_warning_replaces_them) {
    halves stored;
    const std::string project = damaged_project(stored);
    const std::string out = run(project, std::string(read_only_steps) + initialise_steps +
                                             "save build/saved.json\n"
                                             "reopen build/saved.json\n"
                                             "gdl ISSUE_LIST\n");
    expect_only_the_menus_refused(out);
    // Told once, when the user's change is stored, not before.
    const std::size_t told = out.find(replaced_alert);
    ASSERT_NE(told, std::string::npos) << out;
    EXPECT_GT(told, out.find("> menu Velmoran/Revisions/Initialize Velmoran Revisions..."));
    EXPECT_EQ(out.find(replaced_alert, told + 1), std::string::npos) << out;
    // The new register is stored: its module data, and its form in the form placed anew (the old form
    // object keeps what it held).
    EXPECT_NE(saved("build/saved.json").module, stored.module);
    // Reopened, the register is the one the user made, with no word of damage.
    const std::size_t reopened = out.find("> reopen build/saved.json");
    ASSERT_NE(reopened, std::string::npos) << out;
    EXPECT_EQ(out.find(damaged_alert, reopened), std::string::npos) << out;
    EXPECT_NE(out.find("| A | For tender | AQ |", reopened), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(halves, damaged_register_session_test,
                         ::testing::Values(damage{"module_half_cut_short", true},
                                           damage{"form_half_issue_count", false}),
                         [](const ::testing::TestParamInfo<damage>& info) { return info.param.what; });

TEST_F(register_kept_session_test, a_form_view_naming_no_database_is_told_at_opening_and_kept) {
    json project = example("sample_project.json");
    json& data = module_half(project);
    std::string bytes = test_support::base64_decoded(data.value("data", ""));
    // The form view's database id, after its window type and index: a database the project lacks.
    bytes[6] = char(99);
    data["data"] = test_support::base64_encoded(bytes);
    const halves stored = stored_halves(project);
    const std::string out =
        run(write("no_view.json", project.dump(1)), std::string(read_only_steps) + "save build/saved.json\n");
    expect_only_the_menus_refused(out);
    EXPECT_NE(
        out.find("alert \"Velmoran Revisions\": \"The view that holds the transmittal form of this project "
                 "cannot be found, so the Amendry information cannot be read."),
        std::string::npos)
        << out;
    const halves after = saved("build/saved.json");
    EXPECT_EQ(after.module, stored.module);
    EXPECT_EQ(after.form, stored.form);
}

// The demo's example plays through: the damaged register is saved as stored, then replaced by the
// user's change.
TEST_F(register_kept_session_test, the_damaged_example_keeps_the_register_until_the_user_changes_it) {
    const std::string out =
        run("examples/damaged_project.json", file_content(folder / "examples" / "damaged_session.txt"));
    ASSERT_TRUE(out.ends_with("\nexit 0")) << out;
    for (const char* unexpected : {"not answered", "could not be done", "velmoran-host:"})
        EXPECT_EQ(out.find(unexpected), std::string::npos) << unexpected << "\n" << out;
    const halves stored = stored_halves(example("damaged_project.json"));
    const halves kept = saved("build/damaged_project_saved.json");
    EXPECT_EQ(kept.module, stored.module);
    EXPECT_EQ(kept.form, stored.form);
    EXPECT_NE(saved("build/damaged_project_replaced.json").module, stored.module);
    EXPECT_NE(out.find(replaced_alert), std::string::npos) << out;
}

// Another member's copy that does not read whole: the merge keeps the user's own copy and says so.
TEST_F(register_kept_session_test, a_damaged_copy_of_another_member_leaves_the_user_s_copy_and_register) {
    const std::string mine = std::string(VELMORAN_EXAMPLES) + "/teamwork_mine.json";
    const std::string probe = "gdl ISSUE_LIST\n"
                              "file build/register.xml 0\n"
                              "menu Velmoran/Revisions/Export Data...\n"
                              "save build/saved.json\n";
    // Saved without any merge: what the user's register stores.
    ASSERT_TRUE(run(mine, probe).ends_with("\nexit 0"));
    const halves own = saved("build/saved.json");
    const std::string own_export = file_content(folder / "build" / "register.xml");
    ASSERT_NE(own_export.find("Stair handrail"), std::string::npos) << own_export;

    const std::string theirs_bytes = stored_halves(example("teamwork_theirs.json")).module;
    std::mt19937 random(46);
    std::string noise(300, '\0');
    for (char& c : noise)
        c = char(random() & 0xFF);
    const struct {
        const char* what;
        std::string bytes;
    } copies[] = {{"cut short", theirs_bytes.substr(0, theirs_bytes.size() / 2)},
                  {"300 random bytes", noise}};
    for (const auto& copy : copies) {
        SCOPED_TRACE(copy.what);
        json theirs = example("teamwork_theirs.json");
        module_half(theirs)["data"] = test_support::base64_encoded(copy.bytes);
        const std::string out = run(mine, "merge \"" + write("theirs.json", theirs.dump(1)) + "\"\n" + probe);
        ASSERT_TRUE(out.ends_with("\nexit 0")) << out;
        EXPECT_NE(
            out.find("The Amendry information could not be merged: a copy of it is damaged and cannot be "
                     "read. Your own copy was kept unchanged."),
            std::string::npos)
            << out;
        EXPECT_EQ(out.find("dialog 32419"), std::string::npos) << out;
        // The host was handed the user's own copy, the register is as it was, and the save keeps it.
        const halves after = saved("build/saved.json");
        EXPECT_EQ(after.module, own.module);
        EXPECT_EQ(after.form, own.form);
        EXPECT_EQ(file_content(folder / "build" / "register.xml"), own_export);
    }
}

// The whole story, then its merged project reopened, saved, and the other member's copy received again:
// the user's unsent revision is still theirs to merge.
TEST_F(register_kept_session_test, a_reopened_teamwork_project_still_merges_the_user_s_unsent_change) {
    const std::string story = file_content(folder / "examples" / "story_session.txt");
    const std::string out =
        run("examples/story_project.json", story + "print ==== reopened\n"
                                                   "reopen build/story_project_merged.json\n"
                                                   "save build/reopened.json\n"
                                                   "merge build/story_theirs.json\n"
                                                   "event receive\n"
                                                   "gdl LAYOUT_REVISIONS 11 \"\" \"Ground Floor Plan\"\n"
                                                   "gdl LAYOUT_REVISIONS 12 \"\" \"Sections\"\n"
                                                   "save build/merged_again.json\n");
    ASSERT_TRUE(out.ends_with("\nexit 0")) << out;
    for (const char* unanswered : {"not answered", "could not be done", "no scripted answer"})
        EXPECT_EQ(out.find(unanswered), std::string::npos) << unanswered << "\n" << out;
    const std::size_t reopened = out.find("==== reopened");
    ASSERT_NE(reopened, std::string::npos) << out;
    const std::string after = out.substr(reopened);
    EXPECT_NE(after.find("| D | Handrail added |  | AQ |"), std::string::npos) << after;
    EXPECT_NE(after.find("| A | Roof drainage |  | BO |"), std::string::npos) << after;
    const halves merged = saved("build/merged_again.json");
    EXPECT_NE(merged.module.find("Handrail added"), std::string::npos);
    EXPECT_NE(merged.module.find("Roof drainage"), std::string::npos);
}

} // namespace
