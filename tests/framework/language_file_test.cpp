/*
 * Checks how the language settings are loaded, repaired and changed, with files in a temporary
 * folder, a recorded alert driver and a module location supplied by the fixture. Constructing the
 * object already loads: the user's copy comes first, then the copy beside the module, and a file
 * that cannot be parsed brings an alert and a fresh default file. While nothing is loaded, asking
 * for the current language tries again, so the order of the checks within a test matters. Home
 * folder, module location, alert driver and write failures are process-wide settings, which SetUp
 * and TearDown put in place and take back.
 */
#include "framework/language_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dg/dg_alert_driver.h"
#include "platform/io/io_errors.h"
#include "platform/io/io_file.h"
#include "platform/io/io_file_system.h"
#include "platform/io/io_location.h"

#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;
using namespace Archi_frame;

namespace {

// Shown when the file is absent or cannot be parsed. Alert texts are compared character by
// character, spelling included.
const char* const parse_alert = "Error Parsing Language File. Language will Default to English.";
// Shown when the file parses but its root element is not Language_File.
const char* const root_alert = "Invalid Language File. Language will Default to English.";

// The exact bytes of a newly written file, with CRLF line ends and two blanks per level. Tests
// compare the whole text, so a change in the writer's layout or in the spelling of an element
// shows up here.
const std::string default_file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<Language_File>\r\n"
                                 "  <Avaliable_Languages>\r\n"
                                 "    <Avaliable_Language>English</Avaliable_Language>\r\n"
                                 "  </Avaliable_Languages>\r\n"
                                 "  <Default_Language>English</Default_Language>\r\n"
                                 "  <Current_Language>English</Current_Language>\r\n"
                                 "  <Show_on_Startup>true</Show_on_Startup>\r\n"
                                 "</Language_File>\r\n";

// Differs from the default file on purpose: bare line feeds, no encoding in the declaration, a
// second language and a false startup flag. A test can thus tell values that were read from
// defaults. Both arguments go in unescaped, so a caller has to write R&amp;D for R&D.
std::string settings(const std::string& current, const std::string& languages = "<Avaliable_Language>English"
                                                                                "</Avaliable_Language>"
                                                                                "<Avaliable_Language>German"
                                                                                "</Avaliable_Language>") {
    return "<?xml version=\"1.0\"?>\n<Language_File>\n  <Avaliable_Languages>" + languages +
           "</Avaliable_Languages>\n  <Default_Language>English</Default_Language>\n  <Current_Language>" +
           current + "</Current_Language>\n  <Show_on_Startup>false</Show_on_Startup>\n</Language_File>\n";
}

// The module file the host reports for the add-on.
fs::path module_file;

// Takes the place of the host's answer about the module. An empty module_file makes it fail and
// leaves the location untouched.
GSErrCode own_location(IO::Location* location) {
    if (module_file.empty()) return IO::EntryNotFound;
    *location = IO::Location(module_file.string().c_str());
    return NoError;
}

class recording_user : public DG::alert_driver {
public:
    // Answers at once, so no test waits for a user, and keeps a copy of the request for later
    // checks.
    Int16 answer_alert(const DG::alert_request& alert) override {
        alerts.push_back(alert);
        return 1;
    }
    std::vector<DG::alert_request> alerts;
};

class language_file_test : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("language_file");
        root = scratch->path();
        // The home folder is named here but not created, so a test can see whether the code makes
        // the folders below it.
        IO::set_host_home((root / "home").string());
        fs::create_directories(root / "addons" / "VelmoranTools");
        module_file = root / "addons" / "VelmoranTools" / "Velmoran Revisions.apx";
        std::ofstream(module_file) << "module";
        // Location and alert driver have to be in place before a test constructs its language
        // file, because the constructor already loads and may raise an alert.
        Archi_language_file::own_location_seam().install(own_location);
        DG::set_alert_driver(&user);
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        ::testing::internal::GetCapturedStderr();
        // The driver is a member of this fixture, so the pointer must be withdrawn before the
        // fixture is destroyed.
        DG::set_alert_driver(nullptr);
        Archi_language_file::own_location_seam().uninstall();
        // Turns the simulated write failure off, so that it cannot reach the next test.
        IO::SetWriteFailureCountdown(-1);
        IO::reset_host_home();
        module_file.clear();
        scratch.reset();
    }
    fs::path user_copy() const {
        return root / "home" / "Settings" / "Graphisoft" / "VelmoranTools" / "ArchiCAD 14" /
               "Velmoran_Language.xml";
    }
    fs::path local_copy() const { return root / "addons" / "VelmoranTools" / "Velmoran_Language.xml"; }
    static void put(const fs::path& file, const std::string& bytes) {
        fs::create_directories(file.parent_path());
        // Binary mode puts the bytes on disk unchanged, which matters for rows with zero bytes and
        // for comparing line ends.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // The module's path text of a file-system path.
    static wide_string module_path(const fs::path& file) {
        wide_string text;
        // Each byte becomes one 16-bit unit. The step through unsigned char keeps a byte such as
        // 0xE9 at 0x00E9; a signed char would be extended to 0xFFE9.
        for (char c : file.string())
            text += c == '/' ? u'\\' : char16_t(static_cast<unsigned char>(c));
        return text;
    }
    // A missing file gives an empty text, so a comparison with expected content fails instead of
    // throwing.
    static std::string content(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every file outside the settings folder, with its content.
    std::map<std::string, std::string> outside_settings() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string path = entry.path().string();
            // Searching backwards from position 0 tests only whether the path begins with the
            // settings folder.
            if (entry.is_regular_file() && path.rfind((root / "home" / "Settings").string(), 0) != 0)
                files[path] = content(entry.path());
        }
        return files;
    }
    std::vector<std::string> alert_texts() const {
        std::vector<std::string> texts;
        // An alert without text becomes a visible entry, so it still counts in a comparison of
        // lists.
        for (const auto& alert : user.alerts)
            texts.push_back(alert.text.value_or("(none)"));
        return texts;
    }
    std::optional<test_support::temporary_folder> scratch;
    fs::path root;
    recording_user user;
};

