// The register's two stored halves, written straight from its records and handed out as they are read.
#include "register/folioset.h"

#include "platform/gsroot/gs_memory.h"
#include "register/module_data_stream.h"
#include "register/record_bytes.h"
#include "register/register_lists.h"
#include "register/revision_bytes.h"
#include "register/revision_scan.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include <type_traits>
#include <vector>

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

std::size_t unsigned_index(Int32 index) {
    // A negative index wraps to a large one and is refused as one beyond the list.
    return std::size_t(std::make_unsigned_t<Int32>(index));
}

// A code size the first walk over the links does not keep: the code is sought again.
constexpr std::size_t long_code = 255;

// No link's key is below it: where a layout without links starts from.
constexpr layout_key lowest_key{std::numeric_limits<Int32>::min(), std::numeric_limits<Int32>::min()};

// A first walk over `count` stored links, adding up each layout's links and keeping each one's code
// size in `code_sizes` (long_code from that size on); false, nothing counted for
// sure, when the data's byte order must be swapped or a link runs past the data (the links are then
// read one by one, which tells the failure as it should).
bool count_links_per_layout(const module_data_stream& stream, UInt32 count,
                            std::vector<std::size_t>& per_layout, std::vector<std::uint8_t>& code_sizes) {
    if (stream.swaps_bytes()) return false;
    const char* at = stream.read_pointer();
    const char* end = at + stream.remaining();
    // Links that follow one another mostly have codes of one length (none yet, or their revisions'
    // codes): the last one's is tried first, so that the walk goes on without waiting for each search.
    std::size_t last_code = 0;
    // A layout's links come together: each run of them is counted apart and added to its layout's
    // count once, so that the counts do not wait on one another in memory.
    std::size_t run_layout = 0, run = 0;
    // Four int32, the code with its zero byte, three flags.
    for (UInt32 i = 0; i < count; ++i) {
        if (end - at < 16) return false;
        Int32 layout;
        std::memcpy(&layout, at, sizeof layout);
        at += 16;
        const std::size_t left = std::size_t(end - at);
        const std::size_t code = record_bytes::zero_position_guessed(at, left, last_code);
        last_code = code;
        if (code == left || left - code - 1 < 3) return false;
        at += code + 1 + 3;
        if (unsigned_index(layout) != run_layout) {
            if (run_layout < per_layout.size()) per_layout[run_layout] += run;
            run_layout = unsigned_index(layout);
            run = 0;
        }
        ++run;
        code_sizes[i] = std::uint8_t(std::min<std::size_t>(code, long_code));
    }
    if (run_layout < per_layout.size()) per_layout[run_layout] += run;
    return true;
}

