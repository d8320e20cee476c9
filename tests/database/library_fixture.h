// Stand-in library parts built straight into the host's project, and the application environment
// through which the library-part classes reach the library and its cache.
//
// The standard library, in library order:
//   1 "Object"            the object subtype (3.115's id)
//   2 "Door"              the door subtype, under Object
//   3 "Window"            the window subtype, under Object
//   4 "Light"             the light subtype, under Object
//   5 "Zone Stamp"        the zone-stamp subtype, under Object
//   6 "Door (Wall)"       under Door        7 "Window (Wall)"   under Window
//   8 "Label"             the label subtype 9 "Macro"           the macro subtype
//   10 "Chair"            a plain object: sizes 0.5 x 0.6, parameters "seats" (integer 4) and
//                         "legs" (length array 2 x 2), a picture section
// Part ids are fixture texts, "{0000000N-0000-4000-8000-0000000000AB}-{...}", but for the subtypes,
// whose ids the host library gives.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "addon/archi_application.h"

#include "database/elements/archi_environment.h"
#include "database/library/archi_lib_part.h"

#include "host/operations/library.h"
#include "host/project/library_model.h"

#include "tests/database/database_fixture.h"
#include "tests/support/module_wiring.h"
#include "tests/support/parameter_builders.h"

namespace library_fixture {

constexpr const char* object_subtype =
    "{F938E33A-329D-4A36-BE3E-85E126820996}-{521978C3-D372-4DCF-B035-CECAF1886F27}";
constexpr const char* door_subtype =
    "{11E85B84-8DD1-491B-A2FE-337454A91545}-{B048F933-A411-48E6-A43C-51517599774E}";
constexpr const char* window_subtype =
    "{4ABD0A6E-634B-4931-B3AA-9BEE01F35CDF}-{EA3EB7BB-732D-492B-A607-E7B4CE3A398A}";
constexpr const char* light_subtype =
    "{51A838E5-0F40-4F6D-A658-CF2845581749}-{A8509390-DCF5-47B1-B3C5-DAE2C9C9F097}";
constexpr const char* zone_subtype =
    "{A73622DE-E40A-4E63-ADB7-52D13422BD06}-{42E28523-A3B4-45F3-8AC1-FB73D1F1B911}";
constexpr const char* label_subtype =
    "{BDB8C3EE-4019-46C8-91D0-7A8DE0A5EC6D}-{F575507C-9ED1-47FE-970A-17BB5AB4FC40}";
constexpr const char* macro_subtype =
    "{B2970E4C-8680-4061-8670-2F4B638F3953}-{2509D0DD-D71D-4936-9086-3936A27AD8B3}";
constexpr const char* property_subtype =
    "{8F157ABA-E5C9-48B6-9DCE-68F0F02A808E}-{22A74F75-70F0-4AF8-8EFC-0E842A381B10}";
constexpr const char* plan_sign_subtype =
    "{4FD10D67-2F29-4844-A65A-6597589B0CB5}-{00000000-0000-0000-0000-000000000000}";

enum standard_part : Int32 {
    object_part = 1,
    door_part,
    window_part,
    light_part,
    zone_part,
    wall_door_part,
    wall_window_part,
    label_part,
    macro_part,
    chair_part,
};

// A fixture id: main GUID number n, revision number r.
inline std::string id_of(UInt32 n, UInt32 revision = 1) {
    char text[80];
    std::snprintf(text, sizeof text, "{%08X-0000-4000-8000-0000000000AB}-{%08X-0000-4000-8000-0000000000CD}",
                  n, revision);
    return text;
}

inline host::library_part_model part(const std::u16string& name, UInt32 type, const std::string& own,
                                     const std::string& parent) {
    host::library_part_model model;
    model.name = name;
    model.type_code = type;
    model.own_id = own;
    model.parent_id = parent;
    model.file_name = name + u".gsm";
    return model;
}

using test_support::number;
using test_support::text;

// Appends a part to the project's library and answers its library index.
inline Int32 add(host::project_model& project, host::library_part_model model) {
    project.library_parts.push_back(std::move(model));
    return Int32(project.library_parts.size());
}

inline void build_standard(host::project_model& project) {
    project.library_parts.clear();
    add(project, part(u"Object", api_object_part, object_subtype, ""));
    add(project, part(u"Door", api_door_part, door_subtype, object_subtype));
    add(project, part(u"Window", api_window_part, window_subtype, object_subtype));
    add(project, part(u"Light", api_light_part, light_subtype, object_subtype));
    add(project, part(u"Zone Stamp", api_zone_stamp_part, zone_subtype, object_subtype));
    add(project, part(u"Door (Wall)", api_door_part, id_of(6), door_subtype));
    add(project, part(u"Window (Wall)", api_window_part, id_of(7), window_subtype));
    add(project, part(u"Label", api_label_part, label_subtype, object_subtype));
    add(project, part(u"Macro", api_macro_part, macro_subtype, object_subtype));
    host::library_part_model chair = part(u"Chair", api_object_part, id_of(10), object_subtype);
    chair.size_a = 0.5;
    chair.size_b = 0.6;
    chair.fixed_size = true;
    chair.parameters = {number(Int32(API_ParameterType::integer), "seats", 4)};
    host::parameter_model legs = host::make_array(Int32(API_ParameterType::length), "legs", 2, 2);
    legs.numbers = {0.1, 0.2, 0.3, 0.4};
    chair.parameters.push_back(legs);
    chair.sections = {{api_picture_section, 65535, {'G', 'I', 'F'}, u"preview"}};
    add(project, chair);
}

} // namespace library_fixture

// The database fixture with the standard library, the application's environment made by the database
// model (its row of the shell's table), and the subtype ids and kind creators forgotten before and after
// each test.
class library_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        library_fixture::build_standard(project());
        // The kind creators start empty, as the wiring leaves every registry but its rows'.
        wiring.emplace({"environment maker"});
        Archi_frame::Archi_lib_part::forget_subtype_ids();
    }
    void TearDown() override {
        wiring.reset();
        Archi_frame::Archi_lib_part::forget_subtype_ids();
        database_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;
    static Archi_frame::Archi_environment& environment() { return *the_application.environment(0); }
    static host::library_part_model& library_part(Int32 index) {
        return project().library_parts[std::size_t(index - 1)];
    }
};
