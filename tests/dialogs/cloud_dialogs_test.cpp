// The revision-cloud dialogs on the scripted user: a new cloud linked to a new or an existing revision,
// Cancel and an empty register removing it, the palette's placement and its relinking of the one
// selected cloud, and the maintenance dialogs' choices handed to the cloud manager.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/acapi/records/element_records.h"
#include "platform/acapi/records/notifications.h"
#include "platform/dg/dg.h"
#include "platform/dg/dg_user.h"

#include "framework/text.h"

#include "addon/archi_application.h"
#include "addon/event_records.h"

#include "register/records/issue_record.h"
#include "register/records/revision_record.h"

#include "clouds/cloud_parts.h"

#include "dialogs/cloud_maint_dlg.h"
#include "dialogs/cloud_maintenance.h"
#include "dialogs/revision_cloud_dlg.h"
#include "dialogs/revision_cloud_pnl.h"

#include "host/host_state.h"
#include "host/project/parameter_model.h"
#include "host/user/tool_settings.h"

#include "tests/dialogs/register_dialog_fixture.h"
#include "tests/support/module_wiring.h"
#include "tests/support/register_double.h"
#include "tests/support/register_seed.h"

namespace {

// Both library parts of the fixture get this parent, so a cloud cannot be told from the chair by
// it; only their own ids differ.
constexpr const char* general_object =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
constexpr Int16 link_dialog = 32431;

// Keeps the order and all entries, so a comparison also catches an entry that should not be
// listed.
std::vector<std::string> entry_texts(const DG::item_state& popup) {
    std::vector<std::string> texts;
    for (const DG::popup_entry& entry : popup.entries)
        texts.push_back(entry.text);
    return texts;
}

// What the dialogs asked of the cloud manager.
class recorded_maintenance : public cloud_maintenance {
public:
    // Writes the call down as text, for example "rebuild 2 external", and returns the refusal a
    // test asked for. The array is left untouched.
    void rebuild(Int32 scope, bool include_external, guid_paged_array&, bool& reservation_failed) override {
        calls.push_back("rebuild " + std::to_string(scope) + (include_external ? " external" : ""));
        reservation_failed = refuse_reservation;
    }
    void remove(Int32 scope, bool include_external) override {
        calls.push_back("delete " + std::to_string(scope) + (include_external ? " external" : ""));
    }
    void drawing_event(const Archi_frame::element_event&) override { calls.push_back("drawing"); }

