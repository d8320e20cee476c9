// Placed library-part objects: their record's geometry and attribute fields, and the writes with a
// parameter refresh as the stand-in host sees them.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "geometry/line.h"
#include "geometry/point.h"

#include "database/attributes/archi_layer.h"
#include "database/elements/archi_drawing.h"
#include "database/elements/element_creators.h"
#include "database/library/archi_object.h"

#include "host/operations/elements.h"

#include "tests/database/library_fixture.h"
#include "tests/database/test_attribute.h"

using namespace Archi_frame;
using namespace library_fixture;

namespace {

// An attribute of a given index and sign, as pens (+1) and composite structures (-1) are.
class signed_attribute final : public test_attribute {
public:
    // The base gets api_pen_attribute whatever the sign, so a composite in these tests differs
    // from a pen only in what index_sign returns.
    signed_attribute(Int16 index, Int16 sign) : test_attribute(api_pen_attribute), sign_(sign) {
        // The index is kept unsigned and the sign apart from it: index 3 with sign -1 stands for a
        // field value of -3.
        set_index(UInt16(index));
    }
    Int16 index_sign() const override { return sign_; }

private:
    Int16 sign_;
};

// Lays the object record over the front of a zeroed API_Element, so bytes behind it read as 0. The
// copy needs API_ObjectRecord to be no larger than API_Element.
API_Element object_element(const API_ObjectRecord& object) {
    API_Element record{};
    std::memcpy(&record, &object, sizeof object);
    return record;
}

class object_test : public library_test {
protected:
    // The base fixture goes first, because the table is added to its project at the end.
    void SetUp() override {
        library_test::SetUp();
        // The module installs these with the element wrappers' table, a layer above this one.
        element_creators::register_creator(Archi_object::type, &Archi_object::new_from_record);
        // Objects are made by two routes: the creator above serves elements looked up on the plan,
        // as in stored_table, and this one serves Archi_lib_part::create_by_index.
        lib_part_kinds::register_creator(lib_part_kind::object, &Archi_object::new_from_library_part);
        // A part whose ratios scale its nominal size.
        host::library_part_model table = part(u"Table", api_object_part, id_of(20), object_subtype);
        // With the geometry test's ratios of 2 and 3 these give a length of 2 * 0.5 = 1 and a
        // width of 3 * 0.25 = 0.75.
        table.size_a = 0.5;
        table.size_b = 0.25;
        // The order matters: tests read the stored height at parameters->at(0) and the seats at
        // at(1). The defaults 0.75 and 4 differ from the values place_table writes, so a test can
        // tell which source a value came from.
        table.parameters = {number(Int32(API_ParameterType::length), "zzyzx", 0.75),
                            number(Int32(API_ParameterType::integer), "seats", 4)};
        table_part = add(project(), table);
    }

    // A placed table on the floor plan with its own height.
    API_Guid place_table(const API_ObjectRecord& object, double height) {
        // The head of the object passed in is not used. The host model keeps the bytes behind
        // API_Elem_Head as its kind record, so header fields a caller fills in are dropped here.
        host::element_model table = fixture::element(fixture::object, 70);
        const auto* bytes = reinterpret_cast<const UInt8*>(&object);
        table.kind_record.assign(bytes + sizeof(API_Elem_Head), bytes + sizeof object);
        // The part is linked by id. The callers leave library_index at 0 in the record, yet the
        // loaded object is expected to report table_part.
        table.library_part_id = id_of(20);
        table.parameters =
            std::vector<host::parameter_model>{number(Int32(API_ParameterType::length), "zzyzx", height),
                                               number(Int32(API_ParameterType::integer), "seats", 6)};
        return to_api_guid(floor_plan().add(table).guid);
    }
    // Places a table and reads it back as a wrapper that the caller owns. The result is empty if
    // the lookup or the cast gives null, so tests assert on it before use.
    std::unique_ptr<Archi_object> stored_table(const API_ObjectRecord& object, double height) {
        const API_Guid guid = place_table(object, height);
        Archi_element* element = environment().plan(plan_scan::none)->element_by_guid(guid, fixture::object);
        return std::unique_ptr<Archi_object>(Archi_object::cast(element));
    }
    // Looks the element up by the wrapper's guid, and so shows what the host holds rather than the
    // wrapper's working copy. It may be null.
    host::element_model* host_element(const Archi_object& object) {
        return floor_plan().find(to_gs_guid(object.get_guid()));
    }

