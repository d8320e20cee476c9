// The revisions palette: its split of the height, following the layout in front, assigning and
// removing revisions (each saved at once), the teamwork rule on its buttons, and its reopening.
#include "dialogs/amendry_pal.h"

#include "platform/acapi/records/menu_item_ref.h"

#include "addon/event_records.h"

#include "register/records/revision_record.h"

#include "dialogs/existing_tabpage.h"
#include "dialogs/revision_editor_tab.h"

#include "host/host_state.h"

#include "tests/dialogs/revision_dialog_fixture.h"

namespace {

// Fixture of the palette's tests. It starts each test with an initialised register, one revision
// "Door moved" in the newest issue and a layout in front. The helpers find the palette by its
// GUID, run scripted steps on it and send it project events by hand, so a test decides when the
// palette learns of a change in the host.
class amendry_pal_test : public revision_dialog_test {
protected:
    // The base fixture comes first, since the register and the project used here are its own. The
    // front window and the current database are set to the same key, that of the last database;
    // the rebuild test below relies on this being the layout "First".
    void SetUp() override {
        revision_dialog_test::SetUp();
        initialise_register();
        latest().new_revision().set_description("Door moved");
        host::project_model& p = project();
        const host::window_info layout = host::project_model::key_of(p.databases.back());
        p.front_window = layout;
        p.current_database = layout;
    }
    // Gives 0 while no palette with that GUID is open, which is how the tests tell open from shut.
    // It looks afresh at each call, so an id from before a closing is not carried over.
    Int16 palette_id() const {
        GS::Guid guid;
        guid.ConvertFromString(amendry_pal::palette_guid);
        return DGUserFindPalette(guid);
    }
    // Steps reach the palette through its GUID and not through a dialog id, so this works again
    // after a reopening. The result is false when the steps could not be run, and callers assert
    // on it before they trust what an inspection captured.
    bool operate(const std::vector<step>& steps) {
        GS::Guid guid;
        guid.ConvertFromString(amendry_pal::palette_guid);
        return host::dialogs().operate_palette(guid, steps);
    }
    // Hands the event straight to the palette, without going through the host, and checks each
    // time that the palette leaves it unclaimed.
    void project_event(amendry_pal& palette, UInt32 code) {
        Archi_frame::project_event event(code, 0);
        EXPECT_FALSE(palette.on_project_event(event)) << "other tasks see the event too";
    }
    // The layout database of that name, or a floor plan, brought to the front.
    static host::database_model* bring_to_front(const std::u16string& layout_name) {
        // Moves only the host's idea of the front window. The palette hears nothing of it until a
        // test sends event 0x80000 or asks for a refresh.
        host::project_model& p = project();
        for (host::database_model& database : p.databases)
            if (database.type_code == 5 && database.name == layout_name) {
                p.front_window = p.current_database = host::project_model::key_of(database);
                return &database;
            }
        // An empty name matches no layout and ends here. So does a name that no layout has, so a
        // misspelt one would put the floor plan in front without any failure.
        p.front_window = p.current_database = {1, 1, 0};
        return nullptr;
    }
    static Int32 rebuilds_of(const std::u16string& layout_name) {
        for (const host::database_model& database : project().databases)
            if (database.name == layout_name) return database.rebuilds;
        // A value no count can have, so a missing layout is not mistaken for one that was never
        // rebuilt.
        return -1;
    }
};

TEST_F(amendry_pal_test, the_height_is_split_between_the_editor_and_the_list) {
    struct split_case {
        Int16 height;
        bool lower_shown;
        Int16 upper;
        Int16 lower;
    };
    // With the lower section shown, the two parts and a strip of 25 fill the height: 210 + 165 +
    // 25 = 400 and 260 + 415 + 25 = 700. At 500 the rest of 475 is halved to 237 and 238. The
    // halves at 400 and 700 would be 187 and 337, and the editor gets 210 and 260 instead. With
    // the section hidden the editor takes 400 - 25 = 375, and the lower value is then not what
    // remains of the height.
    for (const split_case& c : {split_case{400, true, 210, 165}, split_case{700, true, 260, 415},
                                split_case{500, true, 237, 238}, split_case{400, false, 375, 155}}) {
        const palette_split split = split_palette(c.height, c.lower_shown);
        EXPECT_EQ(split.upper, c.upper) << c.height;
        EXPECT_EQ(split.lower, c.lower) << c.height;
    }
}

TEST_F(amendry_pal_test, assigning_and_removing_a_revision_saves_the_register_each_time) {
    amendry_pal palette;
    palette.open();
    ASSERT_NE(palette_id(), 0);
    // This reference is last used before the editor adds a revision further down; from there on
    // the revisions are fetched again through latest().
    const revision_record& revision = latest().revisions()[0];
    Int32 row = -1;
    // The row is not known beforehand, so an inspection step reads it from the open palette. List
    // 9 holds what can be assigned and list 4 what the layout has; -1 means the revision is not in
    // the list.
    ASSERT_TRUE(operate({inspect([&](Int16 id) {
        const Int16 page = page_of(id, 3);
        row = tree_item(page, 9, "Door moved");
        EXPECT_EQ(tree_item(page, 4, "Door moved"), -1);
    })}));
    ASSERT_NE(row, -1);
    // The selection has to come before the click, because button 5 assigns what is selected in
    // list 9. Both steps name the first page of tab control 3, as item numbers are counted per
    // page.
    ASSERT_TRUE(operate({step::select_tree(9, {row}).on_page(3, 1), step::click(5).on_page(3, 1)}))
        << ::testing::PrintToString(reports());
    EXPECT_TRUE(reg().layouts(first).link_of_revision(revision) != nullptr);
    EXPECT_EQ(services.form_writes, 1);
    // Looked up again because the revision has moved to the other list, and a row of list 9 means
    // nothing in list 4.
    ASSERT_TRUE(operate({inspect([&](Int16 id) { row = tree_item(page_of(id, 3), 4, "Door moved"); })}));
    ASSERT_TRUE(operate({step::select_tree(4, {row}).on_page(3, 1), step::click(6).on_page(3, 1)}))
        << ::testing::PrintToString(reports());
    EXPECT_TRUE(reg().layouts(first).link_of_revision(revision)->is_deleted() ||
                reg().layouts(first).link_of_revision(revision) == nullptr);
    EXPECT_EQ(services.form_writes, 2);
    // The editor stores and saves at every change.
    ASSERT_TRUE(operate({step::click(15).on_page(1, 1), step::set_text(2, "New door").on_page(1, 1)}))
        << ::testing::PrintToString(reports());
    ASSERT_EQ(latest().revisions().size(), 2u);
    EXPECT_EQ(latest().revisions()[1].description(), "New door");
    // Nobody pressed the assign button for this one: a revision made in the palette's editor is
    // linked to the layout in front at once.
    EXPECT_TRUE(reg().layouts(first).link_of_revision(latest().revisions()[1]) != nullptr);
    // Two writes came from assigning and removing, and at least one more each from the new
    // revision and from its text. The lower bound leaves room for further saves by the editor.
    EXPECT_GE(services.form_writes, 4);
}

TEST_F(amendry_pal_test, the_assign_and_delete_buttons_follow_the_teamwork_rule_of_the_editor) {
    struct teamwork_case {
        const char* name;
        bool online;
    };
    // In teamwork, an unreserved form leaves the newest issue not editable even online.
    for (const teamwork_case& c :
         {teamwork_case{"offline", false}, teamwork_case{"online, form not reserved", true}}) {
        SCOPED_TRACE(c.name);
        // The services are switched before the palette is made, so it opens already under the
        // teamwork state of the case.
        services.teamwork = true;
        services.online = c.online;
        amendry_pal palette;
        palette.open();
        ASSERT_NE(palette_id(), 0);
        Int32 row = -1;
        ASSERT_TRUE(operate({inspect([&](Int16 id) { row = tree_item(page_of(id, 3), 9, "Door moved"); })}));
        // The row is selected first, because without a selection disabled buttons would say
        // nothing about the teamwork rule.
        ASSERT_TRUE(operate({step::select_tree(9, {row}).on_page(3, 1), inspect([&](Int16 id) {
                                 const Int16 page = page_of(id, 3);
                                 EXPECT_FALSE(item(page, 5).enabled) << "assign";
                                 EXPECT_FALSE(item(page, 7).enabled) << "delete";
                             })}));
        EXPECT_EQ(services.form_writes, 0);
        EXPECT_TRUE(reg().layouts(first).link_of_revision(latest().revisions()[0]) == nullptr);
        // Each case makes its own palette under the same GUID, so this one must be gone before the
        // next is opened and looked up.
        palette.close_modeless();
    }
}

TEST_F(amendry_pal_test, deleting_from_the_palette_asks_first_and_saves) {
    amendry_pal palette;
    palette.open();
    Int32 row = -1;
    ASSERT_TRUE(operate({inspect([&](Int16 id) { row = tree_item(page_of(id, 3), 9, "Door moved"); })}));
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled. Answer 2 is Cancel and answer 1 agrees.
    host::state().alerts.answer_next(2);
    ASSERT_TRUE(operate({step::select_tree(9, {row}).on_page(3, 1), step::click(7).on_page(3, 1)}));
    EXPECT_FALSE(latest().revisions()[0].abandoned()) << "Cancel keeps it";
    host::state().alerts.answer_next(1);
    // No new selection is made here: the one from the cancelled attempt still stands.
    ASSERT_TRUE(operate({step::click(7).on_page(3, 1)}));
    // A deleted revision stays in the issue and is only marked abandoned, which is why it can
    // still be read at index 0.
    EXPECT_TRUE(latest().revisions()[0].abandoned());
    // One write in all, so the cancelled attempt stored nothing.
    EXPECT_EQ(services.form_writes, 1);
}

TEST_F(amendry_pal_test, the_palette_reopens_only_at_the_first_window_change_after_an_opening) {
    amendry_pal palette;
    // The stored wish to see the palette is on from the start, so the first check shows that the
    // wish without a preceding project opening is not enough.
    preference_data::instance()->palette_open = true;
    project_event(palette, 0x80000);
    EXPECT_EQ(palette_id(), 0) << "a window change alone opens nothing";
    // Event 0x4 only notes that a reopening is due. The palette itself appears at the next
    // 0x80000, which also clears the note.
    project_event(palette, 0x4);
    EXPECT_TRUE(palette.reopen_is_pending());
    project_event(palette, 0x80000);
    EXPECT_NE(palette_id(), 0);
    EXPECT_FALSE(palette.reopen_is_pending());
    project_event(palette, 0x20);
    EXPECT_EQ(palette_id(), 0) << "the project closed";
    // Changed only after the project has closed, so the next opening finds a choice of "not shown"
    // and the window change after it has nothing to reopen.
    preference_data::instance()->palette_open = false;
    project_event(palette, 0x4);
    project_event(palette, 0x80000);
    EXPECT_EQ(palette_id(), 0) << "closed by the user, it stays closed";
}

// Over a register that is not initialised the palette's changes would not be stored: its menu item
// tells the user and leaves it shut, and a reopening waits until the register is initialised.
TEST_F(amendry_pal_test, the_palette_stays_shut_over_a_register_that_is_not_initialised) {
    // A form view of three zeros is how these tests turn an initialised register back into one
    // that is not.
    reg().form_view().set_window(0, 0, 0);
    preference_data::instance()->palette_open = false;
    amendry_pal palette;
    API_MenuParams params{};
    params.menu_res_id = 32402;
    params.item_index = 1;
    Archi_frame::menu_event event(&params);
    EXPECT_TRUE(palette.on_menu_command(event));
    EXPECT_EQ(palette_id(), 0);
    EXPECT_FALSE(preference_data::instance()->palette_open) << "the choice is left as it was";
    // Counted here and again below, because the alerts add up over the whole test: one from the
    // menu item, none from the reopening and a second from the editor.
    ASSERT_EQ(host::state().alerts.shown().size(), 1u);
    const std::string text = host::state().alerts.shown()[0].alert.text.value_or("");
    EXPECT_NE(text.find("is not initialised"), std::string::npos) << text;
    EXPECT_NE(text.find("Initialize Velmoran Revisions..."), std::string::npos) << text;

    // The wish is switched on so that only the state of the register can keep the palette shut in
    // the steps that follow.
    preference_data::instance()->palette_open = true;
    project_event(palette, 0x4);
    project_event(palette, 0x80000);
    EXPECT_EQ(palette_id(), 0);
    // A window change that could not open the palette does not use up the pending reopening. That
    // is why one more 0x80000, without a new 0x4, is enough once the register is initialised.
    EXPECT_TRUE(palette.reopen_is_pending());
    EXPECT_EQ(host::state().alerts.shown().size(), 1u) << "a reopening says nothing";
    initialise_register();
    project_event(palette, 0x80000);
    EXPECT_NE(palette_id(), 0) << "initialised, the next window change opens it";
    EXPECT_FALSE(palette.reopen_is_pending());

    // Should the register lose its form view while the palette is open, its editor adds nothing.
    reg().form_view().set_window(0, 0, 0);
    // The click itself still succeeds as a step; the refusal shows in the unchanged number of
    // revisions, in the second alert and in the absence of form writes.
    ASSERT_TRUE(operate({step::click(15).on_page(1, 1)}));
    EXPECT_EQ(latest().revisions().size(), 1u);
    EXPECT_EQ(host::state().alerts.shown().size(), 2u);
    EXPECT_EQ(services.form_writes, 0);
}

TEST_F(amendry_pal_test, the_lower_section_toggles_and_gives_the_editor_the_height) {
    amendry_pal palette;
    palette.open();
    ASSERT_NE(palette_id(), 0);
    ASSERT_NE(DG::find_dialog(palette_id()), nullptr);
    // Without a grow box the items are not moved by the dialog, so the heights checked below come
    // from the palette's own split.
    EXPECT_FALSE(DG::find_dialog(palette_id())->grow_box) << "the palette lays itself out";
    // Button 2 hides the lower section. The palette opens 390 high, so the editor grows to 390 -
    // 25 = 365.
    ASSERT_TRUE(operate({step::click(2), inspect([&](Int16 id) {
                             EXPECT_FALSE(item(id, 3).visible);
                             EXPECT_EQ(item(id, 1).height(), 390 - 25);
                         })}));
    EXPECT_FALSE(preference_data::instance()->palette_expanded);
    // A second click restores the split: half of 365 would be 182, the editor gets 210, and 390 -
    // 210 - 25 = 155 remains for the lists.
    ASSERT_TRUE(operate({step::click(2), inspect([&](Int16 id) {
                             EXPECT_TRUE(item(id, 3).visible);
                             EXPECT_EQ(item(id, 1).height(), 210);
                             EXPECT_EQ(item(id, 3).height(), 390 - 210 - 25);
                         })}));
    EXPECT_TRUE(preference_data::instance()->palette_expanded);
    // Grown to 700 and shrunk to 400, the editor takes 260 and then 210.
    ASSERT_TRUE(operate({step::resize(0, 310), inspect([&](Int16 id) {
                             EXPECT_EQ(item(id, 1).height(), 260);
                             EXPECT_EQ(item(id, 3).height(), 415);
                             EXPECT_EQ(item(id, 3).top, 260 + 25);
                         }),
                         step::resize(0, -300), inspect([&](Int16 id) {
                             EXPECT_EQ(item(id, 1).height(), 210);
                             EXPECT_EQ(item(id, 3).height(), 165);
                         })}))
        << ::testing::PrintToString(reports());
}

// The palette follows the front window: over another layout its lower page shows that layout's
// revisions; over anything else it empties and disables its lists and hides; back over a layout it
// shows again.
TEST_F(amendry_pal_test, a_change_of_the_front_window_shows_the_revisions_of_the_layout_in_front) {
    // The same revision is linked to "Ground" but not to "First", so it has to change lists when
    // the front window changes between them.
    reg().layouts(ground).link_revision(latest().revisions()[0]);
    amendry_pal palette;
    palette.open();
    ASSERT_NE(palette_id(), 0);
    struct window_case {
        const char* name;
        std::u16string layout;
        bool shown;
        bool assigned, other, enabled;
    };
    // The order matters: the floor plan stands between the layouts, so the last case also proves
    // that a hidden palette comes back.
    const window_case cases[] = {
        {"First", u"First", true, false, true, true},
        {"floor plan", u"", false, false, false, false},
        {"Ground", u"Ground", true, true, false, true},
    };
    for (const window_case& c : cases) {
        SCOPED_TRACE(c.name);
        bring_to_front(c.layout);
        project_event(palette, 0x80000);
        const DG::dialog_state* shown = DG::find_dialog(palette_id());
        // Over the floor plan the palette is hidden but not closed, so its dialog and the lists in
        // it must still be found.
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->visible, c.shown);
        const Int16 page = page_of(palette_id(), 3);
        EXPECT_EQ(tree_item(page, 4, "Door moved") != -1, c.assigned);
        EXPECT_EQ(tree_item(page, 9, "Door moved") != -1, c.other);
        EXPECT_EQ(item(page, 4).enabled, c.enabled);
        EXPECT_EQ(item(page, 9).enabled, c.enabled);
    }
}

