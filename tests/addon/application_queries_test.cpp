/*
 * Checks the answers Archi_application gives about users, rights, windows, menus, paths and
 * libraries against a simulated host. A test sets up project() and host::state(), calls the
 * application, then compares the answer, the changed state or the recorded host calls. An injected
 * fault stays in force until clear_faults(), so the order of steps within a test matters. Call
 * lists are cleared just before the step whose calls are counted.
 */
#include <filesystem>
#include <memory>

#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "addon/archi_application.h"

#include "tests/support/bound_host.h"

using namespace Archi_frame;

namespace {

class queries_test : public bound_host_test {
protected:
    // The current user is the first member, 7. Members 7 and 11 are connected and 9 is not, which
    // is where the connected count of 2 comes from.
    void teamwork_project() {
        project().untitled = false;
        project().teamwork = true;
        project().teamwork_available = true;
        project().teamwork_online = true;
        project().current_user = 7;
        project().members = {
            {u"Lead", u"Anna M\u00FCller", 7, true}, {u"", u"Ben", 9, false}, {u"", u"Cy", 11, true}};
    }
    // The test framework builds a new fixture for each test, so no test sees an application used
    // by another.
    Archi_application app;
};

TEST_F(queries_test, user_names_come_from_the_member_list) {
    teamwork_project();
    // Taken after the setup and compared at the end, so each member list fetched in between, for
    // known and unknown ids alike, has to be released.
    Int64 blocks = BMLiveBlockCount();
    EXPECT_EQ(app.current_user_id(), 7);
    // Id 0 stands for the current user, here 7. The name's U+00FC comes back as the single byte
    // 0xFC.
    EXPECT_EQ(app.user_name(0), "Anna M\xFC"
                                "ller"); // code page text
    // Ben is not connected, yet his name is found: the lookup goes by id alone.
    EXPECT_EQ(app.user_name(9), "Ben");
    EXPECT_EQ(app.user_leading_text(7), "Lead");
    EXPECT_EQ(app.user_name(42), ""); // nobody has the id; the member list is still freed
    EXPECT_EQ(app.connected_user_count(), 2);
    EXPECT_EQ(BMLiveBlockCount(), blocks);
}

TEST_F(queries_test, user_name_of_an_unknown_current_user_asks_for_no_members) {
    teamwork_project();
    // With 0 as the current user, asking for id 0 resolves to nobody. The answer must then be
    // empty after the one request that fetched the user, without going on to the member list.
    project().current_user = 0;
    host::state().clear_calls();
    EXPECT_EQ(app.user_name(0), "");
    EXPECT_EQ(host::state().call_names(), (std::vector<std::string>{"environment_request"})); // 'PROJ' only
}

// Fixes the fallback of each query when the host refuses: 0, false or an empty text, but -1 for
// the database id. Callers see no exception and no error code from these queries.
TEST_F(queries_test, failed_requests_give_neutral_answers) {
    teamwork_project();
    host::state().fail("environment_request", APIERR_GENERAL);
    host::state().fail("database_request", APIERR_GENERAL);
    host::state().fail("interface_request", APIERR_GENERAL);
    host::state().fail("teamwork_online", APIERR_GENERAL);
    EXPECT_EQ(app.current_user_id(), 0);
    EXPECT_EQ(app.user_name(9), "");
    EXPECT_EQ(app.connected_user_count(), 0);
    EXPECT_FALSE(app.is_teamwork_project());
    EXPECT_FALSE(app.teamwork_online());
    EXPECT_FALSE(app.front_window_is(1));
    EXPECT_EQ(app.current_database_id(), -1);
    EXPECT_FALSE(app.is_menu_item_checked(32401, 1));
    EXPECT_FALSE(app.is_menu_item_enabled(32401, 1));
    EXPECT_EQ(app.menu_item_text(32401, 1), "");
    EXPECT_EQ(app.suspend_state(), 0);
    // True means failure here: the try_ calls report an error, not a success. The menu_flags test
    // shows the opposite case, where try_disable_menu_item works and answers false.
    EXPECT_TRUE(app.try_enable_menu_item(32401, 1));
    // Preset to 9 so that an overwritten value would show: a failed read reports true and leaves
    // the caller's variable alone.
    UInt8 option = 9;
    EXPECT_TRUE(app.view_option(option));
    EXPECT_EQ(option, 9);
}

// Offline needs a teamwork project that is not online. The untouched project is therefore neither
// teamwork nor offline, and only switching teamwork_online off after the setup makes it offline.
TEST_F(queries_test, teamwork_states) {
    EXPECT_FALSE(app.is_teamwork_project());
    EXPECT_FALSE(app.is_teamwork_offline());
    teamwork_project();
    EXPECT_TRUE(app.is_teamwork_project());
    EXPECT_FALSE(app.is_teamwork_offline());
    project().teamwork_online = false;
    EXPECT_TRUE(app.is_teamwork_offline());
}

TEST_F(queries_test, component_guids_by_right_code) {
    struct guid_case {
        Int32 code;
        const char* guid; // null: the null GUID
    };
    // Codes 1001 and 1002 share one GUID, so a pair of codes can mean one component. The null rows
    // include 1023 and 1063, right after codes that do have a component, to catch a lookup that
    // runs over into the next code.
    const guid_case cases[] = {
        {1000, nullptr},
        {1001, "702A8569-EA8F-4DE8-900C-696980FB13D6"},
        {1002, "702A8569-EA8F-4DE8-900C-696980FB13D6"},
        {1022, "F97013BD-662E-42A1-A749-9C73CD2D0790"},
        {1023, nullptr},
        {1029, "34569E4B-9250-4460-BA7D-1D32A83DB9FB"},
        {1037, "3E3C2443-ABC6-41F2-8304-EF39DBD17B2C"},
        {1061, "258B2630-3098-48EA-8923-F712214FBDAE"},
        {1062, "A806E46D-9A0A-4FD0-AFB4-B6401CECE9DA"},
        {1063, nullptr},
    };
    for (const auto& c : cases) {
        // Adds the code to a failure message, since all rows share the same expectations.
        SCOPED_TRACE(c.code);
        GS::Guid guid = to_gs_guid(Archi_application::component_guid(c.code));
        if (c.guid == nullptr)
            EXPECT_TRUE(guid.IsNull());
        else
            EXPECT_EQ(guid.ToString(), c.guid);
    }
}

// The steps build on each other: first no teamwork project, then an unreadable user, then an
// unavailable teamwork project, and last an available one to which rights are added one by one.
TEST_F(queries_test, access_rights) {
    EXPECT_TRUE(app.has_access_right(1001)); // not a teamwork project
    host::state().fail("environment_request", APIERR_GENERAL);
    EXPECT_FALSE(app.has_access_right(1001)); // an unknown user has no rights
    EXPECT_FALSE(app.reserve_right(1001));
    host::state().clear_faults();
    teamwork_project();
    // An unavailable teamwork project refuses the right; once it is available again, the answer
    // depends on the code and the rights held.
    project().teamwork_available = false;
    EXPECT_FALSE(app.has_access_right(1001));
    project().teamwork_available = true;
    // Granted although no right has been added yet, whereas 1001 in the same state is refused.
    EXPECT_TRUE(app.has_access_right(999));
    EXPECT_FALSE(app.has_access_right(1001));
    EXPECT_FALSE(app.has_access_right(1002));
    // This GUID belongs to both 1001 and 1002, but only the first kind of right is added, so 1001
    // turns true while 1002 stays false.
    project().rights_a.insert("702A8569-EA8F-4DE8-900C-696980FB13D6");
    EXPECT_TRUE(app.has_access_right(1001));
    EXPECT_FALSE(app.has_access_right(1002)); // the even code asks the other right
    EXPECT_FALSE(app.has_access_right(1029));
    project().rights_b.insert("34569E4B-9250-4460-BA7D-1D32A83DB9FB");
    EXPECT_TRUE(app.has_access_right(1029)); // either right will do
    // Cleared so that the loop below sees only the calls made for 1023, which has no component and
    // is granted without asking for the first right.
    host::state().clear_calls();
    EXPECT_TRUE(app.has_access_right(1023)); // no component: no host question
    for (const auto& name : host::state().call_names())
        EXPECT_NE(name, "teamwork_right_a");
}

TEST_F(queries_test, reserve_and_release_a_right) {
    teamwork_project();
    // Gives the right to 1001 but not to 1002, which asks for the other kind. The state then goes
    // from 1 (held) to 2 (reserved) and back to 1 after the release.
    project().rights_a.insert("702A8569-EA8F-4DE8-900C-696980FB13D6");
    EXPECT_EQ(app.right_state(1001, nullptr), 1);
    EXPECT_TRUE(app.reserve_right(1001));
    EXPECT_EQ(app.right_state(1001, nullptr), 2);
    EXPECT_TRUE(app.release_right(1001));
    EXPECT_EQ(app.right_state(1001, nullptr), 1);
    // Only the reservation call fails now. The right is still held, so the refusal for 1001 must
    // come from that call's error.
    host::state().fail("teamwork_reserve_right", APIERR_GENERAL);
    EXPECT_FALSE(app.reserve_right(1001));
    EXPECT_FALSE(app.reserve_right(1002)); // no right at all
}

TEST_F(queries_test, windows_and_databases) {
    // Window and database get different types and ids (5 and 12 against 1 and 3), so a query that
    // read the wrong one would give a wrong answer.
    project().front_window.type_code = 5;
    project().front_window.database_id = 12;
    project().current_database.type_code = 1;
    project().current_database.database_id = 3;
    EXPECT_TRUE(app.front_window_is(5));
    EXPECT_FALSE(app.front_window_is(1));
    EXPECT_TRUE(app.current_database_is_floor_plan());
    EXPECT_EQ(app.current_database_id(), 3);
}

TEST_F(queries_test, menu_flags) {
    auto& flags = host::state().menu_item_flags;
    // Both flags are set at the start, so enabling has to remove the disabled flag and keep the
    // check mark. Writing a fresh value instead of changing the one read would lose the mark.
    flags[{32401, 4}] = API_MenuItemDisabled | API_MenuItemChecked;
    app.enable_menu_item(32401, 4, true);
    EXPECT_EQ((flags[{32401, 4}]), API_MenuItemChecked);
    EXPECT_TRUE(app.is_menu_item_enabled(32401, 4));
    EXPECT_TRUE(app.is_menu_item_checked(32401, 4));
    app.set_menu_item_checked(32401, 4, false);
    EXPECT_FALSE(app.is_menu_item_checked(32401, 4));
    // False reports that no error occurred; the next line confirms that the item really is
    // disabled.
    EXPECT_FALSE(app.try_disable_menu_item(32401, 4));
    EXPECT_FALSE(app.is_menu_item_enabled(32401, 4));
}

// Changing one flag means reading all of them, altering one and writing them back. If the read
// fails there is nothing valid to write back, so the write must be skipped or the other flags
// would be lost.
TEST_F(queries_test, menu_flags_that_cannot_be_read_are_not_written) {
    struct write_case {
        const char* name;
        // Both methods have this signature, so one table covers them, and the value chooses
        // between setting and clearing.
        void (Archi_application::*write)(UInt16, Int16, bool) const;
        bool value;
    };
    const write_case cases[] = {
        {"enable", &Archi_application::enable_menu_item, true},
        {"disable", &Archi_application::enable_menu_item, false},
        {"check", &Archi_application::set_menu_item_checked, true},
        {"uncheck", &Archi_application::set_menu_item_checked, false},
    };
    auto& flags = host::state().menu_item_flags;
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, so that a mark lost in one case cannot affect the next.
        flags[{32401, 4}] = API_MenuItemChecked;
        host::state().fail("interface_request", APIERR_GENERAL);
        host::state().clear_calls();
        (app.*c.write)(32401, 4, c.value);
        EXPECT_EQ(host::state().call_names(), (std::vector<std::string>{"interface_request"}))
            << "the failed 'GMIF' only, no 'SMIF'";
        // The fault is lifted within the loop, before the flags are compared, and the next case
        // injects its own.
        host::state().clear_faults();
        EXPECT_EQ((flags[{32401, 4}]), API_MenuItemChecked) << "the check mark stays";
    }
}

