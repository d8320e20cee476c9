// Arbitrary bytes as a module file the host is asked to load, written to a scratch folder and checked as
// the loader checks it before it maps the file. A refusal gives its reason; a file that passes holds,
// by a count of its own here, its ELF header, its program and section header tables and every loadable
// or dynamic segment inside its bytes. The file is never mapped or loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include "host/loader/shared_object_check.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::string scratch_folder;
std::string module_path;

void remove_scratch() {
    std::error_code ignored;
    if (!scratch_folder.empty()) std::filesystem::remove_all(scratch_folder, ignored);
}

bool write_file(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(module_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
    return done == size;
}

// Whether [offset, offset + count * entry) lies inside `size` bytes, counted without overflow.
bool inside(unsigned __int128 offset, unsigned __int128 count, unsigned __int128 entry, std::size_t size) {
    return offset + count * entry <= size;
}

template <typename T> T read_at(const std::uint8_t* data, std::size_t offset) {
    T value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmoran-fuzz-XXXXXX").string();
    check(::mkdtemp(pattern.data()) != nullptr);
    scratch_folder = pattern;
    module_path = scratch_folder + "/module.so";
    std::atexit(remove_scratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check(write_file(data, size));
    std::string reason;
    if (!host::check_shared_object(module_path, reason)) {
        check(!reason.empty());
        return 0;
    }
    check(reason.empty());

    using header_type = Elf64_Ehdr;
    using program_type = Elf64_Phdr;
    static_assert(sizeof(void*) == 8, "the check of this target counts for 64-bit files");
    check(size >= sizeof(header_type));
    const auto header = read_at<header_type>(data, 0);
    check(std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0);
    check(header.e_ident[EI_CLASS] == ELFCLASS64);
    check(header.e_type == ET_DYN);
    check(header.e_phnum > 0 && header.e_phentsize == sizeof(program_type));
    check(inside(header.e_phoff, header.e_phnum, sizeof(program_type), size));
    if (header.e_shoff != 0 && header.e_shnum != 0)
        check(inside(header.e_shoff, header.e_shnum, header.e_shentsize, size));
    for (std::size_t i = 0; i < header.e_phnum; ++i) {
        const auto segment = read_at<program_type>(data, header.e_phoff + i * sizeof(program_type));
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
        check(inside(segment.p_offset, segment.p_filesz, 1, size));
        if (segment.p_type == PT_LOAD) check(segment.p_filesz <= segment.p_memsz);
    }
    return 0;
}
