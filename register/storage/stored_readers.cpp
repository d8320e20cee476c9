#include "register/storage/stored_readers.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "byte_scan/byte_scan.h"

#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/layout_revision.h"
#include "register/storage/module_data_stream.h"
#include "register/storage/record_bytes.h"

namespace {

using record_scan::accelerator;

std::size_t unsigned_index(Int32 index) {
    // A negative index wraps to a large one and is refused as one beyond the list.
    return std::size_t(std::make_unsigned_t<Int32>(index));
}

bool from_bytes(const module_data_stream& stream, accelerator with) {
    return with != accelerator::values && !stream.swaps_bytes();
}

// A whole revision from the stream's bytes, each text's end sought on its own.
bool take_record(module_data_stream& stream, revision_record::stored_items& items) {
    record_bytes::reader in(stream);
    std::string_view text[revision_texts::count];
    in.text(text[0]).text(text[1]).text(text[2]).text(text[3]).int32(items.date).boolean(items.abandoned);
    in.text(text[4]).text(text[5]).text(text[6]).text(text[7]);
    in.int32(items.baseline_date).boolean(items.baseline_abandoned);
    in.text(text[8]).boolean(items.locked).int32(items.issue_index).int32(items.revision_index);
    in.boolean(items.modified);
    if (!in.ok()) return false;
    items.bytes = stream.read_pointer();
    for (int i = 0; i < revision_texts::count; ++i)
        items.ends[i] = std::uint32_t(text[i].data() + text[i].size() - items.bytes);
    in.finish();
    return true;
}

// A link's bytes at the read position when all of them are there: four int32, the code with its zero
// byte, three flags.
bool whole_link(const module_data_stream& stream, layout_revision::stored_bytes& link) {
    const char* const at = stream.read_pointer();
    const std::size_t left = std::size_t(stream.remaining());
    if (left < 16) return false;
    const std::size_t code = byte_scan::first_zero_by_blocks(at + 16, left - 16);
    if (code == left - 16 || left - 16 - code - 1 < 3) return false;
    link = {at, code};
    return true;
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
        const std::size_t code = byte_scan::first_zero_guessed(at, left, last_code);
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

// The links read in one walk: each layout's run of them checked whole and counted as it comes, then
// made at once while its bytes are in the cache, each layout's array sized once for the run. False,
// every layout as it was before and the stream where it was, where the walk cannot take the list as it
// stands: a link running past the data, naming no layout, or whose key is not above those its layout
// holds (the two walks below then read it as a value read would). Nothing in it raises but for memory.
bool read_links_in_runs(module_data_stream& stream, UInt32 count, add_only_vector<layout_record>& layouts) {
    if (stream.swaps_bytes()) return false;
    const char* const begin = stream.read_pointer();
    const char* const end = begin + stream.remaining();
    const char* at = begin;
    // Each run's layout and its link count before the run, for taking the runs back.
    struct run_start {
        layout_record* layout;
        std::size_t links;
    };
    std::vector<run_start> runs;
    runs.reserve(layouts.size() + 1);
    const auto take_back = [&] {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            run->layout->drop_links_from(run->links);
        return false;
    };
    // The code sizes of the run at hand.
    std::vector<std::uint32_t> code_sizes;
    // Links that follow one another mostly have codes of one length: the last one's is tried first.
    std::size_t last_code = 0;
    for (UInt32 i = 0; i < count;) {
        if (end - at < 16) return take_back();
        Int32 layout;
        std::memcpy(&layout, at, sizeof layout);
        if (unsigned_index(layout) >= layouts.size()) return take_back();
        layout_record& target = layouts[unsigned_index(layout)];
        const layout_revision* const held = target.last_link();
        layout_key highest = held != nullptr ? held->key() : lowest_key;
        const char* const run_from = at;
        code_sizes.clear();
        // Four int32, the code with its zero byte, three flags.
        for (; i < count; ++i) {
            if (end - at < 16) return take_back();
            Int32 next;
            std::memcpy(&next, at, sizeof next);
            if (next != layout) break;
            const std::size_t left = std::size_t(end - at - 16);
            const std::size_t code = byte_scan::first_zero_guessed(at + 16, left, last_code);
            if (code == left || left - code - 1 < 3) return take_back();
            last_code = code;
            const layout_key key = layout_revision::stored_bytes{at, code}.key();
            if (!(highest < key)) return take_back();
            highest = key;
            code_sizes.push_back(std::uint32_t(code));
            at += 16 + code + 1 + 3;
        }
        runs.push_back({&target, target.link_map().size()});
        target.reserve_links(code_sizes.size());
        const char* link = run_from;
        for (const std::uint32_t code : code_sizes) {
            const layout_revision::stored_bytes stored{
                link, code, end - link - 16 >= std::ptrdiff_t(link_code::inline_capacity)};
            target.append_link(stored);
            link += stored.size();
        }
    }
    stream.skip(Int32(at - begin));
    return true;
}

} // namespace

bool stored_readers::take_revision(module_data_stream& stream, revision_record::stored_items& items,
                                   accelerator with) {
    if (!from_bytes(stream, with)) return false;
    return record_scan::scan_revision(with, stream, items) || take_record(stream, items);
}

void stored_readers::read_revision(module_data_stream& stream, revision_record& revision, accelerator with) {
    if (stream.version() < 1) return;
    revision_record::stored_items items;
    if (take_revision(stream, items, with)) {
        revision = revision_record(items, stream.keeps_texts(), items.issue_index, items.revision_index,
                                   revision.owner());
        return;
    }
    revision.read_values(stream);
}

void stored_readers::read_revisions(module_data_stream& stream, UInt32 count,
                                    add_only_vector<issue_record>& issues, bool keep_texts,
                                    accelerator with) {
    // Room first, shared evenly: a stored list is mostly spread over the issues.
    if (!issues.empty())
        for (issue_record& issue : issues)
            issue.revisions().reserve(issue.revisions().size() + count / issues.size() + 1);
    // One for the whole list: a take sets every item, and clearing it anew for each revision costs more
    // than taking it.
    revision_record::stored_items items;
    // Made straight in their issues' lists inside the scan's loop, as far as the scan tells them.
    UInt32 read = from_bytes(stream, with)
                      ? record_scan::scan_revisions(with, stream, count, items, issues, keep_texts)
                      : 0;
    for (; read < count && !stream.failed(); ++read) {
        // Made straight in its issue's list where its bytes allow; otherwise read value by value.
        if (take_revision(stream, items, with)) {
            issues[unsigned_index(items.issue_index)].add_stored_revision(items, keep_texts);
            continue;
        }
        revision_record revision(stream, accelerator::values);
        if (stream.failed()) break;
        issues[unsigned_index(revision.issue_index())].add_revision(std::move(revision));
    }
}

void stored_readers::read_link(module_data_stream& stream, layout_revision& link, accelerator with) {
    if (stream.version() < 1) return;
    layout_revision::stored_bytes stored{nullptr, 0};
    if (from_bytes(stream, with) && whole_link(stream, stored)) {
        // Assigned, the link keeps its register.
        link = layout_revision(stored);
        stream.skip(Int32(stored.size()));
        return;
    }
    link.read_values(stream);
}

void stored_readers::read_links(module_data_stream& stream, UInt32 count,
                                add_only_vector<layout_record>& layouts, accelerator with) {
    if (from_bytes(stream, with) && read_links_in_runs(stream, count, layouts)) return;
    std::vector<std::size_t> per_layout(layouts.size());
    // Each link's code size as the first walk finds it, so that the second does not seek it again.
    std::vector<std::uint8_t> code_sizes(count);
    if (from_bytes(stream, with) && count_links_per_layout(stream, count, per_layout, code_sizes)) {
        // Each layout's array sized once, then every link made straight from the stream.
        for (std::size_t l = 0; l < per_layout.size(); ++l)
            if (per_layout[l] > 0) layouts[l].reserve_links(per_layout[l]);
        // The layout index leads the link, whose bytes the count has found whole. A layout's links
        // are stored together, so the layout is looked up once for each run of them.
        const char* at = stream.read_pointer();
        const char* const end = at + stream.remaining();
        for (UInt32 i = 0; i < count;) {
            Int32 layout;
            std::memcpy(&layout, at, sizeof layout);
            layout_record& target = layouts[unsigned_index(layout)];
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
                            : byte_scan::first_zero_by_blocks(at + 16, std::size_t(end - at - 16))};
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
        links.emplace_back(stream, with);
    if (stream.failed()) return;
    // Each layout's array sized once; the stored links come in its key order, so each is appended.
    for (const layout_revision& link : links)
        if (unsigned_index(link.layout_index()) < per_layout.size())
            ++per_layout[unsigned_index(link.layout_index())];
    for (std::size_t l = 0; l < per_layout.size(); ++l)
        if (per_layout[l] > 0) layouts[l].reserve_links(per_layout[l]);
    for (layout_revision& link : links)
        layouts[unsigned_index(link.layout_index())].add_link(std::move(link));
}

void stored_readers::skip_links(module_data_stream& stream, UInt32 count) {
    for (UInt32 i = 0; i < count && !stream.failed(); ++i)
        layout_revision dropped(stream);
}
