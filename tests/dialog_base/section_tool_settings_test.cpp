// The host's tool settings dialog with the add-on's settings page as its section: the host asks the
// registered panel for the page, hands it the tab control and the tool data, tells the page of
// changes and has the panel destroy the page when the dialog closes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dg/dg.h"

#include "host/host_state.h"
#include "host/user/tool_settings.h"

#include "tests/dialog_base/dialog_fixture.h"

namespace {

const char page_resources[] = R"(DIALOG 32430 tabpage 160 36 "Revision Cloud"
1 checkbox 0 8 160 36 "Revision Information..."
END
)";

// A page that follows the tool data while it lives.
class observed_page : public DG::TabPage, public TBUI::IAPIToolUIDataObserver {
public:
    // The observer is attached in the body, when changes has been built, so a notification always
    // finds a vector to append to. The page keeps a reference to the tool data, which therefore
    // has to outlive it.
    observed_page(const DG::TabControl& control, TBUI::IAPIToolUIData& data)
        : DG::TabPage(control, 1, 32430), data(data) {
        data.AttachObserver(this);
    }
    // Pairs with the attachment in the constructor; without it the tool data would keep a pointer
    // to a deleted page.
    ~observed_page() override { data.DetachObserver(this); }
    void on_tool_data_changed(const TBUI::APIToolUIDataChange& change) override { changes.push_back(change); }

    TBUI::IAPIToolUIData& data;
    std::vector<TBUI::APIToolUIDataChange> changes;
};

// The panel owns its page through a plain pointer, from a successful create_page until
// destroy_page. The 2 given to the base is the same number the callbacks and settings.open() use
// to pick this panel.
class cloud_panel : public TBUI::APIToolUIPanel {
public:
    cloud_panel() : TBUI::APIToolUIPanel(2) {}
    bool create_page(const DG::TabControl& control, TBUI::IAPIToolUIData* data, DG::TabPage** page) override {
        // The page's dialog is in the add-on's resources, so that module must be current while the
        // page is built. The previous one is put back straight after, ahead of the check for
        // failure, so both ways out leave the host's choice restored.
        Int32 previous = -1;
        host_use_own_resource_module(&previous);
        auto made = std::make_unique<observed_page>(control, *data);
        host_restore_resource_module(previous);
        // An id of 0 means no page came into being. The unique_ptr then deletes the object, whose
        // destructor detaches it, and neither tab_page nor *page is touched.
        if (made->GetId() == 0) return false;
        tab_page = made.release();
        *page = tab_page;
        return true;
    }
    // Counts calls rather than pages, which is how the tests notice a surplus call. Deleting a
    // null pointer does nothing, and clearing tab_page prevents a second delete.
    void destroy_page() override {
        ++destroyed;
        delete tab_page;
        tab_page = nullptr;
    }
    int destroyed = 0;
};

// The add-on's two settings-panel callbacks, as the shell installs them.
cloud_panel* the_panel = nullptr;
// Refuses other panel numbers and a missing panel before it uses any pointer. The casts must name
// the types the host passed as void*, since nothing checks them.
GSErrCode create_callback(Int32 refcon, void* tab_control, void* data, void** page) {
    if (refcon != 2 || the_panel == nullptr) return APIERR_REFUSEDENTRY;
    const bool made = the_panel->create_page(*static_cast<const DG::TabControl*>(tab_control),
                                             static_cast<TBUI::IAPIToolUIData*>(data),
                                             reinterpret_cast<DG::TabPage**>(page));
    return made ? NoError : APIERR_REFUSEDENTRY;
}
// Reports NoError for a foreign number too, and leaves the panel alone.
GSErrCode destroy_callback(Int32 refcon, void*) {
    if (refcon == 2 && the_panel != nullptr) the_panel->destroy_page();
    return NoError;
}

