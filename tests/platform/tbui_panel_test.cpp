// The tool settings panel base and the page it makes in a host dialog's tab control: where the page
// goes, how pages renumber, and that every page is taken out and closed again.
#include <memory>
#include <string>
#include <vector>

#include "platform/dg/dg_dialog.h"
#include "platform/dg/dg_item.h"
#include "platform/dg/dg_tab_page.h"
#include "platform/dg/dg_user.h"
#include "platform/tbui/tbui.h"

#include "tests/platform/dg_test_support.h"

namespace {

// A host-like settings dialog whose tab control holds one page of its own, and two page resources.
const char settings_resources[] = R"(DIALOG 32450 modeless 400 300 "Settings"
1 tab 10 20 390 280 "" pages=32452
2 button 300 285 390 298 "OK"
END
DIALOG 32451 tabpage 160 36 "Revision Cloud"
1 checkbox 0 8 160 36 "Revision Information..."
END
DIALOG 32452 tabpage 200 100 "General"
1 text 0 0 100 20 "General"
END
)";

// The tool data the page would read; this test's panel only keeps it.
class no_tool_data : public TBUI::IAPIToolUIData {
public:
    bool GetCurrentElement(void*, void*) const override { return false; }
    void AttachObserver(TBUI::IAPIToolUIDataObserver*) override {}
    void DetachObserver(TBUI::IAPIToolUIDataObserver*) override {}
};

// Minimal concrete panel. The base is given 2, which GetRefCon answers, and holds the tab_page
// slot that create_page fills and destroy_page empties.
class cloud_panel : public TBUI::APIToolUIPanel {
public:
    explicit cloud_panel(Int16 page_resource) : TBUI::APIToolUIPanel(2), page_resource(page_resource) {}
    bool create_page(const DG::TabControl& tab_control, TBUI::IAPIToolUIData* data,
                     DG::TabPage** page) override {
        seen_data = data;
        // The page is asked for at index 1, ahead of pages already in the control.
        auto made = std::make_unique<DG::TabPage>(tab_control, 1, page_resource);
        // An id of 0 means no page was opened. The unique_ptr then deletes the object, and both
        // tab_page and the caller's pointer keep their old values.
        if (made->GetId() == 0) return false;
        // From here the raw pointer in tab_page owns the page; the pointer handed to the caller is
        // only a view of it.
        tab_page = made.release();
        if (page != nullptr) *page = tab_page;
        return true;
    }
    void destroy_page() override {
        delete tab_page;
        // The slot must be null after the delete, because the base deletes a page still found
        // there when the panel goes away.
        tab_page = nullptr;
    }
    Int16 page_resource;
    TBUI::IAPIToolUIData* seen_data = nullptr;
};

class tbui_panel_test : public dg_test::modeless_fixture {
protected:
    const char* resources() const override { return settings_resources; }
    const DG::dialog_state& page_state(Int16 page_id) const {
        // Static, so the returned reference stays valid when the page is not open; the test
        // records the failure and carries on without reading through null.
        static const DG::dialog_state none;
        const DG::dialog_state* d = DG::find_dialog(page_id);
        EXPECT_NE(d, nullptr) << "page " << page_id << " is not open";
        return d == nullptr ? none : *d;
    }

    no_tool_data data;
};

