// The project the cloud tests run on, built straight into the stand-in host's model:
//   layers 1 "Default Layer", 2 "Notes", 3 "Hidden"; the layer combination 1 "Print" shows layer 1 and
//     hides layer 2;
//   library parts: the revision cloud part, a part descending from it ("Cloud Variant"), an unrelated
//     part ("Chair") and the revision label part;
//   the floor plan (id 1) holds the clouds a test places; a section (id 2);
//   the views: story 0 of the plan with its own layer states (1 and 2 shown, 3 hidden), story 1 and
//     story 2 alike, story 0 through "Print", story 0 without layer settings, and the section;
//   the layout (id 10) with a drawing of the story-0 view at (0.2, 0.1), 1:100, turned a quarter, its
//     boundary a square, and a drawing without link or boundary.
// The floor plan is current and in front.
#pragma once

#include <array>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/element_kinds.h"
#include "platform/acapi/records/library_records.h"
#include "platform/acapi/records/parameter_records.h"

#include "database/elements/archi_element.h"

#include "host/project/element_shapes.h"

#include "tests/support/fixture_project.h"
#include "tests/support/parameter_builders.h"
#include "tests/support/view_map_project.h"

#include "cloud_fixture.h"

namespace cloud_project {

inline const std::string cloud_id =
    "{4D781139-5313-4B52-95D9-71E5176C5A35}-{5FE7ABED-5FB5-448B-B1B9-30C860FB22AD}";
inline const std::string variant_id =
    "{0A1B2C3D-0000-4000-8000-000000000001}-{0A1B2C3D-0000-4000-8000-000000000002}";
inline const std::string chair_id =
    "{0A1B2C3D-0000-4000-8000-000000000003}-{0A1B2C3D-0000-4000-8000-000000000004}";
inline const std::string label_id =
    "{B8EC3D29-D518-42F7-88E5-9AC69AAD3549}-{104727B6-F5AB-4163-8BCB-C1C8A8F04A4A}";
inline const std::string object_base_id =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";

// The views, the plan, the section and the layout of the view-map project; the layout's navigator item.
using namespace view_map_project;
enum : UInt32 { layout_item = 110 };
enum element_number : UInt32 { drawing_of_story_0 = 201, drawing_bare = 202, first_cloud = 300 };
constexpr double drawing_scale = 0.01, drawing_angle = std::numbers::pi / 2, drawing_x = 0.2, drawing_y = 0.1;

using test_support::integer;
using test_support::real_array;
using test_support::text;
// The cloud parameters of an outline given row by row.
inline std::vector<host::parameter_model> cloud_parameters(const std::vector<std::array<double, 2>>& outline,
                                                           double count, const std::u16string& revision) {
    std::vector<double> values;
    for (const auto& [x, y] : outline)
        values.insert(values.end(), {x, y});
    return {real_array("cloudPgonXY", Int32(outline.size()), 2, values), integer("cloudPgonN", count),
            text("revisionGuid", revision)};
}

inline host::library_part_model part(const std::u16string& name, const std::string& own,
                                     const std::string& parent,
                                     std::vector<host::parameter_model> parameters) {
    host::library_part_model p;
    p.type_code = api_object_part;
    p.name = name;
    p.file_name = name + u".gsm";
    p.own_id = own;
    p.parent_id = parent;
    p.parameters = std::move(parameters);
    return p;
}

// Where a placed cloud stands and shows.
struct placement {
    double x = 0.0, y = 0.0, angle = 0.0;
    bool mirrored = false;
    Int16 story = 0;
    Int16 layer = 1;
    API_StoryVisibility shown{1, 0, 0, 0, 0, 0};
    std::string part_id = cloud_id;
};

inline host::element_model cloud(UInt32 number, const placement& at, const std::u16string& revision,
                                 const std::vector<std::array<double, 2>>& outline = {
                                     {0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
    host::element_model e = fixture::element(api_object_element, number, at.story, at.layer);
    e.kind_record.clear();
    host::put_field(e, offsetof(API_ObjectRecord, position), API_Coord2D{at.x, at.y});
    host::put_field(e, offsetof(API_ObjectRecord, angle), at.angle);
    host::put_field(e, offsetof(API_ObjectRecord, mirrored), UInt8(at.mirrored ? 1 : 0));
    host::put_field(e, offsetof(API_ObjectRecord, story_visibility), at.shown);
    e.library_part_id = at.part_id;
    e.parameters = cloud_parameters(outline, double(outline.size()), revision);
    return e;
}

inline host::element_model drawing(UInt32 number, const GS::Guid* view_guid) {
    host::element_model e = fixture::element(api_placed_drawing_element, number, 0, 1);
    e.kind_record.clear();
    if (view_guid != nullptr) {
        host::drawing_link_model link;
        link.item = *view_guid;
        e.drawing_link = link;
        host::put_field(e, offsetof(API_DrawingType, scale_factor_1), drawing_scale);
        host::put_field(e, offsetof(API_DrawingType, scale_factor_2), 1.0);
        host::put_field(e, offsetof(API_DrawingType, angle), drawing_angle);
        host::put_field(e, offsetof(API_DrawingType, position_x), drawing_x);
        host::put_field(e, offsetof(API_DrawingType, position_y), drawing_y);
        host::put_field(e, offsetof(API_DrawingType, cloud_value), Int32(42));
        // The boundary covers the model square (0, 0) - (10, 10).
        host::put_polygon(e, offsetof(API_DrawingType, boundary),
                          {{{0.2, 0.1, 0.0}, {0.2, 0.2, 0.0}, {0.1, 0.2, 0.0}, {0.1, 0.1, 0.0}}});
    }
    return e;
}

inline void build(host::project_model& project) {
    view_map_project::build(project);
    const std::vector<host::parameter_model> outline =
        cloud_parameters({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 4, u"");
    project.library_parts = {
        part(u"Velmoran Revision Cloud", cloud_id, object_base_id, outline),
        part(u"Cloud Variant", variant_id, cloud_id, outline),
        part(u"Chair", chair_id, object_base_id, {}),
        part(u"velmoran revision label", label_id, object_base_id,
             {real_array("cloudPgonXY", 1, 2, {0, 0}), integer("cloudPgonN", 0), text("revisionGuid", u""),
              real_array("dwgPgon", 1, 3, {0, 0, 0}), integer("dwgPgonN", 0)}),
    };
    host::database_model layout = fixture::database(5, layout_id, u"Layout A1");
    const GS::Guid story_0_guid = fixture::gs_guid(story_0);
    layout.add(drawing(drawing_of_story_0, &story_0_guid));
    layout.add(drawing(drawing_bare, nullptr));
    project.databases = {fixture::database(1, plan_id, u"Floor Plan"),
                         fixture::database(2, section_id, u"Section A"), layout};
}

} // namespace cloud_project

// A bound host holding the cloud project, the object wrappers installed.
class cloud_project_test : public cloud_host_test {
protected:
    void SetUp() override {
        cloud_host_test::SetUp();
        cloud_project::build(project());
    }
    static host::database_model& floor_plan() {
        return *project().find_database(1, 0, cloud_project::plan_id);
    }
    static host::database_model& layout() { return *project().find_database(5, 0, cloud_project::layout_id); }
    static Archi_frame::Archi_plan& plan() {
        return *Archi_frame::Archi_environment::current_plan(Archi_frame::plan_scan::none);
    }
    static std::string view_text(UInt32 number) { return fixture::gs_guid(number).ToString(); }
    // The wrapper of a stored element of the current database, the caller's.
    static std::unique_ptr<Archi_frame::Archi_element> fetched(UInt32 number, UInt32 type) {
        return std::unique_ptr<Archi_frame::Archi_element>(
            plan().element_by_guid(fixture::fixture_guid(number), type));
    }
};
