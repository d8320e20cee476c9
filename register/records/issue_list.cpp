// The register's issue timeline: starting a new issue (and what becomes of the revisions that older
// issues still hold unreleased), the first issue of a new register, and taking the latest issue back.
#include <string>

#include "platform/gsroot/ti.h"

#include "register/records/folioset.h"
#include "register/records/layout_record.h"
#include "register/records/register_texts.h"

bool folioset::add_issue(std::string code, std::string description, std::string creator, UInt32 date,
                         bool group_by_release) {
    issue_record issue(std::move(code), std::move(description), std::move(creator), date, group_by_release);
    const auto append = [&] {
        issues_.push_back(std::move(issue));
        issues_.back().set_index(issue_count() - 1);
    };
    if (!has_unreleased_revisions()) {
        append();
        return true;
    }
    const Int32 choice = ask_unreleased_revisions();
    // Any answer but the two ways to proceed counts as Cancel.
    if (choice != 0 && choice != 1) return false;
    append();
    carry_forward_revisions();
    if (choice == 0) carry_partly_released_forward();
    lock_older_revisions();
    detach_older_links();
    return true;
}

void folioset::carry_forward_revisions() {
    if (issues_.size() < 2) return;
    // Reached through the list by its own index, so that a bad index names the list (a negative one
    // wraps to a large one).
    const issue_record& latest = issues_[std::size_t(issues_[issues_.size() - 1].index())];
    for (std::size_t i = 0; i + 1 < issues_.size(); ++i) {
        // Moving appends to the latest issue only, so this issue's list keeps its places.
        auto& revisions = issues_[i].revisions();
        for (std::size_t j = 0; j < revisions.size(); ++j)
            if (!revisions[j].locked() && !revisions[j].abandoned())
                move_revision(latest.index(), revisions[j]);
    }
}

void folioset::ensure_initial_issue() {
    if (!issues_.empty()) return;
    const std::string code = register_string(register_text::initial_issue_code);
    // Without issues nothing is unreleased, so nobody is asked.
    add_issue(code, register_string(register_text::initial_issue_description),
              register_string(register_text::initial_issue_creator), UInt32(TIGetTime()), false);
    align_revision_numbers_at_latest(code);
}

bool folioset::delete_latest_issue() {
    if (issues_.empty()) return false;
    drop_issue_from_layouts(layouts_, issues_[issues_.size() - 1].index());
    add_only_vector<issue_record> kept;
    kept.reserve(issues_.size() - 1);
    for (std::size_t i = 0; i + 1 < issues_.size(); ++i) {
        kept.push_back(issues_[i]);
        kept.back().set_index(Int32(i));
    }
    issues_.swap(kept);
    // An issue without a numbering start of its own must not leave new layouts numbering from nothing.
    base_code_ = issues_.empty() ? default_register_base_code() : check_point_phase().number_revisions_from();
    if (base_code_.empty()) base_code_ = default_register_base_code();
    return true;
}
