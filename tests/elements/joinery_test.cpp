// Doors and windows: the library-part creators, the centre on the wall and the opening box, the store
// with refresh, copies into walls, the copy rules of the two classes and the temporary wall of the
// outlines.
#include <cstring>
#include <memory>

#include "database/library/archi_lib_part.h"

#include "attributes/archi_attribute_kinds.h"

#include "elements/archi_kind_element.h"
#include "elements/walls/archi_joinery.h"
#include "elements/walls/archi_wall.h"

#include "tests/elements/wall_fixture.h"

using namespace Archi_frame;
using namespace wall_fixture;

namespace {

// Adds to the wall fixture a typed fetch and writers for stored fields. The writers change the
// stored element and not a wrapper already fetched, so the tests fetch an opening after using
// them.
class joinery_test : public wall_element_test {
protected:
    // Kind gives both the wrapper class and the host type code, so the two cannot disagree.
    template <typename Kind> std::unique_ptr<Kind> opening(UInt32 number) {
        return fetched<Kind>(number, Kind::type);
    }
    static void set_wall(UInt32 number, Int32 code) {
        host::put_field(stored(1, element_fixture::plan_id, number), offsetof(API_WallType, location_code),
                        code);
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
    // Counted before the copy, so the check below does not depend on how many doors the fixture
    // holds.
    const std::size_t doors = live(api_door_element);
    std::unique_ptr<Archi_joinery> copy = door->copy_into_wall(fixture::fixture_guid(wall_b));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(live(api_door_element), doors + 1);
    API_Guid owner;
    EXPECT_TRUE(copy->owner_guid(owner) == fixture::fixture_guid(wall_b));
    // The returned wrapper must stand for the newly created door, not for the one copied from. Its
    // further_guid is cleared as well, so the copy does not carry over that link.
    EXPECT_TRUE(copy->get_guid() == to_api_guid(last_of(api_door_element).guid));
    EXPECT_TRUE(host::get_field<API_Guid>(last_of(api_door_element),
                                          offsetof(API_OpeningType, further_guid)) == API_Guid{});
    // A null GUID selects the wall the door already stands in, here wall_a.
    std::unique_ptr<Archi_joinery> own = door->copy_into_wall(API_Guid{});
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->owner_guid(owner) == fixture::fixture_guid(wall_a)) << "its own wall";
}

TEST_F(joinery_test, the_library_part_creators_make_unstored_openings_of_the_part) {
    API_LibPart part{};
    part.index = 17;
    // The creators are looked up by kind and return a base pointer; the casts below check that
    // each makes its own class.
    const lib_part_creator door_creator = lib_part_kinds::find(lib_part_kind::door);
    const lib_part_creator window_creator = lib_part_kinds::find(lib_part_kind::window);
    ASSERT_NE(door_creator, nullptr);
    ASSERT_NE(window_creator, nullptr);
    std::unique_ptr<Archi_lib_part> door(door_creator(part, 3));
    std::unique_ptr<Archi_lib_part> window(window_creator(part, 3));
    ASSERT_NE(dynamic_cast<Archi_door*>(door.get()), nullptr);
    ASSERT_NE(dynamic_cast<Archi_window*>(window.get()), nullptr);
    EXPECT_EQ(door->get_type(), 5u);
    EXPECT_EQ(window->get_type(), 4u);
    EXPECT_EQ(door->library_index(), 17);
    EXPECT_EQ(*door->library_index_field(), 17);
    // The part's index has to be the same through the base accessor, the field pointer and the
    // record itself, since the three are separate ways to one value.
    EXPECT_EQ(static_cast<Archi_door&>(*door).kind_part().library_index, 17);
    EXPECT_EQ(static_cast<Archi_door&>(*door).kind_part().header.has_memo, 1);
    EXPECT_EQ(door->get_variation(), 3u);
    EXPECT_EQ(door->get_index(), 0) << "not stored";
    // Making an opening needs the host's element defaults. When these are refused the creator
    // returns null instead of a half-filled opening.
    host::state().fail("element_get_defaults", APIERR_GENERAL);
    EXPECT_EQ(door_creator(part, 0), nullptr);
}

TEST_F(joinery_test, the_centre_lies_on_the_owner_walls_line) {
    auto door = opening<Archi_door>(door_1);
    // Only x and y are computed: the 7 in z has to come through, while the two nines are replaced.
    // Position 1.0 along wall_a gives (1, 0).
    Archi_point centre(9, 9, 7);
    ASSERT_TRUE(door->centre(centre));
    EXPECT_EQ(centre, Archi_point(1.0, 0, 7));
    host::put_field(stored(1, element_fixture::plan_id, door_1), offsetof(API_OpeningType, wall_guid),
                    fixture::fixture_guid(wall_upright));
    host::put_field(stored(1, element_fixture::plan_id, door_1), offsetof(API_OpeningType, wall_position),
                    2.0);
    // Fetched again because the owner and position were changed in the stored door. Position 2.0
    // on the upright wall now runs along y and gives (1, 3).
    door = opening<Archi_door>(door_1);
    ASSERT_TRUE(door->centre(centre));
    EXPECT_EQ(centre, Archi_point(1, 3, 7));
    // A wall of no length gives no direction: nothing is written.
    auto pointless = opening<Archi_door>(door_pointless);
    Archi_point untouched(9, 9, 9);
    EXPECT_FALSE(pointless->centre(untouched));
    EXPECT_EQ(untouched, Archi_point(9, 9, 9));
    // The three outputs carry recognisable values, so a box that fails after computing only some
    // of them would be noticed.
    Archi_point half(1, 1, 1);
    double angle = 5.0;
    EXPECT_FALSE(pointless->opening_box(untouched, angle, half));
    EXPECT_EQ(untouched, Archi_point(9, 9, 9));
    EXPECT_EQ(half, Archi_point(1, 1, 1));
    EXPECT_DOUBLE_EQ(angle, 5.0);
}

// The door is 0.9 wide and 2.1 high, so the half sizes are 0.45 and 1.05, with 0.15 across the
// wall. Code 0 puts the centre at y 0.15, code 2 at -0.15, codes 1 and 3 on the line. Flips leave
// the centre alone and change only signs of the half vector. The first flip alone turns x for a
// door and y for a window; with both flips it is y for a door and x for a window.
TEST_F(joinery_test, the_opening_box_by_location_code_and_flips) {
    const struct {
        Int32 code;
        UInt8 first, second;
        Archi_point centre, door_half, window_half;
    } rows[] = {
        {0, 0, 0, {1, 0.15, 1.05}, {-0.45, -0.15, -1.05}, {-0.45, -0.15, -1.05}},
        {2, 0, 0, {1, -0.15, 1.05}, {-0.45, -0.15, -1.05}, {-0.45, -0.15, -1.05}},
        {1, 0, 0, {1, 0, 1.05}, {-0.45, -0.15, -1.05}, {-0.45, -0.15, -1.05}},
        {3, 0, 0, {1, 0, 1.05}, {-0.45, -0.15, -1.05}, {-0.45, -0.15, -1.05}},
        {0, 1, 0, {1, 0.15, 1.05}, {0.45, -0.15, -1.05}, {-0.45, 0.15, -1.05}},
        {0, 1, 1, {1, 0.15, 1.05}, {-0.45, 0.15, -1.05}, {0.45, -0.15, -1.05}},
    };
    // The window takes the door's place and sizes.
    host::element_model& window = stored(1, element_fixture::plan_id, window_1);
    host::put_field(window, offsetof(API_OpeningType, wall_position), 1.0);
    host::put_field(window, offsetof(API_OpeningType, width), 0.9);
    host::put_field(window, offsetof(API_OpeningType, height), 2.1);
    for (const auto& row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.code) + " flips " + std::to_string(row.first) +
                     std::to_string(row.second));
        // Wall and openings are changed before the fetches below, so both wrappers start from this
        // row's values.
        set_wall(wall_a, row.code);
        set_flips(door_1, row.first, row.second);
        set_flips(window_1, row.first, row.second);
        auto door = opening<Archi_door>(door_1);
        auto win = opening<Archi_window>(window_1);
        Archi_point centre, half;
        // 9.0 is no expected answer, so the check for 0.0 proves that the angle was written.
        double angle = 9.0;
        ASSERT_TRUE(door->opening_box(centre, angle, half));
        EXPECT_DOUBLE_EQ(angle, 0.0);
        EXPECT_EQ(centre, row.centre);
        EXPECT_EQ(half, row.door_half);
        ASSERT_TRUE(win->opening_box(centre, angle, half));
        EXPECT_EQ(centre, row.centre);
        EXPECT_EQ(half, row.window_half);
    }
}

