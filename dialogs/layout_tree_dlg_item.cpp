/*
 * Fills a dialog tree from the host's layout book and keeps check boxes on its nodes. rebuild()
 * walks the navigator from the root down and ties each layout node to its register record through
 * the index stored as item user data. Later calls use that index to tell layouts from folders and
 * to reach the record, so it holds only while the register's layout list keeps its order. The
 * checks have no separate model: the state icon is written and read back as the state. Clicks go
 * through check_item and uncheck_item, while set_checked_layouts writes a whole selection at once.
 */
#include "dialogs/layout_tree_dlg_item.h"

#include <algorithm>
#include <cstring>

#include "platform/acapi/request_selectors.h"
#include "platform/dg/dg.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "database/elements/layout_book.h"

#include "register/records/check_state.h"
#include "register/records/folioset.h"

#include "dialogs/dialog_texts.h"

namespace {

constexpr Int32 none = DG_TVI_NONE;

Int16 icon_of_type(Int32 type) {
    switch (type) {
    case API_ProjectItem:
        return 32409;
    case API_StoryItem:
        return 32410;
    case API_SectionItem:
        return 32411;
    case API_DetailDrawingItem:
        return 32412;
    case API_PerspectiveItem:
        return 32416;
    case API_AxonometryItem:
        return 32415;
    case API_ListItem:
        return 32418;
    case API_ScheduleItem:
        return 32417;
    case API_HelpItem:
        return 32419;
    case API_LayoutItem:
        return layout_tree_icon::layout;
    case API_MasterLayoutItem:
        return 32414;
    case API_LayoutBookItem:
        return 32408;
    case API_MasterFolderItem:
        return layout_tree_icon::external_folder;
    // Any type not listed above still gets an icon, so an unexpected navigator item shows up in
    // the tree instead of failing.
    default:
        return 32420;
    }
}

bool contains(const std::vector<Int32>& values, Int32 value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

layout_tree_dlg_item::layout_tree_dlg_item(UInt16 dialog_id, UInt16 item_id, bool show_external_layouts)
    : Archi_tree_view(dialog_id, item_id), show_external_layouts_(show_external_layouts) {}

// Drawing is off while the nodes are replaced and is switched back on even when the host request
// fails, which leaves the tree empty. Filling can also add records to the register, because
// insert_navigator_item looks up or creates one for each layout.
void layout_tree_dlg_item::rebuild() {
    disable_draw();
    delete_item(DG_TVI_ROOT);
    API_NavigatorSet set;
    std::memset(&set, 0, sizeof set);
    set.map_id = API_LayoutBookMap;
    Int32 set_index = 1;
    if (host_environment_request(api_environment::navigator_set, &set, &set_index, nullptr) == NoError)
        add_children(DG_TVI_ROOT, set.root_item);
    enable_draw();
    DGRedrawItem(Int16(dialog_id), Int16(item_id));
}

// Recurses once per level: it asks the host for the children of one navigator item, inserts them
// under parent and descends into each that is not a layout.
void layout_tree_dlg_item::add_children(Int32 parent, const API_Guid& navigator_item) {
    API_NavigatorItem wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.map_id = API_LayoutBookMap;
    wanted.guid = navigator_item;
    GSHandle items = nullptr;
    if (host_environment_request(api_environment::navigator_children, &wanted, &items, nullptr) != NoError)
        return;
    if (items == nullptr) return;
    const std::size_t count = std::size_t(BMGetHandleSize(items)) / sizeof(API_NavigatorItem);
    std::vector<API_NavigatorItem> records(count);
    if (count > 0) std::memcpy(records.data(), *items, count * sizeof(API_NavigatorItem));
    // The records were copied out first, so the host's memory is released before the recursion
    // below and is not held once per level.
    BMKillHandle(&items);
    for (const API_NavigatorItem& record : records) {
        if (record.item_type == API_MasterFolderItem) {
            // Master layouts are never transmitted; the external layouts take their folder's place.
            if (show_external_layouts_) add_external_layouts(parent);
            continue;
        }
        const Int32 made = insert_navigator_item(parent, Archi_frame::Archi_layout_book::name(record),
                                                 Archi_frame::Archi_layout_book::id_text(record), record.guid,
                                                 record.item_type);
        // Layouts are leaves here. A node that could not be inserted is skipped with its whole
        // subtree, as there is no parent to hang it on.
        if (made != none && record.item_type != API_LayoutItem) add_children(made, record.guid);
    }
}

Int32 layout_tree_dlg_item::insert_navigator_item(Int32 parent, const std::string& name,
                                                  const std::string& id_text, const API_Guid& guid,
                                                  Int32 item_type) {
    const bool layout = item_type == API_LayoutItem;
    // Only layouts show their id: "A.01" and "Plan" become "A.01 Plan", while a folder with an id
    // shows its name alone.
    const std::string text = layout && !id_text.empty() ? id_text + " " + name : name;
    const Int32 made = insert_with_icon(parent, text, 0, DG_TVI_BOTTOM, icon_of_type(item_type));
    if (made == none) return none;
    set_state_icon(made, layout_tree_icon::unchecked);
    // Stays -1 for folders and for a layout without a register record; is_layout_item() then
    // treats both as not being a layout.
    Int32 index = -1;
    if (layout) {
        layout_record* record =
            folioset::instance()->find_or_add_internal_layout(to_gs_guid(guid).ToString());
        if (record != nullptr) index = record->index();
    }
    set_item_user_data(made, index);
    return made;
}

void layout_tree_dlg_item::add_external_layouts(Int32 parent) {
    std::vector<layout_record*> externals =
        collect_external_layouts(folioset::instance()->layout_list(false));
    // The master folder type gives this node the icon by which external_folder() finds it again.
    // The empty guid is not used, since only layouts are looked up in the register.
    const Int32 folder = insert_navigator_item(parent, dialog_string(dialog_text::external_layouts), "",
                                               API_Guid{}, API_MasterFolderItem);
    if (folder == none) return;
    for (layout_record* layout : externals)
        add_external_layout(folder, *layout);
}

Int32 layout_tree_dlg_item::add_external_layout(Int32 parent, layout_record& layout) {
    const Int32 made = insert_sorted(parent, layout.display_name(), 0);
    if (made == none) return none;
    set_item_user_data(made, layout.index());
    set_item_icon(made, layout_tree_icon::layout, DG_TVIT_NORMAL);
    set_state_icon(made, layout_tree_icon::unchecked);
    return made;
}

// Greyed or not makes no difference here; is_enabled() reads the other half of the same icon.
bool layout_tree_dlg_item::is_checked(Int32 item) const {
    const Int32 icon = item_icon(item, DG_TVIT_STATE);
    return icon == layout_tree_icon::checked || icon == layout_tree_icon::checked_greyed;
}

bool layout_tree_dlg_item::is_enabled(Int32 item) const {
    const Int32 icon = item_icon(item, DG_TVIT_STATE);
    return icon == layout_tree_icon::checked || icon == layout_tree_icon::unchecked;
}

std::vector<Int32> layout_tree_dlg_item::children(Int32 item) const {
    std::vector<Int32> out;
    for (Int32 child = related_item(item, DG_TVG_CHILD); child != none;
         child = related_item(child, DG_TVG_NEXT))
        out.push_back(child);
    return out;
}

bool layout_tree_dlg_item::all_children_checked(Int32 item) const {
    for (Int32 child : children(item))
        if (!is_checked(child)) return false;
    return true;
}

Int32 layout_tree_dlg_item::selected_item() const {
    std::vector<Int32> selected;
    return selected_items(selected) == 1 ? selected[0] : none;
}

// Looks only at the direct children of the first node and recognises the folder by its normal
// icon. The methods that change normal icons later touch layout items only, so this mark survives
// them.
Int32 layout_tree_dlg_item::external_folder() const {
    const Int32 book = first_item();
    if (book == none) return none;
    for (Int32 child : children(book))
        if (item_icon(child, DG_TVIT_NORMAL) == layout_tree_icon::external_folder) return child;
    return none;
}

void layout_tree_dlg_item::set_state_icon(Int32 item, Int16 icon) {
    set_item_icon(item, icon, DG_TVIT_STATE);
}

void layout_tree_dlg_item::set_check_state(Int32 item, const check_state& state) {
    set_state_icon(item, Int16(state.icon()));
}

// Keeps the greyed look: unchecked_greyed becomes checked_greyed, not checked. uncheck() does the
// same in the other direction.
void layout_tree_dlg_item::check(Int32 item) {
    set_state_icon(item, is_enabled(item) ? layout_tree_icon::checked : layout_tree_icon::checked_greyed);
}

void layout_tree_dlg_item::uncheck(Int32 item) {
    set_state_icon(item, is_enabled(item) ? layout_tree_icon::unchecked : layout_tree_icon::unchecked_greyed);
}

void layout_tree_dlg_item::check_fixed(Int32 item, bool greyed) {
    set_state_icon(item, greyed ? layout_tree_icon::checked_greyed : layout_tree_icon::checked);
}

void layout_tree_dlg_item::set_descendants(Int32 item, bool checked) {
    for (Int32 child : children(item)) {
        checked ? check(child) : uncheck(child);
        set_descendants(child, checked);
    }
}

// After the item and its descendants, the enclosing folders are checked as long as all their
// children are. With one of two layouts already checked, checking the second also checks their
// folder, and then that folder's parent is tested.
void layout_tree_dlg_item::check_item(Int32 item) {
    check(item);
    if (!is_layout_item(item)) set_descendants(item, true);
    for (Int32 up = related_item(item, DG_TVG_PARENT); up > 0; up = related_item(up, DG_TVG_PARENT)) {
        // A folder left unchecked here is itself an unchecked child of the next one up, so going
        // further could not check anything.
        if (!all_children_checked(up)) break;
        check(up);
    }
}

// Unlike check_item, this needs no test on the way up: one unchecked descendant is enough to clear
// every enclosing folder.
void layout_tree_dlg_item::uncheck_item(Int32 item) {
    uncheck(item);
    if (!is_layout_item(item)) set_descendants(item, false);
    for (Int32 up = related_item(item, DG_TVG_PARENT); up > 0; up = related_item(up, DG_TVG_PARENT))
        uncheck(up);
}

void layout_tree_dlg_item::toggle_item(Int32 item) {
    is_unchecked(item) ? check_item(item) : uncheck_item(item);
}

// Handles first and its following siblings, and returns whether everything at this level and below
// ended up checked. For a folder with layouts 3 and 5 and the list {3}, 3 is checked, 5 is not,
// the result is false and the folder keeps its state.
bool layout_tree_dlg_item::mark(Int32 first, const std::vector<Int32>& layouts) {
    bool all = true;
    for (Int32 at = first; at != none; at = related_item(at, DG_TVG_NEXT)) {
        const Int32 child = related_item(at, DG_TVG_CHILD);
        if (child != none) {
            const bool complete = mark(child, layouts);
            // An incomplete folder is not cleared here; set_checked_layouts unchecks the tree
            // beforehand for that reason.
            if (complete) check(at);
            all = all && complete;
        } else if (is_layout_item(at)) {
            const bool wanted = contains(layouts, item_user_data(at));
            // Written directly instead of through check(), so a greyed layout becomes enabled
            // again.
            set_state_icon(at, wanted ? layout_tree_icon::checked : layout_tree_icon::unchecked);
            all = all && wanted;
        } else {
            // A folder without children has nothing unchecked in it, so it counts as complete and
            // does not hold back its parents.
            check(at);
        }
    }
    return all;
}

bool layout_tree_dlg_item::set_checked_layouts(const std::vector<Int32>& layouts) {
    const Int32 book = first_item();
    if (book == none) return true;
    uncheck_item(book);
    return mark(book, layouts);
}

// Folders are walked but not reported, so the result holds register indices of layouts only.
// Indices are appended; the caller's vector is not emptied first.
void layout_tree_dlg_item::collect_checked(Int32 first, std::vector<Int32>& layouts) const {
    for (Int32 at = first; at != none; at = related_item(at, DG_TVG_NEXT)) {
        collect_checked(related_item(at, DG_TVG_CHILD), layouts);
        if (is_layout_item(at) && is_checked(at)) layouts.push_back(item_user_data(at));
    }
}

void layout_tree_dlg_item::checked_layouts(std::vector<Int32>& layouts) const {
    collect_checked(first_item(), layouts);
}

void layout_tree_dlg_item::layout_items(Int32 first, std::vector<Int32>& items) const {
    for (Int32 at = first; at != none; at = related_item(at, DG_TVG_NEXT)) {
        layout_items(related_item(at, DG_TVG_CHILD), items);
        if (is_layout_item(at)) items.push_back(at);
    }
}

// Null for folders, whose index is -1, and for an index beyond the register's current list. The
// pointer refers into that list.
layout_record* layout_tree_dlg_item::layout_of(Int32 item) const {
    const Int32 index = item_user_data(item);
    auto& layouts = folioset::instance()->layout_list(false);
    if (index < 0 || std::size_t(index) >= layouts.size()) return nullptr;
    return &layouts[std::size_t(index)];
}

void layout_tree_dlg_item::show_unreleased_icon(Int32 item) {
    if (!is_layout_item(item)) return;
    const layout_record* layout = layout_of(item);
    const bool unreleased = layout != nullptr && layout->has_unreleased_revisions();
    set_item_icon(item, unreleased ? layout_tree_icon::unreleased : layout_tree_icon::layout, DG_TVIT_NORMAL);
}

void layout_tree_dlg_item::show_unreleased_icons() {
    std::vector<Int32> items;
    layout_items(first_item(), items);
    for (Int32 item : items)
        show_unreleased_icon(item);
}

// Writes the same normal icon as show_unreleased_icons(), so whichever ran last is what the
// layouts show. A layout not linked to the revision gets the plain icon, just like one whose link
// is not released.
void layout_tree_dlg_item::show_revision_icons(const revision_record& revision) {
    std::vector<Int32> items;
    layout_items(first_item(), items);
    for (Int32 item : items) {
        const layout_record* layout = layout_of(item);
        const layout_revision* link = layout != nullptr ? layout->link_of_revision(revision) : nullptr;
        const bool released = link != nullptr && link->is_released();
        set_item_icon(item, released ? layout_tree_icon::released : layout_tree_icon::layout, DG_TVIT_NORMAL);
    }
}