// The register view's shared refresh: leaving a changed field of the palette's editor rebuilds the
// layout in front, leaving an unchanged one does not; with no layout in front nothing is rebuilt.
TEST_F(amendry_pal_test, leaving_a_changed_field_rebuilds_the_layout_in_front_and_only_a_layout) {
    amendry_pal palette;
    palette.open();
    // Gives the editor a revision to work on. The check after it makes sure that adding one has
    // not rebuilt the layout, so the later counts belong to the fields alone.
    ASSERT_TRUE(operate({step::click(15).on_page(1, 1)})) << ::testing::PrintToString(reports());
    ASSERT_EQ(rebuilds_of(u"First"), 0);
    // Moving the focus from field 2 to field 5 is what leaves field 2. Nothing was typed, so there
    // is nothing to refresh.
    ASSERT_TRUE(operate({step::focus(2).on_page(1, 1), step::focus(5).on_page(1, 1)}));
    EXPECT_EQ(rebuilds_of(u"First"), 0) << "an unchanged field";
    ASSERT_TRUE(operate({step::type(2, "Stair").on_page(1, 1), step::focus(5).on_page(1, 1)}))
        << ::testing::PrintToString(reports());
    EXPECT_EQ(rebuilds_of(u"First"), 1) << "a changed field";

    // Forgets the request made for "First", so the count of zero below speaks only of the call
    // with the floor plan in front.
    clear_calls();
    bring_to_front(u"");
    // The refresh is called through the base class, and without a project event in between: it
    // must read the front window at the moment of the call.
    amendry& view = palette;
    view.refresh_layout_window();
    EXPECT_EQ(calls_of("automation_request"), 0u) << "nothing is rebuilt without a layout in front";
    bring_to_front(u"Ground");
    view.refresh_layout_window();
    EXPECT_EQ(rebuilds_of(u"Ground"), 1);
    EXPECT_EQ(rebuilds_of(u"First"), 1);
}

