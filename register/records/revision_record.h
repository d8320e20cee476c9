// A revision: one change to the drawings, owned by an issue and placed on layouts through layout links.
// Beside its values it keeps their baseline, the values at the last teamwork commit, against which the
// teamwork edit rules tell what a team member changed.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "register/host/register_owner.h"
#include "register/merge/conflict_message.h"
#include "register/records/revision_texts.h"

class folioset;
class issue_record;
class module_data_stream;
namespace record_scan {
enum class accelerator : std::uint8_t;
}

class revision_record {
public:
    // Smallest stored form: nine empty texts, two dates, three flags, two indexes, the modified byte.
    static constexpr Int32 min_stored_bytes = Int32(revision_texts::least_size);

    // A new revision of the issue with that index: empty texts, a new GUID, dated now, its baseline
    // marked deleted, modified; revision index -1 and outside any register until appended.
    explicit revision_record(Int32 issue_index);
    // The same with the given GUID text instead of a new one.
    revision_record(Int32 issue_index, std::string guid);
    // A copy of `source` bound to `issue`: the issue's index and register, `deletion_refused` cleared.
    revision_record(const issue_record& issue, const revision_record& source);
    // The same, taking over the source's texts.
    revision_record(const issue_record& issue, revision_record&& source);
    // Indexes -1, empty texts, flags false, dates 0; then read when the stream reads (stored_readers.h,
    // with the chosen accelerator or the one given).
    explicit revision_record(module_data_stream& stream);
    revision_record(module_data_stream& stream, record_scan::accelerator with);

    // One revision's stored items where they lie in a stream's bytes, so that a load can make the
    // revision straight in its issue's list: its bytes from `bytes` on, each text's end among them.
    struct stored_items {
        const char* bytes = nullptr;
        revision_texts::ends ends{};
        Int32 date = 0;
        Int32 baseline_date = 0;
        Int32 issue_index = -1;
        Int32 revision_index = -1;
        bool abandoned = false;
        bool baseline_abandoned = false;
        bool locked = false;
        bool modified = false;
    };
    // The revision of the items, in the register `owner`, of the issue with that index, at that
    // position in its list; its texts are the stream's bytes with `keep_texts`, else a copy of them.
    // Inline, as a load makes every revision so.
    revision_record(const stored_items& items, bool keep_texts, Int32 issue_index, Int32 revision_index,
                    folioset* owner)
        : owner_(owner), texts_(keep_texts ? revision_texts::view_of(items.bytes, items.ends)
                                           : revision_texts::copy_of(items.bytes, items.ends)),
          date_(UInt32(items.date)), baseline_date_(UInt32(items.baseline_date)), issue_index_(issue_index),
          revision_index_(revision_index), abandoned_(items.abandoned),
          baseline_abandoned_(items.baseline_abandoned), locked_(items.locked), modified_(items.modified) {}

    // Where a load's scan puts a revision's stored items: straight into a revision made for them at the
    // end of its issue's list (issue_record::add_revision_to_fill), so that they are not copied there
    // afterwards. The issue index they name is kept aside, for the scan to check.
    class in_place {
    public:
        explicit in_place(revision_record& made) noexcept : made_(made) {}
        std::uint32_t* ends() noexcept { return made_.texts_.ends_; }
        void bytes(const char* at) noexcept { made_.texts_.bytes_ = at; }
        void date(Int32 value) noexcept { made_.date_ = UInt32(value); }
        void baseline_date(Int32 value) noexcept { made_.baseline_date_ = UInt32(value); }
        void abandoned(bool value) noexcept { made_.abandoned_ = value; }
        void baseline_abandoned(bool value) noexcept { made_.baseline_abandoned_ = value; }
        void locked(bool value) noexcept { made_.locked_ = value; }
        void modified(bool value) noexcept { made_.modified_ = value; }
        void issue_index(Int32 value) noexcept { issue_index_ = value; }
        void revision_index(Int32) noexcept {}
        Int32 stored_issue_index() const noexcept { return issue_index_; }
        // The items as put, for making the revision elsewhere.
        stored_items items() const noexcept {
            stored_items items;
            items.bytes = made_.texts_.bytes_;
            std::memcpy(items.ends, made_.texts_.ends_, sizeof items.ends);
            items.date = Int32(made_.date_);
            items.baseline_date = Int32(made_.baseline_date_);
            items.issue_index = issue_index_;
            items.abandoned = made_.abandoned_;
            items.baseline_abandoned = made_.baseline_abandoned_;
            items.locked = made_.locked_;
            items.modified = made_.modified_;
            return items;
        }

    private:
        revision_record& made_;
        Int32 issue_index_ = -1;
    };
    struct to_fill {};
    // A revision of the issue with that index, at that position in its list, in the register `owner`,
    // whose stored items a scan is about to put in place: not to be read before.
    revision_record(to_fill, Int32 issue_index, Int32 revision_index, folioset* owner) noexcept
        : owner_(owner), texts_(revision_texts::unfilled{}), issue_index_(issue_index),
          revision_index_(revision_index) {}

    // The 17 stored items in order (the four texts, date, abandoned, their baselines, GUID, locked,
    // issue index, revision index, modified); read only from version 1 on.
    void serialize(module_data_stream& stream);
    // Writes the stored items with `stored_index` in place of the revision index.
    void write(module_data_stream& stream, Int32 stored_index) const;
    // Reads the stored items value by value through the stream, as far as it goes: the read of data in
    // swapped byte order or running past the data, and what every accelerated read answers as.
    void read_values(module_data_stream& stream);

    // Setters: a different value is stored, undeletes the revision and marks it modified.
    void set_description(std::string_view text);
    void set_notes(std::string_view text);
    void set_drawn(std::string_view text);
    void set_approved(std::string_view text);
    void set_date(UInt32 date);

