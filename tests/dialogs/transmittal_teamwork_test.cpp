// The document transmittal and transmittal history dialogs in a teamwork project on the stand-in host:
// the form object held by another member shown with the name, a Reserve that reloads the register from
// the form and takes the snapshot anew, and a Release given back when the dialog closes; everything the
// user could change stays disabled until the form is the user's.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "platform/dg/dg_user.h"

#include "framework/text.h"

#include "dialogs/document_transmittal_dlg.h"
#include "dialogs/revision_history_dlg.h"
#include "dialogs/select_view_dlg.h"

#include "tests/dialogs/transmittal_fixture.h"
#include "tests/support/register_seed.h"

namespace {

// Runs both dialogs in a simulated teamwork project where Ben is the current user and Ada the
// other member. SetUp seeds a register with one issue and one revision, writes it into the form
// object and keeps a second version of the form data for later. The two tests loop over the same
// table of dialog cases, so one script of steps serves both dialogs through their item numbers.
// The steps are handed over with answer before run is called: checks inside inspect see the open
// dialog, and those after run see what closing it left behind.
constexpr Int16 transmittal_dialog = 32407;
constexpr Int16 history_dialog = 32422;
constexpr Int16 ada = 1;
constexpr Int16 ben = 2;

class transmittal_teamwork_test : public transmittal_host_test {
protected:
    void SetUp() override {
        transmittal_host_test::SetUp();
        issue_record& issue = test_support::append_issue(reg(), "A", "Tender", "JS", 0, false);
        const Int32 ground = add_layout("Ground", "A-101");
        revision_record& revision =
            test_support::append_revision(issue, test_support::numbered_guid(1), "Doors", 0);
        reg().layouts(ground).link_revision(revision);
        ASSERT_TRUE(select_view_dlg::instance()->initialize_project(false)) << alerts();
        project().current_database = project().front_window =
            host::project_model::key_of(project().databases[0]);
        host::project_model& p = project();
        // The three flags are set together, and the ids in the member list are the values that
        // teamwork_owner takes below. An owner of 1 is thus shown as "by Ada Quist", and an owner
        // equal to current_user means the form is Ben's.
        p.teamwork = p.teamwork_available = p.teamwork_online = true;
        p.current_user = UInt16(ben);
        p.members = {{u"", u"Ada Quist", ada, true}, {u"", u"Ben Okafor", ben, true}};
        ASSERT_NE(form(), nullptr);
        // The form's half as Ada sent it later: the issue renamed.
        const folioset before = reg();
        // The register is changed, written and its form data captured, and then the earlier copy
        // is put back and written again. Register and form therefore agree on "Tender" when a test
        // starts, and only adas_form holds "Tender, revised".
        reg().phases(0).set_description("Tender, revised");
        ASSERT_TRUE(reg().write_to_form_object());
        adas_form = form()->user_data;
        reg() = before;
        ASSERT_TRUE(reg().write_to_form_object());
    }
    // Takes the first element on the worksheet that is not deleted and carries user data. It gives
    // null without a worksheet or such an element; the other helpers dereference the result
    // unchecked and rely on the assertion in SetUp.
    static host::element_model* form() {
        host::database_model* sheet = worksheet();
        if (sheet == nullptr) return nullptr;
        for (host::element_model& element : objects(*sheet))
            if (!element.deleted && element.user_data.has_value()) return &element;
        return nullptr;
    }
    // Looks the parameter up by exact name and gives null when there is none. The form must have a
    // parameter list, since value() throws on an empty optional.
    static host::parameter_model* parameter(const char* name) {
        for (host::parameter_model& p : form()->parameters.value())
            if (p.name == name) return &p;
        return nullptr;
    }
    // A missing parameter, a missing text and a blank text all come back as an empty string, so
    // after clear_stamps an empty result means that no name has been written since.
    static std::string modified_by() {
        const host::parameter_model* p = parameter("modifiedBy");
        return p == nullptr || p->texts.empty() ? std::string() : Archi_frame::narrow_from_wide(p->texts[0]);
    }
    // Leaves one blank text in place of the last name, so that a name found later must come from
    // the dialog run under test.
    static void clear_stamps() {
        if (host::parameter_model* p = parameter("modifiedBy")) p->texts = {u""};
    }
    // Selects the history's issue node of that text (the tree's ids change when it is filled again).
    static void select_issue(Int16 id, const std::string& text) {
        // Node 0 is passed over, and the first node with the wanted text is selected. Without a
        // match the test is marked as failed, but the remaining steps still run.
        for (const auto& [n, node] : item(id, 8).nodes)
            if (n != 0 && node.text == text) {
                EXPECT_TRUE(DGUserSelectTreeItems(id, 8, {n}));
                return;
            }
        ADD_FAILURE() << "no issue " << text;
    }
    static void expect_enabled(Int16 id, const std::vector<Int16>& items, bool enabled) {
        for (Int16 n : items)
            EXPECT_EQ(item(id, n).enabled, enabled) << n;
    }
    // Another member's send arrives while the dialog is open.
    step adas_send_arrives() {
        // The form data is replaced when the step runs, not when the script is built. The register
        // in memory still says "Tender" afterwards, which is what lets the test see whether
        // Reserve reloads it.
        return inspect([this](Int16) { form()->user_data = adas_form; });
    }

