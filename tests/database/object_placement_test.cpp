// An object's hotspots and their finders, and the interactive placement of a new object with its
// layer check, answered by the stand-in host's scripted user.
#include <array>

#include <gtest/gtest.h>

#include "geometry/point.h"
#include "geometry/rect.h"

#include "database/elements/archi_dimension_point.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/element_creators.h"
#include "database/library/archi_object.h"

#include "host/host_state.h"

#include "tests/database/library_fixture.h"

using namespace Archi_frame;
using namespace library_fixture;

namespace {

// Sets up a project with a table part to place, while the object tool's default names a different
// part. Which of the two ids the default holds after a placement shows whether the tool's own
// settings were given back. The helpers create objects, queue the scripted user's answers and read
// back layer flags and alerts.
class object_placement_test : public library_test {
protected:
    void SetUp() override {
        library_test::SetUp();
        // The module installs these with the element wrappers' table, a layer above this one.
        element_creators::register_creator(Archi_object::type, &Archi_object::new_from_record);
        lib_part_kinds::register_creator(lib_part_kind::object, &Archi_object::new_from_library_part);
        // The table has id 20 and the tool's default id 10, so the two can be told apart in the
        // checks. The value 4 of "seats" is what a placed object has to report.
        host::library_part_model table = part(u"Table", api_object_part, id_of(20), object_subtype);
        table.parameters = {number(Int32(API_ParameterType::integer), "seats", 4)};
        table_part = add(project(), table);
        chair_as_tool_default();
    }
    static void chair_as_tool_default() {
        host::element_model tool;
        tool.type_code = api_object_element;
        tool.library_part_id = id_of(10);
        project().element_defaults[api_object_element] = tool;
    }

    // A placed object with these hotspots.
    std::unique_ptr<Archi_object> object_with(std::vector<std::array<double, 2>> points) {
        host::element_model element = fixture::element(fixture::object, 80);
        element.kind_record.clear();
        element.library_part_id = id_of(20);
        element.points = std::move(points);
        const API_Guid guid = to_api_guid(floor_plan().add(element).guid);
        // The lookup gives a raw pointer, which goes into a unique_ptr below, so the test owns the
        // object. The tests check it for null before they use it.
        Archi_element* made = environment().plan(plan_scan::none)->element_by_guid(guid, fixture::object);
        return std::unique_ptr<Archi_object>(Archi_object::cast(made));
    }

    std::unique_ptr<Archi_object> table_template() {
        std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_by_index(table_part, 0);
        // Ownership passes from the library part's pointer to the object's; release() keeps the
        // first from deleting what the second now holds.
        return std::unique_ptr<Archi_object>(Archi_object::cast(made.release()));
    }
    // Answers are queued and each placement prompt takes the next one, so the order of the calls
    // is the order of the clicks. The height is fixed at 0.5, which lets a test see that z is
    // carried over too.
    static void user_places_at(double x, double y, Int16 layer) {
        host::input_answer answer;
        answer.points = {{x, y, 0.5}};
        answer.layer = layer;
        host::state().input.answers.push_back(answer);
    }
    // The layer must exist, because the result is used without a null check; this is why the cases
    // with layer 99 do not call it.
    static Int16 layer_flags(Int16 index) { return project().find_attribute(2, index)->flags; }
    static const std::vector<host::shown_alert>& alerts() { return host::state().alerts.shown(); }

