#include "clouds/cloud_filter.h"

#include "addon/archi_application.h"
#include "clouds/cloud_parts.h"
#include "clouds/cloud_texts.h"
#include "database/archi_drawing.h"
#include "database/archi_environment.h"
#include "database/archi_layer.h"
#include "database/archi_object.h"
#include "database/archi_spec_cache.h"
#include "geometry/poly_collection.h"
#include "host_calls/host_calls.h"
#include "platform/acapi/attribute_types.h"
#include "platform/acapi/records/navigator_records.h"
#include "platform/acapi/records/navigator_view.h"
#include "platform/acapi/request_selectors.h"
#include "platform/gsroot/gs_guid.h"
#include "platform/gsroot/gs_memory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

using Archi_frame::Archi_element;
using Archi_frame::Archi_object;
using Archi_frame::Archi_polygon;

namespace {

// The handle's entries, as many as fit.
template <typename Entry, typename Visit> void for_each_entry(GSConstHandle handle, Visit visit) {
    const GSSize n = BMGetHandleSize(handle) / GSSize(sizeof(Entry));
    for (GSSize i = 0; i < n; ++i) {
        Entry entry;
        std::memcpy(&entry, *handle + i * GSSize(sizeof(Entry)), sizeof entry);
        visit(entry);
    }
}

} // namespace

cloud_drawing::cloud_filter::cloud_filter(Archi_frame::Archi_drawing& database, const std::string& view_guid,
                                          const Archi_polygon& source_boundary, bool clip)
    : boundary(source_boundary), clip_to_boundary(clip) {
    record_database_setting(database);
    record_view_setting(view_guid);
}

bool cloud_drawing::cloud_filter::accepts(Archi_element& element) {
    if (!is_revision_cloud_object(element)) return false;
    if (check_stories && !story_visible(element)) return false;
    API_Elem_Head header;
    if (visible_layers.count(element.get_header(header).layer_index) == 0) return false;
    if (clip_to_boundary && !meets_boundary(element)) return false;
    return true;
}

void cloud_drawing::cloud_filter::record_database_setting(Archi_frame::Archi_drawing& database) {
    API_DatabaseInfo info;
    std::memset(&info, 0, sizeof info);
    if (!database.get_current_database(info)) {
        report_cloud_failure(cloud_text::filter_database_info);
        return;
    }
    check_stories = info.type_code == 1;
}

void cloud_drawing::cloud_filter::record_view_setting(const std::string& view_guid) {
    GS::Guid parsed;
    API_Guid guid = parsed.ConvertFromString(view_guid.c_str()) == NoError ? to_api_guid(parsed) : API_Guid{};
    API_NavigatorItem item;
    std::memset(&item, 0, sizeof item);
    API_NavigatorView view;
    std::memset(&view, 0, sizeof view);
    if (host_environment_request(api_environment::navigator_item, &guid, &item, nullptr) != NoError) {
        report_cloud_failure(cloud_text::filter_navigator_item);
        return;
    }
    if (host_environment_request(api_environment::navigator_view, &item, &view, nullptr) != NoError) {
        report_cloud_failure(cloud_text::filter_navigator_view);
        BMKillHandle(&view.layer_stats);
        return;
    }
    if (view.save_layers != 0) record_layers(view);
    BMKillHandle(&view.layer_stats);
    view_story = item.story_index;
}

void cloud_drawing::cloud_filter::record_layers(const API_NavigatorView& view) {
    const std::size_t name_length = strnlen(view.layer_combination, sizeof view.layer_combination);
    if (name_length == 0) {
        if (view.layer_stats == nullptr) return;
        for_each_entry<API_LayerStateEntry>(view.layer_stats, [this](const API_LayerStateEntry& entry) {
            if ((entry.flags & UInt16(api_layer_hidden)) == 0)
                visible_layers.insert(Int16(entry.layer_index));
        });
        return;
    }
    Archi_frame::Archi_environment* environment = the_application.environment(0);
    Archi_frame::Archi_spec_cache* cache = environment != nullptr ? environment->spec_cache() : nullptr;
    if (cache == nullptr) return;
    const std::string name(view.layer_combination, name_length);
    if (!cache->find_by_name(name, api_layer_comb_attribute)) return;
    const std::unique_ptr<Archi_frame::Archi_attribute> found(cache->current_attribute());
    auto* combination = dynamic_cast<Archi_frame::Archi_layer_combo*>(found.get());
    if (combination == nullptr) return;
    for (Int32 i = 0; i < combination->layer_count(); ++i) {
        const Archi_frame::Archi_layer_state& state = combination->layer(i);
        if (!state.is_hidden()) visible_layers.insert(Int16(state.layer_index()));
    }
}

bool cloud_drawing::cloud_filter::story_visible(Archi_element& element) const {
    const Archi_object* object = Archi_object::cast(&element);
    if (object == nullptr) return false;
    const API_StoryVisibility& shown = object->object_part().story_visibility;
    const Int32 s = element.get_story_index();
    const Int32 v = view_story;
    if (shown.on_home_story != 0 && s == v) return true;
    if (shown.on_all_above != 0 && s < v) return true;
    if (shown.on_all_below != 0 && s > v) return true;
    if (shown.stories_above > 0 && s < v && s + shown.stories_above >= v) return true;
    if (shown.stories_below > 0 && s > v && s - shown.stories_below <= v) return true;
    return false;
}

bool cloud_drawing::cloud_filter::meets_boundary(Archi_element& element) const {
    Archi_polygon outline;
    outline_in_model(element, outline);
    Archi_frame::Archi_poly_collection common;
    boundary.intersect(outline, common);
    return common.count() > 0;
}

void cloud_drawing::cloud_filter::outline_in_model(Archi_element& element, Archi_polygon& polygon) {
    Archi_object* object = Archi_object::cast(&element);
    if (object == nullptr) return;
    read_cloud_outline(*object, polygon);
    const Archi_frame::Archi_point position = object->get_position();
    const double angle = object->get_angle();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const bool mirrored = object->is_mirrored();
    const int n = polygon.point_count(0);
    for (int i = 0; i < n; ++i) {
        Archi_frame::Archi_path_point& p = polygon.get_point(i);
        const double x = mirrored ? -p.x() : p.x();
        const double y = p.y();
        p.set_x(x * c - y * s + position.x());
        p.set_y(x * s + y * c + position.y());
        p.z() += position.z();
    }
}
