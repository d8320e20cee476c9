// One layout of the register: a layout of the host's layout book (internal) or a document issued with
// the project that is not drawn in it (external). It keeps its release entries and its revision links,
// and derives the links' revision codes from its base code. An internal layout is found again in the
// layout book by its navigator item's GUID whenever its name, number, database or subsets are asked for.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

#include "byte_scan/byte_scan.h"

#include "register/host/register_owner.h"
#include "register/records/add_only_vector.h"
#include "register/records/layout_revision.h"
#include "register/records/sorted_records.h"

class folioset;
class module_data_stream;
class release_record;
class revision_code;
class revision_guid_index;
class revision_record;

class layout_record {
public:
    static constexpr UInt32 internal_layout = 0;
    static constexpr UInt32 external_layout = 1;
    // Smallest stored form: type, index, four empty texts, two flags, the entry count.
    static constexpr Int32 min_stored_bytes = 18;

    // An internal layout of the register (null: outside any) with its navigator item's GUID text; the
    // register's base code; modified.
    layout_record(folioset* owner, std::string guid);
    // An external layout of the register with a new GUID; an empty base code takes the register's;
    // modified.
    layout_record(folioset* owner, std::string title, std::string reference, std::string base_code);
    // Type 0, index -1, empty texts and sets, flags false, outside any register; then read when the
    // stream reads.
    explicit layout_record(module_data_stream& stream);

    // The register the layout belongs to, with its links and release entries; null outside any.
    folioset* owner() const { return owner_.get(); }
    void set_owner(folioset* owner);

    // Type, index, GUID, title, reference, base code, deleted, modified, the release entries, and below
    // version 4 the revision links, each set as a uint32 count and its records in key order.
    void serialize(module_data_stream& stream);

    void set_base_code(std::string code);
    void mark_deleted();
    // Only an external layout takes a typed title or reference (and is marked modified); an internal
    // layout's come from the layout book.
    void set_title(std::string title);
    void set_reference(std::string reference);

    // --- Look-ups in the layout book. External layouts never ask the host; none of these raises. ---

    // The host's id of the layout's database; 0 for an external layout or a GUID the book does not hold.
    UInt64 database_id() const;
    // Internal: the layout book no longer holds the GUID (the stored flag is not consulted); external:
    // the deleted flag.
    bool is_deleted() const;
    // The navigator item's name and ID text; the stored text when the item cannot be read.
    std::string lookup_title() const;
    std::string lookup_reference() const;
    // As the look-ups, keeping the answer as the stored text.
    std::string title();
    std::string reference();
    // Reference, one space, title; both refreshed.
    std::string display_name();
    // The name of the layout's master layout; empty for an external layout or when a look-up fails.
    std::string master_layout_name() const;
    // The name of the layout's sheet size ("Custom" when it is none of the standard ones); empty for an
    // external layout or when the host gives no layout info.
    std::string paper_size_name() const;
    // The subset that holds the layout directly, and every enclosing subset outermost first, each after
    // a backslash; empty outside any subset or when a look-up fails; "External Layouts" for an external
    // layout.
    std::string subset_name() const;
    std::string subset_path() const;

    // Links and entries by key; null when there is none (removed links and deleted entries included).
    layout_revision* link_of_revision(const revision_record& revision);
    const layout_revision* link_of_revision(const revision_record& revision) const;
    layout_release* release_entry(const release_record& release);
    // Inserts a copy of the link unless its key is there.
    void add_link(const layout_revision& link);
    void add_link(layout_revision&& link);
    // Room for that many more links.
    void reserve_links(std::size_t n) { links_.reserve(links_.size() + n); }
    // No links, and their room given back.
    void free_links() { links_.clear_and_free(); }
    // Makes a stored link straight in the layout's links, unless its key is there.
    // Inline, as a load makes every stored link through it.
    void read_link(const layout_revision::stored_bytes& stored) {
        // Given to the register before it moves to its place: a moved record keeps the register of
        // the place it moves into.
        links_.emplace([&](layout_revision& link) { links_.bound(link); }, stored);
    }
    // The same for a link whose key is higher than every key the layout holds.
    void append_link(const layout_revision::stored_bytes& stored) {
        links_.emplace_last([&](layout_revision& link) { links_.bound(link); }, stored);
    }
    // The link of the highest key; null without links.
    const layout_revision* last_link() const { return links_.last(); }
    // Only the first n links kept, for a read that takes back the links it appended.
    void drop_links_from(std::size_t n) noexcept { links_.drop_from(n); }
    std::vector<layout_revision*> revision_links();
    std::vector<const layout_revision*> revision_links() const;
    // The links in key order, for walks that need no list of pointers.
    const sorted_records<layout_revision>& link_map() const { return links_; }
    std::vector<layout_release*> layout_releases();
    // The release entries in key order, for walks that need no list of pointers.
    const sorted_records<layout_release>& release_map() const { return releases_; }
    bool has_unreleased_revisions() const;

