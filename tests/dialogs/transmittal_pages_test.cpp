// The transmittal dialog's Layouts and Recipients pages driven by the scripted user: packages saved and
// chosen, external layouts added, edited and deleted, recipients renamed, deleted and restored. Each
// path is checked in the register while the dialog is open, and the dialog's Cancel puts it all back.
// The small dialogs they open run with the edit-update delay at 0 wherever they are opened from.
#include <algorithm>
#include <optional>

#include <gtest/gtest.h>

#include "platform/dg/dg_edit_delay.h"
#include "platform/dg/dg_list.h"
#include "platform/dg/dg_user.h"

#include "register/records/layout_record.h"
#include "register/records/package_record.h"
#include "register/records/recipient_record.h"
#include "register/records/release_record.h"

#include "dialogs/document_transmittal_dlg.h"
#include "dialogs/enter_text_dlg.h"
#include "dialogs/layout_tree_dlg_item.h"
#include "dialogs/select_view_dlg.h"

#include "tests/dialogs/transmittal_fixture.h"
#include "tests/support/register_seed.h"

namespace {

// Dialog and tab numbers by which the scripted user finds where to act. Item numbers mean
// something only within one page or dialog: 4 is the package radio button on the Layouts page, the
// list on the Recipients page and the text field in the Input Text dialog.
constexpr Int16 transmittal_dialog = 32407;
constexpr Int16 layouts_tab = 16;
constexpr Int16 recipients_tab = 12;
constexpr Int16 input_text = 32413;
constexpr Int16 external_layout = 32412;
constexpr Int16 tree = 2;
constexpr Int16 list = 4;

// Plain copy of a package's state, so that a step can take it while the dialog is open and the
// test can compare it after Cancel has already changed the register back. The deleted flag
// defaults to false, so {"Plans", {0}} in a table means a live package.
struct package_view {
    std::string name;
    std::vector<Int32> layouts;
    bool deleted = false;
    friend bool operator==(const package_view&, const package_view&) = default;
};

// Holds the stored reference and title of an external layout, not the combined text the tree
// shows, so register and tree are checked separately.
struct external_view {
    std::string reference;
    std::string title;
    std::string base_code;
    bool deleted = false;
    friend bool operator==(const external_view&, const external_view&) = default;
};

struct recipient_view {
    std::string name;
    bool deleted = false;
    friend bool operator==(const recipient_view&, const recipient_view&) = default;
};

// The three stream operators let gtest print the views readably when vectors of them differ. They
// stand in the same namespace as the views because gtest finds them by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const package_view& p) {
    out << p.name << (p.deleted ? " (deleted)" : "") << " [";
    for (Int32 i : p.layouts)
        out << ' ' << i;
    return out << " ]";
}
std::ostream& operator<<(std::ostream& out, const external_view& e) {
    return out << e.reference << " / " << e.title << " / " << e.base_code << (e.deleted ? " (deleted)" : "");
}
std::ostream& operator<<(std::ostream& out, const recipient_view& r) {
    return out << r.name << (r.deleted ? " (deleted)" : "");
}

// Fixture for both pages. A test calls open_project, seeds what else it needs, calls
// store_project, queues answers for the small dialogs and alerts, and then runs the main dialog
// with a script. Checks made while the dialog is open are steps that copy state into the test's
// locals.
class transmittal_pages_test : public transmittal_host_test {
protected:
    using steps = std::vector<step>;

    // A fresh host and register for the next case of a table.
    void restart() {
        // gtest calls SetUp and TearDown once per TEST_F, not per table row, so a loop has to do
        // it by hand. The first call discards the host gtest has just set up, and the last SetUp
        // is matched by gtest's own TearDown.
        TearDown();
        SetUp();
    }
    // Ground and First carry an unreleased revision, Roof none; whatever the test seeds goes into the
    // form object with the rest, so the reload at opening keeps it.
    void open_project() {
        // The order of the three add_layout calls matters: in a fresh register they get indexes 0,
        // 1 and 2, which some expected tables write as literals, such as {0, 1, 2} for all three.
        issue_record& issue = test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
        ground = add_layout("Ground", "A-101");
        first = add_layout("First", "A-102");
        roof = add_layout("Roof", "A-103");
        revision_record& revision =
            test_support::append_revision(issue, test_support::numbered_guid(1), "Doors", 0);
        // These two links decide which layouts are ticked when the dialog opens and again after
        // Current Revisions: Ground and First, but not Roof.
        reg().layouts(ground).link_revision(revision);
        reg().layouts(first).link_revision(revision);
    }
    // Call this after all seeding, since the dialog reloads the register from the stored project
    // when it opens. The assertion leaves this helper only; the calling test goes on even when it
    // fails.
    void store_project() {
        ASSERT_TRUE(select_view_dlg::instance()->initialize_project(false)) << alerts();
        project().current_database = project().front_window =
            host::project_model::key_of(project().databases[0]);
    }

