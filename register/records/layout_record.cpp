/*
 * Keeps one layout with its revision links and release entries, and works out the codes they
 * carry. Codes start from base_code_: renumber_revisions deals it and its successors out to the
 * open links, add_release releases those links, and advance_base_code then moves the base past the
 * highest released code. An internal layout takes its title, reference and deleted state from the
 * layout book when asked, an external one from its own members. Links are keyed by issue and
 * revision index, release entries by issue and release index. The free functions apply such steps
 * to a whole layout list.
 */
#include "register/records/layout_record.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"

#include "byte_scan/byte_scan.h"

#include "framework/text.h"

#include "geometry/numeric.h"

#include "database/elements/layout_book.h"

#include "register/host/register_services.h"
#include "register/records/folioset.h"
#include "register/records/paper_size.h"
#include "register/records/register_texts.h"
#include "register/records/release_record.h"
#include "register/records/revision_code.h"
#include "register/records/revision_record.h"
#include "register/storage/module_data_stream.h"

namespace {

using Archi_frame::Archi_layout_book;

bool is_code_blank(char c) {
    return c == ' ' || c == '\t' || c == '\0' || c == '\r';
}

// An empty code counts as blank too. advance_base_code needs this, since highest_code returns an
// empty text outside a register or in one without issues.
bool is_blank_code(const std::string& code) {
    for (char c : code)
        if (!is_code_blank(c)) return false;
    return true;
}

} // namespace

// The base code is asked of the parameter, because owner_ is set only in the body. A new layout
// starts out as modified.
layout_record::layout_record(folioset* owner, std::string guid)
    : guid_(std::move(guid)), base_code_(register_base_code(owner)), modified_(true) {
    set_owner(owner);
}

// The GUID is made here, as the caller passes none for an external layout. An empty base code
// stands for the register's own.
layout_record::layout_record(folioset* owner, std::string title, std::string reference, std::string base_code)
    : type_(external_layout), guid_(folioset::host().create_uuid_string()), title_(std::move(title)),
      reference_(std::move(reference)),
      base_code_(base_code.empty() ? register_base_code(owner) : std::move(base_code)), modified_(true) {
    set_owner(owner);
}

// Outside a register the count is 0, so renumber_from_issue, started at issue 0, ends at -1 and
// visits no release.
Int32 layout_record::issue_count() const {
    return owner_.get() != nullptr ? owner_.get()->issue_count() : 0;
}

void layout_record::set_owner(folioset* owner) {
    owner_.set(owner);
    releases_.set_owner(owner);
    links_.set_owner(owner);
}

layout_record::layout_record(module_data_stream& stream) {
    if (!stream.is_writing()) serialize(stream);
}

// Writing and reading must keep the same order, and read_stored decodes the same layout of bytes a
// second time, so a change of format concerns all three.
void layout_record::serialize(module_data_stream& stream) {
    if (stream.is_writing()) {
        stream.write_int(Int32(type_)).write_int(index_).write_string(guid_).write_string(title_);
        stream.write_string(reference_).write_string(base_code_).write_bool(deleted_).write_bool(modified_);
        stream.write_uint(UInt32(releases_.size()));
        layout_release::write_all(stream, releases_);
        // From version 4 on the links are not part of the layout's data, and the reading half
        // stops at the same point.
        if (stream.version() >= 4) return;
        stream.write_uint(UInt32(links_.size()));
        for (layout_revision& link : links_)
            link.serialize(stream);
        return;
    }
    if (stream.version() < 1) return;
    // The quick reader copies numbers as they lie in memory, so it is out when the bytes need
    // swapping. When it returns false it has moved neither the stream nor a member, and the
    // reading below starts at the same place.
    if (stream.swaps_bytes() || stream.version() < 2 || !read_stored(stream)) {
        Int32 type = 0;
        stream.read_int(type).read_int(index_).read_string(guid_).read_string(title_);
        stream.read_string(reference_).read_string(base_code_).read_bool(deleted_).read_bool(modified_);
        type_ = UInt32(type);
        UInt32 count = 0;
        stream.read_count(count, layout_release::min_stored_bytes);
        releases_.reserve(releases_.size() + count);
        // Each entry made in its place; one whose key is there already is dropped again.
        for (UInt32 i = 0; i < count; ++i)
            releases_.emplace([&](layout_release& entry) { releases_.bound(entry); }, stream);
    }
    if (stream.version() >= 4) return;
    UInt32 count = 0;
    stream.read_count(count, layout_revision::min_stored_bytes);
    for (UInt32 i = 0; i < count; ++i) {
        // A link whose issue and revision are there already is not added, so the first one read
        // stays.
        auto [place, added] = links_.insert(layout_revision(stream));
        if (added) links_.bound(*place);
    }
}