    // The operations below reach the register's records through its bounds-checked accessors and raise
    // Archi_except_badindex when a link names no record (outside any register every link names none).

    // Restores a removed link or adds a missing one, then renumbers. Nothing on an external layout.
    void link_revision(const revision_record& revision);
    // Removes a present, unreleased link and renumbers; released or missing links stay.
    void unlink_revision(const revision_record& revision);
    // Records the layout's current code for the release and releases the links of its issue.
    void add_release(const release_record& release);
    // Unreleases the links and deletes the entries of this release and the later ones of its issue.
    void roll_back_from(const release_record& release);
    // Codes from the base code for every present, unreleased link of a revision not deleted.
    void renumber_revisions();
    // The base code follows the highest released code, or the register's base code ("A" outside any).
    void advance_base_code();
    // Renumbers the released codes of issue `first` and the later ones consecutively from the base
    // code, transmittal by transmittal; the base code then follows them, and the unreleased links after.
    void renumber_from_issue(Int32 first);
    // Gives the links of issue `issue_index` released in the entry's release, and the entry, consecutive
    // codes from `code`, which is advanced past them; a link of a deleted revision shares the next code.
    void renumber_release(Int32 issue_index, layout_release& entry, revision_code& code);
    // Removes the unreleased links of every issue but the newest.
    void drop_old_unreleased_links();
    // Forgets every link and release entry of the issue.
    void drop_issue(Int32 issue_index);
    // New links to `copy` beside the present links to `old`.
    void copy_revision_links(const revision_record& old, const revision_record& copy);
    // Every link to `old` becomes a link to `moved`.
    void move_revision_links(const revision_record& old, const revision_record& moved);
    void commit_baseline();

    // The highest code among the links from the register's check-point issue on (only released ones with
    // the flag); empty when there is none or the register has no issue (or there is no register).
    std::string highest_code(bool released_only) const;
    std::string current_code() const { return highest_code(false); }
    // The lowest code among the links of issue `issue_index`, whatever their flags; empty when none.
    std::string lowest_code_in_issue(Int32 issue_index) const;

    // --- Teamwork merge of a source copy's layout of the same GUID into this one (see layout_merge). ---
    void merge(const folioset& source, const layout_record& incoming, const revision_guid_index& revisions,
               conflict_list& conflicts);
    // Re-points the release entries and links of a source register's layout to this layout's register
    // and index; a link whose revision the register lacks is dropped with a conflict message.
    void translate_indexes(const folioset& source, const revision_guid_index& revisions,
                           conflict_list& conflicts);
    void drop_refused_link_changes(const folioset& source);
    // Erases the present links of locked revisions.
    void drop_locked_links();

    UInt32 type() const { return type_; }
    Int32 index() const { return index_; }
    void set_index(Int32 index) { index_ = index; }
    const std::string& guid() const { return guid_; }
    const std::string& stored_title() const { return title_; }
    const std::string& stored_reference() const { return reference_; }
    const std::string& base_code() const { return base_code_; }
    const std::string& drawing_scales_text() const { return drawing_scales_; }
    void set_drawing_scales_text(std::string text) { drawing_scales_ = std::move(text); }

    // A placed drawing's two scale factors; their product maps the view's lengths onto the layout.
    struct drawing_scale {
        double factor_1 = 0.0;
        double factor_2 = 0.0;
    };
    // The scales of the drawings, as "1:100, 1:50, 2:1": each entry once, in text order. A drawing
    // whose factors give no scale (a factor not above 0, or a number that is not a positive finite
    // value once rounded) has no entry.
    static std::string compose_drawing_scales(const std::vector<drawing_scale>& scales);

