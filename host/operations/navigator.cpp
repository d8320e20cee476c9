// Host operations on the layout book's navigator: items by GUID, their parents, searches by database,
// and the layout info of the layout and master-layout databases.
#include "host/operations/navigator.h"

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
#include "host/operations/navigator_views.h"
#include "host/project/view_map.h"

namespace host {
namespace {

project_model& project() {
    return state().project;
}
layout_book& book() {
    return project().book;
}

// Texts longer than the field are cut, as the host cuts them.
template <std::size_t N> void copy_text(const std::string& text, char (&field)[N]) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

const database_model* database_of(const layout_book_item& item) {
    if (!item.has_database()) return nullptr;
    return project().find_database(0, item.window_index, item.database_id);
}

void fill_database(API_DatabaseInfo& info, const database_model& database) {
    info.type_code = database.type_code;
    info.id_head = database.id_head;
    info.window_index = database.window_index;
    info.database_id = database.id;
    info.master_id.window_index = database.master_window_index;
    info.master_id.number = database.master_id;
    const std::size_t n = std::min<std::size_t>(database.name.size(), std::size(info.name) - 1);
    std::copy_n(database.name.data(), n, info.name);
}

// A database item shows its database's name, so a renamed layout shows the new name. Written straight
// into the field, cut as copy_text cuts, through one buffer kept for every item: a walk of a large book
// fills thousands of records.
template <std::size_t N>
void fill_name(const layout_book_item& item, const database_model* database, char (&field)[N]) {
    if (database == nullptr) {
        copy_text(item.name, field);
        return;
    }
    static std::string name;
    name.assign(database->name.size() * 2 + 1, '\0');
    const Int32 n =
        CHUnicode2ANSI(database->name.data(), Int32(database->name.size()), name.data(), Int32(name.size()));
    const std::size_t length = std::min(n < 0 ? std::size_t(0) : std::size_t(n), sizeof field - 1);
    std::memcpy(field, name.data(), length);
    field[length] = '\0';
}

} // namespace

void fill_navigator_item(API_NavigatorItem& record, const layout_book_item& item) {
    std::memset(&record, 0, sizeof record);
    copy_text(item.id_text, record.ui_id);
    const database_model* database = database_of(item);
    fill_name(item, database, record.name);
    record.guid = to_api_guid(item.guid);
    if (database != nullptr) fill_database(record.database, *database);
    record.map_id = API_LayoutBookMap;
    record.item_type = item.item_type;
}

namespace {

const layout_book_item* item_of(const void* guid) {
    return book().find(to_gs_guid(*static_cast<const API_Guid*>(guid)));
}

} // namespace

GSErrCode navigator_item(void* guid, void* item, void*) {
    if (guid == nullptr || item == nullptr) return APIERR_GENERAL;
    // A saved view the view index knows is answered first: the book's miss walks all its items, and
    // every drawing asks for its view. A GUID names one navigator item, so the order changes no answer.
    if (indexed_view(project(), to_gs_guid(*static_cast<const API_Guid*>(guid))) != nullptr)
        return view_navigator_item(guid, item);
    const layout_book_item* found = item_of(guid);
    // Not in the layout book: a saved view, perhaps.
    if (found == nullptr) return view_navigator_item(guid, item);
    fill_navigator_item(*static_cast<API_NavigatorItem*>(item), *found);
    return NoError;
}

GSErrCode navigator_parent_item(void* guid, void* item, void*) {
    if (guid == nullptr || item == nullptr) return APIERR_GENERAL;
    const layout_book_item* child = item_of(guid);
    if (child == nullptr || child->parent.IsNull()) return APIERR_GENERAL;
    const layout_book_item* parent = book().find(child->parent);
    if (parent == nullptr) return APIERR_GENERAL;
    fill_navigator_item(*static_cast<API_NavigatorItem*>(item), *parent);
    return NoError;
}

GSErrCode search_navigator_items(void* criteria, void* handle, void*) {
    if (criteria == nullptr || handle == nullptr) return APIERR_GENERAL;
    const auto& wanted = *static_cast<const API_NavigatorItem*>(criteria);
    const API_DatabaseUnId id = database_unid(wanted.database);
    // A database has one item in the book, listed after any stale ones the search still holds for it.
    const layout_book_item* item = nullptr;
    std::size_t stale = 0;
    if (wanted.map_id == API_LayoutBookMap) {
        item = book().find_database(id.window_index, id.number);
        if (item != nullptr && item->item_type != wanted.item_type) item = nullptr;
    }
    const auto stale_for_database = [&](const layout_book::stale_search_item& s) {
        return s.window_index == id.window_index && s.database_id == id.number;
    };
    if (item != nullptr)
        stale = std::size_t(std::count_if(book().stale_search_items.begin(), book().stale_search_items.end(),
                                          stale_for_database));
    const std::size_t count = item != nullptr ? stale + 1 : 0;
    // Every byte of every record is written below, so the handle is not cleared first; the item's own
    // record is filled where it lies, last, and the stale ones are copied from it.
    GSHandle result = BMAllocateHandle(GSSize(count * sizeof(API_NavigatorItem)), 0, 0);
    if (result == nullptr) return ErrMemoryFull;
    if (item != nullptr) {
        API_NavigatorItem& record = *reinterpret_cast<API_NavigatorItem*>(*result + stale * sizeof record);
        fill_navigator_item(record, *item);
        std::size_t at = 0;
        for (const layout_book::stale_search_item& s : book().stale_search_items) {
            if (!stale_for_database(s)) continue;
            API_NavigatorItem gone = record;
            gone.guid = to_api_guid(s.guid);
            std::memcpy(*result + at++ * sizeof gone, &gone, sizeof gone);
        }
    }
    *static_cast<GSHandle*>(handle) = result;
    return NoError;
}

GSErrCode layout_info(void* record, void* database_id, void*) {
    if (record == nullptr || database_id == nullptr) return APIERR_GENERAL;
    const auto& id = *static_cast<const API_DatabaseUnId*>(database_id);
    const layout_book_item* item = book().find_database(id.window_index, id.number);
    if (item == nullptr) return APIERR_GENERAL;
    auto& info = *static_cast<API_LayoutInfo*>(record);
    std::memset(&info, 0, sizeof info);
    info.paper_width = item->paper_width;
    info.paper_height = item->paper_height;
    return NoError;
}

} // namespace host
