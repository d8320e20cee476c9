// The tool settings panel base of the host's element dialogs. An add-on registers a panel for one of
// its tools; while the tool's settings dialog is open, the host has the panel make a page in the
// dialog's tab control and destroys it when the dialog closes. The page reads the tool's current
// element through the tool data object and follows its changes as an observer.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace DG {
class TabControl;
class TabPage;
} // namespace DG

namespace TBUI {

// The change notice of the tool data: two flags whose meaning is the host's.
struct APIToolUIDataChange {
    bool first = false;
    bool second = false;
};

class IAPIToolUIDataObserver {
public:
    virtual ~IAPIToolUIDataObserver() = default;
    virtual void on_tool_data_changed(const APIToolUIDataChange& change) = 0;
};

// The host's tool data: the element the tool's settings describe.
class IAPIToolUIData {
public:
    virtual ~IAPIToolUIData() = default;
    // Copies the tool's current element (a 2768-byte element record) and, when `memo344` is not null,
    // its memo (a 344-byte memo whose handles are then the caller's); false when there is none.
    virtual bool GetCurrentElement(void* element2768, void* memo344) const = 0;
    // Observers are not owned; one attached twice is told once. Detaching one that is not attached
    // does nothing.
    virtual void AttachObserver(IAPIToolUIDataObserver* observer) = 0;
    virtual void DetachObserver(IAPIToolUIDataObserver* observer) = 0;
};

class APIToolUIPanel {
public:
    explicit APIToolUIPanel(Int32 ref_con) : ref_con(ref_con) {}
    // Deletes a page still held in the page slot.
    virtual ~APIToolUIPanel();
    APIToolUIPanel(const APIToolUIPanel&) = delete;
    APIToolUIPanel& operator=(const APIToolUIPanel&) = delete;

    // Makes the page in the host's tab control for the tool data, holds it in the page slot and hands
    // it to the host through `page`; false when no page was made.
    virtual bool create_page(const DG::TabControl& tab_control, IAPIToolUIData* data, DG::TabPage** page) = 0;
    // Releases the page in the slot and empties the slot; nothing when it is empty.
    virtual void destroy_page() = 0;
    // The page in the slot; null when it is empty.
    virtual DG::TabPage* GetTabPage() const { return tab_page; }

    // The reference constant the panel was registered with.
    Int32 GetRefCon() const { return ref_con; }

protected:
    DG::TabPage* tab_page = nullptr;

private:
    Int32 ref_con;
};

} // namespace TBUI
