/*
 * Answers navigator requests about saved views by finding the view by GUID in the open project and
 * copying its model into the caller's record. One path fills an item record, adding details from
 * the view's database; the other fills the view's settings and allocates a handle for its layer
 * states. Both clear the record before filling it, so whatever is not set reads as zero.
 */
#include "host/operations/navigator_views.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/records/navigator_view.h"
#include "platform/gsroot/gs_memory.h"

#include "host/host_state.h"

namespace host {
namespace {

// The map id the host gives its view map's items.
constexpr Int32 view_map_id = 2;

// One place is kept for the terminator: a 32-byte field takes at most 31 bytes of text.
template <std::size_t N> void copy_text(const std::string& text, char (&field)[N]) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

// A view whose database is not found still gives a valid item: type, window index and id come from
// the view itself, while id_head stays 0 and the database name empty.
void fill_view_item(API_NavigatorItem& record, const view_item_model& view) {
    std::memset(&record, 0, sizeof record);
    copy_text(view.name, record.name);
    record.guid = to_api_guid(view.guid);
    record.database.type_code = view.database_type;
    record.database.window_index = view.window_index;
    record.database.database_id = view.database_id;
    if (const database_model* database =
            state().project.find_database(view.database_type, view.window_index, view.database_id)) {
        record.database.id_head = database->id_head;
        // Stops one unit short of the field, so the cleared last unit ends the name.
        const std::size_t n =
            std::min<std::size_t>(database->name.size(), std::size(record.database.name) - 1);
        std::copy_n(database->name.data(), n, record.database.name);
    }
    record.story_index = view.story_index;
    record.map_id = view_map_id;
}

} // namespace

GSErrCode view_navigator_item(void* guid, void* item) {
    if (guid == nullptr || item == nullptr) return APIERR_GENERAL;
    const view_item_model* view = find_view(state().project, to_gs_guid(*static_cast<const API_Guid*>(guid)));
    if (view == nullptr) return APIERR_GENERAL;
    fill_view_item(*static_cast<API_NavigatorItem*>(item), *view);
    return NoError;
}

GSErrCode navigator_view(void* item, void* view, void*) {
    if (item == nullptr || view == nullptr) return APIERR_GENERAL;
    const auto& wanted = *static_cast<const API_NavigatorItem*>(item);
    const view_item_model* found = find_view(state().project, to_gs_guid(wanted.guid));
    if (found == nullptr || found->settings_unreadable) return APIERR_GENERAL;
    auto& settings = *static_cast<API_NavigatorView*>(view);
    std::memset(&settings, 0, sizeof settings);
    copy_text(found->layer_combination, settings.layer_combination);
    settings.save_layers = found->keeps_layers ? 1 : 0;
    const GSSize size = GSSize(found->layer_states.size() * sizeof(API_LayerStateEntry));
    // When this fails, the settings are already partly filled but layer_stats is still null from
    // the clearing, so there is nothing to free. A view without layer states asks for a handle of
    // size 0.
    GSHandle states = BMAllocateHandle(size, ALLOCATE_CLEAR, 0);
    if (states == nullptr) return ErrMemoryFull;
    for (std::size_t i = 0; i < found->layer_states.size(); ++i) {
        API_LayerStateEntry entry{};
        entry.layer_index = UInt16(found->layer_states[i].layer_index);
        entry.flags = found->layer_states[i].flags;
        std::memcpy(*states + i * sizeof entry, &entry, sizeof entry);
    }
    settings.layer_stats = states;
    return NoError;
}

} // namespace host
