/*
 * Keeps one drawing issue with its revisions and releases, in memory and in the stored module
 * data. The stream constructor fills a record through serialize, which reads and writes its values
 * in one and the same order. The methods that append a record give it its index right after the
 * append, from its place at the end of the list. Work on layouts, such as a rollback or the
 * numbering start of old data, goes through the owning register, so an issue outside a register
 * reaches no layouts.
 */
#include "register/records/issue_record.h"

#include "platform/gsroot/ti.h"

#include "framework/text.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/records/register_lists.h"
#include "register/records/register_texts.h"
#include "register/records/revision_code.h"
#include "register/storage/module_data_stream.h"

namespace {

// Every issue's releases are identified from "A" on.
const std::string first_identifier = "A";

} // namespace

issue_record::issue_record(std::string code, std::string description, std::string creator, UInt32 date,
                           bool group_by_release)
    : code_(std::move(code)), description_(std::move(description)), creator_(std::move(creator)), date_(date),
      group_by_release_(group_by_release) {}

issue_record::issue_record(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

// The order of the calls is the stored format, so the two halves must change together. The owner
// is not part of it, so set_owner has to be called for a record that was read.
void issue_record::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(index_).write_string(code_).write_string(description_).write_string(creator_);
        stream.write_int(Int32(date_)).write_bool(deleted_).write_bool(align_revision_numbers_);
        // Start code and grouping flag share one text: start "B" with grouping on is stored as "B
        // 1", an empty start with grouping off as " 0".
        stream.write_string(number_revisions_from_ + (group_by_release_ ? " 1" : " 0"));
        stream.write_bool(published_);
        release_list_serialize(releases_, stream);
        if (stream.version() < 4) serialize_revision_list(revisions_, stream);
        return;
    }
    // Nothing is taken from the stream here, so the members keep the defaults of their
    // declarations.
    if (stream.version() < 1) return;
    Int32 date = 0;
    stream.read_int(index_).read_string(code_).read_string(description_).read_string(creator_);
    stream.read_int(date).read_bool(deleted_).read_bool(align_revision_numbers_);
    date_ = UInt32(date);
    // A version 1 stream goes straight on to the published flag, so the start code stays empty and
    // the grouping off.
    if (stream.version() >= 2) {
        std::string numbering;
        stream.read_string(numbering);
        read_numbering(numbering);
    }
    stream.read_bool(published_);
    release_list_serialize(releases_, stream);
    if (stream.version() < 4) serialize_revision_list(revisions_, stream);
    // The identifier is not stored, so it is set again after each read.
    first_release_id_ = first_identifier;
}

// "B 1" gives start "B" and grouping on; "A 1 0" gives start "A 1" and grouping off.
void issue_record::read_numbering(const std::string& stored) {
    // Split at the last blank: the flag is always written last, and a code may hold blanks itself.
    const std::size_t blank = stored.rfind(' ');
    // Without a blank there is no flag, and the whole text is the start code.
    if (blank == std::string::npos) {
        number_revisions_from_ = stored;
        group_by_release_ = false;
        return;
    }
    number_revisions_from_ = stored.substr(0, blank);
    const std::string flag = stored.substr(blank + 1);
    // An empty flag and "0" mean off, and other texts mean on, not just the "1" that serialize
    // writes.
    group_by_release_ = !flag.empty() && flag != "0";
}

void issue_record::set_owner(folioset* owner) {
    owner_.set(owner);
    releases_.set_owner(owner);
    revisions_.set_owner(owner);
}

// With three issues only index 2 is the latest.
bool issue_record::is_latest() const {
    const Int32 count = owner_.get() != nullptr ? owner_.get()->issue_count() : 0;
    if (count == 0) return index_ == -1;
    return index_ + 1 == count;
}

// Being the latest issue is needed in each case. Without teamwork that is enough; with it the user
// must also be online and hold the form.
bool issue_record::is_editable() const {
    const register_host_questions& services = folioset::host();
    // Outside any register no form view is recorded.
    const transmittal_form_view form =
        owner_.get() != nullptr ? owner_.get()->form_view() : transmittal_form_view();
    const bool teamwork = services.teamwork_available();
    if ((teamwork && !services.teamwork_online()) || !is_latest()) return false;
    if (!teamwork) return true;
    const bool reserved = form.is_reserved_by_user(services);
    const bool holds = reserved || form.is_modified_by_user(services);
    // A reservation allows changes even after publishing, while a form that is only modified by
    // the user allows them until the issue is published.
    return reserved || (holds && !published_);
}

