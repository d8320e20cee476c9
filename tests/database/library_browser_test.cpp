// The library-folder browser over a temporary tree of two libraries: which files each library-part type
// lists, when it scans again, its name pattern, and what it does when the host gives no libraries.
#include "database/library/library_browser.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "framework/exceptions.h"

#include "tests/support/bound_host.h"
#include "tests/support/temporary_folder.h"

using namespace Archi_frame;

namespace {

using names = std::vector<wide_string>;

// Library A: Bench.GSM, Door.dor, Lamp.lmp, Notes.txt, Table.gsm and Signs\Arrow.gsm;
// library B: Chair.gsm, Pane.WIN and Readme.gdl.
class library_browser_test : public bound_host_test {
protected:
    // The base comes first because it sets up the host whose project is filled here. The block
    // count is taken last, so that blocks from the set-up itself do not look like a leak in
    // TearDown.
    void SetUp() override {
        bound_host_test::SetUp();
        scratch.emplace("libraries");
        root = scratch->path();
        for (const char* file : {"A/Bench.GSM", "A/Door.dor", "A/Lamp.lmp", "A/Notes.txt", "A/Table.gsm",
                                 "A/Signs/Arrow.gsm", "B/Chair.gsm", "B/Pane.WIN", "B/Readme.gdl"})
            add_file(file);
        host::state().project.libraries = {module_path(root / "A"), module_path(root / "B")};
        blocks_before = BMLiveBlockCount();
    }
    // The comparison comes before the base is torn down, while the blocks counted in SetUp are
    // still there. A browser made in a test has already gone by then, so whatever it failed to
    // free shows up here.
    void TearDown() override {
        EXPECT_EQ(BMLiveBlockCount(), blocks_before) << "the libraries' handle was left behind";
        scratch.reset();
        bound_host_test::TearDown();
    }
    // Makes the folders on the way as well, such as A/Signs. The files hold the same text, so a
    // listing can tell them apart by name alone.
    void add_file(const std::string& relative) {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "part";
    }
    // The host hands out library paths with backslashes, so a folder such as /tmp/x/A is given as
    // \tmp\x\A.
    static std::string module_path(const std::filesystem::path& path) {
        std::string text = path.string();
        for (char& c : text)
            if (c == '/') c = '\\';
        return text;
    }
    // Counts over the whole record of calls, so a test that wants the requests of one step must
    // clear the record just before it.
    static std::size_t library_requests() {
        std::size_t count = 0;
        for (const std::string& name : host::state().call_names())
            count += name == "environment_request";
        return count;
    }