    // Deleted packages are listed too, in register order, so a comparison shows both a changed
    // flag and an entry that was added or lost.
    static std::vector<package_view> packages() {
        std::vector<package_view> out;
        for (const package_record& p : reg().package_list())
            out.push_back({p.name(), p.layout_indexes(), p.deleted()});
        return out;
    }
    static std::vector<external_view> externals() {
        std::vector<external_view> out;
        // Type 1 picks the external layouts, so the project's own Ground, First and Roof never
        // appear in the expected lists.
        for (const layout_record& l : reg().layout_list())
            if (l.type() == 1)
                out.push_back({l.stored_reference(), l.stored_title(), l.base_code(), l.deleted()});
        return out;
    }
    static std::vector<recipient_view> recipients() {
        std::vector<recipient_view> out;
        for (const recipient_record& r : reg().recipient_list())
            out.push_back({r.name(), r.deleted()});
        return out;
    }

    // The tree item with the text on the page; -1 when none.
    static Int32 tree_item(Int16 page, const std::string& text) {
        // Node 0 is skipped as the root that holds the rest. The whole text must match, reference
        // and title together, as in "A-103 Roof".
        for (const auto& [n, node] : item(page, tree).nodes)
            if (n != 0 && node.text == text) return n;
        return -1;
    }
    // The register indexes of the ticked layouts, in tree order.
    static std::vector<Int32> ticked(Int16 page) {
        std::vector<Int32> out;
        // A user_data of -1 belongs to a node that stands for no layout, such as a folder;
        // otherwise it is the layout's register index. The tick is read from the second icon,
        // while the first one tells the kind of node.
        for (const auto& [n, node] : item(page, tree).nodes)
            if (n != 0 && Int32(node.user_data) != -1 && node.icons[1] == layout_tree_icon::checked)
                out.push_back(Int32(node.user_data));
        return out;
    }
    // Texts of the items under the external folder, in the order the tree shows them. The result
    // is empty when the tree has no such folder or the folder has no items, so the two look alike
    // to a test.
    static std::vector<std::string> external_items(Int16 page) {
        const auto& nodes = item(page, tree).nodes;
        std::vector<std::string> out;
        for (const auto& [n, node] : nodes)
            if (n != 0 && node.icons[0] == layout_tree_icon::external_folder)
                for (Int32 child : node.children)
                    out.push_back(nodes.at(child).text);
        return out;
    }
    static std::vector<std::string> row_names(Int16 page) {
        std::vector<std::string> out;
        for (const DG::list_row& row : item(page, list).rows)
            out.push_back(row.cells.empty() ? "" : row.cells[0].text);
        return out;
    }
    // An empty string means that no row is selected, which is what the case of a deleted recipient
    // expects.
    static std::string selected_name(Int16 page) {
        for (const DG::list_row& row : item(page, list).rows)
            if (row.selected) return row.cells.empty() ? "" : row.cells[0].text;
        return "";
    }
    static Int16 radio_on(Int16 page) {
        // The three radio buttons: 3 is Current Revisions, 4 the package chosen in pop-up 5, and 6
        // the state after layouts are ticked by hand. 0 is returned when none is on.
        for (Int16 n : {3, 4, 6})
            if (item(page, n).long_value != 0) return n;
        return 0;
    }

    // The user selects, ticks or double-clicks a tree item by its text.
    static step select_layout(std::string text) {
        // The item number is looked up when the step runs, because the tree exists only while the
        // dialog is open. The text is captured by value since the step outlives this call. A
        // failed assertion ends the step, not the test.
        return inspect([text](Int16 page) {
                   const Int32 n = tree_item(page, text);
                   ASSERT_NE(n, -1) << text;
                   ASSERT_TRUE(DGUserSelectTreeItems(page, tree, {n}));
               })
            .on_page(layouts_tab, 1);
    }
    static step tick(std::string text) {
        return inspect([text](Int16 page) {
                   const Int32 n = tree_item(page, text);
                   ASSERT_NE(n, -1) << text;
                   // Clicks the check box and so toggles it: ticking an item that is already
                   // ticked would clear it.
                   ASSERT_TRUE(DGUserClickTreeCheckBox(page, tree, n));
               })
            .on_page(layouts_tab, 1);
    }
    // Steps for the small dialogs are not wrapped like this; they go unwrapped into the answer
    // queued for that dialog.
    static step on_layouts(step s) { return s.on_page(layouts_tab, 1); }
    static step on_recipients(step s) { return s.on_page(recipients_tab, 1); }
    static step look_at_layouts(std::function<void(Int16)> check) {
        return inspect(std::move(check)).on_page(layouts_tab, 1);
    }
    static step look_at_recipients(std::function<void(Int16)> check) {
        return inspect(std::move(check)).on_page(recipients_tab, 1);
    }

