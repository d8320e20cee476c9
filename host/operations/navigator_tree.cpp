// Host operations that walk the layout book as a tree: the book's navigator set and the children of an
// item; and the renaming of a layout's database, as the user renaming it in the navigator.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/gsroot/ch.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"
#include "host/operations/navigator.h"

namespace host {

GSErrCode navigator_set(void* set, void* index, void*) {
    if (set == nullptr) return APIERR_GENERAL;
    auto& record = *static_cast<API_NavigatorSet*>(set);
    // The layout book is the one set of its map.
    if (record.map_id != API_LayoutBookMap) return APIERR_GENERAL;
    if (index != nullptr && *static_cast<const Int32*>(index) != 1) return APIERR_GENERAL;
    // The set's root stands above the book: its one child is the layout book item.
    record.root_item = to_api_guid(GS::Guid());
    return NoError;
}

GSErrCode navigator_children(void* parent, void* handle, void*) {
    if (parent == nullptr || handle == nullptr) return APIERR_GENERAL;
    const auto& wanted = *static_cast<const API_NavigatorItem*>(parent);
    if (wanted.map_id != API_LayoutBookMap) return APIERR_GENERAL;
    layout_book& book = state().project.book;
    const GS::Guid parent_guid = to_gs_guid(wanted.guid);
    if (!parent_guid.IsNull()) {
        const layout_book_item* item = book.find(parent_guid);
        if (item == nullptr || item->children_unreadable) return APIERR_GENERAL;
    }
    std::vector<const layout_book_item*> children;
    for (const layout_book_item& child : book.items)
        if (child.parent == parent_guid) children.push_back(&child);
    // Not cleared: every record is filled whole, in place.
    GSHandle result = BMAllocateHandle(GSSize(children.size() * sizeof(API_NavigatorItem)), 0, 0);
    if (result == nullptr) return ErrMemoryFull;
    auto* records = reinterpret_cast<API_NavigatorItem*>(*result);
    for (std::size_t i = 0; i < children.size(); ++i)
        fill_navigator_item(records[i], *children[i]);
    *static_cast<GSHandle*>(handle) = result;
    return NoError;
}

GSErrCode modify_database(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    const auto& info = *static_cast<const API_DatabaseInfo*>(record);
    project_model& project = state().project;
    database_model* database = project.find_database(info.type_code, info.window_index, info.database_id);
    if (database == nullptr) return APIERR_GENERAL;
    const layout_book_item* item = project.book.find_database(info.window_index, info.database_id);
    if (item != nullptr && item->refuses_rename) return APIERR_GENERAL;
    const char16_t* end = std::find(std::begin(info.name), std::end(info.name), u'\0');
    database->name.assign(info.name, end);
    return NoError;
}

} // namespace host
