// A stand-in host holding a small project for the element wrappers, bound to the module's host wrappers,
// with the module's seams installed as the shell installs them (the element and attribute wrappers,
// the application's environment made by the database model, ...):
//   attributes: pens 1-7, line types 1-2, fill types 1-2, composites 1-3, materials 1-2;
//   the floor plan (id 1): slabs 1 (a 4 x 3 square at the origin with a 1 x 1 hole at (1, 1), 0.25
//     thick) and 2 (no outline), objects 1 (its record bytes 0xCD far past its object part) and 2 (the
//     markers), a line, section A (line (0,0) (10,0)
//     (10,5), view section 2, start marker object 1, end marker object 2, both shown), elevation E (line
//     (0,-5) (10,-5), view elevation 3, middle marker object 2), detail D (a 2 x 2 boundary at (20, 0),
//     view detail 4, marker object 1) and worksheet W (view worksheet 5, no boundary);
//   the views: section 2, elevation 3, detail 4, worksheet 5;
//   the layout (id 10): placed drawings of a view of this project (at (10, 5), factors 0.5 and 0.1, a
//     boundary (10,5) (12,5) (12,6) (10,6)), of a view of another file, and one without a link.
// The floor plan is current and in front. Element GUIDs are fixture::gs_guid(n) of the numbers below.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kinds.h"

#include "addon/archi_application.h"

#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/archi_environment.h"
#include "database/elements/element_creators.h"

#include "host/host_state.h"
#include "host/project/element_shapes.h"

#include "tests/support/bound_host.h"
#include "tests/support/fixture_project.h"
#include "tests/support/module_wiring.h"

namespace element_fixture {

enum number : UInt32 {
    slab_1 = 1,
    slab_bare = 2,
    object_1 = 11,
    object_2 = 12,
    line_1 = 13,
    section_a = 21,
    elevation_e = 22,
    detail_d = 23,
    worksheet_w = 24,
    drawing_internal = 31,
    drawing_external = 32,
    drawing_plain = 33,
    viewed_item = 91,
    other_item = 92,
};

constexpr Int32 plan_id = 1, section_id = 2, elevation_id = 3, detail_id = 4, worksheet_id = 5,
                layout_id = 10;
inline const std::string other_file = "\\projects\\Other Block.pln";

inline host::shape_contour rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0, 0.0}, {x1, y0, 0.0}, {x1, y1, 0.0}, {x0, y1, 0.0}};
}

inline host::element_model element(UInt32 type, UInt32 number) {
    host::element_model e;
    e.type_code = type;
    e.guid = fixture::gs_guid(number);
    return e;
}

inline host::attribute_model attribute(Int16 index, const std::string& name) {
    host::attribute_model a{index, 0, name, {}, {}};
    a.type_part.resize(672);
    return a;
}

inline API_DatabaseUnId view_id(Int32 number) {
    return {0, 0, number};
}

inline host::element_model cut_plane(UInt32 type, UInt32 number,
                                     const std::vector<std::array<double, 2>>& line, Int32 view) {
    host::element_model e = element(type, number);
    host::put_cut_line(e, line);
    host::put_field(e, offsetof(API_CutPlaneType, direction_flag), UInt8(1));
    host::put_field(e, offsetof(API_CutPlaneType, view_database), view_id(view));
    return e;
}

inline host::element_model drawing(UInt32 number, std::optional<host::drawing_link_model> link) {
    host::element_model e = element(api_placed_drawing_element, number);
    e.drawing_link = std::move(link);
    host::put_field(e, offsetof(API_DrawingType, scale_factor_1), 0.5);
    host::put_field(e, offsetof(API_DrawingType, scale_factor_2), 0.1);
    host::put_field(e, offsetof(API_DrawingType, position_x), 10.0);
    host::put_field(e, offsetof(API_DrawingType, position_y), 5.0);
    return e;
}

