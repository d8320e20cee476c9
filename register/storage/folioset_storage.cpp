// The register's two stored halves, written straight from its records and handed out as they are read.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/gsroot/gs_memory.h"

#include "byte_scan/byte_scan.h"

#include "register/records/folioset.h"
#include "register/records/register_lists.h"
#include "register/storage/folioset_store.h"
#include "register/storage/module_data_stream.h"
#include "register/storage/record_bytes.h"
#include "register/storage/revision_bytes.h"
#include "register/storage/stored_readers.h"

namespace {

// Room for the stream's bytes: the last store's size with some to spare, so a register that grew a
// little is not copied while it is written.
void size_from_last(module_data_stream& stream, Int32 last) {
    if (last <= 0) return;
    const Int64 room = Int64(last) + last / 16 + 4096;
    stream.write_to_handle(Int32(std::min<Int64>(room, std::numeric_limits<Int32>::max())));
}

// Before the first store, the module data the register was loaded from tells its size as well.
Int32 loaded_size(const std::vector<std::shared_ptr<const void>>& handles) {
    GSSize largest = 0;
    for (const auto& handle : handles)
        largest = std::max(largest, BMGetHandleSize(static_cast<GSConstHandle>(handle.get())));
    return Int32(std::min<GSSize>(largest, std::numeric_limits<Int32>::max()));
}

// A layout's links are asked for this many layouts ahead: one layout's are written sooner than they come.
constexpr std::size_t layouts_ahead = 8;

// A record's texts lie apart from where the writing is, and waiting for each of them in turn costs
// more than writing them. Only a block of its own: loaded texts lie in order, where the store reads on
// anyway.
[[gnu::always_inline]] inline void fetch_texts_early(const revision_record& revision) {
    const revision_texts& texts = revision.texts();
    if (texts.owns_its_bytes()) byte_scan::prefetch_lines(texts.bytes(), texts.size());
}

[[gnu::always_inline]] inline void fetch_record_early(const revision_record& revision) {
    byte_scan::prefetch_lines(&revision, sizeof revision);
}

// The register's revisions in stored order, numbered from 0. Revisions loaded and not edited since lie
// one after the other in the loaded bytes: each run of them is copied at once, and the values that
// changed put over the copy afterwards. A typed-in revision's block of texts is copied on its own, its
// values put over the copy.
class revision_writer {
public:
    explicit revision_writer(module_data_stream& stream) : stream_(stream) {}

    // An issue's revisions in order.
    template <typename List> void write_list(const List& list) {
        auto revision = list.begin();
        const auto end = list.end();
        for (; end - revision > ahead; ++revision) {
            // The record that tells where those texts are is asked for as far ahead again: a large
            // register's records come from memory too, and the fetch above would wait for it.
            if (end - revision > 2 * ahead) fetch_record_early(revision[2 * ahead]);
            fetch_texts_early(revision[ahead]);
            write(*revision);
        }
        for (; revision != end; ++revision)
            write(*revision);
    }

    // Writes the run.
    void flush() {
        if (count_ == 0) return;
        char* to = record_bytes::append(stream_, run_size_);
        std::memcpy(to, run_from_, run_size_);
        for (std::size_t i = 0; i < changes_; ++i)
            changed_[i].span.put_values(to + changed_[i].at, *changed_[i].revision, changed_[i].index);
        count_ = 0;
        changes_ = 0;
        run_size_ = 0;
        run_end_ = nullptr;
    }

private:
    void write(const revision_record& revision) {
        // Texts that hold a zero byte are not stored as held, and a typed-in revision's block holds
        // no values: each such revision is written on its own.
        if (!revision.texts().stored_as_held()) [[unlikely]] {
            flush();
            revision.write(stream_, index_++);
            return;
        }
        if (revision.texts().owns_its_bytes()) {
            flush();
            write_as_held(stream_, revision, index_++);
            return;
        }
        const revision_span span(revision);
        if (count_ != 0 && (span.from != run_end_ || count_ == run_most || run_size_ + span.size > run_bytes))
            flush();
        if (count_ == 0) run_from_ = span.from;
        if (!span.holds_values(revision, index_))
            changed_[changes_++] = {&revision, span, std::uint32_t(run_size_), index_};
        run_end_ = span.from + span.size;
        run_size_ += span.size;
        ++count_;
        ++index_;
    }

