/*
 * Holds one revision of an issue: its texts, date and flags, each editable value beside a
 * baseline, the value at the last commit. Setters change the value and mark the revision modified;
 * commit_baseline makes the two equal again. In a teamwork merge the incoming copy's values are
 * compared with its own baseline to find what its user changed, and each change is taken or
 * refused with a message. Links to layouts belong to the layouts, so link questions walk the
 * owning register and find nothing outside one.
 */
#include "register/records/revision_record.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gsroot/ti.h"

#include "framework/text.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/records/register_texts.h"
#include "register/storage/module_data_stream.h"
#include "register/storage/record_bytes.h"
#include "register/storage/record_scan.h"
#include "register/storage/revision_bytes.h"
#include "register/storage/stored_readers.h"

namespace {

// Dates in the conflict messages, as the host writes them.
constexpr UInt32 conflict_date_format = 0x810;

UInt32 now() {
    return UInt32(TIGetTime());
}

std::string date_text(UInt32 date) {
    return Archi_frame::time_to_string(GSTime(date), conflict_date_format);
}

// The layouts of the revision's register; none outside any register.
void for_each_layout(const revision_record& revision, auto&& visit) {
    folioset* owner = revision.owner();
    if (owner == nullptr) return;
    for (layout_record& layout : owner->layout_list(false))
        visit(layout);
}

// Visits the live links only: a layout without a link to the revision, or with a deleted one, is
// passed over. The release tests, the index list and the status icon all rest on this choice.
void for_each_link(const revision_record& revision, auto&& visit) {
    for_each_layout(revision, [&](layout_record& layout) {
        layout_revision* link = layout.link_of_revision(revision);
        if (link != nullptr && !link->is_deleted()) visit(layout, *link);
    });
}

bool any_released_link(const revision_record& revision) {
    bool released = false;
    for_each_link(revision,
                  [&](layout_record&, layout_revision& link) { released = released || link.is_released(); });
    return released;
}

// False also when the revision has no live link at all; callers that need at least one must ask
// separately.
bool any_unreleased_link(const revision_record& revision) {
    bool unreleased = false;
    for_each_link(revision, [&](layout_record&, layout_revision& link) {
        unreleased = unreleased || !link.is_released();
    });
    return unreleased;
}

layout_record* layout_at(const revision_record& revision, Int32 position) {
    folioset* owner = revision.owner();
    if (owner == nullptr) return nullptr;
    auto& layouts = owner->layout_list(false);
    // The sign is tested first, since a negative position cast to std::size_t would become a huge
    // one.
    if (position < 0 || std::size_t(position) >= layouts.size()) return nullptr;
    return &layouts[std::size_t(position)];
}

} // namespace

revision_record::revision_record(Int32 issue_index)
    : revision_record(issue_index, folioset::host().create_uuid_string()) {}

// A baseline marked abandoned makes a new revision that is not abandoned differ from its baseline,
// so a merge sees its existence as a change.
revision_record::revision_record(Int32 issue_index, std::string guid)
    : date_(now()), baseline_date_(now()), issue_index_(issue_index), baseline_abandoned_(true),
      modified_(true) {
    texts_.set(guid_at, guid);
}

// Texts, GUID, baseline and flags come over from the source; only the place in the register is
// taken from the issue. A refused deletion belongs to the source's merge and is not carried along.
// The revision index stays the source's until it is set anew.
revision_record::revision_record(const issue_record& issue, const revision_record& source)
    : revision_record(source) {
    owner_.set(issue.owner());
    issue_index_ = issue.index();
    deletion_refused_ = false;
}

// As the copying form, but the source gives up its contents and should not be read afterwards.
revision_record::revision_record(const issue_record& issue, revision_record&& source)
    : revision_record(std::move(source)) {
    owner_.set(issue.owner());
    issue_index_ = issue.index();
    deletion_refused_ = false;
}

