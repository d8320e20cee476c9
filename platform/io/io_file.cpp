/*
 * Binds an object to a path and does its reading and writing through one POSIX descriptor. The
 * constructor looks at the entry, and may make it, but leaves it closed; a successful Open stores
 * the descriptor and mode that the transfer calls then check, until Close or the destructor gives
 * the descriptor up. Two pieces of state are shared by all the objects: the write-failure
 * countdown and the map of type codes, which lives only in memory.
 */
#include "platform/io/io_file.h"

#include <cerrno>
#include <limits>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/io_errors.h"
#include "platform/io/io_posix.h"

namespace IO {
namespace {

long write_failure_countdown = -1;

// Type and creator codes by file; POSIX files have no such information of their own.
std::map<std::string, std::pair<UInt32, UInt32>>& type_infos() {
    static std::map<std::string, std::pair<UInt32, UInt32>> infos;
    return infos;
}

// Resolving links and dot pieces lets two spellings of one file share its codes. weakly_canonical
// also accepts a path whose end does not exist; if it fails, the plain path serves as the key.
std::string type_info_key(const Location& location) {
    std::error_code error;
    auto path = std::filesystem::weakly_canonical(posix::path_of(location), error);
    return error ? posix::path_of(location).string() : path.string();
}

GSErrCode entry_status(const std::filesystem::path& path) {
    if (path.empty()) return EntryNotFound;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return posix::status_of_errno(errno);
    return S_ISREG(info.st_mode) ? NoError : WrongEntryType;
}

bool can_read(File::OpenMode mode) {
    return mode == File::ReadMode || mode == File::ReadWriteMode;
}
bool can_write(File::OpenMode mode) {
    return mode != File::ReadMode;
}

} // namespace

namespace posix {

// With a countdown of 2 the first two calls answer false and bring it to 0; the third and later
// ones answer true, since zero is not lowered further. Each call spends one write, so callers ask
// once per write.
bool consume_write_failure() {
    if (write_failure_countdown < 0) return false;
    if (write_failure_countdown == 0) return true;
    --write_failure_countdown;
    return false;
}

} // namespace posix

void SetWriteFailureCountdown(long countdown) {
    write_failure_countdown = countdown;
}

File::File(const Location& location, OnNotFound not_found) : location_(location) {
    const auto path = posix::path_of(location_);
    status_ = entry_status(path);
    if (status_ != EntryNotFound || not_found != Create || path.empty()) return;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        status_ = posix::status_of_errno(errno);
        return;
    }
    ::close(fd);
    status_ = NoError;
}

File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

GSErrCode File::Open(OpenMode mode, AccessDeniedTreatment) {
    if (IsOpen()) return AlreadyOpen;
    int flags = 0;
    switch (mode) {
    case ReadMode:
        flags = O_RDONLY;
        break;
    case WriteMode:
    case AppendMode:
        flags = O_WRONLY;
        break;
    case WriteEmptyMode:
        flags = O_WRONLY | O_TRUNC;
        break;
    case ReadWriteMode:
        flags = O_RDWR;
        break;
    default:
        return ErrParam;
    }
    const auto path = posix::path_of(location_);
    // Opening does not create, and the kind is checked first because the system would open a
    // folder for reading without complaint.
    if (GSErrCode status = entry_status(path); status != NoError) return status;
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return posix::status_of_errno(errno);
    // The position is moved to the end once; O_APPEND is not set, so a later Seek moves where the
    // next write lands.
    if (mode == AppendMode && ::lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        return IOFailed;
    }
    // The members change only now, so a failed Open leaves the object closed with its former
    // status. Success replaces a status left from the binding, as when the file was made after it.
    fd_ = fd;
    mode_ = mode;
    status_ = NoError;
    return NoError;
}

GSErrCode File::Close() {
    if (!IsOpen()) return NotOpen;
    int result = ::close(fd_);
    // The descriptor is given up even when close reports an error: trying again could close a
    // number already reused elsewhere.
    fd_ = -1;
    return result == 0 ? NoError : IOFailed;
}

