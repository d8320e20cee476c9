// The host's settings dialog of a tool for which the add-on registered a settings panel: a modeless
// dialog with one tab control, in which the add-on's panel makes its page, and the tool data object
// that the page reads the tool's current element from. The add-on's create callback gets a
// `const DG::TabControl*` and a `TBUI::IAPIToolUIData*`, and hands back its `DG::TabPage*`.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/dg/dg_tab_page.h"
#include "platform/tbui/tbui.h"

namespace host {

class tool_data : public TBUI::IAPIToolUIData {
public:
    // The tool's current element: a 2768-byte element record, zeroed until set.
    std::vector<unsigned char> element = std::vector<unsigned char>(2768, 0);
    // Fills a zeroed memo with the element's memo; the memo stays zeroed without it.
    std::function<void(void* memo344)> fill_memo;

    bool GetCurrentElement(void* element2768, void* memo344) const override;
    void AttachObserver(TBUI::IAPIToolUIDataObserver* observer) override;
    void DetachObserver(TBUI::IAPIToolUIDataObserver* observer) override;

    // The user changed the settings: the observers are told in the order they were attached; one
    // that detaches itself meanwhile is not told again.
    void notify(const TBUI::APIToolUIDataChange& change);
    std::size_t observer_count() const { return observers_.size(); }

private:
    std::vector<TBUI::IAPIToolUIDataObserver*> observers_;
};

class tool_settings_dialog {
public:
    tool_settings_dialog() = default;
    // Closes the dialog when it is still open.
    ~tool_settings_dialog();
    tool_settings_dialog(const tool_settings_dialog&) = delete;
    tool_settings_dialog& operator=(const tool_settings_dialog&) = delete;

    // Opens the dialog and asks the add-on's panel of `refcon` for its page: the create callback's
    // answer (the dialog then stays open without a page when it is not 0); APIERR_GENERAL when the
    // dialog is open already or cannot be opened.
    GSErrCode open(Int32 refcon);
    // The add-on's destroy callback for the page, then the dialog closes; nothing when it is not open.
    void close();

    Int16 dialog_id() const { return id_; }
    // The page the add-on handed back; null when none.
    DG::TabPage* page() const { return static_cast<DG::TabPage*>(page_); }
    tool_data& data() { return data_; }

    // The dialog's tab control is item 1.
    static constexpr Int16 tab_item = 1;

private:
    Int16 id_ = 0;
    Int32 refcon_ = 0;
    std::unique_ptr<DG::TabControl> control_;
    void* page_ = nullptr;
    tool_data data_;
};

} // namespace host
