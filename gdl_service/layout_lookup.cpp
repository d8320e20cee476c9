#include "gdl_service/layout_lookup.h"

#include "addon/archi_application.h"
#include "host_calls/host_calls.h"
#include "database/archi_drawing.h"
#include "database/archi_environment.h"
#include "framework/text.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"
#include "register/folioset.h"
#include "register/layout_record.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

template <std::size_t N> std::string record_text(const char (&field)[N]) {
    return std::string(field, std::find(field, field + N, '\0'));
}

template <std::size_t N> std::string record_wide_text(const char16_t (&field)[N]) {
    const char16_t* end = std::find(field, field + N, u'\0');
    return Archi_frame::unicode_to_ansi(Archi_frame::wide_string(field, std::size_t(end - field)));
}

// The first layout item of the book for the database; false when the host finds none.
bool layout_item_of(const API_DatabaseUnId& id, API_NavigatorItem& found) {
    API_NavigatorItem wanted;
    std::memset(&wanted, 0, sizeof wanted);
    wanted.map_id = API_LayoutBookMap;
    wanted.item_type = API_LayoutItem;
    set_database_unid(wanted.database, id);
    GSHandle items = nullptr;
    if (host_environment_request(api_environment::search_navigator_items, &wanted, &items, nullptr) !=
        NoError)
        return false;
    const bool any = BMGetHandleSize(items) >= GSSize(sizeof found);
    if (any) std::memcpy(&found, *items, sizeof found);
    BMKillHandle(&items);
    return any;
}

// GUID text -> position of the register's first internal layout with it, so a request on a large
// register does not walk the layout list. It describes the list whose storage and size it saw last;
// another list, or the same list grown, is taken in again. Every position it gives is checked against
// the list and every miss is confirmed by a walk, so a stale index costs time but never an answer.
class internal_layout_index {
public:
    layout_record* find(add_only_vector<layout_record>& layouts, const std::string& guid) {
        if (layouts.empty()) {
            forget();
            return nullptr;
        }
        take_in(layouts);
        if (layout_record* found = checked(layouts, guid)) return found;
        layout_record* walked = first_internal(layouts, guid);
        if (walked != nullptr || positions.count(guid) != 0) {
            // The list changed in place since it was taken in.
            forget();
            take_in(layouts);
        }
        return walked;
    }

private:
    void forget() {
        positions.clear();
        storage = nullptr;
        size = 0;
    }

    void take_in(add_only_vector<layout_record>& layouts) {
        if (&layouts[0] != storage || layouts.size() < size) forget();
        for (std::size_t i = size; i < layouts.size(); ++i) {
            const layout_record& layout = layouts[i];
            if (layout.type() == layout_record::internal_layout) positions.emplace(layout.guid(), i);
        }
        storage = &layouts[0];
        size = layouts.size();
    }

    static layout_record* first_internal(add_only_vector<layout_record>& layouts, const std::string& guid) {
        for (layout_record& layout : layouts)
            if (layout.type() == layout_record::internal_layout && layout.guid() == guid) return &layout;
        return nullptr;
    }

    layout_record* checked(add_only_vector<layout_record>& layouts, const std::string& guid) const {
        auto it = positions.find(guid);
        if (it == positions.end() || it->second >= layouts.size()) return nullptr;
        layout_record& layout = layouts[it->second];
        if (layout.type() != layout_record::internal_layout || layout.guid() != guid) return nullptr;
        return &layout;
    }

    std::unordered_map<std::string, std::size_t> positions;
    const layout_record* storage = nullptr;
    std::size_t size = 0;
};

internal_layout_index& layout_index() {
    static internal_layout_index index;
    return index;
}

bool book_knows(const std::string& guid_text) {
    GS::Guid guid;
    if (guid.ConvertFromString(guid_text.c_str()) != NoError) return false;
    API_Guid host_guid = to_api_guid(guid);
    API_NavigatorItem item;
    std::memset(&item, 0, sizeof item);
    return host_environment_request(api_environment::navigator_item, &host_guid, &item, nullptr) == NoError;
}

} // namespace

bool read_layout_database(const API_DatabaseUnId& id, layout_database& out) {
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof info);
    set_database_unid(info, id);
    if (host_database_request(api_database::get_database_info, &info, nullptr, nullptr) != NoError)
        return false;
    out = layout_database{};
    out.id = database_unid(info);
    out.name = Archi_frame::to_lower(record_wide_text(info.name));
    return true;
}

void read_layout_item(layout_database& database) {
    API_NavigatorItem item;
    database.has_item = layout_item_of(database.id, item);
    database.item = database.has_item ? item.guid : API_Guid{};
    database.reference = database.has_item ? Archi_frame::to_lower(record_text(item.ui_id)) : std::string();
}

bool list_layout_databases(std::vector<API_DatabaseUnId>& ids) {
    Archi_frame::Archi_environment* environment = the_application.environment(0);
    if (environment == nullptr) return false;
    Archi_frame::Archi_plan* plan = environment->plan(true);
    return plan != nullptr && plan->get_layout_databases(ids);
}

layout_record* layout_of_database(const layout_database& database) {
    if (!database.has_item) return nullptr;
    return find_or_add_internal_layout(folioset::instance()->layout_list(false),
                                       Archi_frame::guid_to_string(database.item));
}

layout_record* find_layout_by_database(add_only_vector<layout_record>& layouts, const API_DatabaseUnId& id) {
    API_NavigatorItem item;
    if (!layout_item_of(id, item)) return nullptr;
    return find_or_add_internal_layout(layouts, Archi_frame::guid_to_string(item.guid));
}

layout_record* find_or_add_internal_layout(add_only_vector<layout_record>& layouts, const std::string& guid) {
    if (layout_record* found = layout_index().find(layouts, guid)) return found;
    if (guid.empty() || !book_knows(guid)) return nullptr;
    layouts.push_back(layout_record(guid));
    layout_record& added = layouts.back();
    added.set_index(Int32(layouts.size() - 1));
    return &added;
}
