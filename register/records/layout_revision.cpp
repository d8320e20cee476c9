/*
 * Stores, resolves and changes a layout's links to revisions and its release entries. Both records
 * keep plain indexes and look their targets up in the owning register at each call, so the owner
 * must be set before issue() or revision() can succeed. Edits to a link set its modified flag, and
 * commit_baseline() later clears it and takes the current removal state as the baseline. Both
 * records are stored as their indexes, a zero-ended code and flag bytes, and reading depends on
 * that order.
 */
#include "register/records/layout_revision.h"

#include <cstring>

#include "byte_scan/byte_scan.h"

#include "register/host/register_services.h"
#include "register/records/check_state.h"
#include "register/records/folioset.h"
#include "register/records/issue_record.h"
#include "register/records/release_record.h"
#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"
#include "register/storage/record_bytes.h"
#include "register/storage/stored_readers.h"

layout_revision::layout_revision(Int32 layout_index, Int32 issue_index, Int32 revision_index)
    : layout_index_(layout_index), issue_index_(issue_index), revision_index_(revision_index),
      modified_(true) {}

layout_revision::layout_revision(Int32 layout_index, const revision_record& revision)
    : layout_revision(layout_index, revision.issue_index(), revision.revision_index()) {
    owner_.set(revision.owner());
}

layout_revision::layout_revision(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

layout_revision::layout_revision(module_data_stream& stream, record_scan::accelerator with) {
    if (!stream.is_writing()) stored_readers::read_link(stream, *this, with);
}

void layout_revision::write(module_data_stream& stream) const {
    const std::string_view code = record_bytes::stored_part(code_);
    // The size must match the items written below: a two-byte code gives 16 + 2 + 1 + 3 = 22
    // bytes, the 1 being the code's ending zero.
    record_bytes::writer(stream, 4 * 4 + code.size() + 1 + 3)
        .int32(layout_index_)
        .int32(issue_index_)
        .int32(release_index_)
        .int32(revision_index_)
        .text(code)
        .boolean(removed_)
        .boolean(baseline_removed_)
        .boolean(modified_);
}

void layout_revision::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        write(stream);
        return;
    }
    stored_readers::read_link(stream, *this);
}

void layout_revision::read_values(module_data_stream& stream) {
    std::string code;
    // The release index is stored before the revision index, which is why stored_bytes::key()
    // takes its two halves from bytes 4 and 12.
    stream.read_int(layout_index_).read_int(issue_index_).read_int(release_index_).read_int(revision_index_);
    stream.read_string(code).read_bool(removed_).read_bool(baseline_removed_).read_bool(modified_);
    code_.assign(code);
}

issue_record& layout_revision::issue() const {
    return owner_.reach("folioset::phases").phases(issue_index_);
}

revision_record& layout_revision::revision() const {
    folioset& the_register = owner_.reach("folioset::phases");
    return the_register.revisions(the_register.phases(issue_index_), revision_index_);
}

revision_record* layout_revision::find_revision() const {
    folioset* const the_register = owner_.get();
    if (the_register == nullptr) return nullptr;
    auto& issues = the_register->issue_list();
    // The sign is tested before the cast, as -1 would turn into a huge unsigned value. With three
    // issues, index 2 is the last accepted and 3 gives null.
    if (issue_index_ < 0 || std::size_t(issue_index_) >= issues.size()) return nullptr;
    auto& revisions = issues[std::size_t(issue_index_)].revisions();
    if (revision_index_ < 0 || std::size_t(revision_index_) >= revisions.size()) return nullptr;
    return &revisions[std::size_t(revision_index_)];
}

release_record* layout_revision::release() const {
    // Removal is not looked at here: a removed link that still holds a release index yields its
    // release, although is_released() answers false.
    if (release_index_ < 0) return nullptr;
    folioset& the_register = owner_.reach("folioset::phases");
    return &the_register.releases(the_register.phases(issue_index_), release_index_);
}

bool layout_revision::refers_to(const revision_record& revision) const {
    return issue_index_ == revision.issue_index() && revision_index_ == revision.revision_index();
}

Int32 layout_revision::icon() const {
    return is_released() ? 32430 : 32413;
}

check_state layout_revision::link_check_state() const {
    const revision_record& linked = revision();
    const folioset* reg = owner();
    // Indexes count from 0, so with five issues the newest has index 4.
    const bool newest = reg != nullptr && linked.issue_index() == reg->issue_count() - 1;
    bool enabled = false;
    if (newest && !(linked.locked() && (is_released() || is_deleted()))) {
        const register_host_questions& services = folioset::host();
        // Where teamwork is not available the entry stays changeable, and the online question is
        // not asked.
        enabled = !(services.teamwork_available() && !services.teamwork_online());
    }
    return check_state(!is_deleted(), enabled);
}