    std::optional<host::user_data_model> adas_form;
};

// Where each dialog shows its status and which of its items wait for the reservation.
struct dialog_case {
    const char* name;
    Int16 dialog;
    Int16 free_text;
    Int16 reserved_text;
    Int16 member_text;
    Int16 reserve;
    Int16 release;
    // Disabled while the form is not the user's.
    std::vector<Int16> guarded;
    // Enabled once it is, with the newest issue selected in the history.
    std::vector<Int16> editable;
    // Set for the history, where an issue has to be selected before the editable items are
    // checked.
    bool select_issue;
    // Builds a new dialog object on each call, so no dialog state passes from one case to the
    // next.
    std::function<bool()> run;
};

// The values are positional and must follow the order of the fields. In the first case 4, 5 and 8
// are the free, reserved and member texts, and 9 and 10 are Reserve and Release. The history
// guards items 4 to 7 but lists just 4 and 5 as editable, so nothing is claimed about 6 and 7
// after a reserve.
std::vector<dialog_case> dialog_cases() {
    return {{"Document Transmittal",
             transmittal_dialog,
             4,
             5,
             8,
             9,
             10,
             {26},
             {26},
             false,
             [] {
                 document_transmittal_dlg dialog;
                 return dialog.run();
             }},
            {"Transmittal History", history_dialog, 15, 16, 19, 20, 21, {4, 5, 6, 7}, {4, 5}, true, [] {
                 revision_history_dlg dialog;
                 return dialog.run();
             }}};
}

TEST_F(transmittal_teamwork_test, a_form_another_member_holds_is_shown_with_the_name_and_stays_theirs) {
    for (const dialog_case& c : dialog_cases()) {
        SCOPED_TRACE(c.name);
        form()->teamwork_owner = ada;
        clear_stamps();
        // The lambda captures by reference, which works because its step runs inside c.run() in
        // the same pass of the loop. Item 2 then closes the dialog, and run returns false.
        answer(c.dialog, {inspect([&](Int16 id) {
                              EXPECT_EQ(item(id, c.reserved_text).text, "Reserved");
                              EXPECT_TRUE(item(id, c.reserved_text).visible);
                              EXPECT_EQ(item(id, c.member_text).text, "by Ada Quist");
                              EXPECT_FALSE(item(id, c.reserve).visible) << "nothing to reserve";
                              expect_enabled(id, c.guarded, false);
                          }),
                          step::click(2)});
        EXPECT_FALSE(c.run());
        EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
        EXPECT_EQ(form()->teamwork_owner, ada);
        EXPECT_EQ(modified_by(), "") << "nothing written into another member's form";
    }
}

TEST_F(transmittal_teamwork_test,
       a_reserve_reloads_and_renews_the_snapshot_and_the_release_follows_the_close) {
    for (const dialog_case& c : dialog_cases()) {
        SCOPED_TRACE(c.name);
        // Puts back the starting state, because the first case leaves "Tender, revised" in both
        // the register and the form. The stamps are cleared after the write, so a name set by the
        // write itself cannot be mistaken for one set by the dialog.
        reg().phases(0).set_description("Tender");
        form()->teamwork_owner = 0;
        ASSERT_TRUE(reg().write_to_form_object());
        clear_stamps();
        // The order of the steps carries the test: the form is seen free, the other member's data
        // arrives, Reserve is clicked, the reload is checked, Release is clicked, and item 2
        // closes the dialog.
        answer(c.dialog, {inspect([&](Int16 id) {
                              EXPECT_EQ(item(id, c.free_text).text, "Free for Reservation");
                              EXPECT_TRUE(item(id, c.reserve).visible);
                              expect_enabled(id, c.guarded, false);
                          }),
                          adas_send_arrives(), step::click(c.reserve), inspect([&](Int16 id) {
                              // The issue is looked up by its new text, so this also shows that
                              // the tree was filled again from the reloaded register.
                              if (c.select_issue) select_issue(id, "Tender, revised");
                              EXPECT_EQ(form()->teamwork_owner, ben);
                              EXPECT_EQ(reg().phases(0).description(), "Tender, revised")
                                  << "reloaded from the form";
                              EXPECT_TRUE(item(id, c.release).visible);
                              EXPECT_FALSE(item(id, c.reserve).visible);
                              expect_enabled(id, c.editable, true);
                          }),
                          step::click(c.release), inspect([&](Int16 id) {
                              EXPECT_TRUE(item(id, c.reserve).visible) << "shown free once asked for";
                              expect_enabled(id, c.guarded, false);
                              EXPECT_EQ(form()->teamwork_owner, ben) << "given back only at the close";
                          }),
                          step::click(2)});
        EXPECT_FALSE(c.run()) << alerts();
        EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
        // Cancel goes back to the snapshot. Had that still been the one from the opening of the
        // dialog, the description would be "Tender" again.
        EXPECT_EQ(reg().phases(0).description(), "Tender, revised")
            << "Cancel keeps what the reserve reloaded";
        EXPECT_EQ(form()->teamwork_owner, 0) << "released";
        EXPECT_EQ(modified_by(), "Ben Okafor");
        // The form's half holds the reloaded register.
        reg().phases(0).set_description("");
        // The description was blanked just before, so the text compared next can only have come
        // out of the form.
        ASSERT_TRUE(reg().read_from_form_object());
        EXPECT_EQ(reg().phases(0).description(), "Tender, revised");
    }
}

} // namespace
