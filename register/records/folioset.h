// The register: an in-memory copy of the project's drawing issues (with their revisions and releases),
// layouts, packages and recipients. Records refer to one another by list index; they are appended and
// flagged deleted rather than erased, so an index once handed out stays valid. Every record in the
// register's lists belongs to it and reaches the other records through it, so registers can live side
// by side (a merge's copies, the dialog snapshot); the module's own register is `instance()`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

#include "framework/seam.h"

#include "register/form/transmittal_form_view.h"
#include "register/merge/conflict_message.h"
#include "register/records/add_only_vector.h"
#include "register/records/issue_record.h"
#include "register/records/layout_index.h"
#include "register/records/layout_name_format.h"
#include "register/records/layout_record.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/storage/folioset_store.h"

class register_host_questions;
class register_user_questions;
class revision_guid_index;

// A new register's base code, also where numbering falls back to when nothing names a code.
inline const std::string& default_register_base_code() {
    static const std::string code = "A";
    return code;
}

class folioset {
public:
    // Base code "A", name format {1, 1, 1}, nothing else.
    folioset();
    // A copy holds copies of the other's records, which belong to the copy; assigning keeps each
    // register's records in it.
    folioset(const folioset& other);
    folioset(folioset&& other);
    ~folioset();
    folioset& operator=(const folioset&) = default;
    folioset& operator=(folioset&&) = default;

    // The module's register, made on first use, for callers outside the register. Out of memory raises
    // GS::OutOfMemoryException; a failed construction raises Archi_exception "Error instantiating
    // folioset.".
    static folioset* instance();

    // Who answers the register's host questions and its user questions: the installed ones, the
    // built-in answers while none is installed.
    static register_host_questions& host();
    static register_user_questions& user();
    static Archi_frame::seam<register_host_questions>& host_seam();
    static Archi_frame::seam<register_user_questions>& user_seam();

    // Element i of a list. An index outside it raises Archi_except_badindex naming the accessor:
    // "folioset::phases", "folioset::layouts", "folioset::packages", "folioset::recipients",
    // "folioset::releases", "folioset::revisions".
    issue_record& phases(Int32 i);
    const issue_record& phases(Int32 i) const;
    layout_record& layouts(Int32 i);
    package_record& packages(Int32 i);
    recipient_record& recipients(Int32 i);
    release_record& releases(issue_record& issue, Int32 j);
    revision_record& revisions(issue_record& issue, Int32 j);
    const revision_record& revisions(const issue_record& issue, Int32 j) const;

    // The whole lists. With `sync` the layouts are first brought in line with the host's layout book.
    add_only_vector<issue_record>& issue_list() { return issues_; }
    const add_only_vector<issue_record>& issue_list() const { return issues_; }
    add_only_vector<layout_record>& layout_list(bool sync);
    const add_only_vector<layout_record>& layout_list() const { return layouts_; }
    add_only_vector<package_record>& package_list() { return packages_; }
    add_only_vector<recipient_record>& recipient_list() { return recipients_; }
    Int32 issue_count() const { return Int32(issues_.size()); }

    // --- The internal layouts by the layout book's GUIDs, answered from the register's index of its
    // layout list. None of these synchronises the list first or raises. ---

    // The first internal layout whose GUID text equals `guid` byte for byte; null when none does.
    layout_record* find_internal_layout(const std::string& guid);
    // The same; when there is none and the layout book knows the GUID ('GNIT'), a new internal layout
    // appended and numbered by its position. Null otherwise.
    layout_record* find_or_add_internal_layout(const std::string& guid);
    // The same two by the binary GUID, for the GUID's text as the host writes it.
    layout_record* find_internal_layout(const API_Guid& guid);
    layout_record* find_or_add_internal_layout(const API_Guid& guid);
    // The layout of the first of the book's layout items for the database ('SNVI') that is found or
    // added as above; null when the book has no such item.
    layout_record* find_layout_by_database(const API_DatabaseUnId& id);

    const std::string& base_code() const { return base_code_; }
    void set_base_code(std::string code) { base_code_ = std::move(code); }
    layout_name_format& name_format() { return name_format_; }
    const layout_name_format& name_format() const { return name_format_; }

    transmittal_form_view& form_view() { return form_view_; }
    const transmittal_form_view& form_view() const { return form_view_; }
    bool has_form_view() const { return form_view_.is_set(); }

    bool is_sent() const { return sent_; }
    void mark_sent() { sent_ = true; }

    // --- The issue timeline. ---

    // Appends a new issue; when older issues still hold unreleased revisions the user chooses how to
    // carry them into it. False, nothing changed, only when the user cancels.
    bool add_issue(std::string code, std::string description, std::string creator, UInt32 date,
                   bool group_by_release);
    // A register without issues gets the initial issue, numbering from "A"; otherwise nothing.
    void ensure_initial_issue();
    // Takes the latest issue back with its releases, its revisions and every layout's links and entries
    // of it. False for a register without issues.
    bool delete_latest_issue();
    // Moves every revision of the older issues that is neither locked nor abandoned into the latest
    // issue; nothing with fewer than two issues. A latest issue whose index names no issue raises
    // Archi_except_badindex ("add_only_vector<T>::operator[]").
    void carry_forward_revisions();

