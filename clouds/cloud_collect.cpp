// Collecting a drawing's clouds from its source view, and the mapping from a placed object's own
// coordinates onto the layout.
#include <cmath>
#include <memory>
#include <utility>

#include "platform/acapi/element_types.h"

#include "framework/text.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_object.h"
#include "database/selection/archi_select.h"

#include "register/records/folioset.h"
#include "register/records/revision_record.h"

#include "clouds/cloud_drawing.h"
#include "clouds/cloud_filter.h"
#include "clouds/cloud_parts.h"

using Archi_frame::Archi_environment;
using Archi_frame::Archi_object;
using Archi_frame::Archi_point;
using Archi_frame::Archi_polygon;
using Archi_frame::plan_scan;

// Mirroring flips x along the object's own axis, so it comes before the turn, and the move comes
// last; another order would put the point elsewhere. For a mirrored object turned by 90 degrees at
// (10, 5), the point (1, 0) becomes (-1, 0), then (0, -1), then (10, 4), which model_to_layout
// takes on to the layout.
void cloud_drawing::object_point_to_layout(const Archi_object& object, Archi_point& point) const {
    if (object.is_mirrored()) point.set_x(-point.x());
    const double c = std::cos(object.get_angle());
    const double s = std::sin(object.get_angle());
    // Both coordinates are read before either is written, as the new y still needs the old x.
    const double x = point.x();
    const double y = point.y();
    const Archi_point position = object.get_position();
    point.set_x(x * c - y * s + position.x());
    point.set_y(x * s + y * c + position.y());
    point.z() += position.z();
    model_to_layout(point);
}

void cloud_drawing::object_outline_to_layout(const Archi_object& object, Archi_polygon& polygon) const {
    const int n = polygon.point_count(0);
    for (int i = 0; i < n; ++i)
        object_point_to_layout(object, polygon.get_point(i));
}

// Records are appended to clouds_ and none are removed first, so a second call on the same drawing
// adds its clouds again.
void cloud_drawing::collect_clouds(Archi_frame::Archi_drawing& database, folioset& reg) {
    Archi_frame::Archi_select selection(nullptr, 20);
    if (switch_to_source_view(database)) {
        select_clouds(database, selection);
        read_clouds(selection, reg);
    }
    // Reached after a failed switch too, with nothing selected. read_clouds must be done by now,
    // as it takes its objects from the selection.
    selection.clear(false);
}

void cloud_drawing::collect_clouds() {
    Archi_frame::Archi_plan* plan = Archi_environment::current_plan(plan_scan::none);
    if (plan == nullptr) return;
    collect_clouds(*plan, *folioset::instance());
}

void cloud_drawing::select_clouds(Archi_frame::Archi_drawing& database,
                                  Archi_frame::Archi_select& selection) {
    // The scan owns the filter from here on.
    auto* filter = new cloud_filter(database, source_view_guid, source_boundary, clip_to_boundary);
    // The walk only reads.
    const Archi_frame::Archi_drawing::counted_walk counted(database);
    // A true answer means that the scan already stands on its first element, so the loop takes the
    // current element before it asks for the next.
    if (database.set_scan(0, api_object_element, filter, 0)) {
        do {
            if (Archi_frame::Archi_element* element = database.current_element())
                selection.add_element(element, false);
        } while (database.next());
    }
    // The plan is shared: the next user walks it without this drawing's filter.
    database.set_scan(0, 0, nullptr, 0);
}

void cloud_drawing::read_clouds(Archi_frame::Archi_select& selection, folioset& reg) {
    for (Int32 i = 0; i < selection.count(); ++i) {
        Archi_object* object = Archi_object::cast(selection.pick_at(i)->element());
        if (object == nullptr) continue;
        const std::string revision_guid =
            Archi_frame::narrow_from_wide(object->get_string("revisionGuid", 0, 0));
        Archi_polygon outline;
        read_cloud_outline(*object, outline);
        object_outline_to_layout(*object, outline);
        const std::string cloud_guid = Archi_frame::guid_to_string(object->get_guid());
        // The object's own origin: mirroring and turning leave it at zero, so the result is the
        // object's position carried onto the layout.
        Archi_point position(0.0, 0.0, 0.0);
        object_point_to_layout(*object, position);
        revision_record* revision = nullptr;
        // A cloud with a revision unknown to the register is passed over without a report, and the
        // outline made for it is dropped.
        if (!reg.find_revision(revision_guid, revision)) continue;
        clouds_.emplace_back(cloud_guid, std::move(outline), position, *revision);
    }
}
