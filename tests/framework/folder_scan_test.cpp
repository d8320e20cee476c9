/*
 * Walks real files in a temporary folder and checks which files and folders are offered, in what
 * order, and what the filter accepts. The recording inspector turns every offer into a journal
 * line, so a test can compare a whole walk with an expected list. Its answers also steer the walk,
 * by stopping it at a file or by refusing a folder. Files are made through the standard filesystem
 * library, while the scanned paths go through path(), which writes them with backslashes.
 */
#include "framework/folder_scan.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;
using namespace Archi_frame;

namespace {

using names = std::vector<std::string>;

// Notes every offer; stops at a named file and refuses named folders.
class recording_inspector : public Archi_file_inspector {
public:
    // The offer is noted before the answer is given, so the file that stops the walk is the last
    // journal line.
    bool inspect(const Archi_file& file) override {
        std::string name;
        file.name(name);
        journal.push_back("file " + name);
        return name != stop_at;
    }
    // A refused folder still appears in the journal, since it is noted before the refusal.
    bool enter_folder(const Archi_file& folder) override {
        std::string name;
        folder.name(name);
        journal.push_back("folder " + name);
        return refused.count(name) == 0;
    }
    names journal;
    std::string stop_at;
    std::set<std::string> refused;
};

class folder_scan_test : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("folder_scan");
        root = scratch->path();
    }
    void TearDown() override { scratch.reset(); }
    std::string path(const std::string& relative = "") const {
        // Joining an empty relative path would leave a separator at the end, so the root is taken
        // alone.
        std::string text = (relative.empty() ? root : root / relative).string();
        // The scanned paths use backslashes: lib1/door.gsm ends as lib1\door.gsm.
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    void put(const std::string& name) const {
        fs::create_directories((root / name).parent_path());
        // The unnamed stream creates an empty file and closes it at the end of the statement.
        std::ofstream(root / name) << "";
    }
    // A small library: files at the top, two subfolders, one nested further.
    void library() const {
        // b.gsm is made before a.gsm, so the expected order a, b cannot come from the order of
        // creation.
        for (const char* name :
             {"b.gsm", "a.gsm", "readme.txt", "lib1/door.gsm", "lib1/deep/window.gsm", "lib2/table.gsm"})
            put(name);
    }
    // The scan state is new for each call, so two walks in one test do not affect each other.
    bool scan(const std::string& start, recording_inspector& inspector, file_filter& filter) {
        file_scan_state state;
        return Archi_file::scan(state, Archi_file(path(start)), &inspector, &filter);
    }
    std::optional<test_support::temporary_folder> scratch;
    fs::path root;
    file_filter everything{"*", "*", "????", "????"};
};

TEST_F(folder_scan_test, an_empty_folder_offers_nothing) {
    recording_inspector inspector;
    EXPECT_TRUE(scan("", inspector, everything));
    EXPECT_TRUE(inspector.journal.empty());
}

TEST_F(folder_scan_test, files_of_a_folder_come_before_its_subfolders_depth_first) {
    library();
    recording_inspector inspector;
    EXPECT_TRUE(scan("", inspector, everything));
    EXPECT_EQ(inspector.journal,
              (names{"file a.gsm", "file b.gsm", "file readme.txt", "folder lib1", "file door.gsm",
                     "folder deep", "file window.gsm", "folder lib2", "file table.gsm"}));
}

TEST_F(folder_scan_test, a_walk_started_on_a_file_walks_its_folder) {
    library();
    recording_inspector inspector;
    // Both subfolders are refused to keep the journal to the top level. They are still offered
    // although neither matches the gsm filter, so the filter judges files and not folders.
    inspector.refused = {"lib1", "lib2"};
    file_filter gsm("*", "gsm", "", "");
    EXPECT_TRUE(scan("b.gsm", inspector, gsm));
    EXPECT_EQ(inspector.journal, (names{"file a.gsm", "file b.gsm", "folder lib1", "folder lib2"}));
}

