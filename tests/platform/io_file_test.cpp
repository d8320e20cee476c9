/*
 * Runs IO::File against real files in a scratch folder and compares the returned error codes, the
 * reported counts and positions, and the bytes left on disk. The fixture makes the folder before a
 * test and gives it up afterwards. Test files are written and read back through standard streams,
 * so a fault in IO::File cannot hide itself by reading what it wrote wrongly. Write failures are
 * injected through a countdown that belongs to no file object, so a test that sets it has to
 * switch it off again with -1.
 */
#include "platform/io/io_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/io/io_errors.h"
#include "platform/io/io_folder.h"

#include "tests/support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

class IoFile : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("io_file");
        root = scratch->path();
    }
    void TearDown() override {
        // Runs even when an ASSERT left the test early, so a countdown still armed there cannot
        // make writes fail in the next test.
        IO::SetWriteFailureCountdown(-1);
        scratch.reset();
    }
    IO::Location at(const std::string& name) const { return IO::Location((root / name).string().c_str()); }
    // The stream is a temporary that is closed at the end of the statement, so the bytes are on
    // disk before an IO::File looks at them. An existing file is replaced.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    // A file that cannot be opened reads as an empty string, so this does not tell a missing file
    // from an empty one.
    std::string content(const std::string& name) const {
        std::ifstream in(root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Optional so that the folder is made in SetUp and dropped in TearDown, not with the fixture
    // object.
    std::optional<test_support::temporary_folder> scratch;
    fs::path root;
};

TEST_F(IoFile, StatusTellsWhatIsThere) {
    put("present", "x");
    fs::create_directory(root / "folder");
    EXPECT_EQ(IO::File(at("present")).GetStatus(), NoError);
    EXPECT_EQ(IO::File(at("missing")).GetStatus(), IO::EntryNotFound);
    EXPECT_EQ(IO::File(at("folder")).GetStatus(), IO::WrongEntryType);
    EXPECT_EQ(IO::File(IO::Location()).GetStatus(), IO::EntryNotFound) << "the empty location";
    // The backslashes separate names inside a location, so this asks for an entry two missing
    // folders down. It gives the same answer as a missing entry in an existing folder.
    EXPECT_EQ(IO::File(at("no\\such\\folder")).GetStatus(), IO::EntryNotFound);

    // Create makes the file in the constructor; no Open is needed for it to appear on disk with
    // length 0.
    IO::File made(at("made"), IO::File::Create);
    EXPECT_EQ(made.GetStatus(), NoError);
    EXPECT_TRUE(fs::is_regular_file(root / "made"));
    EXPECT_EQ(fs::file_size(root / "made"), 0u);
}

TEST_F(IoFile, OpenModesAllowReadingAndWritingAsNamed) {
    struct row {
        IO::File::OpenMode mode;
        bool reads;
        bool writes;
        const char* after_writing_z; // content after writing "Z" right after opening
    };
    const row rows[] = {
        {IO::File::ReadMode, true, false, "abc"},     {IO::File::WriteMode, false, true, "Zbc"},
        {IO::File::WriteEmptyMode, false, true, "Z"}, {IO::File::ReadWriteMode, true, true, "Zbc"},
        {IO::File::AppendMode, false, true, "abcZ"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(int(r.mode));
        // Restores the same three bytes for each row, because the write of the row before has
        // changed the file.
        put("f", "abc");
        IO::File file(at("f"));
        ASSERT_EQ(file.Open(r.mode), NoError);
        // The refused second Open leaves the first one in force: the reads and writes below still
        // work.
        EXPECT_EQ(file.Open(r.mode), IO::AlreadyOpen);
        char byte = 0;
        if (r.reads) {
            EXPECT_EQ(file.ReadBin(&byte, 1), NoError);
            EXPECT_EQ(byte, 'a');
            // The read moved the position to 1. Without going back, ReadWriteMode would leave
            // "aZc" and not the expected "Zbc".
            ASSERT_EQ(file.Seek(IO::File::FromStart, 0), NoError);
        } else {
            // An open file answers an operation its mode does not allow with the same code as a
            // closed file.
            EXPECT_EQ(file.ReadBin(&byte, 1), IO::NotOpen);
        }
        EXPECT_EQ(file.WriteBin("Z", 1), r.writes ? NoError : IO::NotOpen);
        EXPECT_EQ(file.Close(), NoError);
        EXPECT_EQ(file.Close(), IO::NotOpen);
        // Compared after Close, so that buffered bytes have reached the file. From "abc",
        // WriteMode overwrites in place and keeps the tail, WriteEmptyMode drops it, and
        // AppendMode adds at the end.
        EXPECT_EQ(content("f"), r.after_writing_z);
    }
    IO::File file(at("f"));
    EXPECT_EQ(file.Open(IO::File::OpenMode(7)), ErrParam);
    EXPECT_EQ(IO::File(at("missing")).Open(IO::File::ReadMode), IO::EntryNotFound);
}

TEST_F(IoFile, ReadsTellHowMuchWasThere) {
    put("f", "abcde");
    IO::File file(at("f"));
    ASSERT_EQ(file.Open(IO::File::ReadMode), NoError);
    char buffer[8] = {};
    // Starts at a value no read here can give, so the checks show that the call set it.
    UInt32 read = 99;
    EXPECT_EQ(file.ReadBin(buffer, 3, &read), NoError);
    EXPECT_EQ(read, 3u);
    // The first read took 3 of the 5 bytes, so a request for 8 finds 2. They land at the start of
    // the buffer, over the earlier "ab".
    EXPECT_EQ(file.ReadBin(buffer, 8, &read), IO::PartialRead);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(buffer, 2), "de");
    // With nothing left the code changes from PartialRead to EndOfFile, and the count is set to 0
    // and not left at 2.
    EXPECT_EQ(file.ReadBin(buffer, 1, &read), IO::EndOfFile);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(UInt32(IO::PartialRead) & 0xFFFF, 0x0100u) << "the end class shares the low bits of not-found";
}

TEST_F(IoFile, LengthPositionAndTruncation) {
    put("f", "0123456789");
    IO::File file(at("f"));
    UInt32 length = 0;
    EXPECT_EQ(file.GetDataLength(&length), NoError) << "closed: the entry's length";
    EXPECT_EQ(length, 10u);
    ASSERT_EQ(file.Open(IO::File::ReadWriteMode), NoError);
    // Offsets from the end are negative to go back: 10 - 3 = 7.
    EXPECT_EQ(file.Seek(IO::File::FromEnd, -3), NoError);
    UInt64 position = 0;
    EXPECT_EQ(file.GetPosition(&position), NoError);
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(file.Seek(IO::File::FromStart, -1), ErrParam);
    EXPECT_EQ(file.Seek(IO::File::SeekOrigin(9), 0), ErrParam);
    // The last successful seek went to 7, so this cuts the file to 4 bytes while the position lies
    // beyond the new end.
    EXPECT_EQ(file.SetDataLength(4), NoError);
    EXPECT_EQ(file.GetDataLength(&length), NoError);
    EXPECT_EQ(length, 4u);
    file.Close();
    EXPECT_EQ(content("f"), "0123");
    EXPECT_EQ(file.SetDataLength(0), IO::NotOpen);
}

// The first File object is gone before the second is made, so the values read back must be kept
// with the file on disk. Neither object is ever opened.
TEST_F(IoFile, TypeInfoStaysWithTheFile) {
    put("f", "");
    {
        IO::File file(at("f"));
        // Start at 1 because a file without type info reports 0 for both, which untouched
        // variables would otherwise pass as.
        UInt32 type = 1, creator = 1;
        EXPECT_EQ(file.GetTypeInfo(&type, &creator), NoError);
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(creator, 0u);
        EXPECT_EQ(file.SetTypeInfo(0x786D6C, 0x20584D4C), NoError);
    }
    IO::File again(at("f"));
    UInt32 type = 0, creator = 0;
    EXPECT_EQ(again.GetTypeInfo(&type, &creator), NoError);
    EXPECT_EQ(type, 0x786D6Cu);
    EXPECT_EQ(creator, 0x20584D4Cu);
    EXPECT_EQ(IO::File(at("missing")).SetTypeInfo(1, 1), IO::EntryNotFound);
}

TEST_F(IoFile, InjectedWriteFailureWritesHalfAndFails) {
    put("f", "");
    IO::File file(at("f"));
    ASSERT_EQ(file.Open(IO::File::WriteMode), NoError);
    // A countdown of 1 lets one write through and fails those after it until it is reset.
    IO::SetWriteFailureCountdown(1);
    EXPECT_EQ(file.WriteBin("ab", 2), NoError) << "the first write passes";
    UInt32 written = 0;
    // A failing write still puts down half its bytes and reports them: 2 of 4, so "cd" follows
    // "ab". The one-byte write after it leaves nothing, since half of 1 rounds down to 0.
    EXPECT_EQ(file.WriteBin("cdef", 4, &written), IO::IOFailed);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(file.WriteBin("g", 1), IO::IOFailed) << "and every later one";
    IO::SetWriteFailureCountdown(-1);
    // The file stays open and usable after failures; writing goes on behind the bytes that did
    // arrive, giving "abcdh".
    EXPECT_EQ(file.WriteBin("h", 1), NoError);
    file.Close();
    EXPECT_EQ(content("f"), "abcdh");
}

} // namespace