    // Index that add returned for the table part; set in SetUp, before each test body runs.
    Int32 table_part = 0;
};

// The far end lies at the position plus an extent along the angle, reversed when mirrored, and the
// centre lies halfway. For the turned table the extent is 2 * 0.5 = 1, giving (10, 6) and (10,
// 5.5); mirrored, (10, 4) and (10, 4.5). The chair row differs: its far end is 2 away, the bare
// x_ratio, although length() gives 1.
TEST_F(object_test, far_end_centre_and_sizes_follow_position_angle_mirror_and_part) {
    struct geometry_case {
        const char* what;
        Int32 part;
        double angle;
        bool mirrored;
        double far_x, far_y, centre_x, centre_y, length, width;
    };
    // The cosine of this angle is not exactly 0 in doubles, hence the 1e-12 tolerance on the
    // turned coordinates.
    const double quarter = geo_pi / 2;
    const geometry_case cases[] = {
        // Without a definition the ratios are lengths themselves, and the width factor is 0.
        {"no definition, mirrored", 99, 0.0, true, 8, 5, 9, 5, 2, 0},
        {"no definition", 99, 0.0, false, 12, 5, 11, 5, 2, 0},
        {"a fixed-size part is absolute", chair_part, quarter, false, 10, 7, 10, 6, 1, 1.8},
        {"a scaled part, turned", table_part, quarter, false, 10, 6, 10, 5.5, 1, 0.75},
        {"a scaled part, turned and mirrored", table_part, quarter, true, 10, 4, 10, 4.5, 1, 0.75},
    };
    for (const geometry_case& c : cases) {
        SCOPED_TRACE(c.what);
        API_ObjectRecord record{};
        record.header.type_code = api_object_element;
        record.library_index = c.part;
        // Position, level and ratios are the same for all rows, so a difference between rows comes
        // from the part, the angle or the mirroring.
        record.position = {10, 5};
        record.level = 1.5;
        record.x_ratio = 2;
        record.y_ratio = 3;
        record.angle = c.angle;
        record.mirrored = c.mirrored;
        Archi_object object(object_element(record), nullptr, nullptr);
        Archi_point far;
        object.far_end(far);
        EXPECT_NEAR(far.x(), c.far_x, 1e-12);
        EXPECT_NEAR(far.y(), c.far_y, 1e-12);
        EXPECT_EQ(far.z(), 1.5);
        // far_end takes z from the record's level, while centre writes x and y alone. The -4 would
        // be lost if centre wrote the level too.
        Archi_point centre(0, 0, -4);
        ASSERT_TRUE(object.centre(centre));
        EXPECT_NEAR(centre.x(), c.centre_x, 1e-12);
        EXPECT_NEAR(centre.y(), c.centre_y, 1e-12);
        EXPECT_EQ(centre.z(), -4) << "z is left as it was";
        double length = 0, width = 0;
        ASSERT_TRUE(object.length(length));
        ASSERT_TRUE(object.width(width));
        EXPECT_DOUBLE_EQ(length, c.length);
        EXPECT_DOUBLE_EQ(width, c.width);
        // The axis starts at the position even when mirrored, so in the first row it runs
        // backwards, from x = 10 to x = 8.
        Archi_geo_line axis;
        object.axis_line(axis);
        EXPECT_EQ(axis.start().x(), 10);
        EXPECT_NEAR(axis.end().y(), c.far_y, 1e-12);
    }
}

TEST_F(object_test, setters_change_the_working_copy_and_mark_the_object_modified) {
    API_ObjectRecord record{};
    record.header.type_code = api_object_element;
    Archi_object object(object_element(record), nullptr, nullptr);
    EXPECT_FALSE(object.is_modified());
    // The z of the point goes into the record's level, and get_position puts it back together from
    // there.
    object.set_position(Archi_point(1, 2, 3));
    EXPECT_TRUE(object.is_modified());
    EXPECT_EQ(object.get_position().z(), 3);
    EXPECT_EQ(object.object_part().level, 3);
    object.set_angle(0.5);
    object.set_mirrored(true);
    EXPECT_EQ(object.get_angle(), 0.5);
    EXPECT_TRUE(object.is_mirrored());

    // The text field keeps 15 characters and a closing zero at index 15, so these 20 characters
    // are cut after "characte".
    object.set_record_text("twenty characters!!!");
    EXPECT_EQ(object.record_text(), "twenty characte");
    EXPECT_EQ(object.object_part().text[15], 0);
    // A shorter text must end where it ends, with nothing of the longer one showing behind it.
    object.set_record_text("short");
    EXPECT_EQ(object.record_text(), "short");

    const signed_attribute pen(7, 1);
    record.contour_pen = 7;
    // The other pens are still 0 here, so the match below can come from the contour pen alone.
    Archi_object contour(object_element(record), nullptr, nullptr);
    EXPECT_TRUE(contour.uses_pen(pen)) << "the contour pen alone matches";
    EXPECT_FALSE(contour.uses_material(pen));
    // replace_pen sets all four pen fields, including the three that held 0 and not the pen being
    // replaced.
    contour.replace_pen(signed_attribute(9, 1));
    const API_ObjectRecord& pens = contour.object_part();
    EXPECT_EQ(pens.pen, 9);
    EXPECT_EQ(pens.section_pen, 9);
    EXPECT_EQ(pens.section_background, 9);
    EXPECT_EQ(pens.contour_pen, 9);
    EXPECT_TRUE(contour.is_modified());

    // Fill and composite share the section-fill field; a composite is held negated.
    const signed_attribute composite(3, -1);
    contour.set_composite(composite);
    EXPECT_EQ(contour.fill_index(0), -3);
    EXPECT_TRUE(contour.uses_composite(composite));
    EXPECT_TRUE(contour.uses_fill(composite));
    // The comparison is on the signed value: index 3 with sign +1 is 3, which does not match the
    // stored -3. That keeps fill 3 apart from composite 3 in the shared field.
    EXPECT_FALSE(contour.uses_fill(signed_attribute(3, 1)));
    // The new fill overwrites the composite, and its positive sign makes the field an ordinary
    // fill again: 4 * 1 = 4.
    contour.replace_fill(signed_attribute(4, 1));
    EXPECT_EQ(contour.fill_index(0), 4);
    contour.set_line_type(signed_attribute(2, 1));
    EXPECT_TRUE(contour.uses_line_type(signed_attribute(2, 1)));
    // Both section pens were 9 after replace_pen, so the 9 left in section_pen shows that this
    // setter touches the background only.
    contour.set_section_background_pen(signed_attribute(5, 1));
    EXPECT_EQ(contour.object_part().section_background, 5);
    EXPECT_EQ(contour.object_part().section_pen, 9);
}

TEST_F(object_test, a_stored_object_reads_its_height_and_is_written_with_a_parameter_refresh) {
    API_ObjectRecord record{};
    record.position = {2, 3};
    record.x_ratio = 1;
    // 0.9 is not the part's default of 0.75, so reading it back proves the height came from the
    // placed element.
    std::unique_ptr<Archi_object> table = stored_table(record, 0.9);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->library_index(), table_part);
    EXPECT_EQ(table->get_position().x(), 2);
    double height = 0;
    ASSERT_TRUE(table->height(height));
    EXPECT_EQ(height, 0.9) << "the placed object's own value";
    ASSERT_TRUE(table->set_height(1.1));
    table->set_position(Archi_point(4, 5, 0));

