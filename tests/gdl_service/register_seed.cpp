// Built into a copy of the add-on module for the GDL road tests: puts a small register into the
// module's own register, which nothing outside the module can reach.
//
//   Issue A "Tender" (grouped by release): r0 "Door schedule", released on the plan in transmittal A.
//   Issue B "Construction": r1 "Stair", unreleased on the plan.
//   Recipient "Client", one copy in A's transmittal.
//   A second layout whose only link names a revision no issue holds.
#include "tests/support/register_seed.h"

using namespace test_support;

namespace {

constexpr UInt32 march_5_2010 = 1267747200;

} // namespace

extern "C" __attribute__((visibility("default"))) void velmoran_seed_register(const char* plan_guid,
                                                                              const char* broken_guid) {
    folioset& reg = *folioset::instance();
    reg = folioset();
    append_recipient(reg, "Client");

    layout_record& plan = append_layout(reg, plan_guid);
    issue_record& tender = append_issue(reg, "A", "Tender", "JS", march_5_2010, true);
    plan.link_revision(
        append_revision(tender, "6f1c2b9a-1d2e-4f00-8a0b-000000000001", "Door schedule", march_5_2010));
    release_record& sent = tender.add_release();
    sent.set_date(march_5_2010);
    sent.add_layouts({0});
    sent.set_copies_by_index(0, 1);

    issue_record& construction = append_issue(reg, "B", "Construction", "JS", march_5_2010, false);
    reg.layouts(0).link_revision(
        append_revision(construction, "6f1c2b9a-1d2e-4f00-8a0b-000000000002", "Stair", march_5_2010));

    append_layout(reg, broken_guid).add_link(layout_revision(1, 0, 9));
}