// Returns false before the first member is set, or true once the head and all counted entries have
// been dealt with. The checks therefore have to stay ahead of the assignments.
bool layout_record::read_stored(module_data_stream& stream) {
    // The head at once, taken only when all of it and the entry count are there.
    const char* const start = stream.read_pointer();
    const char* const end = start + stream.remaining();
    const char* at = start;
    Int32 type = 0;
    Int32 index = 0;
    std::string_view texts[4];
    bool flags[2] = {};
    constexpr std::ptrdiff_t int_size = sizeof(Int32);
    if (end - at < 2 * int_size) return false;
    // Copied byte by byte, since a number in the stream may lie at any address.
    std::memcpy(&type, at, sizeof type);
    std::memcpy(&index, at + int_size, sizeof index);
    at += 2 * int_size;
    for (std::string_view& text : texts) {
        const std::size_t left = std::size_t(end - at);
        const std::size_t size = byte_scan::first_zero_by_blocks(at, left);
        // A result equal to the bytes left means that no closing zero was found, so the text is
        // cut short.
        if (size == left) return false;
        text = std::string_view(at, size);
        at += size + 1;
    }
    // Two flag bytes and the entry count must follow the texts. With four texts of one character
    // each the head takes 8 + 8 + 2 + 4 = 22 bytes.
    if (end - at < 2 + int_size) return false;
    flags[0] = at[0] != 0;
    flags[1] = at[1] != 0;
    UInt32 count = 0;
    std::memcpy(&count, at + 2, sizeof count);
    at += 2 + int_size;
    // A count the data cannot hold fails the stream, as the reader one value at a time tells.
    if (count > UInt32((end - at) / layout_release::min_stored_bytes)) return false;
    type_ = UInt32(type);
    index_ = index;
    // Made anew rather than assigned over: a short text is then a plain copy into the string's own room,
    // a longer one is allocated once.
    guid_ = std::string(texts[0]);
    title_ = std::string(texts[1]);
    reference_ = std::string(texts[2]);
    base_code_ = std::string(texts[3]);
    deleted_ = flags[0];
    modified_ = flags[1];
    // Room for all entries is made at once; the count was checked against the bytes left, so a
    // damaged one cannot ask for a huge block.
    releases_.reserve(releases_.size() + count);
    // Whole entries straight from the bytes, each where it is made; from the first that runs short on,
    // one value at a time.
    UInt32 taken = 0;
    for (; taken < count; ++taken) {
        const auto take = [&](layout_release& made) {
            const char* next = made.take_stored(at, end);
            if (next == nullptr) return false;
            // Moves on only after a whole entry was taken, so that after a failure it still marks
            // the start of the entry that fell short.
            at = next;
            releases_.bound(made);
            return true;
        };
        if (!releases_.emplace_filled(take)) break;
    }
    // The stream is moved only now, past the head and the entries taken. The loop after it goes on
    // from there: with 5 entries counted and 3 taken, it reads the last 2.
    stream.skip(Int32(at - start));
    for (; taken < count; ++taken)
        releases_.emplace([&](layout_release& made) { releases_.bound(made); }, stream);
    return true;
}

void layout_record::set_base_code(std::string code) {
    base_code_ = std::move(code);
    modified_ = true;
}

void layout_record::mark_deleted() {
    deleted_ = true;
    modified_ = true;
}

// The call has no effect on an internal layout, whose title belongs to the layout book and would
// be overwritten by the next title().
void layout_record::set_title(std::string title) {
    if (type_ != external_layout) return;
    title_ = std::move(title);
    modified_ = true;
}

void layout_record::set_reference(std::string reference) {
    if (type_ != external_layout) return;
    reference_ = std::move(reference);
    modified_ = true;
}

