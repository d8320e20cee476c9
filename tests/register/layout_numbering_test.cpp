// Revision codes on one layout: numbering from the base code, linking, unlinking and relinking,
// deleted revisions, transmittals and their rollback, renumbering from an issue, dropping an issue.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "register/records/layout_record.h"

#include "register_fixture.h"

namespace {

// Three issues of three revisions each and one layout, L0, numbering from the register's base code.
class layout_numbering_test : public register_test {
protected:
    // Replaces the whole folioset, so each row of a table starts from the same state although all
    // rows run inside one test.
    void build() {
        *folioset::instance() = folioset();
        for (int i = 0; i < 3; ++i) {
            issue_record& issue = add_issue("I" + std::to_string(i));
            for (int r = 0; r < 3; ++r)
                issue.new_revision();
        }
        add_layout("L0");
    }

    layout_record& layout() { return reg().layouts(0); }
    revision_record& revision(Int32 issue, Int32 r) { return reg().revisions(reg().phases(issue), r); }
    void link(Int32 issue, Int32 r) { layout().link_revision(revision(issue, r)); }
    void unlink(Int32 issue, Int32 r) { layout().unlink_revision(revision(issue, r)); }
    void abandon(Int32 issue, Int32 r) { revision(issue, r).set_abandoned(true); }
    // A transmittal of the issue that sends L0.
    void release(Int32 issue) { reg().phases(issue).add_release().add_layouts({0}); }
    void roll_back(Int32 issue, Int32 r) {
        // A failed ASSERT_TRUE leaves only this helper, so the calling test still goes on to its
        // own comparisons.
        ASSERT_TRUE(reg().rollback_release(reg().releases(reg().phases(issue), r)));
    }
    // "Number Revisions From" of the issue changed to `code`.
    void renumber_from(Int32 issue, const std::string& code) {
        // The issue's own revision numbers are aligned first, then the layouts are renumbered from
        // that issue on.
        reg().align_revision_numbers(reg().phases(issue), code);
        renumber_layouts_from_issue(reg().layout_list(false), issue);
    }

