// Built into a copy of the add-on module for the GDL road tests: puts a small register into the
// module's own register, which nothing outside the module can reach.
//
//   Issue A "Tender" (grouped by release): r0 "Door schedule", released on the plan in transmittal A.
//   Issue B "Construction": r1 "Stair", unreleased on the plan.
//   Recipient "Client", one copy in A's transmittal.
//   A second layout whose only link names a revision no issue holds.
#include "register/folioset.h"

#include <string>

namespace {

constexpr UInt32 march_5_2010 = 1267747200;

issue_record& add_issue(folioset& reg, const std::string& code, const std::string& description, bool grouped) {
    reg.issue_list().push_back(issue_record(code, description, "JS", march_5_2010, grouped));
    issue_record& issue = reg.issue_list().back();
    issue.set_index(reg.issue_count() - 1);
    return issue;
}

layout_record& add_layout(folioset& reg, const std::string& guid) {
    reg.layout_list(false).push_back(layout_record(&reg, guid));
    layout_record& layout = reg.layout_list(false).back();
    layout.set_index(Int32(reg.layout_list(false).size() - 1));
    return layout;
}

revision_record& add_revision(issue_record& issue, const std::string& guid, const std::string& description) {
    revision_record& revision = issue.add_revision_for_guid(guid);
    revision.set_description(description);
    revision.set_drawn("JS");
    revision.set_approved("AB");
    revision.set_date(march_5_2010);
    return revision;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void velmoran_seed_register(const char* plan_guid,
                                                                             const char* broken_guid) {
    folioset& reg = *folioset::instance();
    reg = folioset();
    reg.recipient_list().push_back(recipient_record("Client"));
    reg.recipient_list().back().set_index(0);

    layout_record& plan = add_layout(reg, plan_guid);
    issue_record& tender = add_issue(reg, "A", "Tender", true);
    plan.link_revision(add_revision(tender, "6f1c2b9a-1d2e-4f00-8a0b-000000000001", "Door schedule"));
    release_record& sent = tender.add_release();
    sent.set_date(march_5_2010);
    sent.add_layouts({0});
    sent.set_copies_by_index(0, 1);

    issue_record& construction = add_issue(reg, "B", "Construction", false);
    reg.layouts(0).link_revision(add_revision(construction, "6f1c2b9a-1d2e-4f00-8a0b-000000000002", "Stair"));

    add_layout(reg, broken_guid).add_link(layout_revision(1, 0, 9));
}
