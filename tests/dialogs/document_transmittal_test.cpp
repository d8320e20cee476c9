// The document transmittal dialog on the stand-in host: a release of the layouts with current
// revisions to a recipient with copies, with its reasons and format; the refusals that keep the dialog
// open; Cancel putting the register back.
#include <functional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "register/records/release_record.h"

#include "dialogs/document_transmittal_dlg.h"
#include "dialogs/revision_history_dlg.h"
#include "dialogs/select_view_dlg.h"
#include "dialogs/transmittal_pages.h"

#include "tests/dialogs/transmittal_fixture.h"
#include "tests/support/register_seed.h"

namespace {

// The dialog's id, its two tab items and the id of the text input dialog. Steps meant for a
// control on a tab page name the tab item and the page number through on_page.
constexpr Int16 transmittal_dialog = 32407;
constexpr Int16 release_tab = 20;
constexpr Int16 recipients_tab = 12;
constexpr Int16 input_text = 32413;

// Every test starts from one issue with one revision that is linked to two of three layouts,
// Ground and First; Roof has none. Tests queue the user's steps, run the dialog and then look at
// the register, at the alerts or at what was stored. The register and the project are reached
// through reg() and project(), so changes made by the dialog are visible there directly.
class document_transmittal_test : public transmittal_host_test {
protected:
    void SetUp() override {
        transmittal_host_test::SetUp();
        issue_record& issue = test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
        ground = add_layout("Ground", "A-101");
        first = add_layout("First", "A-102");
        add_layout("Roof", "A-103");
        revision_record& revision =
            test_support::append_revision(issue, test_support::numbered_guid(1), "Doors", 0);
        reg().layouts(ground).link_revision(revision);
        reg().layouts(first).link_revision(revision);
        // Runs after the layouts and the revision are in the register.
        ASSERT_TRUE(select_view_dlg::instance()->initialize_project(false)) << alerts();
        // The user is back on the floor plan.
        project().current_database = project().front_window =
            host::project_model::key_of(project().databases[0]);
    }
    // Adds Smith on the recipients page and gives him `copies`.
    static std::vector<step> smith_with(Int32 copies) {
        // The order matters: the name has to be added before row 1 exists to be selected, and the
        // copies go to the selected row. Adding opens the text input, so answer_smith must have
        // been queued before the dialog runs. The steps leave the dialog open; the caller appends
        // OK or Cancel.
        return {step::click(5).on_page(recipients_tab, 1),
                step::select_rows(4, {1}).on_page(recipients_tab, 1),
                step::set_value(3, copies).on_page(recipients_tab, 1)};
    }
    // Answers the text input that the recipients page opens for a new name.
    void answer_smith() { answer(input_text, {step::set_text(4, "Smith"), step::click(1)}); }

