#include <initializer_list>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "platform/acapi/records/menu_item_ref.h"
#include "platform/io/io_file.h"

#include "framework/resource_strings.h"

#include "register/records/preference_data.h"

#include "export/export_data.h"
#include "export/exporter_xml_access.h"
#include "export/exporter_xml_excel.h"
#include "export/xml_lines.h"

#include "host/project/layout_book.h"
#include "host/user/file_user.h"

#include "tests/export/export_fixture.h"

namespace {

class export_task : public export_test {
protected:
    void SetUp() override {
        export_test::SetUp();
        // File type 0 is the starting point, so a test that expects another value, or an unchanged
        // one, has to set it first.
        preference_data::instance()->export_filter = 0;
        build_small_register(*folioset::instance());
    }
    void TearDown() override {
        // A countdown of -1 means that no write is made to fail. It is reset here as well as in
        // the tests because a failed ASSERT leaves a test before its own reset.
        IO::SetWriteFailureCountdown(-1);
        language_offset = 0;
        *folioset::instance() = folioset();
        export_test::TearDown();
    }
    // Sends the event to a new export_data and returns its answer, true if it took the command as
    // its own. The parameters start zeroed, so only menu and item carry a value.
    static bool choose_menu_item(UInt16 menu, Int16 item) {
        API_MenuParams params{};
        params.menu_res_id = menu;
        params.item_index = item;
        Archi_frame::menu_event event(&params);
        return export_data().on_menu_command(event);
    }
    std::string target_path() const { return (folder / "register.xml").string(); }
    static const std::vector<host::shown_alert>& alerts() { return host::state().alerts.shown(); }
};

// Menu and item must both match: the right menu with item 12 and item 13 of another menu are
// refused without showing a dialog.
TEST_F(export_task, answers_only_its_menu_item) {
    EXPECT_FALSE(choose_menu_item(32401, 12));
    EXPECT_FALSE(choose_menu_item(32402, 13));
    EXPECT_TRUE(host::file_dialogs().shown().empty());
    EXPECT_TRUE(choose_menu_item(32401, 13));
    ASSERT_EQ(host::file_dialogs().shown().size(), 1u);
    const DG::file_dialog_request& dialog = host::file_dialogs().shown()[0].request;
    EXPECT_EQ(dialog.type, DG::FileDialog::Save);
    EXPECT_EQ(dialog.title, "Export Revision Data");
    // The order matters, because the position of the chosen filter is also the stored preference
    // and selects the exporter: 0 general, 1 Access, 2 Excel.
    EXPECT_EQ(dialog.filters, (std::vector<std::string>{"XML General Schema", "XML Access Database",
                                                        "XML Excel Spreadsheet"}));
    EXPECT_EQ(export_data().name(), "Export Revision Data");
}

TEST_F(export_task, a_cancelled_dialog_writes_nothing_and_keeps_the_preference) {
    // Set to something other than the fixture's 0, so that a reset to the default would be
    // noticed. No answer is queued for the dialog, which counts as cancelling it.
    preference_data::instance()->export_filter = 1;
    export_data().run_export();
    EXPECT_EQ(host::file_dialogs().reports().size(), 1u);
    EXPECT_EQ(preference_data::instance()->export_filter, 1u);
    EXPECT_TRUE(folder_entries().empty());
    EXPECT_TRUE(alerts().empty());
}

TEST_F(export_task, the_stored_file_type_is_offered_first) {
    // Stored values 0 to 2 are offered as they are, anything above falls back to 0. That includes
    // 3, for which the factory does have an exporter but the dialog has no filter.
    const std::pair<UInt32, UInt32> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {70, 0}};
    for (const auto& [stored, offered] : cases) {
        preference_data::instance()->export_filter = stored;
        export_data().run_export();
        EXPECT_EQ(host::file_dialogs().shown().back().request.selected_filter, offered)
            << "stored " << stored;
    }
}

