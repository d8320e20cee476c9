/*
 * Wraps the dialog manager's tree view calls for one dialog item and builds tree walks on top of
 * them. The walks get from item to item through related_item(), asking for the first child, the
 * next sibling or the parent, and end when it answers none. Sorted insertion first walks the
 * children of a parent to find a position, then goes through insert_named(), which creates the
 * item and gives it text and user data. The class keeps no copy of the tree: each answer is read
 * from the dialog at the time of the call.
 */
#include "dialog_base/archi_tree_view.h"

#include "platform/dg/dg_tree_view.h"

#include "framework/text.h"

#include "dialog_base/dg_text.h"

namespace Archi_frame {

namespace {

// Ends the walks below. It differs from 0, which stands for the root, so a test against 0 would
// not end a sibling loop.
constexpr Int32 none = DG_TVI_NONE;

} // namespace

Int32 Archi_tree_view::related_item(Int32 tree_item, Int16 relation) const {
    return DGTreeViewGetItem(Int16(dialog_id), Int16(item_id), tree_item, relation);
}

Int32 Archi_tree_view::first_item() const {
    // The top-level items are the children of the root, item 0. An empty tree gives none, which
    // the walks take as nothing to do.
    return related_item(0, DG_TVG_CHILD);
}

Int32 Archi_tree_view::item_user_data(Int32 tree_item) const {
    // The mask drops the upper bits before the cast to signed, so a stored -1 reads back as
    // 0xFFFFFFFF and then as -1.
    return Int32(UInt32(item_user_data_wide(tree_item) & 0xFFFFFFFFu));
}

DGUserData Archi_tree_view::item_user_data_wide(Int32 tree_item) const {
    return DGTreeViewGetItemUserData(Int16(dialog_id), Int16(item_id), tree_item);
}

bool Archi_tree_view::set_item_user_data(Int32 tree_item, Int32 value) {
    // Going through Int64 extends the sign first, so a negative value is also negative when read
    // at full width.
    return set_item_user_data_wide(tree_item, DGUserData(Int64(value)));
}

bool Archi_tree_view::set_item_user_data_wide(Int32 tree_item, DGUserData value) {
    return DGTreeViewSetItemUserData(Int16(dialog_id), Int16(item_id), tree_item, value);
}

void Archi_tree_view::item_text(std::string& text, Int32 tree_item) const {
    // The lambda is called twice, first without a buffer for the length and then with one, so it
    // must be repeatable and free of side effects.
    text = read_dg_text([&](char* buffer, Int32 size) {
        return DGTreeViewGetItemText(Int16(dialog_id), Int16(item_id), tree_item, buffer, size);
    });
}

bool Archi_tree_view::set_item_text(Int32 tree_item, const std::string& text) {
    return DGTreeViewSetItemText(Int16(dialog_id), Int16(item_id), tree_item, text.c_str());
}

Int32 Archi_tree_view::item_icon(Int32 tree_item, Int16 kind) const {
    return DGTreeViewGetItemIconId(Int16(dialog_id), Int16(item_id), tree_item, kind);
}

bool Archi_tree_view::set_item_icon(Int32 tree_item, Int16 icon, Int16 kind) {
    // The host call takes the kind before the icon, the reverse of this method's parameters. Both
    // are Int16, so the compiler would not notice a swap.
    return DGTreeViewSetItemIconId(Int16(dialog_id), Int16(item_id), tree_item, kind, icon);
}

bool Archi_tree_view::set_item_colour(Int32 tree_item, UInt16 red, UInt16 green, UInt16 blue) {
    return DGTreeViewSetItemColor(Int16(dialog_id), Int16(item_id), tree_item, red, green, blue);
}

bool Archi_tree_view::delete_item(Int32 tree_item) {
    return DGTreeViewDeleteItem(Int16(dialog_id), Int16(item_id), tree_item);
}
bool Archi_tree_view::expand_item(Int32 tree_item) {
    return DGTreeViewExpandItem(Int16(dialog_id), Int16(item_id), tree_item);
}
bool Archi_tree_view::select_item(Int32 tree_item) {
    return DGTreeViewSelectItem(Int16(dialog_id), Int16(item_id), tree_item);
}
Int32 Archi_tree_view::selection_count() const {
    return DGTreeViewGetSelCount(Int16(dialog_id), Int16(item_id));
}
bool Archi_tree_view::disable_draw() {
    return DGTreeViewDisableDraw(Int16(dialog_id), Int16(item_id));
}
bool Archi_tree_view::enable_draw() {
    return DGTreeViewEnableDraw(Int16(dialog_id), Int16(item_id));
}

// Climbs parent by parent until the root or none is reached. For a child of a top-level item the
// first step finds the top-level item, the second finds 0, and the answer is 1 + 1 = 2.
Int32 Archi_tree_view::item_depth(Int32 tree_item) const {
    // Iterative: a tree that (wrongly) answered a cycle must not recurse without end.
    Int32 depth = 0;
    // The bound ends the climb on a cycle; the answer is then 65536.
    for (Int32 at = tree_item; depth < 65536; ++depth) {
        const Int32 parent = related_item(at, DG_TVG_PARENT);
        if (parent == none) return depth;
        if (parent == 0) return depth + 1;
        at = parent;
    }
    return depth;
}

Int32 Archi_tree_view::selected_items(std::vector<Int32>& items) const {
    items.clear();
    const Int32 count = selection_count();
    if (count <= 0) return 0;
    std::vector<Int32> buffer(std::size_t(count), 0);
    const Int32 given = DGTreeViewGetSelItems(Int16(dialog_id), Int16(item_id), buffer.data(), count);
    // The host may report fewer items than the buffer holds, so just the filled part is taken; a
    // negative answer counts as 0 and leaves the vector empty.
    items.assign(buffer.begin(), buffer.begin() + std::max<Int32>(given, 0));
    return Int32(items.size());
}

void Archi_tree_view::expand_all() {
    for (Int32 top = first_item(); top != none; top = related_item(top, DG_TVG_NEXT))
        expand_subtree(top);
}

// Handles one item and everything below it, but not its siblings; expand_all() and the loop here
// step through those. The recursion goes as deep as the tree.
void Archi_tree_view::expand_subtree(Int32 tree_item) {
    const Int32 first_child = related_item(tree_item, DG_TVG_CHILD);
    expand_item(tree_item);
    for (Int32 child = first_child; child != none; child = related_item(child, DG_TVG_NEXT))
        expand_subtree(child);
}

void Archi_tree_view::deselect_all() {
    deselect_subtree(first_item());
}

// Unlike expand_subtree(), this takes the first item of a level and also covers the siblings after
// it. Passing an item from the middle of a level would deselect the later siblings as well. With
// none it does nothing.
void Archi_tree_view::deselect_subtree(Int32 tree_item) {
    for (Int32 at = tree_item; at != none; at = related_item(at, DG_TVG_NEXT)) {
        const Int32 child = related_item(at, DG_TVG_CHILD);
        if (child != none) deselect_subtree(child);
        DGTreeViewDeselectItem(Int16(dialog_id), Int16(item_id), at);
    }
}

// The item has to exist before text and user data can be set, since both calls need its id. A
// parent of 0 makes a top-level item.
Int32 Archi_tree_view::insert_named(Int32 parent, Int32 position, const std::string& text,
                                    DGUserData user_data) {
    const Int32 made = DGTreeViewInsertItem(Int16(dialog_id), Int16(item_id), parent, position);
    set_item_text(made, text);
    set_item_user_data_wide(made, user_data);
    return made;
}

// Relies on the children being in order already, because it stops at the first greater text. Equal
// texts are passed over, so a new "beta" lands after an existing "Beta". Without children, or
// before a greater first child, the position stays at the top.
Int32 Archi_tree_view::insert_sorted(Int32 parent, std::string text, DGUserData user_data) {
    Int32 position = DG_TVI_TOP;
    const std::string wanted = to_lower(text);
    std::string child_text;
    for (Int32 child = related_item(parent, DG_TVG_CHILD); child != none;
         child = related_item(child, DG_TVG_NEXT)) {
        item_text(child_text, child);
        if (wanted < to_lower(child_text)) break;
        position = child;
    }
    return insert_named(parent, position, text, user_data);
}

// Compares with case, so in ASCII "Zebra" comes before "apple", unlike in insert_sorted(). With
// children "Apple" and "Cedar", "Birch" gives the id of "Apple", "Aaron" gives the top and "Dill"
// the bottom. A parent without children gives the bottom too.
Int32 Archi_tree_view::sorted_position(Int32 parent, std::string text) const {
    Int32 position = DG_TVI_TOP;
    std::string child_text;
    for (Int32 child = related_item(parent, DG_TVG_CHILD); child != none;
         child = related_item(child, DG_TVG_NEXT)) {
        item_text(child_text, child);
        if (text < child_text) return position;
        position = child;
    }
    return DG_TVI_BOTTOM;
}

Int32 Archi_tree_view::insert_with_icon(Int32 parent, std::string text, DGUserData user_data, Int32 position,
                                        Int16 icon) {
    // 0 is the request for sorting; other values go to the host unchanged, be they a child's id or
    // the top and bottom constants.
    if (position == 0) position = sorted_position(parent, text);
    const Int32 made = insert_named(parent, position, text, user_data);
    set_item_icon(made, icon, DG_TVIT_NORMAL);
    return made;
}

Int32 Archi_tree_view::insert_first(std::string text, DGUserData user_data) {
    return insert_named(0, DG_TVI_TOP, text, user_data);
}

// Adds to the vector without emptying it, in contrast to selected_items(), so results of several
// calls can be gathered.
void Archi_tree_view::collect_user_data(Int32 depth, std::vector<Int32>& values) const {
    collect_level(first_item(), depth, values);
}

// The depth counts down on the way: for 2, each top-level item passes its children on with 1, and
// those are collected. Nothing below the wanted level is visited, and a depth of 0 or less
// collects nothing. Descending before the step to the next sibling keeps the values in tree order.
void Archi_tree_view::collect_level(Int32 first, Int32 depth, std::vector<Int32>& values) const {
    for (Int32 at = first; at != none; at = related_item(at, DG_TVG_NEXT)) {
        const Int32 child = related_item(at, DG_TVG_CHILD);
        if (child != none && depth >= 2) collect_level(child, depth - 1, values);
        if (depth == 1) values.push_back(item_user_data(at));
    }
}

} // namespace Archi_frame