using texts = std::vector<std::string>;

TEST_F(language_file_test, first_start_without_any_file_writes_the_defaults) {
    const auto before = outside_settings();
    Archi_language_file language;
    // This has to come before current_language(), which loads again and would turn the answer to
    // true.
    EXPECT_FALSE(language.is_loaded()) << "the first read failed";
    ASSERT_EQ(user.alerts.size(), 1u);
    EXPECT_EQ(user.alerts[0].kind, -1);
    EXPECT_EQ(user.alerts[0].heading, std::optional<std::string>("Error"));
    EXPECT_EQ(user.alerts[0].text, std::optional<std::string>(parse_alert));
    EXPECT_EQ(user.alerts[0].buttons[0], std::optional<std::string>("OK"));
    EXPECT_EQ(user.alerts[0].buttons[1], std::nullopt);
    EXPECT_EQ(content(user_copy()), default_file);

    // The constructor failed to read but wrote the defaults, so this second load finds a valid
    // file.
    EXPECT_EQ(language.current_language(), u"English") << "the next load reads the new file";
    EXPECT_TRUE(language.is_loaded());
    EXPECT_EQ(language.languages(), std::vector<wide_string>{u"English"});
    EXPECT_EQ(language.default_language(), u"English");
    EXPECT_TRUE(language.show_on_startup());
    EXPECT_EQ(user.alerts.size(), 1u);
    EXPECT_EQ(outside_settings(), before) << "nothing written outside the settings folder";
}

TEST_F(language_file_test, the_users_copy_wins_even_when_broken) {
    put(local_copy(), settings("German"));
    // Sixty characters end just before the closing bracket of the Avaliable_Languages tag, so the
    // parser fails. The local copy is whole and says German; an English result proves that it was
    // not used as a substitute.
    put(user_copy(), settings("German").substr(0, 60));
    const auto before = outside_settings();
    Archi_language_file language;
    EXPECT_EQ(alert_texts(), texts{parse_alert});
    EXPECT_EQ(content(user_copy()), default_file) << "the broken copy is repaired";
    EXPECT_EQ(language.current_language(), u"English");
    EXPECT_EQ(outside_settings(), before) << "the copy beside the add-on is only read";
}