    // How many revisions ahead a block of texts of their own is asked for: a block typed in long ago
    // comes from memory, and a few revisions' writing does not cover the wait.
    static constexpr std::ptrdiff_t ahead = 24;
    // A run is copied before it holds more revisions or bytes than these: the records of changed
    // values are then still at hand, and the copy is long enough to move at memory speed and short
    // enough to be moved by vector copies rather than the string instructions, which start slowly.
    static constexpr std::size_t run_most = 64;
    static constexpr std::size_t run_bytes = 2048;
    struct change {
        const revision_record* revision;
        revision_span span;
        // Where the revision's bytes begin in the run.
        std::uint32_t at;
        Int32 index;
    };

    module_data_stream& stream_;
    const char* run_from_ = nullptr;
    const char* run_end_ = nullptr;
    std::size_t run_size_ = 0;
    std::size_t count_ = 0;
    std::size_t changes_ = 0;
    Int32 index_ = 0;
    change changed_[run_most];
};

// Room for a layout's links is taken once for all of them, as much as each would take with the
// longest code held in the link itself.
constexpr std::size_t most_link_bytes = 4 * 4 + link_code::inline_capacity + 1 + 3;

// A link's stored bytes at `at`, past them answered; its code is held in the link.
[[gnu::always_inline]] inline char* put_link(char* at, const layout_revision& link) {
    const Int32 indexes[4] = {link.layout_index(), link.issue_index(), link.release_index(),
                              link.revision_index()};
    std::memcpy(at, indexes, sizeof indexes);
    at += sizeof indexes;
    at += link.held_code().put_held(at);
    at[0] = 0;
    at[1] = link.is_deleted() ? 1 : 0;
    at[2] = link.baseline_removed() ? 1 : 0;
    at[3] = link.is_modified() ? 1 : 0;
    return at + 4;
}

void write_links(module_data_stream& stream, const sorted_records<layout_revision>& links) {
    auto link = links.begin();
    const auto end = links.end();
    while (link != end) {
        char* const start = record_bytes::room(stream, std::size_t(end - link) * most_link_bytes);
        char* at = start;
        for (; link != end; ++link) {
            if (link->holds_heap()) break;
            at = put_link(at, *link);
        }
        record_bytes::taken(stream, start, at);
        // A longer code, on the heap, is written on its own, and room taken again for the rest.
        if (link != end) {
            link->write(stream);
            ++link;
        }
    }
}

} // namespace

void folioset_store::write_form_data(module_data_stream& stream) {
    folioset& reg = *owner_;
    if (stream.size() == 0) size_from_last(stream, last_form_bytes_);
    stream.write_string(reg.base_code_);
    serialize_issue_list(reg.issues_, stream);
    serialize_layout_list(reg.layouts_, stream);
    serialize_package_list(reg.packages_, stream);
    serialize_recipient_list(reg.recipients_, stream);
    reg.name_format_.serialize(stream);
    last_form_bytes_ = stream.size();
}