TEST_F(export_task, writes_the_chosen_document_and_keeps_its_type) {
    host::file_dialogs().answer_next(target_path(), 1);
    export_data().run_export();
    EXPECT_EQ(read_file(target_path()), exporter_xml_access().build_document());
    EXPECT_EQ(preference_data::instance()->export_filter, 1u);
    // The check before looks at the preference in memory; this one looks at the host's side, where
    // the version must have moved from 0.
    EXPECT_NE(host::state().preferences.version, 0u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"register.xml"});
    EXPECT_TRUE(alerts().empty());
    const auto& journal = host::state().progress.journal;
    ASSERT_FALSE(journal.empty());
    // A search from the end limited to position 0 is a test for the beginning of the text. The
    // last entry must be the closing one, so the progress display is not left open.
    EXPECT_EQ(journal.front().rfind("IPWD Export Revision Data", 0), 0u);
    EXPECT_EQ(journal.back(), "CPWD");

    // A shorter document leaves nothing of the longer one behind.
    *folioset::instance() = folioset();
    // The same path is written again from an empty register and with type 0. Had the file only
    // been overwritten from its start, the tail of the longer document would remain and the
    // comparison would fail.
    host::file_dialogs().answer_next(target_path(), 0);
    export_data().run_export();
    EXPECT_EQ(read_file(target_path()), exporter_xml().build_document());
}

TEST_F(export_task, the_excel_type_writes_the_workbook) {
    host::file_dialogs().answer_next(target_path(), 2);
    export_data().run_export();
    EXPECT_EQ(preference_data::instance()->export_filter, 2u);
    EXPECT_EQ(read_file(target_path()), exporter_xml_excel().build_document());
}

// A document of many chunks goes into the file piece by piece as it is built, byte for byte the one
// built whole; one that fails while being built leaves no file behind and the old one as it was.
TEST_F(export_task, a_large_document_is_written_in_pieces) {
    // The workbook shows the layouts the layout book holds.
    test_support::register_seed seed{.recipients = 20,
                                     .issues = 5,
                                     .revisions_per_issue = 400,
                                     .releases_per_issue = 2,
                                     .layouts = 300,
                                     .links_per_layout = 20,
                                     .copies_per_release = 5,
                                     .packages = 3};
    // The layouts are made in the host's book first and their ids handed to the seed. A register
    // layout whose id is not in the book is left out of the workbook, which would then be too
    // small for this test.
    for (int l = 0; l < seed.layouts; ++l)
        seed.layout_guids.push_back(host::add_layout(host::state().project, "Sheet " + std::to_string(l),
                                                     "A-" + std::to_string(l), 841, 594)
                                        .ToString());
    test_support::seed_register(*folioset::instance(), seed);
    exporter_xml general;
    exporter_xml_access access;
    exporter_xml_excel excel;
    // All three exporters go through the same writing code and the same target, so each document
    // also replaces the one before it.
    for (exporter_base* exporter : std::initializer_list<exporter_base*>{&general, &access, &excel}) {
        const std::string whole = exporter->build_document();
        // Without more than two chunks the document might be written in one go and the test would
        // prove nothing about pieces.
        ASSERT_GT(whole.size(), 2 * export_xml::document_sink::chunk) << typeid(*exporter).name();
        ASSERT_TRUE(export_data().write_export_file(*exporter, IO::Location(target_path().c_str())));
        // Compared inside EXPECT_TRUE so that a difference does not print two very large
        // documents.
        EXPECT_TRUE(read_file(target_path()) == whole) << typeid(*exporter).name();
    }
    // Only the target may remain, so any helper file used while writing has to be gone by now.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"register.xml"});

    // The last layout's link names an issue the register does not hold: the workbook raises late.
    write_file(target_path(), "old content");
    // Layout 299 is the last of the 300 seeded, and only issues 0 to 4 exist, so 99 names none.
    folioset::instance()->layout_list(false).back().add_link(layout_revision(299, 99, 0));
    // An error while the document is being built passes through to the caller, whereas a failed
    // write is answered with false and an alert.
    EXPECT_ANY_THROW(export_data().write_export_file(excel, IO::Location(target_path().c_str())));
    EXPECT_EQ(read_file(target_path()), "old content");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"register.xml"});
}