    // Runs the dialog with the steps and then Cancel; every scripted step must have been done.
    void run_then_cancel(steps page_steps) {
        // Item 2 is Cancel. It is added here, so callers must not end their own script with a
        // closing click.
        page_steps.push_back(step::click(2));
        // The answer has to be queued before run, which does not return until the dialog is
        // closed. For the same reason steps may capture the caller's locals by reference: they are
        // finished when this helper returns.
        answer(transmittal_dialog, std::move(page_steps));
        document_transmittal_dlg dialog;
        EXPECT_FALSE(dialog.run());
        EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
        // Without the two pending checks a case could pass although its button opened nothing,
        // because an answer that is never used makes no noise by itself.
        EXPECT_EQ(host::dialogs().pending_answers(), 0u) << "a scripted dialog never opened";
        EXPECT_EQ(host::state().alerts.pending_answers(), 0u) << "a scripted alert never came";
    }
    // Texts of the alerts shown so far, in order. An alert without text gives an empty string, so
    // it still counts in the comparison.
    static std::vector<std::string> alert_texts() {
        std::vector<std::string> out;
        for (const host::shown_alert& a : host::state().alerts.shown())
            out.push_back(a.alert.text.value_or(""));
        return out;
    }

    // Register indexes set by open_project. A restart leaves the old values in place, so
    // open_project must run again before they are used.
    Int32 ground = -1;
    Int32 first = -1;
    Int32 roof = -1;
};

// --- Packages. ---

constexpr const char* package_exists =
    "A package with the same name already exists. Do you want to overwrite the existing package?";

// Each case starts with the package Plans holding Ground alone, ticks Roof, clicks save and
// answers the name dialog. For "PLANS" with button 1, the name matches Plans regardless of case,
// the question appears, and the layouts become {0, 1, 2} while the stored spelling stays "Plans".
TEST_F(transmittal_pages_test, saving_the_selection_as_a_package) {
    struct save_case {
        const char* name;
        steps input;                 // in the Input Text dialog
        // Empty means that no question may come up; 1 overwrites and 2 declines. It also decides
        // which alert texts are expected below.
        std::optional<Int16> button; // the answer to the overwrite question, when it comes
        std::vector<package_view> expected;
        // A saved package switches to radio 4. If nothing is saved, radio 6 stays on, since the
        // hand tick had already left Current Revisions.
        Int16 radio;       // switched on afterwards
        // A null pointer leaves the pop-up's selection unchecked, as no package is chosen in those
        // cases.
        const char* shown; // the pop-up's selected entry, when a package is chosen
    };
    // Ticking Roof by hand adds it to the current layouts Ground and First.
    const std::vector<save_case> cases = {
        {"a new name",
         {step::set_text(4, "  Full set "), step::click(1)},
         {},
         {{"Plans", {0}}, {"Full set", {0, 1, 2}}},
         4,
         "Full set"},
        {"cancelled", {step::set_text(4, "Full set"), step::click(2)}, {}, {{"Plans", {0}}}, 6, nullptr},
        {"a name in use, overwritten",
         {step::set_text(4, "PLANS"), step::click(1)},
         1,
         {{"Plans", {0, 1, 2}}},
         4,
         "Plans"},
        {"a name in use, not overwritten",
         {step::set_text(4, "plans"), step::click(1)},
         2,
         {{"Plans", {0}}},
         6,
         nullptr},
    };
    for (const save_case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        open_project();
        reg().package_list().push_back(package_record("Plans", {ground}));
        // The record's index must equal its position in the list, here 0 for the first package.
        reg().package_list().back().set_index(0);
        store_project();

        answer(input_text, c.input);
        if (c.button) host::state().alerts.answer_next(*c.button);
        std::vector<package_view> seen;
        Int16 radio = 0;
        std::vector<std::string> entries;
        std::string shown_entry;
        // The look must come after the click on item 7: that click opens the name dialog and, for
        // a name in use, the question, and both are over before the next step runs.
        run_then_cancel({tick("A-103 Roof"), on_layouts(step::click(7)), look_at_layouts([&](Int16 page) {
                             seen = packages();
                             radio = radio_on(page);
                             for (const DG::popup_entry& e : item(page, 5).entries)
                                 entries.push_back(e.text);
                             // The pop-up's value counts entries from 1 and 0 means none, hence
                             // the test for a positive value and the subtraction. A value of 1
                             // reads entries[0].
                             const Int32 at = item(page, 5).long_value;
                             if (at > 0) shown_entry = item(page, 5).entries.at(std::size_t(at - 1)).text;
                         })});
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(radio, c.radio);
        // The register keeps packages in the order they were added, while the pop-up sorts them.
        // Plans and Full set in the register therefore appear as Full set, Plans.
        std::vector<std::string> names;
        for (const package_view& p : c.expected)
            names.push_back(p.name);
        std::sort(names.begin(), names.end());
        EXPECT_EQ(entries, names) << "the pop-up lists the packages in sorted order";
        if (c.shown != nullptr) {
            EXPECT_EQ(shown_entry, c.shown);
        }
        EXPECT_EQ(alert_texts(),
                  c.button ? std::vector<std::string>{package_exists} : std::vector<std::string>{});
        // The dialog is closed by now, so this reads the register after Cancel, unlike the copy in
        // seen, which was taken before.
        EXPECT_EQ(packages(), (std::vector<package_view>{{"Plans", {0}}})) << "Cancel restores the packages";
    }
}

