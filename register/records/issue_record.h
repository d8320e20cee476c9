// A drawing issue (also called a phase): it owns the revisions made for one issuing of drawings and the
// document transmittals (releases) that sent them out. The register's last issue is the current one.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"

#include "register/host/register_owner.h"
#include "register/records/add_only_vector.h"
#include "register/records/release_record.h"
#include "register/records/revision_record.h"

class folioset;
class module_data_stream;

class issue_record {
public:
    // Smallest stored form of any version: index, three empty texts, date, two flags, the numbering text
    // or (version 1) the revision count, published, the release count.
    static constexpr Int32 min_stored_bytes = 19;

    // A new issue: index -1 and outside any register until the register appends it, not deleted, not
    // published, no numbering start, first release identifier "A".
    issue_record(std::string code, std::string description, std::string creator, UInt32 date,
                 bool group_by_release);
    // The read defaults (index -1, empty texts, flags false, date 0, identifier "A"); then read when the
    // stream reads.
    explicit issue_record(module_data_stream& stream);

    // Index, code, description, creator, date, deleted, align flag, the numbering text ("<code> 1" or
    // "<code> 0", read from version 2 on), published, the releases, and below version 4 the revisions.
    // Nothing is read from a version-0 stream.
    void serialize(module_data_stream& stream);

    // The register the issue belongs to, with its releases and revisions; null outside any.
    folioset* owner() const { return owner_.get(); }
    void set_owner(folioset* owner);

    // True when this is the register's last issue (index -1 in an empty register or outside any).
    bool is_latest() const;
    // Whether the current user may still change the issue.
    bool is_editable() const;

    // Appends a new release of this issue, dated now, and returns it. Everything appended to the issue
    // belongs to the issue's register.
    release_record& add_release();
    // Appends a new revision described "(New Revision)", with a new GUID, dated now.
    revision_record& new_revision();
    // Appends a new revision with empty texts and the given GUID text.
    revision_record& add_revision_for_guid(const std::string& guid);
    // Appends a copy of a revision of any issue, bound to this one.
    revision_record& add_revision(const revision_record& source);
    // The same, taking over a revision outside this issue's list.
    revision_record& add_revision(revision_record&& source);
    // Appends the revision of stored items (see stored_readers::take_revision).
    // Inline, as a load makes every stored revision through it.
    revision_record& add_stored_revision(const revision_record::stored_items& items, bool keep_texts) {
        return revisions_.emplace_back(items, keep_texts, index(), Int32(revisions_.size()), owner());
    }
    // Appends a revision for a load's scan to fill in place (revision_record::in_place).
    revision_record& add_revision_to_fill() {
        return revisions_.emplace_back(revision_record::to_fill{}, index(), Int32(revisions_.size()),
                                       owner());
    }
    // Takes back the revision appended last to fill, which the scan could not fill.
    void drop_revision_to_fill() { revisions_.pop_back(); }
    // The first revision whose GUID text equals `guid`, letter case ignored (abandoned ones included);
    // `found` is set only on success.
    bool find_revision_by_guid(const std::string& guid, revision_record*& found);
    // Some revision is not deleted and is either unlocked or locked with unreleased links.
    bool has_pending_revision() const;

    void lock_revisions();
    void commit_baselines();
    // Rolls back the given release of this issue and every later one: the register's layouts unrelease
    // their links, the releases are marked deleted, the revisions re-derive their locks. Raises
    // Archi_except_badindex when a layout link names no register record.
    void rollback_from(const release_record& release);
    // The numbering start of old data: the lowest code the register's layouts carry in this issue, else
    // the register's base code ("A" outside any register).
    void upgrade_number_revisions_from();

    void publish() { published_ = true; }
    // Sets the align flag and the numbering start.
    void set_numbering_start(const std::string& code);
    // Clears the align flag; the numbering start text stays for the next time it is set.
    void clear_align_flag() { align_revision_numbers_ = false; }

    Int32 index() const { return index_; }
    void set_index(Int32 index) { index_ = index; }
    const std::string& code() const { return code_; }
    void set_code(std::string code) { code_ = std::move(code); }
    const std::string& description() const { return description_; }
    void set_description(std::string description) { description_ = std::move(description); }
    bool deleted() const { return deleted_; }
    void set_deleted(bool deleted) { deleted_ = deleted; }
    const std::string& creator() const { return creator_; }
    void set_creator(std::string creator) { creator_ = std::move(creator); }
    UInt32 date() const { return date_; }
    bool align_revision_numbers() const { return align_revision_numbers_; }
    const std::string& number_revisions_from() const { return number_revisions_from_; }
    const std::string& first_release_id() const { return first_release_id_; }
    bool published() const { return published_; }
    bool group_by_release() const { return group_by_release_; }
    void set_group_by_release(bool group) { group_by_release_ = group; }

    add_only_vector<release_record>& releases() { return releases_; }
    const add_only_vector<release_record>& releases() const { return releases_; }
    add_only_vector<revision_record>& revisions() { return revisions_; }
    const add_only_vector<revision_record>& revisions() const { return revisions_; }

    friend bool operator==(const issue_record&, const issue_record&) = default;

private:
    void read_numbering(const std::string& stored);

    register_owner owner_;
    Int32 index_ = -1;
    std::string code_;
    std::string description_;
    bool deleted_ = false;
    std::string creator_;
    UInt32 date_ = 0;
    bool align_revision_numbers_ = false;
    std::string number_revisions_from_;
    std::string first_release_id_ = "A";
    bool published_ = false;
    bool group_by_release_ = false;
    add_only_vector<release_record> releases_;
    add_only_vector<revision_record> revisions_;
};
