#include "export/export_file.h"

#include "export/xml_lines.h"

#include "platform/io/io_errors.h"
#include "platform/io/io_file.h"
#include "platform/io/io_folder.h"
#include "platform/io/io_location.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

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

bool write_all(IO::File& file, std::string_view bytes) {
    constexpr std::size_t most = std::size_t(1) << 26;
    for (std::size_t at = 0; at < bytes.size(); at += most) {
        const std::size_t count = std::min(most, bytes.size() - at);
        if (file.WriteBin(bytes.data() + at, UInt32(count), nullptr) != NoError) return false;
    }
    return true;
}

// The pieces written to the file as they come. Whole buffers handed over are written by a thread of
// their own while the document's next chunks are made, so making the text and the file system's work
// on it overlap; a few may wait their turn, so a writer held up for a moment holds up nothing, and
// the buffers go round, so nothing is copied. After a failed write the rest is passed over. Only one
// thread uses the file at a time; `finish` waits for the last write.
class file_sink final : public export_xml::document_sink {
public:
    explicit file_sink(IO::File& file) : file_(file) {
        try {
            writer_ = std::thread([this] { write_queued(); });
        } catch (const std::system_error&) {
            // Without a thread of its own every piece is written at once.
        }
    }
    ~file_sink() override { finish(); }
    file_sink(const file_sink&) = delete;
    file_sink& operator=(const file_sink&) = delete;

    void take(std::string_view bytes) override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return queued_.empty() && !busy_; });
        if (ok_) ok_ = write_all(file_, bytes);
    }

    void take_all(std::string& text) override {
        if (!writer_.joinable()) {
            take(text);
            text.clear();
            return;
        }
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return queued_.size() < most_queued; });
            if (ok_) {
                queued_.push_back(std::move(text));
                text = std::string();
                if (!spare_.empty()) {
                    text.swap(spare_.back());
                    spare_.pop_back();
                }
            }
        }
        changed_.notify_all();
        text.clear();
        if (text.capacity() < buffer_room) text.reserve(buffer_room);
    }

    // Waits until every piece handed over is written; the thread ends.
    void finish() {
        if (!writer_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }

    bool ok() const {
        std::lock_guard lock(mutex_);
        return ok_;
    }

private:
    static constexpr std::size_t most_queued = 4;

    void write_queued() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !queued_.empty() || ending_; });
            if (queued_.empty()) return;
            std::string writing = std::move(queued_.front());
            queued_.pop_front();
            busy_ = true;
            const bool go_on = ok_;
            lock.unlock();
            changed_.notify_all();
            const bool written = !go_on || write_all(file_, writing);
            writing.clear();
            lock.lock();
            ok_ = ok_ && written;
            busy_ = false;
            spare_.push_back(std::move(writing));
            changed_.notify_all();
        }
    }

    IO::File& file_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // The buffers waiting for the writer, and those written and emptied for the next chunks.
    std::deque<std::string> queued_;
    std::vector<std::string> spare_;
    bool busy_ = false, ending_ = false, ok_ = true;
    std::thread writer_;
};

} // namespace

export_write_result write_whole_file(const IO::Location& target, const std::string& content) {
    return write_whole_file(target, [&](export_xml::document_sink& sink) { sink.take(content); });
}

export_write_result write_whole_file(const IO::Location& target,
                                     const std::function<void(export_xml::document_sink&)>& write) {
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
            file_sink sink(file);
            try {
                write(sink);
            } catch (...) {
                sink.finish();
                file.Close();
                folder.Delete(scratch);
                throw;
            }
            sink.finish();
            written = file.Close() == NoError && sink.ok();
        }
    }
    if (written && folder.Move(scratch, folder, name) == NoError) return export_write_result::written;
    folder.Delete(scratch);
    return opened ? export_write_result::write_failed : export_write_result::cannot_create;
}