void folioset_store::write_module_data(module_data_stream& stream) {
    folioset& reg = *owner_;
    std::size_t revisions = 0;
    for (const issue_record& issue : reg.issues_)
        revisions += issue.revisions().size();
    std::size_t links = 0;
    for (const layout_record& layout : reg.layouts_)
        if (layout.type() == layout_record::internal_layout) links += layout.link_map().size();
    if (stream.size() == 0) {
        // Without a store before, from the module data loaded, else from the least the lists take.
        Int64 last = last_module_bytes_ > 0 ? last_module_bytes_ : loaded_size(loaded_bytes_);
        if (last == 0)
            last = Int64(revisions) * revision_record::min_stored_bytes +
                   Int64(links) * layout_revision::min_stored_bytes;
        size_from_last(stream, Int32(std::min<Int64>(last, std::numeric_limits<Int32>::max() / 2)));
    }
    reg.form_view_.serialize(stream);
    stream.write_uint(UInt32(revisions));
    revision_writer writer(stream);
    for (const issue_record& issue : reg.issues_)
        writer.write_list(issue.revisions());
    writer.flush();
    stream.write_uint(UInt32(links));
    for (std::size_t l = 0; l < reg.layouts_.size(); ++l) {
        if (l + layouts_ahead < reg.layouts_.size()) prefetch_layout_links(reg.layouts_[l + layouts_ahead]);
        const layout_record& layout = reg.layouts_[l];
        if (layout.type() == layout_record::internal_layout) write_links(stream, layout.link_map());
    }
    last_module_bytes_ = stream.size();
}

void folioset_store::read_form_data(module_data_stream& stream) {
    folioset& reg = *owner_;
    stream.read_string(reg.base_code_);
    serialize_issue_list(reg.issues_, stream);
    // A list read whole replaced the issues, and with them the revisions that named an earlier load's
    // bytes.
    if (stream.version() >= 1 && !stream.failed()) loaded_bytes_.clear();
    serialize_layout_list(reg.layouts_, stream);
    serialize_package_list(reg.packages_, stream);
    serialize_recipient_list(reg.recipients_, stream);
    reg.name_format_.serialize(stream);
}

void folioset_store::read_module_data(module_data_stream& stream) {
    folioset& reg = *owner_;
    reg.form_view_.serialize(stream);
    read_module_lists(stream, false);
}

void folioset_store::read_module_lists(module_data_stream& stream, bool drop_links_without_revisions) {
    folioset& reg = *owner_;
    if (stream.version() < 1) return;
    UInt32 count = 0;
    stream.read_count(count, revision_record::min_stored_bytes);
    // Links stored without any revision name nothing: they are read and dropped.
    const bool keep_links = count != 0 || !drop_links_without_revisions;
    stored_readers::read_revisions(stream, count, reg.issues_, stream.keeps_texts());
    if (stream.failed()) return;
    stream.read_count(count, layout_revision::min_stored_bytes);
    if (keep_links)
        stored_readers::read_links(stream, count, reg.layouts_);
    else
        stored_readers::skip_links(stream, count);
}

void folioset_store::keep_loaded_bytes(GSHandle handle) {
    if (handle == nullptr) return;
    loaded_bytes_.emplace_back(static_cast<const void*>(handle), [](const void* bytes) {
        GSHandle owned = static_cast<GSHandle>(const_cast<void*>(bytes));
        BMKillHandle(&owned);
    });
}

void folioset_store::share_loaded_bytes(const folioset_store& other) {
    loaded_bytes_.insert(loaded_bytes_.end(), other.loaded_bytes_.begin(), other.loaded_bytes_.end());
}

void folioset_store::take_loaded_bytes(folioset_store&& other) {
    loaded_bytes_ = std::move(other.loaded_bytes_);
}

folioset_store& folioset_store::operator=(const folioset_store& other) {
    if (this == &other) return *this;
    // The copy's texts are copies: the bytes stay with the other register.
    loaded_bytes_.clear();
    held_fingerprint_ = other.held_fingerprint_;
    keeping_hold_ = other.keeping_hold_;
    before_host_save_ = other.before_host_save_;
    last_form_bytes_ = other.last_form_bytes_;
    last_module_bytes_ = other.last_module_bytes_;
    return *this;
}

folioset_store& folioset_store::operator=(folioset_store&& other) {
    if (this == &other) return *this;
    loaded_bytes_ = std::move(other.loaded_bytes_);
    held_fingerprint_ = std::move(other.held_fingerprint_);
    keeping_hold_ = other.keeping_hold_;
    before_host_save_ = std::move(other.before_host_save_);
    last_form_bytes_ = other.last_form_bytes_;
    last_module_bytes_ = other.last_module_bytes_;
    return *this;
}

folioset_store::~folioset_store() = default;