TEST_F(transmittal_pages_test, the_package_controls_wait_for_the_first_package) {
    open_project();
    store_project();
    answer(input_text, {step::set_text(4, "Current"), step::click(1)});
    // Both flags start at the value that would fail, so a look that never runs cannot pass
    // unnoticed.
    bool enabled_before = true;
    bool enabled_after = false;
    std::vector<package_view> seen;
    run_then_cancel({look_at_layouts([&](Int16 page) {
                         // Joined by "or" here and by "and" below: before the first package
                         // neither the radio button nor the pop-up may be enabled, and afterwards
                         // both must be.
                         enabled_before = item(page, 4).enabled || item(page, 5).enabled;
                     }),
                     on_layouts(step::click(7)), look_at_layouts([&](Int16 page) {
                         enabled_after = item(page, 4).enabled && item(page, 5).enabled;
                         seen = packages();
                     })});
    EXPECT_FALSE(enabled_before);
    EXPECT_TRUE(enabled_after);
    // Nothing was ticked by hand, so the package takes the current layouts Ground and First.
    EXPECT_EQ(seen, (std::vector<package_view>{{"Current", {ground, first}}}));
    ASSERT_EQ(reg().package_list().size(), 0u);
}

TEST_F(transmittal_pages_test, choosing_a_package_ticks_exactly_its_layouts) {
    open_project();
    // Pop-up order: Plans, Roof only.
    reg().package_list().push_back(package_record("Roof only", {roof}));
    // Added second on purpose for the check: Plans has register index 1 but is entry 1 of the
    // sorted pop-up, and Roof only has index 0 but is entry 2. Taking an entry's position for a
    // register index would tick the wrong layouts.
    reg().package_list().push_back(package_record("Plans", {ground}));
    for (Int32 i = 0; i < 2; ++i)
        reg().packages(i).set_index(i);
    store_project();

    struct choice {
        const char* name;
        // Position in the pop-up, counted from 1.
        Int32 entry;
        std::vector<Int32> ticked;
        Int16 radio;
    };
    // Roof only comes first so that Ground and First must lose their ticks and Roof gain one;
    // Plans must then take Roof's tick away again. Ticks that merely added up would fail in either
    // case.
    const std::vector<choice> cases = {
        {"roof only", 2, {roof}, 4},
        {"plans", 1, {ground}, 4},
    };
    steps script;
    // Sized before the script is built, because the steps write into it by index while the dialog
    // runs. They capture n by value, as the loop has ended by then.
    std::vector<std::pair<std::vector<Int32>, Int16>> seen(cases.size());
    for (std::size_t n = 0; n < cases.size(); ++n) {
        script.push_back(on_layouts(step::set_value(5, cases[n].entry)));
        script.push_back(look_at_layouts([&seen, n](Int16 page) {
            seen[n] = {ticked(page), radio_on(page)};
        }));
    }
    // Current Revisions again replaces the ticks.
    std::vector<Int32> current;
    script.push_back(on_layouts(step::click(3)));
    script.push_back(look_at_layouts([&](Int16 page) { current = ticked(page); }));
    run_then_cancel(script);
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].name);
        EXPECT_EQ(seen[n].first, cases[n].ticked);
        EXPECT_EQ(seen[n].second, cases[n].radio);
    }
    // First was in neither package, so its tick shows that Current Revisions works out the
    // selection afresh.
    EXPECT_EQ(current, (std::vector<Int32>{ground, first}));
}