revision_record::revision_record(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

// The caller chooses the accelerator for the scan; the plain stream constructor leaves that choice
// to read_revision.
revision_record::revision_record(module_data_stream& stream, record_scan::accelerator with) {
    if (!stream.is_writing()) stored_readers::read_revision(stream, *this, with);
}

namespace {

// The revision written value by value, each text up to its first zero byte: for texts that hold one.
[[gnu::noinline]] void write_by_values(module_data_stream& stream, const revision_record& revision,
                                       Int32 stored_index) {
    std::string_view texts[revision_texts::count];
    // Four int32 and four flags beside the texts, each text with its zero byte.
    std::size_t size = 4 * 4 + 4;
    // The size is summed before writing because the writer is given it at the start; it must count
    // what the chain below writes. A text "AB" adds three bytes, and one cut at a zero byte adds
    // only the part before it and the closing zero.
    for (int i = 0; i < revision_texts::count; ++i) {
        texts[i] = record_bytes::stored_part(revision.texts()[i]);
        size += texts[i].size() + 1;
    }
    // The order here is the one read_values reads in; a value added or moved in one has to be in
    // the other.
    record_bytes::writer(stream, size)
        .text(texts[0])
        .text(texts[1])
        .text(texts[2])
        .text(texts[3])
        .int32(Int32(revision.date()))
        .boolean(revision.abandoned())
        .text(texts[4])
        .text(texts[5])
        .text(texts[6])
        .text(texts[7])
        .int32(Int32(revision.baseline_date()))
        .boolean(revision.baseline_abandoned())
        .text(texts[8])
        .boolean(revision.locked())
        .int32(revision.issue_index())
        .int32(stored_index)
        .boolean(revision.modified());
}

} // namespace

// The index to store is passed in, so a caller can write another position than revision_index_
// without changing the record. Texts that hold a zero byte cannot be written as they are held and
// take the slower way.
void revision_record::write(module_data_stream& stream, Int32 stored_index) const {
    if (!texts_.stored_as_held()) {
        write_by_values(stream, *this, stored_index);
        return;
    }
    write_as_held(stream, *this, stored_index);
}

void revision_record::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        write(stream, revision_index_);
        return;
    }
    stored_readers::read_revision(stream, *this);
}

void revision_record::read_values(module_data_stream& stream) {
    revision_texts::views texts;
    Int32 date = 0, baseline_date = 0;
    stream.read_string_view(texts[0]).read_string_view(texts[1]).read_string_view(texts[2]);
    stream.read_string_view(texts[3]).read_int(date).read_bool(abandoned_);
    stream.read_string_view(texts[4]).read_string_view(texts[5]);
    stream.read_string_view(texts[6]).read_string_view(texts[7]);
    stream.read_int(baseline_date).read_bool(baseline_abandoned_);
    stream.read_string_view(texts[8]).read_bool(locked_).read_int(issue_index_).read_int(revision_index_);
    stream.read_bool(modified_);
    // All texts are set in one go from the views collected above, rather than one by one.
    texts_ = revision_texts(texts);
    date_ = UInt32(date);
    baseline_date_ = UInt32(baseline_date);
}

// Setting an equal value does nothing, so it neither marks the revision modified nor revives an
// abandoned one. A real change does both.
template <typename T, typename V> void revision_record::set_value(T& field, const V& value) {
    if (field == value) return;
    field = value;
    abandoned_ = false;
    modified_ = true;
}

// The same rule as set_value, for values held together in texts_ instead of in fields of their
// own.
void revision_record::set_text(int text, std::string_view value) {
    if (texts_[text] == value) return;
    texts_.set(text, value);
    abandoned_ = false;
    modified_ = true;
}

void revision_record::set_description(std::string_view text) {
    set_text(description_at, text);
}
void revision_record::set_notes(std::string_view text) {
    set_text(notes_at, text);
}
void revision_record::set_drawn(std::string_view text) {
    set_text(drawn_at, text);
}
void revision_record::set_approved(std::string_view text) {
    set_text(approved_at, text);
}
void revision_record::set_date(UInt32 date) {
    set_value(date_, date);
}

