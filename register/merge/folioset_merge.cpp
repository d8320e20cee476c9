// The teamwork merge of two stored copies of the register. The second copy supplies the base: its
// revisions and layouts are taken whole and become the baseline. The first supplies the changes: its
// modified revisions and its layouts are merged in under the teamwork edit rules, and every refused
// change becomes a conflict message that the user is shown at the end. The merge runs in a register of
// its own, so a failure leaves the module's register and the host's data as they were.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/module_data_block.h"

#include "byte_scan/byte_scan.h"

#include "framework/resource_strings.h"

#include "addon/archi_application.h"

#include "dialog_base/notify.h"

#include "register/host/register_services.h"
#include "register/merge/merge_texts.h"
#include "register/records/folioset.h"
#include "register/records/revision_guid_index.h"
#include "register/storage/folioset_store.h"
#include "register/storage/module_data_stream.h"

namespace {

// The host's mode for merging two copies; every other mode takes the first copy.
constexpr UInt32 teamwork_merge_mode = 11;

// A block of the same version and byte order holding a copy of the bytes; false, `to` cleared, when the
// bytes cannot be copied.
bool copy_block(const module_data_block& from, module_data_block& to) {
    std::memset(&to, 0, sizeof to);
    if (from.data_handle != nullptr && BMHandleToHandle(from.data_handle, &to.data_handle) != NoError) {
        std::memset(&to, 0, sizeof to);
        return false;
    }
    to.data_version = from.data_version;
    to.platform_sign = from.platform_sign;
    return true;
}

// Until a merged block replaces it, the host is given a copy of the first block back: made only on a
// way out that leaves no merged block, an exception's included.
class first_block_back {
public:
    first_block_back(const module_data_block& first, module_data_block& result)
        : first_(first), result_(result) {
        std::memset(&result_, 0, sizeof result_);
    }
    ~first_block_back() {
        if (!settled_) copy_block(first_, result_);
    }
    first_block_back(const first_block_back&) = delete;
    first_block_back& operator=(const first_block_back&) = delete;

    // The copy given back now; false when the bytes cannot be copied.
    bool give_back() {
        settled_ = true;
        return copy_block(first_, result_);
    }
    // The result is another block, or none at all.
    void settle() { settled_ = true; }

private:
    const module_data_block& first_;
    module_data_block& result_;
    bool settled_ = false;
};

void tell_user(const std::string& message) {
    Archi_frame::Archi_notify alert(Archi_frame::Archi_notify::information_kind, the_application.full_name());
    alert.ask(Archi_frame::Archi_notify::information_kind, the_application.full_name(), message, "OK", "",
              "");
}

// The revision's baseline becomes its current values; texts already equal are not copied again.
void commit(revision_record& revision) {
    const bool committed =
        revision.description() == revision.baseline_description() &&
        revision.notes() == revision.baseline_notes() && revision.drawn() == revision.baseline_drawn() &&
        revision.approved() == revision.baseline_approved() && revision.date() == revision.baseline_date() &&
        revision.abandoned() == revision.baseline_abandoned();
    if (committed)
        revision.set_modified(false);
    else
        revision.commit_baseline();
}

// Whether the two hold the same values of every field the edit rules merge.
bool same_values(const revision_record& a, const revision_record& b) {
    return a.description() == b.description() && a.notes() == b.notes() && a.drawn() == b.drawn() &&
           a.approved() == b.approved() && a.date() == b.date() && a.abandoned() == b.abandoned();
}

bool user_holds_register(const transmittal_form_view& view) {
    const register_host_questions& services = folioset::host();
    return view.is_reserved_by_user(services) || view.is_modified_by_user(services);
}

} // namespace

std::string merge_string(Int32 index) {
    return load_localised_text(UInt16(merge_text::string_table + language_offset), Int16(index));
}