// Returns 0 for an external layout and for an internal one that the layout book does not find.
UInt64 layout_record::database_id() const {
    API_NavigatorItem item;
    if (type_ != internal_layout || !Archi_layout_book::item(guid_, item)) return 0;
    return database_id_value(database_unid(item.database));
}

// For an internal layout deleted_ is not looked at: the layout counts as deleted when the layout
// book no longer has its item.
bool layout_record::is_deleted() const {
    if (type_ != internal_layout) return deleted_;
    API_NavigatorItem item;
    return !Archi_layout_book::item(guid_, item);
}

// Falls back to the stored title, so a layout that has left the book still shows the last title
// kept here.
std::string layout_record::lookup_title() const {
    API_NavigatorItem item;
    if (type_ != internal_layout || !Archi_layout_book::item(guid_, item)) return title_;
    return Archi_layout_book::name(item);
}

std::string layout_record::lookup_reference() const {
    API_NavigatorItem item;
    if (type_ != internal_layout || !Archi_layout_book::item(guid_, item)) return reference_;
    return Archi_layout_book::id_text(item);
}

// Keeps what the book says in title_, which is also what serialize writes. The modified flag is
// left as it is.
std::string layout_record::title() {
    if (type_ == internal_layout) title_ = lookup_title();
    return title_;
}

std::string layout_record::reference() {
    if (type_ == internal_layout) reference_ = lookup_reference();
    return reference_;
}

// Refreshes the stored reference and title on the way: "101" and "Plan" give "101 Plan".
std::string layout_record::display_name() {
    const std::string number = reference();
    return number + " " + title();
}

// Goes from the layout to its database record and from there to the record of its master. An empty
// text is returned when either is not found.
std::string layout_record::master_layout_name() const {
    if (type_ != internal_layout) return {};
    API_DatabaseInfo layout;
    if (!Archi_layout_book::database_info(database_unid_of(database_id()), layout)) return {};
    API_DatabaseInfo master;
    if (!Archi_layout_book::database_info(layout.master_id, master)) return {};
    return Archi_layout_book::name(master);
}

std::string layout_record::paper_size_name() const {
    if (type_ != internal_layout) return {};
    API_LayoutInfo info;
    if (!Archi_layout_book::layout_info(database_unid_of(database_id()), info)) return {};
    // The leading colons are needed, as the member of the same name hides the free function.
    return ::paper_size_name(info.paper_width, info.paper_height);
}

// External layouts share one fixed name in place of a subset. A GUID text that cannot be converted
// gives an empty name.
std::string layout_record::subset_name() const {
    if (type_ != internal_layout) return register_string(register_text::external_layouts);
    GS::Guid guid;
    if (guid.ConvertFromString(guid_.c_str()) != NoError) return {};
    return Archi_layout_book::enclosing_subsets(to_api_guid(guid), false);
}

std::string layout_record::subset_path() const {
    if (type_ != internal_layout) return register_string(register_text::external_layouts);
    GS::Guid guid;
    if (guid.ConvertFromString(guid_.c_str()) != NoError) return {};
    return Archi_layout_book::enclosing_subsets(to_api_guid(guid), true);
}

// The key is the pair of indexes, not the revision's GUID, so a link is found only while the
// revision keeps its issue and place.
layout_revision* layout_record::link_of_revision(const revision_record& revision) {
    return links_.find({revision.issue_index(), revision.revision_index()});
}

const layout_revision* layout_record::link_of_revision(const revision_record& revision) const {
    return links_.find({revision.issue_index(), revision.revision_index()});
}

layout_release* layout_record::release_entry(const release_record& release) {
    return releases_.find({release.issue_index(), release.index()});
}

// If the key is taken, the link already there stays unchanged and the new one is dropped without
// notice.
void layout_record::add_link(const layout_revision& link) {
    auto [place, added] = links_.insert(link);
    if (added) links_.bound(*place);
}

void layout_record::add_link(layout_revision&& link) {
    auto [place, added] = links_.insert(std::move(link));
    if (added) links_.bound(*place);
}