    std::vector<std::string> calls;
    bool refuse_reservation = false;
};

// Fixture of all cloud tests: a register with scripted form services, a recording cloud manager,
// and a project with two library parts, the revision cloud and a chair. Tests place elements in
// the first database, send the notification the host would send, and read the result back from the
// element's parameters.
class cloud_dialog_test : public register_dialog_test {
protected:
    void SetUp() override {
        register_dialog_test::SetUp();
        // The scripted register answers (over the built-in host answers) and cloud manager in place of
        // the module's own.
        wiring.emplace();
        test_support::module_wiring::swap(folioset::host_seam(), &services);
        test_support::module_wiring::swap(folioset::user_seam(), &services);
        test_support::module_wiring::swap(cloud_maintenance_seam(), &maintenance);
        // Follows the swaps, so what initialising asks of the host and of the user already goes to
        // the scripted services.
        initialise_register();
        host::library_part_model part;
        part.name = u"Velmoran Revision Cloud";
        part.own_id = std::string(revision_cloud_part_id);
        part.parent_id = general_object;
        part.parameters = {host::make_parameter(Int32(API_ParameterType::text), "revisionGuid")};
        project().library_parts.push_back(part);
        // The chair is a copy with another name and own id. The cloud has index 0 and the chair
        // index 1 in the project's parts, and place() counts on that order.
        host::library_part_model other = part;
        other.name = u"Chair";
        other.own_id = "{00000001-0000-4000-8000-000000000001}-{00000001-0000-4000-8000-000000000002}";
        project().library_parts.push_back(other);
    }
    // The wiring is taken down before the base fixture, the reverse of SetUp.
    void TearDown() override {
        wiring.reset();
        register_dialog_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;

    // A placed object of the cloud part (or of the chair), its GUID.
    static GS::Guid place(bool cloud = true) {
        // Both kinds get the same type, variation and "revisionGuid" parameter. A test with the
        // chair therefore passes only if the library part id is what is looked at.
        host::element_model placed;
        placed.type_code = 6;
        placed.variation = 0x5154434C;
        placed.library_part_id = project().library_parts[cloud ? 0 : 1].own_id;
        placed.parameters = project().library_parts[0].parameters;
        return project().databases[0].add(placed).guid;
    }
    static host::element_model* element(const GS::Guid& guid) { return project().databases[0].find(guid); }
    static std::string cloud_revision(const GS::Guid& guid) {
        const host::element_model* cloud = element(guid);
        if (cloud == nullptr || cloud->deleted || !cloud->parameters) return "<gone>";
        for (const host::parameter_model& p : *cloud->parameters)
            if (p.name == "revisionGuid") return Archi_frame::unicode_to_ansi(p.texts.at(0));
        return "<none>";
    }
    // The host may drop an element or only mark it deleted; both count as removed.
    static bool removed(const GS::Guid& guid) {
        const host::element_model* cloud = element(guid);
        return cloud == nullptr || cloud->deleted;
    }

    // The issue with three revisions, the second abandoned.
    issue_record& seed_issue() {
        // In the popup the new revision is entry 1, "Walls" entry 2 and "Doors" entry 3, since the
        // abandoned one is skipped. In the issue "Doors" is at index 2. The returned reference
        // lets a test look at the same issue after the dialog has changed it.
        issue_record& issue = test_support::append_issue(reg(), "A", "First", "MK", 100, false);
        test_support::append_revision(issue, test_support::numbered_guid(1), "Walls", 100);
        test_support::append_revision(issue, test_support::numbered_guid(2), "Gone", 100).set_abandoned(true);
        test_support::append_revision(issue, test_support::numbered_guid(3), "Doors", 100);
        return issue;
    }

    // Builds the record the host sends for an element and passes it on; code 1 stands for a newly
    // placed one. A link dialog runs inside this call, so its answer must be queued before.
    static void new_element(revision_cloud_dlg& dialog, const GS::Guid& guid, Int32 code = 1) {
        API_NotifyElementType notify{};
        notify.notification_code = code;
        notify.element_header.type_code = 6;
        notify.element_header.guid = to_api_guid(guid);
        Archi_frame::element_event event(&notify);
        EXPECT_FALSE(dialog.on_element_event(event)) << "never claimed";
    }

    recorded_maintenance maintenance;
    kept_form_services services;
};

TEST_F(cloud_dialog_test, continue_on_the_new_revision_adds_one_and_links_the_cloud) {
    issue_record& issue = seed_issue();
    const GS::Guid cloud = place();
    // Queued before the element is announced. Entry 1, the new revision, is selected from the
    // start, so the script only types notes and continues.
    answer(link_dialog, {inspect([](Int16 id) {
                             EXPECT_EQ(entry_texts(item(id, 3)),
                                       (std::vector<std::string>{"<New Revision>", "Walls", "Doors"}));
                             EXPECT_EQ(item(id, 3).long_value, 1);
                         }),
                         step::set_text(5, "Typed notes").on_page(1, 1), step::click(4)});
    revision_cloud_dlg dialog(revision_cloud_dlg::link_mode);
    new_element(dialog, cloud);
    // Three revisions were seeded, the abandoned one included, and the fourth is the one just
    // made.
    ASSERT_EQ(issue.revisions().size(), 4u);
    const revision_record& added = issue.revisions().back();
    // Nothing was typed as a description, so the default text stays, while the notes typed before
    // the revision existed are carried over to it.
    EXPECT_EQ(added.description().str(), "(New Revision)");
    EXPECT_EQ(added.notes().str(), "Typed notes");
    EXPECT_EQ(cloud_revision(cloud), added.guid().str());
    EXPECT_TRUE(reports().empty()) << reports().front();
}

TEST_F(cloud_dialog_test, continue_on_an_existing_revision_links_it_and_keeps_what_was_typed_there) {
    issue_record& issue = seed_issue();
    const GS::Guid cloud = place();
    answer(link_dialog,
           {step::set_value(3, 3), step::set_text(5, "Doors moved").on_page(1, 1), step::click(4)});
    revision_cloud_dlg dialog(revision_cloud_dlg::link_mode);
    new_element(dialog, cloud);
    ASSERT_EQ(issue.revisions().size(), 3u) << "nothing added";
    // Entry 3 of the popup has to lead to the revision with number 3. Counting entries without
    // regard to the skipped one would link the wrong revision.
    EXPECT_EQ(cloud_revision(cloud), test_support::numbered_guid(3)) << "the abandoned one is not listed";
    EXPECT_EQ(issue.revisions()[2].notes().str(), "Doors moved");
}

TEST_F(cloud_dialog_test, cancel_deletes_the_cloud_and_an_empty_register_removes_it_with_the_message) {
    seed_issue();
    const GS::Guid cancelled = place();
    // Button 5 of the dialog itself is Cancel; the notes field with the same number belongs to the
    // page and is reached through on_page.
    answer(link_dialog, {step::click(5)});
    revision_cloud_dlg dialog(revision_cloud_dlg::link_mode);
    new_element(dialog, cancelled);
    EXPECT_TRUE(removed(cancelled));
    EXPECT_EQ(reg().issue_list()[0].revisions().size(), 3u);

    // The chair is announced just as a cloud would be, but with no answer queued, since no dialog
    // is expected.
    const GS::Guid chair = place(false);
    new_element(dialog, chair);
    EXPECT_FALSE(removed(chair)) << "not a revision cloud";
    // An edited placed drawing goes on to the cloud manager.
    API_NotifyElementType edit{};
    edit.notification_code = 4;
    edit.element_header.type_code = 30;
    Archi_frame::element_event drawing_edit(&edit);
    EXPECT_FALSE(dialog.on_element_event(drawing_edit));
    EXPECT_EQ(maintenance.calls, (std::vector<std::string>{"drawing"}));
    // The one answer was used up by the cancelled dialog, and neither the chair nor the drawing
    // opened another.
    EXPECT_EQ(host::dialogs().pending_answers(), 0u);

    *folioset::instance() = folioset();
    // The register has just been replaced by an empty one, so there is no issue to which a
    // revision could be added.
    const GS::Guid lonely = place();
    new_element(dialog, lonely);
    EXPECT_TRUE(removed(lonely));
    ASSERT_EQ(host::state().alerts.shown().size(), 1u);
    const std::string text = host::state().alerts.shown()[0].alert.text.value_or("");
    EXPECT_NE(text.find("until at least one Issue has been created."), std::string::npos) << text;
    EXPECT_NE(text.find("ask your team leader to create an Issue."), std::string::npos) << text;
    EXPECT_EQ(reg().issue_count(), 0);
}

// An issue marked deleted is only a mark: the dialog lists and adds to the newest issue that is not
// deleted, as a rebuild does with a cloud's missing revision; with every issue deleted the register
// counts as having none, and the cloud is refused with that message.
TEST_F(cloud_dialog_test, a_deleted_newest_issue_is_passed_over_and_with_none_left_the_cloud_is_refused) {
    seed_issue();
    test_support::append_issue(reg(), "B", "Withdrawn", "MK", 200, false);
    test_support::append_revision(reg().phases(1), test_support::numbered_guid(4), "Withdrawn work", 200);
    // Marked deleted only after it received its own revision. It is still the last issue in the
    // list, so simply taking the last one would show "Withdrawn work".
    reg().phases(1).set_deleted(true);
    const GS::Guid cloud = place();
    answer(link_dialog, {inspect([](Int16 id) {
                             EXPECT_EQ(entry_texts(item(id, 3)),
                                       (std::vector<std::string>{"<New Revision>", "Walls", "Doors"}));
                         }),
                         step::click(4)});
    revision_cloud_dlg dialog(revision_cloud_dlg::link_mode);
    new_element(dialog, cloud);
    // The three seeded revisions and the new one, all in the first issue.
    ASSERT_EQ(reg().phases(0).revisions().size(), 4u);
    EXPECT_EQ(reg().phases(1).revisions().size(), 1u) << "the deleted issue takes nothing";
    EXPECT_EQ(cloud_revision(cloud), reg().phases(0).revisions().back().guid().str());
    // The revision also records the index of the issue it went to, which must be 0 and not that of
    // the deleted issue.
    EXPECT_EQ(reg().phases(0).revisions().back().issue_index(), 0);

    // Now both issues are marked, though both are still in the list: a plain count of issues would
    // give two and let the cloud through.
    reg().phases(0).set_deleted(true);
    const GS::Guid refused = place();
    new_element(dialog, refused);
    EXPECT_TRUE(removed(refused));
    EXPECT_TRUE(reports().empty()) << "the dialog did not open: " << reports().front();
    ASSERT_EQ(host::state().alerts.shown().size(), 1u);
    const std::string text = host::state().alerts.shown()[0].alert.text.value_or("");
    EXPECT_NE(text.find("until at least one Issue has been created."), std::string::npos) << text;
    EXPECT_EQ(reg().phases(0).revisions().size(), 4u);
    EXPECT_EQ(reg().phases(1).revisions().size(), 1u);
}

// A register that is not initialised (no form view recorded) would store nothing: whatever the dialog,
// the palette or their editor page would change is refused with the alert, as for an empty register.
TEST_F(cloud_dialog_test,
       a_register_that_is_not_initialised_is_refused_by_the_dialog_the_palette_and_the_page) {
    issue_record& issue = seed_issue();
    // Counts the alerts that carry both phrases. The alerts are not cleared in between, so each of
    // the three refusals below raises the result by one.
    const auto refusals = [] {
        int n = 0;
        for (const host::shown_alert& shown : host::state().alerts.shown())
            if (shown.alert.text.value_or("").find("is not initialised") != std::string::npos &&
                shown.alert.text.value_or("").find("Initialize Velmoran Revisions...") != std::string::npos)
                ++n;
        return n;
    };
    // The link dialog: the new cloud goes, nothing is added, the dialog does not open.
    reg().form_view().set_window(0, 0, 0);
    const GS::Guid cloud = place();
    // The script would add a revision "Stair moved" if the dialog did open, so the unchanged count
    // of three shows that it never ran.
    answer(link_dialog, {step::set_text(2, "Stair moved").on_page(1, 1), step::click(4)});
    revision_cloud_dlg dialog(revision_cloud_dlg::link_mode);
    new_element(dialog, cloud);
    EXPECT_TRUE(removed(cloud));
    EXPECT_EQ(issue.revisions().size(), 3u);
    EXPECT_TRUE(host::dialogs().shown().empty()) << "the dialog did not open";
    EXPECT_EQ(refusals(), 1);

    // The palette stays shut.
    revision_cloud_dlg palette(revision_cloud_dlg::palette_mode);
    // The broadcast carries only the address of this request, so the request has to live as long
    // as the event is in use; the same event is sent a second time below.
    cloud_palette_request request;
    request.cloud_revision = test_support::numbered_guid(3);
    Archi_frame::broadcast_event open(2, reinterpret_cast<std::uintptr_t>(&request));
    // The request to open is claimed even though the palette refuses to open, so a claimed
    // broadcast does not mean an open palette.
    EXPECT_TRUE(palette.on_broadcast(open));
    EXPECT_FALSE(palette.is_open());
    EXPECT_EQ(refusals(), 2);

    // Opened over an initialised register that then loses its form view, the page refuses an edit and
    // shows the revision's own text again.
    initialise_register();
    palette.on_broadcast(open);
    ASSERT_TRUE(palette.is_open());
    // The form view is taken away while the palette is open, so the check made at opening is not
    // enough and the page has to make its own.
    reg().form_view().set_window(0, 0, 0);
    const Int16 page = DGTabControlGetTabPageId(Int16(palette.dialog_id()), 1, 1);
    host::dialogs().operate(Int16(palette.dialog_id()), {step::set_text(2, "Doors moved").on_page(1, 1)});
    // The record keeps its text and the field is filled from it again, so the refused "Doors
    // moved" remains in neither.
    EXPECT_EQ(issue.revisions()[2].description().str(), "Doors");
    EXPECT_EQ(item(page, 2).text, "Doors");
    EXPECT_EQ(refusals(), 3);
    EXPECT_EQ(services.form_writes, 0) << "nothing stored";
}

TEST_F(cloud_dialog_test, the_palette_opens_beside_the_button_and_stays_on_the_monitor) {
    seed_issue();
    struct placement {
        Int16 left, top, right, bottom;
        Int16 x, y;
    };
    // The palette's frame is 222 + 2 * 4 wide and 345 + 24 + 4 high on a 1280 x 1024 monitor.
    const placement cases[] = {
        {100, 200, 260, 228, 261, 200},        // to the right, top level with the button
        {1100, 200, 1260, 228, 870, 200},      // no room on the right: to the left of the button
        {100, 900, 260, 928, 261, 1024 - 373}, // pushed up to keep its bottom on the monitor
    };
    // One palette serves all cases. Broadcast 2 opens it and broadcast 3 closes it, so each case
    // also shows that it can be opened again at another place.
    revision_cloud_dlg palette(revision_cloud_dlg::palette_mode);
    for (const placement& c : cases) {
        cloud_palette_request request;
        request.cloud_revision = test_support::numbered_guid(3);
        request.left = c.left;
        request.top = c.top;
        request.right = c.right;
        request.bottom = c.bottom;
        Archi_frame::broadcast_event open(2, reinterpret_cast<std::uintptr_t>(&request));
        EXPECT_TRUE(palette.on_broadcast(open));
        ASSERT_TRUE(palette.is_open());
        Int16 x = 0, y = 0;
        palette.get_position(x, y, DG_FRAME, 0);
        EXPECT_EQ(x, c.x) << c.left;
        EXPECT_EQ(y, c.y) << c.top;
        EXPECT_EQ(palette.popup_selected(3), 3) << "the cloud's revision, after the abandoned one";
        Archi_frame::broadcast_event close(3, 0);
        EXPECT_TRUE(palette.on_broadcast(close));
        EXPECT_FALSE(palette.is_open());
    }
    // A broadcast with any code other than these two is left for others; code 1 stands for them
    // here.
    Archi_frame::broadcast_event other(1, 0);
    EXPECT_FALSE(palette.on_broadcast(other));
}

TEST_F(cloud_dialog_test, the_palette_relinks_only_one_selected_cloud_also_in_a_refused_step) {
    seed_issue();
    const GS::Guid cloud = place();
    const GS::Guid chair = place(false);
    revision_cloud_dlg palette(revision_cloud_dlg::palette_mode);
    cloud_palette_request request;
    request.cloud_revision = test_support::numbered_guid(1);
    Archi_frame::broadcast_event open(2, reinterpret_cast<std::uintptr_t>(&request));
    palette.on_broadcast(open);
    ASSERT_TRUE(palette.is_open());
    // Choosing an entry in popup 3 of the open palette is what triggers the relinking; there is no
    // button to confirm it.
    auto pick = [&](Int32 entry) {
        host::dialogs().operate(Int16(palette.dialog_id()), {step::set_value(3, entry)});
    };

    project().databases[0].selection = {cloud, chair};
    pick(3);
    EXPECT_EQ(cloud_revision(cloud), "") << "two selected";
    // The chair has a "revisionGuid" parameter too, so it would take the link if the palette
    // looked only at the selection and the parameter.
    project().databases[0].selection = {chair};
    pick(2);
    EXPECT_EQ(cloud_revision(chair), "") << "not a cloud";
    project().databases[0].selection = {cloud};
    // The host now refuses to open an undo step. The link must be made all the same, only without
    // an undo entry. Entry 2 is "Walls", the revision with number 1.
    project().refuse_undo_steps = true;
    pick(2);
    EXPECT_EQ(cloud_revision(cloud), test_support::numbered_guid(1))
        << "relinked though the step was refused";
    EXPECT_TRUE(project().undo_steps.empty());
    project().refuse_undo_steps = false;
    pick(3);
    EXPECT_EQ(cloud_revision(cloud), test_support::numbered_guid(3));
    // Only the last relinking left a step, and it was closed again.
    ASSERT_EQ(project().undo_steps.size(), 1u);
    EXPECT_EQ(project().undo_steps[0].title, "Edit Revision");
    EXPECT_TRUE(project().undo_steps[0].closed);
}

// --- The maintenance dialogs. ---

TEST_F(cloud_dialog_test, the_menu_item_opens_the_rebuild_dialog_with_the_radios_of_its_four_cases) {
    struct radio_case {
        bool layout_in_front;
        bool transmitted;
        Int32 selected;
        bool current_enabled, transmitted_enabled;
    };
    // The release is rolled back halfway: a transmittal of only deleted releases counts as none.
    const radio_case cases[] = {
        {true, true, 4, true, true},
        {false, true, 5, false, true},
        {true, false, 4, true, false},
        {false, false, 6, false, false},
    };
    const GS::Guid layout = host::add_layout(project(), "Plan", "A-101", 420, 297);
    reg().find_or_add_internal_layout(layout.ToString());
    issue_record& issue = test_support::append_issue(reg(), "A", "First", "MK", 100, false);
    release_record& release = issue.add_release();
    cloud_maint_rebuild_dlg dialog;
    for (const radio_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + (c.layout_in_front ? " layout" : ""));
        const host::layout_book_item* item_of = nullptr;
        // The item is searched for in each case, and its ids make up the key of the front window
        // for the layout; {1, 1, 0} is the floor plan.
        for (const host::layout_book_item& i : project().book.items)
            if (i.guid == layout) item_of = &i;
        ASSERT_NE(item_of, nullptr);
        if (c.layout_in_front)
            project().front_window = {5, item_of->database_id, item_of->window_index};
        else
            project().front_window = {1, 1, 0};
        if (!c.transmitted) release.mark_deleted();
        answer(32434, {inspect([c](Int16 id) {
                           // The first choice that applies is selected: the layout in front (4),
                           // else what was transmitted (5), else the last radio (6), which is
                           // enabled in every case.
                           EXPECT_EQ(item(id, c.selected).long_value, 1);
                           EXPECT_EQ(item(id, 4).enabled, c.current_enabled);
                           EXPECT_EQ(item(id, 5).enabled, c.transmitted_enabled);
                           EXPECT_TRUE(item(id, 6).enabled);
                           EXPECT_EQ(item(id, 7).long_value, 0);
                       }),
                       step::click(1)});
        API_MenuParams params{};
        params.menu_res_id = 32401;
        params.item_index = 8;
        Archi_frame::menu_event event(&params);
        EXPECT_TRUE(dialog.on_menu_command(event));
        ASSERT_FALSE(maintenance.calls.empty());
        // The scope handed on is the radio's number less 4, so radios 4, 5 and 6 give 0, 1 and 2.
        // The box for external layouts starts unchecked, hence no "external" in the text.
        EXPECT_EQ(maintenance.calls.back(), "rebuild " + std::to_string(c.selected - 4));
    }
    EXPECT_TRUE(reports().empty()) << reports().front();
}

// What the rebuild could not do is the cloud manager's to tell (see the rebuild through the manager):
// the dialog itself says nothing, also when labels stayed reserved.
TEST_F(cloud_dialog_test, ok_hands_the_choice_on_cancel_does_nothing_and_the_dialog_itself_tells_nothing) {
    cloud_maint_rebuild_dlg rebuild;
    // The box for external layouts is checked and the dialog then cancelled: the choice must not
    // reach the cloud manager.
    answer(32434, {step::click(7), step::click(2)});
    rebuild.run();
    EXPECT_TRUE(maintenance.calls.empty());
    maintenance.refuse_reservation = true;
    answer(32434, {step::click(7), step::click(1)});
    rebuild.run();
    // With neither a layout in front nor a transmittal, radio 6 is selected, and 6 - 4 = 2. It is
    // the only call recorded, so the cancelled run before it left none.
    EXPECT_EQ(maintenance.calls, (std::vector<std::string>{"rebuild 2 external"}));
    EXPECT_TRUE(host::state().alerts.shown().empty());

    cloud_maint_delete_dlg remove;
    API_MenuParams params{};
    params.menu_res_id = 32401;
    params.item_index = 8;
    Archi_frame::menu_event event(&params);
    // The command that opens the rebuild dialog is offered here and not claimed; the delete dialog
    // is started only by run().
    EXPECT_FALSE(remove.on_menu_command(event)) << "no menu item opens it";
    answer(32435, {step::click(1)});
    remove.run();
    EXPECT_EQ(maintenance.calls.back(), "delete 2");
}

// --- The cloud tool's settings page. ---

revision_cloud_pnl* the_panel = nullptr;
// The host calls a plain function, so the panel under test is reached through the_panel. Only
// reference 2, the number the tests open the settings with, gets a page; without a panel the
// request is refused.
GSErrCode create_page(Int32 refcon, void* control, void* data, void** page) {
    if (refcon != 2 || the_panel == nullptr) return APIERR_REFUSEDENTRY;
    return the_panel->create_page(*static_cast<const DG::TabControl*>(control),
                                  static_cast<TBUI::IAPIToolUIData*>(data),
                                  reinterpret_cast<DG::TabPage**>(page))
               ? NoError
               : APIERR_REFUSEDENTRY;
}
// Does nothing when no panel is set and still reports success, so a late closing of the settings
// is harmless.
GSErrCode destroy_page(Int32, void*) {
    if (the_panel != nullptr) the_panel->destroy_page();
    return NoError;
}

// Adds the host's tool settings dialog to the cloud fixture, with the cloud's page in it and a
// palette that listens to the application. A click on the page's button therefore goes the whole
// way: page, broadcast, palette.
class cloud_panel_test : public cloud_dialog_test {
protected:
    void SetUp() override {
        cloud_dialog_test::SetUp();
        the_panel = &panel;
        host::state().registered.panel_create = &create_page;
        host::state().registered.panel_destroy = &destroy_page;
        seed_issue();
        cloud = place();
        // The tool's element: a revision cloud naming revision 3.
        API_Element record{};
        record.header.type_code = 6;
        record.header.variation = 0x5154434C;
        record.header.guid = to_api_guid(cloud);
        // The settings keep the element as raw bytes, so the filled record is copied in as a
        // whole.
        std::memcpy(settings.data().element.data(), &record, sizeof record);
        // Called when the page asks for the element's parameters, and reads tool_revision at that
        // moment. A test can therefore change the revision up to the opening of the settings.
        settings.data().fill_memo = [this](void* memo) {
            host::parameter_model value =
                host::make_parameter(Int32(API_ParameterType::text), "revisionGuid");
            value.texts = {Archi_frame::ansi_to_unicode(tool_revision)};
            static_cast<API_ElementMemo*>(memo)->params = host::make_parameter_list({value});
        };
        // The palette has to be a task of the application, as the panel does not know it and
        // reaches it only by broadcast.
        the_application.add_task(&palette, false);
    }
    void TearDown() override {
        // Closed first, while the_panel still points to the panel, so that the page is destroyed
        // through it. Only then is the palette removed and the pointer cleared.
        settings.close();
        the_application.remove_task(&palette);
        the_panel = nullptr;
        cloud_dialog_test::TearDown();
    }
    // Gives 0 when the settings show no page, for instance after they were closed.
    Int16 page() const { return settings.page() != nullptr ? settings.page()->GetId() : 0; }
    void check_button() { host::dialogs().operate(page(), {step::click(1)}); }

