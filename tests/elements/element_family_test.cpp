// The wrapper family: one class per element kind behind the creator registry, the subclasses the
// creators choose from the record, and the frame's record steps (defaults, store, create, load) and
// memo rules.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "database/elements/archi_plain_element.h"
#include "database/library/archi_object.h"

#include "elements/groups/archi_group.h"
#include "elements/lines/archi_dimension.h"
#include "elements/lines/archi_label.h"
#include "elements/lines/archi_line.h"
#include "elements/lines/archi_polyline.h"
#include "elements/lines/archi_text.h"
#include "elements/markers/archi_cut_plane.h"
#include "elements/markers/archi_detail.h"
#include "elements/markers/archi_placed_drawing.h"
#include "elements/markers/archi_section_element.h"
#include "elements/polygons/archi_hatch.h"
#include "elements/polygons/archi_mesh.h"
#include "elements/polygons/archi_roof.h"
#include "elements/polygons/archi_slab.h"
#include "elements/polygons/archi_zone.h"
#include "elements/walls/archi_column.h"
#include "elements/walls/archi_joinery.h"
#include "elements/walls/archi_lamp.h"
#include "elements/walls/archi_wall.h"

#include "tests/elements/element_fixture.h"

using namespace Archi_frame;
using namespace element_fixture;

