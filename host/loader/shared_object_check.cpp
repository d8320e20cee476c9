/*
 * Judges a file by reading its ELF header and program headers with plain reads, so nothing is
 * mapped while the answer is still open. The checks run from coarse to fine and lean on each
 * other: the size from fstat bounds the tables and segments examined later, and the class and byte
 * order must match before the header's other fields mean anything. The first check that fails
 * writes its reason and ends the run.
 */
#include "host/loader/shared_object_check.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// This program's own kind of ELF file: only such a module can be loaded into it.
#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
using file_header = Elf64_Ehdr;
using program_header = Elf64_Phdr;
using section_header = Elf64_Shdr;
constexpr unsigned char own_class = ELFCLASS64;
#else
using file_header = Elf32_Ehdr;
using program_header = Elf32_Phdr;
using section_header = Elf32_Shdr;
constexpr unsigned char own_class = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char own_byte_order = ELFDATA2LSB;
#else
constexpr unsigned char own_byte_order = ELFDATA2MSB;
#endif

// Closes the file on every way out of the check. A failed open leaves -1 here, and then there is
// nothing to close.
struct descriptor {
    int fd = -1;
    ~descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Fills the whole buffer or fails. pread may deliver fewer bytes than asked for, so the loop goes
// on behind what has arrived; a result of 0, the end of the file, counts as failure.
bool read_at(int fd, void* into, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, off_t(offset + done));
        // A signal interrupted the call before any data came; the same range is asked for again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Whether `count` entries of `entry` bytes from `offset` end inside a file of `size` bytes.
bool inside(std::uint64_t offset, std::uint64_t count, std::uint64_t entry, std::uint64_t size) {
    // Has to come first: the unsigned size - offset below would wrap to a huge number for an
    // offset past the end.
    if (offset > size) return false;
    // Dividing the room left, rather than multiplying count by entry, cannot overflow on wild
    // header values. With size 1000, offset 64 and entry 56, 936 / 56 allows 16 entries and
    // refuses 17.
    return entry == 0 || count <= (size - offset) / entry;
}

std::string bytes(std::uint64_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

bool check_shared_object(const std::string& path, std::string& reason) {
    descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        reason = "is a folder";
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = "is no regular file";
        return false;
    }
    const std::uint64_t size = std::uint64_t(status.st_size);
    file_header header{};
    if (size < sizeof header || !read_at(file.fd, &header, sizeof header, 0)) {
        reason = "the file is too short for an ELF header (" + bytes(size) + ")";
        return false;
    }
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) {
        reason = "no ELF file";
        return false;
    }
    // e_ident is plain bytes and readable in any ELF file, but the wider fields used from here on
    // fit file_header only when both of these match.
    if (header.e_ident[EI_CLASS] != own_class || header.e_ident[EI_DATA] != own_byte_order) {
        reason = "an ELF file of another class or byte order than this host's";
        return false;
    }
    if (header.e_type != ET_DYN) {
        reason = "no shared object (ELF type " + std::to_string(header.e_type) + ")";
        return false;
    }
    const std::string cut = "the file is cut short or damaged: ";
    // The exact entry size matters because the table is read below straight into an array of
    // program_header.
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(program_header)) {
        reason = cut + "it has no program headers";
        return false;
    }
    if (!inside(header.e_phoff, header.e_phnum, sizeof(program_header), size)) {
        reason = cut + "its program headers end past its " + bytes(size);
        return false;
    }
    // Section headers are optional: a zero offset or a zero count skips this test.
    if (header.e_shoff != 0 && header.e_shnum != 0 &&
        (header.e_shentsize != sizeof(section_header) ||
         !inside(header.e_shoff, header.e_shnum, sizeof(section_header), size))) {
        reason = cut + "its section headers end past its " + bytes(size);
        return false;
    }
    // e_phnum is a 16-bit field, so even a damaged header asks for at most 65535 entries here.
    std::vector<program_header> programs(header.e_phnum);
    if (!read_at(file.fd, programs.data(), programs.size() * sizeof(program_header), header.e_phoff)) {
        reason = cut + "its program headers cannot be read";
        return false;
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const program_header& segment = programs[i];
        if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
        // With an entry size of 1 the count is simply the segment's length in bytes.
        if (!inside(segment.p_offset, segment.p_filesz, 1, size)) {
            // The number in the message counts all program headers from 1, not just the loadable
            // ones.
            reason = cut + (segment.p_type == PT_LOAD ? "loadable" : "dynamic") + " segment " +
                     std::to_string(i + 1) + " ends past its " + bytes(size);
            return false;
        }
        // The opposite is normal: memory beyond p_filesz is zero-filled, as for uninitialised
        // data.
        if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) {
            reason = cut + "loadable segment " + std::to_string(i + 1) + " holds more than it maps";
            return false;
        }
    }
    return true;
}

} // namespace host