    // Drops the calls made while placing and loading, so that the exact list below covers store
    // alone.
    clear_calls();
    ASSERT_TRUE(table->store(nullptr, nullptr));
    // Each of the two writes disposes its own memo before the sequence goes on, and the parameter
    // list read in between is freed before the second write.
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"element_change_list", "dispose_element_memo", "utility_request",
                                        "utility_request", "utility_request", "dispose_parameter_list",
                                        "element_change_list", "dispose_element_memo"}))
        << "written, its parameters read back, written again";
    EXPECT_FALSE(table->is_modified());
    const host::element_model* stored = host_element(*table);
    ASSERT_NE(stored, nullptr);
    API_ObjectRecord written{};
    // The kind record has no head, so it is copied in behind the one in written. The minimum keeps
    // the copy within both buffers; a shorter kind record leaves the rest at 0.
    std::memcpy(reinterpret_cast<UInt8*>(&written) + sizeof(API_Elem_Head), stored->kind_record.data(),
                std::min(stored->kind_record.size(), sizeof written - sizeof(API_Elem_Head)));
    EXPECT_EQ(written.position.x, 4);
    ASSERT_TRUE(stored->parameters.has_value());
    EXPECT_EQ(stored->parameters->at(0).numbers.at(0), 1.1);

    // Slot 3 takes the stored record back over the working copy.
    table->set_angle(2.0);
    // load drops the unsaved angle of 2.0. The y of 5, where the element was placed with 3, shows
    // that the record read back is the one store wrote.
    ASSERT_TRUE(table->load());
    EXPECT_EQ(table->get_angle(), 0.0);
    EXPECT_EQ(table->get_position().y(), 5);

    EXPECT_FALSE(Archi_object(object_element(record), nullptr, nullptr).height(height))
        << "an object without parameters has no height";
}