TEST_F(folder_scan_test, a_false_from_the_inspector_ends_the_whole_walk) {
    library();
    recording_inspector first;
    first.stop_at = "a.gsm";
    EXPECT_FALSE(scan("", first, everything));
    EXPECT_EQ(first.journal, (names{"file a.gsm"})) << "no subfolder entered";

    recording_inspector deep;
    // window.gsm lies two levels down, so the false has to pass through deep and lib1 up to the
    // root. If a level dropped it, lib2 and table.gsm would follow in the journal.
    deep.stop_at = "window.gsm";
    EXPECT_FALSE(scan("", deep, everything));
    EXPECT_EQ(deep.journal.back(), "file window.gsm") << "lib2 is skipped by every level";
}

TEST_F(folder_scan_test, a_refused_subfolder_is_skipped_and_the_walk_goes_on) {
    library();
    recording_inspector inspector;
    inspector.refused = {"lib1"};
    EXPECT_TRUE(scan("", inspector, everything));
    // The folder deep is not offered either, because it can be reached only through lib1.
    EXPECT_EQ(inspector.journal, (names{"file a.gsm", "file b.gsm", "file readme.txt", "folder lib1",
                                        "folder lib2", "file table.gsm"}));
}

TEST_F(folder_scan_test, a_missing_start_folder_walks_nothing) {
    recording_inspector inspector;
    // True means that no inspector stopped the walk, not that something was found.
    EXPECT_TRUE(scan("missing", inspector, everything));
    EXPECT_TRUE(inspector.journal.empty());
}

TEST_F(folder_scan_test, filters_judge_name_part_and_short_extension) {
    // Door.gsm and DOOR.GSM have to exist side by side, which needs a file system that tells case
    // apart.
    for (const char* name : {"Door.gsm", "DOOR.GSM", "Door.gsm2", "Door", "name.", "readme.html", "a.b.gsm"})
        put(name);
    struct row {
        const char* case_name;
        file_filter filter;
        std::string text;
        std::set<std::string> accepted;
    };
    // Matching ignores case and splits at the last dot, so a.b.gsm has the extension gsm.
    // Door.gsm2 has four characters after its dot and counts as a name without extension, which is
    // why door.* leaves it out.
    const row rows[] = {
        {"gsm parts", file_filter("*", "GSM", "GSAC", "????"), "*.gsm", {"Door.gsm", "DOOR.GSM", "a.b.gsm"}},
        {"everything",
         file_filter("*", "*", "", ""),
         "*.*",
         {"Door.gsm", "DOOR.GSM", "Door.gsm2", "Door", "name.", "readme.html", "a.b.gsm"}},
        {"empty extension pattern accepts any and none",
         file_filter("door", "", "", ""),
         "door.*",
         {"Door.gsm", "DOOR.GSM", "Door"}},
        {"name part", file_filter("name", "*", "", ""), "name.*", {"name."}},
        {"long extension is part of the name",
         file_filter("readme.html", "*", "", ""),
         "readme.html.*",
         {"readme.html"}},
        {"creator and type never count",
         file_filter("*", "gsm", "XXXX", "YYYY"),
         "*.gsm",
         {"Door.gsm", "DOOR.GSM", "a.b.gsm"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.case_name);
        EXPECT_EQ(r.filter.text(), r.text);
        std::set<std::string> accepted;
        // Directory order is unspecified, so the accepted names are gathered in a set.
        for (const auto& entry : fs::directory_iterator(root)) {
            const std::string name = entry.path().filename().string();
            if (r.filter.accepts(Archi_file(path(name)))) accepted.insert(name);
        }
        EXPECT_EQ(accepted, r.accepted);
    }
    EXPECT_FALSE(everything.accepts(Archi_file())) << "a file without name";
}

TEST_F(folder_scan_test, extension_positions) {
    // The position is that of the last dot, provided at most three characters follow it. In a.b.c
    // the dots are at 1 and 3, giving 3; name. has an empty extension at 4; the four letters of
    // html give no position.
    EXPECT_EQ(file_filter::extension_position("a.gsm"), 1u);
    EXPECT_EQ(file_filter::extension_position("a.b.c"), 3u);
    EXPECT_EQ(file_filter::extension_position("name."), 4u);
    EXPECT_EQ(file_filter::extension_position("a.html"), std::nullopt);
    EXPECT_EQ(file_filter::extension_position("plain"), std::nullopt);
}

} // namespace
