// Damaged module and extension files are refused with their cause before the loader maps them.
#include "host/loader/shared_object_check.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include "host/gdl/gdl_interpreter.h"
#include "host/loader/module_loader.h"

#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A sound shared object to damage: the host library these tests run on.
std::string host_library() {
    // Asks the dynamic linker which loaded file contains this function. If that fails the path is
    // empty, content then reads nothing, and the size check in SetUp stops the test.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&host::check_shared_object), &info) == 0) return {};
    return info.dli_fname;
}

std::string content(const std::string& file) {
    // Binary mode and stream buffer iterators keep every byte, blanks included. A file that cannot
    // be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the header out instead of casting the pointer, so the offset needs no alignment. The
// caller must make sure that a whole header lies behind the offset.
template <typename Header> Header header_of(const std::string& bytes, std::size_t offset = 0) {
    Header header;
    std::memcpy(&header, bytes.data() + offset, sizeof header);
    return header;
}

// Overwrites in place and never lengthens the string, so the header must fit behind the offset.
template <typename Header> void put(std::string& bytes, const Header& header, std::size_t offset = 0) {
    std::memcpy(bytes.data() + offset, &header, sizeof header);
}

// The file offset of the program header of the first loadable segment after the first.
std::size_t second_load_segment(const std::string& bytes) {
    const auto file = header_of<Elf64_Ehdr>(bytes);
    bool first = true;
    for (std::size_t i = 0; i < file.e_phnum; ++i) {
        // Program headers lie one after another from e_phoff. With 56 bytes each and a table at
        // 64, the header with index 2 is at 64 + 2 * 56 = 176.
        const std::size_t at = file.e_phoff + i * sizeof(Elf64_Phdr);
        if (header_of<Elf64_Phdr>(bytes, at).p_type != PT_LOAD) continue;
        if (!first) return at;
        first = false;
    }
    // No program header can lie at 0, where the ELF header is, so 0 means that there is no second
    // loadable segment.
    return 0;
}

// Where the last loadable segment ends in the file.
std::size_t loaded_end(const std::string& bytes) {
    const auto file = header_of<Elf64_Ehdr>(bytes);
    std::size_t end = 0;
    for (std::size_t i = 0; i < file.e_phnum; ++i) {
        const auto segment = header_of<Elf64_Phdr>(bytes, file.e_phoff + i * sizeof(Elf64_Phdr));
        // Uses the size in the file, not in memory: a segment's zero-filled tail takes up no bytes
        // of the file.
        if (segment.p_type == PT_LOAD) end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

// Each test gets a fresh folder and the bytes of a sound library, from which the damaged files are
// made.
class shared_object_check_test : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("velmoran_elf");
        folder = scratch->path();
        sound = content(host_library());
        // A failure here keeps the test body from running, which reads headers out of these bytes
        // and cuts them at fixed lengths.
        ASSERT_GT(sound.size(), 4096u);
    }
    void TearDown() override { scratch.reset(); }

    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Optional because the folder is made in SetUp and given up in TearDown, not with the fixture
    // object.
    std::optional<test_support::temporary_folder> scratch;
    fs::path folder;
    std::string sound;
};

TEST_F(shared_object_check_test, damaged_files_are_refused_with_their_cause) {
    struct row {
        const char* name;
        // Takes the bytes by value, so each row damages its own copy and sound stays whole. The
        // lambdas capture nothing, which lets them convert to this plain function pointer.
        std::string (*damage)(std::string bytes);
        const char* reason;
    };
    const row rows[] = {
        {"empty", [](std::string) { return std::string(); },
         "the file is too short for an ELF header (0 bytes)"},
        {"a text", [](std::string) { return std::string(100, 'x'); }, "no ELF file"},
        {"cut inside the header", [](std::string b) { return b.substr(0, 40); },
         "the file is too short for an ELF header (40 bytes)"},
        {"cut after the header", [](std::string b) { return b.substr(0, sizeof(Elf64_Ehdr)); },
         "the file is cut short or damaged: its program headers end past its 64 bytes"},
        {"cut inside its segments",
         [](std::string b) {
             // With the section header table struck out, the cut can only be reported as a segment
             // that ends past the file. Half of the loaded length surely cuts into the last of
             // them.
             auto file = header_of<Elf64_Ehdr>(b);
             file.e_shoff = 0; // no section headers, as a stripped file may have
             file.e_shnum = 0;
             put(b, file);
             return b.substr(0, loaded_end(b) / 2);
         },
         "loadable segment"},
        {"section headers cut off", [](std::string b) { return b.substr(0, b.size() - 100); },
         "the file is cut short or damaged: its section headers end past its"},
        {"a segment placed past the end",
         [](std::string b) {
             const std::size_t at = second_load_segment(b);
             auto segment = header_of<Elf64_Phdr>(b, at);
             // The segment now starts exactly where the file ends, so even its first byte is
             // missing.
             segment.p_offset = b.size();
             put(b, segment, at);
             return b;
         },
         "the file is cut short or damaged: loadable segment"},
        {"a segment offset that wraps around",
         [](std::string b) {
             const std::size_t at = second_load_segment(b);
             auto segment = header_of<Elf64_Phdr>(b, at);
             // This is 0xFFFFFFFFFFFFFFF7. Adding a segment size of 0x1000 wraps around to 0xFF7,
             // an end that seems to lie well inside the file, so a check that only compares the
             // sum would let it through.
             segment.p_offset = ~Elf64_Off(0) - 8;
             put(b, segment, at);
             return b;
         },
         "loadable segment"},
        {"no shared object",
         [](std::string b) {
             auto file = header_of<Elf64_Ehdr>(b);
             file.e_type = ET_REL;
             put(b, file);
             return b;
         },
         "no shared object (ELF type 1)"},
        {"another class",
         [](std::string b) {
             // The class is a single byte of the identification at the start of the file, so no
             // header needs to be rewritten.
             b[EI_CLASS] = ELFCLASS32;
             return b;
         },
         "an ELF file of another class or byte order than this host's"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Every row writes to the same path, and opening the stream empties the file left by the
        // row before.
        const std::string path = write("Velmoran Revisions.apx", r.damage(sound));
        std::string reason;
        EXPECT_FALSE(host::check_shared_object(path, reason));
        EXPECT_NE(reason.find(r.reason), std::string::npos) << reason;

        std::string error;
        EXPECT_EQ(host::loaded_module::load(path, error), nullptr);
        // Both loaders must pass on the checker's reason word for word behind their own prefix,
        // which ties them to the check instead of to the dynamic loader's message.
        EXPECT_EQ(error, "cannot load module '" + path + "': " + reason);
        EXPECT_EQ(host::gdl_interpreter::load(path, error), nullptr);
        EXPECT_EQ(error, "cannot load GDL extension '" + path + "': " + reason);
    }
}

// The unchanged copy shows that the refusals in the other test come from the damage and not from
// copying the library.
TEST_F(shared_object_check_test, a_sound_file_passes_and_other_entries_are_named) {
    std::string reason;
    EXPECT_TRUE(host::check_shared_object(write("sound.so", sound), reason)) << reason;
    EXPECT_FALSE(host::check_shared_object(folder.string(), reason));
    EXPECT_EQ(reason, "is a folder");
    EXPECT_FALSE(host::check_shared_object((folder / "none.so").string(), reason));
    EXPECT_EQ(reason, "No such file or directory");
}

} // namespace
