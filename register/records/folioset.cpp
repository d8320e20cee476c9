/*
 * Keeps the register's issues, layouts, packages and recipients and does the work that spans these
 * lists. For storing, the revisions nested in issues and the links nested in layouts are copied
 * into flat transfer lists; for loading, each flat record goes back to the issue or layout it
 * names by index, so those must be in place first. A revision changes issue by being copied: the
 * copy is appended, the layouts' links are brought over, and only then is the old revision
 * altered. Questions to the host and the user go through objects that can be replaced by installed
 * ones.
 */
#include "register/records/folioset.h"

#include <type_traits>

#include "framework/exceptions.h"
#include "framework/singleton.h"
#include "framework/text.h"

#include "database/elements/layout_book.h"

#include "register/host/register_services.h"

namespace {

using Archi_frame::Archi_except_badindex;

// Ends with the module: the unload runs the register's destructor.
constinit Archi_frame::module_singleton<folioset> the_register{"Error instantiating folioset."};

register_host_questions built_in_host;
register_user_questions built_in_user;
Archi_frame::seam<register_host_questions> installed_host;
Archi_frame::seam<register_user_questions> installed_user;

template <typename List> auto& checked(List& list, Int32 i, const char* accessor) {
    // The accessor's name travels in the exception, so that the report tells which list was asked.
    // With three items, 0 to 2 pass; -1 and 3 raise.
    if (i < 0 || std::size_t(i) >= list.size()) throw Archi_except_badindex(accessor);
    return list[std::size_t(i)];
}

// Appends a copy of `revision` to `issue`. Appending moves the issue's revisions, so when `revision` is
// one of them, `revision` is pointed at its new place.
revision_record& append_copy(issue_record& issue, revision_record*& revision) {
    // The position must be taken before the append, which can move the list and leave the old
    // pointer dangling. For example, if the revision is at 1 of 3, the copy lands at 3 and the
    // pointer is set to the new place of 1. For a revision of another issue position_of() gives
    // size(), and the pointer stays.
    const std::size_t position = issue.revisions().position_of(*revision);
    const bool inside = position < issue.revisions().size();
    revision_record& copy = issue.add_revision(*revision);
    if (inside) revision = &issue.revisions()[position];
    return copy;
}

} // namespace

folioset::folioset() {
    bind_records();
}

// Delegating first binds this object's lists to this register, and assigning to a list keeps its
// register. Copying the lists member by member would leave them naming the other register as
// owner.
folioset::folioset(const folioset& other) : folioset() {
    *this = other;
}

folioset::folioset(folioset&& other) : folioset() {
    *this = std::move(other);
}

// The snapshot lists belong to the register just as the live ones do, so swap_with_bound() can
// exchange the two without rebinding each record.
void folioset::bind_records() {
    for (auto* list : {&issues_, &snapshot_issues_})
        list->set_owner(this);
    for (auto* list : {&layouts_, &snapshot_layouts_})
        list->set_owner(this);
    for (auto* list : {&packages_, &snapshot_packages_})
        list->set_owner(this);
    for (auto* list : {&recipients_, &snapshot_recipients_})
        list->set_owner(this);
}

std::string register_base_code(const folioset* owner) {
    return owner != nullptr ? owner->base_code() : default_register_base_code();
}

folioset* folioset::instance() {
    return the_register.get();
}

// The installed object is looked up on each call, so installing or removing one takes effect from
// the next question on.
register_host_questions& folioset::host() {
    register_host_questions* installed = installed_host.installed();
    return installed != nullptr ? *installed : built_in_host;
}

register_user_questions& folioset::user() {
    register_user_questions* installed = installed_user.installed();
    return installed != nullptr ? *installed : built_in_user;
}

Archi_frame::seam<register_host_questions>& folioset::host_seam() {
    return installed_host;
}

Archi_frame::seam<register_user_questions>& folioset::user_seam() {
    return installed_user;
}

issue_record& folioset::phases(Int32 i) {
    return checked(issues_, i, "folioset::phases");
}
const issue_record& folioset::phases(Int32 i) const {
    return checked(issues_, i, "folioset::phases");
}
layout_record& folioset::layouts(Int32 i) {
    return checked(layouts_, i, "folioset::layouts");
}
package_record& folioset::packages(Int32 i) {
    return checked(packages_, i, "folioset::packages");
}
recipient_record& folioset::recipients(Int32 i) {
    return checked(recipients_, i, "folioset::recipients");
}