GSErrCode File::ReadBin(char* destination, UInt32 count, UInt32* read) {
    if (read != nullptr) *read = 0;
    if (!IsOpen() || !can_read(mode_)) return NotOpen;
    if (destination == nullptr && count > 0) return ErrParam;
    UInt32 done = 0;
    // One read may bring less than asked, so the loop goes on to the count or the end. With 4
    // bytes left and a count of 10 it gets 4, then 0, and answers PartialRead with *read at 4; the
    // next call gets EndOfFile. A count of 0 answers NoError even at the end.
    while (done < count) {
        ssize_t got = ::read(fd_, destination + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (read != nullptr) *read = done;
            return posix::status_of_errno(errno);
        }
        if (got == 0) break;
        done += UInt32(got);
    }
    if (read != nullptr) *read = done;
    if (done == count) return NoError;
    return done == 0 ? EndOfFile : PartialRead;
}

GSErrCode File::WriteBin(const char* source, UInt32 count, UInt32* written) {
    if (written != nullptr) *written = 0;
    if (!IsOpen() || !can_write(mode_)) return NotOpen;
    if (source == nullptr && count > 0) return ErrParam;
    UInt32 wanted = count;
    // A due failure halves the write: a count of 5 writes 2 bytes, sets *written to 2 and answers
    // IOFailed. The checks come first, so a call refused by them leaves the countdown as it was.
    const bool fail = posix::consume_write_failure();
    if (fail) wanted = count / 2;
    UInt32 done = 0;
    while (done < wanted) {
        ssize_t put = ::write(fd_, source + done, wanted - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (written != nullptr) *written = done;
            return put < 0 ? posix::status_of_errno(errno) : IOFailed;
        }
        done += UInt32(put);
    }
    if (written != nullptr) *written = done;
    return fail ? IOFailed : NoError;
}

GSErrCode File::Seek(SeekOrigin origin, Int64 offset) {
    if (!IsOpen()) return NotOpen;
    int whence = origin == FromStart    ? SEEK_SET
                 : origin == CurrentPos ? SEEK_CUR
                 : origin == FromEnd    ? SEEK_END
                                        : -1;
    if (whence < 0) return ErrParam;
    return ::lseek(fd_, off_t(offset), whence) < 0 ? ErrParam : NoError;
}

GSErrCode File::GetPosition(UInt64* position) const {
    if (position == nullptr) return ErrParam;
    if (!IsOpen()) return NotOpen;
    off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) return IOFailed;
    *position = UInt64(at);
    return NoError;
}

GSErrCode File::GetDataLength(UInt64* length) const {
    if (length == nullptr) return ErrParam;
    struct stat info {};
    // An open file is measured through its descriptor, so the answer stays with that file even if
    // its name now leads to another.
    if (IsOpen()) {
        if (::fstat(fd_, &info) != 0) return posix::status_of_errno(errno);
    } else {
        const auto path = posix::path_of(location_);
        if (GSErrCode status = entry_status(path); status != NoError) return status;
        if (::stat(path.c_str(), &info) != 0) return posix::status_of_errno(errno);
    }
    *length = UInt64(info.st_size);
    return NoError;
}

GSErrCode File::GetDataLength(UInt32* length) const {
    if (length == nullptr) return ErrParam;
    UInt64 full = 0;
    if (GSErrCode status = GetDataLength(&full); status != NoError) return status;
    if (full > std::numeric_limits<UInt32>::max()) return TooLarge;
    *length = UInt32(full);
    return NoError;
}

GSErrCode File::SetDataLength(UInt64 length) {
    if (!IsOpen() || !can_write(mode_)) return NotOpen;
    return ::ftruncate(fd_, off_t(length)) == 0 ? NoError : posix::status_of_errno(errno);
}

GSErrCode File::GetTypeInfo(UInt32* type, UInt32* creator) const {
    if (type == nullptr || creator == nullptr) return ErrParam;
    // Codes can outlast their file in the map, so the entry is checked before they are looked up.
    if (GSErrCode status = entry_status(posix::path_of(location_)); status != NoError) return status;
    auto it = type_infos().find(type_info_key(location_));
    *type = it == type_infos().end() ? 0 : it->second.first;
    *creator = it == type_infos().end() ? 0 : it->second.second;
    return NoError;
}

GSErrCode File::SetTypeInfo(UInt32 type, UInt32 creator) {
    if (GSErrCode status = entry_status(posix::path_of(location_)); status != NoError) return status;
    type_infos()[type_info_key(location_)] = {type, creator};
    return NoError;
}

} // namespace IO