    std::string tool_revision = test_support::numbered_guid(3);
    GS::Guid cloud;
    revision_cloud_pnl panel;
    revision_cloud_dlg palette{revision_cloud_dlg::palette_mode};
    host::tool_settings_dialog settings;
};

TEST_F(cloud_panel_test, the_button_needs_one_selected_cloud_that_names_a_revision) {
    struct enable_case {
        std::vector<GS::Guid> selection;
        std::string revision;
        bool enabled;
    };
    const GS::Guid chair = place(false);
    // Each case after the first breaks one condition: two elements selected, none selected, or a
    // parameter that is not a GUID.
    const enable_case cases[] = {
        {{cloud}, test_support::numbered_guid(3), true},
        {{cloud, chair}, test_support::numbered_guid(3), false},
        {{}, test_support::numbered_guid(3), false},
        {{cloud}, "not a guid", false},
    };
    for (const enable_case& c : cases) {
        SCOPED_TRACE(c.revision + " " + std::to_string(c.selection.size()));
        project().databases[0].selection = c.selection;
        tool_revision = c.revision;
        // The selection and the revision are in place before the settings open, and each case
        // opens them anew, so the button's state is worked out from scratch.
        ASSERT_EQ(settings.open(2), NoError);
        EXPECT_EQ(item(page(), 1).enabled, c.enabled);
        settings.close();
    }
}

TEST_F(cloud_panel_test, checking_opens_the_palette_level_with_the_button_and_a_change_or_closing_shuts_it) {
    project().databases[0].selection = {cloud};
    ASSERT_EQ(settings.open(2), NoError);
    EXPECT_EQ(DG::find_dialog(page())->title, "Revision Cloud");
    check_button();
    ASSERT_TRUE(palette.is_open());
    EXPECT_EQ(palette.request().cloud_revision, test_support::numbered_guid(3));
    EXPECT_EQ(palette.request().settings_page, page());
    Int16 button_x = 0, button_y = 0, palette_x = 0, palette_y = 0;
    // The button's position is relative to its page, the palette's to the screen. The origin of
    // the settings' client area links the two, so the expected top is that origin plus the top of
    // the button.
    DGGetDialogPosition(settings.dialog_id(), DG_CLIENT, 0, &button_x, &button_y);
    palette.get_position(palette_x, palette_y, DG_FRAME, 0);
    EXPECT_EQ(palette_y, palette.request().top) << "top edge level with the button";
    EXPECT_EQ(palette.request().top, Int16(button_y + item(page(), 1).top));
    // The same rule as in the placement test: the palette starts one past the button's right edge.
    EXPECT_EQ(palette_x, palette.request().right + 1);
    EXPECT_EQ(palette.popup_selected(3), 3);

    // The second flag alone closes the palette. The first flag alone, tried further down, must
    // leave it open.
    settings.data().notify({false, true});
    EXPECT_FALSE(palette.is_open()) << "a settings change closes it";
    EXPECT_EQ(item(page(), 1).long_value, 0) << "and unchecks the button";
    check_button();
    ASSERT_TRUE(palette.is_open());
    settings.data().notify({true, false});
    EXPECT_TRUE(palette.is_open()) << "only the second flag counts";
    settings.close();
    EXPECT_FALSE(palette.is_open()) << "closing the settings closes the palette";
    // The page must take its observer back when it is destroyed, or the settings would go on
    // notifying a page that no longer exists.
    EXPECT_EQ(settings.data().observer_count(), 0u);
}

TEST_F(cloud_panel_test,
       over_a_register_that_is_not_initialised_the_button_leaves_the_palette_shut_and_unchecked) {
    reg().form_view().set_window(0, 0, 0);
    project().databases[0].selection = {cloud};
    ASSERT_EQ(settings.open(2), NoError);
    check_button();
    EXPECT_FALSE(palette.is_open());
    // The click had checked the button. Since no palette opened, it has to return to unchecked, or
    // it would claim an open palette.
    EXPECT_EQ(item(page(), 1).long_value, 0);
    // Exactly one alert: the refusal is told once, although both the button and the palette take
    // part in it.
    ASSERT_EQ(host::state().alerts.shown().size(), 1u);
    EXPECT_NE(host::state().alerts.shown()[0].alert.text.value_or("").find("is not initialised"),
              std::string::npos);
}

} // namespace