namespace {

// Checks that the creator registry makes the right wrapper class for a record, and how wrappers
// exchange their record and memo with the host. The first tests need no stored element: made()
// fills a zeroed record, looks up the creator by type code and runs it, while with() adapts a
// change to one kind's part into a change to the whole record. The later tests mostly put an
// element into the floor plan, fetch its wrapper, call load, store or create, and compare wrapper
// and host. How the memo is treated after a load or a copy differs by kind, and several tests pin
// that down.
class element_family_test : public element_test {
protected:
    // The registry's wrapper of a record of that type, the part's fields set by `fill`.
    static std::unique_ptr<Archi_element> made(UInt32 type,
                                               const std::function<void(API_Element&)>& fill = {}) {
        // The record starts zeroed, so a field that fill leaves alone reads as 0 when the creator
        // picks a class.
        API_Element record{};
        record.header.type_code = type;
        // The type code is set first, so fill sees a complete header and with() copies it out and
        // back unchanged.
        if (fill) fill(record);
        element_creator creator = element_creators::find(type);
        // An unknown type has no creator and gives null, the same answer a creator gives when it
        // refuses the record.
        return std::unique_ptr<Archi_element>(creator != nullptr ? creator(record, nullptr, nullptr)
                                                                 : nullptr);
    }
    template <typename Part> static std::function<void(API_Element&)> with(std::function<void(Part&)> set) {
        // set is captured by value because the returned function outlives this call.
        return [set](API_Element& record) {
            Part part;
            // The part covers the start of the record, header included. Copying the bytes out and
            // back avoids reading one struct type through a pointer to another.
            std::memcpy(&part, &record, sizeof part);
            set(part);
            std::memcpy(static_cast<void*>(&record), &part, sizeof part);
        };
    }
};

TEST_F(element_family_test, every_kind_has_its_class_behind_the_registry) {
    const struct {
        UInt32 type;
        // A type_index can be stored in a table and compared by value, which a type_info, not
        // being copyable, does not allow.
        std::type_index made_class;
    } kinds[] = {
        {1, typeid(Archi_wall)},
        {2, typeid(Archi_column)},
        {3, typeid(Archi_beam)},
        {6, typeid(Archi_object)},
        {8, typeid(Archi_slab)},
        {9, typeid(Archi_roof)},
        {10, typeid(Archi_mesh)},
        {11, typeid(Archi_dimension)},
        {12, typeid(Archi_dimension_radial)},
        {13, typeid(Archi_dimension_level)},
        {14, typeid(Archi_dimension_angle)},
        {15, typeid(Archi_text)},
        {16, typeid(Archi_label)},
        {18, typeid(Archi_hatch)},
        {19, typeid(Archi_line)},
        {20, typeid(Archi_polyline)},
        {21, typeid(Archi_ellipse_arc)}, // a zeroed record's ratio is 0
        {22, typeid(Archi_ellipse)},
        {23, typeid(Archi_spline)},
        {24, typeid(Archi_hotspot)},
        {25, typeid(Archi_cut_plane)},
        {26, typeid(Archi_camera)},
        {28, typeid(Archi_group_type)},
        {29, typeid(Archi_section_element)},
        {30, typeid(Archi_placed_drawing)},
        {32, typeid(Archi_detail)},
        {33, typeid(Archi_elevation)},
        {35, typeid(Archi_worksheet)},
        {4, typeid(Archi_window)},
        {5, typeid(Archi_door)},
        {7, typeid(Archi_lamp)},
        {17, typeid(Archi_zone)},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE("type " + std::to_string(kind.type));
        const std::unique_ptr<Archi_element> element = made(kind.type);
        ASSERT_NE(element, nullptr);
        // typeid of the object gives its exact class, so a base class or a further subclass in its
        // place would fail here, where a dynamic_cast could pass.
        EXPECT_EQ(std::type_index(typeid(*element)), kind.made_class);
        EXPECT_EQ(element->get_type(), kind.type);
    }
}

TEST_F(element_family_test, the_creators_choose_the_subclass_the_record_asks_for) {
    const auto wall = [](UInt32 kind) {
        return with<API_WallType>([kind](API_WallType& part) { part.geometry_kind = kind; });
    };
    EXPECT_EQ(typeid(*made(1, wall(api_straight_wall))), typeid(Archi_wall));
    EXPECT_EQ(typeid(*made(1, wall(api_trapezoid_wall))), typeid(Archi_trapezoid_wall));
    EXPECT_EQ(typeid(*made(1, wall(api_polygon_wall))), typeid(Archi_polygon_wall));
    // A geometry kind without a class gives null; the creator does not fall back to a straight
    // wall.
    EXPECT_EQ(made(1, wall(3)), nullptr) << "no such geometry kind";
    API_Element not_a_wall{};
    not_a_wall.header.type_code = api_slab_element;
    // Called directly, because the registry would pick the slab's creator for this type code. The
    // wall's own creator checks the header too and refuses the record.
    EXPECT_EQ(std::unique_ptr<Archi_element>(Archi_wall::new_from_record(not_a_wall, nullptr, nullptr)),
              nullptr);

    const struct {
        double ratio;
        bool elliptic;
    } ratios[] = {{1.0, false}, {0.5, true}, {std::numeric_limits<double>::quiet_NaN(), true}};
    // Only a ratio of 1 gives the plain arc or circle. NaN compares unequal to 1, so it falls on
    // the elliptic side.
    for (const auto& r : ratios) {
        SCOPED_TRACE(r.ratio);
        const auto arc = made(21, with<API_ArcType>([&](API_ArcType& part) { part.ratio = r.ratio; }));
        const auto circle =
            made(22, with<API_CircleType>([&](API_CircleType& part) { part.ratio = r.ratio; }));
        EXPECT_EQ(dynamic_cast<Archi_ellipse_arc*>(arc.get()) != nullptr, r.elliptic);
        EXPECT_EQ(dynamic_cast<Archi_ellipse*>(circle.get()) != nullptr, r.elliptic);
        // The elliptic classes also pass as their plain counterparts, so code that handles an
        // Archi_arc or Archi_circle receives both forms.
        EXPECT_NE(dynamic_cast<Archi_arc*>(arc.get()), nullptr);
        EXPECT_NE(dynamic_cast<Archi_circle*>(circle.get()), nullptr);
    }
}

TEST_F(element_family_test, a_new_element_takes_the_tool_defaults_only_where_its_kind_does) {
    host::element_model defaults;
    defaults.type_code = api_line_element;
    defaults.layer_index = 4;
    defaults.kind_record = {0x11, 0x22};
    // The host gets defaults for both kinds with the same layer and bytes, so the different
    // outcome below comes from the wrapper classes and not from the data.
    project().element_defaults[api_line_element] = defaults;
    defaults.type_code = api_placed_drawing_element;
    project().element_defaults[api_placed_drawing_element] = defaults;
    Archi_line line;
    // The kind's own bytes begin after the 104-byte header, so byte 104 of the part is the first
    // byte of kind_record, 0x11.
    EXPECT_EQ(reinterpret_cast<const UInt8*>(&line.kind_part())[104], 0x11);
    // get_header fills the head it is given and returns a reference. The temporary lives to the
    // end of the full expression, long enough for layer_index to be read.
    EXPECT_EQ(line.get_header(*std::make_unique<API_Elem_Head>()).layer_index, 4) << "the defaults' header";
    EXPECT_TRUE(line.is_modified());
    Archi_placed_drawing drawing;
    EXPECT_EQ(drawing.kind_part().title_1[0], 0) << "a drawing reads no defaults";
    EXPECT_EQ(drawing.get_type(), api_placed_drawing_element);
}

TEST_F(element_family_test, a_kind_without_memo_stores_creates_and_loads_its_part) {
    auto line = fetched<Archi_line>(line_1, api_line_element);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->is_modified());
    // Without a database argument the wrapper uses the one it was fetched from. The element gets a
    // new GUID and the old one disappears from the plan, so later lookups must use the new GUID.
    ASSERT_TRUE(line->create(nullptr)) << "through its own database";
    const API_Guid created = line->get_guid();
    EXPECT_NE(created, fixture::fixture_guid(line_1));
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(line_1)), nullptr) << "the create replaced it";
    API_Elem_Head head;
    EXPECT_EQ(std::memcmp(&line->get_header(head), &line->kind_part().header, sizeof head), 0);

    // Changes the host's copy behind the wrapper's back, so a 9 in the wrapper after load can only
    // have come from the host.
    host::put_field(*floor_plan().find(to_gs_guid(created)), 110, UInt8(9));
    ASSERT_TRUE(line->load());
    EXPECT_EQ(reinterpret_cast<const UInt8*>(&line->kind_part())[110], 9);
    ASSERT_TRUE(line->store(nullptr, nullptr));

    floor_plan().find(to_gs_guid(created))->deleted = true;
    // A failed load must leave the wrapper as it was, so the whole part is copied first and
    // compared byte by byte afterwards.
    const API_LineType before = line->kind_part();
    EXPECT_FALSE(line->load());
    EXPECT_EQ(std::memcmp(&before, &line->kind_part(), sizeof before), 0);
    EXPECT_EQ(line->get_guid(), created);
}