    bool deleted() const { return deleted_; }
    bool modified() const { return modified_; }

    friend bool operator==(const layout_record&, const layout_record&) = default;

private:
    // The read from version 2 on in native byte order, the head and the release entries taken from the
    // stream's bytes; false, with nothing read, when the head or the entry count runs past the data.
    bool read_stored(module_data_stream& stream);
    // The register's issue count; 0 outside any register.
    Int32 issue_count() const;
    // Re-points links of the source register to this layout, in key order; those whose revision the
    // register lacks are dropped with a conflict message.
    std::vector<layout_revision> translate_links(std::vector<layout_revision> links, const folioset& source,
                                                 const revision_guid_index& revisions,
                                                 conflict_list& conflicts);

    register_owner owner_;
    UInt32 type_ = internal_layout;
    Int32 index_ = -1;
    std::string guid_;
    std::string title_;
    std::string reference_;
    std::string base_code_;
    std::string drawing_scales_;
    bound_records<sorted_records<layout_release>> releases_;
    bound_records<sorted_records<layout_revision>> links_;
    bool deleted_ = false;
    bool modified_ = false;
};

// --- Operations on a layout list, in index order. ---

// The first layout of either type whose GUID text equals `guid` byte for byte; null when none does.
layout_record* find_layout_by_guid(add_only_vector<layout_record>& layouts, const std::string& guid);
std::vector<layout_record*> collect_internal_layouts(add_only_vector<layout_record>& layouts);
std::vector<layout_record*> collect_external_layouts(add_only_vector<layout_record>& layouts);
// A copy of every layout, deleted ones included.
std::vector<layout_record> copy_layout_list(const add_only_vector<layout_record>& layouts);
// Appends a new external layout numbered by its position (an empty base code takes the base code of the
// list's register) and answers it.
layout_record& add_external_layout(add_only_vector<layout_record>& layouts, std::string title,
                                   std::string reference, std::string base_code);
// Asks for the lines of the layout's links all at once: a large register's layout is seldom in the
// cache, and a reader walking the links would otherwise wait for them one after the other.
inline void prefetch_layout_links(const layout_record& layout) {
    const auto& links = layout.link_map();
    if (links.size() == 0) return;
    byte_scan::prefetch_lines(&*links.begin(), links.size() * sizeof(layout_revision));
}

// Asks for the layout's texts and release entries, which a store writes, where they lie on the heap: a
// register that sent transmittals holds tens of thousands of entries, each layout's apart. Always
// inlined: a call that only fetches would be taken for one without effect, and dropped.
[[gnu::always_inline]] inline void prefetch_layout_form_data(const layout_record& layout) {
    for (const std::string* text : {&layout.guid(), &layout.stored_title(), &layout.stored_reference(),
                                    &layout.base_code(), &layout.drawing_scales_text()})
        byte_scan::prefetch(text->data());
    const auto& entries = layout.release_map();
    if (entries.size() != 0)
        byte_scan::prefetch_lines(&*entries.begin(), entries.size() * sizeof(layout_release));
}

void renumber_all_layouts(add_only_vector<layout_record>& layouts);
void advance_all_layout_base_codes(add_only_vector<layout_record>& layouts);
void renumber_layouts_from_issue(add_only_vector<layout_record>& layouts, Int32 first_issue);
void drop_issue_from_layouts(add_only_vector<layout_record>& layouts, Int32 issue_index);
void drop_all_old_unreleased_links(add_only_vector<layout_record>& layouts);
void copy_revision_links_all(add_only_vector<layout_record>& layouts, const revision_record& old,
                             const revision_record& copy);
void move_revision_links_all(add_only_vector<layout_record>& layouts, const revision_record& old,
                             const revision_record& moved);
void commit_all_layout_baselines(add_only_vector<layout_record>& layouts);
// Merges every layout of a source copy into the list under the teamwork edit rules: layouts matched by
// GUID, the others appended without their present links of locked revisions. `revisions` are those of
// the list's register.
void merge_layout_lists(add_only_vector<layout_record>& layouts, const folioset& source,
                        const revision_guid_index& revisions, conflict_list& conflicts);
