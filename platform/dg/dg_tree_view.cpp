/*
 * Stores each tree view as a map from id to node in its item's state, with nesting and order held
 * in the nodes' parent ids and child lists. A call looks up the item, then the node, and works on
 * that node in place. The invisible root is a node of the same map, so top-level items are simply
 * its children. Inserting and deleting have to keep both sides in step: an id in a child list
 * needs its node in the map, or the walks that read the tree with at() throw.
 */
#include "platform/dg/dg_tree_view.h"

#include <algorithm>

#include "platform/dg/dg_manager.h"

using DG::item_state;
using DG::tree_node;
using DG::detail::dg;

namespace {

item_state* tree(Int16 dialog_id, Int16 item) {
    return dg().item(dialog_id, item, DG_ITM_TREEVIEW);
}

// Accepts a null item, so callers can pass on the result of tree() unchecked and test only the
// node. The root is found here like any other id.
tree_node* node_of(item_state* it, Int32 id) {
    if (it == nullptr) return nullptr;
    auto found = it->nodes.find(id);
    return found == it->nodes.end() ? nullptr : &found->second;
}

// A tree item other than the root.
tree_node* entry(Int16 dialog_id, Int16 item, Int32 id) {
    // Refusing the root here keeps text, icons, colour and selection off it. Inserting, deleting
    // and asking for relations use node_of instead, because the root is a valid argument there.
    return id == DG_TVI_ROOT ? nullptr : node_of(tree(dialog_id, item), id);
}

// Erases the descendants first and the node last. The parent's child list is not touched, so the
// caller has to take the id out of it.
void erase_subtree(item_state& it, Int32 id) {
    tree_node* n = node_of(&it, id);
    if (n == nullptr) return;
    std::vector<Int32> children = n->children;
    for (Int32 child : children)
        erase_subtree(it, child);
    it.nodes.erase(id);
}

// Walks parent before children, in sibling order: with top-level items 1 and 3, and 2 below 1, the
// selected ones come out as 1, 2, 3. The map's own order would not give this.
void collect_selected(const item_state& it, Int32 id, std::vector<Int32>& out) {
    const tree_node& n = it.nodes.at(id);
    if (id != DG_TVI_ROOT && n.selected) out.push_back(id);
    for (Int32 child : n.children)
        collect_selected(it, child, out);
}

// Steps along the parent's child list. Among siblings 4, 7, 9, a step of 1 from 9 gives index 3,
// equal to the size, and a step of -1 from 4 gives -1; both answer DG_TVI_NONE. Callers keep the
// root out, as it has no siblings.
Int32 sibling(const item_state& it, Int32 id, int step) {
    const tree_node& n = it.nodes.at(id);
    const auto& siblings = it.nodes.at(n.parent).children;
    auto at = std::find(siblings.begin(), siblings.end(), id) - siblings.begin() + step;
    return at < 0 || at >= std::ptrdiff_t(siblings.size()) ? DG_TVI_NONE : siblings[std::size_t(at)];
}

} // namespace

Int32 DGTreeViewInsertItem(Int16 dialog_id, Int16 item, Int32 parent, Int32 position) {
    item_state* it = tree(dialog_id, item);
    tree_node* p = node_of(it, parent);
    if (p == nullptr) return DG_TVI_NONE;
    auto& children = p->children;
    auto at = children.end();
    if (position == DG_TVI_TOP)
        at = children.begin();
    else if (position != DG_TVI_BOTTOM) {
        // The sibling is sought only among this parent's own children, so an id from another
        // branch fails the insertion. With children 1, 2 and position 1, a new id 3 gives 1, 3, 2.
        auto after = std::find(children.begin(), children.end(), position);
        if (after == children.end()) return DG_TVI_NONE;
        at = after + 1;
    }
    // The id is drawn only after every check has passed, so a failed insertion uses none up.
    // Deleting never turns the counter back, so a stale id does not come to name a newer item.
    Int32 id = it->next_node++;
    children.insert(at, id);
    tree_node n;
    n.parent = parent;
    it->nodes[id] = n;
    return id;
}

bool DGTreeViewDeleteItem(Int16 dialog_id, Int16 item, Int32 tree_item) {
    item_state* it = tree(dialog_id, item);
    tree_node* n = node_of(it, tree_item);
    if (n == nullptr) return false;
    // The root's node itself stays, since later insertions at the top level need it as their
    // parent. Only its child list is emptied.
    if (tree_item == DG_TVI_ROOT) {
        std::vector<Int32> top = n->children;
        for (Int32 child : top)
            erase_subtree(*it, child);
        it->nodes[DG_TVI_ROOT].children.clear();
        return true;
    }
    // Unlinking comes first because the parent id is read from the node that the next step
    // destroys.
    std::erase(it->nodes[n->parent].children, tree_item);
    erase_subtree(*it, tree_item);
    return true;
}

Int32 DGTreeViewGetItem(Int16 dialog_id, Int16 item, Int32 tree_item, Int16 relation) {
    item_state* it = tree(dialog_id, item);
    tree_node* n = node_of(it, tree_item);
    if (n == nullptr) return DG_TVI_NONE;
    switch (relation) {
    // The answer does not depend on which item was asked about, as long as that item exists.
    case DG_TVG_TOPMOST: {
        const auto& top = it->nodes[DG_TVI_ROOT].children;
        return top.empty() ? DG_TVI_NONE : top.front();
    }
    case DG_TVG_NEXT:
        return tree_item == DG_TVI_ROOT ? DG_TVI_NONE : sibling(*it, tree_item, 1);
    case DG_TVG_PREVIOUS:
        return tree_item == DG_TVI_ROOT ? DG_TVI_NONE : sibling(*it, tree_item, -1);
    case DG_TVG_PARENT:
        return n->parent;
    case DG_TVG_CHILD:
        return n->children.empty() ? DG_TVI_NONE : n->children.front();
    default:
        return DG_TVI_NONE;
    }
}