TEST_F(language_file_test, without_a_users_copy_the_local_one_is_read_and_nothing_written) {
    put(local_copy(), settings("German"));
    const auto before = outside_settings();
    Archi_language_file language;
    EXPECT_TRUE(language.is_loaded());
    EXPECT_TRUE(user.alerts.empty());
    EXPECT_EQ(language.current_language(), u"German");
    EXPECT_EQ(language.languages(), (std::vector<wide_string>{u"English", u"German"}));
    EXPECT_FALSE(language.show_on_startup());
    // Reading the local copy does not create a user's copy, although the folders for one are made.
    EXPECT_FALSE(fs::exists(user_copy()));
    EXPECT_TRUE(fs::is_directory(user_copy().parent_path())) << "the user's folders are made";
    EXPECT_EQ(outside_settings(), before);
    EXPECT_EQ(language.local_copy_path(), module_path(local_copy())) << "beside the module file";
    EXPECT_EQ(language.user_copy_path(), module_path(user_copy()));
}

TEST_F(language_file_test, a_root_of_another_name_alerts_at_every_load_and_is_never_rewritten) {
    const std::string wrong = "<Settings><Current_Language>German</Current_Language></Settings>";
    put(user_copy(), wrong);
    Archi_language_file language;
    EXPECT_EQ(language.current_language(), u"");
    EXPECT_FALSE(language.is_loaded());
    // One alert comes from the load in the constructor, the other from the new attempt in
    // current_language().
    EXPECT_EQ(alert_texts(), (texts{root_alert, root_alert}));
    // The file is well-formed XML, so it is left alone; only files that fail to parse are replaced
    // by the defaults.
    EXPECT_EQ(content(user_copy()), wrong);
    EXPECT_TRUE(language.languages().empty()) << "nothing is set";
}

TEST_F(language_file_test, texts_are_taken_as_read) {
    struct row {
        const char* case_name;
        std::string file;
        wide_string current;
        std::vector<wide_string> languages;
        bool startup;
    };
    // Only direct children of the root count, and the last of several wins: German lies deeper and
    // is ignored, and Italian replaces English. Within the list of languages the element name does
    // not matter, and an empty element gives an empty entry. The startup flag compares case, so
    // True counts as false.
    const row rows[] = {
        {"a leading blank is kept", settings(" German"), u" German", {u"English", u"German"}, false},
        {"a leading tab is kept", settings("\tGerman"), u"\tGerman", {u"English", u"German"}, false},
        {"an unknown language is taken as it is",
         settings("Klingon"),
         u"Klingon",
         {u"English", u"German"},
         false},
        {"languages of any element name",
         settings("English", "<Avaliable_Language>English</Avaliable_Language>"
                             "<Language>French</Language><x/>"),
         u"English",
         {u"English", u"French", u""},
         false},
        {"nested deeper and in any order",
         "<Language_File><Show_on_Startup>True</Show_on_Startup><a><b><Current_Language>German</"
         "Current_Language>"
         "</b></a><Current_Language>English</Current_Language><Current_Language>Italian</Current_Language>"
         "</Language_File>",
         u"Italian",
         {},
         false},
        {"entities and characters beyond ASCII",
         settings("R&amp;D", "<l>Fran\xC3\xA7"
                             "ais</l><l>R&amp;D</l>"),
         u"R&D",
         {u"Fran\u00E7ais", u"R&D"},
         false},
        {"only an exact true is true",
         "<Language_File><Show_on_Startup>true</Show_on_Startup></Language_File>",
         u"",
         {},
         true},
    };
    // Every row overwrites the user's copy and reads it with a new object, so no value carries
    // over from the row before.
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        put(user_copy(), r.file);
        Archi_language_file language;
        EXPECT_TRUE(language.is_loaded());
        EXPECT_EQ(language.current_language(), r.current);
        EXPECT_EQ(language.languages(), r.languages);
        EXPECT_EQ(language.show_on_startup(), r.startup);
        EXPECT_EQ(content(user_copy()), r.file) << "reading does not write";
    }
    EXPECT_TRUE(user.alerts.empty());
}