// --- External layouts. ---

TEST_F(transmittal_pages_test, external_layouts_are_added_edited_and_deleted) {
    struct external_case {
        const char* name;
        steps page;                  // on the Layouts page
        // Empty where no dialog should open. A queued dialog that stays unused fails in
        // run_then_cancel.
        std::optional<steps> dialog; // in the New External Layout dialog, when it opens
        std::vector<external_view> expected;
        std::vector<std::string> folder; // the External Layouts folder's items
        // Edit and Delete need a selected external layout. They are enabled after adding or
        // editing one, and disabled with an internal layout selected, after a deletion and when
        // adding was cancelled with nothing selected.
        bool buttons;                    // Edit and Delete enabled afterwards
    };
    const steps add = {on_layouts(step::click(9))};
    // The item has to be selected first, since the Edit button works on the selection.
    const steps edit = {select_layout("X-1 Old"), on_layouts(step::click(10))};
    const external_view old{"X-1", "Old", "C"};
    // In the first case " E-1 " is stored trimmed and the base code "b" in capitals. E-1 follows
    // X-1 in the register but precedes it in the folder, which is sorted. A deleted layout stays
    // in the register with its flag set and leaves the folder.
    const std::vector<external_case> cases = {
        {"added",
         add,
         steps{step::set_text(4, " E-1 "), step::set_text(6, "Survey"), step::set_text(8, "b"),
               step::click(1)},
         {old, {"E-1", "Survey", "B"}},
         {"E-1 Survey", "X-1 Old"},
         true},
        {"adding cancelled",
         add,
         steps{step::set_text(4, "E-1"), step::set_text(6, "Survey"), step::click(2)},
         {old},
         {"X-1 Old"},
         false},
        {"edited",
         edit,
         steps{inspect([](Int16 id) {
                   // These checks run before anything is typed, so they see the values the dialog
                   // was filled with from the record, and that OK is available at once.
                   EXPECT_EQ(item(id, 4).text, "X-1");
                   EXPECT_EQ(item(id, 6).text, "Old");
                   EXPECT_EQ(item(id, 8).text, "C");
                   EXPECT_TRUE(item(id, 1).enabled);
               }),
               step::set_text(4, "X-2"), step::set_text(6, "New"), step::set_text(8, "d"), step::click(1)},
         {{"X-2", "New", "D"}},
         {"X-2 New"},
         true},
        {"edited by a double click",
         {select_layout("X-1 Old"), on_layouts(step::double_click(tree))},
         steps{step::set_text(6, "Newer"), step::click(1)},
         {{"X-1", "Newer", "C"}},
         {"X-1 Newer"},
         true},
        {"editing cancelled",
         edit,
         steps{step::set_text(6, "New"), step::click(2)},
         {old},
         {"X-1 Old"},
         true},
        {"deleted",
         {select_layout("X-1 Old"), on_layouts(step::click(11))},
         {},
         {{"X-1", "Old", "C", true}},
         {},
         false},
        {"an internal layout opens nothing",
         {select_layout("A-101 Ground"), on_layouts(step::double_click(tree))},
         {},
         {old},
         {"X-1 Old"},
         false},
    };
    for (const external_case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        open_project();
        // Gives X-1 the register index 3, after the three project layouts, and must come before
        // store_project so that it survives the reload.
        add_external_layout(reg().layout_list(false), "Old", "X-1", "C");
        store_project();

        if (c.dialog) answer(external_layout, *c.dialog);
        std::vector<external_view> seen;
        std::vector<std::string> folder;
        bool buttons = false;
        bool ticked_new = false;
        steps script = c.page;
        script.push_back(look_at_layouts([&](Int16 page) {
            seen = externals();
            folder = external_items(page);
            buttons = item(page, 10).enabled && item(page, 11).enabled;
            const std::vector<Int32> on = ticked(page);
            // A new layout is appended, so the last index is the one to look for: 4 in the added
            // case. In the other cases it is X-1 itself, which is not expected to be ticked
            // either. It is read here because Cancel shortens the list again.
            ticked_new = std::find(on.begin(), on.end(), Int32(reg().layout_list().size()) - 1) != on.end();
        }));
        run_then_cancel(script);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_FALSE(ticked_new) << "a new external layout comes unticked";
        EXPECT_EQ(externals(), std::vector<external_view>{old}) << "Cancel restores the external layouts";
    }
}