TEST_F(tbui_panel_test, the_panel_makes_its_page_first_in_the_tab_control_and_reports_it) {
    cloud_panel panel(32451);
    EXPECT_EQ(panel.GetRefCon(), 2);
    EXPECT_EQ(panel.GetTabPage(), nullptr);
    const DG::TabControl control(id, 1);
    ASSERT_EQ(control.GetTabCount(), 1);
    // The dialog opens with one page already, made from pages=32452; its id is kept to follow how
    // it is renumbered.
    const Int16 own_page = item(id, 1).pages[0];

    DG::TabPage* handed = nullptr;
    ASSERT_TRUE(panel.create_page(control, &data, &handed));
    EXPECT_EQ(panel.seen_data, &data);
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(panel.GetTabPage(), handed);
    const Int16 page = handed->GetId();
    ASSERT_NE(page, 0);

    EXPECT_EQ(control.GetTabCount(), 2);
    EXPECT_EQ(item(id, 1).pages, (std::vector<Int16>{page, own_page}));
    const DG::dialog_state& made = page_state(page);
    EXPECT_EQ(made.parent, id);
    EXPECT_EQ(made.tab_item, 1);
    EXPECT_EQ(made.page_number, 1);
    EXPECT_TRUE(made.visible) << "page 1 is the page shown";
    EXPECT_EQ(page_state(own_page).page_number, 2) << "the dialog's own page moved on";
    EXPECT_FALSE(page_state(own_page).visible);
    // The tab item spans 10..390 by 20..280, which gives 380 by 260. The page takes that size and
    // not the 160 by 36 of its own resource.
    EXPECT_EQ((std::vector<Int16>{made.width, made.height}), (std::vector<Int16>{380, 260}))
        << "the page covers the tab control";
    EXPECT_EQ(DGTabControlGetTabPageId(id, 1, 1), page);

    EXPECT_TRUE(DGUserClick(page, 1)) << "the page's check box takes the user's click";
    EXPECT_EQ(DGGetItemValLong(page, 1), 1);

    // Taking out page 1 moves the dialog's own page from number 2 back to 1 and shows it again.
    panel.destroy_page();
    EXPECT_EQ(panel.GetTabPage(), nullptr);
    EXPECT_EQ(DGIsDialogOpen(page), 0);
    EXPECT_EQ(item(id, 1).pages, (std::vector<Int16>{own_page}));
    EXPECT_EQ(page_state(own_page).page_number, 1);
    EXPECT_TRUE(page_state(own_page).visible);
}

TEST_F(tbui_panel_test, no_page_is_made_without_its_resource_or_its_tab_control) {
    struct page_case {
        const char* name;
        Int16 dialog;
        Int16 item;
        Int16 resource;
    };
    // Each row spoils one of the three things a page needs: 32459 is not among the resources, item
    // 2 is a button, and id + 40 names no open dialog.
    const std::vector<page_case> cases = {{"missing resource", id, 1, 32459},
                                          {"item is no tab control", id, 2, 32451},
                                          {"dialog not open", Int16(id + 40), 1, 32451}};
    for (const page_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing the whole list of open dialogs catches a half-made page that was opened and
        // then not closed.
        const std::vector<Int16> before = DG::open_dialogs();
        DG::TabPage page(DG::TabControl(c.dialog, c.item), 1, c.resource);
        EXPECT_EQ(page.GetId(), 0);
        EXPECT_EQ(DG::open_dialogs(), before) << "no dialog left behind";
    }
    // The same failure seen through the panel: create_page answers false, and neither the handed
    // pointer nor the panel's slot is set.
    cloud_panel panel(32459);
    DG::TabPage* handed = nullptr;
    EXPECT_FALSE(panel.create_page(DG::TabControl(id, 1), &data, &handed));
    EXPECT_EQ(handed, nullptr);
    EXPECT_EQ(panel.GetTabPage(), nullptr);
}

TEST_F(tbui_panel_test, pages_go_where_their_index_says_and_outlive_no_dialog) {
    const DG::TabControl control(id, 1);
    // Index 9 is far past the single existing page, so the new page becomes number 2 and not 9.
    auto last = std::make_unique<DG::TabPage>(control, 9, 32451);
    ASSERT_NE(last->GetId(), 0);
    EXPECT_EQ(page_state(last->GetId()).page_number, 2) << "past the last page it is appended";

    {
        // The inner scope ends the panel's life without destroy_page being called, leaving the
        // page to the base destructor; the count falls from 3 to 2.
        cloud_panel panel(32451);
        ASSERT_TRUE(panel.create_page(control, &data, nullptr));
        EXPECT_EQ(control.GetTabCount(), 3);
    }
    EXPECT_EQ(control.GetTabCount(), 2) << "the base deletes a page left in its slot";

    const Int16 page = last->GetId();
    // The dialog closes while the TabPage object still lives. Its id then reads 0, so deleting the
    // object afterwards has no page to close.
    DGModelessClose(id);
    EXPECT_EQ(DGIsDialogOpen(page), 0) << "the dialog closes its pages";
    EXPECT_EQ(last->GetId(), 0);
    last.reset(); // nothing left to close

    // A dialog opened anew from the same resource has just its own page; nothing of the earlier
    // appended page carries over.
    id = DGModelessInit(32450, &dg_test::receiver::callback, target.user_data(), 1);
    ASSERT_NE(id, 0);
    EXPECT_EQ(DG::TabControl(id, 1).GetTabCount(), 1);
}

} // namespace