TEST_F(language_file_test, bad_files_fall_back_to_english_with_a_fresh_file) {
    struct row {
        const char* case_name;
        std::string bytes;
    };
    // The byte 0xE7 followed by a plain letter is not valid UTF-8; its literal is split because
    // the escape would otherwise take the a as a further hex digit. The rows with zero bytes pass
    // their lengths, 12 and 9, since a plain literal would end at the first zero. The cut at 120
    // falls inside the second Avaliable_Language tag.
    const row rows[] = {
        {"empty", ""},
        {"not XML", "Current_Language = German\n"},
        {"truncated", settings("German").substr(0, 120)},
        {"wrong encoding", "<Language_File><Current_Language>Fran\xE7"
                           "ais</Current_Language></Language_File>"},
        {"UTF-16 without a mark", std::string("<\0L\0a\0n\0g\0>\0", 12)},
        {"binary", std::string("\x00\xFF\x01\x02<<&&\x7F", 9)},
        {"undefined entity", "<Language_File>&nonsense;</Language_File>"},
    };
    const auto before = outside_settings();
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        // Earlier alerts are dropped, so each row has to raise exactly one of its own.
        user.alerts.clear();
        put(user_copy(), r.bytes);
        Archi_language_file language;
        EXPECT_EQ(alert_texts(), texts{parse_alert});
        EXPECT_EQ(content(user_copy()), default_file);
        EXPECT_EQ(language.current_language(), u"English");
    }
    EXPECT_EQ(outside_settings(), before);
}

TEST_F(language_file_test, without_the_modules_location_nothing_is_read_or_said) {
    // A valid German copy is in place, so the empty result shows that the module's location is
    // needed even to read the user's copy.
    put(user_copy(), settings("German"));
    module_file.clear();
    Archi_language_file language;
    EXPECT_FALSE(language.is_loaded());
    EXPECT_EQ(language.current_language(), u"");
    EXPECT_TRUE(user.alerts.empty());
    EXPECT_EQ(content(user_copy()), settings("German"));

    // No location function at all gives the same silent result as one that fails. TearDown
    // uninstalls once more, so uninstalling twice has to be allowed.
    Archi_language_file::own_location_seam().uninstall();
    Archi_language_file uninstalled;
    EXPECT_FALSE(uninstalled.is_loaded());
    EXPECT_TRUE(user.alerts.empty());
}

TEST_F(language_file_test, without_a_host_home_the_defaults_cannot_be_written_which_is_told_once) {
    // Without a home there is no place for the user's copy, so each load fails and no default file
    // can be written to end that.
    IO::set_host_home("");
    const auto before = outside_settings();
    Archi_language_file language;
    EXPECT_EQ(language.current_language(), u"") << "no load succeeds, so the resources stay English";
    EXPECT_FALSE(language.is_loaded());
    // Both the constructor and current_language() try to load, yet there is one alert. It replaces
    // the parse alert and does not come on top of it.
    EXPECT_EQ(alert_texts(), (texts{"The language file cannot be written: the host names no settings folder. "
                                    "Language will Default to English."}));
    // The defaults are set on every failed load, so English would appear twice if the list were
    // not emptied or checked first.
    EXPECT_EQ(language.languages(), std::vector<wide_string>{u"English"}) << "not listed twice";
    EXPECT_EQ(outside_settings(), before);
    EXPECT_FALSE(fs::exists(root / "home"));
}

