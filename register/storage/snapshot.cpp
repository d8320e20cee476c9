// The register's dialog snapshot, and the emptying of the register when the project closes.
#include "register/records/folioset.h"

void folioset::take_snapshot() {
    snapshot_issues_ = issues_;
    snapshot_layouts_ = layouts_;
    snapshot_packages_ = packages_;
    snapshot_recipients_ = recipients_;
    snapshot_base_code_ = base_code_;
    snapshot_taken_ = true;
}

void folioset::restore_snapshot() {
    // Without a snapshot there is nothing to put back: the live lists must not be emptied.
    if (!snapshot_taken_) return;
    issues_.swap(snapshot_issues_);
    layouts_.swap(snapshot_layouts_);
    layout_index_.forget();
    packages_.swap(snapshot_packages_);
    recipients_.swap(snapshot_recipients_);
    if (!snapshot_base_code_.empty()) base_code_ = snapshot_base_code_;
    discard_snapshot();
}

void folioset::discard_snapshot() {
    snapshot_issues_.clear();
    snapshot_layouts_.clear();
    snapshot_packages_.clear();
    snapshot_recipients_.clear();
    snapshot_taken_ = false;
}

void folioset::clear_lists() {
    issues_.clear();
    layouts_.clear();
    layout_index_.forget();
    packages_.clear();
    recipients_.clear();
}

void folioset::close_project() {
    clear_lists();
    // Everything else goes back to its first value too: the closed project's form view, base code,
    // name format, sent mark and snapshot must not carry into the next project, whose load replaces
    // only what its stored data hold.
    *this = folioset();
}
