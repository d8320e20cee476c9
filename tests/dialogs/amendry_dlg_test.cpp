// The main revision dialog on the headless dialog manager: a revision added and linked to two layouts
// through the Linked Layouts page, the two views, OK keeping and Cancel restoring the register, a
// reservation's reload surviving Cancel, a form another member holds, a release carried out at the
// close, offline teamwork, and the link check states the page shows.
#include "dialogs/amendry_dlg.h"

#include "platform/dg/dg_edit_delay.h"

#include "register/records/check_state.h"
#include "register/records/revision_record.h"

#include "dialogs/revision_editor_tab.h"

#include "tests/dialogs/revision_dialog_fixture.h"

namespace {

constexpr Int16 main_dialog = 32400;

// Each test queues its steps with answer() before run() opens the dialog, and the steps are
// carried out while run() is working. Many steps capture the test's locals by reference, so those
// locals have to live until run() returns. Afterwards the tests look at the register and at the
// counters in services. Pages 9 and 8 are the revision editor and Linked Layouts of the first
// view, and pages 21, 13 and 17 are the layout tree, its revision list and the editor of the
// second.
class amendry_dlg_test : public revision_dialog_test {
protected:
    // Clicks the check box of a layout on the Linked Layouts page.
    static step check_layout(const std::string& text) {
        // The text is captured by value because the step runs long after this call has returned.
        // The tree item is looked up only then, when the page exists.
        return inspect([text](Int16 id) {
            const Int16 page = page_of(id, 8);
            EXPECT_TRUE(DGUserClickTreeCheckBox(page, 2, tree_item(page, 2, text))) << text;
        });
    }
};

TEST_F(amendry_dlg_test, a_revision_added_and_linked_to_two_layouts_stays_after_OK) {
    initialise_register();
    // 250 differs from the 0 expected while the dialog is open, so a delay that was not put back
    // would show. The -1 below would show that the first step did not run.
    DGSetEditUpdateDelay(250);
    Int32 delay_while_open = -1;
    answer(
        main_dialog,
        {inspect([&](Int16 id) {
             delay_while_open = DGGetEditUpdateDelay();
             EXPECT_EQ(item(id, 31).text, "A");
             EXPECT_EQ(item(id, 32).text, "Tender");
             EXPECT_TRUE(item(id, 9).visible) << "By Revision is the first view";
             EXPECT_FALSE(item(id, 21).visible);
             EXPECT_FALSE(item(page_of(id, 8), 2).enabled) << "no revision shown yet";
         }),
         step::click(15).on_page(9, 1), step::set_text(2, "Door moved").on_page(9, 1),
         inspect([&](Int16 id) { EXPECT_TRUE(item(page_of(id, 9), 16).enabled) << "typing enables Update"; }),
         check_layout("A-101 Ground"), check_layout("A-102 First"),
         // Leaving the view stores the editor and the checks.
         step::set_value(29, 2), inspect([&](Int16 id) {
             // Value 2 of item 29 selects the By Layout view, which shows page 21 in place of page
             // 9. Update was not clicked before this, so the typed description can have reached
             // the register only through the change of view.
             EXPECT_TRUE(item(id, 21).visible);
             EXPECT_FALSE(item(id, 9).visible);
             // A fatal assertion inside a step leaves that lambda only. The test function itself
             // goes on.
             ASSERT_EQ(latest().revisions().size(), 1u);
             EXPECT_EQ(latest().revisions()[0].description(), "Door moved");
             EXPECT_EQ(revision_layout_indexes(latest().revisions()[0]), (std::vector<Int32>{ground, first}));
             const DG::tree_node* layout = tree_node(page_of(id, 21), 1, "A-101 Ground");
             ASSERT_NE(layout, nullptr);
             EXPECT_EQ(layout->icons[0], 32429) << "an unreleased revision on the layout";
         }),
         step::set_value(29, 1), step::click(1)});
    amendry_dlg dialog;
    EXPECT_TRUE(dialog.run()) << ::testing::PrintToString(reports());
    EXPECT_EQ(delay_while_open, 0);
    EXPECT_EQ(DGGetEditUpdateDelay(), 250) << "the delay is put back";
    ASSERT_EQ(latest().revisions().size(), 1u);
    const revision_record& added = latest().revisions()[0];
    EXPECT_EQ(added.description(), "Door moved");
    EXPECT_EQ(revision_layout_indexes(added), (std::vector<Int32>{ground, first}));
    // The snapshot serves Cancel, so none may be left once OK has kept the changes.
    EXPECT_FALSE(reg().has_snapshot());
    EXPECT_EQ(services.form_writes, 1) << "stored once";
    EXPECT_EQ(services.form_updates, 1) << "the form object written once";
    // The view went to 2 and back to 1 before OK, so 1 is the last choice.
    EXPECT_EQ(preference_data::instance()->view_mode, 1u) << "the view last chosen is kept";
}

// The register holds one revision before the dialog opens. The steps add another, link it, store
// its text with Update and finally delete the whole issue, so Cancel has to bring back the issue
// as well as drop the new revision.
TEST_F(amendry_dlg_test, cancel_restores_the_register_and_still_writes_the_form_object) {
    latest().new_revision().set_description("Kept");
    answer(main_dialog, {step::click(15).on_page(9, 1), step::set_text(2, "Dropped").on_page(9, 1),
                         check_layout("A-101 Ground"), step::click(16).on_page(9, 1), step::click(27),
                         inspect([&](Int16 id) {
                             // The count is already 0 inside the dialog: the deletion acts on the
                             // register at once and is not held back until OK.
                             EXPECT_EQ(reg().issue_count(), 0) << "Delete Issue asks nothing";
                             EXPECT_EQ(item(id, 31).text, "");
                         }),
                         step::click(2)});
    amendry_dlg dialog;
    EXPECT_FALSE(dialog.run());
    // This has to be a fatal check, because the lines below reach into the latest issue and there
    // would be none if the deletion had stayed.
    ASSERT_EQ(reg().issue_count(), 1);
    ASSERT_EQ(latest().revisions().size(), 1u);
    EXPECT_EQ(latest().revisions()[0].description(), "Kept");
    EXPECT_TRUE(revision_layout_indexes(latest().revisions()[0]).empty());
    EXPECT_EQ(services.form_writes, 0) << "nothing stored";
    EXPECT_EQ(services.form_updates, 1) << "the form object still written";
}

// The colleague's change is in the stored form but not yet in the register, which learns of it
// when the reserve reloads the form. Cancel then goes back to the reloaded state and not to the
// one at opening: the new description stays and the revision added after the reload goes.
TEST_F(amendry_dlg_test, a_reserve_reloads_the_form_and_cancel_keeps_what_it_reloaded) {
    services.teamwork = true;
    colleague_form([](folioset& r) { r.phases(0).set_description("Tender, revised"); });
    answer(main_dialog, {inspect([&](Int16 id) {
                             EXPECT_TRUE(item(id, 39).visible) << "free for reservation";
                             EXPECT_EQ(item(id, 34).text, "Free for Reservation");
                             // Items 25 to 27 act on the issue, 27 being Delete Issue. They are
                             // enabled only while the user holds the form, so the same three are
                             // checked before and after the reserve.
                             for (Int16 n : {25, 26, 27})
                                 EXPECT_FALSE(item(id, n).enabled) << n;
                         }),
                         step::click(39), inspect([&](Int16 id) {
                             EXPECT_EQ(services.owner, switchable_services::ben);
                             EXPECT_FALSE(item(id, 39).visible);
                             EXPECT_TRUE(item(id, 40).visible) << "Release";
                             for (Int16 n : {25, 26, 27})
                                 EXPECT_TRUE(item(id, n).enabled) << n;
                             EXPECT_EQ(item(id, 32).text, "Tender, revised") << "the reloaded issue";
                         }),
                         step::click(15).on_page(9, 1), step::click(2)});
    // The steps queued above take effect only from here on.
    amendry_dlg dialog;
    EXPECT_FALSE(dialog.run()) << ::testing::PrintToString(reports());
    EXPECT_EQ(latest().description(), "Tender, revised") << "the reload stays";
    EXPECT_TRUE(latest().revisions().empty()) << "the revision added goes";
    EXPECT_EQ(services.owner, switchable_services::ben) << "kept: no release was asked for";
    EXPECT_EQ(services.releases, 0);
}

// The form belongs to Ada before the dialog opens, so neither Reserve (39) nor Release (40) is
// offered and the issue buttons stay disabled. OK still closes with true and reports nothing, and
// Ada remains the owner.
TEST_F(amendry_dlg_test, a_form_another_member_holds_shows_the_name_and_refuses_the_reserve) {
    services.teamwork = true;
    services.owner = switchable_services::ada;
    colleague_form([](folioset& r) { r.phases(0).new_revision().set_description("Ada's"); });
    answer(main_dialog, {inspect([&](Int16 id) {
                             EXPECT_EQ(item(id, 35).text, "Reserved");
                             EXPECT_TRUE(item(id, 35).visible);
                             EXPECT_EQ(item(id, 38).text, "by Ada Quist");
                             EXPECT_FALSE(item(id, 39).visible);
                             EXPECT_FALSE(item(id, 40).visible);
                             for (Int16 n : {25, 26, 27})
                                 EXPECT_FALSE(item(id, n).enabled) << n;
                         }),
                         step::click(1)});
    amendry_dlg dialog;
    EXPECT_TRUE(dialog.run());
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
    EXPECT_EQ(services.owner, switchable_services::ada);
    // The counter goes up for the attempt, so 1 does not mean that Ada's form was changed.
    EXPECT_EQ(services.form_updates, 1) << "asked, and refused by the host's rule";
}

// Clicking Release only records a request: the area shows the form as free and the buttons are
// disabled, but the owner changes when the dialog closes. Cancel carries the request out just as
// OK does.
TEST_F(amendry_dlg_test, a_release_is_carried_out_when_the_dialog_closes_either_way) {
    for (Int16 close : {Int16(1), Int16(2)}) {
        SCOPED_TRACE(close == 1 ? "OK" : "Cancel");
        // The owner and the counter are set again for each pass, since the first pass ends with no
        // owner and one release counted.
        services.teamwork = true;
        services.owner = switchable_services::ben;
        services.releases = 0;
        answer(main_dialog, {inspect([&](Int16 id) {
                                 EXPECT_TRUE(item(id, 40).visible) << "the user's: Release offered";
                                 EXPECT_TRUE(item(id, 25).enabled);
                             }),
                             step::click(40), inspect([&](Int16 id) {
                                 EXPECT_TRUE(item(id, 39).visible) << "shown free at once";
                                 for (Int16 n : {25, 26, 27})
                                     EXPECT_FALSE(item(id, n).enabled) << n;
                                 EXPECT_EQ(services.releases, 0) << "only asked for while open";
                             }),
                             step::click(close)});
        amendry_dlg dialog;
        EXPECT_EQ(dialog.run(), close == 1);
        EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
        EXPECT_EQ(services.releases, 1);
        EXPECT_EQ(services.owner, 0);
        // The request has to be cleared with the release, or it would still be pending when the
        // dialog is opened again.
        EXPECT_FALSE(reg().form_view().is_release_requested());
    }
}

// Being offline closes every way to edit that is checked here: the issue buttons, Add Revision,
// the editor's fields and the check boxes of the links.
TEST_F(amendry_dlg_test, offline_teamwork_leaves_nothing_to_edit) {
    revision_record& revision = latest().new_revision();
    revision.set_description("Window");
    services.teamwork = true;
    services.online = false;
    // The dialog is built before the steps are queued because one of them captures it and calls
    // edit_revision on it.
    amendry_dlg dialog;
    answer(main_dialog, {inspect([&](Int16 id) {
                             for (Int16 n : {25, 26, 27})
                                 EXPECT_FALSE(item(id, n).enabled) << n;
                             EXPECT_TRUE(item(id, 38).visible) << "You are Offline";
                             const Int16 editor = page_of(id, 9);
                             EXPECT_FALSE(item(editor, 15).enabled) << "Add Revision";
                             dialog.edit_revision(revision);
                             // The editor holds its fields in pairs, an editable item n and a
                             // read-only one at n + 1: 2 with 3, 5 with 6, 8 with 9 and 11 with
                             // 12. Exactly one of each pair should be visible, here the read-only
                             // one.
                             for (Int16 n : {2, 5, 8, 11}) {
                                 EXPECT_FALSE(item(editor, n).visible) << n;
                                 EXPECT_TRUE(item(editor, Int16(n + 1)).visible) << n;
                             }
                             EXPECT_FALSE(item(editor, 14).enabled);
                             const DG::tree_node* layout = tree_node(page_of(id, 8), 2, "A-101 Ground");
                             ASSERT_NE(layout, nullptr);
                             // The second icon of a row is its check box, while the first shows
                             // the layout's own state.
                             EXPECT_EQ(layout->icons[1], 32425) << "unchecked and greyed";
                             EXPECT_EQ(layout->text_colour.red, 0xC000);
                         }),
                         step::click(2)});
    dialog.run();
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
}

// The two kinds of revision are opposites in the editor. One from an older issue has a read-only
// description and an editable drawn field, and a locked one in the latest issue has an editable
// description and a read-only drawn field. Neither lets its links be changed.
TEST_F(amendry_dlg_test, older_and_locked_revisions_show_what_may_still_change) {
    revision_record& older = latest().new_revision();
    reg().layouts(ground).link_revision(older);
    // Issue B becomes the latest, which turns the first revision into one of an older issue. The
    // locked revision is created after this so that it belongs to B.
    test_support::append_issue(reg(), "B", "Construction", "JS", 0, false);
    revision_record& locked = latest().new_revision();
    locked.set_locked(true);
    amendry_dlg dialog;
    answer(main_dialog,
           {inspect([&](Int16 id) {
                const Int16 editor = page_of(id, 9);
                const Int16 links = page_of(id, 8);
                // The revision is fetched from the register again, so the check does not rest on
                // the reference taken before issue B was appended.
                dialog.edit_revision(reg().phases(0).revisions()[0]);
                EXPECT_TRUE(item(editor, 3).visible) << "description of an older issue is read-only";
                EXPECT_TRUE(item(editor, 8).visible && item(editor, 8).enabled) << "drawn stays editable";
                EXPECT_EQ(tree_node(links, 2, "A-101 Ground")->icons[1], 32423) << "checked, greyed";
                dialog.edit_revision(latest().revisions()[0]);
                EXPECT_TRUE(item(editor, 2).visible && item(editor, 2).enabled);
                EXPECT_TRUE(item(editor, 9).visible) << "drawn of a locked revision is read-only";
                EXPECT_FALSE(item(editor, 14).enabled);
                // The locked revision was not linked to this layout, hence unchecked here where
                // the older one showed the checked icon. Both are greyed.
                EXPECT_EQ(tree_node(links, 2, "A-101 Ground")->icons[1], 32425);
            }),
            step::click(2)});
    dialog.run();
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
}

// In this view a new revision needs a layout to go on, so Add Revision is disabled until one is
// selected. The revision is then linked without any check box being clicked.
TEST_F(amendry_dlg_test, by_layout_a_revision_added_goes_on_the_selected_layout_and_can_be_unlinked) {
    preference_data::instance()->view_mode = 2;
    // The first step fills this in and the second uses it. Both capture it by reference, so the
    // second sees the value found while the dialog was open.
    Int32 ground_item = -1;
    answer(main_dialog, {inspect([&](Int16 id) {
                             EXPECT_EQ(item(id, 29).long_value, 2) << "the remembered view";
                             EXPECT_FALSE(item(page_of(id, 17), 15).enabled) << "no layout selected";
                             ground_item = tree_item(page_of(id, 21), 1, "A-101 Ground");
                         }),
                         inspect([&](Int16 id) {
                             EXPECT_TRUE(DGUserSelectTreeItems(page_of(id, 21), 1, {ground_item}));
                             EXPECT_TRUE(item(page_of(id, 17), 15).enabled);
                         }),
                         step::click(15).on_page(17, 1), step::set_text(2, "Stair").on_page(17, 1),
                         step::click(16).on_page(17, 1), inspect([&](Int16 id) {
                             const Int16 list = page_of(id, 13);
                             // The row is looked up by its new text, so it is found only if Update
                             // has already renamed it in the list.
                             const Int32 row = tree_item(list, 1, "Stair");
                             ASSERT_NE(row, -1) << "Update Revision renames the row";
                             EXPECT_TRUE(DGUserSelectTreeItems(list, 1, {row}));
                             EXPECT_TRUE(item(list, 4).enabled) << "Unlink Revision";
                         }),
                         step::click(4).on_page(13, 1), step::click(1)});
    amendry_dlg dialog;
    EXPECT_TRUE(dialog.run()) << ::testing::PrintToString(reports());
    ASSERT_EQ(latest().revisions().size(), 1u);
    EXPECT_EQ(latest().revisions()[0].description(), "Stair");
    // Unlinking takes the revision off the layout but does not delete it, so the issue still has
    // its one revision, now without links.
    EXPECT_TRUE(revision_layout_indexes(latest().revisions()[0]).empty());
}

// Positions are noted before the resize and compared after it, so the test depends on the
// differences and not on the dialog's layout. OK slides right by 40, the page widens by the same
// 40, and item 4 goes down by 30.
TEST_F(amendry_dlg_test, growing_the_dialog_moves_the_buttons_and_grows_the_pages) {
    // These are set in the first step and read in the third, so they have to stay in scope until
    // run() returns.
    Int16 ok_left = 0, links_width = 0, list_top = 0;
    answer(main_dialog, {inspect([&](Int16 id) {
                             ok_left = item(id, 1).left;
                             links_width = item(id, 8).width();
                             list_top = item(id, 4).top;
                         }),
                         step::resize(40, 30), inspect([&](Int16 id) {
                             EXPECT_EQ(item(id, 1).left, ok_left + 40);
                             EXPECT_EQ(item(id, 8).width(), links_width + 40);
                             EXPECT_EQ(item(id, 4).top, list_top + 30);
                             // The tree is 260 wide before the resize. It has to take up the same
                             // 40 as the page that holds it.
                             EXPECT_EQ(item(page_of(id, 8), 2).width(), 260 + 40)
                                 << "the page's tree grows too";
                         }),
                         step::click(2)});
    amendry_dlg dialog;
    dialog.run();
    EXPECT_TRUE(reports().empty()) << ::testing::PrintToString(reports());
}

// The first flag tells whether the box is checked, the second whether it may be changed. The test
// changes one condition at a time on a single link and watches both flags.
TEST_F(amendry_dlg_test, a_link_check_state_follows_issue_lock_release_and_teamwork) {
    revision_record& revision = latest().new_revision();
    layout_record& layout = reg().layouts(ground);
    layout.link_revision(revision);
    // The link is held by reference so that the changes below are seen on the same object. After
    // issue B is appended it is looked up again through the register.
    layout_revision& link_of = *layout.link_of_revision(revision);
    EXPECT_EQ(link_of.link_check_state(), check_state(true, true));
    EXPECT_EQ(link_of.icon(), 32413);
    revision.set_locked(true);
    // Locking alone does not freeze a link that exists and is unreleased. It can still be
    // unchecked, but once removed from a locked revision it cannot be checked again.
    EXPECT_EQ(link_of.link_check_state(), check_state(true, true)) << "a locked revision's unreleased link";
    link_of.mark_removed();
    EXPECT_EQ(link_of.link_check_state(), check_state(false, false)) << "locked and removed";
    // With the lock gone the removed link stays unchecked but may be checked again, so the lock
    // was what held it.
    revision.set_locked(false);
    EXPECT_EQ(link_of.link_check_state(), check_state(false, true));
    services.teamwork = true;
    services.online = false;
    EXPECT_EQ(link_of.link_check_state(), check_state(false, false)) << "offline";
    // Going online again makes sure that being offline is not what causes the next result.
    services.online = true;
    test_support::append_issue(reg(), "B", "Construction", "JS", 0, false);
    EXPECT_EQ(reg().layouts(ground).link_of_revision(reg().phases(0).revisions()[0])->link_check_state(),
              check_state(false, false))
        << "an older issue's links cannot change";
}

} // namespace
