// The two small records a layout keeps: a revision link (`layout_revision`: a revision on the layout, its
// code there, and the release in which the layout sent it) and a release entry (`layout_release`: the
// layout's code in one release). Both name their records by register indexes and resolve them in the
// register they belong to.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gsroot/gs_types.h"

#include "byte_scan/byte_scan.h"

#include "register/host/register_owner.h"
#include "register/merge/conflict_message.h"
#include "register/records/link_code.h"
#include "register/records/sorted_records.h"

class folioset;
class issue_record;
class revision_guid_index;
class module_data_stream;
class release_record;
class revision_record;
struct check_state;
namespace record_scan {
enum class accelerator : std::uint8_t;
}

// (issue index, revision or release index), issue index first.
using layout_key = std::pair<Int32, Int32>;

class layout_revision {
public:
    // Smallest stored form: four int32, an empty code, three flags.
    static constexpr Int32 min_stored_bytes = 20;

    // Unreleased, no code, modified; outside any register.
    layout_revision(Int32 layout_index, Int32 issue_index, Int32 revision_index);
    // The same for the revision, in the revision's register.
    layout_revision(Int32 layout_index, const revision_record& revision);
    // Indexes -1, no code, flags false; then read when the stream reads (stored_readers.h, with the
    // chosen accelerator or the one given).
    explicit layout_revision(module_data_stream& stream);
    layout_revision(module_data_stream& stream, record_scan::accelerator with);

    // A link's stored bytes in native byte order, known to be all there: four int32, the code of
    // `code_size` bytes and its zero byte, three flags. With `padded`, link_code::inline_capacity bytes
    // can be read from the code's first on, so that a short code is taken with one fixed-size copy.
    struct stored_bytes {
        const char* at;
        std::size_t code_size;
        bool padded = false;
        std::size_t size() const { return 4 * 4 + code_size + 1 + 3; }
        // The key of the link, as key() answers it.
        layout_key key() const {
            layout_key key;
            std::memcpy(&key.first, at + 4, sizeof key.first);
            std::memcpy(&key.second, at + 12, sizeof key.second);
            return key;
        }
    };
    // The link of those bytes, outside any register. Inline, as a load makes every stored link so.
    [[gnu::always_inline]] explicit layout_revision(const stored_bytes& stored) {
        const char* at = stored.at;
        std::memcpy(&layout_index_, at, 4);
        std::memcpy(&issue_index_, at + 4, 4);
        std::memcpy(&release_index_, at + 8, 4);
        std::memcpy(&revision_index_, at + 12, 4);
        at += 16;
        if (stored.padded && stored.code_size <= link_code::inline_capacity)
            code_.assign_short(at, stored.code_size);
        else if (stored.code_size > 0)
            code_.assign(std::string_view(at, stored.code_size));
        at += stored.code_size + 1;
        removed_ = at[0] != 0;
        baseline_removed_ = at[1] != 0;
        modified_ = at[2] != 0;
    }

    // Layout, issue, release and revision index, code, removed, baseline removed, modified; read only
    // from version 1 on.
    void serialize(module_data_stream& stream);
    void write(module_data_stream& stream) const;
    // Reads the stored items value by value through the stream, as far as it goes: the read of data in
    // swapped byte order or running past the data, and what the accelerated read answers as.
    void read_values(module_data_stream& stream);

    layout_key key() const { return {issue_index_, revision_index_}; }

    // The register the link belongs to; null outside any.
    folioset* owner() const { return owner_.get(); }
    void set_owner(folioset* owner) { owner_.set(owner); }

    // The register's records; a bad index, or a link outside any register, raises
    // Archi_except_badindex naming the register's accessor.
    issue_record& issue() const;
    revision_record& revision() const;
    // The revision as revision() reads it; null where revision() would raise.
    revision_record* find_revision() const;
    // Null while unreleased.
    release_record* release() const;

    bool is_deleted() const { return removed_; }
    bool is_modified() const { return modified_; }
    bool is_released() const { return !removed_ && release_index_ >= 0; }
    bool refers_to(const revision_record& revision) const;
    // 32430 for a released link, 32413 otherwise.
    Int32 icon() const;
    // The layout's entry in the revision's Linked Layouts list: checked while present; changeable only
    // for a revision of the newest issue, online, and not for a locked revision's released or removed
    // link. Raises as `revision`.
    check_state link_check_state() const;
    bool release_differs(const layout_revision& other) const {
        return release_index_ != other.release_index_;
    }

    void mark_removed();
    void restore();
    void unrelease();
    // Releases a present, unreleased link in the release and locks its revision. Raises as `revision`.
    void release_in(const release_record& release);
    void commit_baseline();
    // A copy naming the other revision, without a code.
    layout_revision retargeted(const revision_record& revision) const;

    // --- Teamwork merge: this link of the receiving register takes a source copy's link of the same
    // key under the edit rules; a refused change becomes a conflict message. ---
    void merge(const layout_revision& source_link, conflict_list& conflicts);
    void merge_removal(const layout_revision& source_link, conflict_list& conflicts);
    void report_removal_change(conflict_list& conflicts) const;
    void link_conflict(conflict_list& conflicts) const;
    void unlink_conflict(conflict_list& conflicts) const;
    // Re-points a link of the source register to this link's register (its owner), on the layout with
    // that index there, by the GUID of its revision in `source`. False, the link unchanged, when the
    // register holds no revision of that GUID.
    bool translate_indexes(const folioset& source, Int32 layout_index, const revision_guid_index& revisions);
    // A change of a link whose revision's deletion was refused in `source` takes no part in the merge.
    void drop_refused_change(const folioset& source);

