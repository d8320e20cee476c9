// Doors and windows: the library-part creators, the centre on the wall and the opening box, the store
// with refresh, copies into walls, the copy rules of the two classes and the temporary wall of the
// outlines.
#include "elements/walls/archi_joinery.h"

#include "attributes/archi_attribute_kinds.h"
#include "database/archi_lib_part.h"
#include "elements/archi_kind_element.h"
#include "elements/walls/archi_wall.h"
#include "tests/elements/wall_fixture.h"

#include <cstring>
#include <memory>

using namespace Archi_frame;
using namespace wall_fixture;

namespace {

class joinery_test : public wall_element_test {
protected:
    template <typename Kind> std::unique_ptr<Kind> opening(UInt32 number) {
        return fetched<Kind>(number, Kind::type);
    }
    static void set_wall(UInt32 number, Int32 code) {
        host::put_field(stored(1, element_fixture::plan_id, number), offsetof(API_WallType, location_code), code);
    }
    static void set_flips(UInt32 number, UInt8 first, UInt8 second) {
        host::element_model& e = stored(1, element_fixture::plan_id, number);
        host::put_field(e, offsetof(API_OpeningType, first_flip), first);
        host::put_field(e, offsetof(API_OpeningType, second_flip), second);
    }
};

TEST_F(joinery_test, copy_into_another_wall_places_a_stored_copy_there) {
    auto door = opening<Archi_door>(door_1);
    ASSERT_NE(door, nullptr);
    const std::size_t doors = live(api_door_element);
    std::unique_ptr<Archi_joinery> copy = door->copy_into_wall(fixture::fixture_guid(wall_b));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(live(api_door_element), doors + 1);
    API_Guid owner;
    EXPECT_TRUE(copy->owner_guid(owner) == fixture::fixture_guid(wall_b));
    EXPECT_TRUE(copy->get_guid() == to_api_guid(last_of(api_door_element).guid));
    EXPECT_TRUE(host::get_field<API_Guid>(last_of(api_door_element), offsetof(API_OpeningType, further_guid)) ==
                API_Guid{});
    std::unique_ptr<Archi_joinery> own = door->copy_into_wall(API_Guid{});
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->owner_guid(owner) == fixture::fixture_guid(wall_a)) << "its own wall";
}

} // namespace