// The pointers lead to the layout's own links, not to copies, so changes made through them reach
// the layout.
std::vector<layout_revision*> layout_record::revision_links() {
    std::vector<layout_revision*> links;
    links.reserve(links_.size());
    for (layout_revision& link : links_)
        links.push_back(&link);
    return links;
}

std::vector<const layout_revision*> layout_record::revision_links() const {
    std::vector<const layout_revision*> links;
    links.reserve(links_.size());
    for (const layout_revision& link : links_)
        links.push_back(&link);
    return links;
}

std::vector<layout_release*> layout_record::layout_releases() {
    std::vector<layout_release*> entries;
    entries.reserve(releases_.size());
    for (layout_release& entry : releases_)
        entries.push_back(&entry);
    return entries;
}

// Links marked as deleted do not count, even when they were never released.
bool layout_record::has_unreleased_revisions() const {
    for (const layout_revision& link : links_)
        if (!link.is_deleted() && !link.is_released()) return true;
    return false;
}

// A removed link is restored rather than doubled, as its key is still taken. Renumbering follows
// because the link now needs a code and those after it move up by one.
void layout_record::link_revision(const revision_record& revision) {
    if (type_ != internal_layout) return;
    if (layout_revision* link = link_of_revision(revision)) {
        if (link->is_deleted()) link->restore();
    } else {
        add_link(layout_revision(index_, revision));
    }
    renumber_revisions();
}

// A released link stays, since it belongs to a release already made. The link is only marked, so
// link_revision can restore it later.
void layout_record::unlink_revision(const revision_record& revision) {
    layout_revision* link = link_of_revision(revision);
    if (link == nullptr || link->is_deleted() || link->is_released()) return;
    link->mark_removed();
    renumber_revisions();
}

void layout_record::add_release(const release_record& release) {
    // Read before the links are released and the base code moves on, so that the entry records the
    // code the layout has at its release.
    const std::string current = current_code();
    const layout_key key{release.issue_index(), release.index()};
    // A second call for the same release changes nothing, neither the links nor the base code.
    if (releases_.find(key) != nullptr) return;
    releases_.bound(
        *releases_.insert(layout_release(index_, release, current.empty() ? "-" : current)).first);
    Int32 offered = 0;
    for (layout_revision& link : links_) {
        // Links of other issues stay open, and those already released keep their earlier release.
        if (link.issue_index() != release.issue_index() || link.is_released()) continue;
        link.release_in(release);
        ++offered;
    }
    // Without a link to release no code was used up, so the base code stays.
    if (offered >= 1) advance_base_code();
    modified_ = true;
}

// The order matters. The links are unreleased first, because advance_base_code looks at released
// links alone, and only then are the open links numbered from the new base. If release 0 took A
// and release 1 took B and C, going back from 1 leaves A as the highest, so the base becomes B and
// the reopened links get B and C again.
void layout_record::roll_back_from(const release_record& release) {
    for (layout_revision& link : links_)
        if (link.issue_index() == release.issue_index() && link.is_released() &&
            link.release_index() >= release.index())
            link.unrelease();
    for (layout_release& entry : releases_)
        if (entry.issue_index() == release.issue_index() && entry.release_index() >= release.index())
            entry.mark_deleted();
    advance_base_code();
    renumber_revisions();
}

// Links passed over use up no code, so the open ones are numbered without gaps: with base C, an
// open, a removed and another open link give C for the first and D for the last.
void layout_record::renumber_revisions() {
    revision_code code(base_code_);
    for (layout_revision& link : links_) {
        if (link.is_deleted() || link.is_released() || link.revision().abandoned()) continue;
        link.set_code(code.text());
        code = code.next();
    }
}

void layout_record::advance_base_code() {
    const std::string latest = highest_code(true);
    // With C as the highest released code the base becomes D; with no code to go on from, it
    // returns to the register's start.
    base_code_ =
        is_blank_code(latest) ? register_base_code(owner_.get()) : revision_code(latest).next().text();
}

// Expects base_code_ to hold the code to start from, not the next free one. It is dealt out issue
// by issue and ends as the first unused code, from which the open links are then numbered. With
// base A, two released links in the first issue and one in the next get A, B and C, and the base
// becomes D.
void layout_record::renumber_from_issue(Int32 first) {
    revision_code code(base_code_);
    const Int32 last = issue_count() - 1;
    for (Int32 issue = first; issue <= last; ++issue)
        for (layout_release& entry : releases_)
            if (!entry.deleted() && entry.issue_index() == issue) renumber_release(issue, entry, code);
    base_code_ = code.text();
    renumber_revisions();
}

