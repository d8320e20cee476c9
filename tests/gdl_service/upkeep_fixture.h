// A stand-in host for the library-part upkeep: the module's resources and the module's seams as the
// shell installs them (the element and attribute wrappers, the database model's environment, ...). The
// project "master with one revisions part, two layouts": layers 1 "Default Layer", 2 hidden, 3 locked;
// the parts "Velmoran Revisions", "Velmoran Layout Info" (both with `apiCreated` and `reloadData`) and
// "Chair"; the master layout with one revisions part at (0.1, 0.2), and the layouts L1 and L2 that use
// it. The floor plan is current and in front.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/acapi/element_types.h"
#include "platform/acapi/records/element_kind_records.h"
#include "platform/acapi/records/library_records.h"
#include "platform/acapi/records/parameter_records.h"

#include "addon/archi_application.h"

#include "database/elements/archi_environment.h"

#include "host/project/element_shapes.h"
#include "host/project/layout_book.h"

#include "tests/support/bound_host.h"
#include "tests/support/fixture_project.h"
#include "tests/support/module_resources.h"
#include "tests/support/module_wiring.h"
#include "tests/support/parameter_builders.h"

namespace upkeep {

inline const std::string revisions_id =
    "{7A000001-0000-4000-8000-000000000001}-{7A000001-0000-4000-8000-000000000002}";
inline const std::string layout_info_id =
    "{7A000002-0000-4000-8000-000000000001}-{7A000002-0000-4000-8000-000000000002}";
inline const std::string chair_id =
    "{7A000003-0000-4000-8000-000000000001}-{7A000003-0000-4000-8000-000000000002}";

using test_support::boolean;
using test_support::text;
inline std::vector<host::parameter_model> part_parameters(bool api_created, const std::u16string& note) {
    return {boolean("apiCreated", api_created), boolean("reloadData", false), text("note", note)};
}

inline host::library_part_model part(const std::u16string& name, const std::string& id) {
    host::library_part_model p;
    p.type_code = api_object_part;
    p.name = name;
    p.file_name = name + u".gsm";
    p.own_id = id;
    p.parameters = part_parameters(false, u"");
    return p;
}

// A placed part: its position, angle and layer, and its parameters.
inline host::element_model placed(UInt32 number, const std::string& part_id, double x, double y, Int16 layer,
                                  bool api_created, const std::u16string& note = u"master") {
    host::element_model e = fixture::element(api_object_element, number, 0, layer);
    e.kind_record.clear();
    host::put_field(e, offsetof(API_ObjectRecord, position), API_Coord2D{x, y});
    host::put_field(e, offsetof(API_ObjectRecord, x_ratio), 0.3);
    host::put_field(e, offsetof(API_ObjectRecord, y_ratio), 0.1);
    e.library_part_id = part_id;
    e.parameters = part_parameters(api_created, note);
    return e;
}

} // namespace upkeep

class upkeep_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        wiring.emplace();
        build();
    }
    void TearDown() override {
        wiring.reset();
        bound_host_test::TearDown();
    }

    std::optional<test_support::module_wiring> wiring;
    void rebind() override {
        resources.offer();
        bound_host_test::rebind();
    }

    void build() {
        host::project_model& p = project();
        p.attributes[2] = {
            {1, 0, "Default Layer", {}, {}}, {2, 1, "Hidden", {}, {}}, {3, 2, "Locked", {}, {}}};
        p.attributes[3] = {{1, 0, "Solid Line", {}, {}}};
        p.library_parts = {upkeep::part(u"Velmoran Revisions", upkeep::revisions_id),
                           upkeep::part(u"Velmoran Layout Info", upkeep::layout_info_id),
                           upkeep::part(u"Chair", upkeep::chair_id)};
        master_id = host::add_master_layout(p, "Master A1", 841, 594);
        master().add(upkeep::placed(master_part, upkeep::revisions_id, 0.1, 0.2, 1, false));
        l1 = host::add_layout(p, "Plans", "A101", 841, 594, {}, master_id);
        l2 = host::add_layout(p, "Sections", "A102", 841, 594, {}, master_id);
        p.current_database = p.front_window = {1, 1, 0};
    }

    host::database_model& master() { return *project().find_database(9, 0, master_id); }
    host::database_model& layout_of(const GS::Guid& item) {
        const host::layout_book_item* found = project().book.find(item);
        return *project().find_database(5, found->window_index, found->database_id);
    }
    // The live placed objects of a database.
    static std::vector<const host::element_model*> objects(host::database_model& database) {
        std::vector<const host::element_model*> out;
        for (const auto& e : database.elements[api_object_element])
            if (!e.deleted) out.push_back(&e);
        return out;
    }
    static double position_x(const host::element_model& e) {
        return host::get_field<API_Coord2D>(e, offsetof(API_ObjectRecord, position)).x;
    }
    static bool flag(const host::element_model& e, const std::string& name) {
        for (const auto& parameter : *e.parameters)
            if (parameter.name == name) return parameter.numbers.at(0) != 0.0;
        return false;
    }

    static constexpr UInt32 master_part = 500;
    Int32 master_id = 0;
    GS::Guid l1, l2;
    test_support::module_resources resources;
};
