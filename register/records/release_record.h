// A release: one document transmittal of an issue, sending layouts on a date to recipients with a number
// of copies each, for reasons of issue and in formats chosen by one-byte keys.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "byte_scan/byte_scan.h"

#include "register/host/register_owner.h"

class folioset;
class issue_record;
class module_data_stream;
class recipient_record;

// The copies that one recipient gets; the recipient is named by its index in the register.
class recipient_copies {
public:
    static constexpr Int32 stored_bytes = 8;

    // Outside any register until its release takes it.
    recipient_copies(const recipient_record& recipient, UInt32 copies);
    // Recipient -1, no copies; then read when the stream reads.
    explicit recipient_copies(module_data_stream& stream);

    // int32 recipient index, int32 copies; read only from version 1 on.
    void serialize(module_data_stream& stream);

    // The register the entry belongs to (its release's); null outside any.
    folioset* owner() const { return owner_.get(); }
    void set_owner(folioset* owner) { owner_.set(owner); }

    // The register's recipient; an index outside its list, or an entry outside any register, raises
    // Archi_except_badindex ("folioset::recipients").
    recipient_record& recipient() const;
    Int32 recipient_index() const { return recipient_index_; }
    UInt32 copies() const { return copies_; }
    void set_copies(UInt32 copies) { copies_ = copies; }

    friend bool operator==(const recipient_copies&, const recipient_copies&) = default;

private:
    register_owner owner_;
    Int32 recipient_index_ = -1;
    UInt32 copies_ = 0;
};

class release_record {
public:
    // Smallest stored form: three int32, the deleted byte, three empty counts.
    static constexpr Int32 min_stored_bytes = 25;

    // A new release of the issue, in the issue's register, dated now; index -1 until the issue appends
    // it.
    explicit release_record(const issue_record& issue);
    // Issue -1, index -1, date 0, empty lists, not deleted; then read when the stream reads.
    explicit release_record(module_data_stream& stream);

    // Issue index, index, date, deleted, then the format keys, reason keys and copies, each list as a
    // uint32 count and its entries; read only from version 1 on.
    void serialize(module_data_stream& stream);

    // The register the release belongs to, with its copies entries; null outside any.
    folioset* owner() const { return owner_.get(); }
    void set_owner(folioset* owner);

    // The owning issue; a bad issue index, or a release outside any register, raises
    // Archi_except_badindex ("folioset::phases").
    issue_record& issue() const;
    // The release's identifier within its issue. Raises as `issue`.
    std::string identifier() const;
    // The identifier given the owning issue. A release index beyond the issue's releases raises
    // Archi_except_badindex ("add_only_vector<T>::operator[] const").
    std::string identifier_in(const issue_record& issue) const;

    // Every layout at the given positions of the register's layout list records this release. A bad
    // position, or one given to a release outside any register, raises Archi_except_badindex
    // ("folioset::layouts").
    void add_layouts(const std::vector<Int32>& layout_positions) const;

    // The copies of the recipient; 0 when it has no entry. An entry naming no register recipient raises
    // Archi_except_badindex ("folioset::recipients").
    UInt32 copies_for(const recipient_record& recipient) const;
    // Sets the recipient's copies: below 1 removes its entry, a new recipient is appended. Raises as
    // copies_for.
    void set_copies(const recipient_record& recipient, Int32 copies);
    // As set_copies with the recipient at a position of the register's list; a bad position, or a
    // release outside any register, raises Archi_except_badindex ("folioset::recipients").
    void set_copies_by_index(Int32 recipient_position, Int32 copies);

    void mark_deleted() { deleted_ = true; }

    Int32 issue_index() const { return issue_index_; }
    Int32 index() const { return index_; }
    void set_index(Int32 index) { index_ = index; }
    UInt32 date() const { return date_; }
    void set_date(UInt32 date) { date_ = date; }
    bool deleted() const { return deleted_; }
    std::vector<UInt8>& format_keys() { return format_keys_; }
    const std::vector<UInt8>& format_keys() const { return format_keys_; }
    std::vector<UInt8>& reason_keys() { return reason_keys_; }
    const std::vector<UInt8>& reason_keys() const { return reason_keys_; }
    const std::vector<recipient_copies>& copies() const { return copies_; }

    friend bool operator==(const release_record&, const release_record&) = default;

private:
    register_owner owner_;
    Int32 issue_index_ = -1;
    Int32 index_ = -1;
    UInt32 date_ = 0;
    std::vector<UInt8> format_keys_;
    std::vector<UInt8> reason_keys_;
    bound_records<std::vector<recipient_copies>> copies_;
    bool deleted_ = false;
};

// Asks for the release's lists, which a store writes, where they lie on the heap.
inline void prefetch_release_lists(const release_record& release) {
    byte_scan::prefetch(release.format_keys().data());
    byte_scan::prefetch(release.reason_keys().data());
    byte_scan::prefetch(release.copies().data());
}
