/*
 * Handles one place on disk, held as an IO::Location, together with an optional open IO::File and
 * the mode it was last opened in. Path and folder queries work from the location, while reading
 * and writing call open_for_use(), which opens the file on demand. write_text() passes through
 * write_bytes() to replace_content(), which swaps in a complete new file; copy_to() finishes its
 * copy beside the destination in the same way. append_text() instead changes the open file itself
 * and then closes it. Failures come back as return values, such as false, -1 or an empty text.
 */
#include "framework/file.h"

#include <atomic>

#include <unistd.h>

#include "platform/gsroot/bm_owned.h"
#include "platform/io/io_errors.h"
#include "platform/io/io_file.h"
#include "platform/io/io_file_system.h"
#include "platform/io/io_folder.h"
#include "platform/io/io_location.h"

#include "framework/constants.h"
#include "framework/text_affixes.h"

namespace Archi_frame {
namespace {

// Judges only the lower 16 bits of a result: 0x00010000 passes as success, 0x00000100 does not.
bool low_bits_clear(GSErrCode result) {
    return (UInt32(result) & 0xFFFF) == 0;
}

// Mode 3 passes both this test and writing_mode(); 0 only reads, and 1, 2 and 4 only write.
bool reading_mode(UInt32 mode) {
    return mode == 0 || mode == 3;
}
bool writing_mode(UInt32 mode) {
    return mode >= 1 && mode <= 4;
}

// The folder that holds `location` and the entry's name in it.
bool split_location(const IO::Location& location, IO::Location& folder, IO::Name& name) {
    // Works on a copy, so the caller's location stays whole. The name has to be read before
    // DeleteLastLocalName() cuts it off.
    folder = location;
    if (folder.GetLastLocalName(&name) != NoError) return false;
    return folder.DeleteLastLocalName() == NoError;
}

// A name beside `name` for a file that replaces it once complete.
IO::Name temporary_name(const IO::Name& name, const char* purpose) {
    // One counter serves all calls and purposes in the process, and the process id separates
    // processes that work in the same folder. With process id 812, the first call for "plan.txt"
    // and "write" gives ".plan.txt.write-812-0", and the next call ends in 1.
    static std::atomic<unsigned> counter{0};
    std::string text = "." + name.ToString().ToCStr() + "." + purpose + "-" + std::to_string(::getpid()) +
                       "-" + std::to_string(counter++);
    return IO::Name(text.c_str());
}

// Carries the caller's list and filter through the untyped data pointer of Enumerate(). The list
// is not owned and must outlive the enumeration.
struct contents_request {
    std::vector<std::string>* names;
    std::string extension;
    bool folders;
};

bool contents_entry(const IO::Folder&, const IO::Name& entry, bool is_folder, void* data) {
    auto* request = static_cast<contents_request*>(data);
    const std::string name = entry.ToString().ToCStr();
    // When folders are wanted, the extension is ignored and names are stored whole; files are
    // stored without their extension.
    if (request->folders) {
        if (is_folder) request->names->push_back(name);
        return true;
    }
    if (is_folder) return true;
    std::string extension = request->extension;
    // The extension may come with or without its dot: "txt" becomes ".txt". The test for empty
    // comes first so that extension[0] is only read when there is a character.
    if (extension.empty() || extension[0] != '.') extension = "." + extension;
    if (ends_with(name, extension, true)) request->names->push_back(text_before_last(name, '.', true));
    return true;
}

struct all_names_request {
    std::vector<std::string>* names;
    bool folders;
};

// Unlike contents_entry(), applies no extension filter and keeps file names whole.
bool all_names_entry(const IO::Folder&, const IO::Name& entry, bool is_folder, void* data) {
    auto* request = static_cast<all_names_request*>(data);
    if (is_folder == request->folders) request->names->push_back(entry.ToString().ToCStr());
    return true;
}

} // namespace

Archi_file::Archi_file() = default;

Archi_file::Archi_file(const IO::Location& location) : location(std::make_unique<IO::Location>(location)) {}

Archi_file::Archi_file(const std::string& path) : location(std::make_unique<IO::Location>(path.c_str())) {}

Archi_file::Archi_file(const wide_string& path)
    : location(std::make_unique<IO::Location>(GS::UniString(path))) {}

// The extension is appended as given, so it must bring its own dot: "C:\a", "plan" and ".txt" give
// "C:\a\plan.txt".
Archi_file::Archi_file(std::string folder, std::string name, std::string extension, bool no_extension) {
    std::string text = folder + path_separator + name;
    if (!no_extension) text += extension;
    location = std::make_unique<IO::Location>(text.c_str());
}

Archi_file::Archi_file(Int16, Int32, const std::string&) {}

// Copies the place and the mode but not the open file, so a copy starts closed and its location
// can be changed without touching the original.
Archi_file::Archi_file(const Archi_file& other) : mode(other.mode) {
    if (other.location) location = std::make_unique<IO::Location>(*other.location);
}

Archi_file& Archi_file::operator=(const Archi_file& other) {
    // Without this test, self-assignment would destroy the location before it could be copied.
    if (this == &other) return *this;
    file.reset();
    location.reset();
    if (other.location) location = std::make_unique<IO::Location>(*other.location);
    mode = other.mode;
    return *this;
}

Archi_file::~Archi_file() = default;

// --- Names, paths, kinds ---

std::string Archi_file::path() const {
    if (!location) return {};
    GS::UniString text;
    if (location->ToPath(&text) != NoError) return {};
    return text.ToCStr();
}

// Leaves out untouched when there is no location or no path can be made. Only a folder gets the
// separator, and only if its path does not end in one yet.
bool Archi_file::path_with_separator(std::string& out) const {
    if (!location) return false;
    GS::UniString text;
    if (location->ToPath(&text) != NoError) return false;
    out = text.ToCStr();
    if (is_folder() && !ends_with_separator(out)) out += path_separator;
    return true;
}

bool Archi_file::ends_with_separator(const std::string& text) const {
    // The size test means that a text consisting of the separator alone gives false.
    return is_folder() && text.size() > path_separator.size() && ends_with(text, path_separator, false);
}

bool Archi_file::name(std::string& out) const {
    IO::Name last;
    if (!location || location->GetLastLocalName(&last) != NoError) return false;
    out = last.ToString().ToCStr();
    return true;
}

bool Archi_file::wide_name(wide_string& out) const {
    IO::Name last;
    if (!location || location->GetLastLocalName(&last) != NoError) return false;
    out = last.ToString().units();
    return true;
}

std::string Archi_file::name_without_extension() const {
    std::string full;
    if (!name(full)) return {};
    // Cuts at the first dot, not the last: "plan.v2.txt" gives "plan". Without a dot, find()
    // returns npos and substr() keeps the whole name.
    return full.substr(0, full.find('.'));
}

// Asks the parent folder for the type of the entry. The value -1 covers a missing location, a
// failed split and a failed query alike; create() and copy_to() take it to mean that nothing
// stands at that place.
Int32 Archi_file::entry_type() const {
    if (!location) return -1;
    IO::Location folder_location;
    IO::Name entry;
    if (!split_location(*location, folder_location, entry)) return -1;
    IO::Folder folder(folder_location);
    IO::Folder::EntryType type{};
    if (folder.GetType(entry, &type) != NoError) return -1;
    return Int32(type);
}

bool Archi_file::exists(const std::string& path) {
    IO::File probe{IO::Location(path.c_str())};
    // Any status other than EntryNotFound counts as existing, including other errors.
    return probe.GetStatus() != IO::EntryNotFound;
}

// --- Folders ---

bool Archi_file::create_folder(const IO::Location& location) {
    return IO::fileSystem.CreateFolder(location) == NoError;
}

bool Archi_file::create_folder_tree(const IO::Location& location) {
    return IO::fileSystem.CreateFolderTree(location) == NoError;
}

// The last name is cut from a copy, so this object keeps its own place. Without a location the
// result has none either.
Archi_file Archi_file::parent() const {
    Archi_file folder(*this);
    if (folder.location) folder.location->DeleteLastLocalName();
    return folder;
}

std::string Archi_file::parent_path() const {
    return parent().path();
}

// Compares names exactly, including case. An Archi_file without a location means that this is no
// folder or that no such subfolder was found.
Archi_file Archi_file::subfolder(const std::string& wanted) const {
    if (!is_folder()) return Archi_file();
    for (const std::string& folder : contents(true, ""))
        if (folder == wanted) return Archi_file(path() + path_separator + wanted);
    return Archi_file();
}

std::vector<std::string> Archi_file::contents(bool folders, std::string extension) const {
    std::vector<std::string> names;
    // The request points at the local list, which contents_entry() fills while Enumerate() runs.
    // With no location or an unusable folder the list stays empty.
    contents_request request{&names, std::move(extension), folders};
    if (!location) return names;
    IO::Folder folder(*location);
    if (folder.GetStatus() == NoError) folder.Enumerate(contents_entry, &request);
    return names;
}

std::vector<std::string> Archi_file::entry_names(bool folders) const {
    std::vector<std::string> names;
    all_names_request request{&names, folders};
    if (!location) return names;
    IO::Folder folder(*location);
    if (folder.GetStatus() == NoError) folder.Enumerate(all_names_entry, &request);
    return names;
}

// --- Opening and closing ---

bool Archi_file::open(UInt32 wanted) {
    if (file) {
        // A file already open in the wanted mode is kept along with its position; any other mode
        // needs a close and a fresh open.
        if (mode == wanted) return true;
        file->Close();
        file.reset();
    }
    if (location && is_file()) {
        file = std::make_unique<IO::File>(*location, IO::File::Fail);
        if (file->Open(IO::File::OpenMode(wanted), IO::File::FailOnAccessDenied) == NoError) {
            // Set only after a successful open, so that while file is set, mode describes how it
            // was opened.
            mode = wanted;
            return true;
        }
    }
    file.reset();
    return false;
}

bool Archi_file::open_for_use() {
    // An open file is used whatever its mode; it is not reopened to suit the operation. Callers
    // therefore still have to check mode, as read_bytes() and append_text() do.
    return file != nullptr || open(read_write_mode);
}

bool Archi_file::create(UInt32 creator, std::string extension, UInt32 wanted) {
    IO::Location folder_location;
    IO::Name entry;
    bool made = false;
    // Creates the file only if nothing is there yet; an existing file is simply opened. The flag
    // made records the difference, so that a failed open deletes only a file created by this call.
    if (location && !file && entry_type() == -1) {
        if (!split_location(*location, folder_location, entry)) return false;
        IO::Folder folder(folder_location);
        if (folder.CreateFile(entry, nullptr) != NoError) return false;
        made = true;
    }
    if (!open(wanted)) {
        // A file that cannot be opened is of no use to the caller: take back the one just made.
        if (made) IO::Folder(folder_location).Delete(entry);
        return false;
    }
    // The result of setting the type is not checked: once the file is open, create() reports
    // success.
    file->SetTypeInfo(extension_type_code(std::move(extension)), creator);
    return true;
}

bool Archi_file::close() {
    if (!file) return true;
    GSErrCode result = file->Close();
    // The file object is dropped even if Close() fails, so the next use opens the file anew.
    // Closing when nothing is open counts as success.
    file.reset();
    return result == NoError;
}

bool Archi_file::get_size(UInt32& size) const {
    if (!file) return false;
    return low_bits_clear(file->GetDataLength(&size));
}

bool Archi_file::get_type_info(UInt32& type, UInt32& creator) const {
    if (!file) return false;
    return file->GetTypeInfo(&type, &creator) == NoError;
}

// Packs the characters after the first dot into a number, one byte each: ".txt" gives 0x747874.
// Without a dot the result is 0.
UInt32 Archi_file::extension_type_code(std::string extension) {
    const std::size_t dot = extension.find('.');
    const std::string characters = dot == std::string::npos ? std::string() : extension.substr(dot + 1);
    UInt32 code = 0;
    // Up to five characters are taken, but the code holds four bytes, so a fifth pushes the first
    // one out: ".abcde" gives 0x62636465. Characters from 0x80 up are added as negative values and
    // so also change the higher bytes.
    for (std::size_t i = 0; i < characters.size() && i < 5; ++i)
        code = (code << 8) + UInt32(Int32(static_cast<signed char>(characters[i])));
    return code;
}

// --- Reading and writing ---

bool Archi_file::read_bytes(GSHandle handle, UInt32 count) {
    if (!open_for_use()) return false;
    // The handle must hold the bytes asked for.
    if (handle == nullptr || BMGetHandleSize(handle) < GSSize(count)) return false;
    // Stands as the failure result if the mode does not allow reading and ReadBin() is skipped.
    Int16 result = -7003;
    // Locked because ReadBin() gets the raw pointer *handle, which must stay valid during the
    // read. Nothing returns between lock and unlock.
    BMModifyHandleState(handle, BM_HANDLE_LOCK, nullptr);
    if (reading_mode(mode)) result = Int16(file->ReadBin(*handle, count, nullptr) & 0xFFFF);
    BMModifyHandleState(handle, BM_HANDLE_UNLOCK, nullptr);
    // Only the lower 16 bits were kept, and 0x0100 is accepted as success besides 0.
    return result == 0 || result == 0x0100;
}

std::string Archi_file::read_line() {
    std::string line;
    const BM::owned_handle byte = BM::owned_handle::allocate(1);
    if (!byte) return line;
    while (read_bytes(byte.get(), 1)) {
        const char c = *byte.data();
        // Either character ends the line and is consumed without being stored. Text holding
        // "ab\r\ncd" therefore yields "ab", then an empty line, then "cd".
        if (c == '\n' || c == '\r') break;
        line += c;
    }
    return line;
}

// Replaces the whole content of the file rather than writing at the current position;
// append_text() is the one that adds.
bool Archi_file::write_bytes(GSConstPtr block, UInt32 count) {
    // A count of 0 stands for the full size of the block, which must then come from the memory
    // manager that BMGetPtrSize() asks.
    if (count == 0) count = UInt32(BMGetPtrSize(block));
    // The signed view also rejects counts from 2^31 up: 0x80000000 becomes negative.
    if (Int32(count) < 1 || block == nullptr) return false;
    if (!open_for_use()) return false;
    if (!writing_mode(mode)) return false;
    return replace_content(block, count);
}

// The new content goes into a file beside this one, which then takes this one's place in one step:
// a failure on the way leaves the old content in place.
bool Archi_file::replace_content(const char* data, UInt32 count) {
    IO::Location folder_location;
    IO::Name entry;
    if (!split_location(*location, folder_location, entry)) return false;
    IO::Folder folder(folder_location);
    if (folder.GetStatus() != NoError) return false;
    IO::Name scratch = temporary_name(entry, "write");
    if (folder.CreateFile(scratch, nullptr) != NoError) return false;
    IO::Location scratch_location = folder_location;
    scratch_location.AppendToLocal(scratch);
    bool written = false;
    {
        // The inner block ends the life of this file object before the move below. Open, write and
        // close must all succeed for the new content to count as written.
        IO::File fresh(scratch_location);
        written = fresh.Open(IO::File::WriteMode) == NoError &&
                  low_bits_clear(fresh.WriteBin(data, count, nullptr)) && fresh.Close() == NoError;
    }
    if (!written || folder.Move(scratch, folder, entry) != NoError) {
        folder.Delete(scratch);
        return false;
    }
    // The open file still reads the old content: open the new one in its place, at its end as after
    // a write. Reopening in the emptying mode would drop what was just written.
    file = std::make_unique<IO::File>(*location);
    const auto reopen_mode =
        mode == IO::File::WriteEmptyMode ? IO::File::WriteMode : IO::File::OpenMode(mode);
    // The new content is already in place, so a failed reopen is still a successful write. With
    // file empty, the next use opens it again through open_for_use().
    if (file->Open(reopen_mode) != NoError) {
        file.reset();
        return true;
    }
    file->Seek(IO::File::FromEnd, 0);
    return true;
}

bool Archi_file::write_text(std::string text) {
    // An empty text must not reach write_bytes(), where a count of 0 would ask for the size of a
    // block that the memory manager did not allocate. The old content stays as it is.
    if (text.empty()) return true;
    return write_bytes(text.data(), UInt32(text.size()));
}

bool Archi_file::append_text(std::string text) {
    if (!open_for_use()) return false;
    GSErrCode seek = file->Seek(IO::File::FromEnd, 0);
    // Stays in force if the seek fails or the mode does not allow writing. Its lower 16 bits are
    // 0xE4A5, so low_bits_clear() reports failure at the end.
    GSErrCode write = -7003;
    if (seek == NoError && writing_mode(mode)) {
        UInt64 before = 0;
        // The length is taken before the write so that a failed one can be undone: if 100 bytes
        // grew to 130, the file is cut back to 100. If the length is unknown, nothing is cut.
        const bool known = file->GetDataLength(&before) == NoError;
        write = file->WriteBin(text.data(), UInt32(text.size()), nullptr);
        // Whole or nothing: cut a part that did get written.
        if (!low_bits_clear(write) && known) file->SetDataLength(before);
    }
    // The file is closed on success and failure alike once it was open, so the next operation
    // opens it afresh.
    close();
    return low_bits_clear(seek) && low_bits_clear(write);
}

// The destination is taken by value, and a copy starts closed, so the caller's object is not
// changed.
bool Archi_file::copy_to(Archi_file destination) const {
    if (!is_file()) return false;
    const bool replacing = destination.is_file();
    // An existing file may be replaced, but anything else found at the destination, such as a
    // folder, is refused.
    if (!replacing && destination.entry_type() != -1) return false;
    if (!location || !destination.location) return false;
    IO::Location source_folder_location, target_folder_location;
    IO::Name source_name, target_name;
    if (!split_location(*location, source_folder_location, source_name) ||
        !split_location(*destination.location, target_folder_location, target_name))
        return false;
    IO::Folder source_folder(source_folder_location);
    IO::Folder target_folder(target_folder_location);
    if (source_folder.GetStatus() != NoError || target_folder.GetStatus() != NoError) return false;
    // Copy beside the destination first; only a finished copy takes its place.
    IO::Name scratch = temporary_name(target_name, "copy");
    if (source_folder.Copy(source_name, target_folder, scratch) != NoError) return false;
    // The move stays within the target folder. If it fails, the scratch copy is deleted and false
    // is returned.
    if (target_folder.Move(scratch, target_folder, target_name) != NoError) {
        target_folder.Delete(scratch);
        return false;
    }
    return true;
}

} // namespace Archi_frame
