// A cloud's revision on the layout: found in the register and linked, or made from the record's copy in
// the newest issue that is not deleted; with no such issue nothing is made and the user is told.
#include "clouds/cloud_record.h"

#include <gtest/gtest.h>

#include "register/records/issue_record.h"
#include "register/records/layout_record.h"
#include "register/records/revision_record.h"

#include "cloud_fixture.h"

namespace {

// Tests how a cloud's revision reaches a layout through ensure_revision_on_layout. The cloud
// carries its own copy of the revision, so one the register lacks can be made from it, while one
// already held is only linked. The call returns true once the layout has the link and false when
// there is no issue to put a new revision in. This constant is the lower-case spelling of the guid
// that external_cloud() gives in upper case, and both must count as the same revision.
const std::string cloud_revision = "0f0e0d0c-0b0a-4900-8800-000000000001";

class cloud_record_test : public cloud_host_test {
protected:
    // A record of a cloud from another project file, naming a revision this register may lack.
    static cloud_record external_cloud() {
        revision_record source(0, "0F0E0D0C-0B0A-4900-8800-000000000001");
        source.set_description("Stair widened");
        source.set_notes("see sketch");
        source.set_drawn("JS");
        source.set_approved("AB");
        // The date is above 2^31 - 1, so a copy that passed through a signed comparison or a clamp
        // would show up.
        source.set_date(0x90000000u);
        return cloud_record("CLOUD", Archi_frame::Archi_polygon(), Archi_frame::Archi_point(0, 0, 0), source);
    }
    static std::size_t links_of(const layout_record& layout) { return layout.revision_links().size(); }
};

TEST_F(cloud_record_test, a_missing_revision_is_made_in_the_newest_issue_not_deleted_and_linked_once) {
    test_support::append_issue(reg(), "A", "first", "", 1, false);
    test_support::append_issue(reg(), "B", "second", "", 2, false);
    test_support::append_issue(reg(), "C", "withdrawn", "", 3, false).set_deleted(true);
    layout_record& layout = test_support::append_layout(reg(), "L1");
    cloud_record cloud = external_cloud();
    ASSERT_TRUE(cloud.ensure_revision_on_layout(layout));
    EXPECT_TRUE(reg().phases(2).revisions().empty()) << "the deleted issue takes nothing";
    ASSERT_EQ(reg().phases(1).revisions().size(), 1u);
    // The copy must keep the cloud's guid, or the second call below would not find it and would
    // make another revision.
    const revision_record& made = reg().phases(1).revisions()[0];
    EXPECT_EQ(made.guid().str(), cloud.revision_guid());
    EXPECT_EQ(made.description().str(), "Stair widened");
    EXPECT_EQ(made.notes().str(), "see sketch");
    EXPECT_EQ(made.drawn().str(), "JS");
    EXPECT_EQ(made.approved().str(), "AB");
    EXPECT_EQ(made.date(), 0x90000000u);
    ASSERT_NE(layout.link_of_revision(made), nullptr);
    // A second refresh finds it, in whatever letter case, and adds nothing.
    EXPECT_TRUE(cloud.ensure_revision_on_layout(layout));
    EXPECT_EQ(reg().phases(1).revisions().size(), 1u);
    EXPECT_EQ(links_of(layout), 1u);
    EXPECT_TRUE(alert_texts().empty());
}

TEST_F(cloud_record_test, without_an_issue_that_is_not_deleted_nothing_is_made_and_the_user_is_told) {
    for (const bool with_deleted_issue : {false, true}) {
        // Both rounds run inside one test on one register, so it is emptied before each.
        SCOPED_TRACE(with_deleted_issue ? "only a deleted issue" : "no issue at all");
        *folioset::instance() = folioset();
        // Alerts add up over the rounds, so the check below counts from here and expects exactly
        // one more.
        const std::size_t alerts_before = host::state().alerts.shown().size();
        if (with_deleted_issue) test_support::append_issue(reg(), "A", "", "", 1, false).set_deleted(true);
        layout_record& layout = test_support::append_layout(reg(), "L1");
        cloud_record cloud = external_cloud();
        EXPECT_FALSE(cloud.ensure_revision_on_layout(layout));
        // With no issue at all this loop does not run. In the second round it checks that the
        // deleted issue stayed empty.
        for (Int32 i = 0; i < reg().issue_count(); ++i)
            EXPECT_TRUE(reg().phases(i).revisions().empty());
        EXPECT_EQ(links_of(layout), 0u) << "the layout is not touched";
        ASSERT_EQ(host::state().alerts.shown().size(), alerts_before + 1);
        EXPECT_EQ(alert_texts().back(),
                  "A Revision cannot be associated with a Revision Cloud until at least one "
                  "Issue has been created.");
    }
}

TEST_F(cloud_record_test, a_revision_the_register_holds_is_linked_where_the_layout_lacks_it) {
    issue_record& issue = test_support::append_issue(reg(), "A", "", "", 1, false);
    revision_record& held = test_support::append_revision(issue, cloud_revision, "held", 5);
    test_support::append_layout(reg(), "L1");
    test_support::append_layout(reg(), "L2");
    // References are taken only after both layouts have been appended, so none has to stay valid
    // across an append.
    layout_record& bare = reg().layouts(0);
    layout_record& linked = reg().layouts(1);
    linked.link_revision(held);
    // The code is copied into a string of its own, so that a link replaced or renumbered by the
    // call can be told from the one that was there.
    const std::string code_before(linked.link_of_revision(held)->code());
    cloud_record cloud = external_cloud();
    EXPECT_TRUE(cloud.ensure_revision_on_layout(bare));
    EXPECT_NE(bare.link_of_revision(held), nullptr);
    EXPECT_TRUE(cloud.ensure_revision_on_layout(linked));
    EXPECT_EQ(links_of(linked), 1u);
    EXPECT_EQ(linked.link_of_revision(held)->code(), code_before);
    EXPECT_EQ(issue.revisions().size(), 1u) << "nothing made";
}

} // namespace