// The store brings the parameters up to date and then copies A to the width and B to the height.
// The stored door goes from 0.9 by 2.1 to 0.8 by 2.0, and the wrapper shows the new width too.
TEST_F(joinery_test, a_store_refreshes_the_parameters_and_takes_width_and_height_from_a_and_b) {
    auto door = opening<Archi_door>(door_1);
    ASSERT_TRUE(door->store(nullptr, nullptr));
    // A reference into the model, not a copy, so the same name shows the result of the second
    // store further down.
    const host::element_model& stored_door = stored(1, element_fixture::plan_id, door_1);
    EXPECT_DOUBLE_EQ(host::get_field<double>(stored_door, offsetof(API_OpeningType, width)), 0.8);
    EXPECT_DOUBLE_EQ(host::get_field<double>(stored_door, offsetof(API_OpeningType, height)), 2.0);
    EXPECT_DOUBLE_EQ(door->opening_width(), 0.8);

    // "A" of another class leaves the width as it was.
    host::element_model& e = stored(1, element_fixture::plan_id, door_1);
    // Named A but of type real number, so its 0.5 is passed over and the width stays 0.8. B is
    // still a length and sets the height to 2.2 on its own.
    host::parameter_model real = length("A", 0.5);
    real.type_code = Int32(API_ParameterType::real_number);
    e.parameters = std::vector<host::parameter_model>{real, length("B", 2.2)};
    door = opening<Archi_door>(door_1);
    ASSERT_TRUE(door->store(nullptr, nullptr));
    EXPECT_DOUBLE_EQ(host::get_field<double>(stored_door, offsetof(API_OpeningType, width)), 0.8);
    EXPECT_DOUBLE_EQ(host::get_field<double>(stored_door, offsetof(API_OpeningType, height)), 2.2);
}

