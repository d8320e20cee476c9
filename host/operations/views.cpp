// Opening a navigator item's view by request: the item's database becomes current and its window the
// front window, as the user double-clicking the item in the navigator.
#include "platform/acapi/host_table.h"
#include "platform/gsroot/gs_guid.h"

#include "host/host_state.h"

namespace host {

GSErrCode open_view(void* guid_text, void*, void*) {
    if (guid_text == nullptr) return APIERR_GENERAL;
    GS::Guid guid;
    if (guid.ConvertFromString(static_cast<const char*>(guid_text)) != NoError) return APIERR_GENERAL;
    project_model& project = state().project;
    layout_book_item* item = project.book.find(guid);
    if (item == nullptr || !item->has_database()) return APIERR_GENERAL;
    const Int32 type = item->item_type == layout_book_item::master_layout ? 9 : 5;
    database_model* database = project.find_database(type, item->window_index, item->database_id);
    if (database == nullptr) return APIERR_GENERAL;
    project.current_database = project.front_window = project_model::key_of(*database);
    return NoError;
}

} // namespace host