bool folioset::merge_module_data(UInt32 mode, const module_data_block& first, const module_data_block& second,
                                 module_data_block& result) {
    if (mode != teamwork_merge_mode) {
        if (!copy_block(first, result)) return false;
        load_from_module_data_block(result);
        return true;
    }
    first_block_back first_back(first, result);
    if (first.data_version > current_format_version || second.data_version > current_format_version) {
        // What a newer member wrote cannot be read here, and must not be lost by writing over it: nor
        // by the next save, unless the user changes the register.
        if (first.data_version <= current_format_version) {
            first_back.settle();
            if (!copy_block(second, result)) return false;
        } else if (!first_back.give_back()) {
            return false;
        }
        store_.hold_stored_data();
        tell_user(merge_string(merge_text::newer_copy));
        return true;
    }
    folioset first_copy;
    folioset second_copy;
    // A copy read in part would merge as one that lost what it did not read: the host keeps the user's
    // own copy, the first, and the register stays as it is. The first copy is read where the host's
    // block lies, as nothing of it outlives the merge; the second's revisions are taken over, and with
    // them one copy of its bytes.
    const bool first_whole = first_copy.store().load_in_place_from_module_data_block(first);
    if (!first_whole || !second_copy.load_from_module_data_block(second)) {
        if (!first_back.give_back()) return false;
        tell_user(merge_string(merge_text::damaged_copy));
        return true;
    }

    // The merge runs in this register's own lists, with the ones it holds set aside and put back unless
    // the merged result is handed over: what is merged is given to this register once, not made in a
    // register of its own and given again. Everything the copies do not supply stays as it is.
    class set_aside {
    public:
        explicit set_aside(folioset& reg) : reg_(reg), bytes_(reg) {
            reg.issues_.swap_unbound(issues_);
            reg.layouts_.swap_unbound(layouts_);
            reg.packages_.swap_unbound(packages_);
            reg.recipients_.swap_unbound(recipients_);
            bytes_.take_loaded_bytes(std::move(reg.store_));
            reg.layout_index_.forget();
        }
        ~set_aside() {
            if (kept_) return;
            // The merged lists go, what the register held comes back.
            reg_.issues_.swap_unbound(issues_);
            reg_.layouts_.swap_unbound(layouts_);
            reg_.packages_.swap_unbound(packages_);
            reg_.recipients_.swap_unbound(recipients_);
            reg_.store_.take_loaded_bytes(std::move(bytes_));
            reg_.layout_index_.forget();
            reg_.sent_ = sent_;
        }
        set_aside(const set_aside&) = delete;
        set_aside& operator=(const set_aside&) = delete;

        // The merged lists stay; what was set aside is freed with this.
        void keep() { kept_ = true; }

    private:
        folioset& reg_;
        // The bytes the set-aside texts may be views of, freed after them.
        folioset_store bytes_;
        add_only_vector<issue_record> issues_;
        add_only_vector<layout_record> layouts_;
        add_only_vector<package_record> packages_;
        add_only_vector<recipient_record> recipients_;
        const bool sent_ = reg_.sent_;
        bool kept_ = false;
    };
    set_aside aside(*this);
    conflict_list conflicts;
    merge(first_copy, second_copy, conflicts);
    // The first merge after a send takes everything as the shared state.
    if (sent_) {
        commit_baseline();
        sent_ = false;
    }
    // Written once, into the handle the host is given.
    if (!store_.hand_over_module_data_block(result)) {
        first_back.give_back();
        return false;
    }
    first_back.settle();
    aside.keep();
    // Both copies were read whole: what the host keeps now is what this register wrote.
    store_.end_hold();

    if (!conflicts.empty()) show_conflicts(conflicts);
    return true;
}

void folioset::merge(folioset& first, folioset& second, conflict_list& conflicts) {
    revision_guid_index revisions(*this, revision_guid_index::filled_by_walk{});
    merge_issues(first, second, &revisions);
    revisions.settle();
    // The second copy's layouts become this register's, committed, as adopt_layouts would copy them.
    layouts_ = std::move(second.layouts_);
    layout_index_.forget();
    commit_all_layout_baselines(layouts_);
    merge_modified_revisions(first, revisions, conflicts);
    merge_layout_lists(layouts_, first, revisions, conflicts);
    carry_forward_revisions();
    detach_older_links();
    renumber_all_layouts(layouts_);
}

void folioset::merge_issues(folioset& first, folioset& second) {
    merge_issues(first, second, nullptr);
}

void folioset::merge_issues(folioset& first, folioset& second, revision_guid_index* index) {
    folioset& supplier = first.has_form_view() ? first : second;
    issues_.clear();
    issues_.reserve(supplier.issues_.size());
    for (issue_record& issue : supplier.issues_) {
        // Copied without its revisions, which are replaced below.
        add_only_vector<revision_record> held;
        held.swap(issue.revisions());
        issues_.push_back(issue);
        held.swap(issue.revisions());
    }
    packages_ = supplier.packages_;
    recipients_ = supplier.recipients_;
    // The second copy's revisions are taken over with the bytes their texts may be views of.
    store_.share_loaded_bytes(second.store_);
    const std::size_t taken = std::min(issues_.size(), second.issues_.size());
    // Each issue's revisions go into the index after those of every newer issue.
    std::vector<std::size_t> index_from(taken + 1, 0);
    for (std::size_t i = taken; i-- > 0;)
        index_from[i] = index_from[i + 1] + second.issues_[i].revisions().size();
    if (index != nullptr) index->start(index_from[0]);
    // The texts of each revision lie together, its GUID among them, but apart from the next one's.
    constexpr std::size_t texts_ahead = 8;
    for (std::size_t i = 0; i < taken; ++i) {
        issue_record& issue = issues_[i];
        auto& revisions = second.issues_[i].revisions();
        // Revisions that name this issue already, and none refused, are what appending would make of
        // them: the whole list changes hands instead of one revision at a time.
        const bool as_appended =
            issue.revisions().empty() &&
            std::all_of(revisions.begin(), revisions.end(), [&](const revision_record& revision) {
                return revision.issue_index() == issue.index() && !revision.deletion_refused();
            });
        if (as_appended) {
            issue.revisions().swap(revisions);
            auto& taken_over = issue.revisions();
            for (std::size_t r = 0; r < taken_over.size(); ++r) {
                if (r + texts_ahead < taken_over.size())
                    byte_scan::prefetch(taken_over[r + texts_ahead].guid().data());
                revision_record& revision = taken_over[r];
                revision.set_revision_index(Int32(r));
                commit(revision);
                if (index != nullptr) index->read(index_from[i + 1] + r, revision);
            }
            continue;
        }
        issue.revisions().reserve(revisions.size());
        for (revision_record& revision : revisions)
            commit(issue.add_revision(std::move(revision)));
        if (index == nullptr) continue;
        std::size_t at = index_from[i + 1];
        for (const revision_record& revision : issue.revisions())
            index->read(at++, revision);
    }
}