TEST_F(joinery_test, a_failed_copy_into_a_wall_leaves_no_opening_behind) {
    auto door = opening<Archi_door>(door_1);
    // The count is taken before either failure, and both have to lead back to it: one after a door
    // was created, the other before.
    const std::size_t doors = live(api_door_element);
    // The store after the create is refused: the created copy goes again.
    host::state().fail("element_change_list", APIERR_GENERAL);
    EXPECT_EQ(door->copy_into_wall(fixture::fixture_guid(wall_b)), nullptr);
    // The faults are cleared between the two halves so that the second copy fails at the create
    // and not at the earlier fault.
    host::state().clear_faults();
    EXPECT_EQ(live(api_door_element), doors);
    host::state().fail("element_create", APIERR_GENERAL);
    EXPECT_EQ(door->copy_into_wall(fixture::fixture_guid(wall_b)), nullptr);
    host::state().clear_faults();
    EXPECT_EQ(live(api_door_element), doors);
}

TEST_F(joinery_test, a_door_copy_reads_its_memo_again_and_a_window_copy_keeps_it) {
    auto door = opening<Archi_door>(door_1);
    auto win = opening<Archi_window>(window_1);
    ASSERT_TRUE(door->load_memo());
    ASSERT_TRUE(win->load_memo());
    // Copying a door drops the loaded memo, so the copy has to load it before it counts as loaded.
    // Copying a window carries the loaded state over. Code that copies openings cannot treat the
    // two alike.
    EXPECT_FALSE(Archi_door(*door).is_loaded());
    EXPECT_TRUE(Archi_window(*win).is_loaded());
    // Called through the door but returned as the base class; the cast checks that the clone is
    // still a door. Unlike copy_into_wall(), cloning makes no new element, so the GUID is the
    // same.
    std::unique_ptr<Archi_joinery> clone = door->clone();
    EXPECT_NE(dynamic_cast<Archi_door*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->get_guid() == door->get_guid()) << "the same host element";
}

TEST_F(joinery_test, flags_optional_lengths_and_attribute_fields) {
    auto door = opening<Archi_door>(door_1);
    // Any value other than zero counts as a set flip, so 2 reads as true. The two getters must
    // agree for set and unset.
    door->set_first_flip(2);
    EXPECT_TRUE(door->first_flip());
    EXPECT_EQ(door->is_first_flip(), door->first_flip());
    door->set_first_flip(0);
    EXPECT_EQ(door->is_first_flip(), door->first_flip());
    host::element_model& e = stored(1, element_fixture::plan_id, door_1);
    host::put_field(e, offsetof(API_OpeningType, optional_length_1), 1.5);
    host::put_field(e, offsetof(API_OpeningType, optional_length_4), 4.5);
    door = opening<Archi_door>(door_1);
    // The lengths are in the record already, but with the flag at zero both read as 0.0. The
    // single flag then opens both, without the lengths being written again.
    EXPECT_DOUBLE_EQ(door->optional_length_1(), 0.0);
    EXPECT_DOUBLE_EQ(door->optional_length_4(), 0.0);
    host::put_field(e, offsetof(API_OpeningType, optional_lengths_flag), UInt8(1));
    door = opening<Archi_door>(door_1);
    EXPECT_DOUBLE_EQ(door->optional_length_1(), 1.5);
    EXPECT_DOUBLE_EQ(door->optional_length_4(), 4.5);

    const Archi_attribute* pen_7 = cached_attribute(7, api_pen_attribute);
    ASSERT_NE(pen_7, nullptr);
    // Pen 4 is set on its own to show that uses_pen() looks at that field too. The replacement
    // afterwards reaches pens 1 to 3, which did not hold 7 by this call.
    door->set_pen_4(static_cast<const Archi_pen&>(*pen_7));
    EXPECT_TRUE(door->uses_pen(*pen_7)) << "pen 4 alone";
    door->replace_pen(*pen_7);
    EXPECT_EQ(door->kind_part().pen_1, 7);
    EXPECT_EQ(door->kind_part().pen_2, 7);
    EXPECT_EQ(door->kind_part().pen_3, 7);
    door->set_record_text("Twenty characters!!!");
    // Twenty characters go in and the first fifteen come back.
    EXPECT_EQ(door->record_text(), "Twenty characte");
}

