// Placed library-part elements: their memo operations over parameters and gables, their part's
// definition, the parameters the host holds for a placed element, and the classification of parts by
// kind with the creators of the kind registry.
#include <cstring>

#include <gtest/gtest.h>

#include "host_calls/element_memo.h"

#include "database/elements/archi_drawing.h"
#include "database/library/archi_lib_part.h"
#include "database/library/archi_libpart_definition.h"
#include "database/library/archi_library.h"

#include "host/operations/elements.h"

#include "tests/database/library_fixture.h"

using namespace Archi_frame;
using namespace library_fixture;

namespace {

// A library-part element that keeps its whole record, as the kinds do, with the library index in the
// object's place.
class test_part final : public Archi_lib_part {
public:
    // The index goes to the base, and sync_index() then mirrors it into record_, so
    // index_in(record_) gives the same number as library_index(). The base must be built first,
    // because sync_index() reads library_index_.
    test_part(UInt32 type_code, Int32 library_index) : Archi_lib_part(type_code, library_index) {
        record_.header.type_code = type_code;
        sync_index();
    }
    // index_in() is static because it runs here in the initialiser list, before record_ exists;
    // the base therefore takes its index from the caller's record.
    test_part(const API_Element& record, Archi_drawing* database)
        : Archi_lib_part(record, index_in(record), database, nullptr), record_(record) {}
    // Archi_memo is a virtual base, so this most derived class initialises it, and does so with
    // the default constructor. Parameters and gables reach the copy only through
    // Archi_lib_part(other), while record_ is copied here.
    test_part(const test_part& other) : Archi_memo(), Archi_lib_part(other), record_(other.record_) {}

    // Storing, creating and loading all refuse, so the tests exercise the memo and library side
    // without this class writing an element.
    bool store(const API_Element*, API_ElementMemo*) override { return false; }
    bool create(Archi_drawing*) override { return false; }
    bool load() override { return false; }
    Int32* library_index_field() override { return &library_index_; }