// --- Recipients. ---

constexpr const char* recipient_exists = "A recipient with this name already exists.";
constexpr const char* restore_question =
    "A deleted recipient with this name already exists. Do you wish to restore the deleted recipient?";

// Names are compared without regard to case, and a deleted record stays in the register and can be
// brought back. Renaming reports a name in use and asks before restoring; adding does neither, but
// selects the live recipient or restores the deleted one directly.
TEST_F(transmittal_pages_test, recipients_are_renamed_deleted_and_restored) {
    struct recipient_case {
        const char* name;
        steps page;                  // on the Recipients page
        std::optional<steps> input;  // in the Input Text dialog, when it opens
        // 1 accepts and 2 declines the restoring; the message about a name in use is answered with
        // 1. Empty means no alert is expected.
        std::optional<Int16> button; // the answer to a question
        std::vector<recipient_view> expected;
        std::vector<std::string> rows;
        std::string selected;
        std::vector<std::string> alerts;
    };
    // Rows Adams, Jones; deleted: smith and two Browns.
    const std::vector<recipient_view> seeded = {
        {"Adams"}, {"Jones"}, {"smith", true}, {"Brown", true}, {"Brown", true}};
    // The seeded list with one entry replaced. A view given without the flag is live, so with(2,
    // {"smith"}) means that smith was restored, keeping its own spelling although "SMITH" was
    // typed.
    const auto with = [&](std::size_t index, recipient_view changed) {
        std::vector<recipient_view> out = seeded;
        out[index] = std::move(changed);
        return out;
    };
    // Rows count from 1 and leave out deleted recipients, so 2 is Jones.
    const step pick_jones = on_recipients(step::select_rows(list, {2}));
    const step edit = on_recipients(step::click(6));
    const steps edit_jones = {pick_jones, edit};
    const auto typed = [](const char* name) { return steps{step::set_text(4, name), step::click(1)}; };
    // Points easily missed: a rename to "ADAMS" leaves Jones unchanged and moves the selection to
    // Adams. Restoring smith through a rename also leaves Jones as it was. With two deleted Browns
    // the later one, index 4, is restored and the one at index 3 stays deleted.
    const std::vector<recipient_case> cases = {
        {"renamed",
         edit_jones,
         typed("Johnson"),
         {},
         with(1, {"Johnson"}),
         {"Adams", "Johnson"},
         "Johnson",
         {}},
        {"renamed to its own name in capitals",
         edit_jones,
         typed("JONES"),
         {},
         with(1, {"JONES"}),
         {"Adams", "JONES"},
         "JONES",
         {}},
        {"renamed to a name in use",
         edit_jones,
         typed("ADAMS"),
         1,
         seeded,
         {"Adams", "Jones"},
         "Adams",
         {recipient_exists}},
        {"renamed to a deleted name, restored",
         edit_jones,
         typed("SMITH"),
         1,
         with(2, {"smith"}),
         {"Adams", "Jones", "smith"},
         "smith",
         {restore_question}},
        {"renamed to a deleted name, not restored",
         edit_jones,
         typed("SMITH"),
         2,
         seeded,
         {"Adams", "Jones"},
         "Jones",
         {restore_question}},
        {"edited by a double click",
         {pick_jones, on_recipients(step::double_click(list))},
         typed("Jonas"),
         {},
         with(1, {"Jonas"}),
         {"Adams", "Jonas"},
         "Jonas",
         {}},
        {"editing cancelled",
         edit_jones,
         steps{step::set_text(4, "Johnson"), step::click(2)},
         {},
         seeded,
         {"Adams", "Jones"},
         "Jones",
         {}},
        {"deleted",
         {pick_jones, on_recipients(step::click(7))},
         {},
         {},
         with(1, {"Jones", true}),
         {"Adams"},
         "",
         {}},
        {"added under a deleted name",
         {on_recipients(step::click(5))},
         typed("Smith"),
         {},
         with(2, {"smith"}),
         {"Adams", "Jones", "smith"},
         "smith",
         {}},
        {"added under a name deleted twice",
         {on_recipients(step::click(5))},
         typed("brown"),
         {},
         with(4, {"Brown"}),
         {"Adams", "Brown", "Jones"},
         "Brown",
         {}},
        {"added under a name in use",
         {on_recipients(step::click(5))},
         typed("jones"),
         {},
         seeded,
         {"Adams", "Jones"},
         "Jones",
         {}},
    };
    for (const recipient_case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        open_project();
        for (const recipient_view& r : seeded) {
            reg().recipient_list().push_back(recipient_record(r.name));
            // Done after the push_back, so size minus one is the position of the record just
            // added.
            reg().recipient_list().back().set_index(Int32(reg().recipient_list().size()) - 1);
            if (r.deleted) reg().recipient_list().back().mark_deleted();
        }
        store_project();

        if (c.input) answer(input_text, *c.input);
        if (c.button) host::state().alerts.answer_next(*c.button);
        std::vector<recipient_view> seen;
        std::vector<std::string> rows;
        std::string selected;
        steps script = c.page;
        // Register, rows and selection are copied in one step, so all three describe the same
        // moment.
        script.push_back(look_at_recipients([&](Int16 page) {
            seen = recipients();
            rows = row_names(page);
            selected = selected_name(page);
        }));
        run_then_cancel(script);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(alert_texts(), c.alerts);
        EXPECT_EQ(recipients(), seeded) << "Cancel restores the recipients";
    }
}