    Int32 layout_index() const { return layout_index_; }
    void set_layout_index(Int32 index) { layout_index_ = index; }
    Int32 issue_index() const { return issue_index_; }
    Int32 release_index() const { return release_index_; }
    Int32 revision_index() const { return revision_index_; }
    std::string_view code() const { return code_.view(); }
    void set_code(std::string_view code) { code_.assign(code); }
    // True when dropping the link frees memory.
    bool holds_heap() const noexcept { return code_.on_heap(); }
    // The code as the link holds it, for a store that writes it with fixed-size copies.
    const link_code& held_code() const noexcept { return code_; }
    bool baseline_removed() const { return baseline_removed_; }

    friend bool operator==(const layout_revision&, const layout_revision&) = default;

private:
    register_owner owner_;
    Int32 layout_index_ = -1;
    Int32 issue_index_ = -1;
    Int32 release_index_ = -1;
    Int32 revision_index_ = -1;
    link_code code_;
    bool removed_ = false;
    bool baseline_removed_ = false;
    bool modified_ = false;
};

class layout_release {
public:
    // Smallest stored form: three int32 and an empty code (version 1 has no deleted byte).
    static constexpr Int32 min_stored_bytes = 13;

    // Indexes -1, no code, not deleted, outside any register.
    layout_release() = default;
    // Outside any register.
    layout_release(Int32 layout_index, Int32 issue_index, Int32 release_index, std::string_view code);
    // In the release's register.
    layout_release(Int32 layout_index, const release_record& release, std::string_view code);
    // Indexes -1, no code, not deleted; then read when the stream reads.
    explicit layout_release(module_data_stream& stream);

    // Layout, issue and release index, code, deleted; read from version 1 on, the deleted byte from
    // version 2 on.
    void serialize(module_data_stream& stream);
    // A layout's entries in order, as serialize writes each: room is taken once for all entries whose
    // codes are held in place, as there are tens of thousands of them in a register that sent
    // transmittals.
    static void write_all(module_data_stream& stream, const sorted_records<layout_release>& entries);
    // Reads a whole entry as stored from version 2 on in native byte order, from the bytes at `at`
    // before `end`; answers the first byte after it, or null (the entry unchanged) when it runs past
    // `end`. The owner is left as it is. Inline, as a load takes every stored entry through it.
    [[gnu::always_inline]] const char* take_stored(const char* at, const char* end);

    layout_key key() const { return {issue_index_, release_index_}; }

    // The register the entry belongs to; null outside any.
    folioset* owner() const { return owner_.get(); }
    void set_owner(folioset* owner) { owner_.set(owner); }

    // The register's records; a bad index, or an entry outside any register, raises
    // Archi_except_badindex naming the register's accessor.
    issue_record& issue() const;
    release_record& release() const;

    void set_code(std::string_view code) { code_.assign(code); }
    void mark_deleted();

    Int32 layout_index() const { return layout_index_; }
    void set_layout_index(Int32 index) { layout_index_ = index; }
    Int32 issue_index() const { return issue_index_; }
    Int32 release_index() const { return release_index_; }
    std::string_view code() const { return code_.view(); }
    // True when dropping the entry frees memory.
    bool holds_heap() const noexcept { return code_.on_heap(); }
    bool deleted() const { return deleted_; }

    friend bool operator==(const layout_release&, const layout_release&) = default;

private:
    void write(module_data_stream& stream) const;

    register_owner owner_;
    Int32 layout_index_ = -1;
    Int32 issue_index_ = -1;
    Int32 release_index_ = -1;
    // Held in the entry while short, as codes are: a layout's entries then allocate nothing each, and
    // an entry takes 32 bytes.
    entry_code code_;
    bool deleted_ = false;
};

static_assert(sizeof(layout_release) <= 32);

inline const char* layout_release::take_stored(const char* at, const char* end) {
    // Three int32, the code's bytes and zero, the deleted byte.
    constexpr std::ptrdiff_t ints = 3 * sizeof(Int32);
    if (end - at < ints + 2) return nullptr;
    const char* text = at + ints;
    const std::size_t left = std::size_t(end - text);
    const std::size_t size = byte_scan::first_zero_by_blocks(text, left);
    if (size + 1 >= left) return nullptr;
    // A short code followed by enough of the data is taken with one fixed-size copy; the code first,
    // as a long one may fail to find memory.
    if (size <= entry_code::inline_capacity && left >= entry_code::inline_capacity)
        code_.assign_short(text, size);
    else
        code_.assign(std::string_view(text, size));
    std::memcpy(&layout_index_, at, sizeof(Int32));
    std::memcpy(&issue_index_, at + sizeof(Int32), sizeof(Int32));
    std::memcpy(&release_index_, at + 2 * sizeof(Int32), sizeof(Int32));
    deleted_ = text[size + 1] != 0;
    return text + size + 2;
}