release_record& folioset::releases(issue_record& issue, Int32 j) {
    return checked(issue.releases(), j, "folioset::releases");
}

revision_record& folioset::revisions(issue_record& issue, Int32 j) {
    return checked(issue.revisions(), j, "folioset::revisions");
}

const revision_record& folioset::revisions(const issue_record& issue, Int32 j) const {
    return checked(issue.revisions(), j, "folioset::revisions");
}

// With `sync` the list may grow and move, so references to layouts taken before the call may no
// longer hold. Without it the host is not asked.
add_only_vector<layout_record>& folioset::layout_list(bool sync) {
    if (!sync) return layouts_;
    // The layouts the book gained are no change of the user's.
    store_.keep_hold_through([&] { host().synchronise_layout_book(*this); });
    return layouts_;
}

layout_record* folioset::find_internal_layout(const std::string& guid) {
    return layout_index_.find(layouts_, guid);
}

// Null means that the guid is empty or unknown to the book, and nothing was appended. When a
// layout is appended, pointers to other layouts obtained earlier may dangle.
layout_record* folioset::find_or_add_internal_layout(const std::string& guid) {
    if (layout_record* found = find_internal_layout(guid)) return found;
    API_NavigatorItem item;
    if (guid.empty() || !Archi_frame::Archi_layout_book::item(guid, item)) return nullptr;
    return &append_book_layout(guid);
}

layout_record* folioset::find_internal_layout(const API_Guid& guid) {
    return layout_index_.find(layouts_, guid);
}

layout_record* folioset::find_or_add_internal_layout(const API_Guid& guid) {
    if (layout_record* found = find_internal_layout(guid)) return found;
    API_NavigatorItem item;
    if (!Archi_frame::Archi_layout_book::item(guid, item)) return nullptr;
    return &append_book_layout(Archi_frame::guid_to_string(guid));
}

layout_record& folioset::append_book_layout(std::string guid) {
    // A layout the book knows is no change of the user's: a held register unchanged until now stays held.
    const bool unchanged = store_.unchanged_since_hold();
    layouts_.push_back(layout_record(this, std::move(guid)));
    layout_record& added = layouts_.back();
    // The index is the layout's position: with five layouts present the new one gets 5.
    // distribute_layout_links() relies on such positions to find a link's layout.
    added.set_index(Int32(layouts_.size() - 1));
    // The state had to be asked before the append, which itself changes the register. If it had
    // already changed by then, the hold is not renewed, so the earlier changes still show.
    if (unchanged) store_.hold_stored_data();
    return added;
}

layout_record* folioset::find_layout_by_database(const API_DatabaseUnId& id) {
    // An item the book no longer knows ('GNIT') gives way to the next one.
    for (const API_NavigatorItem& item : Archi_frame::Archi_layout_book::layout_items_of(id))
        if (layout_record* found = find_or_add_internal_layout(item.guid)) return found;
    return nullptr;
}

issue_record& folioset::check_point_phase() {
    // The const overload does the search; casting const away is allowed because this object is not
    // const here.
    return const_cast<issue_record&>(static_cast<const folioset&>(*this).check_point_phase());
}

const issue_record& folioset::check_point_phase() const {
    if (issues_.empty()) throw Archi_except_badindex("folioset::check_point_phase");
    // The newest issue with the flag wins: with flags on issues 0 and 2 of four, issue 2 is
    // returned. If none has it, the first issue serves.
    for (std::size_t i = issues_.size(); i-- > 0;)
        if (issues_[i].align_revision_numbers()) return issues_[i];
    return issues_[0];
}

// Compares guids without regard to case, newest issue first, so a guid present in issues 1 and 3
// gives the one in 3. `found` is left untouched when the result is false.
bool folioset::find_revision(const std::string& guid, revision_record*& found) {
    const std::string wanted = Archi_frame::to_lower(guid);
    for (std::size_t i = issues_.size(); i-- > 0;) {
        for (revision_record& revision : issues_[i].revisions()) {
            if (Archi_frame::to_lower(revision.guid().str()) != wanted) continue;
            found = &revision;
            return true;
        }
    }
    return false;
}