// The copies field is edited in place: it sits over field 3 of the selected row (the list's fields end
// at fixed distances from its right edge), follows the selection and writes that row's copies.
TEST_F(transmittal_pages_test, the_copies_field_sits_on_the_copies_column_of_the_selected_row) {
    open_project();
    // Added against the sorted order: Baker has register index 0 but shows in row 2, Adams has
    // index 1 but shows in row 1. Copies written by row number instead of by recipient would end
    // up with the wrong name.
    for (const char* name : {"Baker", "Adams"}) {
        reg().recipient_list().push_back(recipient_record(name));
        reg().recipient_list().back().set_index(Int32(reg().recipient_list().size()) - 1);
    }
    store_project();
    constexpr Int16 copies = 3;
    // Shown, the list, field and row it sits on, its rectangle.
    using placed = std::vector<Int16>;
    // Packs the field's state into one list of numbers, so that position, attachment and
    // visibility are compared at once and a failure prints them all.
    const auto where = [](Int16 page) {
        const DG::item_state& field = item(page, copies);
        return placed{Int16(field.visible), field.on_list, field.on_field, field.on_row,
                      field.left,           field.top,     field.right,    field.bottom};
    };
    // Filled in the first step, because the list's geometry cannot be read once the dialog has
    // closed.
    std::vector<DGListTabData> fields;
    Int16 left = 0, top = 0, width = 0;
    placed opened, on_second, on_first;
    std::vector<std::string> copies_column;
    // The value 4 is set while row 2 is selected and 2 while row 1 is. The second placement is
    // read after the 4 was entered, so it also shows that editing does not pin the field to the
    // old row.
    run_then_cancel({look_at_recipients([&](Int16 page) {
                         fields = item(page, list).tab_fields;
                         left = item(page, list).left;
                         top = item(page, list).top;
                         width = item(page, list).width();
                         opened = where(page);
                     }),
                     on_recipients(step::select_rows(list, {2})),
                     look_at_recipients([&](Int16 page) { on_second = where(page); }),
                     on_recipients(step::set_value(copies, 4)), on_recipients(step::select_rows(list, {1})),
                     look_at_recipients([&](Int16 page) { on_first = where(page); }),
                     on_recipients(step::set_value(copies, 2)), look_at_recipients([&](Int16 page) {
                         for (const DG::list_row& row : item(page, list).rows)
                             copies_column.push_back(row.cells.size() >= 3 ? row.cells[2].text : "");
                     })});
    // Stops the test before the fixed indexes below would read past the end.
    ASSERT_EQ(fields.size(), 3u);
    const std::vector<std::pair<Int16, Int16>> edges = {
        {fields[0].begin, fields[0].end}, {fields[1].begin, fields[1].end}, {fields[2].begin, fields[2].end}};
    // In a list 300 wide the fields run from 0 to 244, 253 to 254 and 255 to 290.
    EXPECT_EQ(edges, (std::vector<std::pair<Int16, Int16>>{{0, Int16(width - 56)},
                                                           {Int16(width - 47), Int16(width - 46)},
                                                           {Int16(width - 45), Int16(width - 10)}}));
    EXPECT_EQ(opened.at(0), 0) << "no row selected at opening";
    // The expected placement for a row counted from 1. With the list's left edge at 10 and a width
    // of 300, the field spans 265 to 300, which is field 3 moved by the list's left edge; row 2
    // starts one row height below the list's top.
    const auto on_row = [&](Int16 row) {
        const Int16 row_top = Int16(top + (row - 1) * DG_LIST_ROW_HEIGHT);
        return placed{1,
                      list,
                      3,
                      row,
                      Int16(left + width - 45),
                      row_top,
                      Int16(left + width - 10),
                      Int16(row_top + DG_LIST_ROW_HEIGHT)};
    };
    EXPECT_EQ(on_second, on_row(2));
    EXPECT_EQ(on_first, on_row(1));
    // The column is read in row order, so Adams comes first although 4 was entered first.
    EXPECT_EQ(copies_column, (std::vector<std::string>{"2", "4"})) << "Adams 2, Baker 4";
}