    // Returns a new object that the receiver has to own; stored_chair() puts it in a unique_ptr.
    // The neig is not used.
    static Archi_element* element_creator(const API_Element& record, Archi_drawing* database,
                                          const API_Neig*) {
        return new test_part(record, database);
    }
    // The kind record is an untyped buffer in the element record, so the object is copied out of
    // it rather than read through a cast pointer.
    static Int32 index_in(const API_Element& record) {
        API_ObjectType object;
        std::memcpy(&object, record.kind_record, sizeof object);
        return object.library_index;
    }
    // The kinds' creators: the element type tells them apart.
    template <UInt32 Type> static Archi_lib_part* kind_creator(const API_LibPart& record, UInt32 variation) {
        // One instantiation per element type: part_kind picks the creator, and get_type() of the
        // result then shows which one was called. The variation is written straight into the
        // header after construction.
        auto* made = new test_part(Type, record.index);
        made->header.variation = variation;
        return made;
    }

private:
    // Starts from a zeroed object, so every field but the index is zero, and overwrites the first
    // sizeof(API_ObjectType) bytes of the kind record.
    void sync_index() {
        API_ObjectType object{};
        object.library_index = library_index_;
        std::memcpy(record_.kind_record, &object, sizeof object);
    }
    API_Element record_{};
};

// Adds to the library fixture a way to place a chair in the host and to get it back as a
// test_part.
class lib_part_test : public library_test {
protected:
    // The base fixture is set up first. Registering the creator makes the plan build test_part
    // objects for this type, which the dynamic_cast in stored_chair() relies on.
    void SetUp() override {
        library_test::SetUp();
        element_creators::register_creator(fixture::object, &test_part::element_creator);
    }
    // A placed chair on the floor plan, with its own parameters and a gable.
    API_Guid place_chair(double seats) {
        host::element_model chair = fixture::element(fixture::object, 70);
        // With the kind record emptied, the chair names its part by id alone; the stored-element
        // test still expects library_index() to be chair_part.
        chair.kind_record.clear();
        chair.library_part_id = id_of(10);
        chair.parameters =
            std::vector<host::parameter_model>{number(Int32(API_ParameterType::integer), "seats", seats)};
        // The tests meet these 88 bytes twice: as one entry of gable_records(), and as 88 bytes
        // under the same key once the memo is written back.
        chair.memo[5] = std::vector<UInt8>(88, 7); // one gable (+40)
        return to_api_guid(floor_plan().add(chair).guid);
    }
    // Places a chair, reads it back through the plan and hands ownership to the caller. The result
    // is null if no element is found or it is not a test_part, so callers check it first.
    std::unique_ptr<test_part> stored_chair(double seats) {
        const API_Guid guid = place_chair(seats);
        Archi_plan* plan = environment().plan(plan_scan::none);
        Archi_element* element = plan->element_by_guid(guid, fixture::object);
        return std::unique_ptr<test_part>(dynamic_cast<test_part*>(element));
    }
};

TEST_F(lib_part_test, a_new_element_takes_its_parts_defaults_unless_it_holds_parameters) {
    test_part chair(fixture::object, chair_part);
    EXPECT_TRUE(chair.is_new());
    clear_calls();
    // No load is asked for beforehand: the first read fetches the part's defaults itself, with a
    // single host call, and finds 4 seats.
    EXPECT_EQ(chair.get_integer("seats", 0, 0), 4.0);
    EXPECT_EQ(calls_of("library_part_get_params"), 1u);

    // 9 differs from the default 4, so the reads below can tell a kept value from a reloaded one.
    ASSERT_TRUE(chair.set_integer("seats", 9, 0, 0, false));
    EXPECT_TRUE(chair.is_modified());

    // A copy holds the parameters: being new, it counts as loaded without asking the host.
    test_part copy(chair);
    // The copy starts as not loaded although it already holds parameters. load_memo() must notice
    // them and succeed without a host call; fetching the defaults would replace 9 with 4.
    EXPECT_FALSE(copy.is_loaded());
    clear_calls();
    EXPECT_TRUE(copy.load_memo());
    EXPECT_EQ(calls_of("library_part_get_params"), 0u);
    EXPECT_EQ(copy.get_integer("seats", 0, 0), 9.0);
    EXPECT_TRUE(copy.init_memo());
    EXPECT_EQ(copy.get_integer("seats", 0, 0), 4.0) << "init takes the part's defaults again";

    // No part has index 99, so loading fails and a lookup by name gives null.
    test_part orphan(fixture::object, 99);
    EXPECT_FALSE(orphan.load_memo());
    EXPECT_EQ(orphan.find("seats"), nullptr);
}

TEST_F(lib_part_test, a_stored_element_reads_its_parameters_and_gables_from_its_memo) {
    // 6 seats rather than the part's default of 4, so a read that fell back to the defaults would
    // show.
    std::unique_ptr<test_part> chair = stored_chair(6);
    ASSERT_NE(chair, nullptr);
    EXPECT_FALSE(chair->is_new());
    EXPECT_EQ(chair->library_index(), Int32(chair_part));
    EXPECT_EQ(chair->get_integer("seats", 0, 0), 6.0) << "the element's own values";
    EXPECT_EQ(chair->gable_records().size(), 1u);
    EXPECT_FALSE(chair->is_modified());
    EXPECT_TRUE(chair->set_integer("seats", 2, 0, 0, false));
    EXPECT_TRUE(chair->is_modified());

    // The changed value goes out through a real memo: write_memo() fills it, take_memo() turns it
    // into a host model, and 2 must come out instead of the stored 6. The memo is disposed before
    // the next ASSERT, which would leave the test early on failure.
    host_calls::element_memo memo;
    ASSERT_TRUE(chair->write_memo(*memo));
    host::element_model written;
    host::take_memo(*memo, written, api_memo_all_parts);
    memo.dispose();
    ASSERT_TRUE(written.parameters.has_value());
    EXPECT_EQ(written.parameters->at(0).numbers, (std::vector<double>{2}));
    EXPECT_EQ(written.memo.at(5).size(), 88u);

    // The copy carries parameters, gables and library index.
    test_part copy(*chair);
    EXPECT_EQ(copy.library_index(), chair->library_index());
    EXPECT_EQ(copy.gable_records(), chair->gable_records());
    EXPECT_EQ(copy.at(0)->name(), "seats");

    // write_memo() filled only the local memo, so the host still holds 6 and reloading drops the
    // unsaved 2.
    EXPECT_TRUE(chair->reload_memo());
    EXPECT_EQ(chair->get_integer("seats", 0, 0), 6.0) << "read again from the host";
    // After a failed read the element must count as not loaded, even though the previous reload
    // had succeeded.
    host::state().fail("element_get_memo", APIERR_GENERAL);
    EXPECT_FALSE(chair->reload_memo());
    EXPECT_FALSE(chair->is_loaded());
}

TEST_F(lib_part_test, the_definition_comes_from_the_environments_cache) {
    test_part chair(fixture::object, chair_part);
    Archi_libpart_definition* definition = chair.definition();
    ASSERT_NE(definition, nullptr);
    // The same pointer, not an equal copy: the element hands out the cache's own definition.
    EXPECT_EQ(environment().lib_cache()->cached_definition(chair_part), definition);
    EXPECT_DOUBLE_EQ(chair.size_a(), 0.5);
    EXPECT_DOUBLE_EQ(chair.size_b(), 0.6);
    EXPECT_EQ(chair.part_name(), "Chair");
    EXPECT_EQ(chair.unique_id(), id_of(10));
    EXPECT_EQ(chair.parent_unique_id(), object_subtype);

    // Without a definition the getters still answer, with fixed fallbacks: 1.0 for size a, 0.0 for
    // size b and empty strings.
    test_part none(fixture::object, 99);
    EXPECT_EQ(none.definition(), nullptr);
    EXPECT_DOUBLE_EQ(none.size_a(), 1.0);
    EXPECT_DOUBLE_EQ(none.size_b(), 0.0);
    EXPECT_EQ(none.part_name(), "");
    EXPECT_EQ(none.unique_id(), "");
    EXPECT_EQ(none.parent_unique_id(), "");
}

TEST_F(lib_part_test, the_database_reads_a_placed_elements_parameters_from_the_host) {
    const API_Guid guid = place_chair(3);
    const host::element_model* placed = floor_plan().find(to_gs_guid(guid));
    API_Elem_Head header{};
    host::fill_header(*placed, header);
    Archi_plan* plan = environment().plan(plan_scan::none);
    clear_calls();
    API_GetParams values{};
    ASSERT_TRUE(plan->get_element_parameters(header, values));
    // The three requests are open, read and close; the refused case below stops after the first.
    EXPECT_EQ(calls(), (std::vector<std::string>{"utility_request", "utility_request", "utility_request"}));
    EXPECT_EQ(values.parameter_count, 1);
    const std::vector<host::parameter_model> read = host::read_parameter_list(values.params);
    // The parameter list belongs to the caller once the call succeeds, so it is disposed here,
    // after its contents have been copied into read.
    host_dispose_parameter_list(&values.params);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "seats");
    EXPECT_EQ(read[0].numbers, (std::vector<double>{3}));
    EXPECT_FALSE(host::state().open_parameters.has_value()) << "closed again";

