/*
 * Fills a scratch file in the target's folder and moves it over the target at the end. The folder
 * and an existing target are checked before the scratch file is made, so a refused target costs no
 * work. The caller's function gets a file_sink, which remembers a failed write instead of
 * reporting it, so the outcome is known only once the function has returned and the file is
 * closed.
 */
#include "export/export_file.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/io/io_errors.h"
#include "platform/io/io_file.h"
#include "platform/io/io_folder.h"
#include "platform/io/io_location.h"

#include "export/xml_lines.h"

namespace {

IO::Name scratch_name(const IO::Name& target) {
    // The process id keeps two running programs apart, the counter two exports of one process: the
    // first export to plan.xml in process 812 uses .plan.xml.export-812-0.
    static std::atomic<unsigned> counter{0};
    const std::string text = "." + target.ToString().ToCStr() + ".export-" + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    return IO::Name(text.c_str());
}

// A file already there must take writing, so that a read-only one is not replaced behind its back.
bool target_writable(const IO::Folder& folder, const IO::Name& name, const IO::Location& target) {
    IO::Folder::EntryType type{};
    // A failed lookup counts as a free name; an entry that is not a file, such as a folder, is
    // refused.
    if (folder.GetType(name, &type) != NoError) return true;
    if (type != IO::Folder::FileEntry) return false;
    // Opened and closed without writing anything: only the permission to write is tested.
    IO::File existing(target);
    return existing.Open(IO::File::WriteMode) == NoError && existing.Close() == NoError;
}

// The pieces written to the file as they come; after a failed write the rest is passed over.
class file_sink final : public export_xml::document_sink {
public:
    explicit file_sink(IO::File& file) : file_(file) {}
    void take(std::string_view bytes) override {
        // WriteBin takes a UInt32 count, so larger pieces are split at 67108864 bytes: 150000000
        // bytes go out as two full chunks and one of 15782272.
        constexpr std::size_t most = std::size_t(1) << 26;
        for (std::size_t at = 0; ok_ && at < bytes.size(); at += most) {
            const std::size_t count = std::min(most, bytes.size() - at);
            ok_ = file_.WriteBin(bytes.data() + at, UInt32(count), nullptr) == NoError;
        }
    }
    bool ok() const { return ok_; }

private:
    IO::File& file_;
    bool ok_ = true;
};

} // namespace

export_write_result write_whole_file(const IO::Location& target, const std::string& content) {
    return write_whole_file(target, [&](export_xml::document_sink& sink) { sink.take(content); });
}

export_write_result write_whole_file(const IO::Location& target,
                                     const std::function<void(export_xml::document_sink&)>& write) {
    IO::Location folder_location = target;
    IO::Name name;
    if (folder_location.GetLastLocalName(&name) != NoError ||
        folder_location.DeleteLastLocalName() != NoError)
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
            file_sink sink(file);
            try {
                write(sink);
            } catch (...) {
                // Closed before it is deleted; the exception then goes on to the caller with the
                // target untouched.
                file.Close();
                folder.Delete(scratch);
                throw;
            }
            // Close stands first in the test so that it runs even after a failed write.
            written = file.Close() == NoError && sink.ok();
        }
    }
    if (written && folder.Move(scratch, folder, name) == NoError) return export_write_result::written;
    folder.Delete(scratch);
    // A failed move counts as write_failed, because the scratch file had been opened by then.
    return opened ? export_write_result::write_failed : export_write_result::cannot_create;
}