// Unlike the setters this marks the revision modified even when it was locked already.
void revision_record::lock() {
    locked_ = true;
    abandoned_ = false;
    modified_ = true;
}

// Copies each editable text, the date and the abandoned flag over their baselines, after which a
// merge finds no change in this copy. The baseline of text i stands at baseline_of + i.
void revision_record::commit_baseline() {
    revision_texts::views texts = texts_.all();
    bool same = true;
    for (int i = 0; i < baseline_of; ++i) {
        same = same && texts[std::size_t(baseline_of + i)] == texts[std::size_t(i)];
        texts[std::size_t(baseline_of + i)] = texts[std::size_t(i)];
    }
    // The texts are rebuilt only when one differs, which spares the work for an unchanged
    // revision.
    if (!same) texts_ = revision_texts(texts);
    baseline_date_ = date_;
    baseline_abandoned_ = abandoned_;
    modified_ = false;
}

// A revision_guid_index built before has to be told of the new GUID with its note method, or it
// will not find the revision by it.
void revision_record::renew_guid() {
    texts_.set(guid_at, folioset::host().create_uuid_string());
    modified_ = true;
}

// The suffix keeps a search for the original GUID from finding this copy. modified_ is cleared,
// not set, so the step does not count as a user's edit.
void revision_record::abandon_moved() {
    texts_.set(guid_at, guid().str() + "-Abandoned");
    abandoned_ = true;
    modified_ = false;
}

issue_record& revision_record::issue() const {
    return owner_.reach("folioset::phases").phases(issue_index_);
}

// A strict order by ascending issue index: two revisions of the same issue are equal in it, so it
// can serve a standard sort.
bool revision_record::issue_order(const revision_record& first, const revision_record& second) {
    return second.issue_index_ > first.issue_index_;
}

bool revision_record::became_locked(const revision_record& other) const {
    return !locked_ && other.locked_;
}

bool revision_record::has_unreleased_links() const {
    return locked_ && !abandoned_ && any_unreleased_link(*this);
}

// The lock follows the links: one live released link locks the revision, none unlocks it.
// modified_ is set only when the state really changes.
void revision_record::relock_from_layouts() {
    const bool locked = any_released_link(*this);
    if (locked == locked_) return;
    locked_ = locked;
    modified_ = true;
}

// --- Teamwork edit rules ---

struct revision_record::merge_context {
    // Refusals are gathered here first, since the heading that goes before them is written only if
    // there are any.
    conflict_list refused;
    bool holds_register;
    bool newest_issue;
    conflict_texts& texts;
};

// Entries from first on, count of them, are loaded once and kept. Another entry goes into the
// single other_, so a reference to it holds only until the next such request.
const std::string& revision_record::conflict_texts::text(Int32 entry) {
    const Int32 at = entry - first;
    if (at < 0 || at >= count) return other_ = register_string(entry);
    if (!read_[at]) {
        texts_[at] = register_string(entry);
        read_[at] = true;
    }
    return texts_[at];
}

namespace {

// A change: the incoming copy's value differs from its own baseline.
template <typename T> bool changed(const T& value, const T& baseline) {
    // The receiving copy plays no part: if its user changed a value and the incoming user did not,
    // this is false and the receiver's value stays.
    return value != baseline;
}

// Value and baseline are taken as a pair, so the receiver also inherits how far the value is from
// its baseline.
template <typename T>
void take(T& value, T& baseline, const T& incoming, const T& incoming_baseline, bool& modified) {
    value = incoming;
    baseline = incoming_baseline;
    modified = true;
}

conflict_message field_message(const std::string& format, std::string_view from, std::string_view to) {
    // Refusals carry 1 and the revision's heading carries 0 as the second argument.
    return conflict_message(format_text(format, {std::string(from), std::string(to)}), 1);
}

} // namespace

