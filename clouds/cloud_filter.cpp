/*
 * Decides which elements of a source view count as clouds of one placed drawing. Construction
 * reads whether the story test applies, then the view's story and layers; after that, accepts()
 * judges one candidate at a time. When the drawing clips, the last test carries the element's
 * outline from its own coordinates into the model's and intersects it with the stored boundary.
 * Failed reads are reported instead of thrown, so construction goes on past them.
 */
#include "clouds/cloud_filter.h"

#include <algorithm>
#include <cmath>

#include "platform/acapi/records/navigator_view.h"

#include "geometry/poly_collection.h"

#include "database/elements/archi_drawing.h"
#include "database/library/archi_object.h"

#include "register/form/view_layers.h"

#include "clouds/cloud_parts.h"
#include "clouds/cloud_texts.h"

using Archi_frame::Archi_element;
using Archi_frame::Archi_object;
using Archi_frame::Archi_polygon;

cloud_drawing::cloud_filter::cloud_filter(Archi_frame::Archi_drawing& database, const std::string& view_guid,
                                          const Archi_polygon& source_boundary, bool clip)
    : boundary(source_boundary), clip_to_boundary(clip) {
    record_database_setting(database);
    record_view_setting(view_guid);
}

// The intersection comes last, so it is computed only for elements that already passed the part,
// story and layer tests.
bool cloud_drawing::cloud_filter::accepts(Archi_element& element) {
    if (!is_revision_cloud_object(element)) return false;
    if (check_stories && !story_visible(element)) return false;
    API_Elem_Head header;
    if (visible_layers.count(element.get_header(header).layer_index) == 0) return false;
    if (clip_to_boundary && !meets_boundary(element)) return false;
    return true;
}

void cloud_drawing::cloud_filter::record_database_setting(Archi_frame::Archi_drawing& database) {
    if (!read_current_is_floor_plan(database, check_stories))
        report_cloud_failure(cloud_text::filter_database_info);
}

void cloud_drawing::cloud_filter::record_view_setting(const std::string& view_guid) {
    switch (read_view_story_and_layers(view_guid, view_story, visible_layers)) {
    case view_reading::read:
        break;
    case view_reading::no_navigator_item:
        report_cloud_failure(cloud_text::filter_navigator_item);
        break;
    case view_reading::no_navigator_view:
        report_cloud_failure(cloud_text::filter_navigator_view);
        break;
    }
}

void cloud_drawing::cloud_filter::record_layers(const API_NavigatorView& view) {
    add_visible_layers(view, visible_layers);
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
    // The range counts from the home story: with s = 1 and v = 3, stories_above = 2 gives 1 + 2 >=
    // 3 and shows the object, while stories_above = 1 gives 2 and does not.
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
        // Mirroring comes first, then the turn, then the shift to the placed position. Mirrored,
        // turned by 90 degrees and placed at (10, 5), the point (2, 1) becomes (-2, 1), then (-1,
        // -2), then (9, 3). Both coordinates are copied out before either is set, because each new
        // one needs both old ones.
        const double x = mirrored ? -p.x() : p.x();
        const double y = p.y();
        p.set_x(x * c - y * s + position.x());
        p.set_y(x * s + y * c + position.y());
        p.z() += position.z();
    }
}
