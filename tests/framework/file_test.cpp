/*
 * Runs Archi_file against real files in a temporary folder set up for each test. The tests prepare
 * and inspect the disk through the standard library, so the class never has to vouch for its own
 * results. Failures are forced with a write countdown in IO that is not tied to one file: a test
 * sets it to 0 just before the call that must fail and back to -1 right after it. What matters
 * then is not only the false result but also the state left behind: the old content, the folder's
 * listing and whether the object is still open.
 */
#include "framework/file.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/io_file.h"
#include "platform/io/io_location.h"

#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;
using Archi_frame::Archi_file;

namespace {

using names = std::vector<std::string>;

class file_test : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("archi_file");
        root = scratch->path();
    }
    void TearDown() override {
        // A fatal assertion can leave a test before it has switched the countdown off, and the
        // setting would then make writes fail in the tests that follow.
        IO::SetWriteFailureCountdown(-1);
        scratch.reset();
    }
    // The module's path text ("\"-separated) of an entry below the test folder.
    std::string path(const std::string& relative = "") const {
        // The empty name is handled apart because joining an empty path to the root would add a
        // separator at its end.
        std::string text = (relative.empty() ? root : root / relative).string();
        std::replace(text.begin(), text.end(), '/', '\\');
        return text;
    }
    void put(const std::string& name, const std::string& bytes) const {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // before the next call looks at it. Binary mode keeps CR and LF as given.
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::string content(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    names listing() const {
        names all;
        for (const auto& entry : fs::directory_iterator(root))
            all.push_back(entry.path().filename().string());
        // A directory iterator promises no order, so the names are sorted to be comparable with a
        // fixed list.
        std::sort(all.begin(), all.end());
        return all;
    }
    // Optional so that the folder is made in SetUp and given up in TearDown, not together with the
    // fixture object.
    std::optional<test_support::temporary_folder> scratch;
    fs::path root;
};

TEST_F(file_test, an_object_without_location_fails_everything) {
    // Two ways to have no location: the default constructor and the one taking two numbers and a
    // name.
    const Archi_file files[] = {Archi_file(), Archi_file(Int16(1), Int32(2), "name")};
    for (const Archi_file& original : files) {
        Archi_file none(original);
        std::string name = "kept";
        EXPECT_EQ(none.path(), "");
        EXPECT_FALSE(none.name(name));
        // A failed call leaves the caller's string untouched.
        EXPECT_EQ(name, "kept");
        EXPECT_EQ(none.entry_type(), -1);
        EXPECT_FALSE(none.open(3));
        EXPECT_FALSE(none.create(0, ".xml", 3));
        EXPECT_TRUE(none.contents(false, "xml").empty());
        EXPECT_EQ(none.parent().host_location(), nullptr);
        EXPECT_FALSE(none.write_text("x"));
        // Closing an object that has nothing open counts as success.
        EXPECT_TRUE(none.close());
    }
}

TEST_F(file_test, names_paths_and_kinds) {
    fs::create_directory(root / "data");
    put("data/a.b.xml", "");
    Archi_file file(path("data/a.b.xml"));
    std::string name;
    ASSERT_TRUE(file.name(name));
    EXPECT_EQ(name, "a.b.xml");
    Archi_frame::wide_string wide;
    ASSERT_TRUE(file.wide_name(wide));
    EXPECT_EQ(wide, u"a.b.xml");
    EXPECT_EQ(file.name_without_extension(), "a") << "up to the first dot";
    EXPECT_EQ(file.path(), path("data/a.b.xml"));
    EXPECT_TRUE(file.is_file());
    EXPECT_EQ(file.parent_path(), path("data"));
    EXPECT_TRUE(file.parent().is_folder());

    std::string with_separator;
    ASSERT_TRUE(file.parent().path_with_separator(with_separator));
    EXPECT_EQ(with_separator, path("data") + "\\");
    ASSERT_TRUE(file.path_with_separator(with_separator));
    EXPECT_EQ(with_separator, path("data/a.b.xml")) << "a file gets no separator";

    EXPECT_EQ(Archi_file(path("missing")).entry_type(), -1);
    // The extension is added only when the last argument is false: "data\a.b" then becomes
    // "data\a.b.xml", and with true it stays as it is.
    EXPECT_EQ(Archi_file(path(), "data\\a.b", ".xml", false).path(), path("data/a.b.xml"));
    EXPECT_EQ(Archi_file(path(), "data\\a.b", ".xml", true).path(), path("data/a.b"));
    EXPECT_EQ(Archi_file(Archi_frame::wide_string(u"\\tmp\\x")).path(), "\\tmp\\x");
}

TEST_F(file_test, exists_is_false_only_when_nothing_is_there) {
    put("f", "");
    fs::create_directory(root / "d");
    EXPECT_TRUE(Archi_file::exists(path("f")));
    EXPECT_TRUE(Archi_file::exists(path("d"))) << "a folder is not 'not found'";
    EXPECT_FALSE(Archi_file::exists(path("none")));
    EXPECT_FALSE(Archi_file::exists(""));
}

TEST_F(file_test, opening_keeps_a_file_open_in_the_same_mode_and_reopens_for_another) {
    put("f", "abc");
    fs::create_directory(root / "d");
    Archi_file file(path("f"));
    ASSERT_TRUE(file.open(3));
    ASSERT_TRUE(file.open(3));
    EXPECT_TRUE(file.is_open());
    // The file is already open in mode 3. Had the old opening been kept, the write below would
    // succeed.
    ASSERT_TRUE(file.open(0));
    EXPECT_FALSE(file.write_text("xyz")) << "mode 0 does not write";
    EXPECT_EQ(content("f"), "abc");
    EXPECT_TRUE(file.close());
    EXPECT_FALSE(file.is_open());
    EXPECT_FALSE(Archi_file(path("d")).open(3));
    Archi_file missing(path("missing"));
    EXPECT_FALSE(missing.open(3));
    EXPECT_FALSE(missing.is_open()) << "a failed opening leaves no file object";

    Archi_file copy(file);
    EXPECT_FALSE(copy.is_open()) << "a copy starts closed";
    EXPECT_EQ(copy.path(), file.path());
}

TEST_F(file_test, create_makes_the_file_and_sets_its_type) {
    Archi_file file(path("new.xml"));
    ASSERT_TRUE(file.create(0x20584D4C, ".xml", 3));
    EXPECT_TRUE(fs::is_regular_file(root / "new.xml"));
    UInt32 type = 0, creator = 0;
    ASSERT_TRUE(file.get_type_info(type, creator));
    // The type is packed from the extension (78 6D 6C for x, m, l), and the creator is the first
    // argument of create.
    EXPECT_EQ(type, 0x00786D6Cu);
    EXPECT_EQ(creator, 0x20584D4Cu);
    // Starts at 99 so that a call which succeeds without setting the size would show.
    UInt32 size = 99;
    ASSERT_TRUE(file.get_size(size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(Archi_file(path("no/folder/x.xml")).create(0, ".xml", 3));
    EXPECT_FALSE(Archi_file(path("bad_mode.xml")).create(0, ".xml", 99));
    EXPECT_FALSE(fs::exists(root / "bad_mode.xml")) << "a file that could not be opened is not left behind";
}

// The characters after the first dot are packed one byte each, the last one lowest, so "a.b.c"
// gives the bytes of "b.c". Without a dot, or with nothing after it, the code is 0. Only four
// bytes fit: ".abcdef" leaves b, c, d and e. The byte E9 fills the places above it with FF, as
// widening a signed char does.
TEST_F(file_test, extension_type_codes) {
    struct row {
        const char* extension;
        UInt32 code;
    };
    const row rows[] = {
        {".xml", 0x00786D6C},  {"xml", 0}, {"", 0}, {".", 0}, {".abcdef", 0x62636465}, {"a.b.c", 0x00622E63},
        {".\xE9", 0xFFFFFFE9},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.extension);
        EXPECT_EQ(Archi_file::extension_type_code(r.extension), r.code);
    }
}

TEST_F(file_test, listing_files_by_extension_and_subfolders) {
    // The entries cover a name with two dots, an extension in capitals, a different one, a name
    // that is nothing but an extension, and a folder that looks like an XML file. Only the last
    // extension is taken off, so "a.b.xml" is listed as "a.b", unlike name_without_extension,
    // which stops at the first dot.
    put("a.b.xml", "");
    put("C.XML", "");
    put("d.txt", "");
    put(".xml", "");
    fs::create_directory(root / "data");
    fs::create_directory(root / "more.xml");
    Archi_file folder(path());
    // In listing order (by name); ".xml" has only its extension.
    EXPECT_EQ(folder.contents(false, "xml"), (names{"", "C", "a.b"}));
    EXPECT_EQ(folder.contents(false, ".XML"), (names{"", "C", "a.b"}));
    // Folders keep their full names, and the extension argument has no effect on them.
    EXPECT_EQ(folder.contents(true, "ignored"), (names{"data", "more.xml"}));
    EXPECT_TRUE(Archi_file(path("missing")).contents(true, "").empty());

    EXPECT_EQ(folder.subfolder("data").path(), path("data"));
    EXPECT_EQ(folder.subfolder("Data").host_location(), nullptr) << "case counts";
    EXPECT_EQ(folder.subfolder("missing").host_location(), nullptr);
    EXPECT_EQ(Archi_file(path("d.txt")).subfolder("data").host_location(), nullptr);
}

TEST_F(file_test, write_text_replaces_the_whole_content) {
    put("f", "old content that is long");
    Archi_file file(path("f"));
    EXPECT_TRUE(file.write_text(""));
    EXPECT_EQ(content("f"), "old content that is long") << "an empty text changes nothing";
    EXPECT_FALSE(file.is_open()) << "not even opened";
    // The length of 8 counts the NUL in the middle; built from the literal alone, the string would
    // end after "new".
    ASSERT_TRUE(file.write_text(std::string("new\0text", 8)));
    EXPECT_EQ(content("f"), std::string("new\0text", 8));
    ASSERT_TRUE(file.write_text("again"));
    EXPECT_EQ(content("f"), "again") << "the object writes on after a replacement";
    file.close();
    EXPECT_EQ(listing(), (names{"f"})) << "no scratch files left";
}

TEST_F(file_test, a_failed_write_leaves_the_old_file_in_place) {
    put("f", "precious");
    Archi_file file(path("f"));
    // Opened beforehand so that the failure meets an object already in use, which must still be
    // able to write afterwards.
    ASSERT_TRUE(file.open(3));
    IO::SetWriteFailureCountdown(0);
    EXPECT_FALSE(file.write_text("replacement text"));
    IO::SetWriteFailureCountdown(-1);
    EXPECT_EQ(content("f"), "precious");
    EXPECT_EQ(listing(), (names{"f"})) << "the half-written copy is gone";
    EXPECT_TRUE(file.write_text("after")) << "and the object still works";
    EXPECT_EQ(content("f"), "after");
}

TEST_F(file_test, write_bytes_takes_the_block_size_for_a_zero_count) {
    put("f", "");
    GSPtr block = BMAllocatePtr(4, 0, 0);
    std::copy_n("wxyz", 4, block);
    Archi_file file(path("f"));
    EXPECT_TRUE(file.write_bytes(block, 0));
    // Read through a second stream while the object has not been closed, so the bytes must have
    // reached the file by the time write_bytes returns.
    EXPECT_EQ(content("f"), "wxyz");
    // A count of 0 stands for the block's own size, 4 above; a null pointer has no block to ask
    // and is refused.
    EXPECT_FALSE(file.write_bytes(nullptr, 0));
    BMKillPtr(&block);
}

TEST_F(file_test, read_line_ends_at_each_cr_and_lf) {
    put("f", "a\r\nb");
    Archi_file file(path("f"));
    EXPECT_EQ(file.read_line(), "a");
    // CR ends "a", and the LF right behind it ends a line of its own, which is empty. A CR LF pair
    // therefore reads as two line ends.
    EXPECT_EQ(file.read_line(), "");
    EXPECT_EQ(file.read_line(), "b");
    // The end of the file gives an empty string as well, so the result alone does not tell it from
    // an empty line.
    EXPECT_EQ(file.read_line(), "");
    put("empty", "");
    EXPECT_EQ(Archi_file(path("empty")).read_line(), "");
}

TEST_F(file_test, read_bytes_fills_the_handle_and_refuses_a_small_one) {
    put("f", "0123456789");
    Archi_file file(path("f"));
    GSHandle handle = BMAllocateHandle(4, ALLOCATE_CLEAR, 0);
    ASSERT_TRUE(file.read_bytes(handle, 4));
    // The handle's bytes have no terminator, so the length is passed along.
    EXPECT_EQ(std::string(*handle, 4), "0123");
    EXPECT_FALSE(file.read_bytes(handle, 5)) << "more than the handle holds";
    EXPECT_FALSE(file.read_bytes(nullptr, 1));
    // Continues with "4567": the two refused calls before it did not move the reading position.
    ASSERT_TRUE(file.read_bytes(handle, 4));
    EXPECT_EQ(std::string(*handle, 4), "4567");
    // Only two bytes are left, yet asking for four succeeds. The result does not say how many
    // arrived, and the rest of the handle must not be taken as file content.
    EXPECT_TRUE(file.read_bytes(handle, 4)) << "what is left before the end";
    EXPECT_EQ(std::string(*handle, 2), "89");
    EXPECT_FALSE(file.read_bytes(handle, 4)) << "nothing left";
    ASSERT_TRUE(file.open(1));
    EXPECT_FALSE(file.read_bytes(handle, 1)) << "mode 1 does not read";
    BMKillHandle(&handle);
}

TEST_F(file_test, append_text_adds_whole_or_nothing_and_closes) {
    put("f", "start");
    Archi_file file(path("f"));
    EXPECT_TRUE(file.append_text("+more"));
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(content("f"), "start+more");

    IO::SetWriteFailureCountdown(0);
    EXPECT_FALSE(file.append_text("+lost part"));
    IO::SetWriteFailureCountdown(-1);
    EXPECT_FALSE(file.is_open()) << "closed after a failed write too";
    EXPECT_EQ(content("f"), "start+more") << "no part of the failed text stays";

    // append_text works with the mode the file is already open in and does not reopen it for
    // writing; it closes the file all the same.
    ASSERT_TRUE(file.open(0));
    EXPECT_FALSE(file.append_text("x")) << "mode 0 does not write";
    EXPECT_FALSE(file.is_open());
    // Appending needs an existing file.
    EXPECT_FALSE(Archi_file(path("missing")).append_text("x"));
}

TEST_F(file_test, copy_to_a_new_name_and_over_an_old_file) {
    put("source", "new content");
    put("old", "old content");
    fs::create_directory(root / "folder");
    Archi_file source(path("source"));
    EXPECT_TRUE(source.copy_to(Archi_file(path("fresh"))));
    EXPECT_EQ(content("fresh"), "new content");
    EXPECT_TRUE(source.copy_to(Archi_file(path("old"))));
    EXPECT_EQ(content("old"), "new content");
    EXPECT_FALSE(source.copy_to(Archi_file(path("folder")))) << "a folder is not replaced";
    EXPECT_FALSE(Archi_file(path("folder")).copy_to(Archi_file(path("x")))) << "a folder is not copied";
    EXPECT_FALSE(source.copy_to(Archi_file(path("no/such/x"))));
    EXPECT_FALSE(source.copy_to(Archi_file()));
    // The complete listing also shows that the refused copies left neither an "x" nor a partial
    // file.
    EXPECT_EQ(listing(), (names{"folder", "fresh", "old", "source"}));
}

TEST_F(file_test, a_failed_copy_leaves_the_destination_as_it_was) {
    put("source", "new content");
    put("destination", "keep me");
    IO::SetWriteFailureCountdown(0);
    EXPECT_FALSE(Archi_file(path("source")).copy_to(Archi_file(path("destination"))));
    IO::SetWriteFailureCountdown(-1);
    EXPECT_EQ(content("destination"), "keep me");
    EXPECT_EQ(listing(), (names{"destination", "source"}));
}

TEST_F(file_test, folders_are_made_one_or_a_tree_at_a_time) {
    // create_folder makes the last level only and fails while "a" is missing. The tree version
    // makes "a" and then "b", after which "a\c" needs just one level and succeeds.
    EXPECT_FALSE(Archi_file::create_folder(IO::Location(path("a\\b").c_str())));
    EXPECT_TRUE(Archi_file::create_folder_tree(IO::Location(path("a\\b").c_str())));
    EXPECT_TRUE(Archi_file(path("a\\b")).is_folder());
    EXPECT_TRUE(Archi_file::create_folder(IO::Location(path("a\\c").c_str())));
    EXPECT_FALSE(Archi_file::create_folder(IO::Location(path("a\\c").c_str()))) << "already there";
}

} // namespace