inline void build(host::project_model& project) {
    project = host::project_model{};
    project.attributes[1] = {attribute(1, "Pen 1"), attribute(2, "Pen 2"), attribute(3, "Pen 3"),
                             attribute(4, "Pen 4"), attribute(5, "Pen 5"), attribute(6, "Pen 6"),
                             attribute(7, "Pen 7")};
    project.attributes[3] = {attribute(1, "Solid"), attribute(2, "Dashed")};
    project.attributes[4] = {attribute(1, "Brick"), attribute(2, "Stone")};
    project.attributes[5] = {attribute(1, "Sandwich"), attribute(2, "Skins"), attribute(3, "Bare")};
    project.attributes[6] = {attribute(1, "Plaster"), attribute(2, "Oak")};

    host::database_model plan = fixture::database(1, plan_id, u"Floor Plan");
    host::element_model slab = element(api_slab_element, slab_1);
    host::put_polygon(slab, offsetof(API_SlabType, polygon), {rectangle(0, 0, 4, 3), rectangle(1, 1, 2, 2)});
    host::put_field(slab, offsetof(API_SlabType, thickness), 0.25);
    plan.add(slab);
    plan.add(element(api_slab_element, slab_bare));
    host::element_model marker_1 = element(api_object_element, object_1);
    marker_1.kind_record.assign(400, 0xCD); // past the object part too
    plan.add(marker_1);
    plan.add(element(api_object_element, object_2));
    plan.add(element(api_line_element, line_1));
    host::element_model section =
        cut_plane(api_cut_plane_element, section_a, {{0, 0}, {10, 0}, {10, 5}}, section_id);
    host::put_field(section, offsetof(API_CutPlaneType, start_marker), Int32(1));
    host::put_field(section, offsetof(API_CutPlaneType, end_marker), Int32(2));
    host::put_field(section, offsetof(API_CutPlaneType, start_marker_shown), UInt8(1));
    host::put_field(section, offsetof(API_CutPlaneType, end_marker_shown), UInt8(1));
    plan.add(section);
    host::element_model elevation =
        cut_plane(api_elevation_element, elevation_e, {{0, -5}, {10, -5}}, elevation_id);
    host::put_field(elevation, offsetof(API_CutPlaneType, middle_marker), Int32(2));
    plan.add(elevation);
    host::element_model detail = element(api_detail_element, detail_d);
    host::put_polygon(detail, offsetof(API_DetailType, boundary), {rectangle(20, 0, 22, 2)});
    host::put_field(detail, offsetof(API_DetailType, view_database), view_id(detail_id));
    host::put_field(detail, offsetof(API_DetailType, marker_index), Int32(1));
    plan.add(detail);
    host::element_model worksheet = element(api_worksheet_element, worksheet_w);
    host::put_field(worksheet, offsetof(API_DetailType, view_database), view_id(worksheet_id));
    plan.add(worksheet);

    host::database_model layout = fixture::database(5, layout_id, u"Layout L1");
    host::drawing_link_model internal;
    internal.item = fixture::gs_guid(viewed_item);
    internal.title_1 = "Ground Floor";
    host::element_model internal_drawing = drawing(drawing_internal, internal);
    host::put_polygon(internal_drawing, offsetof(API_DrawingType, boundary), {rectangle(10, 5, 12, 6)});
    layout.add(internal_drawing);
    host::drawing_link_model external;
    external.kind = 2;
    external.item = fixture::gs_guid(other_item);
    external.file_path = other_file;
    layout.add(drawing(drawing_external, external));
    layout.add(drawing(drawing_plain, std::nullopt));

    project.databases = {plan,
                         fixture::database(2, section_id, u"Section A"),
                         fixture::database(10, elevation_id, u"Elevation E"),
                         fixture::database(3, detail_id, u"Detail D"),
                         fixture::database(12, worksheet_id, u"Worksheet W"),
                         layout};
    project.current_database = project.front_window = {1, plan_id, 0};
}

} // namespace element_fixture

class element_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        element_fixture::build(project());
        wiring.emplace();
    }
    void TearDown() override {
        wiring.reset();
        bound_host_test::TearDown();
    }

    std::optional<test_support::module_wiring> wiring;

    static host::project_model& project() { return host::state().project; }
    static host::database_model& database(Int32 type, Int32 id) {
        return *project().find_database(type, 0, id);
    }
    static host::database_model& floor_plan() { return database(1, element_fixture::plan_id); }
    static host::element_model& stored(Int32 type, Int32 id, UInt32 number) {
        return *database(type, id).find(fixture::gs_guid(number));
    }
    static void make_current(Int32 type, Int32 id) {
        project().current_database = project().front_window = {type, id, 0};
    }
    static std::size_t calls_of(const std::string& name) {
        const auto names = host::state().call_names();
        return std::size_t(std::count(names.begin(), names.end(), name));
    }
    static void clear_calls() { host::state().clear_calls(); }

    // The environment's plan: the drawing database of the host's current database.
    static Archi_frame::Archi_plan& plan() {
        return *Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::none);
    }
    // The wrapper the registry makes for the element of the current database, as Kind; null when it is
    // none or of another class.
    template <typename Kind> static std::unique_ptr<Kind> fetched(UInt32 number, UInt32 type) {
        std::unique_ptr<Archi_frame::Archi_element> e(
            plan().element_by_guid(fixture::fixture_guid(number), type));
        if (dynamic_cast<Kind*>(e.get()) == nullptr) return nullptr;
        return std::unique_ptr<Kind>(static_cast<Kind*>(e.release()));
    }
};