    std::optional<test_support::temporary_folder> scratch;
    std::filesystem::path root;
    Int64 blocks_before = 0;
};

TEST_F(library_browser_test, each_type_lists_the_files_of_its_extension_in_every_library_in_scan_order) {
    struct type_case {
        Int32 type;
        names expected;
    };
    // A folder's own files come before those of its subfolders, which is why Arrow follows Table,
    // and library A comes before library B. Bench.GSM belongs here because the case of the
    // extension does not matter.
    const names objects = {u"Bench.GSM", u"Table.gsm", u"Arrow.gsm", u"Chair.gsm"};
    // Types 4 and 8 share one extension and so one list. Types 0, 1, 6 and 11 list nothing, yet
    // the scan still makes them current.
    const type_case cases[] = {
        {2, {u"Pane.WIN"}}, {3, {u"Door.dor"}},    {4, objects}, {5, {u"Lamp.lmp"}}, {6, {}},
        {8, objects},       {10, {u"Readme.gdl"}}, {1, {}},      {11, {}},           {0, {}},
    };
    for (const type_case& c : cases) {
        Archi_library_browser browser;
        browser.scan(c.type);
        EXPECT_EQ(browser.type(), c.type) << "type " << c.type;
        EXPECT_EQ(browser.names(), c.expected) << "type " << c.type;
    }
    EXPECT_STREQ(Archi_library_browser::mac_file_type_of(8), Archi_library_browser::mac_file_type_of(4));
    EXPECT_STREQ(Archi_library_browser::extension_of(11), "");
}

TEST_F(library_browser_test, the_current_type_again_keeps_the_names_and_type_0_between_rescans) {
    Archi_library_browser browser;
    EXPECT_EQ(browser.type(), 0);
    EXPECT_TRUE(browser.names().empty());
    browser.scan(3);
    // A second door file appears after the first scan. It would show up in the names if the
    // repeated scan walked the folders.
    add_file("B/Gate.DOR");
    host::state().clear_calls();
    browser.scan(3);
    EXPECT_EQ(browser.names(), (names{u"Door.dor"})) << "the folders are not walked again";
    EXPECT_EQ(library_requests(), 0u);
    // Scanning type 0 empties the list and changes the current type, so the next scan of type 3 is
    // no longer a repeat and finds the new file.
    browser.scan(0);
    EXPECT_TRUE(browser.names().empty());
    browser.scan(3);
    EXPECT_EQ(browser.names(), (names{u"Door.dor", u"Gate.DOR"}));
}

TEST_F(library_browser_test, a_name_pattern_narrows_the_current_type) {
    Archi_library_browser browser;
    browser.scan(4);
    // The answer tells whether any name of the current type fits. Of Bench, Table, Arrow and
    // Chair, just Table begins with a t in either case.
    EXPECT_TRUE(browser.set_name_pattern(u"t*"));
    EXPECT_EQ(browser.names(), (names{u"Table.gsm"})) << "letter case is ignored";
    EXPECT_TRUE(browser.set_name_pattern(u"*a*"));
    // Bench drops out because it has no a, while Arrow stays thanks to its capital A. The pattern
    // works on the full list, not on the single name the previous one left.
    EXPECT_EQ(browser.names(), (names{u"Table.gsm", u"Arrow.gsm", u"Chair.gsm"}));
    EXPECT_FALSE(browser.set_name_pattern(u"Window*"));
    EXPECT_EQ(browser.type(), 4) << "the type stays current";
    EXPECT_TRUE(browser.names().empty());
    EXPECT_TRUE(browser.set_name_pattern(u""));
    EXPECT_EQ(browser.names().size(), 4u);
    browser.scan(2);
    EXPECT_EQ(browser.name_pattern(), u"") << "the pattern is kept for other types";
}

TEST_F(library_browser_test, a_name_outside_the_list_raises_the_bad_index_exception) {
    Archi_library_browser browser;
    browser.scan(5);
    EXPECT_EQ(browser.name(0), u"Lamp.lmp");
    // One lamp is listed, so 0 is the one valid index, and -1 and 1 are its nearest neighbours on
    // both sides.
    for (Int32 index : {-1, 1}) {
        try {
            browser.name(index);
            ADD_FAILURE() << "index " << index << " raised nothing";
        } catch (const Archi_except_badindex& e) {
            EXPECT_NE(e.message().find("Archi_library_browser"), std::string::npos) << e.message();
        }
    }
}

TEST_F(library_browser_test, a_single_folder_the_host_names_apart_is_the_only_one_walked) {
    // Both libraries remain in the host's list. That nothing from A appears shows that the single
    // folder replaces the list and is not added to it.
    host::state().project.single_library_folder = module_path(root / "B");
    Archi_library_browser browser;
    browser.scan(4);
    EXPECT_EQ(browser.names(), (names{u"Chair.gsm"}));
}

TEST_F(library_browser_test, without_libraries_from_the_host_the_names_stay_empty) {
    host::state().project.libraries.clear();
    Archi_library_browser none;
    none.scan(4);
    EXPECT_TRUE(none.names().empty());

    // A library is set again, so the second empty list can come only from the refused request. The
    // type becomes current all the same.
    host::state().project.libraries = {module_path(root / "A")};
    host::state().fail("environment_request", APIERR_GENERAL);
    Archi_library_browser refused;
    refused.scan(4);
    EXPECT_TRUE(refused.names().empty());
    EXPECT_EQ(refused.type(), 4);
}

} // namespace

TEST_F(library_browser_test, a_listed_name_is_found_as_a_part_of_the_current_type) {
    host::library_part_model lamp;
    lamp.name = u"Lamp.lmp";
    lamp.type_code = api_light_part;
    lamp.own_id = "{00000001-0000-4000-8000-0000000000AB}-{00000001-0000-4000-8000-0000000000CD}";
    host::library_part_model other_type = lamp;
    other_type.name = u"Door.dor";
    other_type.type_code = api_object_part;
    // The part of the other type stands first, so index 2, counted from 1, proves that the lamp
    // was found and not just the first record.
    host::state().project.library_parts = {other_type, lamp};

    Archi_library_browser browser;
    browser.scan(5);
    API_LibPart record{};
    ASSERT_TRUE(browser.find_part(0, record));
    EXPECT_EQ(record.index, 2) << "the host filled the record";
    EXPECT_EQ(record.type_code, UInt32(api_light_part));
    EXPECT_FALSE(browser.find_part(-1, record)) << "no exception, only false";
    EXPECT_FALSE(browser.find_part(1, record));

    // The folder lists Door.dor and the host has a part of that name, but as an object. The name
    // alone is not enough: the part's type must agree with the browser's.
    browser.scan(3);
    ASSERT_EQ(browser.names(), (names{u"Door.dor"}));
    EXPECT_FALSE(browser.find_part(0, record)) << "the host's part of that name is of another type";
}
