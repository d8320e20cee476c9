// Library-part definitions: the class the library makes for a part's subtype, loading the sizes and
// default parameters, copies, sections and writing parameters back into the part.
#include <cstring>
#include <functional>
#include <typeinfo>

#include <gtest/gtest.h>

#include "platform/gsroot/bm_owned.h"

#include "host_calls/element_memo.h"

#include "framework/exceptions.h"

#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"

#include "tests/database/library_fixture.h"

using namespace Archi_frame;
using namespace library_fixture;

namespace {

// Gives the tests short ways to the application environment's library and to a definition made
// from a library index. The caller owns the definition it gets. The standard library is rebuilt
// before a test starts, so a test may change or add parts freely.
class definition_test : public library_test {
protected:
    Archi_library& library() { return *environment().library(); }
    std::unique_ptr<Archi_libpart_definition> definition(Int32 index) {
        return library().definition_by_index(index);
    }
};

TEST_F(definition_test,
       the_class_follows_the_first_subtype_in_door_window_light_label_room_sign_macro_property_order) {
    // Parts added under the standard library, each with its parents.
    struct row {
        const char* caption;
        UInt32 type;
        std::string parent;
        const std::type_info& made;
    };
    // The type codes disagree with the parents on purpose: a part of type api_object_part under
    // "Door (Wall)" must still give a door definition, so the class comes from the chain of
    // parents and not from the code. The last two rows reach no known subtype, one with an empty
    // parent and one with a parent id that no part has, and fall back to the object class.
    const row rows[] = {
        {"a door's descendant", api_object_part, id_of(6), typeid(Archi_door_definition)},
        {"a window's descendant", api_door_part, id_of(7), typeid(Archi_window_definition)},
        {"a light", api_object_part, light_subtype, typeid(Archi_light_definition)},
        {"a label", api_object_part, label_subtype, typeid(Archi_label_definition)},
        {"a zone stamp", api_object_part, zone_subtype, typeid(Archi_room_definition)},
        {"a macro", api_object_part, macro_subtype, typeid(Archi_macro_definition)},
        {"an object", api_window_part, object_subtype, typeid(Archi_object_definition)},
        {"a picture of no subtype", api_picture_part, "", typeid(Archi_object_definition)},
        {"a type outside the table", 12, id_of(999), typeid(Archi_object_definition)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        // The row's position makes the id: row 0 gets id_of(500) and row 8 gets id_of(508), clear
        // of the fixture's 6, 7 and 10. The parts pile up over the loop, so row 0 lands at index
        // 11, after the ten standard parts.
        const Int32 index = add(project(), part(u"Probe", r.type, id_of(500 + UInt32(&r - rows)), r.parent));
        std::unique_ptr<Archi_libpart_definition> made = definition(index);
        // A null pointer has to stop the test here, because the typeid below dereferences it to
        // get the class of the object itself.
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(typeid(*made), r.made);
        EXPECT_EQ(made->library_index(), index);
        EXPECT_EQ(made->type_code(), r.type);
    }
    // The subtypes themselves are what they stand for.
    const std::unique_ptr<Archi_libpart_definition> door = definition(door_part);
    const std::unique_ptr<Archi_libpart_definition> object = definition(object_part);
    EXPECT_EQ(typeid(*door), typeid(Archi_door_definition));
    EXPECT_EQ(typeid(*object), typeid(Archi_object_definition));
}

TEST_F(definition_test, a_part_of_both_door_and_window_is_a_door_because_the_door_is_tested_first) {
    // The chain of the part added next runs from id 70 to the door subtype, then the window
    // subtype, then Object. The part's own type code is the window's, so a door definition can
    // come from neither the code nor the farther ancestor.
    library_part(door_part).parent_id = window_subtype; // the door subtype now descends from the window's
    const Int32 index = add(project(), part(u"Both", api_window_part, id_of(70), door_subtype));
    // These two checks prove the premise. If the part descended from just one of the subtypes, the
    // class made would say nothing about which is tested first.
    ASSERT_TRUE(Archi_library::is_or_descends(window_subtype, id_of(70)));
    ASSERT_TRUE(Archi_library::is_or_descends(door_subtype, id_of(70)));
    const std::unique_ptr<Archi_libpart_definition> made = definition(index);
    EXPECT_EQ(typeid(*made), typeid(Archi_door_definition));
}

TEST_F(definition_test, the_first_load_reads_sizes_and_defaults_and_later_ones_ask_nothing) {
    std::unique_ptr<Archi_libpart_definition> chair = definition(chair_part);
    ASSERT_NE(chair, nullptr);
    // Making the definition fills in names and ids but no parameters, so the checks down to the
    // detail flag hold while it is still unloaded.
    EXPECT_FALSE(chair->is_loaded());
    EXPECT_FALSE(chair->has_parameters());
    EXPECT_EQ(narrow_from_wide(chair->name()), "Chair");
    EXPECT_EQ(narrow_from_wide(chair->file_name()), "Chair.gsm");
    EXPECT_EQ(chair->unique_id(), id_of(10));
    EXPECT_EQ(chair->parent_unique_id(), object_subtype);
    EXPECT_TRUE(dynamic_cast<Archi_object_definition&>(*chair).detail_flag());

    // Forgets the calls that making the definition caused, so the counts below belong to the load
    // alone. Asking for size_a sets the load off, and the three reads after it must add no further
    // request.
    clear_calls();
    EXPECT_DOUBLE_EQ(chair->size_a(), 0.5);
    EXPECT_DOUBLE_EQ(chair->size_b(), 0.6);
    EXPECT_EQ(chair->get_integer("seats", 0, 0), 4.0);
    // The array is 2 x 2 and stored row by row as 0.1, 0.2, 0.3, 0.4, with indexes from 0. Row 1,
    // column 0 is therefore element 1 * 2 + 0 = 2, which is 0.3.
    EXPECT_DOUBLE_EQ(chair->get_length("legs", 1, 0), 0.3);
    EXPECT_EQ(calls_of("library_part_get_params"), 1u);
    EXPECT_EQ(calls_of("dispose_parameter_list"), 1u) << "the host's list is given back";
    EXPECT_FALSE(chair->matches(*chair));

    // A missing parameter names no part: only placed parts give theirs.
    try {
        chair->get_string("colour", 0, 0);
        ADD_FAILURE() << "no exception";
    } catch (const Archi_except_param& e) {
        EXPECT_EQ(e.message(), "Attempt to access missing parameter in library part ''.\nThe missing "
                               "parameter is 'colour', of type string.");
    }
}

TEST_F(definition_test, a_copy_holds_the_parameters_unloaded_and_reads_the_defaults_again) {
    std::unique_ptr<Archi_libpart_definition> chair = definition(chair_part);
    ASSERT_TRUE(chair->load_memo());
    // Changes the value in this definition and not in the host's part, where it stays 4. The
    // copy's answer of 4 further down thus shows a fresh read, since a value carried over from the
    // original would be 6.
    ASSERT_TRUE(chair->set_integer("seats", 6, 0, 0, false));
    std::unique_ptr<Archi_libpart_definition> copy = chair->clone();
    EXPECT_EQ(typeid(*copy), typeid(Archi_object_definition));
    EXPECT_FALSE(copy->is_loaded());
    // Holding parameters and being loaded are separate states: the copy has the list at once but
    // still counts as unloaded.
    ASSERT_TRUE(copy->has_parameters());
    EXPECT_EQ(copy->at(0)->name(), "seats");
    EXPECT_EQ(copy->get_integer("seats", 0, 0), 4.0) << "its first load takes the part's defaults";

    // Without a library index, a definition counts as loaded when it holds parameters.
    Archi_object_definition bare{API_LibPart{}, API_LibPartDetails{}};
    // The zeroed record has library index 0 and there are no parameters either, so there is
    // nothing to load from. The load answers false, and asking for a size gives 0.0 without
    // marking the definition as loaded.
    EXPECT_FALSE(bare.load_memo());
    EXPECT_DOUBLE_EQ(bare.size_a(), 0.0);
    EXPECT_FALSE(bare.is_loaded());
}

TEST_F(definition_test, a_macro_has_no_size_and_loads_only_when_asked_to) {
    // The macro part gets a real size and a parameter first, so the zero sizes and the failed find
    // below cannot come from a part that has nothing to give.
    library_part(macro_part).size_a = 2.0;
    library_part(macro_part).parameters = {number(Int32(API_ParameterType::real_number), "depth", 3.0)};
    std::unique_ptr<Archi_libpart_definition> macro = definition(macro_part);
    ASSERT_EQ(typeid(*macro), typeid(Archi_macro_definition));
    // The ordinary load refuses a macro and leaves its list empty. reload_memo is the explicit
    // request that does read the parameters.
    EXPECT_FALSE(macro->load_memo());
    EXPECT_EQ(macro->find("depth"), nullptr);
    EXPECT_TRUE(macro->reload_memo());
    EXPECT_TRUE(macro->has_parameters());
    EXPECT_DOUBLE_EQ(macro->size_a(), 0.0) << "even once its parameters are read";
    EXPECT_DOUBLE_EQ(macro->size_b(), 0.0);
}

TEST_F(definition_test, constructors_by_index_and_name_mark_a_part_the_host_cannot_give_as_missing) {
    // The base's constructors, as every class has them.
    struct probe final : Archi_libpart_definition {
        using Archi_libpart_definition::Archi_libpart_definition;
        // The inherited constructors are what is tested here, so clone may answer null: nothing in
        // this test copies a probe.
        std::unique_ptr<Archi_libpart_definition> clone() const override { return nullptr; }
    };
    // A definition made with no arguments has index 0 and is not missing, while the unknown name
    // at the end also has index 0 and is missing. The index alone therefore does not tell a failed
    // lookup from an empty definition.
    probe by_default;
    EXPECT_EQ(by_default.library_index(), 0);
    EXPECT_FALSE(by_default.is_missing());
    EXPECT_DOUBLE_EQ(by_default.size_a(), 0.0);
    EXPECT_FALSE(by_default.is_loaded());

    const probe chair{Int32(chair_part)};
    EXPECT_FALSE(chair.is_missing());
    EXPECT_EQ(chair.unique_id(), id_of(10));
    EXPECT_NE(chair.details().fixed_size, 0);
    // The standard library ends at index 10, so the host has no part 99 to give. The constructor
    // records that in the missing mark and does not throw.
    const probe beyond{Int32(99)};
    EXPECT_TRUE(beyond.is_missing());
    const probe named{std::string("Window (Wall)")};
    EXPECT_EQ(named.library_index(), Int32(wall_window_part));
    const probe unknown{std::string("Armchair")};
    EXPECT_TRUE(unknown.is_missing());
    EXPECT_EQ(unknown.library_index(), 0);
}

TEST_F(definition_test, sections_are_read_listed_and_written_back) {
    std::unique_ptr<Archi_libpart_definition> chair = definition(chair_part);
    // The caller owns the handle it gets, and the wrapper frees it at the end of the test. Type
    // and sub-index must both fit: the fixture's picture section has sub-index 65535, so asking
    // for sub-index 1 gives null.
    BM::owned_handle picture(chair->get_section_data(api_picture_section, 65535));
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::string(picture.data(), std::size_t(picture.size())), "GIF");
    EXPECT_EQ(chair->get_section_data(api_picture_section, 1), nullptr);

    // Starting with one zeroed entry tells appending from replacing: 1 entry plus the 2 sections
    // found makes 3. The fixture gives the chair just the picture section, and the host lists the
    // parameter section ahead of it.
    std::vector<API_LibPartSection> sections(1, API_LibPartSection{});
    EXPECT_EQ(chair->get_section_list(sections), 2);
    ASSERT_EQ(sections.size(), 3u) << "appended after what the list held";
    EXPECT_EQ(sections[1].section_type, api_parameter_section);
    EXPECT_EQ(sections[2].section_type, api_picture_section);
    EXPECT_EQ(sections[2].sub_index, 65535);

    // The fault stays on until clear_faults, which has to come before the rewrite below, as later
    // steps need a working host.
    host::state().fail("library_part_get_section_list", APIERR_GENERAL);
    EXPECT_EQ(chair->get_section_list(sections), 0);
    EXPECT_EQ(sections.size(), 3u) << "unchanged when the host cannot list them";
    host::state().clear_faults();

    // The host's bytes change after the definition has already handed out "GIF". Finding "NEW"
    // after the rewrite shows that the section was read again and not written from older data.
    library_part(chair_part).sections[0].data = {'N', 'E', 'W'};
    EXPECT_TRUE(chair->rewrite_section(api_picture_section, 65535));
    EXPECT_EQ(library_part(chair_part).sections[0].data, (std::vector<UInt8>{'N', 'E', 'W'}));
}

TEST_F(definition_test, parameters_written_back_become_the_parts_defaults) {
    std::unique_ptr<Archi_libpart_definition> chair = definition(chair_part);
    // Storing is refused while nothing is loaded. The set_integer call that follows succeeds with
    // no explicit load before it, and from then on the store is accepted.
    EXPECT_FALSE(chair->store_parameters()) << "not loaded";
    ASSERT_TRUE(chair->set_integer("seats", 8, 0, 0, false));
    ASSERT_TRUE(chair->set_length("legs", 0.9, 1, 1, false));
    ASSERT_TRUE(chair->store_parameters());
    const auto& stored = library_part(chair_part).parameters;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].numbers, (std::vector<double>{8}));
    // Row 1, column 1 is element 1 * 2 + 1 = 3, so 0.9 takes the place of 0.4 and the other three
    // values stay as loaded.
    EXPECT_EQ(stored[1].numbers, (std::vector<double>{0.1, 0.2, 0.3, 0.9}));
    EXPECT_DOUBLE_EQ(library_part(chair_part).size_a, 0.5);

    host_calls::element_memo memo;
    ASSERT_TRUE(chair->write_memo(*memo));
    ASSERT_TRUE(chair->set_as_object_default(*memo));
    // The memo goes back before the defaults are looked at, so the check rests on what the host
    // has kept for itself.
    memo.dispose();
    const host::element_model& defaults = project().element_defaults.at(api_object_element);
    EXPECT_EQ(defaults.library_part_id, id_of(10));
}

TEST_F(definition_test, the_built_section_is_freed_when_reading_or_updating_the_parameter_section_fails) {
    std::unique_ptr<Archi_libpart_definition> chair = definition(chair_part);
    ASSERT_TRUE(chair->load_memo());
    for (const char* failing :
         {"library_part_get_section", "library_part_update_section", "library_part_build_param_section"}) {
        SCOPED_TRACE(failing);
        host_calls::element_memo memo;
        ASSERT_TRUE(chair->write_memo(*memo));
        // The count is taken after write_memo, so the memo's own blocks are part of it, and the
        // memo is disposed of only after the comparison. Any difference must then come from the
        // section that write_parameter_section builds.
        const Int64 blocks = BMLiveBlockCount();
        host::state().fail(failing, APIERR_GENERAL);
        EXPECT_FALSE(chair->write_parameter_section(*memo));
        host::state().clear_faults();
        EXPECT_EQ(BMLiveBlockCount(), blocks) << "nothing left behind";
        memo.dispose();
    }
    EXPECT_EQ(library_part(chair_part).parameters[0].numbers, (std::vector<double>{4})) << "nothing written";
}

} // namespace
