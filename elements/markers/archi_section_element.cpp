/*
 * Works out where the current view's cut line passes through the parent of a section element.
 * with_parent_cut does the shared work: it turns the first edge of the cut line into a plane,
 * fetches the parent from the floor plan database and hands its 3D model to a callback. centre and
 * section_polygons are such callbacks, and write their output only when they succeed.
 * parent_element does the floor plan lookup alone.
 */
#include "elements/markers/archi_section_element.h"

#include <memory>

#include "platform/acapi/records/project_info.h"

#include "host_calls/host_scopes.h"

#include "geometry/path.h"
#include "geometry/plane.h"
#include "geometry/poly_collection.h"
#include "geometry/rect.h"

#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/element_3d_model.h"

namespace Archi_frame {

Archi_section_element::Archi_section_element() : Archi_frame_kind(type, tool_defaults) {}
Archi_section_element::Archi_section_element(const API_Element& record, Archi_drawing* database,
                                             const API_Neig* selection)
    : Archi_frame_kind(record, database, selection) {}
Archi_section_element::Archi_section_element(const Archi_section_element& other) = default;
Archi_section_element::~Archi_section_element() = default;

Archi_element* Archi_section_element::new_from_record(const API_Element& record, Archi_drawing* database,
                                                      const API_Neig* selection) {
    return new Archi_section_element(record, database, selection);
}

// Returns what `use` returns, or false when a step before it fails. The model belongs to the
// parent, which is deleted on return, so `use` must copy or move out whatever it wants to keep.
template <typename Use> bool Archi_section_element::with_parent_cut(Use&& use) {
    Archi_drawing* plan = working_database(plan_scan::none);
    if (plan == nullptr) return false;
    // Asked for before the switch to the floor plan below, while the view's database is still
    // current.
    const std::unique_ptr<Archi_path> cut_line(plan->find_view_cut_plane());
    if (cut_line == nullptr || cut_line->edge_count() == 0) return false;

    database_switch floor_plan;
    floor_plan.change_to(API_FloorPlanDatabase, API_DatabaseUnId{});
    bool answered = false;
    // Declared after floor_plan, so the parent is destroyed before the switch object is.
    const auto parent = auto_element_hold(plan->element_by_guid(part.parent, part.parent_type));
    if (parent != nullptr) {
        element_3d_model& model = parent->get_3d_description();
        if (model.is_loaded()) {
            // Only the first edge counts, even when the line has more; the check on edge_count
            // above guarantees that it exists.
            const Archi_edge edge = cut_line->get_edge(0);
            const Archi_point start(edge.get_start().x(), edge.get_start().y(), 0.0);
            const Archi_point end(edge.get_end().x(), edge.get_end().y(), 0.0);
            const Archi_plane plane(start, end, 2);
            // The x of the edge's start in the plane's local coordinates, which the callbacks pass
            // on to the model's cut functions.
            const double offset = (edge.get_start() * plane.to_local_matrix()).x();
            answered = use(model, plane, offset);
        }
    }
    return answered;
}

bool Archi_section_element::centre(Archi_point& out) {
    return with_parent_cut([&](element_3d_model& model, const Archi_plane& plane, double offset) {
        Archi_rect box;
        // A plane that misses the model has no cut polygons, so the box then comes from
        // plane_extent.
        if (!model.is_cut_by(plane)) {
            if (!model.plane_extent(plane, box, offset)) return false;
        } else {
            Archi_poly_collection cut;
            if (!model.cut_polygons_nested(plane, cut, offset) || cut.count() == 0) return false;
            box = cut.bounding_rect();
        }
        const Archi_point first = box.get_corner1();
        // Halfway between the corners: (2, 1) and (6, 3) give (4, 2).
        out = first + (box.get_corner2() - first) * 0.5;
        return true;
    });
}

bool Archi_section_element::section_polygons(Archi_poly_collection& out) {
    return with_parent_cut([&](element_3d_model& model, const Archi_plane& plane, double offset) {
        Archi_poly_collection cut;
        if (!model.cut_polygons_nested(plane, cut, offset) || cut.count() == 0) return false;
        out = std::move(cut);
        return true;
    });
}

Archi_element* Archi_section_element::parent_element() {
    Archi_drawing* plan = working_database(plan_scan::none);
    if (plan == nullptr) return nullptr;
    database_switch recorded;
    // Gives up before changing the database when the switch has not remembered the current one.
    if (!recorded.is_remembered()) return nullptr;
    recorded.change_to(API_FloorPlanDatabase, API_DatabaseUnId{});
    // The caller owns the element and must delete it, as the hold in with_parent_cut does.
    return plan->element_by_guid(part.parent, part.parent_type);
}

} // namespace Archi_frame