    Int32 ground = -1;
    Int32 first = -1;
};

TEST_F(document_transmittal_test, a_transmittal_releases_the_current_layouts_to_the_recipient) {
    answer_smith();
    std::vector<step> steps = smith_with(2);
    // Reasons: construction, then approval twice; the format paper.
    steps.push_back(step::set_value(4, 3).on_page(release_tab, 1));
    // Pop-up entries count from 1 and the first is "(No Selection)", so 2 is approval and 3 is
    // construction. The same reason is chosen in two pop-ups on purpose.
    steps.push_back(step::set_value(5, 2).on_page(release_tab, 1));
    steps.push_back(step::set_value(6, 2).on_page(release_tab, 1));
    steps.push_back(step::set_value(8, 2).on_page(release_tab, 1));
    steps.push_back(step::click(1));
    answer(transmittal_dialog, steps);

    document_transmittal_dlg dialog;
    ASSERT_TRUE(dialog.run()) << alerts();

    const issue_record& issue = reg().phases(0);
    // Asserted, not just expected, because the next line indexes the list.
    ASSERT_EQ(issue.releases().size(), 1u);
    const release_record& release = issue.releases()[0];
    ASSERT_EQ(release.copies().size(), 1u);
    EXPECT_EQ(release.copies()[0].copies(), 2u);
    EXPECT_EQ(reg().recipients(release.copies()[0].recipient_index()).name(), "Smith");
    // Three pop-ups give two keys: the repeated approval is stored once, and 'A' comes before 'C'
    // although construction was chosen first.
    EXPECT_EQ(release.reason_keys(), (std::vector<UInt8>{'A', 'C'}));
    EXPECT_EQ(release.format_keys(), (std::vector<UInt8>{'P'}));
    EXPECT_NE(reg().layouts(ground).release_entry(release), nullptr);
    EXPECT_NE(reg().layouts(first).release_entry(release), nullptr);
    // Releasing the layout's revision uses it up: none is left waiting for a transmittal.
    EXPECT_FALSE(reg().layouts(ground).has_unreleased_revisions());
    // Cancel needs the snapshot to put the register back; after OK it must be gone.
    EXPECT_FALSE(reg().has_snapshot());
    // The update came back to the floor plan.
    EXPECT_EQ(project().current(), &project().databases[0]);

    // The form object holds the release: read back, the register has it.
    reg().issue_list().clear();
    // The issues were cleared from memory just before, so what is found now can only come from the
    // form object. The earlier references into the issue are not used past that point; the release
    // is fetched again.
    ASSERT_TRUE(reg().read_from_form_object());
    ASSERT_EQ(reg().phases(0).releases().size(), 1u);
    EXPECT_EQ(reg().phases(0).releases()[0].copies().size(), 1u);
}

TEST_F(document_transmittal_test, ok_is_refused_without_recipient_copies_and_cancel_restores_the_register) {
    answer_smith();
    // Smith is added but gets 0 copies, so a recipient exists and the refusal comes from the
    // copies alone.
    std::vector<step> steps = smith_with(0);
    steps.push_back(step::click(1));
    // Runs between OK and Cancel, which it can only do if the refused OK left the dialog open.
    steps.push_back(inspect([](Int16 id) { EXPECT_NE(id, 0) << "still open"; }));
    steps.push_back(step::click(2));
    answer(transmittal_dialog, steps);

    document_transmittal_dlg dialog;
    EXPECT_FALSE(dialog.run());
    EXPECT_NE(alerts().find("No recipient copies have been specified."), std::string::npos) << alerts();
    EXPECT_TRUE(reg().phases(0).releases().empty());
    // Smith was entered while the dialog was open, so the restored register must not know him.
    EXPECT_TRUE(reg().recipient_list().empty()) << "the snapshot is back";
}

TEST_F(document_transmittal_test, ok_is_refused_while_the_register_has_no_issue) {
    // Stored without issues, so the reload at opening brings none back.
    reg().issue_list().clear();
    std::string message;
    ASSERT_TRUE(reg().save(message)) << message;
    // If OK closed the dialog, the Cancel step would remain unplayed and be counted as pending
    // below.
    answer(transmittal_dialog, {step::click(1), step::click(2)});
    document_transmittal_dlg dialog;
    EXPECT_FALSE(dialog.run());
    EXPECT_EQ(reg().issue_count(), 0);
    EXPECT_EQ(host::dialogs().pending_answers(), 0u) << "OK kept the dialog open for Cancel";
}

// The release page's pop-ups come from the language part's row of the session's language: without
// the part they stay empty, not even "(No Selection)"; a count of 0 leaves only "(No Selection)"; a
// language that no row names takes row 0.
TEST_F(document_transmittal_test, the_release_pop_ups_come_from_the_language_part) {
    using texts = std::vector<std::string>;
    // A case edits the loaded library parts through change and names the entries then expected in
    // each reason and each format pop-up.
    struct language_case {
        const char* name;
        std::function<void(std::vector<host::library_part_model>&)> change;
        texts reasons;
        texts formats;
    };
    // The return type is spelled out as a reference: a deduced one would be a copy, and the edits
    // of the cases would never reach the project.
    const auto parameter = [](std::vector<host::library_part_model>& parts,
                              const std::string& name) -> host::parameter_model& {
        for (host::library_part_model& part : parts)
            if (part.name == u"ZOLEK_Language")
                for (host::parameter_model& p : part.parameters)
                    if (p.name == name) return p;
        // A reference cannot say "not found", so a misspelled name ends the test with its cause.
        throw std::runtime_error("no parameter " + name);
    };
    const texts reasons = {"(No Selection)", "For approval", "For construction"};
    const texts formats = {"(No Selection)", "Paper"};
    const std::vector<language_case> cases = {
        {"as loaded", [](std::vector<host::library_part_model>&) {}, reasons, formats},
        {"no language part",
         [](std::vector<host::library_part_model>& parts) {
             // With the part gone the expected lists are wholly empty, unlike a count of 0, which
             // still leaves "(No Selection)".
             std::erase_if(parts,
                           [](const host::library_part_model& p) { return p.name == u"ZOLEK_Language"; });
         },
         {},
         {}},
        {"no reasons",
         [&](std::vector<host::library_part_model>& parts) { parameter(parts, "nReasons").numbers = {0}; },
         {"(No Selection)"},
         formats},
        {"no row names the language",
         [&](std::vector<host::library_part_model>& parts) {
             // The right side reads the old type code before the assignment replaces the parameter
             // in place, so the reference stays good for setting the texts. Neither name matches
             // the session's language, so row 0 supplies the same texts as in the first case.
             host::parameter_model& index = parameter(parts, "languageIndex");
             index = host::make_array(index.type_code, "languageIndex", 2, 1);
             index.texts = {u"Klingon", u"Vulcan"};
         },
         reasons, formats},
    };
    for (const language_case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases change the project's library parts, so each one gets a fresh host. TearDown
        // comes first because the framework has already called SetUp once and will call TearDown
        // once more at the end.
        TearDown();
        SetUp();
        // Has to follow SetUp, which would otherwise undo it, and precede the dialog, which reads
        // the parts.
        c.change(project().library_parts);
        const auto entries = [](Int16 page, Int16 popup) {
            texts out;
            for (const DG::popup_entry& e : item(page, popup).entries)
                out.push_back(e.text);
            return out;
        };
        std::vector<texts> seen;
        // Pop-ups 4, 5 and 6 hold reasons and 8, 9 and 10 formats; seen is filled in that order,
        // which the expected list repeats.
        answer(transmittal_dialog, {inspect([&](Int16 page) {
                                        for (Int16 popup : {4, 5, 6, 8, 9, 10})
                                            seen.push_back(entries(page, popup));
                                    }).on_page(release_tab, 1),
                                    step::click(2)});
        document_transmittal_dlg dialog;
        EXPECT_FALSE(dialog.run());
        // A missing part or row is no error for the user: the pop-ups are just shorter.
        EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
        EXPECT_EQ(seen,
                  (std::vector<texts>{c.reasons, c.reasons, c.reasons, c.formats, c.formats, c.formats}));
    }
}

TEST_F(document_transmittal_test, copies_texts_read_as_numbers) {
    // An empty field counts as a number and reads as 0. A minus is accepted in front, as in "-3",
    // but not behind.
    EXPECT_TRUE(recipients_tabpage_dlg::is_number(""));
    EXPECT_TRUE(recipients_tabpage_dlg::is_number("-3"));
    EXPECT_FALSE(recipients_tabpage_dlg::is_number("3-"));
    EXPECT_FALSE(recipients_tabpage_dlg::is_number("x"));
    EXPECT_EQ(recipients_tabpage_dlg::number_value(""), 0);
    EXPECT_EQ(recipients_tabpage_dlg::number_value("-3"), -3);
    EXPECT_EQ(recipients_tabpage_dlg::number_value("12"), 12);
}

} // namespace