TEST_F(queries_test, host_state_switches) {
    // The state asked for is already in force, so success is reported and the project stays as it
    // was. The call with 1 then has to change the host's state.
    EXPECT_TRUE(app.set_suspend_state(0)); // already off: no call
    EXPECT_FALSE(project().groups_suspended);
    EXPECT_TRUE(app.set_suspend_state(1));
    EXPECT_TRUE(project().groups_suspended);
    EXPECT_EQ(app.suspend_state(), 1);
    EXPECT_TRUE(app.stvs_on());
    EXPECT_TRUE(app.stvs_off());
    // The on call records 1 and the off call 0, in the order they were made.
    EXPECT_EQ(project().stvs_calls, (std::vector<Int32>{1, 0}));
}

TEST_F(queries_test, view_option_and_print) {
    host::state().clear_calls();
    // 0 and 3 are turned away before the host is asked, as the empty call list shows. The return
    // value cannot show it, because the accepted 2 below answers false as well.
    EXPECT_FALSE(app.set_view_option(0));
    EXPECT_FALSE(app.set_view_option(3));
    EXPECT_TRUE(host::state().calls().empty());
    EXPECT_FALSE(app.set_view_option(2));
    // Starts at 0, so the 2 read back must have come from the host.
    UInt8 option = 0;
    EXPECT_FALSE(app.view_option(option));
    EXPECT_EQ(option, 2);
    EXPECT_TRUE(app.request_print(300, 4, 5));
    ASSERT_EQ(project().print_requests.size(), 1u);
    const auto& p = project().print_requests[0];
    // The first number is split into two bytes, low byte first: 300 is 44 + 1 * 256, so p[0] is 44
    // and p[1] is 1.
    EXPECT_EQ(p[0] | (p[1] << 8), 300);
    EXPECT_EQ(p[2], 4);
    EXPECT_EQ(p[3], 5);
    // The call passes no argument for this position; the application fills in the 1 itself.
    EXPECT_EQ(p[4], 1);
}