void revision_record::take_texts(const revision_record& incoming, int text) {
    // Text and baseline text move together, as in take, and texts_ is rebuilt once for both.
    revision_texts::views texts = texts_.all();
    texts[std::size_t(text)] = incoming.texts_[text];
    texts[std::size_t(baseline_of + text)] = incoming.texts_[baseline_of + text];
    texts_ = revision_texts(texts);
    modified_ = true;
}

// Description and notes stay open in the newest issue, or for a user who holds the register,
// whether or not the revision is locked. In every other case a change is refused, and the message
// gives the incoming baseline and the wanted text.
void revision_record::merge_texts(revision_record& incoming, merge_context& context) {
    if (context.newest_issue || context.holds_register) {
        // When the incoming copy brings the lock to an older issue's revision, both texts come
        // along even if unchanged, so what gets locked matches that copy.
        const bool relocked = !context.newest_issue && became_locked(incoming);
        if (relocked || changed(incoming.description(), incoming.baseline_description()))
            take_texts(incoming, description_at);
        if (relocked || changed(incoming.notes(), incoming.baseline_notes())) take_texts(incoming, notes_at);
        return;
    }
    if (changed(incoming.description(), incoming.baseline_description()))
        context.refused.push_back(field_message(context.texts.text(register_text::description_new_issue),
                                                incoming.baseline_description(), incoming.description()));
    if (changed(incoming.notes(), incoming.baseline_notes()))
        context.refused.push_back(field_message(context.texts.text(register_text::notes_new_issue),
                                                incoming.baseline_notes(), incoming.notes()));
}

// Drawn, approved, date and the abandoned flag are frozen by the receiver's own lock, which
// neither the newest issue nor holding the register lifts. Unlocked, it takes each changed value,
// or all four when the incoming copy is locked.
void revision_record::merge_frozen_fields(revision_record& incoming, merge_context& context) {
    if (locked_) {
        if (changed(incoming.drawn(), incoming.baseline_drawn()))
            context.refused.push_back(field_message(context.texts.text(register_text::drawn_locked),
                                                    incoming.baseline_drawn(), incoming.drawn()));
        if (changed(incoming.approved(), incoming.baseline_approved()))
            context.refused.push_back(field_message(context.texts.text(register_text::approved_locked),
                                                    incoming.baseline_approved(), incoming.approved()));
        if (changed(incoming.date_, incoming.baseline_date_))
            context.refused.push_back(field_message(context.texts.text(register_text::date_locked),
                                                    date_text(incoming.baseline_date_),
                                                    date_text(incoming.date_)));
        if (changed(incoming.abandoned_, incoming.baseline_abandoned_)) {
            context.refused.push_back(
                conflict_message(context.texts.text(register_text::deletion_locked), 1));
            // The mark is set on the incoming copy, which is why the merge takes it by non-const
            // reference.
            incoming.deletion_refused_ = true;
        }
        return;
    }
    const bool relocked = incoming.locked_;
    if (relocked || changed(incoming.drawn(), incoming.baseline_drawn())) take_texts(incoming, drawn_at);
    if (relocked || changed(incoming.approved(), incoming.baseline_approved()))
        take_texts(incoming, approved_at);
    if (relocked || changed(incoming.date_, incoming.baseline_date_))
        take(date_, baseline_date_, incoming.date_, incoming.baseline_date_, modified_);
    if (relocked || changed(incoming.abandoned_, incoming.baseline_abandoned_))
        take(abandoned_, baseline_abandoned_, incoming.abandoned_, incoming.baseline_abandoned_, modified_);
}

// For a single merge; a caller with many revisions passes its own conflict_texts, so that the
// message texts are loaded once for all of them.
void revision_record::merge_from(revision_record& incoming, conflict_list& conflicts) {
    conflict_texts texts;
    merge_from(incoming, conflicts, texts);
}