    // Each link in key order: its code, "@" and the release when released; "removed" when removed.
    std::vector<std::string> links() {
        std::vector<std::string> result;
        // The number after "@" counts releases within one issue, so links from different issues
        // can all show "@0".
        for (const layout_revision* link : layout().revision_links()) {
            if (link->is_deleted())
                result.push_back("removed");
            else
                result.push_back(std::string(link->code()) +
                                 (link->is_released() ? "@" + std::to_string(link->release_index()) : ""));
        }
        return result;
    }
    // Each release entry in key order: its code, or "deleted".
    std::vector<std::string> entries() {
        std::vector<std::string> result;
        // An entry's code is the last one its release sent: links A and B released together give
        // the single entry B. A release that is rolled back keeps its entry, marked deleted.
        for (const layout_release* entry : layout().layout_releases())
            result.emplace_back(entry->deleted() ? "deleted" : entry->code());
        return result;
    }
};

TEST_F(layout_numbering_test, codes_follow_the_base_code_through_every_change) {
    using strings = std::vector<std::string>;
    struct row {
        const char* name;
        // The rows are created before build() runs, so the steps fetch their records only when
        // they are called. A reference taken earlier would not belong to the freshly built
        // register.
        std::function<void()> steps;
        strings links;
        // The code the next release would start from. Releasing A and B moves it to C, and rolling
        // back returns it to the code after the last release still standing, or to the register's
        // base code when there is none. Dropping an issue does not move it back: with A and B
        // released it stays at C after B's issue is gone.
        std::string base_code;
        strings entries;
    };
    // clang-format off
    const row rows[] = {
        {"numbered from the base code", [this] { link(0, 0); link(0, 1); link(0, 2); }, {"A", "B", "C"}, "A", {}},
        {"unlinking closes the gap", [this] { link(0, 0); link(0, 1); link(0, 2); unlink(0, 1); },
         {"A", "removed", "B"}, "A", {}},
        {"relinking restores the order", [this] { link(0, 0); link(0, 1); link(0, 2); unlink(0, 1); link(0, 1); },
         {"A", "B", "C"}, "A", {}},
        {"a deleted revision keeps its code and is skipped",
         [this] { link(0, 0); link(0, 1); link(0, 2); abandon(0, 0); layout().renumber_revisions(); },
         {"A", "A", "B"}, "A", {}},
        {"digits carry", [this] { layout().set_base_code("9"); link(0, 0); link(0, 1); }, {"9", "10"}, "9", {}},
        {"letters carry", [this] { layout().set_base_code("Z"); link(0, 0); link(0, 1); }, {"Z", "AA"}, "Z", {}},
        {"a transmittal fixes the codes and moves the base code on",
         [this] { link(0, 0); link(0, 1); release(0); link(0, 2); }, {"A@0", "B@0", "C"}, "C", {"B"}},
        {"a released link stays linked", [this] { link(0, 0); release(0); unlink(0, 0); }, {"A@0"}, "B", {"A"}},
        {"a transmittal without links records a dash", [this] { release(0); }, {}, "A", {"-"}},
        {"a rollback falls back to the register's base code",
         [this] { link(2, 0); link(2, 1); release(2); roll_back(2, 0); }, {"A", "B"}, "A", {"deleted"}},
        {"rolling back the later transmittal keeps the earlier one",
         [this] { link(2, 0); release(2); link(2, 1); release(2); roll_back(2, 1); }, {"A@0", "B"}, "B",
         {"A", "deleted"}},
        {"renumbering from an issue",
         [this] {
             // Before the renumbering the codes run A, then B and C, then D, with E for the link
             // not yet released. Starting issue 1 at P turns B and C into P and Q, D into R and E
             // into S. Issue 0 lies before the starting point and keeps its A.
             link(0, 0); release(0);
             link(1, 0); link(1, 1); release(1);
             link(2, 0); release(2); link(2, 1);
             renumber_from(1, "P");
         },
         {"A@0", "P@0", "Q@0", "R@0", "S"}, "S", {"A", "Q", "R"}},
        {"renumbering shares the next code past a deleted revision",
         [this] { link(2, 0); link(2, 1); link(2, 2); release(2); abandon(2, 0); renumber_from(2, "P"); },
         {"P@0", "P@0", "Q@0"}, "R", {"Q"}},
        {"dropping an issue forgets its links and entries",
         [this] { link(0, 0); release(0); link(1, 0); release(1); link(1, 1); layout().drop_issue(1); }, {"A@0"}, "C",
         {"A"}},
        {"advancing follows the last released code",
         [this] {
             // The X is there to be overwritten: advancing derives the base code from the last
             // released code A, which gives B for the next link.
             link(0, 0); release(0); layout().set_base_code("X");
             advance_all_layout_base_codes(reg().layout_list(false));
             link(0, 1);
         },
         {"A@0", "B"}, "B", {"A"}},
        {"advancing without a transmittal takes the register's base code",
         [this] {
             // The link gets A first. Nothing has been released, so advancing has no code to
             // continue from and takes the register's 5, and the renumbering then gives the link
             // that code.
             link(0, 0); reg().set_base_code("5");
             advance_all_layout_base_codes(reg().layout_list(false));
             renumber_all_layouts(reg().layout_list(false));
         },
         {"5"}, "5", {}},
    };
    // clang-format on
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Has to come before the steps, which would otherwise work on what the previous row left
        // behind.
        build();
        r.steps();
        EXPECT_EQ(links(), r.links);
        EXPECT_EQ(layout().base_code(), r.base_code);
        EXPECT_EQ(entries(), r.entries);
    }
}

TEST_F(layout_numbering_test, renumbering_from_an_issue_reaches_every_layout_and_skips_deleted_entries) {
    build();
    add_layout("L1");
    link(2, 0);
    // L0's first link goes out as A in release 0 of issue 2, so its base code moves on to B.
    release(2);
    reg().layouts(1).link_revision(revision(2, 1));
    reg().phases(2).add_release().add_layouts({1});
    // Release 1 is the one that sent L1. Release 0, which sent L0, stays in force.
    roll_back(2, 1);
    link(2, 2);
    // L1 still has its link to this revision after the rollback. Linking it again must not add a
    // second one, which the size check below confirms.
    reg().layouts(1).link_revision(revision(2, 1));
    renumber_from(2, "7");

    // The released A becomes 7, and the open link and the base code follow with 8.
    EXPECT_EQ(links(), (std::vector<std::string>{"7@0", "8"}));
    EXPECT_EQ(layout().base_code(), "8");
    // L1's only transmittal was rolled back: nothing released to renumber, its link follows the base code.
    const auto l1_links = reg().layouts(1).revision_links();
    ASSERT_EQ(l1_links.size(), 1u);
    EXPECT_EQ(l1_links[0]->code(), "7");
    EXPECT_EQ(reg().layouts(1).base_code(), "7");
    EXPECT_TRUE(reg().layouts(1).layout_releases()[0]->deleted());
}

} // namespace