TEST_F(queries_test, project_path_and_name) {
    project().untitled = true;
    // A file path is set although the project is untitled, to show that the untitled state wins
    // over it.
    project().file_path = "\\work\\Plans\\House.pln";
    EXPECT_EQ(app.project_path(), "C:\\Untitled"); // even with a location at hand
    EXPECT_EQ(app.project_name(), "Untitled");
    project().untitled = false;
    EXPECT_EQ(app.project_path(), "\\work\\Plans\\House.pln");
    // The name is the last part of the path without its extension: \work\Plans\House.pln gives
    // House.
    EXPECT_EQ(app.project_name(), "House");
    project().teamwork = true;
    // Once the project is a teamwork one, the name comes from this path, though file_path still
    // holds House.pln.
    project().teamwork_path = "\\server\\Shared.pla";
    EXPECT_EQ(app.project_name(), "Shared");
    host::state().fail("environment_request", APIERR_GENERAL);
    EXPECT_EQ(app.project_path(), "");
}

// The folder is found by going up two levels from the module's own file, whatever those levels are
// called: /opt/extras/Revisions 2.apx gives \opt. Both answers use backslashes where the host's
// location has slashes.
TEST_F(queries_test, the_module_and_its_add_on_folder_come_from_the_host_own_file_location) {
    struct location_case {
        const char* caption;
        const char* own_file;
        const char* folder;
        const char* module;
    };
    const location_case cases[] = {
        {"in the tools folder", "/Apps/Host/Add-Ons/VelmoranTools/Velmoran Revisions.apx",
         "\\Apps\\Host\\Add-Ons", "\\Apps\\Host\\Add-Ons\\VelmoranTools\\Velmoran Revisions.apx"},
        {"placed and named otherwise", "/opt/extras/Revisions 2.apx", "\\opt",
         "\\opt\\extras\\Revisions 2.apx"},
        {"the host cannot say", "", "", ""},
    };
    for (const location_case& c : cases) {
        SCOPED_TRACE(c.caption);
        host::state().addon_file_path = c.own_file;
        EXPECT_EQ(Archi_application::addon_folder(), c.folder);
        EXPECT_EQ(Archi_application::module_path(), c.module);
    }
    // A usable path is put back first, because the last case left it empty; otherwise the empty
    // answers would not prove that the failed call caused them.
    host::state().addon_file_path = "/Apps/Host/Add-Ons/VelmoranTools/Velmoran Revisions.apx";
    host::state().fail("get_own_file_location", APIERR_GENERAL);
    EXPECT_EQ(Archi_application::addon_folder(), "") << "a failed call leaves the location empty";
    EXPECT_EQ(Archi_application::module_path(), "");
}

