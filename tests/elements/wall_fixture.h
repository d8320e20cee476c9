// Walls, openings and a zone on the element fixture's floor plan:
//   walls 41 (0,0)-(4,0) and 42 (0,10)-(4,10), both 0.3 thick, offset 0, location code 0, 3 high,
//     reference-side material 1, opposite 2, edge 1, fill 1; 43 (5,5)-(5,5), of no length; 44
//     (1,1)-(1,5);
//   door 51 in wall 41 at 1 (0.9 by 2.1, its parameters A 0.8 and B 2.0, both lengths); window 52 in
//     wall 41 at 2.5 (1.2 by 1.0); door 53 in wall 43;
//   zone 61: the rectangle (0,0)-(6,4), pen 5, zone category 3.
#pragma once

#include <vector>

#include "platform/acapi/records/opening_zone_kinds.h"

#include "database/parameters/archi_parameter_memo.h"

#include "attributes/model3d/archi_3d_description.h"

#include "host/project/parameter_model.h"

#include "tests/elements/element_fixture.h"
#include "tests/support/parameter_builders.h"

namespace wall_fixture {

// Fills a floor plan with a small fixed set of walls, openings and one zone, and gives wall tests
// a base class that does so before each test. The numbers serve as identities: tests fetch
// elements by them, and an opening names its wall through the guid made from the wall's number.
// Records are written field by field at byte offsets, so each value must have the type of the
// field it fills. Walls are added before the openings that refer to them.
enum number : UInt32 {
    wall_a = 41,
    wall_b = 42,
    wall_point = 43,
    wall_upright = 44,
    door_1 = 51,
    window_1 = 52,
    door_pointless = 53,
    zone_1 = 61,
};

// Offset and location code are not written here and stay as element makes them; a test that needs
// another offset puts it into the stored record afterwards.
inline host::element_model wall(UInt32 number, double x0, double y0, double x1, double y1) {
    host::element_model e = element_fixture::element(api_wall_element, number);
    host::put_field(e, offsetof(API_WallType, start), API_Coord2D{x0, y0});
    host::put_field(e, offsetof(API_WallType, end), API_Coord2D{x1, y1});
    host::put_field(e, offsetof(API_WallType, thickness), 0.3);
    host::put_field(e, offsetof(API_WallType, end_thickness), 0.3);
    host::put_field(e, offsetof(API_WallType, height), 3.0);
    host::put_field(e, offsetof(API_WallType, reference_material), Int16(1));
    host::put_field(e, offsetof(API_WallType, opposite_material), Int16(2));
    host::put_field(e, offsetof(API_WallType, edge_material), Int16(1));
    host::put_field(e, offsetof(API_WallType, fill), Int16(1));
    return e;
}

using test_support::length;

// The position runs along the owner's reference line from its start. Nothing here checks that the
// owner exists or that the opening fits into it.
inline host::element_model opening(UInt32 type, UInt32 number, UInt32 owner, double position, double w,
                                   double h) {
    host::element_model e = element_fixture::element(type, number);
    host::put_field(e, offsetof(API_OpeningType, wall_guid), fixture::fixture_guid(owner));
    host::put_field(e, offsetof(API_OpeningType, wall_position), position);
    host::put_field(e, offsetof(API_OpeningType, width), w);
    host::put_field(e, offsetof(API_OpeningType, height), h);
    e.parameters = std::vector<host::parameter_model>{};
    return e;
}

inline void build(host::database_model& plan) {
    plan.add(wall(wall_a, 0, 0, 4, 0));
    plan.add(wall(wall_b, 0, 10, 4, 10));
    plan.add(wall(wall_point, 5, 5, 5, 5));
    plan.add(wall(wall_upright, 1, 1, 1, 5));
    host::element_model door = opening(api_door_element, door_1, wall_a, 1.0, 0.9, 2.1);
    // The parameters differ from the record's 0.9 by 2.1, so a test can tell which of the two a
    // size was read from.
    door.parameters = std::vector<host::parameter_model>{length("A", 0.8), length("B", 2.0)};
    plan.add(door);
    plan.add(opening(api_window_element, window_1, wall_a, 2.5, 1.2, 1.0));
    // Its wall has the same start and end, so the position of 0.5 has no direction to be measured
    // along.
    plan.add(opening(api_door_element, door_pointless, wall_point, 0.5, 0.9, 2.1));
    host::element_model zone = element_fixture::element(api_zone_element, zone_1);
    host::put_polygon(zone, offsetof(API_ZoneType, polygon), {element_fixture::rectangle(0, 0, 6, 4)});
    host::put_field(zone, offsetof(API_ZoneType, pen), Int16(5));
    host::put_field(zone, offsetof(API_ZoneType, zone_category), Int16(3));
    zone.parameters = std::vector<host::parameter_model>{};
    plan.add(zone);
}

} // namespace wall_fixture

class wall_element_test : public element_test {
protected:
    void SetUp() override {
        // The base set-up must come first, as build works on the floor plan it makes ready.
        element_test::SetUp();
        Archi_frame::Archi_parameter_memo::register_creators();
        wall_fixture::build(floor_plan());
    }
    // Live elements of a type on the floor plan.
    static std::size_t live(UInt32 type) {
        std::size_t n = 0;
        // Deleted elements stay in the list with a flag set, so the list's size would count them
        // too.
        for (const host::element_model& e : floor_plan().elements[type])
            n += e.deleted ? 0 : 1;
        return n;
    }
    // The type must have at least one element, as back on an empty list is undefined. A deleted
    // element still counts as the last.
    static const host::element_model& last_of(UInt32 type) { return floor_plan().elements[type].back(); }
};