    // --- The dialog snapshot: taken when a register dialog opens, put back on Cancel and dropped on
    // OK. It covers the issues, layouts, packages, recipients and the base code. ---

    void take_snapshot();
    // Puts the snapshot back and empties it; nothing without a snapshot taken. An empty snapshot base
    // code leaves the base code as it is.
    void restore_snapshot();
    void discard_snapshot();
    bool has_snapshot() const { return snapshot_taken_; }

    // The project closed: the register is as new, so nothing carries into the next project.
    void close_project();
    // Empties the issue, layout, package and recipient lists.
    void clear_lists();

    // Copies taken before a register dialog and put back or emptied when it closes.
    add_only_vector<issue_record>& snapshot_issues() { return snapshot_issues_; }
    add_only_vector<layout_record>& snapshot_layouts() { return snapshot_layouts_; }
    add_only_vector<package_record>& snapshot_packages() { return snapshot_packages_; }
    add_only_vector<recipient_record>& snapshot_recipients() { return snapshot_recipients_; }
    std::string& snapshot_base_code() { return snapshot_base_code_; }

    // The flat transfer lists of the module data, filled right before it is written and right after it
    // is read. They hold plain copies for the stream; the register's records are those distributed.
    std::vector<revision_record>& stored_revisions() { return stored_revisions_; }
    std::vector<layout_revision>& stored_links() { return stored_links_; }

    // The newest issue whose align flag is set, else the first. With no issue raises
    // Archi_except_badindex naming "folioset::check_point_phase".
    issue_record& check_point_phase();
    const issue_record& check_point_phase() const;
    // The first revision with that GUID text (letter case ignored), issues searched from the newest;
    // `found` is set only on success.
    bool find_revision(const std::string& guid, revision_record*& found);

    // --- Storage in the project: the module data under the empty module name and the form object's
    // user data, in format version 4; formats 1 to 3 held everything in the module data. The work is
    // the store's (store()), which also keeps the halves' plumbing and the hold on stored data. ---

    // Loads the project's data. No module data loads an empty register. False with the message when
    // the host refuses, the data is of a newer format (the register then as it was), is damaged (the
    // register then empty) or names a form view whose database the project lacks. Until both halves of
    // version-4 data have been read, or when they were damaged, the stored data are held (see
    // folioset_store::may_replace_stored_data).
    bool load(std::string& message) { return store_.load(message); }
    // The same from a given block (the teamwork merge), the menu items left alone; false when the block
    // and the form object's half were not read whole.
    bool load_from_module_data_block(const module_data_block& block) {
        return store_.load_from_module_data_block(block);
    }
    // Reads the form object's half through the form view; false, nothing changed, when the object or
    // its user data cannot be had or is damaged, or while the stored data are held.
    bool read_from_form_object() { return store_.read_from_form_object(); }
    // Writes the form object's half through the form view; false when the host refuses, or while the
    // stored data are held and may not be replaced.
    bool write_to_form_object() { return store_.write_to_form_object(); }
    // A new block of the register in the format (4: the module data's half; 3 and below: everything).
    // False, no block, for format 4 without a recorded form view.
    bool write_module_data_block(module_data_block& block, UInt32 version) {
        return store_.write_module_data_block(block, version);
    }
    // Stores the register: the form object first, then the module data; a half that fails is told in
    // `message` and the other is not left disagreeing with it. True without storing when no form view
    // is recorded, or while the stored data are held and may not be replaced.
    bool save(std::string& message) { return store_.save(message); }
    // Files the register in format 3 under the empty name for the older file format (type 39); false
    // for other types.
    bool save_old_format(Int32 file_type, module_data_table* table) {
        return store_.save_old_format(file_type, table);
    }
    // load and save, with an alert of the message when they fail. Right after the host saved, the
    // halves the store before its save handed over are not handed over again while they are unchanged;
    // `untouched` tells that nothing ran in the module since that store, so they are not written again
    // to be compared either.
    void load_and_report() { store_.load_and_report(); }
    void save_and_report(bool after_host_save, bool untouched = false) {
        store_.save_and_report(after_host_save, untouched);
    }
    // Version-1 data: each issue's numbering start from the layouts' lowest code in it.
    void derive_first_revision_codes();
    // The register's storage.
    folioset_store& store() { return store_; }
    const folioset_store& store() const { return store_; }

    // Storage support; each answers true. The distributions raise Archi_except_badindex
    // ("add_only_vector<T>::operator[]") for a record naming no issue or layout; those before it have
    // been handed out by then.
    bool collect_revisions();
    bool collect_layout_links();
    bool distribute_revisions();
    bool distribute_layout_links();

