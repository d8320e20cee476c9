// The wrapper of a tree view item: walks over the tree (children, siblings, parents, depth), sorted
// insertion, icons, colours, user data, expansion and selection. Tree items are the dialog manager's
// ids: 0 the root, -1 none; the walks stop at -1.
#pragma once

#include <string>
#include <vector>

#include "platform/dg/dg_types.h"

#include "dialog_base/archi_control.h"

namespace Archi_frame {

class Archi_tree_view : public Archi_control {
public:
    Archi_tree_view(UInt16 dialog_id, UInt16 item_id) : Archi_control(dialog_id, item_id) {}

    // The tree always comes from the dialog resource: nothing is appended (answers 0).
    Int16 create() override { return 0; }

    // -1 when there is no such item.
    Int32 related_item(Int32 tree_item, Int16 relation) const;
    Int32 first_item() const;
    // The low 32 bits, as a signed number.
    Int32 item_user_data(Int32 tree_item) const;
    DGUserData item_user_data_wide(Int32 tree_item) const;
    // Sign-extended to the full width.
    bool set_item_user_data(Int32 tree_item, Int32 value);
    bool set_item_user_data_wide(Int32 tree_item, DGUserData value);
    // "" for an item the tree does not have.
    void item_text(std::string& text, Int32 tree_item) const;
    bool set_item_text(Int32 tree_item, const std::string& text);
    Int32 item_icon(Int32 tree_item, Int16 kind) const;
    bool set_item_icon(Int32 tree_item, Int16 icon, Int16 kind);
    bool set_item_colour(Int32 tree_item, UInt16 red, UInt16 green, UInt16 blue);
    // Item 0 empties the tree.
    bool delete_item(Int32 tree_item);
    bool expand_item(Int32 tree_item);
    bool select_item(Int32 tree_item);
    Int32 selection_count() const;
    bool disable_draw();
    bool enable_draw();

    // 1 for a top-level item, one more per level below; 0 for an item without a parent.
    Int32 item_depth(Int32 tree_item) const;
    // Empties the vector, then fills it; answers how many items are selected.
    Int32 selected_items(std::vector<Int32>& items) const;
    // Parents before their children.
    void expand_all();
    // After the last child whose text, ignoring case, is not greater; answers the new item.
    Int32 insert_sorted(Int32 parent, std::string text, DGUserData user_data);
    // The same walk with case: -65535 (first), the last child not greater, or -65534 (last).
    Int32 sorted_position(Int32 parent, std::string text) const;
    // Position 0 inserts at the sorted position; answers the new item.
    Int32 insert_with_icon(Int32 parent, std::string text, DGUserData user_data, Int32 position, Int16 icon);
    Int32 insert_first(std::string text, DGUserData user_data);
    // Children before their parents.
    void deselect_all();
    // Appends, in tree order, the user data (32 bits) of every item at the depth (1: top level).
    void collect_user_data(Int32 depth, std::vector<Int32>& values) const;

private:
    void expand_subtree(Int32 tree_item);
    void deselect_subtree(Int32 tree_item);
    void collect_level(Int32 first, Int32 depth, std::vector<Int32>& values) const;
    Int32 insert_named(Int32 parent, Int32 position, const std::string& text, DGUserData user_data);
};

} // namespace Archi_frame