TEST_F(language_file_test, a_users_copy_that_cannot_be_written_is_told_once_with_its_place) {
    struct row {
        const char* name;
        void (*block)(const fs::path& user_copy);
    };
    // In the first row a plain file stands two levels above the copy, where a folder is needed, so
    // the folders cannot be made. In the second row the path itself is a folder and cannot be
    // opened for writing.
    const row rows[] = {
        {"a file where its folder should be",
         [](const fs::path& copy) { put(copy.parent_path().parent_path(), "not a folder"); }},
        {"a folder of its name", [](const fs::path& copy) { fs::create_directories(copy); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Removes what the row before put in the way; otherwise the plain file would keep the next
        // row from making its folders.
        fs::remove_all(root / "home");
        user.alerts.clear();
        r.block(user_copy());
        Archi_language_file language;
        EXPECT_EQ(language.current_language(), u"");
        // The repeated call makes another failing load, to show that the alert is not raised
        // again.
        EXPECT_EQ(language.current_language(), u"");
        const std::string where = narrow_from_wide(module_path(user_copy()));
        EXPECT_EQ(alert_texts(), (texts{"The language file cannot be written to " + where +
                                        ". Language will Default to English."}));
    }
}

TEST_F(language_file_test, change_language_compares_trimmed_and_stores_as_given) {
    // The second language is stored with a blank before and a tab after it, to separate comparing
    // from storing.
    put(user_copy(), settings("English", "<l>English</l><l> German\t</l><l>R&amp;D</l>"));
    Archi_language_file language;
    ASSERT_TRUE(language.is_loaded());
    // Both sides are trimmed for the comparison, so "German " matches " German\t". What is kept
    // and written is the argument with its blank, not the entry of the list.
    ASSERT_TRUE(language.change_language(u"German "));
    EXPECT_EQ(language.current_language(), u"German ");
    EXPECT_NE(content(user_copy()).find("  <Current_Language>German </Current_Language>\r\n"),
              std::string::npos);

    ASSERT_TRUE(language.change_language(u"R&D"));
    EXPECT_NE(content(user_copy()).find("<Current_Language>R&amp;D</Current_Language>"), std::string::npos);
    // Entries read from l elements are written back under the usual element name, with their
    // blanks and tabs intact.
    EXPECT_NE(content(user_copy()).find("    <Avaliable_Language> German\t</Avaliable_Language>\r\n"),
              std::string::npos);
    // A second object reads the file from disk, so this checks the escaped form in both directions
    // and not just the values in memory.
    Archi_language_file reread;
    EXPECT_EQ(reread.current_language(), u"R&D");
    EXPECT_EQ(reread.languages(), language.languages());
    EXPECT_TRUE(user.alerts.empty());

    EXPECT_FALSE(language.change_language(u"French"));
    EXPECT_EQ(alert_texts(),
              texts{"The Given language is not avaliable, the language could not be changed."});
    // A refused language changes nothing, unlike a failed write, after which the new value stays
    // in memory.
    EXPECT_EQ(language.current_language(), u"R&D");
}

TEST_F(language_file_test, a_failed_update_keeps_the_old_file_and_says_so) {
    put(user_copy(), settings("English"));
    Archi_language_file language;
    ASSERT_TRUE(language.is_loaded());
    // A countdown of zero makes the very next write fail; -1 switches the failure off again.
    IO::SetWriteFailureCountdown(0);
    EXPECT_FALSE(language.change_language(u"German"));
    IO::SetWriteFailureCountdown(-1);
    EXPECT_EQ(alert_texts(), texts{"Failed to update the language file, the language could not be changed."});
    EXPECT_EQ(language.current_language(), u"German") << "the new value is kept in memory";
    // The update must not damage the existing file before the new content is completely written.
    EXPECT_EQ(content(user_copy()), settings("English")) << "the old file stays whole";
}

TEST_F(language_file_test, languages_beyond_the_code_page_survive_a_rewrite) {
    // The bytes are UTF-8: E6 97 A5 is U+65E5, and the four bytes from F0 are U+1F600, which takes
    // two units in a wide string. A detour through an 8-bit code page would lose these characters,
    // and the reread value would differ.
    put(user_copy(),
        settings("English", "<l>English</l><l>\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80</l>"));
    Archi_language_file language;
    const wide_string japanese = u"\u65E5\u672C\u8A9E \U0001F600";
    ASSERT_TRUE(language.change_language(japanese));
    Archi_language_file reread;
    EXPECT_EQ(reread.current_language(), japanese);
    EXPECT_TRUE(user.alerts.empty());
}

} // namespace