    void commit_baseline();
    void publish_issues();
    void refresh_drawing_scales();
    // Gives every layout and the register the base code, and the issue the numbering start; answers the
    // issue's first revision code.
    std::string align_revision_numbers(issue_record& issue, const std::string& code);
    // align_revision_numbers on the latest issue; nothing without issues.
    void align_revision_numbers_at_latest(const std::string& code);
    // Rolls back a transmittal of the latest issue; false, nothing changed, without issues or for a
    // release of an older issue. A release naming no issue raises Archi_except_badindex.
    bool rollback_release(const release_record& release);

    // Used when a new issue is added.
    bool has_unreleased_revisions() const;
    // 0 move and copy, 1 move only, 2 cancelled.
    Int32 ask_unreleased_revisions();
    void carry_partly_released_forward();
    // Copies the revision into the latest issue (same GUID, unlocked, modified, with copies of its
    // links) and gives the old one a new GUID. Answers the copy.
    revision_record& carry_revision_forward(revision_record& revision);
    void lock_older_revisions();
    void detach_older_links();
    // Copies the revision into the issue with that index, retargets its links and abandons the old one.
    // A bad index raises Archi_except_badindex ("folioset::phases"). Answers the copy.
    revision_record& move_revision(Int32 issue_index, revision_record& revision);

    // Teamwork merge: takes a copy of the source's layouts as the new baseline.
    void adopt_layouts(const folioset& source);
    // Shows the conflict list; the list itself is left as it is.
    void show_conflicts(const conflict_list& conflicts);

    // --- Teamwork merge of two stored copies (folioset_merge.cpp). ---

    // Mode 11 merges the changes of the first copy into the second under the edit rules, in this
    // register's lists with the ones it held set aside until the merged result is written in `result`
    // (put back when it is not); the refused changes are shown after that. Another mode takes the first copy
    // and loads this register from it. A copy of a format above the current one is taken unchanged, the user
    // told, this register left alone and not saved over it until it changes. When either copy does not
    // read whole, `result` is the first copy (the user's own), the user is told and this register is
    // left as it was. False, `result` a copy of
    // the first block and this register as it was, when no result could be written (no form view
    // recorded); an exception leaves the same. `result` is the caller's to free.
    bool merge_module_data(UInt32 mode, const module_data_block& first, const module_data_block& second,
                           module_data_block& result);
    // The merge proper into this register, whose lists are empty: the second copy's revisions and
    // layouts taken over whole (the second copy is left without them) as the baseline, the first
    // copy's changes merged in.
    void merge(folioset& first, folioset& second, conflict_list& conflicts);
    // The issue list, packages and recipients copied from the first copy when it has a form view, else
    // from the second; each issue then takes over the second copy's revisions of its index, committed.
    void merge_issues(folioset& first, folioset& second);
    // merge_revision for every modified revision of the first copy, in order.
    void merge_modified_revisions(folioset& first, conflict_list& conflicts);
    void merge_revision(revision_record& incoming, conflict_list& conflicts);
    void merge_layouts(const folioset& source, conflict_list& conflicts);
    // Loads the register of a teamwork project, makes the values of every revision and link without an
    // unsent change (its modified mark) their baseline, and publishes the issues; a layout with such a
    // link keeps its own mark too.
    void open_teamwork_project();

private:
    // Gives every list of the register, and every record in them, to this register.
    void bind_records();
    void merge_revision(revision_record& incoming, revision_guid_index& revisions, conflict_list& conflicts,
                        revision_record::conflict_texts& texts);
    void merge_modified_revisions(folioset& first, revision_guid_index& revisions, conflict_list& conflicts);
    // merge_issues, and when `index` is given, each revision taken over read into that index.
    void merge_issues(folioset& first, folioset& second, revision_guid_index* index);
    // Appends an internal layout for a GUID of the layout book and numbers it by its position.
    layout_record& append_book_layout(std::string guid);
    friend class folioset_store;

    // First, so that the loaded bytes it keeps outlive every record whose texts they hold.
    folioset_store store_{*this};
    add_only_vector<issue_record> issues_;
    add_only_vector<layout_record> layouts_;
    add_only_vector<package_record> packages_;
    add_only_vector<recipient_record> recipients_;
    std::string base_code_ = default_register_base_code();
    layout_name_format name_format_;
    bool sent_ = false;
    add_only_vector<issue_record> snapshot_issues_;
    add_only_vector<layout_record> snapshot_layouts_;
    add_only_vector<package_record> snapshot_packages_;
    add_only_vector<recipient_record> snapshot_recipients_;
    std::string snapshot_base_code_;
    bool snapshot_taken_ = false;
    transmittal_form_view form_view_;
    std::vector<revision_record> stored_revisions_;
    std::vector<layout_revision> stored_links_;
    layout_index layout_index_;
};

// The register's base code; the default one for none.
std::string register_base_code(const folioset* owner);
