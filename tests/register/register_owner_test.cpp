// Records belong to the register that holds them: two registers side by side, copies, moves and
// assignments of records and registers, and records outside any register.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "register/records/folioset.h"
#include "register/storage/module_data_stream.h"

#include "register_fixture.h"
#include "stream_bytes.h"

namespace {

class register_owner_test : public register_test {
protected:
    // Issue A with revisions r0 and r1 (texts after `name`), recipient "Client", one layout holding both;
    // r0 released in transmittal A with two copies for the client.
    static void fill(folioset& target, const std::string& name) {
        test_support::append_recipient(target, "Client");
        issue_record& issue = test_support::append_issue(target, "A", name, "JS", 100, false);
        test_support::append_layout(target, name + " layout");
        for (int i = 0; i < 2; ++i)
            issue.add_revision_for_guid(name + " r" + std::to_string(i))
                .set_description(name + " r" + std::to_string(i));
        target.layouts(0).link_revision(issue.revisions()[0]);
        release_record& release = issue.add_release();
        release.set_copies_by_index(0, 2);
        release.add_layouts({0});
        target.layouts(0).link_revision(issue.revisions()[1]);
    }

    // Every record of the register resolves into it: links, entries, releases with their copies, and
    // revisions with their layouts.
    static void expect_resolves_into(folioset& target, const std::string& name) {
        issue_record& issue = target.phases(0);
        layout_record& layout = target.layouts(0);
        revision_record& r0 = target.revisions(issue, 0);
        revision_record& r1 = target.revisions(issue, 1);
        release_record& release = target.releases(issue, 0);

        EXPECT_EQ(issue.owner(), &target);
        EXPECT_EQ(layout.owner(), &target);
        EXPECT_EQ(release.owner(), &target);
        EXPECT_EQ(r0.owner(), &target);

        const layout_revision* released = layout.link_of_revision(r0);
        ASSERT_NE(released, nullptr);
        EXPECT_EQ(released->owner(), &target);
        EXPECT_EQ(&released->issue(), &issue);
        EXPECT_EQ(&released->revision(), &r0);
        EXPECT_EQ(released->release(), &release);
        const layout_revision* pending = layout.link_of_revision(r1);
        ASSERT_NE(pending, nullptr);
        EXPECT_EQ(&pending->revision(), &r1);
        EXPECT_EQ(pending->release(), nullptr);
        layout_release* entry = layout.release_entry(release);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(&entry->release(), &release);
        EXPECT_EQ(&entry->issue(), &issue);

        EXPECT_EQ(&release.issue(), &issue);
        EXPECT_EQ(release.identifier(), "A");
        ASSERT_EQ(release.copies().size(), 1u);
        EXPECT_EQ(&release.copies()[0].recipient(), &target.recipients(0));
        EXPECT_EQ(release.copies_for(target.recipients(0)), 2u);

        EXPECT_EQ(&r0.issue(), &issue);
        EXPECT_EQ(r0.description(), name + " r0");
        EXPECT_TRUE(issue.is_latest());
        EXPECT_EQ(revision_layout_indexes(r1), std::vector<Int32>{0});
        EXPECT_TRUE(is_revision_released_on_layout(r0, 0));
        EXPECT_TRUE(r0.locked());
        EXPECT_EQ(revision_status_icon(r1), 32426);
        EXPECT_EQ(layout.current_code(), "B");
    }
};

TEST_F(register_owner_test, two_registers_side_by_side_resolve_into_their_own_records) {
    fill(reg(), "first");
    folioset second;
    fill(second, "second");

    reg().close_project();
    ASSERT_EQ(reg().issue_count(), 0);
    ASSERT_TRUE(reg().layout_list(false).empty());
    expect_resolves_into(second, "second");

    // Work on the second register's records changes that register alone.
    issue_record& issue = second.phases(0);
    delete_revision(second.revisions(issue, 1));
    EXPECT_TRUE(second.layouts(0).link_of_revision(second.revisions(issue, 1))->is_deleted());
    EXPECT_TRUE(second.rollback_release(second.releases(issue, 0)));
    EXPECT_FALSE(second.layouts(0).link_of_revision(second.revisions(issue, 0))->is_released());
    EXPECT_FALSE(second.revisions(issue, 0).locked());
    EXPECT_EQ(reg().issue_count(), 0);
    EXPECT_TRUE(reg().layout_list(false).empty());
}

TEST_F(register_owner_test, a_copied_or_moved_register_holds_records_of_its_own) {
    fill(reg(), "first");
    folioset copy(reg());
    folioset assigned;
    assigned = reg();
    folioset temporary(reg());
    folioset moved(std::move(temporary));
    reg().close_project();
    for (folioset* target : {&copy, &assigned, &moved}) {
        SCOPED_TRACE(target == &copy ? "copied" : target == &assigned ? "assigned" : "moved");
        expect_resolves_into(*target, "first");
    }
}

// Each list is read into a list of the register and swapped in whole: every record read, down to a
// layout's release entries and a release's copies, is the loading register's.
TEST_F(register_owner_test, a_loaded_register_holds_records_of_its_own) {
    fill(reg(), "first");
    module_data_stream form(module_data_stream::writing, current_format_version);
    module_data_stream module(module_data_stream::writing, current_format_version);
    reg().store().write_form_data(form);
    reg().store().write_module_data(module);
    // Loaded over records of its own, and into an empty register.
    folioset over;
    fill(over, "other");
    folioset empty;
    for (folioset* target : {&over, &empty}) {
        SCOPED_TRACE(target == &over ? "over its records" : "empty");
        auto form_in = reader(written(form), current_format_version);
        auto module_in = reader(written(module), current_format_version);
        target->store().read_form_data(*form_in);
        target->store().read_module_data(*module_in);
        ASSERT_FALSE(form_in->failed() || module_in->failed());
        expect_resolves_into(*target, "first");
    }
    expect_resolves_into(reg(), "first");
}

TEST_F(register_owner_test, records_keep_their_register_when_values_are_assigned_or_swapped) {
    folioset other;
    fill(other, "other");
    fill(reg(), "mine");

    // The other register's issue and layout, assigned over this register's own.
    reg().phases(0) = other.phases(0);
    reg().layouts(0) = other.layouts(0);
    expect_resolves_into(reg(), "other");
    expect_resolves_into(other, "other");

    // Lists swapped between registers: each register's lists give their records to it.
    reg().layout_list(false).swap(other.layout_list(false));
    reg().issue_list().swap(other.issue_list());
    expect_resolves_into(reg(), "other");
    expect_resolves_into(other, "other");

    // The dialog snapshot's copies belong to the register too, before and after they are put back.
    reg().take_snapshot();
    EXPECT_EQ(reg().snapshot_issues()[0].revisions()[0].owner(), &reg());
    EXPECT_EQ(reg().snapshot_layouts()[0].link_map().begin()->owner(), &reg());
    reg().restore_snapshot();
    expect_resolves_into(reg(), "other");
}

// find_revision answers the revision that revision() reads, and null wherever revision() raises.
TEST_F(register_owner_test, a_link_finds_its_revision_where_reading_it_would_not_raise) {
    fill(reg(), "own");
    struct row {
        const char* what;
        Int32 issue;
        Int32 revision;
        bool in_register;
    };
    const row rows[] = {
        {"the first revision", 0, 0, true},       {"the last revision", 0, 1, true},
        {"outside any register", 0, 0, false},    {"an issue below the list", -1, 0, true},
        {"an issue past the list", 1, 0, true},   {"a revision below the list", 0, -1, true},
        {"a revision past the list", 0, 2, true},
    };
    int found_count = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        revision_record named(r.issue, "named");
        named.set_revision_index(r.revision);
        layout_revision link(0, named);
        if (r.in_register) link.set_owner(&reg());
        const revision_record* const found = link.find_revision();
        const std::string raised = raised_by([&] { link.revision(); });
        if (raised.empty()) {
            EXPECT_EQ(found, &link.revision());
        } else {
            EXPECT_EQ(found, nullptr) << raised;
        }
        EXPECT_EQ(found == nullptr, !raised.empty());
        found_count += found != nullptr;
    }
    // Only the first two rows name a held revision.
    EXPECT_EQ(found_count, 2);
}

