#include "export/export_file.h"

#include "platform/io/io_errors.h"
#include "platform/io/io_file.h"
#include "platform/io/io_folder.h"
#include "platform/io/io_location.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <unistd.h>

namespace {

IO::Name scratch_name(const IO::Name& target) {
    static std::atomic<unsigned> counter{0};
    const std::string text = "." + target.ToString().ToCStr() + ".export-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++);
    return IO::Name(text.c_str());
}

// A file already there must take writing, so that a read-only one is not replaced behind its back.
bool target_writable(const IO::Folder& folder, const IO::Name& name, const IO::Location& target) {
    IO::Folder::EntryType type{};
    if (folder.GetType(name, &type) != NoError) return true;
    if (type != IO::Folder::FileEntry) return false;
    IO::File existing(target);
    return existing.Open(IO::File::WriteMode) == NoError && existing.Close() == NoError;
}

} // namespace

export_write_result write_whole_file(const IO::Location& target, const std::string& content) {
    IO::Location folder_location = target;
    IO::Name name;
    if (folder_location.GetLastLocalName(&name) != NoError || folder_location.DeleteLastLocalName() != NoError)
        return export_write_result::cannot_create;
    IO::Folder folder(folder_location);
    if (folder.GetStatus() != NoError || !target_writable(folder, name, target))
        return export_write_result::cannot_create;

    const IO::Name scratch = scratch_name(name);
    if (folder.CreateFile(scratch) != NoError) return export_write_result::cannot_create;
    IO::Location scratch_location = folder_location;
    scratch_location.AppendToLocal(scratch);
    bool opened = false;
    bool written = false;
    {
        IO::File file(scratch_location);
        opened = file.Open(IO::File::WriteEmptyMode) == NoError;
        if (opened) {
            bool bytes_out = true;
            constexpr std::size_t chunk = std::size_t(1) << 26;
            for (std::size_t at = 0; bytes_out && at < content.size(); at += chunk) {
                const std::size_t count = std::min(chunk, content.size() - at);
                bytes_out = file.WriteBin(content.data() + at, UInt32(count), nullptr) == NoError;
            }
            written = file.Close() == NoError && bytes_out;
        }
    }
    if (written && folder.Move(scratch, folder, name) == NoError) return export_write_result::written;
    folder.Delete(scratch);
    return opened ? export_write_result::write_failed : export_write_result::cannot_create;
}