namespace {

// Fills a transfer list with copies, assigned over the copies it held from the last store where it has
// some, so that their texts reuse their memory instead of being freed and allocated again. A copy that
// raises leaves the copies made before it, as emptying the list and appending would.
template <typename T> class transfer_list_filler {
public:
    explicit transfer_list_filler(std::vector<T>& list) : list_(list) {}
    // Removes what is left of the previous store: a list that held five copies and was filled with
    // three loses the last two. This also runs when a copy raises.
    ~transfer_list_filler() { list_.erase(list_.begin() + std::ptrdiff_t(filled_), list_.end()); }
    transfer_list_filler(const transfer_list_filler&) = delete;
    transfer_list_filler& operator=(const transfer_list_filler&) = delete;

    T& add(const T& item) {
        T& copy = filled_ < list_.size() ? (list_[filled_] = item) : list_.emplace_back(item);
        // Counted only once the copy is complete, so an element whose assignment raised is cut off
        // by the destructor.
        ++filled_;
        return copy;
    }
    std::size_t filled() const { return filled_; }

private:
    std::vector<T>& list_;
    std::size_t filled_ = 0;
};

} // namespace

bool folioset::collect_revisions() {
    std::size_t total = 0;
    for (const issue_record& issue : issues_)
        total += issue.revisions().size();
    stored_revisions_.reserve(total);
    transfer_list_filler<revision_record> stored(stored_revisions_);
    for (const issue_record& issue : issues_)
        for (const revision_record& revision : issue.revisions())
            stored.add(revision).set_revision_index(Int32(stored.filled() - 1));
    return true;
}

bool folioset::collect_layout_links() {
    // Only the layouts picked here contribute links; the count and the copying must walk the same
    // selection.
    const std::vector<layout_record*> internal = collect_internal_layouts(layouts_);
    std::size_t total = 0;
    for (const layout_record* layout : internal)
        total += layout->link_map().size();
    stored_links_.reserve(total);
    transfer_list_filler<layout_revision> stored(stored_links_);
    for (const layout_record* layout : internal)
        for (const layout_revision& link : layout->link_map())
            stored.add(link);
    return true;
}

// Adds to what the issues already hold without clearing them, so a second call would add the
// revisions twice. An index outside the issues raises Archi_except_badindex, with the revisions
// before it already handed out.
bool folioset::distribute_revisions() {
    // Room first, so that the issues' lists are not moved again and again while they fill; stored
    // revisions naming no issue are left to the loop below to refuse.
    std::vector<std::size_t> counts(issues_.size());
    for (const revision_record& revision : stored_revisions_) {
        // An index of -1 becomes 4294967295 here and fails the comparison, so no separate test for
        // negative values is needed.
        const std::size_t issue = std::make_unsigned_t<Int32>(revision.issue_index());
        if (issue < counts.size()) ++counts[issue];
    }
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0) issues_[i].revisions().reserve(issues_[i].revisions().size() + counts[i]);
    for (const revision_record& revision : stored_revisions_) {
        // A negative index wraps to a large one and is refused with the rest.
        issues_[std::size_t(std::make_unsigned_t<Int32>(revision.issue_index()))].add_revision(revision);
    }
    return true;
}

// As with the revisions, a negative or too large layout index raises Archi_except_badindex after
// the earlier links have been added.
bool folioset::distribute_layout_links() {
    for (const layout_revision& link : stored_links_)
        layouts_[std::size_t(std::make_unsigned_t<Int32>(link.layout_index()))].add_link(link);
    return true;
}

void folioset::commit_baseline() {
    for (issue_record& issue : issues_)
        issue.commit_baselines();
    commit_all_layout_baselines(layouts_);
}

void folioset::publish_issues() {
    for (issue_record& issue : issues_)
        issue.publish();
}

void folioset::refresh_drawing_scales() {
    for (layout_record& layout : layout_list(false))
        host().refresh_drawing_scales(layout);
}