TEST_F(element_family_test, a_kind_whose_memo_mixin_is_to_come_keeps_its_stored_memo) {
    host::element_model text = element(api_text_element, 71);
    host::put_text(text, "General notes");
    floor_plan().add(text);
    auto t = fetched<Archi_text>(71, api_text_element);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->store(nullptr, nullptr));
    // "General notes" has 13 characters, and the terminating zero makes 14 bytes. The size is
    // unchanged after store, so the text survived a wrapper that never touched it.
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(71))->memo.at(12).size(), 14u);
    ASSERT_TRUE(t->create(nullptr));
    // create gave the text a new GUID, so the element is looked up again under that one.
    const host::element_model* again = floor_plan().find(to_gs_guid(t->get_guid()));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->memo.count(12), 1u) << "the re-created text kept its content";
}

TEST_F(element_family_test, gables_are_read_on_first_use_and_copies_start_unread) {
    host::element_model column = element(api_column_element, 72);
    // A gable record takes 88 bytes, so 176 bytes are read as two records.
    column.memo[5] = std::vector<UInt8>(2 * 88, 0x5A); // two gables
    floor_plan().add(column);
    auto c = fetched<Archi_column>(72, api_column_element);
    ASSERT_TRUE(c->load_memo());
    EXPECT_EQ(c->gable_records().size(), 2u);
    // The copy does not take over the gables of its source. Although c holds two, the copy starts
    // unloaded and gives an empty list.
    Archi_column copy(*c);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_TRUE(copy.gable_records().empty());
    ASSERT_TRUE(c->load());
    EXPECT_TRUE(c->is_loaded()) << "a column's load keeps its gables";

    host::element_model wall = element(api_wall_element, 73);
    wall.memo[5] = std::vector<UInt8>(88, 0x5A);
    floor_plan().add(wall);
    auto w = fetched<Archi_wall>(73, api_wall_element);
    ASSERT_TRUE(w->load_memo());
    ASSERT_TRUE(w->load());
    // Unlike a column, a wall drops its gables on load, so code that needs them afterwards has to
    // read the memo again.
    EXPECT_FALSE(w->is_loaded()) << "a wall's load reads the gables again";
    Archi_wall fresh;
    // With no stored element behind it, a new wall still counts as loaded, because having no
    // gables is a valid state for it. A polygon wall without an outline is treated differently, as
    // the next test shows.
    EXPECT_TRUE(fresh.load_memo()) << "a new wall is loaded with no gables";
}

TEST_F(element_family_test, a_polygon_wall_reads_gables_and_outline_together) {
    host::element_model wall = element(api_wall_element, 74);
    // The geometry kind in the stored record is what makes the registry choose Archi_polygon_wall
    // for this element.
    host::put_field(wall, offsetof(API_WallType, geometry_kind), UInt32(api_polygon_wall));
    host::put_polygon(wall, offsetof(API_WallType, polygon), {rectangle(1, 2, 6, 2.3)});
    floor_plan().add(wall);
    std::unique_ptr<Archi_element> made(plan().element_by_guid(fixture::fixture_guid(74), api_wall_element));
    auto* polygon_wall = dynamic_cast<Archi_polygon_wall*>(made.get());
    ASSERT_NE(polygon_wall, nullptr);
    ASSERT_NE(polygon_wall->polygon(), nullptr);
    EXPECT_EQ(polygon_wall->polygon()->point_count(0), 4);
    ASSERT_TRUE(polygon_wall->store(nullptr, nullptr));
    // The test put no gable entry into this memo. That one exists after store shows that outline
    // and gables are written as one memo, even when there are no gables.
    EXPECT_EQ(floor_plan().find(fixture::gs_guid(74))->memo.count(5), 1u) << "gables written beside it";
    Archi_polygon_wall fresh;
    EXPECT_FALSE(fresh.load_memo()) << "a new polygon wall without points is not loaded";
}

TEST_F(element_family_test, a_hatch_reads_its_outline_again_after_a_load) {
    host::element_model hatch = element(api_hatch_element, 75);
    host::put_polygon(hatch, offsetof(API_HatchType, polygon), {rectangle(0, 0, 1, 1)});
    floor_plan().add(hatch);
    auto h = fetched<Archi_hatch>(75, api_hatch_element);
    ASSERT_NE(h->polygon(), nullptr);
    ASSERT_TRUE(h->load());
    // load refreshes the record and marks the memo as unread, so the outline cannot stay behind
    // from an older state of the element.
    EXPECT_FALSE(h->is_loaded());
    // Cleared after the first read and the load, so the one element_get_memo counted below belongs
    // to the second polygon() call.
    clear_calls();
    ASSERT_NE(h->polygon(), nullptr);
    EXPECT_EQ(calls_of("element_get_memo"), 1u);
}

} // namespace
