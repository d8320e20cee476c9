/*
 * Checks IO::Folder and IO::fileSystem on a real directory tree: listing, entry types, creating,
 * copying, moving, deleting, and finding the settings folder. Files are prepared and inspected
 * through the standard library, so the results do not depend on the code under test. The write
 * failure countdown and the host home are set through free functions and outlast the objects of a
 * test, so the fixture resets both before it drops the scratch folder.
 */
#include "platform/io/io_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/io_errors.h"
#include "platform/io/io_file.h"
#include "platform/io/io_file_system.h"

#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

class IoFolder : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("io_folder");
        root = scratch->path();
    }
    void TearDown() override {
        IO::SetWriteFailureCountdown(-1);
        // A host home set by a test points into the scratch folder, which is about to go.
        IO::reset_host_home();
        scratch.reset();
    }
    // An empty name means the scratch folder itself. It is handled apart because root / "" would
    // add a trailing separator.
    IO::Location at(const std::string& name = "") const {
        return IO::Location((name.empty() ? root : root / name).string().c_str());
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::string content(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Directory iteration has no defined order, so the names are sorted to be comparable with a
    // fixed list.
    std::vector<std::string> listing(const std::string& name = "") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(name.empty() ? root : root / name))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::optional<test_support::temporary_folder> scratch;
    fs::path root;
};

struct listed {
    std::vector<std::string> names;
    // Zero never stops the listing, because collect compares it with the size after adding a name,
    // which is at least 1.
    std::size_t stop_after = 0;
};

// Callback for Folder::Enumerate. The untyped data pointer must be the address of a listed.
// Returning true asks for the next entry; with stop_after 1 the first call already returns false.
bool collect(const IO::Folder&, const IO::Name& name, bool is_folder, void* data) {
    auto* into = static_cast<listed*>(data);
    into->names.push_back((is_folder ? "folder " : "file ") + name.ToString().ToCStr());
    return into->names.size() != into->stop_after;
}

TEST_F(IoFolder, EnumerationListsFilesAndFoldersByName) {
    put("b.txt", "");
    put("A.txt", "");
    fs::create_directory(root / "c");
    put("c/inner", "");
    // The link's target does not exist, so the entry is neither a file nor a folder, and the
    // expected list leaves it out.
    fs::create_symlink("/nonexistent/target", root / "dangling");
    IO::Folder folder(at());
    ASSERT_EQ(folder.GetStatus(), NoError);
    listed all;
    EXPECT_EQ(folder.Enumerate(collect, &all), NoError);
    // A.txt comes first although b.txt was made first, so the order goes by name. The entry inside
    // c does not appear: the listing does not descend.
    EXPECT_EQ(all.names, (std::vector<std::string>{"file A.txt", "file b.txt", "folder c"}));

    listed first;
    first.stop_after = 1;
    // Stopping from the callback is a normal end and gives NoError, so a caller must remember for
    // itself that it stopped.
    EXPECT_EQ(folder.Enumerate(collect, &first), NoError);
    EXPECT_EQ(first.names.size(), 1u) << "false from the callback stops the listing";

    listed none;
    // A Folder can be built on a path that does not exist; the error comes back from the call that
    // uses it.
    EXPECT_EQ(IO::Folder(at("missing")).Enumerate(collect, &none), IO::EntryNotFound);
    EXPECT_EQ(IO::Folder(at("b.txt")).GetStatus(), IO::WrongEntryType);
}

TEST_F(IoFolder, EntryTypes) {
    put("f", "");
    fs::create_directory(root / "d");
    IO::Folder folder(at());
    IO::Folder::EntryType type{};
    EXPECT_EQ(folder.GetType(IO::Name("f"), &type), NoError);
    EXPECT_EQ(type, IO::Folder::FileEntry);
    EXPECT_EQ(folder.GetType(IO::Name("d"), &type), NoError);
    EXPECT_EQ(type, IO::Folder::FolderEntry);
    EXPECT_EQ(folder.GetType(IO::Name("none"), &type), IO::EntryNotFound);
    // An empty name is refused as a name and not taken to mean the folder itself.
    EXPECT_EQ(folder.GetType(IO::Name(""), &type), IO::BadName);
}

TEST_F(IoFolder, CreatingFilesAndFolders) {
    IO::Folder folder(at());
    EXPECT_EQ(folder.CreateFile(IO::Name("new.xml")), NoError);
    // Creating never reuses an existing entry, so a caller that accepts one must handle
    // EntryExists.
    EXPECT_EQ(folder.CreateFile(IO::Name("new.xml")), IO::EntryExists);
    EXPECT_EQ(folder.CreateFolder(IO::Name("sub")), NoError);
    EXPECT_EQ(folder.CreateFolder(IO::Name("sub")), IO::EntryExists);
    EXPECT_EQ(listing(), (std::vector<std::string>{"new.xml", "sub"}));
    IO::Folder made(at("made"), IO::Folder::Create);
    EXPECT_EQ(made.GetStatus(), NoError);
    EXPECT_TRUE(fs::is_directory(root / "made"));
    EXPECT_EQ(IO::Folder(at("missing")).CreateFile(IO::Name("x")), IO::EntryNotFound);
}