// The code is passed by reference and so runs on from one release to the next. The entry ends with
// the code of its last link and keeps its old one when no link matches.
void layout_record::renumber_release(Int32 issue_index, layout_release& entry, revision_code& code) {
    for (layout_revision& link : links_) {
        if (!link.is_released() || link.issue_index() != issue_index) continue;
        if (link.release_index() != entry.release_index()) continue;
        entry.set_code(code.text());
        link.set_code(code.text());
        // An abandoned revision is given the code but does not use it up: if it gets B, the next
        // link gets B as well.
        if (!link.revision().abandoned()) code = code.next();
    }
}

void layout_record::drop_old_unreleased_links() {
    const Int32 issues = issue_count();
    // Only the last issue may keep open links: with 3 issues, those of issues 0 and 1 are marked
    // as removed but stay in the list.
    for (layout_revision& link : links_)
        if (!link.is_released() && link.issue_index() < issues - 1) link.mark_removed();
}

// Erases the records outright instead of marking them. The issue indexes of the others are not
// shifted here.
void layout_record::drop_issue(Int32 issue_index) {
    links_.erase_if([&](const layout_revision& link) { return link.issue_index() == issue_index; });
    releases_.erase_if([&](const layout_release& entry) { return entry.issue_index() == issue_index; });
}

void layout_record::copy_revision_links(const revision_record& old, const revision_record& copy) {
    // Collected first, since adding to links_ during the walk would change the list being walked.
    std::vector<layout_revision> copies;
    for (const layout_revision& link : links_)
        if (link.refers_to(old) && !link.is_deleted()) copies.push_back(layout_revision(index_, copy));
    for (const layout_revision& link : copies)
        add_link(link);
}

// Removed links move along too, unlike in copy_revision_links. The old links are erased before the
// new ones are added, so that a link is not turned away because an old one still holds its key.
void layout_record::move_revision_links(const revision_record& old, const revision_record& moved) {
    std::vector<layout_revision> retargeted;
    for (const layout_revision& link : links_)
        if (link.refers_to(old)) retargeted.push_back(link.retargeted(moved));
    links_.erase_if([&](const layout_revision& link) { return link.refers_to(old); });
    for (const layout_revision& link : retargeted)
        add_link(link);
}

void layout_record::commit_baseline() {
    for (layout_revision& link : links_)
        link.commit_baseline();
    // From here on only later changes make the layout count as modified.
    modified_ = false;
}

// Removed links are not left out. With released_only set, codes that were merely proposed do not
// count.
std::string layout_record::highest_code(bool released_only) const {
    const folioset* the_register = owner_.get();
    if (the_register == nullptr || the_register->issue_count() == 0) return {};
    // Links of issues before the check point are ignored, so a higher code from an earlier issue
    // does not hold the numbering up.
    const Int32 first = the_register->check_point_phase().index();
    revision_code highest;
    for (const layout_revision& link : links_) {
        if (link.issue_index() < first || (released_only && !link.is_released())) continue;
        if (revision_code::compare(highest, link.code()) < 0)
            highest = revision_code(std::string(link.code()));
    }
    return highest.text();
}

// Empty when the layout has no link in the issue, a result on which
// issue_record::upgrade_number_revisions_from depends. Released, open and removed links all count.
std::string layout_record::lowest_code_in_issue(Int32 issue_index) const {
    std::string lowest;
    for (const layout_revision& link : links_) {
        if (link.issue_index() != issue_index) continue;
        if (lowest.empty() || revision_code::compare(lowest, link.code()) > 0) lowest = link.code();
    }
    return lowest;
}

// Compares byte by byte, letter case included, and does not ask for the layout's type.
layout_record* find_layout_by_guid(add_only_vector<layout_record>& layouts, const std::string& guid) {
    for (layout_record& layout : layouts)
        if (layout.guid() == guid) return &layout;
    return nullptr;
}

