// The register dialogs' snapshot (Cancel puts the register back, OK keeps it) and closing the project.
#include <vector>

#include <gtest/gtest.h>

#include "register/records/folioset.h"

#include "register_fixture.h"

namespace {

// The parts of the register that the snapshot covers, for comparison.
struct covered {
    // The lists are copied by value, so a covered made before an edit keeps the old state however
    // the register changes afterwards.
    std::vector<issue_record> issues;
    std::vector<layout_record> layouts;
    std::vector<package_record> packages;
    std::vector<recipient_record> recipients;
    std::string base_code;

    explicit covered(folioset& r)
        : issues(r.issue_list().begin(), r.issue_list().end()),
          layouts(copy_layout_list(r.layout_list(false))),
          packages(r.package_list().begin(), r.package_list().end()),
          recipients(r.recipient_list().begin(), r.recipient_list().end()), base_code(r.base_code()) {}
    // Compares member by member and also supplies the != that ASSERT_NE needs. Vectors compare
    // element by element, so the order of the records counts as well as their values.
    friend bool operator==(const covered&, const covered&) = default;
};

// SetUp gives each of the five covered parts some content and edit changes each of them, so a
// restore that forgot one part would fail the comparison.
class snapshot_test : public register_test {
protected:
    // One issue with a revision on layout L0, a package and a recipient.
    void SetUp() override {
        register_test::SetUp();
        add_issue("I0").new_revision();
        // Depends on the issue and revision added just above: revisions()[0] is the first revision
        // of issue 0.
        add_layout("L0").link_revision(reg().phases(0).revisions()[0]);
        reg().package_list().push_back(package_record("P", {0}));
        reg().recipient_list().push_back(recipient_record("R"));
        reg().set_base_code("C");
    }

    // What a register dialog might do before it is closed.
    void edit() {
        // Set ahead of add_issue, which has to succeed here. A failing ASSERT leaves only edit,
        // and the test that called it runs on.
        services.unreleased_answer = 1;
        ASSERT_TRUE(reg().add_issue("I1", "Second", "JS", 5, false));
        add_external_layout(reg().layout_list(false), "Survey", "S-1", "");
        reg().layouts(0).mark_deleted();
        reg().package_list().push_back(package_record("Q", {1}));
        reg().recipient_list().clear();
        reg().set_base_code("D");
    }
};

TEST_F(snapshot_test, cancel_puts_the_register_back_as_it_was) {
    const covered before(reg());
    reg().take_snapshot();
    EXPECT_TRUE(reg().has_snapshot());
    edit();
    // Guards against an empty proof: had edit changed nothing, the comparison after the restore
    // would pass whatever restore_snapshot did.
    ASSERT_NE(covered(reg()), before);
    reg().restore_snapshot();
    EXPECT_EQ(covered(reg()), before);
    // A restore also uses the snapshot up, so the flag is down and its four lists are empty
    // afterwards.
    EXPECT_FALSE(reg().has_snapshot());
    EXPECT_TRUE(reg().snapshot_issues().empty());
    EXPECT_TRUE(reg().snapshot_layouts().empty());
    EXPECT_TRUE(reg().snapshot_packages().empty());
    EXPECT_TRUE(reg().snapshot_recipients().empty());
}

TEST_F(snapshot_test, ok_keeps_the_changes_and_drops_the_snapshot) {
    reg().take_snapshot();
    edit();
    // Taken after the edit but before the discard, so the comparisons below show that dropping the
    // snapshot touches none of the covered parts.
    const covered after(reg());
    reg().discard_snapshot();
    EXPECT_FALSE(reg().has_snapshot());
    EXPECT_TRUE(reg().snapshot_issues().empty());
    EXPECT_TRUE(reg().snapshot_layouts().empty());
    EXPECT_EQ(covered(reg()), after);
    // A later Cancel has nothing to put back.
    reg().restore_snapshot();
    EXPECT_EQ(covered(reg()), after);
}

TEST_F(snapshot_test, restoring_without_a_snapshot_changes_nothing) {
    const covered before(reg());
    reg().restore_snapshot();
    EXPECT_EQ(covered(reg()), before);
}

TEST_F(snapshot_test, an_empty_snapshot_base_code_is_never_restored) {
    reg().set_base_code("");
    reg().take_snapshot();
    reg().set_base_code("D");
    // D outlives this restore, while in the Cancel test the code C does come back. What differs is
    // the code held when the snapshot was taken.
    reg().restore_snapshot();
    EXPECT_EQ(reg().base_code(), "D");
}

TEST_F(snapshot_test, the_snapshot_leaves_the_name_format_and_form_view_alone) {
    reg().take_snapshot();
    reg().name_format().set_format(3);
    reg().form_view().set_window(5, 2, 77);
    reg().restore_snapshot();
    EXPECT_EQ(reg().name_format().format(), 3);
    EXPECT_EQ(reg().form_view().database_id(), 77u);
}

TEST_F(snapshot_test, closing_the_project_leaves_a_register_as_new) {
    reg().take_snapshot();
    reg().name_format() = layout_name_format(4, 2, 3);
    reg().form_view().set_window(5, 2, 77);
    reg().mark_sent();
    reg().collect_revisions();
    reg().collect_layout_links();
    // Asserted before closing, since the later checks for empty transfer lists would mean nothing
    // if collecting had found no revision or link.
    ASSERT_FALSE(reg().stored_revisions().empty());
    ASSERT_FALSE(reg().stored_links().empty());

    reg().close_project();
    // A new register supplies the expected base code and name format, so the test need not repeat
    // their defaults.
    const folioset fresh;
    EXPECT_EQ(reg().issue_count(), 0);
    EXPECT_TRUE(reg().layout_list(false).empty());
    EXPECT_TRUE(reg().package_list().empty());
    EXPECT_TRUE(reg().recipient_list().empty());
    EXPECT_EQ(reg().base_code(), fresh.base_code());
    EXPECT_EQ(reg().name_format(), fresh.name_format());
    EXPECT_FALSE(reg().has_form_view());
    EXPECT_FALSE(reg().is_sent());
    EXPECT_FALSE(reg().has_snapshot());
    EXPECT_TRUE(reg().snapshot_issues().empty());
    EXPECT_EQ(reg().snapshot_base_code(), "");
    EXPECT_TRUE(reg().stored_revisions().empty());
    EXPECT_TRUE(reg().stored_links().empty());

    // Nothing of the closed project answers a Cancel in the next one.
    reg().restore_snapshot();
    EXPECT_EQ(reg().issue_count(), 0);
}

// Unlike close_project, clear_lists spares the base code, which is still the C from SetUp.
TEST_F(snapshot_test, clearing_the_lists_keeps_the_rest) {
    reg().clear_lists();
    EXPECT_EQ(reg().issue_count(), 0);
    EXPECT_TRUE(reg().layout_list(false).empty());
    EXPECT_TRUE(reg().package_list().empty());
    EXPECT_TRUE(reg().recipient_list().empty());
    EXPECT_EQ(reg().base_code(), "C");
}

} // namespace