    void lock();
    void commit_baseline();
    void renew_guid();
    // After the content was carried into another issue: the GUID gets "-Abandoned", so a search by the
    // old GUID no longer finds it.
    void abandon_moved();
    void set_revision_index(Int32 index) { revision_index_ = index; }

    // The register the revision belongs to; null outside any. Its layouts are the ones it is placed on.
    folioset* owner() const { return owner_.get(); }
    void set_owner(folioset* owner) { owner_.set(owner); }

    // The owning issue; a bad issue index, or a revision outside any register, raises
    // Archi_except_badindex ("folioset::phases").
    issue_record& issue() const;

    // True when `second` lies in a later issue than `first`.
    static bool issue_order(const revision_record& first, const revision_record& second);
    // True when this copy is not locked and `other` is.
    bool became_locked(const revision_record& other) const;

    // Relations to the register's layouts (no layout-book synchronisation); outside any register there
    // are none.
    // Locked, not deleted, and some layout holds a present link that is not released.
    bool has_unreleased_links() const;
    // Locked exactly when some layout holds a released link; modified when that changes.
    void relock_from_layouts();

    // The texts of the conflicts the edit rules list, each read from the string table once for all the
    // revisions of a merge: a large merge refuses thousands of fields.
    class conflict_texts {
    public:
        // The entry of the register's string table, read the first time it is asked for.
        const std::string& text(Int32 entry);

    private:
        // The entries from register_text::new_revision on, which hold all the edit rules' own.
        static constexpr Int32 first = 40;
        static constexpr int count = 8;
        std::string texts_[count];
        bool read_[count] = {};
        std::string other_;
    };

    // Takes into this (target) revision the changes of the incoming teamwork copy that the edit rules
    // allow, and lists the refused ones in `conflicts` under one heading. Sets the incoming copy's
    // `deletion_refused` when its deletion is refused.
    void merge_from(revision_record& incoming, conflict_list& conflicts);
    // The same with the texts of a whole merge.
    void merge_from(revision_record& incoming, conflict_list& conflicts, conflict_texts& texts);

    record_text description() const { return texts_[description_at]; }
    record_text notes() const { return texts_[notes_at]; }
    record_text drawn() const { return texts_[drawn_at]; }
    record_text approved() const { return texts_[approved_at]; }
    UInt32 date() const { return date_; }
    bool abandoned() const { return abandoned_; }
    record_text baseline_description() const { return texts_[baseline_of + description_at]; }
    record_text baseline_notes() const { return texts_[baseline_of + notes_at]; }
    record_text baseline_drawn() const { return texts_[baseline_of + drawn_at]; }
    record_text baseline_approved() const { return texts_[baseline_of + approved_at]; }
    UInt32 baseline_date() const { return baseline_date_; }
    bool baseline_abandoned() const { return baseline_abandoned_; }
    record_text guid() const { return texts_[guid_at]; }
    bool locked() const { return locked_; }
    Int32 issue_index() const { return issue_index_; }
    Int32 revision_index() const { return revision_index_; }
    bool deletion_refused() const { return deletion_refused_; }
    bool modified() const { return modified_; }
    // All nine texts in their stored form.
    const revision_texts& texts() const { return texts_; }

    // Raw state for loaders and the merge; no side effects.
    void set_locked(bool locked) { locked_ = locked; }
    void set_abandoned(bool abandoned) { abandoned_ = abandoned; }
    void set_modified(bool modified) { modified_ = modified; }

    friend bool operator==(const revision_record&, const revision_record&) = default;

private:
    friend void delete_revision(revision_record& revision);
    // Where each text lies among the nine, in stored order; a value's baseline lies four further on.
    enum text_at : int { description_at, notes_at, drawn_at, approved_at, guid_at = 8 };
    static constexpr int baseline_of = 4;

    void set_text(int text, std::string_view value);
    void take_texts(const revision_record& incoming, int text);
    template <typename T, typename V> void set_value(T& field, const V& value);
    struct merge_context;
    void merge_texts(revision_record& incoming, merge_context& context);
    void merge_frozen_fields(revision_record& incoming, merge_context& context);

    // The texts, then the numbers, then the flags: packed so, a revision takes the least room.
    register_owner owner_;
    revision_texts texts_;
    UInt32 date_ = 0;
    UInt32 baseline_date_ = 0;
    Int32 issue_index_ = -1;
    Int32 revision_index_ = -1;
    bool abandoned_ = false;
    bool baseline_abandoned_ = false;
    bool locked_ = false;
    bool deletion_refused_ = false;
    bool modified_ = false;
};

// --- The revision over the layouts of its register (each layout's link for it, a link counting as
// present when it exists and is not removed, and as released when present with a release); a revision
// outside any register has no layouts. ---

// Every layout drops its unreleased link; then the baseline is committed and the revision deleted, so
// that the deletion is a change against the baseline.
void delete_revision(revision_record& revision);
// False when not locked; otherwise true unless some layout holds a present link that is not released.
bool revision_fully_released(const revision_record& revision);
// Links the revision to the layouts whose index is listed, and unlinks it from every other.
void set_revision_layouts(const revision_record& revision, const std::vector<Int32>& layout_indexes);
// The index of every layout that holds a present link, in list order.
std::vector<Int32> revision_layout_indexes(const revision_record& revision);
// The layout at that list position unlinks the revision; a position outside the list is ignored.
void unlink_revision_from_layout(const revision_record& revision, Int32 layout_position);
// Whether the layout at that position holds a released link; false outside the list.
bool is_revision_released_on_layout(const revision_record& revision, Int32 layout_position);
// The icon before the revision in the dialogs' lists: 32426, 32427 or 32428.
Int32 revision_status_icon(const revision_record& revision);
