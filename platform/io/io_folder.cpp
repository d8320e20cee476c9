/*
 * Lists and changes the entries of one folder through POSIX calls. The status found when the
 * object was bound gates the later operations: they return it at once unless it is NoError, and do
 * not look at the folder afresh. Names are then joined to the folder's path and handed to the
 * system. Copying is the longest path: the bytes go to a temporary file beside the target, which
 * gets the wanted name only after it was written and closed without error.
 */
#include "platform/io/io_folder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/io_errors.h"
#include "platform/io/io_posix.h"

namespace IO {
namespace {

GSErrCode folder_status(const std::filesystem::path& path) {
    if (path.empty()) return EntryNotFound;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return posix::status_of_errno(errno);
    return S_ISDIR(info.st_mode) ? NoError : WrongEntryType;
}

// The path of `name` inside `folder`, or empty when the folder is not there or the name is no name.
std::filesystem::path entry_path(const Folder& folder, const Name& name) {
    // Callers test the folder's status first, so for them an empty path means a bad name.
    if (folder.GetStatus() != NoError) return {};
    return posix::path_of(folder.GetLocation(), name);
}

bool something_at(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow links, so a link that leads nowhere still counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
}

// A name beside `path` that nothing else uses, for a copy that replaces it only when whole.
std::filesystem::path temporary_beside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the counter the calls within one: a.xml may become
    // .a.xml.copy-812-0. Staying in the same folder keeps both names on one file system, which
    // link and rename require.
    auto name = "." + path.filename().string() + ".copy-" + std::to_string(::getpid()) + "-" +
                std::to_string(counter++);
    return path.parent_path() / name;
}

// Gives the finished copy its name. link() refuses a taken name, so a file made there meanwhile is not
// overwritten either; where the file system has no hard links, a checked rename does.
GSErrCode place_without_replacing(const std::filesystem::path& temporary, const std::filesystem::path& to) {
    // A successful link leaves the file under both names; the caller then removes the temporary
    // one.
    if (::link(temporary.c_str(), to.c_str()) == 0) return NoError;
    if (errno == EEXIST) return EntryExists;
    if (something_at(to)) return EntryExists;
    return ::rename(temporary.c_str(), to.c_str()) == 0 ? NoError : posix::status_of_errno(errno);
}

GSErrCode copy_bytes(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return posix::status_of_errno(errno);
        if (got == 0) return NoError;
        // Asked once for each buffer read, at most 65536 bytes, so a larger file spends several
        // writes of the countdown.
        if (posix::consume_write_failure()) {
            (void)!::write(to, buffer.data(), std::size_t(got) / 2);
            return IOFailed;
        }
        // A write may take only part of the buffer, so the rest is offered again before the next
        // read.
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(to, buffer.data() + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return put < 0 ? posix::status_of_errno(errno) : IOFailed;
            done += put;
        }
    }
}

} // namespace

Folder::Folder(const Location& location, OnNotFound not_found) : location_(location) {
    const auto path = posix::path_of(location_);
    status_ = folder_status(path);
    if (status_ != EntryNotFound || not_found != Create || path.empty()) return;
    status_ = ::mkdir(path.c_str(), 0755) == 0 ? NoError : posix::status_of_errno(errno);
}

GSErrCode Folder::Enumerate(EnumCallback callback, void* user_data) const {
    if (status_ != NoError) return status_;
    if (callback == nullptr) return ErrParam;
    struct entry {
        std::filesystem::path name;
        bool is_folder;
    };
    // The entries are gathered and sorted before the first callback, so a callback may add or
    // delete entries without upsetting the directory walk. It may still be handed an entry that
    // was deleted meanwhile.
    std::vector<entry> entries;
    std::error_code error;
    const auto path = posix::path_of(location_);
    for (std::filesystem::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        auto status = it->status(kind_error);
        // An entry whose kind cannot be read is skipped; its separate error code keeps it from
        // ending the listing.
        if (kind_error) continue;
        if (std::filesystem::is_regular_file(status))
            entries.push_back({it->path().filename(), false});
        else if (std::filesystem::is_directory(status))
            entries.push_back({it->path().filename(), true});
    }
    // The error is looked at before any callback, so a listing that breaks off reports no entries
    // at all.
    if (error) return error == std::errc::no_such_file_or_directory ? EntryNotFound : IOFailed;
    std::sort(entries.begin(), entries.end(), [](const entry& a, const entry& b) { return a.name < b.name; });
    for (const entry& e : entries)
        if (!callback(*this, posix::name_of(e.name), e.is_folder, user_data)) break;
    return NoError;
}

