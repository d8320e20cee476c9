/*
 * Holds one release of an issue, stores it, and works out its identifier and the copies each
 * recipient gets. Issue and recipients are kept as indexes and looked up through the owning
 * register, so the calls that need them work only once an owner is set. The copies list carries
 * the same owner as the release and passes it to the entries bound to it.
 */
#include "register/records/release_record.h"

#include "platform/gsroot/ti.h"

#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/recipient_record.h"
#include "register/records/revision_code.h"
#include "register/storage/module_data_stream.h"

namespace {

void write_keys(module_data_stream& stream, const std::vector<UInt8>& keys) {
    stream.write_uint(UInt32(keys.size()));
    for (UInt8 key : keys)
        stream.write_byte(key);
}

void read_keys(module_data_stream& stream, std::vector<UInt8>& keys) {
    UInt32 count = 0;
    // An entry takes one byte, which lets read_count check the count against the data before
    // resize allocates for it.
    stream.read_count(count, 1);
    keys.resize(count);
    for (UInt8& key : keys)
        stream.read_byte(key);
}

} // namespace

// Only the index is kept, so the recipient must have its place in the register before; one not yet
// appended still has -1.
recipient_copies::recipient_copies(const recipient_record& recipient, UInt32 copies)
    : recipient_index_(recipient.index()), copies_(copies) {}

recipient_copies::recipient_copies(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

void recipient_copies::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(recipient_index_).write_int(Int32(copies_));
        return;
    }
    if (stream.version() < 1) return;
    Int32 copies = 0;
    stream.read_int(recipient_index_).read_int(copies);
    copies_ = UInt32(copies);
}

recipient_record& recipient_copies::recipient() const {
    return owner_.reach("folioset::recipients").recipients(recipient_index_);
}

release_record::release_record(const issue_record& issue)
    : owner_(issue.owner()), issue_index_(issue.index()), date_(UInt32(TIGetTime())) {
    // The list needs the owner as well: an entry bound without it could not look up its recipient.
    copies_.set_owner(owner_.get());
}

void release_record::set_owner(folioset* owner) {
    owner_.set(owner);
    copies_.set_owner(owner);
}

release_record::release_record(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

void release_record::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(issue_index_).write_int(index_).write_int(Int32(date_)).write_bool(deleted_);
        write_keys(stream, format_keys_);
        write_keys(stream, reason_keys_);
        stream.write_uint(UInt32(copies_.size()));
        for (recipient_copies& entry : copies_)
            entry.serialize(stream);
        return;
    }
    if (stream.version() < 1) return;
    Int32 date = 0;
    stream.read_int(issue_index_).read_int(index_).read_int(date).read_bool(deleted_);
    date_ = UInt32(date);
    read_keys(stream, format_keys_);
    read_keys(stream, reason_keys_);
    UInt32 count = 0;
    stream.read_count(count, recipient_copies::stored_bytes);
    // Reading into a release that already has entries replaces them.
    copies_.clear();
    // read_count has checked that the data can hold them.
    copies_.reserve(count);
    for (UInt32 i = 0; i < count; ++i)
        copies_.bound(copies_.emplace_back(stream));
}

issue_record& release_record::issue() const {
    return owner_.reach("folioset::phases").phases(issue_index_);
}

std::string release_record::identifier() const {
    return identifier_in(issue());
}

std::string release_record::identifier_in(const issue_record& issue) const {
    // Identifiers are counted, not stored: the issue's first one is stepped once for each earlier
    // release that is not deleted. With a first identifier "1", index 3 and the release at 1
    // deleted, positions 0 and 2 step it to "3". Deleting an earlier release therefore renumbers
    // the later ones.
    revision_code identifier(issue.first_release_id());
    const auto& releases = issue.releases();
    for (Int32 position = 0; position < index_; ++position)
        if (!releases[std::size_t(position)].deleted()) identifier = identifier.next_identifier();
    return identifier.text();
}

void release_record::add_layouts(const std::vector<Int32>& layout_positions) const {
    for (Int32 position : layout_positions)
        owner_.reach("folioset::layouts").layouts(position).add_release(*this);
}

UInt32 release_record::copies_for(const recipient_record& recipient) const {
    // Each entry's recipient is looked up in the register, so a bad entry ahead of the match
    // raises too.
    for (const recipient_copies& entry : copies_)
        if (entry.recipient().index() == recipient.index()) return entry.copies();
    return 0;
}

void release_record::set_copies(const recipient_record& recipient, Int32 copies) {
    for (auto entry = copies_.begin(); entry != copies_.end(); ++entry) {
        if (entry->recipient().index() != recipient.index()) continue;
        if (copies < 1)
            copies_.erase(entry);
        else
            entry->set_copies(UInt32(copies));
        // Leaving at once matters after erase, which has made the iterator invalid.
        return;
    }
    // Zero or a negative number for a recipient without an entry changes nothing, so no entry with
    // zero copies is made here.
    if (copies >= 1) copies_.bound(copies_.emplace_back(recipient, UInt32(copies)));
}

void release_record::set_copies_by_index(Int32 recipient_position, Int32 copies) {
    set_copies(owner_.reach("folioset::recipients").recipients(recipient_position), copies);
}