void folioset::merge_modified_revisions(folioset& first, conflict_list& conflicts) {
    revision_guid_index revisions(*this);
    merge_modified_revisions(first, revisions, conflicts);
}

void folioset::merge_modified_revisions(folioset& first, revision_guid_index& revisions,
                                        conflict_list& conflicts) {
    revision_record::conflict_texts texts;
    for (issue_record& issue : first.issues_)
        for (revision_record& revision : issue.revisions())
            if (revision.modified()) merge_revision(revision, revisions, conflicts, texts);
}

void folioset::merge_revision(revision_record& incoming, conflict_list& conflicts) {
    revision_guid_index revisions(*this);
    revision_record::conflict_texts texts;
    merge_revision(incoming, revisions, conflicts, texts);
}

void folioset::merge_revision(revision_record& incoming, revision_guid_index& revisions,
                              conflict_list& conflicts, revision_record::conflict_texts& texts) {
    if (revision_record* local = revisions.find(incoming.guid())) {
        if (incoming.issue_index() > local->issue_index() && !local->locked()) {
            local = &move_revision(incoming.issue_index(), *local);
            revisions.note(*local);
        }
        if (!incoming.modified()) return;
        // An unsent change the other copy holds already (a copy made of it, or the same change made
        // there) is nothing to merge and nothing to refuse.
        if (same_values(*local, incoming)) incoming.commit_baseline();
        local->merge_from(incoming, conflicts, texts);
        return;
    }
    issue_record* target = nullptr;
    if (user_holds_register(form_view_))
        target = &phases(incoming.issue_index());
    else if (!issues_.empty())
        target = &issues_[issues_.size() - 1];
    // Without any issue there is nowhere to put it; its links are dropped with the layouts' merge.
    if (target == nullptr) return;
    revisions.note(target->add_revision(incoming));
}

void folioset::merge_layouts(const folioset& source, conflict_list& conflicts) {
    const revision_guid_index revisions(*this);
    merge_layout_lists(layouts_, source, revisions, conflicts);
}

void folioset::open_teamwork_project() {
    load_and_report();
    const bool unchanged = store_.unchanged_since_hold();
    // What the user changed and has not sent yet keeps its baseline and its mark, so the next merge
    // still takes it as theirs; everything else is the shared state.
    for (issue_record& issue : issues_)
        for (revision_record& revision : issue.revisions())
            if (!revision.modified()) revision.commit_baseline();
    for (layout_record& layout : layouts_) {
        const std::vector<layout_revision*> links = layout.revision_links();
        const bool pending = std::any_of(links.begin(), links.end(),
                                         [](const layout_revision* link) { return link->is_modified(); });
        if (!pending) {
            layout.commit_baseline();
            continue;
        }
        for (layout_revision* link : links)
            if (!link->is_modified()) link->commit_baseline();
    }
    publish_issues();
    // Opening is no change of the user's.
    if (unchanged) store_.hold_stored_data();
}

// --- The store's reading and writing for the merge ---

bool folioset_store::load_in_place_from_module_data_block(const module_data_block& block) {
    if (block.data_handle == nullptr) return load_from_module_data_block(block);
    module_data_stream stream(module_data_stream::reading, current_format_version);
    // As a copy would be read: in the block's byte order, a later format read as the current one.
    stream.attach_handle_in_place(block.data_handle, true);
    stream.read_in_place(block.data_handle, GS::PlatformSign(block.platform_sign));
    stream.set_version(std::min(block.data_version, current_format_version));
    std::string message;
    return load_stream(stream, false, message);
}

bool folioset_store::hand_over_module_data_block(module_data_block& block) {
    std::memset(&block, 0, sizeof block);
    if (!owner_->form_view_.is_set()) return false;
    module_data_stream stream(module_data_stream::writing, current_format_version);
    write_module_data(stream);
    return stream.release_to_module_data_block(block);
}
