/*
 * Answers questions about the layout book by filling a zeroed request record, sending it to the
 * host and copying the reply out. Replies that hold several items arrive as a memory handle, which
 * is measured for whole records, copied and then killed here. Archi_layout_items instead walks the
 * tree once into a map from database to layout item, and falls back to the single search for a
 * database missing from that map. A stack of shared_walk objects decides whether callers share one
 * such walk.
 */
#include "database/elements/layout_book.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "framework/text.h"

namespace Archi_frame {
namespace {

// The search for the terminator stops at the field's end, so a name that fills the whole array is
// taken in full without reading past it.
template <std::size_t N> std::string record_text(const char (&field)[N]) {
    return std::string(field, std::find(field, field + N, '\0'));
}

template <std::size_t N> std::string record_wide_text(const char16_t (&field)[N]) {
    const char16_t* end = std::find(field, field + N, u'\0');
    return unicode_to_ansi(wide_string(field, std::size_t(end - field)));
}

} // namespace

bool Archi_layout_book::item(const API_Guid& guid, API_NavigatorItem& item) {
    // Copied before the record is cleared, so a guid that refers into item itself keeps its value.
    // The copy also gives the host a pointer it may write through.
    API_Guid host_guid = guid;
    std::memset(&item, 0, sizeof item);
    return host_environment_request(api_environment::navigator_item, &host_guid, &item, nullptr) == NoError;
}

bool Archi_layout_book::item(const std::string& guid_text, API_NavigatorItem& item) {
    GS::Guid guid;
    // A text that does not convert returns before item is cleared, so the caller's record keeps
    // its contents in this case.
    if (guid.ConvertFromString(guid_text.c_str()) != NoError) return false;
    return Archi_layout_book::item(to_api_guid(guid), item);
}

namespace {

// The book's search for the layout items of a database ('SNVI'): the host's handle, null when it fails.
GSHandle search_layout_items(const API_DatabaseUnId& database) {
    API_NavigatorItem wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.map_id = API_LayoutBookMap;
    wanted.item_type = API_LayoutItem;
    set_database_unid(wanted.database, database);
    GSHandle items = nullptr;
    if (host_environment_request(api_environment::search_navigator_items, &wanted, &items, nullptr) !=
        NoError) {
        // A failed request may still have left a block behind, so it is released before null is
        // returned. On success the caller must kill the handle.
        BMKillHandle(&items);
        return nullptr;
    }
    return items;
}

} // namespace

bool Archi_layout_book::layout_item_of(const API_DatabaseUnId& database, API_NavigatorItem& item) {
    GSHandle items = search_layout_items(database);
    // At least one whole record must be present before the copy. With none, item is left as the
    // caller passed it.
    const bool any = items != nullptr && BMGetHandleSize(items) >= GSSize(sizeof item);
    if (any) std::memcpy(&item, *items, sizeof item);
    BMKillHandle(&items);
    return any;
}

std::vector<API_NavigatorItem> Archi_layout_book::layout_items_of(const API_DatabaseUnId& database) {
    GSHandle items = search_layout_items(database);
    // The division counts whole records and drops a partial tail. A null handle gives an empty
    // vector, and the check below then keeps the handle from being dereferenced.
    std::vector<API_NavigatorItem> found(
        items != nullptr ? std::size_t(BMGetHandleSize(items)) / sizeof(API_NavigatorItem) : 0);
    if (!found.empty()) std::memcpy(found.data(), *items, found.size() * sizeof(API_NavigatorItem));
    BMKillHandle(&items);
    return found;
}

std::string Archi_layout_book::enclosing_subsets(const API_Guid& item, bool whole_path) {
    API_NavigatorItem parent;
    std::memset(&parent, 0, sizeof parent);
    API_Guid guid = item;
    if (host_environment_request(api_environment::navigator_parent_item, &guid, &parent, nullptr) != NoError)
        return {};
    if (parent.item_type != API_SubsetItem) return {};
    if (!whole_path) return name(parent);
    // The outer part is built first, so names run from the outside in. For an item in subset B
    // inside subset A, the call for A yields an empty text, the call for B yields \A, and the
    // result is \A\B. With whole_path false the answer is just B.
    return enclosing_subsets(parent.guid, true) + "\\" + name(parent);
}

bool Archi_layout_book::database_info(const API_DatabaseUnId& id, API_DatabaseInfo& info) {
    std::memset(&info, 0, sizeof info);
    // The id goes in after the clearing, because the same record carries the question to the host
    // and the answer back.
    set_database_unid(info, id);
    return host_database_request(api_database::get_database_info, &info, nullptr, nullptr) == NoError;
}

bool Archi_layout_book::layout_info(const API_DatabaseUnId& id, API_LayoutInfo& info) {
    std::memset(&info, 0, sizeof info);
    API_DatabaseUnId database = id;
    return host_environment_request(api_environment::layout_info, &info, &database, nullptr) == NoError;
}

std::string Archi_layout_book::name(const API_NavigatorItem& item) {
    return record_text(item.name);
}

std::string Archi_layout_book::id_text(const API_NavigatorItem& item) {
    return record_text(item.ui_id);
}

std::string Archi_layout_book::name(const API_DatabaseInfo& database) {
    return record_wide_text(database.name);
}

Archi_layout_items::Archi_layout_items() {
    API_NavigatorSet set;
    std::memset(&set, 0, sizeof set);
    set.map_id = API_LayoutBookMap;
    Int32 set_index = 1;
    // A refusal leaves the map empty, and each look-up then goes through the host's search.
    if (host_environment_request(api_environment::navigator_set, &set, &set_index, nullptr) == NoError)
        add_children(set.root_item);
}

namespace {

// Top of a stack linked through outer_. It has no locking, so walks must be opened, used and
// closed on one thread.
Archi_layout_items::shared_walk* innermost_walk = nullptr;

} // namespace

Archi_layout_items::shared_walk::shared_walk() : outer_(innermost_walk) {
    innermost_walk = this;
}

// Restores the previous top, which is correct when walks end in the reverse order of their start,
// as scoped objects do.
Archi_layout_items::shared_walk::~shared_walk() {
    innermost_walk = outer_;
}

// The caller shares ownership, so the result stays valid after the shared_walk ends. A nested
// shared_walk makes its own walk and does not take the outer one's.
std::shared_ptr<const Archi_layout_items> Archi_layout_items::within_notification() {
    if (innermost_walk == nullptr) return std::make_shared<const Archi_layout_items>();
    if (!innermost_walk->walk_) innermost_walk->walk_ = std::make_shared<const Archi_layout_items>();
    return innermost_walk->walk_;
}

UInt64 Archi_layout_items::key(const API_DatabaseUnId& database) {
    // The window index fills the upper 32 bits and the number the lower: index 2 and number 5 give
    // 8589934597. Without the UInt32 cast, a negative number would be widened with set upper bits
    // and hide the index.
    return (UInt64(database.window_index) << 32) | UInt32(database.number);
}

void Archi_layout_items::add_children(const API_Guid& parent) {
    API_NavigatorItem wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.map_id = API_LayoutBookMap;
    wanted.guid = parent;
    GSHandle items = nullptr;
    if (host_environment_request(api_environment::navigator_children, &wanted, &items, nullptr) != NoError ||
        items == nullptr)
        return;
    const std::size_t count = std::size_t(BMGetHandleSize(items)) / sizeof(API_NavigatorItem);
    // Collected first and descended into after the handle is killed, so a deep tree never holds
    // one block for each level.
    std::vector<API_Guid> containers;
    by_database_.reserve(by_database_.size() + count);
    // Only the fields the walk needs are read, not each whole record.
    for (std::size_t i = 0; i < count; ++i) {
        const char* record = *items + i * sizeof(API_NavigatorItem);
        Int32 type = 0;
        API_Guid guid;
        std::memcpy(&type, record + offsetof(API_NavigatorItem, item_type), sizeof type);
        std::memcpy(&guid, record + offsetof(API_NavigatorItem, guid), sizeof guid);
        if (type == API_LayoutItem) {
            // The database's id: the 8 bytes at the record's id head.
            API_DatabaseUnId database;
            static_assert(sizeof database == 8);
            std::memcpy(&database,
                        record + offsetof(API_NavigatorItem, database) + offsetof(API_DatabaseInfo, id_head),
                        sizeof database);
            API_DatabaseUnId master;
            static_assert(sizeof master == sizeof(API_DatabaseInfo::master_id));
            std::memcpy(&master,
                        record + offsetof(API_NavigatorItem, database) +
                            offsetof(API_DatabaseInfo, master_id),
                        sizeof master);
            // emplace leaves an existing key alone, so the first item met for a database stays.
            by_database_.emplace(key(database), layout_item{guid, master});
        } else if (type == API_LayoutBookItem || type == API_SubsetItem) {
            containers.push_back(guid);
        }
    }
    BMKillHandle(&items);
    for (const API_Guid& container : containers)
        add_children(container);
}

bool Archi_layout_items::layout_item_guid(const API_DatabaseUnId& database, API_Guid& guid) const {
    API_DatabaseUnId master;
    return layout_item_guid(database, guid, master);
}

bool Archi_layout_items::layout_item_guid(const API_DatabaseUnId& database, API_Guid& guid,
                                          API_DatabaseUnId& master) const {
    const auto found = by_database_.find(key(database));
    if (found != by_database_.end()) {
        guid = found->second.guid;
        master = found->second.master;
        return true;
    }
    // Both outputs are written on success alone; when the search finds nothing either, they keep
    // the caller's values.
    API_NavigatorItem item;
    if (!Archi_layout_book::layout_item_of(database, item)) return false;
    guid = item.guid;
    master = item.database.master_id;
    return true;
}

} // namespace Archi_frame