// The pointers lead into the list itself. Adding a layout may move its storage, so they should not
// be kept beyond that.
std::vector<layout_record*> collect_external_layouts(add_only_vector<layout_record>& layouts) {
    std::vector<layout_record*> external;
    for (layout_record& layout : layouts)
        if (layout.type() == layout_record::external_layout) external.push_back(&layout);
    return external;
}

std::vector<layout_record> copy_layout_list(const add_only_vector<layout_record>& layouts) {
    return std::vector<layout_record>(layouts.begin(), layouts.end());
}

layout_record& add_external_layout(add_only_vector<layout_record>& layouts, std::string title,
                                   std::string reference, std::string base_code) {
    layouts.push_back(
        layout_record(layouts.owner(), std::move(title), std::move(reference), std::move(base_code)));
    layout_record& layout = layouts.back();
    // The index is the place in the list and is known only after the append: the fifth layout gets
    // 4.
    layout.set_index(Int32(layouts.size() - 1));
    return layout;
}

void renumber_all_layouts(add_only_vector<layout_record>& layouts) {
    for (layout_record& layout : layouts)
        layout.renumber_revisions();
}

// Changes the base codes only. The open links keep their codes until renumber_all_layouts runs, so
// that call belongs after this one.
void advance_all_layout_base_codes(add_only_vector<layout_record>& layouts) {
    for (layout_record& layout : layouts)
        layout.advance_base_code();
}

// Each layout starts from its own base code, so layouts meant to align must be given the same one
// beforehand.
void renumber_layouts_from_issue(add_only_vector<layout_record>& layouts, Int32 first_issue) {
    for (layout_record& layout : layouts)
        layout.renumber_from_issue(first_issue);
}

void drop_issue_from_layouts(add_only_vector<layout_record>& layouts, Int32 issue_index) {
    for (layout_record& layout : layouts)
        layout.drop_issue(issue_index);
}

std::vector<layout_record*> collect_internal_layouts(add_only_vector<layout_record>& layouts) {
    std::vector<layout_record*> internal;
    for (layout_record& layout : layouts)
        if (layout.type() == layout_record::internal_layout) internal.push_back(&layout);
    return internal;
}

void drop_all_old_unreleased_links(add_only_vector<layout_record>& layouts) {
    for (layout_record& layout : layouts)
        layout.drop_old_unreleased_links();
}

void copy_revision_links_all(add_only_vector<layout_record>& layouts, const revision_record& old,
                             const revision_record& copy) {
    for (layout_record& layout : layouts)
        layout.copy_revision_links(old, copy);
}

void move_revision_links_all(add_only_vector<layout_record>& layouts, const revision_record& old,
                             const revision_record& moved) {
    for (layout_record& layout : layouts)
        layout.move_revision_links(old, moved);
}

// Takes in all layouts, changed or not, and clears their modified flags.
void commit_all_layout_baselines(add_only_vector<layout_record>& layouts) {
    for (layout_record& layout : layouts)
        layout.commit_baseline();
}

std::string layout_record::compose_drawing_scales(const std::vector<drawing_scale>& scales) {
    // The set drops repeated scales and orders them as text, not by size, so "1:100" comes before
    // "1:50".
    std::set<std::string> entries;
    for (const drawing_scale& scale : scales) {
        const double s1 = scale.factor_1;
        const double s2 = scale.factor_2;
        // Written this way round so that a factor that is not a number is left out as well.
        if (!(s1 > 0.0) || !(s2 > 0.0)) continue;
        // The second factor alone chooses the form, not the product.
        const bool reduced = s2 < 1.0;
        // Factors 1 and 0.02 give 1 / 0.02 = 50, shown as "1:50"; 1 and 2 give "2:1". Factors 0.1
        // and 1 give "0.1:1", because the second factor is not below 1.
        const double v = Archi_frame::round_to_decimals(reduced ? 1.0 / (s1 * s2) : s2 * s1, 2);
        // "1:0", "0:1" or "1:inf" would name no scale.
        if (!(v > 0.0) || !std::isfinite(v)) continue;
        const std::string number = Archi_frame::double_to_string(v);
        entries.insert(reduced ? "1:" + number : number + ":1");
    }
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ", ") + entry;
    return text;
}