TEST_F(queries_test, own_library_folder_creates_the_folders_below_the_library) {
    // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
    // afterwards.
    std::string pattern = "/tmp/library_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::string library = pattern;
    // The host's paths use backslashes, so library is a converted copy; pattern keeps the slashes
    // for the file system calls.
    for (char& c : library)
        if (c == '/') c = '\\';
    EXPECT_EQ(app.own_library_folder("A"), nullptr); // no library loaded
    project().libraries = {"\\nowhere", library};
    // The index counts from 0, so 1 picks the temporary folder. The first entry is a decoy: using
    // it would make the path comparison fail.
    project().own_library = 1;
    Int64 blocks = BMLiveBlockCount();
    // The colon separates folder levels, so "A:B" becomes \A\B below the library. The caller owns
    // the returned location, hence the unique_ptr.
    std::unique_ptr<IO::Location> folder(app.own_library_folder("A:B"));
    ASSERT_TRUE(folder);
    GS::UniString path;
    folder->ToPath(&path);
    EXPECT_EQ(path.ToCStr(), library + "\\A\\B");
    // Compared while the location is still held, so the count covers what the call itself
    // allocated and had to release.
    EXPECT_EQ(BMLiveBlockCount(), blocks);
    std::unique_ptr<IO::Location> again(app.own_library_folder("A:B")); // existing folders are fine
    EXPECT_TRUE(again);
    // An empty name adds no level and gives the library folder itself.
    std::unique_ptr<IO::Location> root(app.own_library_folder(""));
    ASSERT_TRUE(root);
    root->ToPath(&path);
    EXPECT_EQ(path.ToCStr(), library);
    std::filesystem::remove_all(pattern);
}

TEST_F(queries_test, menu_item_texts) {
    // Registers the menu without any text resource, so the first query has nothing to return and
    // the renamed text can only come from the set call.
    host::state().registered.menus.push_back({32401, 0, 0, 0, nullptr});
    EXPECT_EQ(app.menu_item_text(32401, 1), ""); // no resources registered: no text
    app.set_menu_item_text(32401, 1, "Renamed");
    EXPECT_EQ(app.menu_item_text(32401, 1), "Renamed");
}

// A plain TEST without the fixture, since the static call needs no simulated host. A GUID text has
// 32 hex digits and 4 hyphens, hence 36 characters, and two calls must not give the same one.
TEST(application_uuid, makes_fresh_guid_texts) {
    std::string a, b;
    ASSERT_TRUE(Archi_application::create_uuid_string(a));
    ASSERT_TRUE(Archi_application::create_uuid_string(b));
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
}

} // namespace
