/*
 * Finds the story and the visible layers of a navigator view from its guid. The guid leads to a
 * navigator item, the item to the view, and the view to its layers: those of a named layer
 * combination, or the states it carries itself when it names none. Layers are added to the
 * caller's set, which is never cleared here, so several views can be gathered in one.
 */
#include "register/form/view_layers.h"

#include <cstring>
#include <memory>

#include "platform/acapi/attribute_types.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/records/navigator_view.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"

#include "host_calls/host_calls.h"

#include "database/attributes/archi_layer.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_spec_cache.h"

namespace {

// The handle's entries, as many as fit.
template <typename Entry, typename Visit> void for_each_entry(GSConstHandle handle, Visit visit) {
    // Whole entries only: with entries of 8 bytes, a handle of 20 gives 2 and the last 4 bytes are
    // ignored. The handle must not be null.
    const GSSize n = BMGetHandleSize(handle) / GSSize(sizeof(Entry));
    for (GSSize i = 0; i < n; ++i) {
        Entry entry;
        std::memcpy(&entry, *handle + i * GSSize(sizeof(Entry)), sizeof entry);
        visit(entry);
    }
}

} // namespace

bool read_current_is_floor_plan(Archi_frame::Archi_drawing& database, bool& floor_plan) {
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof info);
    // On failure `floor_plan` keeps the caller's value, so the result must be tested first.
    if (!database.get_current_database(info)) return false;
    floor_plan = info.type_code == 1;
    return true;
}

view_reading read_view_story_and_layers(const std::string& view_guid, Int16& story, std::set<Int16>& layers) {
    GS::Guid parsed;
    // Text that is no guid becomes an empty one, and the navigator request decides what comes of
    // it.
    API_Guid guid = parsed.ConvertFromString(view_guid.c_str()) == NoError ? to_api_guid(parsed) : API_Guid{};
    API_NavigatorItem item;
    std::memset(&item, 0, sizeof item);
    API_NavigatorView view;
    std::memset(&view, 0, sizeof view);
    if (host_environment_request(api_environment::navigator_item, &guid, &item, nullptr) != NoError)
        return view_reading::no_navigator_item;
    if (host_environment_request(api_environment::navigator_view, &item, &view, nullptr) != NoError) {
        // The view was zeroed above, so the handle is null unless the request filled it before
        // failing.
        BMKillHandle(&view.layer_stats);
        return view_reading::no_navigator_view;
    }
    // The states lie in the handle, so they are read before it is released. A view that does not
    // save its layers adds none and still counts as read.
    if (view.save_layers != 0) add_visible_layers(view, layers);
    BMKillHandle(&view.layer_stats);
    story = item.story_index;
    return view_reading::read;
}

void add_visible_layers(const API_NavigatorView& view, std::set<Int16>& layers) {
    // Bounded by the array, as a name that fills it has no zero byte at its end.
    const std::size_t name_length = strnlen(view.layer_combination, sizeof view.layer_combination);
    if (name_length == 0) {
        if (view.layer_stats == nullptr) return;
        for_each_entry<API_LayerStateEntry>(view.layer_stats, [&layers](const API_LayerStateEntry& entry) {
            if ((entry.flags & UInt16(api_layer_hidden)) == 0) layers.insert(Int16(entry.layer_index));
        });
        return;
    }
    Archi_frame::Archi_spec_cache* cache = Archi_frame::Archi_environment::current_spec_cache();
    if (cache == nullptr) return;
    const std::string name(view.layer_combination, name_length);
    // The search sets the cache's current attribute, which the next line fetches, so nothing may
    // come between them. An unknown combination adds no layers, and the caller still reports the
    // view as read.
    if (!cache->find_by_name(name, api_layer_comb_attribute)) return;
    const std::unique_ptr<Archi_frame::Archi_attribute> found(cache->current_attribute());
    auto* combination = dynamic_cast<Archi_frame::Archi_layer_combo*>(found.get());
    if (combination == nullptr) return;
    for (Int32 i = 0; i < combination->layer_count(); ++i) {
        const Archi_frame::Archi_layer_state& state = combination->layer(i);
        if (!state.is_hidden()) layers.insert(Int16(state.layer_index()));
    }
}