TEST_F(register_owner_test, records_outside_any_register_resolve_nothing) {
    revision_record revision(0, "loose");
    layout_revision link(0, revision);
    layout_release entry(0, 0, 0, "A");
    issue_record issue("A", "loose", "JS", 100, false);
    release_record release(issue);
    EXPECT_EQ(revision.owner(), nullptr);
    EXPECT_EQ(link.owner(), nullptr);
    EXPECT_EQ(release.owner(), nullptr);

    EXPECT_EQ(raised_by([&] { revision.issue(); }), badindex_text("folioset::phases"));
    EXPECT_EQ(raised_by([&] { link.revision(); }), badindex_text("folioset::phases"));
    EXPECT_EQ(raised_by([&] { entry.release(); }), badindex_text("folioset::phases"));
    EXPECT_EQ(raised_by([&] { release.issue(); }), badindex_text("folioset::phases"));
    EXPECT_EQ(raised_by([&] { release.add_layouts({0}); }), badindex_text("folioset::layouts"));
    EXPECT_EQ(raised_by([&] { release.set_copies_by_index(0, 1); }), badindex_text("folioset::recipients"));
    EXPECT_EQ(raised_by([&] { release.add_layouts({}); }), "");

    // As in an empty register: the only issue, no layouts, the default base code.
    EXPECT_TRUE(issue.is_latest());
    EXPECT_TRUE(revision_layout_indexes(revision).empty());
    EXPECT_EQ(layout_record(nullptr, "loose layout").base_code(), "A");
    reg().set_base_code("K");
    EXPECT_EQ(layout_record(&reg(), "layout").base_code(), "K");

    // Appended to a register's lists, they belong to it, with everything they hold.
    issue.set_index(0);
    issue.add_revision_for_guid("held");
    issue.add_release();
    reg().issue_list().push_back(issue);
    issue_record& held = reg().issue_list().back();
    EXPECT_EQ(held.owner(), &reg());
    EXPECT_EQ(held.revisions()[0].owner(), &reg());
    EXPECT_EQ(held.releases()[0].owner(), &reg());
    EXPECT_EQ(&held.releases()[0].issue(), &reg().phases(0));
    EXPECT_EQ(issue.owner(), nullptr);
}

} // namespace
