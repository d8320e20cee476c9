// Revision codes on a layout: numbering from the base code, releasing and the links the register moves.
#include <gtest/gtest.h>

#include "register/records/layout_record.h"

#include "register_fixture.h"

namespace {

class layout_links_test : public register_test {
protected:
    // Issue 0 with three revisions; layout L0 from base code A.
    void SetUp() override {
        register_test::SetUp();
        issue_record& issue = add_issue("I0");
        for (int i = 0; i < 3; ++i)
            issue.new_revision();
        add_layout("L0");
    }
    revision_record& revision(std::size_t i) { return reg().phases(0).revisions()[i]; }
    // The codes come in the order of revision_links(), so one comparison checks both the numbering
    // and the order of the links.
    std::vector<std::string> codes() {
        std::vector<std::string> result;
        for (const layout_revision* link : reg().layouts(0).revision_links())
            result.emplace_back(link->code());
        return result;
    }
};

TEST_F(layout_links_test, unreleased_links_are_numbered_from_the_base_code) {
    layout_record& layout = reg().layouts(0);
    for (std::size_t i = 0; i < 3; ++i)
        layout.link_revision(revision(i));
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "B", "C"}));
    // An unlinked revision keeps its place in the list, marked deleted and with an empty code. The
    // list still has three links, and the third one moves up from C to B because the removed link
    // uses no code.
    layout.unlink_revision(revision(1));
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_TRUE(layout.link_of_revision(revision(1))->is_deleted());
    layout.link_revision(revision(1));
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "B", "C"}));

    // A deleted revision keeps its code and does not advance the counter.
    revision(0).set_abandoned(true);
    // Revision 0 still holds its A from before. The counter has not moved when it reaches revision
    // 1, so that one gets A as well and revision 2 gets B.
    layout.renumber_revisions();
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "A", "B"}));
}

TEST_F(layout_links_test, an_added_link_keeps_key_order_and_never_replaces_one_with_its_key) {
    layout_record& layout = reg().layouts(0);
    layout_revision first(0, 0, 2);
    first.set_code("first");
    layout_revision same_key(0, 0, 2);
    same_key.set_code("second");
    // The last two constructor arguments form the key. The links go in as {0, 2}, {1, 0}, {0, 0}
    // and {0, 2} again, so the list has to sort them itself and drop the repeated key.
    for (const layout_revision& link : {first, layout_revision(0, 1, 0), layout_revision(0, 0, 0), same_key})
        layout.add_link(link);
    std::vector<layout_key> keys;
    for (const layout_revision* link : layout.revision_links())
        keys.push_back(link->key());
    EXPECT_EQ(keys, (std::vector<layout_key>{{0, 0}, {0, 2}, {1, 0}}));
    // The link with the repeated key was ignored, not merged: the code set on the first one is
    // still there.
    EXPECT_EQ(layout.link_of_revision(revision(2))->code(), "first");
}

TEST_F(layout_links_test, external_layouts_take_no_links) {
    reg().layout_list(false).push_back(layout_record(&reg(), "Title", "Ref", ""));
    layout_record& external = reg().layout_list(false).back();
    // The record was built with an empty base code and has taken the register's A.
    EXPECT_EQ(external.base_code(), "A");
    EXPECT_EQ(external.type(), layout_record::external_layout);
    EXPECT_EQ(external.guid(), "00000000-0000-4000-8000-000000000004");
    external.link_revision(revision(0));
    EXPECT_TRUE(external.revision_links().empty());
}

TEST_F(layout_links_test, a_release_is_recorded_once) {
    layout_record& layout = reg().layouts(0);
    layout.link_revision(revision(0));
    release_record& release = reg().phases(0).add_release();
    layout.add_release(release);
    // Committing here makes modified() below tell only about the second add_release().
    layout.commit_baseline();
    const layout_record before = layout;
    layout.add_release(release);
    EXPECT_EQ(layout, before);
    EXPECT_FALSE(layout.modified());
    ASSERT_NE(layout.release_entry(release), nullptr);
    EXPECT_EQ(layout.release_entry(release)->code(), "A");
}

TEST_F(layout_links_test, a_layout_with_links_only_before_the_check_point_releases_with_a_dash) {
    reg().layouts(0).link_revision(revision(0));
    add_issue("I1").set_numbering_start("1");
    release_record& release = reg().phases(1).add_release();
    // The only link belongs to issue 0, while the release belongs to issue 1, which starts its own
    // numbering at 1. The link's code A therefore does not reach the entry.
    reg().layouts(0).add_release(release);
    EXPECT_EQ(reg().layouts(0).release_entry(release)->code(), "-");
}

} // namespace