TEST_F(object_test, a_new_object_is_created_from_the_tool_defaults_then_refreshed) {
    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_by_index(table_part, 3);
    // table only points into made, which keeps ownership for the whole test.
    Archi_object* table = Archi_object::cast(made.get());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->is_new());
    EXPECT_EQ(table->get_variation(), 3u);
    EXPECT_EQ(*table->library_index_field(), table_part);
    EXPECT_EQ(table->get_angle(), 0.0);
    EXPECT_FALSE(table->is_mirrored());
    ASSERT_TRUE(table->set_integer("seats", 8, 0, 0, false)) << "the part's defaults, taken on first need";

    Archi_plan* plan = environment().plan(plan_scan::none);
    // The fault stays set until clear_faults, so the create below meets it and the later one does
    // not.
    host::state().fail("element_create", APIERR_GENERAL);
    EXPECT_FALSE(table->create(plan));
    EXPECT_TRUE(table->is_new()) << "a refused create takes no header back";
    EXPECT_TRUE(table->is_modified());
    host::state().clear_faults();

    clear_calls();
    ASSERT_TRUE(table->create(plan));
    // create makes the element first and then writes it once more with element_change_list, the
    // same kind of refresh that store does.
    const std::vector<std::string> created = calls();
    EXPECT_EQ(created.front(), "element_create");
    EXPECT_EQ(std::count(created.begin(), created.end(), "element_change_list"), 1) << "written once more";
    EXPECT_EQ(calls_of("element_create"), 1u);
    EXPECT_FALSE(table->is_new());
    EXPECT_FALSE(table->is_modified());
    EXPECT_EQ(table->object_part().header.index, table->get_index()) << "the host's header is taken back";
    const host::element_model* stored = host_element(*table);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->library_part_id, id_of(20));
    ASSERT_TRUE(stored->parameters.has_value());
    // 8 was set before the element existed, so it has to travel from the working copy through
    // create into the host; the part's default is 4.
    EXPECT_EQ(stored->parameters->at(1).numbers.at(0), 8.0);

    // A refused store keeps the working copy and the modified flag.
    table->set_position(Archi_point(7, 7, 0));
    host::state().fail("element_change_list", APIERR_GENERAL);
    EXPECT_FALSE(table->store(nullptr, nullptr));
    EXPECT_TRUE(table->is_modified());
    EXPECT_EQ(table->get_position().x(), 7);
    host::state().clear_faults();
    // The same store succeeds without the position being set again, because the refused one left
    // the change pending.
    EXPECT_TRUE(table->store(nullptr, nullptr));
    EXPECT_FALSE(table->is_modified());

    host::state().fail("element_get_defaults", APIERR_GENERAL);
    EXPECT_EQ(Archi_lib_part::create_by_index(table_part, 0), nullptr) << "no tool defaults, no object";
}