TEST_F(export_task, the_factory) {
    std::unique_ptr<exporter_base> general(export_data::make_exporter(0));
    std::unique_ptr<exporter_base> access(export_data::make_exporter(1));
    std::unique_ptr<exporter_base> excel(export_data::make_exporter(2));
    std::unique_ptr<exporter_base> csv(export_data::make_exporter(3));
    // Stops before the dereferences below if one of the exporters is missing.
    ASSERT_TRUE(general && access && excel && csv);
    EXPECT_EQ(typeid(*general), typeid(exporter_xml));
    EXPECT_EQ(typeid(*access), typeid(exporter_xml_access));
    EXPECT_EQ(typeid(*excel), typeid(exporter_xml_excel));
    // Index 3 is a valid exporter that produces an empty document; the dialog does not offer it.
    EXPECT_EQ(csv->build_document(), "");
    // Just below and just above the range 0 to 3 the factory gives null, so a caller with an
    // unchecked index has to test the result.
    for (Int32 index : {-1, 4})
        EXPECT_EQ(export_data::make_exporter(index), nullptr) << "index " << index;
}

// --- Failures: one alert naming the file, nothing left behind, an existing file unchanged. ---

class export_failures : public export_task {
protected:
    // Expects the path as the module writes it, so callers pass it through module_path. It demands
    // exactly one alert since the start of the test and so fits only a test's first failure. The
    // second button may be absent or empty.
    void expect_one_failure_alert(const std::string& path) {
        // This leaves only the helper, not the calling test, and protects the access to the first
        // alert below.
        ASSERT_EQ(alerts().size(), 1u);
        const DG::alert_request& alert = alerts()[0].alert;
        EXPECT_EQ(alert.kind, -3);
        EXPECT_EQ(alert.heading.value_or(""), "Export Revision Data");
        EXPECT_NE(alert.text.value_or("").find("Unable to create file '"), std::string::npos);
        EXPECT_NE(alert.text.value_or("").find(path), std::string::npos);
        EXPECT_EQ(alert.buttons[0].value_or(""), "OK");
        EXPECT_FALSE(alert.buttons[1].has_value() && !alert.buttons[1]->empty());
    }
    // The path as the module's file library writes it.
    std::string module_path(const std::filesystem::path& path) const {
        std::string text = path.string();
        // The alert shows a path such as /tmp/a as \\tmp\\a. The result is for comparing texts
        // only; the file functions keep using the original path.
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    // Permission bits do not hold root back, so the two tests relying on them are skipped for that
    // user.
    static bool running_as_root() { return ::geteuid() == 0; }
};

TEST_F(export_failures, a_missing_folder) {
    const std::filesystem::path target = folder / "missing" / "register.xml";
    exporter_xml exporter;
    EXPECT_FALSE(export_data().write_export_file(exporter, IO::Location(target.string().c_str())));
    expect_one_failure_alert(module_path(target));
    // The missing folder must not be created on the way to the failure.
    EXPECT_TRUE(folder_entries().empty());
}

TEST_F(export_failures, a_full_file_system_keeps_the_old_file) {
    write_file(target_path(), "old content");
    // With a countdown of 0 the very first write already fails.
    IO::SetWriteFailureCountdown(0);
    exporter_xml exporter;
    EXPECT_FALSE(export_data().write_export_file(exporter, IO::Location(target_path().c_str())));
    IO::SetWriteFailureCountdown(-1);
    expect_one_failure_alert(module_path(target_path()));
    EXPECT_EQ(read_file(target_path()), "old content");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"register.xml"});
}

// The file fills up while a document of many pieces goes into it: at its first, a middle or a late write.
TEST_F(export_failures, a_full_file_system_during_a_large_document) {
    // Five issues with 1600 revisions each make 8000 revisions, enough to take the general
    // document past the five chunks demanded below.
    test_support::seed_register(*folioset::instance(), {.recipients = 20,
                                                        .issues = 5,
                                                        .revisions_per_issue = 1600,
                                                        .releases_per_issue = 2,
                                                        .layouts = 300,
                                                        .links_per_layout = 20,
                                                        .copies_per_release = 5,
                                                        .packages = 3});
    exporter_xml exporter;
    // The latest failure is set to come after four good writes, so the document has to be long
    // enough to still be in progress by then.
    ASSERT_GT(exporter.build_document().size(), 5 * export_xml::document_sink::chunk);
    for (long countdown : {0L, 2L, 4L}) {
        // Alerts add up over the three rounds, so each round checks for one more than before
        // instead of exactly one.
        const std::size_t shown = alerts().size();
        // Put back in each round, so that every countdown is tested against an intact old file.
        write_file(target_path(), "old content");
        IO::SetWriteFailureCountdown(countdown);
        EXPECT_FALSE(export_data().write_export_file(exporter, IO::Location(target_path().c_str())))
            << countdown;
        IO::SetWriteFailureCountdown(-1);
        ASSERT_EQ(alerts().size(), shown + 1) << countdown;
        EXPECT_NE(alerts().back().alert.text.value_or("").find(module_path(target_path())),
                  std::string::npos);
        EXPECT_EQ(read_file(target_path()), "old content") << countdown;
        EXPECT_EQ(folder_entries(), std::vector<std::string>{"register.xml"}) << countdown;
    }
}