    Int32 table_part = 0;
};

TEST_F(object_placement_test, each_hotspot_finder_picks_by_its_keys) {
    // 1 (2,0)  2 (0,1)  3 (0,3)  4 (4,3)  5 (4,0)
    std::unique_ptr<Archi_object> object = object_with({{2, 0}, {0, 1}, {0, 3}, {4, 3}, {4, 0}});
    ASSERT_NE(object, nullptr);
    using finder = bool (Archi_object::*)(Archi_dimension_point&, UInt32);
    struct finder_case {
        const char* name;
        finder find;
        UInt32 all, first_two; // the hotspot found among all, and among the first two
    };
    // The first word of a name is the main key and the second breaks ties. For "left bottom"
    // hotspots 2 and 3 share x = 0, and 2 is lower; for "bottom left" hotspots 1 and 5 share y =
    // 0, and 1 is further left. Among the first two, (2,0) and (0,1), "right top" gives 1 by its
    // x, while "top right" gives 2 by its y.
    const finder_case cases[] = {
        {"left bottom", &Archi_object::hotspot_left_bottom, 2, 2},
        {"left top", &Archi_object::hotspot_left_top, 3, 2},
        {"right bottom", &Archi_object::hotspot_right_bottom, 5, 1},
        {"right top", &Archi_object::hotspot_right_top, 4, 1},
        {"top left", &Archi_object::hotspot_top_left, 3, 2},
        {"top right", &Archi_object::hotspot_top_right, 4, 2},
        {"bottom left", &Archi_object::hotspot_bottom_left, 1, 1},
        {"bottom right", &Archi_object::hotspot_bottom_right, 5, 1},
    };
    for (const finder_case& c : cases) {
        SCOPED_TRACE(c.name);
        Archi_dimension_point all, first_two;
        // The second argument limits the search to that many hotspots, and 0 means all of them.
        ASSERT_TRUE(((*object).*c.find)(all, 0));
        ASSERT_TRUE(((*object).*c.find)(first_two, 2));
        EXPECT_EQ(all.record().base.end_index, Int32(c.all));
        EXPECT_EQ(first_two.record().base.end_index, Int32(c.first_two));
    }

    Archi_dimension_point near;
    ASSERT_TRUE(object->hotspot_nearest(Archi_point(3.9, 0.1, 7), near, 0));
    EXPECT_EQ(near.record().base.end_index, 5);
    // Hotspot 1 lies (1, 0.5) away and hotspot 2 (1, 0.5) as well, so both have the squared
    // distance 1.25.
    ASSERT_TRUE(object->hotspot_nearest(Archi_point(1, 0.5, 0), near, 0));
    EXPECT_EQ(near.record().base.end_index, 1) << "of two equally near hotspots the earlier stays";
    // Hotspots 2 and 3 are both 0.1 away in x; in y they are 1.9 and 0.1 away, which decides for
    // 3.
    ASSERT_TRUE(object->hotspot_nearest_x(Archi_point(0.1, 2.9, 0), near, 0));
    EXPECT_EQ(near.record().base.end_index, 3) << "equal in x, nearer in y";
    // Hotspots 1 and 5 are both 0.2 away in y; in x they are 1.9 and 0.1 away, which decides for
    // 5.
    ASSERT_TRUE(object->hotspot_nearest_y(Archi_point(3.9, 0.2, 0), near, 0));
    EXPECT_EQ(near.record().base.end_index, 5) << "equal in y, nearer in x";

    Archi_dimension_point third;
    ASSERT_TRUE(object->hotspot(3, third));
    EXPECT_EQ(third.get_position()->y, 3.0);
    EXPECT_EQ(third.record().second.y, 3.0) << "the coordinate is also the second one";
    EXPECT_EQ(third.record().base.kind, UInt32(api_object_element));
    EXPECT_EQ(third.record().base.element_index, object->get_index());

    Archi_rect box;
    // The first three hotspots are (2,0), (0,1) and (0,3), so x runs from 0 to 2 and y from 0 to
    // 3.
    object->hotspot_box(box, 3);
    EXPECT_EQ(box.get_corner1().x(), 0);
    EXPECT_EQ(box.get_corner1().y(), 0);
    EXPECT_EQ(box.get_corner2().x(), 2);
    EXPECT_EQ(box.get_corner2().y(), 3);
    Archi_point centre;
    // Asking for 9 when there are five takes all five: the box from (0,0) to (4,3) has its centre
    // at (2, 1.5).
    object->hotspot_box_centre(centre, 9);
    EXPECT_EQ(centre.x(), 2);
    EXPECT_EQ(centre.y(), 1.5) << "the walk stops at the first hotspot the host does not have";
    // For the box a count of 0 means no hotspots, not all of them as in the finders, and the
    // earlier corners are reset to zero.
    object->hotspot_box(box, 0);
    EXPECT_EQ(box.get_corner2().x(), 0);
    EXPECT_EQ(box.get_corner2().y(), 0);
}

TEST_F(object_placement_test, an_object_without_hotspots_leaves_the_out_point_alone) {
    std::unique_ptr<Archi_object> bare = object_with({});
    ASSERT_NE(bare, nullptr);
    API_DimElem marked{};
    // No finder result would look like this position, so finding it unchanged shows that a failed
    // search does not write to the out point.
    marked.position = {-1, -2};
    Archi_dimension_point out(marked);
    EXPECT_FALSE(bare->hotspot_left_bottom(out, 0));
    EXPECT_FALSE(bare->hotspot_nearest(Archi_point(), out, 0));
    EXPECT_EQ(out.get_position()->x, -1);
    // The box starts away from zero: unlike the finders, hotspot_box writes its result even when
    // there are no hotspots, and that result is zero in z too.
    Archi_rect box(Archi_point(5, 5, 5), Archi_point(6, 6, 6));
    bare->hotspot_box(box, 2);
    EXPECT_EQ(box.get_corner1().z(), 0);
    EXPECT_EQ(box.get_corner2().x(), 0);
}

TEST_F(object_placement_test, a_hidden_layer_shown_by_the_user_takes_the_placed_object) {
    std::unique_ptr<Archi_object> slot = table_template();
    ASSERT_NE(slot, nullptr);
    // Kept for comparing addresses only. The placement may replace the template, so this pointer
    // must not be followed afterwards.
    const Archi_object* template_object = slot.get();
    user_places_at(3, 4, 3); // layer 3 is hidden
    // Answer 3 presses the third button, which the alert below names "Show Layer".
    host::state().alerts.answer_next(3);

    // Counted after the template is built, so a difference afterwards can only come from the
    // placement.
    const Int64 blocks = BMLiveBlockCount();
    // The third argument asks for the tool's defaults to be kept and the last one turns on the
    // layer check.
    std::unique_ptr<Archi_object> placed = Archi_object::place_interactively(slot, false, true, 0, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the placement's parameter handle is released";
    EXPECT_EQ(layer_flags(3), 0) << "shown and unlocked";
    ASSERT_EQ(alerts().size(), 1u);
    const DG::alert_request& asked = alerts()[0].alert;
    EXPECT_EQ(asked.kind, -2);
    EXPECT_EQ(asked.heading, "Editing...");
    EXPECT_EQ(asked.text,
              "The Layer named \"Hidden Layer\" is hidden.  Please show it or select another layer for "
              "this tool.");
    EXPECT_EQ(asked.buttons[0], "Choose Layer");
    EXPECT_EQ(asked.buttons[1], "Cancel");
    EXPECT_EQ(asked.buttons[2], "Show Layer");

    EXPECT_EQ(placed->get_position().x(), 3);
    EXPECT_EQ(placed->get_position().z(), 0.5);
    API_Elem_Head header{};
    // Showing the layer does not send the user back to place again: the object stays on layer 3,
    // where it was clicked.
    EXPECT_EQ(placed->get_header(header).layer_index, 3);
    EXPECT_EQ(placed->library_index(), table_part);
    EXPECT_EQ(placed->get_integer("seats", 0, 0), 4.0) << "the parameters the host gave";
    EXPECT_TRUE(placed->is_new()) << "the caller writes it to the project";
    ASSERT_NE(slot, nullptr);
    EXPECT_NE(slot.get(), template_object) << "the template is replaced by a copy of the new object";
    EXPECT_EQ(slot->get_position().x(), 3);
    EXPECT_EQ(project().element_defaults[api_object_element].library_part_id, id_of(10))
        << "the tool's defaults are given back";
}

TEST_F(object_placement_test, every_answer_to_the_layer_question_has_its_way) {
    struct placement_case {
        const char* what;
        Int16 first_layer;
        std::vector<Int16> buttons;
        bool placed;
        // The number of prompts expected: 2 when the user chooses another layer and has to click
        // again.
        std::size_t placements;
        const char* reason;
        // Whether the alert offers a third button, the one that shows or unlocks the layer.
        bool third_button;
    };
    // Button 1 chooses another layer, 2 cancels and 3 changes the layer. Layer 5 is both hidden
    // and locked: one alert is shown, it speaks of the lock, and answering 3 clears both flags.
    // With a missing layer nothing is placed whichever of the two buttons is pressed, and no
    // second prompt follows.
    const placement_case cases[] = {
        {"locked, unlocked", 4, {3}, true, 1, "locked.  Please unlock it or", true},
        {"hidden and locked: the lock is asked", 5, {3}, true, 1, "locked.  Please unlock it or", true},
        {"locked, another layer chosen", 4, {1}, true, 2, "locked.  Please unlock it or", true},
        {"hidden, cancelled", 3, {2}, false, 1, "hidden.  Please show it or", true},
        {"not in the workspace, another chosen",
         6,
         {1},
         true,
         2,
         "not in the current workspace.  Please",
         false},
        {"not in the workspace, cancelled", 6, {2}, false, 1, "not in the current workspace.  Please", false},
        {"missing, another chosen", 99, {1}, false, 1, "missing.  Please", false},
        {"missing, cancelled", 99, {2}, false, 1, "missing.  Please", false},
    };
    for (const placement_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh project, since cases change the layers: the first one
        // unlocks layer 4, and the third needs it locked to be asked at all.
        fixture::build(project());
        library_fixture::build_standard(project());
        host::library_part_model table = part(u"Table", api_object_part, id_of(20), object_subtype);
        table_part = add(project(), table);
        // The scripted user is reset too. A case with one placement leaves its second click in the
        // queue, and the next case would take it as its first; the prompts and alerts are also
        // counted from zero.
        host::state().input = host::input_user{};
        host::state().alerts = host::alert_user{};

        std::unique_ptr<Archi_object> slot = table_template();
        ASSERT_NE(slot, nullptr);
        const Archi_object* template_object = slot.get();
        // Layer 99 does not exist and has no flags to read, so 0 fills in and is not compared
        // later.
        const Int16 flags_before = c.first_layer <= 6 ? layer_flags(c.first_layer) : 0;
        user_places_at(1, 1, c.first_layer);
        user_places_at(2, 2, 2); // another layer, should the user choose one
        for (Int16 button : c.buttons)
            host::state().alerts.answer_next(button);

        const Int64 blocks = BMLiveBlockCount();
        std::unique_ptr<Archi_object> placed = Archi_object::place_interactively(slot, false, false, 0, true);
        EXPECT_EQ(BMLiveBlockCount(), blocks) << "every placement's parameters are released";
        EXPECT_EQ(placed != nullptr, c.placed);
        EXPECT_EQ(host::state().input.prompts.size(), c.placements);
        ASSERT_EQ(alerts().size(), 1u);
        const std::string& text = *alerts()[0].alert.text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_EQ(alerts()[0].alert.buttons[2].has_value(), c.third_button);
        if (!c.placed) {
            // A placement given up must change nothing: the slot holds the very same object and
            // the layer keeps its flags.
            EXPECT_EQ(slot.get(), template_object) << "the template stays";
            if (c.first_layer <= 6) {
                EXPECT_EQ(layer_flags(c.first_layer), flags_before);
            }
            continue;
        }
        API_Elem_Head header{};
        const Int16 layer = placed->get_header(header).layer_index;
        // One placement means that the user had the layer changed, so the object is on it and its
        // flags are cleared. Two mean that the object comes from the second click at (2,2) on
        // layer 2, and the first layer is left as it was.
        if (c.placements == 1) {
            EXPECT_EQ(layer, c.first_layer);
            EXPECT_EQ(layer_flags(c.first_layer), 0);
        } else {
            EXPECT_EQ(layer, 2) << "placed again on the layer chosen";
            EXPECT_EQ(placed->get_position().x(), 2);
            EXPECT_EQ(layer_flags(c.first_layer), flags_before);
        }
    }
}

TEST_F(object_placement_test, a_cancelled_input_or_no_layer_check_asks_nothing) {
    std::unique_ptr<Archi_object> slot = table_template();
    ASSERT_NE(slot, nullptr);
    // No answer is queued, which counts as a cancelled input. The slot must survive it, as it is
    // used again below, and the tool's default is back at part 10.
    EXPECT_EQ(Archi_object::place_interactively(slot, false, true, 0, true), nullptr) << "no click";
    EXPECT_EQ(project().element_defaults[api_object_element].library_part_id, id_of(10));

    user_places_at(5, 6, 3);
    std::unique_ptr<Archi_object> placed = Archi_object::place_interactively(slot, false, false, 0, false);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(alerts().empty()) << "the hidden layer is not checked";
    // Without the check the object is placed on layer 3 although it is hidden, and the layer stays
    // hidden.
    EXPECT_EQ(layer_flags(3), 1);
    EXPECT_EQ(project().element_defaults[api_object_element].library_part_id, id_of(20))
        << "without keeping them, the template stays the tool's default";

    std::unique_ptr<Archi_object> empty;
    // This click is bait: if the call prompted for a point, the answer would be taken from the
    // queue and the size below would be 0.
    user_places_at(5, 6, 2);
    EXPECT_EQ(Archi_object::place_interactively(empty, false, false, 0, true), nullptr);
    EXPECT_EQ(host::state().input.answers.size(), 1u) << "nothing asked without a template";
}

} // namespace
