/*
 * Builds the book's tree of items and keeps it in step with the project's drawing databases:
 * adding a layout makes the database first and copies its key into the item, and removing an item
 * takes its descendants and their databases along. The items vector decides what exists; the two
 * indexes are hints, which a look-up checks and remakes when a walk finds what they lacked.
 * Pointers and references to items must not be kept across a change to that vector.
 */
#include "host/project/layout_book.h"

#include <algorithm>
#include <cstring>

#include "platform/gsroot/ch.h"

#include "host/project/project.h"

namespace host {
namespace {

std::u16string widened(const std::string& text) {
    std::u16string wide(text.size() + 1, u'\0');
    const Int32 n = CHANSI2Unicode(text.data(), Int32(text.size()), wide.data(), Int32(wide.size()));
    // A negative result gives an empty name; cast to size_t unchecked, it would ask for a huge
    // string.
    wide.resize(n < 0 ? 0 : std::size_t(n));
    return wide;
}

database_model& add_database(project_model& project, Int32 type_code, const std::string& name) {
    // The new id is one above the highest among databases of whatever type: 1 when there are none,
    // 5 after ids 1 and 4.
    Int32 top = 0;
    for (const database_model& other : project.databases)
        top = std::max(top, other.id);
    database_model database;
    database.type_code = type_code;
    database.id = top + 1;
    database.name = widened(name);
    project.databases.push_back(database);
    return project.databases.back();
}

} // namespace

// The order matters: root() and master_folder() read items 0 and 1, and the second call already
// needs root().
layout_book::layout_book() {
    add_item(layout_book_item::book, "Layout Book", {});
    add_item(layout_book_item::master_folder, "Masters", root());
}

layout_book_item& layout_book::add_item(Int32 item_type, const std::string& name, const GS::Guid& parent) {
    // The serial only counts up, so removing an item does not free its GUID for a later one. It
    // goes into the first field and, high byte first, into the last four bytes: serial 258 ends in
    // 0, 0, 1, 2.
    const UInt32 serial = next_serial++;
    const UInt8 tail[8] = {
        0x80, 0, 0, 0, UInt8(serial >> 24), UInt8(serial >> 16), UInt8(serial >> 8), UInt8(serial)};
    // Filled in as a local and pushed last, because `parent` may refer into items, as root() does,
    // and push_back can move them.
    layout_book_item item;
    item.guid = GS::Guid(0x1A70B000 + serial, 0x0000, 0x4000, tail);
    // Only the book itself lies outside every item.
    item.parent = parent.IsNull() && !items.empty() ? root() : parent;
    item.item_type = item_type;
    item.name = name;
    items.push_back(item);
    // The database index gets no entry here, since callers set the item's database key only after
    // this returns; find_database picks it up on its first walk.
    by_guid_.emplace(item.guid, items.size() - 1);
    return items.back();
}

GS::Guid layout_book::add_subset(const std::string& name, const GS::Guid& parent) {
    return add_item(layout_book_item::subset, name, parent).guid;
}

namespace {

// The window index fills the upper half. The cast to UInt32 keeps a negative id from spreading its
// sign into it; window 2 with id 5 gives 0x200000005.
UInt64 database_key(UInt16 window_index, Int32 database_id) {
    return (UInt64(window_index) << 32) | UInt32(database_id);
}

} // namespace

void layout_book::rebuild_indexes() {
    by_guid_.clear();
    by_database_.clear();
    by_database_.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        // For a repeated GUID emplace keeps the first position, the same item a walk from the
        // front finds.
        by_guid_.emplace(items[i].guid, i);
        if (items[i].has_database())
            by_database_.emplace(database_key(items[i].window_index, items[i].database_id), i);
    }
}

std::size_t layout_book::guid_hash::operator()(const GS::Guid& g) const noexcept {
    // Multiplying one half before the XOR keeps two equal halves from cancelling to zero.
    UInt64 halves[2];
    std::memcpy(halves, &g, sizeof halves);
    return std::hash<UInt64>()(halves[0] ^ (halves[1] * 0x9E3779B97F4A7C15ull));
}