TEST_F(export_failures, a_read_only_folder) {
    if (running_as_root()) GTEST_SKIP() << "the system lets root write into a read-only folder";
    write_file(target_path(), "old content");
    // Read and execute still allow listing and entering the folder, but no entry can be created or
    // replaced in it. The old file stays writable itself, yet the export has to fail and leave it
    // alone.
    std::filesystem::permissions(folder,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    host::file_dialogs().answer_next(target_path(), 0);
    export_data().run_export();
    expect_one_failure_alert(module_path(target_path()));
    EXPECT_EQ(read_file(target_path()), "old content");
}

TEST_F(export_failures, a_read_only_file) {
    if (running_as_root()) GTEST_SKIP() << "the system lets root write a read-only file";
    write_file(target_path(), "old content");
    // The folder stays writable, and POSIX would let a rename replace a read-only file there. The
    // failure must therefore come from the file's own permission.
    std::filesystem::permissions(target_path(), std::filesystem::perms::owner_read);
    exporter_xml exporter;
    EXPECT_FALSE(export_data().write_export_file(exporter, IO::Location(target_path().c_str())));
    expect_one_failure_alert(module_path(target_path()));
    EXPECT_EQ(read_file(target_path()), "old content");
}

// The same failures for any user, root included: where the folder should be there is a file, and where
// the file should be there is a folder.
TEST_F(export_failures, a_folder_that_is_a_file) {
    write_file(folder / "plain", "old content");
    // A path below a regular file cannot be opened by anyone, so this fails without relying on
    // permissions.
    const std::filesystem::path target = folder / "plain" / "register.xml";
    host::file_dialogs().answer_next(target.string(), 0);
    export_data().run_export();
    expect_one_failure_alert(module_path(target));
    EXPECT_EQ(read_file(folder / "plain"), "old content");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"plain"});
}

TEST_F(export_failures, a_file_that_is_a_folder) {
    // The folder takes the target's name and gets a file inside, which must survive: the export
    // may neither remove the folder nor empty it.
    std::filesystem::create_directory(target_path());
    write_file(std::filesystem::path(target_path()) / "inside", "old content");
    exporter_xml exporter;
    EXPECT_FALSE(export_data().write_export_file(exporter, IO::Location(target_path().c_str())));
    expect_one_failure_alert(module_path(target_path()));
    EXPECT_EQ(read_file(std::filesystem::path(target_path()) / "inside"), "old content");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"register.xml"});
}

TEST_F(export_failures, the_german_alert) {
    // Left set until TearDown resets it, because the alert's texts are loaded during the failing
    // call.
    language_offset = 100;
    const std::filesystem::path target = folder / "missing" / "register.xml";
    exporter_xml exporter;
    export_data().write_export_file(exporter, IO::Location(target.string().c_str()));
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].alert.heading.value_or(""), "Revisionsdaten exportieren");
    // The whole text is compared here, with the path in the middle in the module's spelling. The
    // umlauts are single bytes, F6 and FC, and the literals are split after them because the
    // letter f that follows would otherwise be read as another hex digit.
    EXPECT_EQ(alerts()[0].alert.text.value_or(""),
              "Es ist nicht m\xF6glich die Datei '" + module_path(target) +
                  "' zu erstellen. Bitte pr\xFC"
                  "fen Sie ob die Datei nicht nur zum Lesen ist oder in einer "
                  "anderen Applikation ge\xF6"
                  "ffnet ist. ");
}

} // namespace