    API_Elem_Head nothing = header;
    // Both the guid and the index are made useless, so the host cannot find the element by either
    // one.
    nothing.guid = API_Guid{};
    nothing.index = 99;
    clear_calls();
    EXPECT_FALSE(plan->get_element_parameters(nothing, values));
    EXPECT_EQ(calls().size(), 1u) << "no close after a refused open";
    EXPECT_EQ(values.params, nullptr);
}

TEST_F(lib_part_test, refreshing_reads_what_the_host_holds_for_a_stored_element_else_the_defaults) {
    std::unique_ptr<test_part> chair = stored_chair(6);
    ASSERT_TRUE(chair->set_integer("seats", 1, 0, 0, false));
    // Counted after the set, so the comparison covers refresh_parameters() alone: the list it gets
    // from the host must be freed again.
    const Int64 blocks = BMLiveBlockCount();
    EXPECT_TRUE(chair->refresh_parameters());
    EXPECT_EQ(BMLiveBlockCount(), blocks);
    EXPECT_EQ(chair->get_integer("seats", 0, 0), 6.0);

    // Set to 1, which is neither the default nor the stored chair's 6, so the 4 read at the end
    // can only come from the part's defaults.
    test_part fresh(fixture::object, chair_part);
    ASSERT_TRUE(fresh.load_memo());
    ASSERT_TRUE(fresh.set_integer("seats", 1, 0, 0, false));
    EXPECT_TRUE(fresh.refresh_parameters());
    EXPECT_EQ(fresh.get_integer("seats", 0, 0), 4.0) << "a new element takes the defaults";
}

TEST_F(lib_part_test, parts_are_classified_by_their_subtype_and_the_templates_in_both_languages) {
    // The German template parts beside the English ones: their ids win.
    const Int32 german_door =
        add(project(), part(u"T\u00FCr (Wand)", api_door_part, id_of(60), door_subtype));
    add(project(), part(u"Lichtquelle", api_light_part, id_of(61), light_subtype));
    struct row {
        const char* caption;
        std::string own;
        std::string parent;
        lib_part_kind kind;
    };
    // With id_of(60) taken as the door template, a child of the English id_of(6) no longer counts
    // as a door and falls through to object. No German window was added, so id_of(7) still decides
    // for windows.
    const row rows[] = {
        {"under the German door template", id_of(80), id_of(60), lib_part_kind::door},
        {"under the English door template only", id_of(81), id_of(6), lib_part_kind::object},
        {"a window", id_of(82), id_of(7), lib_part_kind::window},
        {"a zone stamp", id_of(83), zone_subtype, lib_part_kind::zone_stamp},
        {"under the German light", id_of(84), id_of(61), lib_part_kind::light},
        {"a chair", id_of(85), object_subtype, lib_part_kind::object},
        {"a parent sharing only the main GUID with the door template", id_of(86), id_of(60, 7),
         lib_part_kind::door},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        // Every probe is added with the object part type, so a result such as door or light can
        // come only from its parent id.
        const Int32 index = add(project(), part(u"Probe", api_object_part, r.own, r.parent));
        API_LibPart record{};
        ASSERT_TRUE(Archi_library::read_part(index, record));
        EXPECT_EQ(Archi_lib_part::part_kind(record), r.kind);
    }
    EXPECT_EQ(Archi_lib_part::subtype_id(lib_part_kind::door), id_of(60));
    EXPECT_EQ(Archi_lib_part::subtype_id(lib_part_kind::window), id_of(7));
    EXPECT_EQ(Archi_lib_part::subtype_id(lib_part_kind::light), id_of(61));
    EXPECT_EQ(Archi_lib_part::subtype_id(lib_part_kind::zone_stamp), zone_subtype);
    (void)german_door;
}