// The opening is copied into a wall made for the purpose, the outlines are read from there, and
// both wall and copy are deleted. Callers see no change in the number of live elements.
TEST_F(joinery_test, the_outlines_come_from_a_temporary_wall_fitted_to_the_opening) {
    auto door = opening<Archi_door>(door_1);
    const std::size_t walls = live(api_wall_element), doors = live(api_door_element);
    const Archi_poly_collection outlines = door->opening_outlines();
    EXPECT_EQ(live(api_wall_element), walls) << "the temporary wall is gone";
    EXPECT_EQ(live(api_door_element), doors) << "and the copy in it";
    // The model keeps a deleted element with its record, which is why the wall's measures can
    // still be read here.
    const host::element_model& temporary = last_of(api_wall_element);
    EXPECT_TRUE(temporary.deleted);
    const auto start = host::get_field<API_Coord2D>(temporary, offsetof(API_WallType, start));
    const auto end = host::get_field<API_Coord2D>(temporary, offsetof(API_WallType, end));
    EXPECT_DOUBLE_EQ(start.x, 100.0);
    EXPECT_DOUBLE_EQ(start.y, 100.0);
    // The wall is 3.9 long, the door's width of 0.9 plus 3.0, and 4.1 high, its height of 2.1 plus
    // 2.0. With the copy's bottom at 1.0, wall is left above and below the hole.
    EXPECT_DOUBLE_EQ(end.x, 103.9);
    EXPECT_DOUBLE_EQ(end.y, 100.0);
    EXPECT_DOUBLE_EQ(host::get_field<double>(temporary, offsetof(API_WallType, height)), 4.1);
    EXPECT_EQ(temporary.layer_index, 1);
    const host::element_model& copy = last_of(api_door_element);
    EXPECT_DOUBLE_EQ(host::get_field<double>(copy, offsetof(API_OpeningType, bottom_height)), 1.0);
    // The wall tool's defaults are of no thickness here: the wall has no body to cut.
    EXPECT_EQ(outlines.count(), 0);
}

TEST_F(joinery_test, the_outline_is_the_hole_the_opening_cuts_into_the_temporary_wall) {
    // The temporary wall gets its body from the wall tool's defaults. With these in place there is
    // something to cut, so one outline comes back where the test before gets none.
    host::element_model defaults = wall_fixture::wall(0, 0, 0, 0, 0);
    host::put_field(defaults, offsetof(API_WallType, offset), 0.15);
    project().element_defaults[api_wall_element] = defaults;
    const std::size_t walls = live(api_wall_element), doors = live(api_door_element);
    auto door = opening<Archi_door>(door_1);
    const Archi_poly_collection outlines = door->opening_outlines();
    EXPECT_EQ(live(api_wall_element), walls);
    EXPECT_EQ(live(api_door_element), doors);
    ASSERT_EQ(outlines.count(), 1);
    // The copy's store took its width and height from its parameters A and B.
    const Archi_rect box = outlines.get(0)->bounding_rect();
    // The hole is 0.8 wide and 2.0 high, not 0.9 by 2.1. The copy stands 1.0 up in the temporary
    // wall, but the outline starts at y 0.0, so that lift has been taken out again.
    EXPECT_NEAR(box.get_min(Archi_axis::x), 1.0, 1e-6);
    EXPECT_NEAR(box.get_max(Archi_axis::x), 1.8, 1e-6);
    EXPECT_NEAR(box.get_min(Archi_axis::y), 0.0, 1e-6) << "at the opening's own bottom height";
    EXPECT_NEAR(box.get_max(Archi_axis::y), 2.0, 1e-6);
    EXPECT_EQ(outlines.get(0)->point_count(0), 4);
}

} // namespace