class section_tool_settings_test : public dialog_fixture {
protected:
    std::string resources() const override { return page_resources; }
    void SetUp() override {
        dialog_fixture::SetUp();
        the_panel = &panel;
        host::state().registered.panel_create = &create_callback;
        host::state().registered.panel_destroy = &destroy_callback;
    }
    // The settings close while the_panel is still set: destroy_callback does nothing once it is
    // null, and the page would be left undeleted and attached.
    void TearDown() override {
        settings.close();
        the_panel = nullptr;
        dialog_fixture::TearDown();
    }

    // Declared before settings and so destroyed after it, which keeps the panel alive as long as
    // the dialog that may call it.
    cloud_panel panel;
    host::tool_settings_dialog settings;
};

TEST_F(section_tool_settings_test, the_panels_page_lives_in_the_settings_dialog_while_it_is_open) {
    ASSERT_EQ(settings.open(2), NoError);
    EXPECT_EQ(settings.open(2), APIERR_GENERAL) << "open already";
    ASSERT_NE(settings.page(), nullptr);
    EXPECT_EQ(settings.page(), panel.GetTabPage());
    // Kept as a plain number because close() deletes the page, and the last checks still ask about
    // its id.
    const Int16 page = settings.page()->GetId();
    ASSERT_NE(page, 0);
    EXPECT_EQ(DG::find_dialog(page)->parent, settings.dialog_id());
    EXPECT_EQ(DGTabControlGetTabPageId(settings.dialog_id(), host::tool_settings_dialog::tab_item, 1), page);
    EXPECT_EQ(DG::find_dialog(page)->title, "Revision Cloud") << "from the add-on's own resources";

    settings.data().notify({false, true});
    // The cast holds because create_page makes no other kind of page than observed_page.
    const auto* observed = static_cast<observed_page*>(panel.GetTabPage());
    ASSERT_EQ(observed->changes.size(), 1u);
    EXPECT_TRUE(observed->changes[0].second);

    const Int16 dialog = settings.dialog_id();
    settings.close();
    EXPECT_EQ(panel.destroyed, 1);
    EXPECT_EQ(panel.GetTabPage(), nullptr);
    EXPECT_EQ(settings.data().observer_count(), 0u) << "the page let go of the tool data";
    EXPECT_EQ(DGIsDialogOpen(dialog), 0);
    EXPECT_EQ(DGIsDialogOpen(page), 0);
    settings.close();
    EXPECT_EQ(panel.destroyed, 1) << "closed already";
}

TEST_F(section_tool_settings_test, a_refused_page_leaves_nothing_to_destroy) {
    // create_callback accepts only 2, so 3 is refused and its error comes back from open(). With
    // no page made, the close that follows must not reach destroy_page.
    EXPECT_EQ(settings.open(3), APIERR_REFUSEDENTRY);
    EXPECT_EQ(settings.page(), nullptr);
    settings.close();
    EXPECT_EQ(panel.destroyed, 0);
}

TEST_F(section_tool_settings_test, the_tool_data_gives_its_element_and_memo) {
    host::tool_data& data = settings.data();
    data.element[0] = 6;
    data.fill_memo = [](void* memo) { static_cast<unsigned char*>(memo)[0] = 0x5A; };
    // Both buffers start as 0xFF, so a 0 found afterwards was written by GetCurrentElement and is
    // not left over from the allocation.
    std::vector<unsigned char> element(2768, 0xFF), memo(344, 0xFF);
    ASSERT_TRUE(data.GetCurrentElement(element.data(), memo.data()));
    EXPECT_EQ(element[0], 6);
    EXPECT_EQ(element[1], 0);
    EXPECT_EQ(memo[0], 0x5A);
    EXPECT_EQ(memo[1], 0) << "a zeroed memo, then filled";
    EXPECT_TRUE(data.GetCurrentElement(element.data(), nullptr)) << "the memo is optional";
    // The element is required: a null one fails the call even when a memo buffer is given.
    EXPECT_FALSE(data.GetCurrentElement(nullptr, memo.data()));
}

} // namespace
