// The pop-up, push-menu, list-view and tree-view operations of Archi_dialog.
#include "platform/dg/dg_list_view.h"
#include "platform/dg/dg_popup.h"
#include "platform/dg/dg_tree_view.h"
#include "platform/gsroot/ch.h"

#include "framework/text.h"

#include "dialog_base/archi_dialog.h"
#include "dialog_base/archi_image.h"
#include "dialog_base/dg_text.h"

namespace Archi_frame {
namespace {

// Asks the insert methods to work out the place from the text. It is replaced before the host
// call, so the host does not see -2.
constexpr Int16 sorted_index = -2;
// Means "at the end" to the insert methods. It equals the "none" result of sorted_position, and
// sorted insertion relies on that.
constexpr Int16 last_index = -1;
// The host's case type 1 of the text comparison.
constexpr CHCompareMode sort_case = CHCompareMode::CaseInsensitive;

// The first index from 1 whose entry the text sorts before or equals; -1 when none.
template <typename EntryText>
Int32 sorted_position(Int32 count, const std::string& text, EntryText entry_text) {
    // The entries must already be in order, since the first hit ends the search. For "Column"
    // among "Beam", "Door" and "Wall" the result is 2, and an equal text goes ahead of the one
    // already there.
    for (Int32 index = 1; index <= count; ++index)
        if (CHCompareTexts(text.c_str(), entry_text(Int16(index)).c_str(), sort_case, CC_Default) < 1)
            return index;
    // Reached when the text sorts after every entry or the list is empty; as an insert index this
    // -1 appends.
    return -1;
}

// Finds the first entry whose whole text matches regardless of case. Indexes start at 1, and a
// miss is -1, not 0, so test for a negative result.
template <typename EntryText> Int32 find_text(Int32 count, const std::string& text, EntryText entry_text) {
    const std::string wanted = to_lower(text);
    for (Int32 index = 1; index <= count; ++index)
        if (to_lower(entry_text(Int16(index))) == wanted) return index;
    return -1;
}

// List entries keep their Archi_image as a pointer in the user data and own it. User data of 0
// becomes a null pointer, for which delete does nothing.
void delete_image(DGUserData user_data) {
    delete reinterpret_cast<Archi_image*>(user_data);
}

} // namespace

// --- Pop-ups. ---

Int32 Archi_dialog::popup_item_count(Int16 item) const {
    return DGPopUpGetItemCount(Int16(id), item);
}
Int16 Archi_dialog::popup_selected(Int16 item) const {
    return DGPopUpGetSelected(Int16(id), item);
}
bool Archi_dialog::popup_select(Int16 item, Int16 index) {
    return DGPopUpSelectItem(Int16(id), item, index);
}

// Gives the low 32 bits only, so stored 0xFFFFFFFF reads as -1. Take popup_user_data_wide when the
// entry holds a pointer or another wide value.
Int32 Archi_dialog::popup_user_data(Int16 item, Int16 index) const {
    return Int32(UInt32(popup_user_data_wide(item, index) & 0xFFFFFFFFu));
}

DGUserData Archi_dialog::popup_user_data_wide(Int16 item, Int16 index) const {
    // When reading, -1 stands for the selected entry, whereas in popup_insert it stands for the
    // end.
    if (index == -1) index = popup_selected(item);
    return DGPopUpGetItemUserData(Int16(id), item, index);
}

std::string Archi_dialog::popup_text(Int16 item, Int16 index) const {
    if (index == -1) index = popup_selected(item);
    return read_dg_text(
        [&](char* buffer, Int32 size) { return DGPopUpGetItemText(Int16(id), item, index, buffer, size); });
}

Int32 Archi_dialog::popup_sorted_position(Int16 item, const std::string& text) const {
    return sorted_position(popup_item_count(item), text,
                           [&](Int16 index) { return popup_text(item, index); });
}

Int32 Archi_dialog::popup_find_text(Int16 item, const std::string& text) const {
    return find_text(popup_item_count(item), text, [&](Int16 index) { return popup_text(item, index); });
}

void Archi_dialog::popup_insert(Int16 item, const std::string& text, Int16 index, DGUserData user_data) {
    // For a text that sorts last this turns -2 into -1, which appends.
    if (index == sorted_index) index = Int16(popup_sorted_position(item, text));
    // The entry has to exist before its text and user data can be set. All three calls get the
    // same index, also when it is -1.
    DGPopUpInsertItem(Int16(id), item, index);
    DGPopUpSetItemText(Int16(id), item, index, text.c_str());
    DGPopUpSetItemUserData(Int16(id), item, index, user_data);
}

bool Archi_dialog::popup_set_icon(Int16 item, Int16 index, Int16 icon) {
    return DGPopUpSetItemIconId(Int16(id), item, index, icon);
}

// Index 0 empties the pop-up; another index removes that one entry.
void Archi_dialog::popup_delete(Int16 item, Int16 index) {
    if (index != 0) {
        DGPopUpDeleteItem(Int16(id), item, index);
        return;
    }
    // Removes from the end until the count is 0. The break matters: a refused deletion would leave
    // the count unchanged and the loop would not end.
    while (DGPopUpGetItemCount(Int16(id), item) != 0)
        if (!DGPopUpDeleteItem(Int16(id), item, Int16(-1))) break; // 65535: the last entry
}

// Compares trimmed texts and, unlike popup_find_text, does not fold case. The first match is
// selected; without one, the fallback index goes to popup_select.
void Archi_dialog::popup_select_text(Int16 item, const std::string& text, Int16 fallback) {
    const std::string wanted = string_trim(text, false);
    const Int32 count = popup_item_count(item);
    for (Int32 index = 1; index <= count; ++index)
        if (string_trim(popup_text(item, Int16(index)), false) == wanted) {
            popup_select(item, Int16(index));
            return;
        }
    popup_select(item, fallback);
}

// --- Push menus. ---

Int16 Archi_dialog::push_menu_select(Int16 item, Int16 index) {
    // The result has several meanings: 0 for an index below 1 or a refused selection, 1 for a
    // selection made, and the entry count for an index past the end. With 5 entries, index 7
    // returns 5 and selects nothing.
    if (index < 1) return 0;
    const Int16 count = DGPushMenuGetItemCount(Int16(id), item);
    if (index > count) return count;
    return DGPushMenuSelectItem(Int16(id), item, index) ? 1 : 0;
}

Int16 Archi_dialog::push_menu_selected(Int16 item) const {
    return DGPushMenuGetSelected(Int16(id), item);
}

// --- List views. ---

bool Archi_dialog::list_disable_draw(Int16 item) {
    return DGListViewDisableDraw(Int16(id), item);
}
bool Archi_dialog::list_enable_draw(Int16 item) {
    return DGListViewEnableDraw(Int16(id), item);
}
Int32 Archi_dialog::list_item_count(Int16 item) const {
    return DGListViewGetItemCount(Int16(id), item);
}
Int16 Archi_dialog::list_selected(Int16 item, Int16 from) const {
    return DGListViewGetSelected(Int16(id), item, from);
}

bool Archi_dialog::list_select(Int16 item, Int16 index) {
    // The lower bound is applied first, so 0 and also a caller's -1 become 1. An index past the
    // end then becomes -1; on an empty list 0 therefore goes to 1 and on to -1.
    if (index < 1) index = 1;
    if (index > list_item_count(item)) index = -1;
    return DGListViewSelectItem(Int16(id), item, index);
}

bool Archi_dialog::list_deselect(Int16 item, Int16 index) {
    return DGListViewDeselectItem(Int16(id), item, index);
}

std::string Archi_dialog::list_item_text(Int16 item, Int16 index) const {
    // Here -1 stands for the selected entry, looked up from entry 1.
    if (index == -1) index = list_selected(item, 1);
    return read_dg_text([&](char* buffer, Int32 size) {
        return DGListViewGetItemText(Int16(id), item, index, buffer, size);
    });
}

Int32 Archi_dialog::list_sorted_position(Int16 item, const std::string& text) const {
    return sorted_position(list_item_count(item), text,
                           [&](Int16 index) { return list_item_text(item, index); });
}

Int32 Archi_dialog::list_find_text(Int16 item, const std::string& text) const {
    return find_text(list_item_count(item), text, [&](Int16 index) { return list_item_text(item, index); });
}

// Matches the exact text, neither trimmed nor case-folded. The fallback passes through the bounds
// of list_select, so a fallback of 0 aims at entry 1.
void Archi_dialog::list_select_text(Int16 item, const std::string& text, Int16 fallback) {
    // From entry 1: there is no entry 0 whose (empty) text could match.
    const Int32 count = list_item_count(item);
    for (Int32 index = 1; index <= count; ++index)
        if (list_item_text(item, Int16(index)) == text) {
            list_select(item, Int16(index));
            return;
        }
    list_select(item, fallback);
}

// Hands the image over to the new entry, which owns it from then on; list_set_item_data or
// list_delete frees it later.
void Archi_dialog::list_insert(Int16 item, const std::string& text, Archi_image* image, Int16 index) {
    if (index == sorted_index) index = Int16(list_sorted_position(item, text));
    std::string shown = text;
    // An entry with an image but no text is labelled with the image's name, cut at the dot.
    if (shown.empty() && image != nullptr) shown = string_before_char(image->name(), '.', true);
    DGListViewInsertItem(Int16(id), item, index);
    DGListViewSetItemText(Int16(id), item, index, shown.c_str());
    // list_set_item_data rejects an index below 1, so -1 has to become the real one. This must
    // follow the insertion: a list that had 4 entries now counts 5, the index of the new one.
    if (index == last_index) index = Int16(list_item_count(item));
    list_set_item_data(item, image, index);
}

void Archi_dialog::list_set_item_data(Int16 item, Archi_image* image, Int16 index) {
    // For an index outside 1 to the count the image is neither stored nor deleted, so it does not
    // pass to the list.
    if (index < 1 || index > list_item_count(item)) return;
    const DGUserData old = DGListViewGetItemUserData(Int16(id), item, index);
    // The entry owns its previous image, which is freed before being replaced. The comparison
    // keeps an image that is set again on its own entry from being deleted and then stored.
    if (old != 0 && old != reinterpret_cast<DGUserData>(image)) delete_image(old);
    DGListViewSetItemUserData(Int16(id), item, index, reinterpret_cast<DGUserData>(image));
    // A null image clears the user data and leaves the entry's picture setting as it is.
    if (image == nullptr) return;

    const DGImageValue strip = DGListViewGetImage(Int16(id), item);
    Int16 strip_count = 0, strip_columns = 0;
    DGListViewGetImageLayout(Int16(id), item, &strip_count, &strip_columns);
    Int16 kind = image->kind();
    // If the list has a strip image and the image's number lies within it, the strip index wins
    // over the image's own kind: with 12 pictures, number 5 is an index and number 13 is not. The
    // max turns a negative count into 0, as -1 converted to unsigned would let every number
    // through.
    if (strip != 0 && image->number() > 0 && image->number() <= UInt32(std::max<Int16>(strip_count, 0)))
        kind = DG_IMAGE_INDEX;
    // Kinds outside the handled range stop here; the entry keeps its image as user data but gets
    // no picture.
    if (kind < DG_IMAGE_VALUE_MINUS_1 || kind > DG_IMAGE_OWNER_DRAWN) return;
    // Filled by list_picture but not read afterwards; the switch goes by kind.
    Int16 picture_kind = 0;
    DGImageValue value = 0;
    // Painted by the dialog itself: no picture is loaded for it.
    if (kind != DG_IMAGE_OWNER_DRAWN) image->list_picture(picture_kind, value);
    // The kind decides how value is read: as a full image value, as a 16-bit resource id, as a
    // 16-bit index into the strip, or not at all for an owner-drawn entry.
    switch (DGImageKind(kind)) {
    case DG_IMAGE_VALUE_MINUS_1:
    case DG_IMAGE_VALUE_0:
    case DG_IMAGE_VALUE_1:
    case DG_IMAGE_BITMAP:
        DGListViewSetItemImage(Int16(id), item, index, kind, value);
        break;
    case DG_IMAGE_ICON:
    case DG_IMAGE_ICON_4:
        DGListViewSetItemImageId(Int16(id), item, index, kind, Int16(value));
        break;
    case DG_IMAGE_INDEX:
        DGListViewSetItemImageIndex(Int16(id), item, index, Int16(value));
        break;
    case DG_IMAGE_OWNER_DRAWN:
        DGListViewSetItemOwnerDrawFlag(Int16(id), item, index);
        break;
    }
}

DGUserData Archi_dialog::list_user_data(Int16 item, Int16 index) const {
    return DGListViewGetItemUserData(Int16(id), item, index);
}

void Archi_dialog::list_delete(Int16 item, Int16 index) {
    // Index 0 means all entries, so each image is freed in turn before the host call below, which
    // receives the same 0.
    if (index == 0) {
        const Int32 count = list_item_count(item);
        for (Int32 entry = 1; entry <= count; ++entry) {
            delete_image(list_user_data(item, Int16(entry)));
            // Cleared right after the delete, so that no entry still points to a freed image when
            // the host removes it.
            DGListViewSetItemUserData(Int16(id), item, Int16(entry), 0);
        }
    } else {
        delete_image(list_user_data(item, index));
        DGListViewSetItemUserData(Int16(id), item, index, 0);
    }
    DGListViewDeleteItem(Int16(id), item, index);
}

Int32 Archi_dialog::list_image_id(Int16 item, Int16 index) const {
    return DGListViewGetItemImageId(Int16(id), item, index);
}

DGImageValue Archi_dialog::list_item_image(Int16 item, Int16 index) const {
    return DGListViewGetItemImage(Int16(id), item, index);
}

bool Archi_dialog::list_set_style(Int16 item, Int16 index, Int16 style) {
    return DGListViewSetItemStyle(Int16(id), item, index, style);
}

bool Archi_dialog::list_set_colour(Int16 item, Int16 index, UInt16 first, UInt16 second, UInt16 third) {
    return DGListViewSetItemColor(Int16(id), item, index, first, second, third);
}

// The channels run from 0 to 65535 in the order red, green, blue. Names are matched exactly, and
// an unlisted name leaves the colour unchanged.
void Archi_dialog::list_set_colour_name(Int16 item, Int16 index, const std::string& name) {
    if (name == "black")
        list_set_colour(item, index, 0, 0, 0);
    else if (name == "red")
        list_set_colour(item, index, 65535, 0, 0);
    else if (name == "green")
        list_set_colour(item, index, 0, 65535, 0);
    else if (name == "blue")
        list_set_colour(item, index, 0, 0, 65535);
}

bool Archi_dialog::list_set_item_size(Int16 item, Int16 width, Int16 height) {
    return DGListViewSetItemSize(Int16(id), item, width, height);
}

bool Archi_dialog::list_item_size(Int16 item, Int16& width, Int16& height) const {
    return DGListViewGetItemSize(Int16(id), item, &width, &height);
}

// The image is only read here and, unlike an entry's image, does not pass to the list. Note the
// order in the host call: second goes ahead of first.
bool Archi_dialog::list_set_image(Int16 item, const Archi_image& image, Int16 first, Int16 second) {
    Int16 kind = 0;
    DGImageValue value = 0;
    image.list_picture(kind, value);
    return DGListViewSetImage(Int16(id), item, kind, value, second, first);
}

// --- Tree views. ---

std::string Archi_dialog::tree_item_text(Int16 item, Int32 entry) const {
    return read_dg_text([&](char* buffer, Int32 size) {
        return DGTreeViewGetItemText(Int16(id), item, entry, buffer, size);
    });
}

Int32 Archi_dialog::tree_item_relation_3(Int16 item, Int32 entry) const {
    return DGTreeViewGetItem(Int16(id), item, entry, 3);
}

// Relation 4 yields the first child, the start of the walk in tree_children, and -1 if there is
// none.
bool Archi_dialog::tree_has_children(Int16 item, Int32 entry) const {
    return DGTreeViewGetItem(Int16(id), item, entry, 4) > 0;
}

// Starts with the first child (relation 4) and follows the next sibling (relation 1) until -1. The
// vector is not cleared and the result is its total size: 2 entries already there plus 3 children
// return 5.
Int32 Archi_dialog::tree_children(Int16 item, Int32 entry, std::vector<Int32>& children) const {
    for (Int32 child = DGTreeViewGetItem(Int16(id), item, entry, 4); child != -1;
         child = DGTreeViewGetItem(Int16(id), item, child, 1))
        children.push_back(child);
    return Int32(children.size());
}

Int32 Archi_dialog::tree_selected(Int16 item, std::vector<Int32>& selected) const {
    const Int32 count = DGTreeViewGetSelCount(Int16(id), item);
    if (count <= 0) return 0;
    // The host fills a buffer of the caller's size, so the count is asked for first and the space
    // reserved from it.
    std::vector<Int32> buffer(std::size_t(count), 0);
    const Int32 given = DGTreeViewGetSelItems(Int16(id), item, buffer.data(), count);
    // The max keeps a negative answer from placing the end of the range before its start. New
    // entries are appended, and the return value counts these alone, unlike tree_children.
    selected.insert(selected.end(), buffer.begin(), buffer.begin() + std::max<Int32>(given, 0));
    return given;
}

// Returns the sibling to insert after: with children A, C and D, text B stops at C and returns A.
// -65535 means ahead of the first child, -65534 the end, also for a parent without children. The
// comparison is the plain one of std::string, so upper case sorts before lower case and an equal
// text goes after its twin.
Int32 Archi_dialog::tree_insert_position(Int16 item, Int32 parent, const std::string& text) const {
    Int32 last = -65535;
    for (Int32 child = DGTreeViewGetItem(Int16(id), item, parent, 4); child != -1;
         child = DGTreeViewGetItem(Int16(id), item, child, 1)) {
        if (text < tree_item_text(item, child)) return last;
        last = child;
    }
    return -65534;
}

Int32 Archi_dialog::tree_insert(Int16 item, Int32 parent, const std::string& text, Int16 icon,
                                Int32 position) {
    // Position 0 asks for the sorted place; other values go to the host as they are.
    if (position == 0) position = tree_insert_position(item, parent, text);
    // The host's answer identifies the new entry, and the text and icon calls need it, so the
    // insertion comes first.
    const Int32 entry = DGTreeViewInsertItem(Int16(id), item, parent, position);
    DGTreeViewSetItemText(Int16(id), item, entry, text.c_str());
    DGTreeViewSetItemIconId(Int16(id), item, entry, 0, icon);
    return entry;
}

} // namespace Archi_frame