// The close box hides the palette for good: the stored choice says so, and the next opening of a
// project does not bring it back; closing it from the menu does the same.
TEST_F(amendry_pal_test, the_close_box_stores_that_the_palette_is_not_shown) {
    amendry_pal palette;
    API_MenuParams params{};
    params.menu_res_id = 32402;
    params.item_index = 1;
    Archi_frame::menu_event event(&params);
    // Each pass ends with the palette shut and the stored choice off, so the same menu command
    // opens it at the start of the next one.
    for (const bool by_close_box : {true, false}) {
        SCOPED_TRACE(by_close_box ? "close box" : "menu");
        EXPECT_TRUE(palette.on_menu_command(event));
        ASSERT_NE(palette_id(), 0);
        // What the host keeps says shown.
        preference_data::instance()->palette_open = false;
        // The value in memory was just set to the opposite of what is expected, so only a load
        // from the host's store can turn it back.
        preference_data::instance()->load();
        EXPECT_TRUE(preference_data::instance()->palette_open);
        if (by_close_box)
            ASSERT_TRUE(operate({step::close()})) << ::testing::PrintToString(reports());
        else
            EXPECT_TRUE(palette.on_menu_command(event));
        EXPECT_EQ(palette_id(), 0);
        preference_data::instance()->palette_open = true;
        preference_data::instance()->load();
        EXPECT_FALSE(preference_data::instance()->palette_open) << "stored, not only remembered";
        // A complete opening of a project, both events in order. With the stored choice off it
        // must leave the palette shut.
        project_event(palette, 0x4);
        project_event(palette, 0x80000);
        EXPECT_EQ(palette_id(), 0) << "a project opening does not bring it back";
    }
}

} // namespace