// The last write of a store sequence goes out in the memo of its first writes, with the values read back.
TEST_F(object_test, a_store_sequence_writes_its_last_list_over_its_first) {
    API_ObjectRecord record{};
    record.x_ratio = 1;
    std::unique_ptr<Archi_object> table = stored_table(record, 0.9);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->set_height(1.3));
    Archi_plan* plan = environment().plan(plan_scan::none);
    // Counted after the object is loaded and its height set, so a difference later on comes from
    // the store sequence.
    const Int64 live = BMLiveBlockCount();
    clear_calls();
    ASSERT_TRUE(table->change_all_then_store_refreshed(plan));
    // store() on its own disposes two memos, one for each write; here both writes share one.
    EXPECT_EQ(calls_of("dispose_element_memo"), 1u) << calls().size();
    EXPECT_EQ(calls_of("dispose_parameter_list"), 1u) << "read back once";
    EXPECT_EQ(BMLiveBlockCount(), live);
    const host::element_model* stored = host_element(*table);
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->parameters.has_value());
    EXPECT_EQ(stored->parameters->at(0).numbers.at(0), 1.3);
    // Seats was not changed by the test. It keeps the placed value of 6 and does not fall back to
    // the part's 4.
    EXPECT_EQ(stored->parameters->at(1).numbers.at(0), 6.0);

    std::unique_ptr<Archi_lib_part> made = Archi_lib_part::create_by_index(table_part, 0);
    Archi_object* fresh = Archi_object::cast(made.get());
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(fresh->set_integer("seats", 9, 0, 0, false));
    clear_calls();
    ASSERT_TRUE(fresh->create(plan));
    // create shares one memo between its writes in the same way.
    EXPECT_EQ(calls_of("dispose_element_memo"), 1u);
    const host::element_model* created = host_element(*fresh);
    ASSERT_NE(created, nullptr);
    ASSERT_TRUE(created->parameters.has_value());
    EXPECT_EQ(created->parameters->at(1).numbers.at(0), 9.0);

    // A store the host refuses after the read-back leaves no memory of the sequence behind.
    const Int64 held = BMLiveBlockCount();
    ASSERT_TRUE(table->set_height(1.4));
    host::state().fail("element_change_list", APIERR_GENERAL);
    EXPECT_FALSE(table->change_all_then_store_refreshed(plan));
    host::state().clear_faults();
    EXPECT_EQ(BMLiveBlockCount(), held);
}

TEST_F(object_test, layers_by_name_and_copies) {
    API_ObjectRecord record{};
    record.header.type_code = api_object_element;
    record.layer_byte = 2;
    Archi_object object(object_element(record), nullptr, nullptr);
    // The byte 2 is taken as a layer index, and the lookup by name below finds the same layer,
    // "Walls", at index 2.
    Archi_attribute* walls = object.layer_from_record_byte();
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->name(), "Walls");

    std::unique_ptr<Archi_layer> found = object.layer_by_name("Walls");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->get_index(), 2);
    // An unknown name does not fail: the layer is created and returned with a new index.
    std::unique_ptr<Archi_layer> made = object.layer_by_name("Furniture");
    ASSERT_NE(made, nullptr);
    EXPECT_GT(made->get_index(), 6) << "made in the host";
    object.set_layer(made.get());
    // The header passed in has layer index 0, so the expected value can only come from the
    // object's own pending layer.
    EXPECT_EQ(object.get_header(record.header).layer_index, made->get_index());
    EXPECT_TRUE(object.is_modified());

    object.set_record_text("copied");
    // The copy is taken while the text is still unsaved, so it has to carry the working copy
    // along. The cast then recognises it as an Archi_object in its own right.
    Archi_object copy(object);
    EXPECT_EQ(copy.record_text(), "copied");
    EXPECT_EQ(Archi_object::cast(&copy), &copy);
}

} // namespace
