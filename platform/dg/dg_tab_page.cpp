#include "platform/dg/dg_tab_page.h"

#include <algorithm>

#include "platform/dg/dg_manager.h"

namespace DG {
namespace {

using detail::dg;

item_state* tab_control(Int16 dialog_id, Int16 item) {
    return dg().item(dialog_id, item, DG_ITM_TABCONTROL);
}

// Page numbers follow the order of the control's pages; the shown page stays the one its number names.
void renumber(item_state& tab) {
    for (std::size_t n = 0; n < tab.pages.size(); ++n) {
        dialog_state* page = dg().dialog(tab.pages[n]);
        if (page == nullptr) continue;
        page->page_number = Int16(n + 1);
        page->visible = Int32(n + 1) == tab.long_value;
    }
}

} // namespace

Int16 TabControl::GetTabCount() const {
    const item_state* tab = tab_control(dialog_id_, item_);
    return tab == nullptr ? 0 : Int16(tab->pages.size());
}

TabPage::TabPage(const TabControl& control, Int16 page_index, Int16 resource_id)
    : control_(control), resource_id_(resource_id) {
    if (tab_control(control.GetPanelId(), control.GetId()) == nullptr) return;
    const Int16 id = dg().create(resource_id, dialog_kind::tab_page, nullptr, 0);
    // Making the page may have moved the dialogs' items: look them up again.
    dialog_state* parent = dg().dialog(control.GetPanelId());
    item_state* tab = tab_control(control.GetPanelId(), control.GetId());
    dialog_state* page = dg().dialog(id);
    if (page == nullptr) return;
    if (parent == nullptr || tab == nullptr) {
        dg().destroy(id);
        return;
    }
    page->parent = parent->id;
    page->tab_item = control.GetId();
    page->width = tab->width();
    page->height = tab->height();
    page->x = Int16(parent->x + tab->left);
    page->y = Int16(parent->y + tab->top);
    const auto at = std::size_t(std::clamp<Int32>(page_index, 1, Int32(tab->pages.size()) + 1) - 1);
    tab->pages.insert(tab->pages.begin() + std::ptrdiff_t(at), id);
    renumber(*tab);
    id_ = id;
}

TabPage::~TabPage() {
    const Int16 id = GetId();
    if (id == 0) return;
    if (item_state* tab = tab_control(control_.GetPanelId(), control_.GetId())) {
        std::erase(tab->pages, id);
        renumber(*tab);
    }
    dg().destroy(id);
}

Int16 TabPage::GetId() const {
    // The dialog's closing closes its pages; an id handed out again since is not this page.
    const dialog_state* page = dg().dialog(id_);
    if (page == nullptr || page->kind != dialog_kind::tab_page || page->resource_id != resource_id_ ||
        page->parent != control_.GetPanelId() || page->tab_item != control_.GetId())
        return 0;
    return id_;
}

} // namespace DG