// The index is the place in the list, so the first release gets 0 and the third gets 2.
release_record& issue_record::add_release() {
    releases_.push_back(release_record(*this));
    releases_.back().set_index(Int32(releases_.size() - 1));
    return releases_.back();
}

revision_record& issue_record::new_revision() {
    revision_record revision(index_);
    revision.set_description(register_string(register_text::new_revision));
    revisions_.push_back(std::move(revision));
    revisions_.back().set_revision_index(Int32(revisions_.size() - 1));
    return revisions_.back();
}

revision_record& issue_record::add_revision_for_guid(const std::string& guid) {
    revisions_.push_back(revision_record(index_, guid));
    revisions_.back().set_revision_index(Int32(revisions_.size() - 1));
    return revisions_.back();
}

revision_record& issue_record::add_revision(const revision_record& source) {
    // A position equal to the size means that the source is not in this list, so the append cannot
    // move it and no copy is needed first.
    if (revisions_.position_of(source) == revisions_.size()) {
        revisions_.emplace_back(*this, source);
    } else {
        // Appending may move this issue's revisions, `source` among them: copy it first.
        revision_record copy(*this, source);
        revisions_.push_back(std::move(copy));
    }
    revisions_.back().set_revision_index(Int32(revisions_.size() - 1));
    return revisions_.back();
}

// Builds the new revision straight from the source, so the source must not stand in this issue's
// own list, which may move while it grows.
revision_record& issue_record::add_revision(revision_record&& source) {
    revisions_.emplace_back(*this, std::move(source));
    revisions_.back().set_revision_index(Int32(revisions_.size() - 1));
    return revisions_.back();
}

bool issue_record::find_revision_by_guid(const std::string& guid, revision_record*& found) {
    const std::string wanted = Archi_frame::to_lower(guid);
    for (revision_record& revision : revisions_) {
        if (Archi_frame::to_lower(revision.guid().str()) != wanted) continue;
        found = &revision;
        return true;
    }
    return false;
}

bool issue_record::has_pending_revision() const {
    for (const revision_record& revision : revisions_)
        if (!revision.abandoned() && (!revision.locked() || revision.has_unreleased_links())) return true;
    return false;
}

// Abandoned revisions are passed over and keep the lock state they have.
void issue_record::lock_revisions() {
    for (revision_record& revision : revisions_)
        if (!revision.abandoned()) revision.lock();
}

void issue_record::commit_baselines() {
    for (revision_record& revision : revisions_)
        revision.commit_baseline();
}

// The layouts come first, because the revisions derive their locks from the links that the layouts
// have just unreleased. Rolling back release 1 of releases 0 to 3 marks 1, 2 and 3 as deleted and
// leaves 0.
void issue_record::rollback_from(const release_record& release) {
    if (folioset* owner = owner_.get())
        for (layout_record& layout : owner->layout_list(false))
            layout.roll_back_from(release);
    for (release_record& later : releases_)
        if (later.index() >= release.index()) later.mark_deleted();
    for (revision_record& revision : revisions_)
        revision.relock_from_layouts();
}

void issue_record::upgrade_number_revisions_from() {
    const folioset* owner = owner_.get();
    // Old data (format 2 and below) numbered from the code this walk ends on, layout order included: a
    // layout without links in the issue clears the running code, so it is kept exactly as it was.
    std::string running;
    if (owner != nullptr) {
        for (const layout_record& layout : owner->layout_list()) {
            const std::string candidate = layout.lowest_code_in_issue(index_);
            // Codes "C", "A", "B" in layout order end on "A". Codes "B", "", "C" end on "C",
            // because the empty text clears "B" and the next layout then starts the comparison
            // anew.
            if (running.empty() || candidate.empty() || revision_code::compare(running, candidate) > 0)
                running = candidate;
        }
    }
    number_revisions_from_ = register_base_code(owner);
    if (!running.empty()) number_revisions_from_ = running;
}

// Only records the choice; no layout is renumbered here.
void issue_record::set_numbering_start(const std::string& code) {
    align_revision_numbers_ = true;
    number_revisions_from_ = code;
}