TEST_F(lib_part_test, a_subtype_not_found_matches_no_part_and_is_never_asked_about) {
    struct row {
        const char* caption;
        bool light_template;
        std::string own;
        std::string parent;
        lib_part_kind kind;
        // How many utility requests part_kind() may make for the row, one for each subtype test
        // put to the host.
        std::size_t subtype_tests;
    };
    // With no template found, nothing is asked. With only the light found, a part that has an id
    // costs one test, whether it matches (the lamp) or not; a part without ids costs none.
    const row rows[] = {
        {"no templates, a part without parent", false, id_of(90), "", lib_part_kind::object, 0},
        {"no templates, a chair", false, id_of(91), object_subtype, lib_part_kind::object, 0},
        {"only the light template, a part without parent", true, id_of(92), "", lib_part_kind::object, 1},
        {"only the light template, a part without ids", true, "", "", lib_part_kind::object, 0},
        {"only the light template, a lamp", true, id_of(93), light_subtype, lib_part_kind::light, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.caption);
        // The looked-up ids outlive a single call, so they are dropped before the library is
        // refilled; otherwise a row could be judged by the light template of the row before.
        Archi_lib_part::forget_subtype_ids();
        project().library_parts.clear();
        if (r.light_template) add(project(), part(u"Light", api_light_part, light_subtype, object_subtype));
        const Int32 index = add(project(), part(u"Probe", api_object_part, r.own, r.parent));
        API_LibPart record{};
        ASSERT_TRUE(Archi_library::read_part(index, record));
        // The templates are looked up first, so that only the subtype tests are counted after.
        Archi_lib_part::lookup_subtype_ids();
        ASSERT_EQ(Archi_lib_part::subtype_id(lib_part_kind::light), r.light_template ? light_subtype : "");
        clear_calls();
        EXPECT_EQ(Archi_lib_part::part_kind(record), r.kind);
        EXPECT_EQ(calls_of("utility_request"), r.subtype_tests) << "only a subtype found is asked about";
        if (!r.light_template) {
            EXPECT_GT(calls_of("library_part_search"), 0u) << "looked up again while no light is found";
        }
    }
}

TEST_F(lib_part_test, creation_by_name_and_index_goes_through_the_kinds_creator) {
    // Only objects and doors get a creator here, which leaves windows as the case of a valid part
    // whose kind cannot be created.
    lib_part_kinds::register_creator(lib_part_kind::object, &test_part::kind_creator<api_object_element>);
    lib_part_kinds::register_creator(lib_part_kind::door, &test_part::kind_creator<api_door_element>);
    std::unique_ptr<Archi_lib_part> chair = Archi_lib_part::create_by_name("Chair", nullptr, 17);
    ASSERT_NE(chair, nullptr);
    EXPECT_EQ(chair->get_type(), UInt32(api_object_element));
    EXPECT_EQ(chair->library_index(), Int32(chair_part));
    EXPECT_EQ(chair->get_variation(), 17u);
    EXPECT_TRUE(chair->is_new());

    std::unique_ptr<Archi_lib_part> door = Archi_lib_part::create_by_index(wall_door_part, 0);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->get_type(), UInt32(api_door_element));
    EXPECT_EQ(Archi_lib_part::create_by_index(wall_window_part, 0), nullptr) << "no creator for windows";
    // An unknown name and an index without a part both give null, just as a missing creator does.
    EXPECT_EQ(Archi_lib_part::create_by_name("Armchair", nullptr, 0), nullptr);
    EXPECT_EQ(Archi_lib_part::create_by_index(99, 0), nullptr);

    // The search accepts a library passed in by the caller as well as null.
    Archi_library own(&environment());
    EXPECT_EQ(Archi_lib_part::find_library_index(u"door (wall)", &own), Int32(wall_door_part));
    EXPECT_EQ(Archi_lib_part::find_library_index(u"Chair", nullptr), Int32(chair_part));
}

} // namespace