// The release index is kept, so restore() turns a link that had been sent back into a released
// one. Its code is lost and must be set again.
void layout_revision::mark_removed() {
    code_.clear();
    removed_ = true;
    modified_ = true;
}

void layout_revision::restore() {
    removed_ = false;
    modified_ = true;
}

void layout_revision::unrelease() {
    // A removed link also stops here, since is_released() is false for it, and so keeps its
    // release index.
    if (!is_released()) return;
    release_index_ = -1;
    modified_ = true;
}

void layout_revision::release_in(const release_record& release) {
    // The index is tested directly instead of through is_released(), so a link already sent once
    // keeps its first release.
    if (release_index_ >= 0 || removed_) return;
    // Resolving the revision may raise, so it comes before the link changes. The release should
    // belong to the link's own issue, because release() looks the index up there.
    revision().lock();
    release_index_ = release.index();
    modified_ = true;
}

void layout_revision::commit_baseline() {
    baseline_removed_ = removed_;
    modified_ = false;
}

// The release index and the flags carry over from this link, modified_ included; the copy is not
// marked as modified by the retargeting itself.
layout_revision layout_revision::retargeted(const revision_record& revision) const {
    layout_revision copy = *this;
    copy.issue_index_ = revision.issue_index();
    copy.revision_index_ = revision.revision_index();
    copy.code_.clear();
    return copy;
}

layout_release::layout_release(Int32 layout_index, Int32 issue_index, Int32 release_index,
                               std::string_view code)
    : layout_index_(layout_index), issue_index_(issue_index), release_index_(release_index), code_(code) {}

layout_release::layout_release(Int32 layout_index, const release_record& release, std::string_view code)
    : layout_release(layout_index, release.issue_index(), release.index(), code) {
    owner_.set(release.owner());
}

layout_release::layout_release(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

void layout_release::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        write(stream);
        return;
    }
    // Data older than version 1 leaves the entry as constructed.
    if (stream.version() < 1) return;
    // A layout's load takes whole entries itself (take_stored); this reads the rest value by value.
    std::string_view code;
    stream.read_int(layout_index_).read_int(issue_index_).read_int(release_index_).read_string_view(code);
    code_.assign(code);
    // Version 1 data ends at the code, so reading a flag there would take a byte of whatever
    // follows; deleted_ keeps its value instead.
    if (stream.version() >= 2) stream.read_bool(deleted_);
}

void layout_release::write(module_data_stream& stream) const {
    stream.write_int(layout_index_).write_int(issue_index_).write_int(release_index_);
    stream.write_string(code_.view()).write_bool(deleted_);
}

// Fills one block with consecutive entries whose codes are held in place, and leaves it only for a
// code on the heap. The bytes must equal those of write(), since readers cannot tell which of the
// two produced them.
void layout_release::write_all(module_data_stream& stream, const sorted_records<layout_release>& entries) {
    // Three int32, a code held in place and its zero, the deleted byte.
    constexpr std::size_t most_bytes = 3 * sizeof(Int32) + entry_code::inline_capacity + 1 + 1;
    auto entry = entries.begin();
    const auto end = entries.end();
    while (entry != end) {
        // Room is for the worst case, 12 + 10 + 1 + 1 = 24 bytes an entry, so three remaining
        // entries ask for 72. An entry with a two-byte code uses 16 of its 24.
        char* const start = record_bytes::room(stream, std::size_t(end - entry) * most_bytes);
        char* at = start;
        for (; entry != end; ++entry) {
            // A heap code may exceed the bound, and its in-place bytes hold a pointer instead of
            // text.
            if (entry->code_.on_heap()) break;
            const Int32 indexes[3] = {entry->layout_index_, entry->issue_index_, entry->release_index_};
            std::memcpy(at, indexes, sizeof indexes);
            at += sizeof indexes;
            // Ten bytes are always copied, but the position moves on by the code's stored length
            // alone. The surplus is overwritten by the zero, the flag and the next entry, or lies
            // past the final position.
            at += entry->code_.put_held(at);
            at[0] = 0;
            at[1] = entry->deleted_ ? 1 : 0;
            at += 2;
        }
        // The block is closed at the position reached before the stream is written to again, which
        // keeps the entries in order.
        record_bytes::taken(stream, start, at);
        // A longer code, on the heap, is written on its own, and room taken again for the rest.
        if (entry != end) {
            entry->write(stream);
            ++entry;
        }
    }
}

issue_record& layout_release::issue() const {
    return owner_.reach("folioset::phases").phases(issue_index_);
}

release_record& layout_release::release() const {
    folioset& the_register = owner_.reach("folioset::phases");
    return the_register.releases(the_register.phases(issue_index_), release_index_);
}

// The indexes stay, so key() is the same before and after.
void layout_release::mark_deleted() {
    code_.clear();
    deleted_ = true;
}