void revision_record::merge_from(revision_record& incoming, conflict_list& conflicts, conflict_texts& texts) {
    // Outside any register the revision is held by nobody and no issue is the newest.
    const folioset* the_register = owner_.get();
    const transmittal_form_view form =
        the_register != nullptr ? the_register->form_view() : transmittal_form_view();
    const register_host_questions& services = folioset::host();
    // Reserving the form or having modified it counts as holding the register. The newest issue is
    // the last in the list: with three issues it is index 2.
    merge_context context{{},
                          form.is_reserved_by_user(services) || form.is_modified_by_user(services),
                          the_register != nullptr && issue_index_ + 1 == the_register->issue_count(),
                          texts};
    // Both steps read locked_ as it was before the merge, so the lock may be taken over only after
    // them. Taken earlier, an incoming lock would make the receiver refuse the very values that
    // come with it.
    merge_texts(incoming, context);
    merge_frozen_fields(incoming, context);
    // The lock moves in both directions, but only for a user who holds the register; otherwise the
    // receiver keeps its own.
    if (context.holds_register && locked_ != incoming.locked_) {
        locked_ = incoming.locked_;
        modified_ = true;
    }
    // Without a refusal nothing is added, so no heading stands alone.
    if (context.refused.empty()) return;
    conflicts.push_back(conflict_message(
        format_text(texts.text(register_text::revision_heading), {incoming.description().str()}), 0));
    conflicts.insert(conflicts.end(), context.refused.begin(), context.refused.end());
}

// --- The revision over the register's layouts ---

void delete_revision(revision_record& revision) {
    for_each_layout(revision, [&](layout_record& layout) { layout.unlink_revision(revision); });
    // The order matters: the commit copies abandoned_ to its baseline and clears modified_.
    // Setting both flags afterwards leaves the deletion as the one difference from the baseline,
    // which a merge then recognises as a change.
    revision.commit_baseline();
    revision.abandoned_ = true;
    revision.modified_ = true;
}

// A locked revision without live links counts as fully released, as there is nothing left to
// release.
bool revision_fully_released(const revision_record& revision) {
    return revision.locked() && !any_unreleased_link(revision);
}

// Makes the links match the list exactly: layouts not listed are unlinked, so an empty list
// removes the revision from every layout. Entries are compared with each layout's index; one that
// fits no layout has no effect.
void set_revision_layouts(const revision_record& revision, const std::vector<Int32>& layout_indexes) {
    for_each_layout(revision, [&](layout_record& layout) {
        const bool listed =
            std::find(layout_indexes.begin(), layout_indexes.end(), layout.index()) != layout_indexes.end();
        if (listed)
            layout.link_revision(revision);
        else
            layout.unlink_revision(revision);
    });
}

// Gives the indexes in the order of the register's layout list, in the form set_revision_layouts
// takes.
std::vector<Int32> revision_layout_indexes(const revision_record& revision) {
    std::vector<Int32> indexes;
    for_each_link(revision,
                  [&](layout_record& layout, layout_revision&) { indexes.push_back(layout.index()); });
    return indexes;
}

// A position outside the list, or a revision outside any register, does nothing.
void unlink_revision_from_layout(const revision_record& revision, Int32 layout_position) {
    if (layout_record* layout = layout_at(revision, layout_position)) layout->unlink_revision(revision);
}

bool is_revision_released_on_layout(const revision_record& revision, Int32 layout_position) {
    const layout_record* layout = layout_at(revision, layout_position);
    if (layout == nullptr) return false;
    const layout_revision* link = layout->link_of_revision(revision);
    return link != nullptr && link->is_released();
}

Int32 revision_status_icon(const revision_record& revision) {
    Int32 present = 0;
    Int32 released = 0;
    for_each_link(revision, [&](layout_record&, layout_revision& link) {
        ++present;
        if (link.is_released()) ++released;
    });
    // With no released link the lock alone decides. Otherwise the counts do: two of three released
    // gives 32427, three of three gives 32428.
    if (present == 0 || released == 0) return revision.locked() ? 32427 : 32426;
    return released == present ? 32428 : 32427;
}
