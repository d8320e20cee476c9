// A bound stand-in host with the module's resources, a small register to export and the transmittal
// form part's lookups, for the export tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/gsroot/ti.h"

#include "register/records/folioset.h"

#include "export/form_lookups.h"

#include "tests/support/bound_host.h"
#include "tests/support/module_resources.h"
#include "tests/support/register_seed.h"

// The format and reason arrays of a loaded transmittal form part.
class fixture_form_part : public form_part_lookups {
public:
    // The output is replaced only for the two known names and left alone otherwise, with success
    // reported in each case. The ampersand in the second format makes the exporters escape a
    // lookup text.
    bool rows(const std::string& array_name, std::vector<lookup_row>& out) override {
        if (array_name == "format") out = {{"A", "Paper"}, {"C", "PDF & DWG"}};
        if (array_name == "reason") out = {{"I", "Information"}};
        return true;
    }
};

inline constexpr GSTime export_time = 1236236649; // 2009-03-05 07:04:09

// The small register: two issues, revisions with characters from 128 up and texts beyond their
// columns, a release sent to two recipients, an internal and an external layout, a package.
inline void build_small_register(folioset& reg) {
    using namespace test_support;
    // Starts from an empty register so that the fixed indexes used below, such as issue 0 and
    // revision 1, name the records added here.
    reg = folioset();
    append_recipient(reg, "Structural engineer");
    append_recipient(reg, "Client").mark_deleted();
    issue_record& first = append_issue(reg, "T1", "Tender", "Planner", 1236211200, false);
    revision_record& r1 = append_revision(first, "0a1b2c3d-0000-4000-8000-00000000abcd",
                                          "Costs \x80 500 <net> & \"gross\"", 1236236649);
    r1.set_notes("Line one\r\nLine 'two' caf\xE9");
    append_revision(first, "0a1b2c3d-0000-4000-8000-00000000abce", "Second", 1236211200);
    release_record& release = first.add_release();
    release.set_date(1236240000);
    release.format_keys() = {'A', 'C'};
    release.reason_keys() = {'I'};
    // The arguments are the recipient's index and the number of copies: two for the engineer, one
    // for the client, who is already marked deleted and still keeps an entry.
    release.set_copies_by_index(0, 2);
    release.set_copies_by_index(1, 1);
    issue_record& second = append_issue(reg, "CONSTRUCTION-1", std::string(120, 'd'), "P", 1236297600, true);
    revision_record& r3 =
        append_revision(second, "0a1b2c3d-0000-4000-8000-00000000abcf", "Third", 1236297600);
    r3.set_drawn(std::string(60, 'x'));
    layout_record& internal = append_layout(reg, "9f8e7d6c-0000-4000-8000-0000000000aa");
    // Indexes of layout, issue and revision, in this order. The three links reach both revisions
    // of the first issue and the only one of the second.
    internal.add_link(layout_revision(0, 0, 0));
    internal.add_link(layout_revision(0, 0, 1));
    internal.add_release(release);
    internal.add_link(layout_revision(0, 1, 0));
    add_external_layout(reg.layout_list(false), "Survey \x96 existing", "EX-01", "A");
    reg.package_list().push_back(package_record("Tender set", {0, 1}));
}

// Binary mode keeps each line end as written, which the byte comparisons need. A file that cannot
// be opened gives an empty string, the same as an empty file.
inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any existing content. The temporary stream is closed at the end of the statement, so
// the file is complete on return; a failed write is not reported.
inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class export_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        resources.offer();
        // The override is given by address, which is why the time is a constant that outlives the
        // tests; a null pointer in TearDown removes it.
        TISetTimeOverride(&export_time);
        form_part_lookups_seam().install(&form_part);
        // Process id and test name keep test processes running side by side out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() /
                 ("export_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        form_part_lookups_seam().uninstall();
        TISetTimeOverride(nullptr);
        // A test may have taken write permission from the folder, and without it the files inside
        // could not be removed.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
        bound_host_test::TearDown();
    }
    // The entries of the test's folder.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // The directory iterator promises no order, so the names are sorted to let tests compare
        // whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    test_support::module_resources resources;
    fixture_form_part form_part;
    std::filesystem::path folder;
};