bool DGTreeViewSetItemText(Int16 dialog_id, Int16 item, Int32 tree_item, const char* text) {
    tree_node* n = entry(dialog_id, item, tree_item);
    if (n == nullptr) return false;
    n->text = text != nullptr ? text : "";
    return true;
}

Int32 DGTreeViewGetItemText(Int16 dialog_id, Int16 item, Int32 tree_item, char* buffer, Int32 size) {
    tree_node* n = entry(dialog_id, item, tree_item);
    // A missing item takes the same path as an item with an empty text, so the two look alike to
    // the caller.
    return DG::detail::copy_text(n != nullptr ? n->text : std::string(), buffer, size);
}

bool DGTreeViewSetItemUserData(Int16 dialog_id, Int16 item, Int32 tree_item, DGUserData user_data) {
    tree_node* n = entry(dialog_id, item, tree_item);
    if (n == nullptr) return false;
    n->user_data = user_data;
    return true;
}

DGUserData DGTreeViewGetItemUserData(Int16 dialog_id, Int16 item, Int32 tree_item) {
    tree_node* n = entry(dialog_id, item, tree_item);
    // 0 is also the answer for an item whose stored data is 0.
    return n != nullptr ? n->user_data : 0;
}

bool DGTreeViewSetItemIconId(Int16 dialog_id, Int16 item, Int32 tree_item, Int16 kind, Int16 icon) {
    tree_node* n = entry(dialog_id, item, tree_item);
    // The kind is used directly as the index into the icons, so other values must be turned away
    // before the access.
    if (n == nullptr || (kind != DG_TVIT_NORMAL && kind != DG_TVIT_STATE)) return false;
    n->icons[kind] = icon;
    return true;
}

Int16 DGTreeViewGetItemIconId(Int16 dialog_id, Int16 item, Int32 tree_item, Int16 kind) {
    tree_node* n = entry(dialog_id, item, tree_item);
    if (n == nullptr || (kind != DG_TVIT_NORMAL && kind != DG_TVIT_STATE)) return 0;
    return n->icons[kind];
}

bool DGTreeViewSetItemColor(Int16 dialog_id, Int16 item, Int32 tree_item, UInt16 red, UInt16 green,
                            UInt16 blue) {
    tree_node* n = entry(dialog_id, item, tree_item);
    if (n == nullptr) return false;
    n->text_colour = DG::colour{red, green, blue};
    return true;
}

bool DGTreeViewExpandItem(Int16 dialog_id, Int16 item, Int32 tree_item) {
    tree_node* n = entry(dialog_id, item, tree_item);
    if (n == nullptr) return false;
    n->expanded = true;
    return true;
}

bool DGTreeViewSelectItem(Int16 dialog_id, Int16 item, Int32 tree_item) {
    item_state* it = tree(dialog_id, item);
    tree_node* n = entry(dialog_id, item, tree_item);
    if (n == nullptr) return false;
    // Clearing every node, the target included, leaves exactly one selected once the flag is set
    // below. A multi-selection tree skips this and adds to its selection.
    if (!it->multi_selection)
        for (auto& [id, other] : it->nodes)
            other.selected = false;
    n->selected = true;
    return true;
}

bool DGTreeViewDeselectItem(Int16 dialog_id, Int16 item, Int32 tree_item) {
    tree_node* n = entry(dialog_id, item, tree_item);
    if (n == nullptr) return false;
    n->selected = false;
    return true;
}

Int32 DGTreeViewGetSelCount(Int16 dialog_id, Int16 item) {
    item_state* it = tree(dialog_id, item);
    if (it == nullptr) return 0;
    Int32 n = 0;
    // Counting over the whole map is enough here, as order does not matter and the root is never
    // marked selected.
    for (const auto& [id, node] : it->nodes)
        n += node.selected ? 1 : 0;
    return n;
}

Int32 DGTreeViewGetSelItems(Int16 dialog_id, Int16 item, Int32* tree_items, Int32 count) {
    item_state* it = tree(dialog_id, item);
    if (it == nullptr || tree_items == nullptr || count <= 0) return 0;
    std::vector<Int32> selected;
    collect_selected(*it, DG_TVI_ROOT, selected);
    // All selected items are collected before the cut: with three selected and a count of 2, the
    // first two in tree order are written.
    Int32 n = std::min(count, Int32(selected.size()));
    std::copy_n(selected.begin(), n, tree_items);
    return n;
}

bool DGTreeViewDisableDraw(Int16 dialog_id, Int16 item) {
    item_state* it = tree(dialog_id, item);
    if (it == nullptr) return false;
    ++it->draw_disabled;
    return true;
}

bool DGTreeViewEnableDraw(Int16 dialog_id, Int16 item) {
    item_state* it = tree(dialog_id, item);
    if (it == nullptr) return false;
    // Stopping at 0 means a surplus enable is not saved up: the next disable still holds drawing
    // off.
    if (it->draw_disabled > 0) --it->draw_disabled;
    return true;
}
