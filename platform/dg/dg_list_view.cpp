/*
 * Keeps the contents of list views in the item states owned by the dialog manager; this code holds
 * no data of its own. A call finds its item through view(), and one about a single entry goes on
 * through entry(), which turns the number counted from 1 into a vector position. The call then
 * reads or writes plain fields, so a change is only stored here and nothing is painted.
 */
#include "platform/dg/dg_list_view.h"

#include "platform/dg/dg_manager.h"

using DG::item_state;
using DG::list_view_entry;
using DG::detail::dg;
using DG::detail::index_of;

namespace {

// Passing the list view type makes the manager answer null for an item of another type, so one
// null test covers a closed dialog, a bad number and a wrong item.
item_state* view(Int16 dialog_id, Int16 item) {
    return dg().item(dialog_id, item, DG_ITM_LISTVIEW);
}

// A null item passes through as a null entry, so callers can chain the lookups and test once. The
// pointer goes into the vector, so it must not be kept across an insertion or a deletion.
list_view_entry* entry(item_state* it, Int16 index) {
    if (it == nullptr) return nullptr;
    Int32 at = index_of(index, it->view_entries.size());
    return at < 0 ? nullptr : &it->view_entries[std::size_t(at)];
}

list_view_entry* entry(Int16 dialog_id, Int16 item, Int16 index) {
    return entry(view(dialog_id, item), index);
}

// Run before a new picture is stored, so that an entry holds one form of picture at a time.
// Without it an entry given an icon id and then a picture value would still answer the old icon
// id.
void clear_picture(list_view_entry& e) {
    e.image_kind = 0;
    e.image = 0;
    e.image_id = 0;
    e.image_index = 0;
    e.owner_drawn = false;
}

} // namespace

bool DGListViewDisableDraw(Int16 dialog_id, Int16 item) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    ++it->draw_disabled;
    return true;
}

bool DGListViewEnableDraw(Int16 dialog_id, Int16 item) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    // The count stops at 0, so a surplus enable does not cancel a later disable.
    if (it->draw_disabled > 0) --it->draw_disabled;
    return true;
}

Int16 DGListViewGetItemCount(Int16 dialog_id, Int16 item) {
    item_state* it = view(dialog_id, item);
    return it != nullptr ? Int16(it->view_entries.size()) : 0;
}

bool DGListViewInsertItem(Int16 dialog_id, Int16 item, Int16 index) {
    item_state* it = view(dialog_id, item);
    // The limit keeps the count and the last entry's number within Int16.
    if (it == nullptr || it->view_entries.size() >= 32767) return false;
    std::size_t count = it->view_entries.size();
    if (index != -1 && (index < 1 || std::size_t(index) > count + 1)) return false;
    // index_of() does not fit here, since it takes -1 as the last existing entry and refuses count
    // + 1. With three entries, -1 and 4 both give position 3 and append, while 2 gives position 1
    // and moves the old entries 2 and 3 to 3 and 4.
    std::size_t at = index == -1 ? count : std::size_t(index) - 1;
    it->view_entries.insert(it->view_entries.begin() + std::ptrdiff_t(at), list_view_entry{});
    return true;
}

bool DGListViewDeleteItem(Int16 dialog_id, Int16 item, Int16 index) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    // Has to come before index_of(), which refuses 0. Clearing a list that is already empty also
    // answers true.
    if (index == 0) {
        it->view_entries.clear();
        return true;
    }
    Int32 at = index_of(index, it->view_entries.size());
    if (at < 0) return false;
    // The entries behind the deleted one move down by one number, so a caller deleting several
    // should go from the highest to the lowest.
    it->view_entries.erase(it->view_entries.begin() + at);
    return true;
}

bool DGListViewSetItemText(Int16 dialog_id, Int16 item, Int16 index, const char* text) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    // Null is stored as an empty text, because a std::string must not be assigned a null pointer.
    e->text = text != nullptr ? text : "";
    return true;
}

Int32 DGListViewGetItemText(Int16 dialog_id, Int16 item, Int16 index, char* buffer, Int32 size) {
    list_view_entry* e = entry(dialog_id, item, index);
    // A missing entry is copied as an empty text, so a usable buffer still gets its terminator and
    // the caller never reads old contents.
    return DG::detail::copy_text(e != nullptr ? e->text : std::string(), buffer, size);
}

Int16 DGListViewGetSelected(Int16 dialog_id, Int16 item, Int16 from) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return 0;
    // A `from` of 3 starts at position 2, and one past the last entry skips the loop and gives 0.
    // Passing the previous answer plus 1 walks through a multiple selection.
    for (std::size_t i = from < 1 ? 0 : std::size_t(from) - 1; i < it->view_entries.size(); ++i)
        if (it->view_entries[i].selected) return Int16(i + 1);
    return 0;
}