// The layouts, the register and the issue all receive the new code before the renumbering, so that
// it does not work with a mixture of old and new codes.
std::string folioset::align_revision_numbers(issue_record& issue, const std::string& code) {
    for (layout_record& layout : layout_list(false))
        layout.set_base_code(code);
    base_code_ = code;
    issue.set_numbering_start(code);
    return issue.number_revisions_from();
}

void folioset::align_revision_numbers_at_latest(const std::string& code) {
    if (issues_.empty()) return;
    align_revision_numbers(issues_[issues_.size() - 1], code);
}

// Only a release of the latest issue can be rolled back. Issues are compared by index, and false
// means that nothing was changed.
bool folioset::rollback_release(const release_record& release) {
    if (issues_.empty()) return false;
    issue_record& latest = issues_[issues_.size() - 1];
    if (release.issue().index() != latest.index()) return false;
    latest.rollback_from(release);
    return true;
}

bool folioset::has_unreleased_revisions() const {
    for (const issue_record& issue : issues_)
        if (issue.has_pending_revision()) return true;
    return false;
}

Int32 folioset::ask_unreleased_revisions() {
    return user().ask_unreleased_revisions();
}

void folioset::carry_partly_released_forward() {
    if (issues_.size() < 2) return;
    // The latest issue is the receiver and is not searched itself: with four issues, 0 to 2 are
    // walked and 3 takes the copies.
    const std::size_t older = issues_.size() - 1;
    for (std::size_t i = 0; i < older; ++i) {
        // Carrying appends only to the latest issue, so this issue's list stays in place.
        auto& revisions = issues_[i].revisions();
        for (std::size_t j = 0; j < revisions.size(); ++j)
            if (revisions[j].has_unreleased_links()) carry_revision_forward(revisions[j]);
    }
}

revision_record& folioset::carry_revision_forward(revision_record& revision) {
    issue_record& latest = phases(issue_count() - 1);
    // The append may move the list that `revision` lives in, so from here on the old revision is
    // reached only through `old`, which append_copy() corrects.
    revision_record* old = &revision;
    revision_record& copy = append_copy(latest, old);
    copy.set_locked(false);
    copy.set_modified(true);
    copy_revision_links_all(layouts_, *old, copy);
    // Done last, after the links have been copied; the old revision takes a new guid, leaving its
    // former one to the copy.
    old->renew_guid();
    return copy;
}

void folioset::lock_older_revisions() {
    // Written as i + 1 < size() because size() - 1 would wrap to a huge number when there are no
    // issues.
    for (std::size_t i = 0; i + 1 < issues_.size(); ++i)
        issues_[i].lock_revisions();
}

void folioset::detach_older_links() {
    if (issues_.empty()) return;
    drop_all_old_unreleased_links(layouts_);
}

// Unlike carry_revision_forward(), this moves the links instead of copying them and abandons the
// old revision. A bad issue index raises before anything is changed. If the revision already lies
// in the target issue, the caller's reference to it may dangle afterwards; the returned copy is
// the one to use.
revision_record& folioset::move_revision(Int32 issue_index, revision_record& revision) {
    issue_record& target = phases(issue_index);
    revision_record* old = &revision;
    revision_record& copy = append_copy(target, old);
    copy.set_locked(false);
    copy.set_modified(true);
    move_revision_links_all(layout_list(false), *old, copy);
    old->abandon_moved();
    return copy;
}

void folioset::adopt_layouts(const folioset& source) {
    layouts_ = source.layouts_;
    // The index was built for the layouts just replaced, so lookups must not go on using it.
    layout_index_.forget();
    commit_all_layout_baselines(layouts_);
}

void folioset::show_conflicts(const conflict_list& conflicts) {
    // The copy keeps the shown list steady even if the caller's list changes while it is on
    // display.
    const conflict_list copy = conflicts;
    user().show_conflicts(copy);
}

// The layouts' link arrays are freed before the layouts' own small texts: freed in turn with them, each
// array would have the allocator merge the small chunks freed just before, once per layout.
folioset::~folioset() {
    // The body runs before the members are destroyed, so the layouts are still whole here. The
    // snapshot layouts are not walked.
    for (layout_record& layout : layouts_)
        layout.free_links();
}