namespace {

constexpr Int16 history_dialog = 32422;

// Builds on the transmittal fixture: transmit() first makes a real release through the transmittal
// dialog, and the history dialog is then run on the result. Rolling back only marks the release as
// deleted, so the tests look at deleted() and not at the number of releases.
class transmittal_history_test : public document_transmittal_test {
protected:
    // One transmittal of the two current layouts to Smith with two copies.
    void transmit() {
        answer_smith();
        std::vector<step> steps = smith_with(2);
        // Only a reason is chosen, entry 2, approval. The format is left alone, which the history
        // tree later shows as "Not Supplied".
        steps.push_back(step::set_value(4, 2).on_page(release_tab, 1));
        steps.push_back(step::click(1));
        answer(transmittal_dialog, steps);
        document_transmittal_dlg dialog;
        ASSERT_TRUE(dialog.run()) << alerts();
    }
    // Nodes are addressed by their index in the tree item, and a node's children are such indices
    // too. at() throws for a number the tree does not have.
    static const DG::tree_node& node(Int16 id, Int32 n) { return item(id, 8).nodes.at(n); }
};

TEST_F(transmittal_history_test, the_tree_shows_the_transmittal_and_ok_after_a_rollback_stores_it) {
    transmit();
    answer(history_dialog,
           {inspect([](Int16 id) {
                // Node 1 is the issue; its single child is the transmittal, whose line sums up
                // reason, format and copies.
                const DG::tree_node& issue = node(id, 1);
                EXPECT_EQ(issue.text, "Tender");
                ASSERT_EQ(issue.children.size(), 1u);
                const DG::tree_node& release = node(id, issue.children[0]);
                EXPECT_NE(release.text.find("Reason: For approval,  Format: Not Supplied,  "
                                            "Total Copies: 2"),
                          std::string::npos)
                    << release.text;
            }),
            step::select_tree(8, {2}), step::click(7),
            inspect([](Int16 id) { EXPECT_TRUE(node(id, 1).children.empty()); }), step::click(1)});
    revision_history_dlg dialog;
    ASSERT_TRUE(dialog.run()) << alerts();

    const issue_record& issue = reg().phases(0);
    // Still one release after the rollback: it is kept and flagged, while its node has left the
    // tree.
    ASSERT_EQ(issue.releases().size(), 1u);
    EXPECT_TRUE(issue.releases()[0].deleted());
    // The rollback gives the revisions back, so the layout can be released again.
    EXPECT_TRUE(reg().layouts(ground).has_unreleased_revisions());
    // Both halves agree: the form object's half read back holds the rolled-back transmittal.
    reg().issue_list().clear();
    ASSERT_TRUE(reg().read_from_form_object());
    EXPECT_TRUE(reg().phases(0).releases()[0].deleted());
}

TEST_F(transmittal_history_test, cancel_after_a_rollback_restores_the_register_and_stores_nothing) {
    transmit();
    // Taken as a copy before the dialog opens, since a reference would compare the stored bytes
    // with themselves.
    const auto module_before = project().module_data.at("").bytes;
    // The same rollback as in the test before, but left with Cancel.
    answer(history_dialog, {step::select_tree(8, {2}), step::click(7), step::click(2)});
    revision_history_dlg dialog;
    EXPECT_FALSE(dialog.run());
    EXPECT_FALSE(reg().phases(0).releases()[0].deleted());
    EXPECT_FALSE(reg().layouts(ground).has_unreleased_revisions());
    EXPECT_EQ(project().module_data.at("").bytes, module_before);
    reg().issue_list().clear();
    // Reading back after clearing the issues shows the stored half, not the register that Cancel
    // restored in memory.
    ASSERT_TRUE(reg().read_from_form_object());
    EXPECT_FALSE(reg().phases(0).releases()[0].deleted()) << "the form's half as it was";
}

TEST_F(transmittal_history_test, an_empty_register_shows_an_empty_tree_with_the_buttons_disabled) {
    reg().issue_list().clear();
    answer(history_dialog, {inspect([](Int16 id) {
                                // Room is left for a single node, but none for an issue with a
                                // transmittal below it.
                                EXPECT_TRUE(item(id, 8).nodes.size() <= 1u);
                                // With nothing to select, none of the four buttons may be pressed,
                                // among them 7, the rollback.
                                for (Int16 n : {4, 5, 6, 7})
                                    EXPECT_FALSE(item(id, n).enabled) << n;
                                EXPECT_EQ(item(id, 12).text, "");
                            }),
                            step::click(2)});
    revision_history_dlg dialog;
    EXPECT_FALSE(dialog.run());
}

} // namespace