// Asks for the bytes at `p` ahead of their use. A record's texts and a layout's links lie apart from
// where the writing is, and waiting for each of them in turn costs more than writing them.
[[gnu::always_inline]] inline void fetch_early(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// A layout's links are asked for this many layouts ahead: one layout's are written sooner than they come.
constexpr std::size_t layouts_ahead = 8;

// Inline: a call of a function that only fetches would be taken for one without effect, and dropped.
// Only a block of its own: loaded texts lie in order, where the store reads on anyway.
[[gnu::always_inline]] inline void fetch_texts_early(const revision_record& revision) {
    const revision_texts& texts = revision.texts();
    if (!texts.owns_its_bytes()) return;
    for (std::uint32_t at = 0; at < texts.size(); at += 64)
        fetch_early(texts.bytes() + at);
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

// A link's stored bytes at `at`, past them answered; `code` is its code, held in the link.
[[gnu::always_inline]] inline char* put_link(char* at, const layout_revision& link, std::string_view code) {
    const Int32 indexes[4] = {link.layout_index(), link.issue_index(), link.release_index(),
                              link.revision_index()};
    std::memcpy(at, indexes, sizeof indexes);
    at += sizeof indexes;
    // A link without a code (not yet numbered, or removed) needs no search.
    if (!code.empty()) {
        const std::size_t stored = memo_stream::nul_position(code.data(), code.size());
        if (stored != 0) memo_stream::copy_text(at, code.data(), stored);
        at += stored;
    }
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
            const std::string_view code = link->code();
            if (code.size() > link_code::inline_capacity) break;
            at = put_link(at, *link, code);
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

void folioset::write_form_data(module_data_stream& stream) {
    if (stream.size() == 0) size_from_last(stream, last_form_bytes_);
    stream.write_string(base_code_);
    serialize_issue_list(issues_, stream);
    serialize_layout_list(layouts_, stream);
    serialize_package_list(packages_, stream);
    serialize_recipient_list(recipients_, stream);
    name_format_.serialize(stream);
    last_form_bytes_ = stream.size();
}

void folioset::write_module_data(module_data_stream& stream) {
    std::size_t revisions = 0;
    for (const issue_record& issue : issues_)
        revisions += issue.revisions().size();
    std::size_t links = 0;
    for (const layout_record& layout : layouts_)
        if (layout.type() == layout_record::internal_layout) links += layout.link_map().size();
    if (stream.size() == 0) {
        // Without a store before, from the module data loaded, else from the least the lists take.
        Int64 last = last_module_bytes_ > 0 ? last_module_bytes_ : loaded_size(loaded_bytes_.handles);
        if (last == 0)
            last = Int64(revisions) * revision_record::min_stored_bytes +
                   Int64(links) * layout_revision::min_stored_bytes;
        size_from_last(stream, Int32(std::min<Int64>(last, std::numeric_limits<Int32>::max() / 2)));
    }
    form_view_.serialize(stream);
    stream.write_uint(UInt32(revisions));
    revision_writer writer(stream);
    for (const issue_record& issue : issues_)
        writer.write_list(issue.revisions());
    writer.flush();
    stream.write_uint(UInt32(links));
    for (std::size_t l = 0; l < layouts_.size(); ++l) {
        if (l + layouts_ahead < layouts_.size()) prefetch_layout_links(layouts_[l + layouts_ahead]);
        const layout_record& layout = layouts_[l];
        if (layout.type() == layout_record::internal_layout) write_links(stream, layout.link_map());
    }
    last_module_bytes_ = stream.size();
}

void folioset::read_form_data(module_data_stream& stream) {
    stream.read_string(base_code_);
    serialize_issue_list(issues_, stream);
    // A list read whole replaced the issues, and with them the revisions that named an earlier load's
    // bytes.
    if (stream.version() >= 1 && !stream.failed()) loaded_bytes_.handles.clear();
    serialize_layout_list(layouts_, stream);
    serialize_package_list(packages_, stream);
    serialize_recipient_list(recipients_, stream);
    name_format_.serialize(stream);
}

void folioset::read_module_data(module_data_stream& stream) {
    form_view_.serialize(stream);
    read_module_lists(stream, false);
}

void folioset::read_module_lists(module_data_stream& stream, bool drop_links_without_revisions) {
    if (stream.version() < 1) return;
    UInt32 count = 0;
    stream.read_count(count, revision_record::min_stored_bytes);
    // Links stored without any revision name nothing: they are read and dropped.
    const bool keep_links = count != 0 || !drop_links_without_revisions;
    // Room first, shared evenly: a stored list is mostly spread over the issues.
    if (!issues_.empty())
        for (issue_record& issue : issues_)
            issue.revisions().reserve(issue.revisions().size() + count / issues_.size() + 1);
    const bool keep_texts = stream.keeps_texts();
    // One for the whole list: take_stored sets every item, and clearing it anew for each revision
    // costs more than taking it.
    revision_record::stored_items items;
    // Made straight in their issues' lists inside the scan's loop, as far as the scan tells them.
    UInt32 read = revision_scan::take_into_issues(stream, count, items, issues_, keep_texts);
    for (; read < count && !stream.failed(); ++read) {
        // Made straight in its issue's list where its bytes allow; otherwise read value by value.
        if (revision_record::take_stored(stream, items)) {
            issues_[unsigned_index(items.issue_index)].add_stored_revision(items, keep_texts);
            continue;
        }
        revision_record revision(stream);
        if (stream.failed()) break;
        issues_[unsigned_index(revision.issue_index())].add_revision(std::move(revision));
    }
    if (stream.failed()) return;
    stream.read_count(count, layout_revision::min_stored_bytes);
    if (!keep_links) {
        for (UInt32 i = 0; i < count && !stream.failed(); ++i)
            layout_revision dropped(stream);
        return;
    }
    std::vector<std::size_t> per_layout(layouts_.size());
    // Each link's code size as the first walk finds it, so that the second does not seek it again.
    std::vector<std::uint8_t> code_sizes(count);
    if (count_links_per_layout(stream, count, per_layout, code_sizes)) {
        // Each layout's array sized once, then every link made straight from the stream.
        for (std::size_t l = 0; l < per_layout.size(); ++l)
            if (per_layout[l] > 0) layouts_[l].reserve_links(per_layout[l]);
        // The layout index leads the link, whose bytes the count has found whole. A layout's links
        // are stored together, so the layout is looked up once for each run of them.
        const char* at = stream.read_pointer();
        const char* const end = at + stream.remaining();
        for (UInt32 i = 0; i < count;) {
            Int32 layout;
            std::memcpy(&layout, at, sizeof layout);
            layout_record& target = layouts_[unsigned_index(layout)];
            Int32 next = layout;
            // The highest key the layout holds, kept here: a link whose key is higher, as stored links
            // mostly are, is appended without reading back the one before it.
            const layout_revision* const held = target.last_link();
            layout_key highest = held != nullptr ? held->key() : lowest_key;
            do {
                const std::size_t known = code_sizes[i];
                const layout_revision::stored_bytes link{
                    at, known != long_code
                            ? known
                            : record_bytes::zero_position(at + 16, std::size_t(end - at - 16))};
                const layout_key key = link.key();
                if (highest < key) {
                    target.append_link(link);
                    highest = key;
                } else {
                    target.read_link(link);
                }
                at += link.size();
                if (++i == count) break;
                std::memcpy(&next, at, sizeof next);
            } while (next == layout);
            // Past each run as it is read, so that a raise leaves the stream at the link it names.
            stream.skip(Int32(at - stream.read_pointer()));
        }
        return;
    }
    std::vector<layout_revision> links;
    links.reserve(count);
    for (UInt32 i = 0; i < count && !stream.failed(); ++i)
        links.emplace_back(stream);
    if (stream.failed()) return;
    // Each layout's array sized once; the stored links come in its key order, so each is appended.
    for (const layout_revision& link : links)
        if (unsigned_index(link.layout_index()) < per_layout.size())
            ++per_layout[unsigned_index(link.layout_index())];
    for (std::size_t l = 0; l < per_layout.size(); ++l)
        if (per_layout[l] > 0) layouts_[l].reserve_links(per_layout[l]);
    for (layout_revision& link : links)
        layouts_[unsigned_index(link.layout_index())].add_link(std::move(link));
}

void folioset::keep_loaded_bytes(GSHandle handle) {
    if (handle == nullptr) return;
    loaded_bytes_.handles.emplace_back(static_cast<const void*>(handle), [](const void* bytes) {
        GSHandle owned = static_cast<GSHandle>(const_cast<void*>(bytes));
        BMKillHandle(&owned);
    });
}