GSErrCode Folder::GetType(const Name& name, EntryType* type) const {
    if (type == nullptr) return ErrParam;
    if (status_ != NoError) return status_;
    const auto path = entry_path(*this, name);
    if (path.empty()) return BadName;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return posix::status_of_errno(errno);
    *type = S_ISREG(info.st_mode) ? FileEntry : S_ISDIR(info.st_mode) ? FolderEntry : OtherEntry;
    return NoError;
}

GSErrCode Folder::CreateFile(const Name& name, void*) {
    if (status_ != NoError) return status_;
    const auto path = entry_path(*this, name);
    if (path.empty()) return BadName;
    // O_EXCL checks and creates in one step, so of two callers racing for a name only one gets
    // NoError.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return posix::status_of_errno(errno);
    ::close(fd);
    return NoError;
}

GSErrCode Folder::CreateFolder(const Name& name) {
    if (status_ != NoError) return status_;
    const auto path = entry_path(*this, name);
    if (path.empty()) return BadName;
    return ::mkdir(path.c_str(), 0755) == 0 ? NoError : posix::status_of_errno(errno);
}

GSErrCode Folder::Copy(const Name& name, const Folder& target, const Name& new_name) const {
    if (status_ != NoError) return status_;
    if (target.GetStatus() != NoError) return target.GetStatus();
    const auto from = entry_path(*this, name);
    const auto to = entry_path(target, new_name);
    if (from.empty() || to.empty()) return BadName;
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0) return posix::status_of_errno(errno);
    if (!S_ISREG(info.st_mode)) return WrongEntryType;
    if (something_at(to)) return EntryExists;

    int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return posix::status_of_errno(errno);
    const auto temporary = temporary_beside(to);
    // The copy takes the source's permission bits, less those the process umask removes.
    int copy = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (copy < 0) {
        ::close(source);
        return posix::status_of_errno(errno);
    }
    GSErrCode result = copy_bytes(source, copy);
    ::close(source);
    // Closing can report a write that failed late, so it must succeed before the copy gets its
    // name; an earlier error is kept.
    if (::close(copy) != 0 && result == NoError) result = IOFailed;
    if (result == NoError) result = place_without_replacing(temporary, to);
    ::unlink(temporary.c_str());
    return result;
}

GSErrCode Folder::Move(const Name& name, const Folder& target, const Name& new_name) {
    if (status_ != NoError) return status_;
    if (target.GetStatus() != NoError) return target.GetStatus();
    const auto from = entry_path(*this, name);
    const auto to = entry_path(target, new_name);
    if (from.empty() || to.empty()) return BadName;
    // rename works within one file system only; between two it fails, and no copy is tried
    // instead.
    return ::rename(from.c_str(), to.c_str()) == 0 ? NoError : posix::status_of_errno(errno);
}

GSErrCode Folder::Delete(const Name& name, Int32, Int32) {
    if (status_ != NoError) return status_;
    const auto path = entry_path(*this, name);
    if (path.empty()) return BadName;
    struct stat info {};
    // A link is judged as itself, so deleting a link to a folder removes the link and not the
    // folder.
    if (::lstat(path.c_str(), &info) != 0) return posix::status_of_errno(errno);
    int result = S_ISDIR(info.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    return result == 0 ? NoError : posix::status_of_errno(errno);
}

} // namespace IO