TEST_F(IoFolder, CopyMakesAWholeCopyUnderAFreeName) {
    put("source", "payload");
    fs::create_directory(root / "target");
    IO::Folder here(at());
    IO::Folder target(at("target"));
    EXPECT_EQ(here.Copy(IO::Name("source"), target, IO::Name("copy")), NoError);
    EXPECT_EQ(content("target/copy"), "payload");
    EXPECT_EQ(here.Copy(IO::Name("source"), target, IO::Name("copy")), IO::EntryExists) << "no overwriting";
    // Copy takes files and refuses a folder as its source.
    EXPECT_EQ(here.Copy(IO::Name("target"), here, IO::Name("x")), IO::WrongEntryType);
    EXPECT_EQ(here.Copy(IO::Name("missing"), here, IO::Name("x")), IO::EntryNotFound);

    // A countdown of 0 makes the very first write fail, so the copy breaks while its data is being
    // written. The listing must then still show just the copy made earlier.
    IO::SetWriteFailureCountdown(0);
    EXPECT_EQ(here.Copy(IO::Name("source"), target, IO::Name("failed")), IO::IOFailed);
    EXPECT_EQ(listing("target"), (std::vector<std::string>{"copy"})) << "no part copy, no scratch file";
}

TEST_F(IoFolder, MoveReplacesInOneStepAndDeleteRemoves) {
    put("new", "new");
    put("old", "old");
    IO::Folder here(at());
    // Unlike Copy, Move takes the place of an existing target: afterwards the name "old" holds
    // "new" and the source name is gone.
    EXPECT_EQ(here.Move(IO::Name("new"), here, IO::Name("old")), NoError);
    EXPECT_EQ(listing(), (std::vector<std::string>{"old"}));
    EXPECT_EQ(content("old"), "new");

    fs::create_directory(root / "empty");
    fs::create_directory(root / "full");
    put("full/x", "");
    EXPECT_EQ(here.Delete(IO::Name("old")), NoError);
    EXPECT_EQ(here.Delete(IO::Name("empty")), NoError);
    // Delete removes an empty folder but not one with content, and says so with EntryExists. The
    // listing below confirms that "full" is still there.
    EXPECT_EQ(here.Delete(IO::Name("full")), IO::EntryExists);
    EXPECT_EQ(here.Delete(IO::Name("none")), IO::EntryNotFound);
    EXPECT_EQ(listing(), (std::vector<std::string>{"full"}));
}

TEST_F(IoFolder, SpecialLocationLiesUnderTheHostHome) {
    // The folder "home" is never created, yet the lookup succeeds: it builds a location and does
    // not ask whether it exists.
    IO::set_host_home((root / "home").string());
    IO::Location settings;
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &settings), NoError);
    EXPECT_EQ(settings, at("home/Settings"));
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::SpecialFolderID(3), &settings), ErrParam);

    // An empty home means that there is none. The lookup then fails and does not return a Settings
    // folder relative to nothing.
    IO::set_host_home("");
    EXPECT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &settings),
              IO::EntryNotFound);

    ::setenv("VELMORAN_HOST_HOME", (root / "from-environment").c_str(), 1);
    // Drops the empty home set above, after which the home comes from the environment variable
    // just set. The variable is removed again at the end, so later tests do not pick it up.
    IO::reset_host_home();
    EXPECT_EQ(IO::host_home(), (root / "from-environment").string());
    ASSERT_EQ(IO::fileSystem.GetSpecialLocation(IO::FileSystem::UserSettingsFolder, &settings), NoError);
    EXPECT_EQ(settings, at("from-environment/Settings"));
    ::unsetenv("VELMORAN_HOST_HOME");
}

TEST_F(IoFolder, FolderTreesAreMadeDownFromTheTop) {
    EXPECT_EQ(IO::fileSystem.CreateFolder(at("a/b")), IO::EntryNotFound) << "the parent is missing";
    // Makes a, a/b and a/b/c in turn, where CreateFolder makes one level and needs the parent to
    // exist.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("a/b/c")), NoError);
    EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
    // For a tree, an existing folder counts as success, so the call can be repeated; CreateFolder
    // reports the same folder as EntryExists.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("a/b/c")), NoError) << "already there";
    EXPECT_EQ(IO::fileSystem.CreateFolder(at("a/b/c")), IO::EntryExists);
    put("a/file", "");
    // A file in the middle of the path stops the descent; it is not replaced by a folder.
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(at("a/file/d")), IO::WrongEntryType);
    EXPECT_EQ(IO::fileSystem.CreateFolderTree(IO::Location()), IO::EntryNotFound);
}

} // namespace