// --- OK. ---

TEST_F(transmittal_pages_test, what_the_pages_changed_stays_after_ok_and_reaches_the_form_object) {
    open_project();
    reg().recipient_list().push_back(recipient_record("Jones"));
    reg().recipient_list().back().set_index(0);
    store_project();
    // Two answers wait for the same dialog and are used in the order they were queued: the rename
    // on the Recipients page comes first, the package name second. Swapping the steps or the
    // answers would give each the other's text.
    answer(input_text, {step::set_text(4, "Johnson"), step::click(1)});
    answer(input_text, {step::set_text(4, "Set"), step::click(1)});
    answer(external_layout, {step::set_text(4, "E-1"), step::set_text(6, "Survey"), step::click(1)});
    // The copies go to the row still selected after the rename. The script closes with item 1, OK,
    // which is why run_then_cancel cannot be used here.
    answer(transmittal_dialog, {on_recipients(step::select_rows(list, {1})), on_recipients(step::click(6)),
                                on_recipients(step::set_value(3, 2)), on_layouts(step::click(7)),
                                on_layouts(step::click(9)), step::click(1)});
    document_transmittal_dlg dialog;
    ASSERT_TRUE(dialog.run()) << alerts() << ::testing::PrintToString(reports());

    // Run twice, on the register as OK left it and on what is read back, so both must satisfy the
    // same expectations.
    const auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        EXPECT_EQ(recipients(), (std::vector<recipient_view>{{"Johnson"}}));
        EXPECT_EQ(packages(), (std::vector<package_view>{{"Set", {ground, first}}}));
        // No base code was typed, so "A" is what the dialog supplies by itself.
        EXPECT_EQ(externals(), (std::vector<external_view>{{"E-1", "Survey", "A"}}));
        ASSERT_EQ(reg().phases(0).releases().size(), 1u);
        const release_record& release = reg().phases(0).releases()[0];
        ASSERT_EQ(release.copies().size(), 1u);
        EXPECT_EQ(release.copies()[0].recipient_index(), 0);
        EXPECT_EQ(release.copies()[0].copies(), 2u);
    };
    check("the register");
    // The lists are emptied so that the second check sees what the form object holds and not what
    // was still in memory.
    reg().issue_list().clear();
    reg().recipient_list().clear();
    reg().package_list().clear();
    reg().layout_list(false).clear();
    ASSERT_TRUE(reg().read_from_form_object());
    check("the form object read back");
}

// --- The small dialogs the pages open. ---

class page_dialogs_test : public register_dialog_test {};

TEST_F(page_dialogs_test, the_input_text_and_external_layout_dialogs_run_without_edit_delay) {
    const Int32 before = DGGetEditUpdateDelay();
    // Differs from the expected 0, so a dialog that left the delay alone would be noticed.
    DGSetEditUpdateDelay(250);
    std::vector<Int32> seen;
    // Makes a step that records the delay in force while the dialog is open.
    const auto look = [&] { return inspect([&](Int16) { seen.push_back(DGGetEditUpdateDelay()); }); };
    answer(input_text, {look(), step::click(2)});
    enter_text_dlg text(enter_text_dlg::package_title);
    EXPECT_FALSE(text.run());
    // Checked while the dialog object still exists, so the delay must be back by the end of run
    // and not just on destruction. Checking before the second dialog also keeps one from covering
    // for the other.
    EXPECT_EQ(DGGetEditUpdateDelay(), 250);
    answer(external_layout, {look(), step::click(2)});
    external_layout_dlg layout(external_layout_dlg::new_layout);
    EXPECT_FALSE(layout.run());
    EXPECT_EQ(DGGetEditUpdateDelay(), 250);
    // Two entries also prove that both dialogs really opened.
    EXPECT_EQ(seen, (std::vector<Int32>{0, 0}));
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
    // The delay is shared by the whole process, so the value found at the start is put back for
    // later tests. The checks above do not leave the function early, so this line is reached even
    // when one fails.
    DGSetEditUpdateDelay(before);
}

} // namespace