bool DGListViewSelectItem(Int16 dialog_id, Int16 item, Int16 index) {
    item_state* it = view(dialog_id, item);
    // The entry is looked up before anything is deselected, so a bad index leaves the selection as
    // it was.
    list_view_entry* e = entry(it, index);
    if (e == nullptr) return false;
    if (!it->multi_selection)
        for (list_view_entry& other : it->view_entries)
            other.selected = false;
    e->selected = true;
    return true;
}

bool DGListViewDeselectItem(Int16 dialog_id, Int16 item, Int16 index) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    // Handled apart because entry() has no meaning for 0; it succeeds even when nothing was
    // selected.
    if (index == 0) {
        for (list_view_entry& e : it->view_entries)
            e.selected = false;
        return true;
    }
    list_view_entry* e = entry(it, index);
    if (e == nullptr) return false;
    e->selected = false;
    return true;
}

bool DGListViewSetItemUserData(Int16 dialog_id, Int16 item, Int16 index, DGUserData user_data) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    e->user_data = user_data;
    return true;
}

DGUserData DGListViewGetItemUserData(Int16 dialog_id, Int16 item, Int16 index) {
    list_view_entry* e = entry(dialog_id, item, index);
    return e != nullptr ? e->user_data : 0;
}

bool DGListViewSetItemStyle(Int16 dialog_id, Int16 item, Int16 index, Int16 style) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    e->style = style;
    return true;
}

bool DGListViewSetItemColor(Int16 dialog_id, Int16 item, Int16 index, UInt16 first, UInt16 second,
                            UInt16 third) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    e->text_colour = DG::colour{first, second, third};
    return true;
}

bool DGListViewSetItemSize(Int16 dialog_id, Int16 item, Int16 width, Int16 height) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    // One size serves the whole list, so it is kept on the item and not on its entries.
    it->view_item_width = width;
    it->view_item_height = height;
    return true;
}

bool DGListViewGetItemSize(Int16 dialog_id, Int16 item, Int16* width, Int16* height) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    // Either pointer may be null when the caller wants only the other value.
    if (width) *width = it->view_item_width;
    if (height) *height = it->view_item_height;
    return true;
}

bool DGListViewSetItemImage(Int16 dialog_id, Int16 item, Int16 index, Int16 kind, DGImageValue image) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    clear_picture(*e);
    e->image_kind = kind;
    e->image = image;
    return true;
}

bool DGListViewSetItemImageId(Int16 dialog_id, Int16 item, Int16 index, Int16 kind, Int16 image_id) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    clear_picture(*e);
    e->image_kind = kind;
    e->image_id = image_id;
    return true;
}

bool DGListViewSetItemImageIndex(Int16 dialog_id, Int16 item, Int16 index, Int16 image_index) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    clear_picture(*e);
    // The caller passes no kind, so it is set here to mark that image_index is the field that
    // counts.
    e->image_kind = DG_IMAGE_INDEX;
    e->image_index = image_index;
    return true;
}

bool DGListViewSetItemOwnerDrawFlag(Int16 dialog_id, Int16 item, Int16 index) {
    list_view_entry* e = entry(dialog_id, item, index);
    if (e == nullptr) return false;
    clear_picture(*e);
    e->image_kind = DG_IMAGE_OWNER_DRAWN;
    e->owner_drawn = true;
    return true;
}

// Gives 0 again once the entry gets another form of picture, since those setters clear the id.
Int16 DGListViewGetItemImageId(Int16 dialog_id, Int16 item, Int16 index) {
    list_view_entry* e = entry(dialog_id, item, index);
    return e != nullptr ? e->image_id : 0;
}

DGImageValue DGListViewGetItemImage(Int16 dialog_id, Int16 item, Int16 index) {
    list_view_entry* e = entry(dialog_id, item, index);
    return e != nullptr ? e->image : 0;
}

bool DGListViewSetImage(Int16 dialog_id, Int16 item, Int16 kind, DGImageValue image, Int16 columns,
                        Int16 count) {
    // The strip belongs to the item, so replacing it leaves the entries' own indexes untouched.
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    it->view_image_kind = kind;
    it->view_image = image;
    it->view_image_columns = columns;
    it->view_image_count = count;
    return true;
}

DGImageValue DGListViewGetImage(Int16 dialog_id, Int16 item) {
    item_state* it = view(dialog_id, item);
    return it != nullptr ? it->view_image : 0;
}

// Takes count before columns, the reverse of DGListViewSetImage.
bool DGListViewGetImageLayout(Int16 dialog_id, Int16 item, Int16* count, Int16* columns) {
    item_state* it = view(dialog_id, item);
    if (it == nullptr) return false;
    if (count) *count = it->view_image_count;
    if (columns) *columns = it->view_image_columns;
    return true;
}
