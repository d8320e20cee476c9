// The cloud tool's page in the host's tool settings dialog: one check button, "Revision Information...",
// usable while exactly one element is selected and the tool's element is a revision cloud that names a
// revision. Checking it opens the cloud palette beside the button; every change of the tool's element
// closes the palette and unchecks the button.
#pragma once

#include <string>

#include "platform/dg/dg_item_observer.h"
#include "platform/dg/dg_tab_page.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/tbui/tbui.h"

class revision_cloud_tabpage : public DG::TabPage,
                               public DG::CheckItemObserver,
                               public TBUI::IAPIToolUIDataObserver {
public:
    static constexpr Int16 revision_button = 1;

    revision_cloud_tabpage(const DG::TabControl& control, TBUI::IAPIToolUIData& data);
    ~revision_cloud_tabpage() override;

    void on_tool_data_changed(const TBUI::APIToolUIDataChange& change) override;
    void CheckItemChanged(const DG::CheckItemChangeEvent& event) override { on_button_changed(event); }
    void on_button_changed(const DG::CheckItemChangeEvent& event);

    // The revision GUID text of the tool's element and the element's GUID; false unless the element is
    // a revision cloud whose "revisionGuid" text is a GUID text.
    bool revision_info(std::string& revision, GS::Guid& element) const;
    static Int32 selection_count();

private:
    TBUI::IAPIToolUIData& data;
};

class revision_cloud_pnl : public TBUI::APIToolUIPanel {
public:
    static constexpr Int32 ref_con = 2;

    revision_cloud_pnl() : TBUI::APIToolUIPanel(ref_con) {}

    bool create_page(const DG::TabControl& tab_control, TBUI::IAPIToolUIData* data,
                     DG::TabPage** page) override;
    // Closes the palette, then lets the page go.
    void destroy_page() override;
};
