// The dialog manager's object view of a tab control and of a tab page made at run time. A host dialog
// hands a tab control to an add-on (a tool's settings panel, for one), and the add-on makes its page
// there from a page resource of its own.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace DG {

// A tab-control item of a dialog; it names the item and holds no state of its own.
class TabControl {
public:
    TabControl(Int16 dialog_id, Int16 item) : dialog_id_(dialog_id), item_(item) {}
    Int16 GetPanelId() const { return dialog_id_; }
    Int16 GetId() const { return item_; }
    // The pages it holds; 0 when the dialog is not open or the item is no tab control.
    Int16 GetTabCount() const;

private:
    Int16 dialog_id_;
    Int16 item_;
};

// A page made in a tab control from a page resource of the active resource module. The page's
// messages go to the callback of the dialog that holds the tab control, as every page's do.
class TabPage {
public:
    // Page `page_index` of the control (from 1; the pages from there on move one place on; past the
    // last page it is appended). GetId answers 0 when no page could be made: a control that is not
    // there, or a missing page resource.
    TabPage(const TabControl& control, Int16 page_index, Int16 resource_id);
    // Takes the page out of its control and closes it (nothing when the dialog closed it already).
    virtual ~TabPage();
    TabPage(const TabPage&) = delete;
    TabPage& operator=(const TabPage&) = delete;

    // The page's dialog id; 0 when it could not be made or is closed.
    Int16 GetId() const;
    const TabControl& GetTabControl() const { return control_; }

private:
    TabControl control_;
    Int16 id_ = 0;
    Int16 resource_id_ = 0;
};

} // namespace DG