template <typename Map, typename Key> bool position_in(const Map& index, const Key& key, std::size_t& at) {
    auto it = index.find(key);
    if (it == index.end()) return false;
    at = it->second;
    return true;
}
// Chosen over the template for position_index, whose find writes the position itself.
bool position_in(const position_index& index, UInt64 key, std::size_t& at) {
    return index.find(key, at);
}

template <typename Index, typename Key, typename Match>
layout_book_item* indexed_find(std::vector<layout_book_item>& items, Index& index, const Key& key,
                               Match matches, bool& stale) {
    std::size_t at;
    // `at` is read only after a hit, and the item there must still match, as items may have moved
    // or changed since indexing.
    if (position_in(index, key, at) && at < items.size() && matches(items[at])) return &items[at];
    auto found = std::find_if(items.begin(), items.end(), matches);
    // A key that no item has costs a full walk but leaves the indexes as they are; only a find
    // that the index missed marks them stale.
    if (found == items.end()) return nullptr;
    stale = true;
    return &*found;
}

layout_book_item* layout_book::find(const GS::Guid& guid) {
    bool stale = false;
    layout_book_item* item = indexed_find(
        items, by_guid_, guid, [&](const layout_book_item& i) { return i.guid == guid; }, stale);
    // Rebuilding reads the items without moving them, so the pointer stays good.
    if (stale) rebuild_indexes();
    return item;
}

layout_book_item* layout_book::find_database(UInt16 window_index, Int32 database_id) {
    bool stale = false;
    const auto matches = [&](const layout_book_item& i) {
        return i.has_database() && i.window_index == window_index && i.database_id == database_id;
    };
    layout_book_item* item =
        indexed_find(items, by_database_, database_key(window_index, database_id), matches, stale);
    if (stale) rebuild_indexes();
    return item;
}

GS::Guid add_layout(project_model& project, const std::string& name, const std::string& id_text,
                    double paper_width, double paper_height, const GS::Guid& parent, Int32 master_id) {
    // The database comes first because the item needs its id. `master_id` is stored as given,
    // without a check that such a master exists.
    database_model& database = add_database(project, API_LayoutDatabase, name);
    database.master_id = master_id;
    layout_book_item& item = project.book.add_item(layout_book_item::layout, name, parent);
    item.id_text = id_text;
    item.window_index = database.window_index;
    item.database_id = database.id;
    item.paper_width = paper_width;
    item.paper_height = paper_height;
    return item.guid;
}

Int32 add_master_layout(project_model& project, const std::string& name, double paper_width,
                        double paper_height) {
    database_model& database = add_database(project, API_MasterLayoutDatabase, name);
    layout_book_item& item =
        project.book.add_item(layout_book_item::master_layout, name, project.book.master_folder());
    item.window_index = database.window_index;
    item.database_id = database.id;
    item.paper_width = paper_width;
    item.paper_height = paper_height;
    return database.id;
}

bool remove_layout_book_item(project_model& project, const GS::Guid& guid) {
    layout_book& book = project.book;
    if (book.find(guid) == nullptr || guid == book.root() || guid == book.master_folder()) return false;
    // Parents come before their children, so one walk collects every descendant.
    std::vector<const layout_book_item*> doomed;
    for (const layout_book_item& item : book.items) {
        const bool inside = std::any_of(doomed.begin(), doomed.end(),
                                        [&](const layout_book_item* d) { return d->guid == item.parent; });
        if (item.guid == guid || inside) doomed.push_back(&item);
    }
    for (const layout_book_item* item : doomed) {
        if (!item->has_database()) continue;
        std::erase_if(project.databases, [&](const database_model& database) {
            return database.window_index == item->window_index && database.id == item->database_id;
        });
    }
    // The GUIDs are copied out before erasing, since erase_if shifts items and the pointers in
    // `doomed` would then refer to others.
    std::vector<GS::Guid> gone;
    for (const layout_book_item* item : doomed)
        gone.push_back(item->guid);
    // The indexes keep their old positions; the check in indexed_find turns those down until a
    // look-up remakes them.
    std::erase_if(book.items, [&](const layout_book_item& item) {
        return std::find(gone.begin(), gone.end(), item.guid) != gone.end();
    });
    return true;
}

} // namespace host
