// The host's layout book as a dialog tree view with check boxes: the subsets (folders), the layouts and,
// on request, a folder of the register's external layouts in place of the master folder. The tree items
// carry the state: user data the register layout's index (-1 for any other item), the normal icon the
// kind of item or a layout's revision state, the state icon the check box.
#pragma once

#include <string>
#include <vector>

#include "platform/acapi/records/api_guid.h"

#include "dialog_base/archi_tree_view.h"

struct check_state;
class layout_record;
class revision_record;

namespace layout_tree_icon {
constexpr Int16 checked = 32422;
constexpr Int16 checked_greyed = 32423;
constexpr Int16 unchecked = 32424;
constexpr Int16 unchecked_greyed = 32425;
constexpr Int16 layout = 32413;
constexpr Int16 external_folder = 32421;
constexpr Int16 unreleased = 32429;
constexpr Int16 released = 32430;
} // namespace layout_tree_icon

class layout_tree_dlg_item : public Archi_frame::Archi_tree_view {
public:
    layout_tree_dlg_item(UInt16 dialog_id, UInt16 item_id, bool show_external_layouts);

    // Empties and refills the tree from the layout book; empty when the book cannot be read.
    void rebuild();
    // A level whose children the host does not give stays empty.
    void add_children(Int32 parent, const API_Guid& navigator_item);
    Int32 insert_navigator_item(Int32 parent, const std::string& name, const std::string& id_text,
                                const API_Guid& guid, Int32 item_type);
    void add_external_layouts(Int32 parent);
    Int32 add_external_layout(Int32 parent, layout_record& layout);

    bool is_layout_item(Int32 item) const { return item_user_data(item) != -1; }
    bool is_checked(Int32 item) const;
    bool is_unchecked(Int32 item) const { return !is_checked(item); }
    // Beside the control's own is_enabled(), not hiding it.
    using Archi_frame::Archi_tree_view::is_enabled;
    bool is_enabled(Int32 item) const;
    bool all_children_checked(Int32 item) const;
    // -1 for no selection and for several.
    Int32 selected_item() const;
    // -1 when the tree has none.
    Int32 external_folder() const;
    void checked_layouts(std::vector<Int32>& layouts) const;

    void set_state_icon(Int32 item, Int16 icon);
    void set_check_state(Int32 item, const check_state& state);
    void check(Int32 item);
    void uncheck(Int32 item);
    void check_fixed(Int32 item, bool greyed);
    // The user's actions: a folder takes its descendants along, and the enclosing folders follow.
    void check_item(Int32 item);
    void uncheck_item(Int32 item);
    void toggle_item(Int32 item);
    // Checks exactly those layouts, every one enabled; true when the whole tree ended up checked.
    bool set_checked_layouts(const std::vector<Int32>& layouts);

    void show_unreleased_icon(Int32 item);
    void show_unreleased_icons();
    void show_revision_icons(const revision_record& revision);

private:
    std::vector<Int32> children(Int32 item) const;
    void set_descendants(Int32 item, bool checked);
    bool mark(Int32 first, const std::vector<Int32>& layouts);
    void collect_checked(Int32 first, std::vector<Int32>& layouts) const;
    // Every layout item of the tree, depth first.
    void layout_items(Int32 first, std::vector<Int32>& items) const;
    layout_record* layout_of(Int32 item) const;

    bool show_external_layouts_;
};
