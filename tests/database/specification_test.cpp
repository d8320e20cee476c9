/*
 * Tests the attribute database: a cursor that walks the project's attributes by type and then by
 * index, finds that move it, and lookups that wrap a record without moving it. Wrappers come from
 * creators in a registry shared by all databases, which the first database completes with the
 * layer classes, so each test starts with an empty registry. Changes go back through an
 * attribute's store, which creates or modifies it in the host model. The remaining tests call the
 * host's attribute functions directly, run the layer operations, and check that an environment
 * makes its databases once.
 */
#include <cstring>
#include <memory>
#include <utility>

#include "platform/gsroot/gs_memory.h"

#include "framework/type_names.h"

#include "database/attributes/archi_attribute.h"
#include "database/attributes/archi_layer.h"
#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_spec_cache.h"
#include "database/library/archi_specification.h"

#include "tests/database/database_fixture.h"
#include "tests/database/test_attribute.h"

using namespace Archi_frame;

namespace {

using position = std::pair<UInt32, Int16>; // type, index

// On top of the fixture's layers 1-6: pens 1-2, layer 8 (7 is gone), line types 1 and 3, layer
// combinations 1-2, and attributes of types 12 and 14, which no class wraps.
class specification_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        // An empty registry also makes the next database count as the first one, which is what
        // registers the classes for types 2 and 8. Without this, the result would depend on the
        // test that ran before.
        attribute_creator_registry::clear();
        add(1, 1, "Pen 1");
        add(1, 2, "Pen 2");
        add(2, 8, "Roof Layer");
        add(3, 1, "Solid");
        add(3, 3, "Dashed");
        add(8, 1, "All Visible");
        add(8, 2, "Walls Only");
        add(12, 1, "Twelve");
        add(14, 2, "Fourteen");
    }
    void TearDown() override {
        attribute_creator_registry::clear();
        database_test::TearDown();
    }
    // Writes to the model and not through a host call, so it leaves nothing in calls() and can add
    // what the host would refuse, such as the nameless layer further down.
    static void add(UInt32 type, Int16 index, const std::string& name, Int16 flags = 0) {
        project().attributes[type].push_back({index, flags, name, {}, {}});
    }
    static position at(const Archi_specification& spec) {
        return {spec.current_type(), Int16(spec.current_index())};
    }
    // The attribute must exist, as the pointer found is used without a check.
    static Int16 host_flags(UInt32 type, Int16 index) { return project().find_attribute(type, index)->flags; }

    Archi_environment environment{0, 0};
};

// Types without attributes do not appear, so the walk jumps from 3 to 8, 12 and 14. Layer 7 and
// line type 2 do not exist and are stepped over inside their types.
const std::vector<position> whole_walk = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {2, 3}, {2, 4},  {2, 5}, {2, 6},
                                          {2, 8}, {3, 1}, {3, 3}, {8, 1}, {8, 2}, {12, 1}, {14, 2}};

TEST_F(specification_test, a_new_database_stands_on_the_first_attribute_and_registers_the_layer_classes) {
    Archi_specification spec(environment);
    EXPECT_EQ(at(spec), position(1, 1));
    // This counts the current type, the two pens, and not the whole project.
    EXPECT_EQ(spec.type_count(), 2);
    EXPECT_EQ(spec.type_restriction(), 0u);
    EXPECT_EQ(spec.environment(), &environment);
    EXPECT_EQ(attribute_creator_registry::registered_types(), (std::vector<UInt32>{2, 8}));

    project().attributes.clear();
    Archi_specification empty(environment);
    EXPECT_EQ(empty.current_index(), 0u) << "stands on nothing";
    EXPECT_EQ(empty.current_attribute(), nullptr);
}

TEST_F(specification_test, the_first_database_keeps_creators_registered_before_it) {
    attribute_creator_registry::register_creator(1, &test_attribute::creator);
    attribute_creator_registry::register_creator(2, &test_attribute::creator);
    Archi_specification spec(environment);
    EXPECT_EQ(attribute_creator_registry::registered_types(), (std::vector<UInt32>{1, 2, 8}));
    EXPECT_EQ(attribute_creator_registry::find(2), &test_attribute::creator) << "a registered class stays";
    EXPECT_EQ(attribute_creator_registry::find(8), &Archi_layer_combo::creator);

    // Replaces the class of type 8 with none. If the next database filled the registry again,
    // Archi_layer_combo would be back.
    attribute_creator_registry::register_creator(8, nullptr);
    Archi_specification later(environment);
    EXPECT_EQ(attribute_creator_registry::find(8), nullptr) << "only the first database fills the registry";
}

TEST_F(specification_test, walks_every_type_in_order_skipping_missing_indexes) {
    Archi_specification spec(environment);
    std::vector<position> forward = {at(spec)};
    while (spec.next())
        forward.push_back(at(spec));
    EXPECT_EQ(forward, whole_walk);
    EXPECT_EQ(at(spec), position(14, 2)) << "a failed next leaves the cursor";

    std::vector<position> backward = {at(spec)};
    // Entering a type backwards has to start from its highest index: from (3, 1) the walk goes to
    // (2, 8) and then over the gap to (2, 6).
    while (spec.previous())
        backward.push_back(at(spec));
    EXPECT_EQ(backward, std::vector<position>(whole_walk.rbegin(), whole_walk.rend()))
        << "previous from the first line type lands on the last layer";
    EXPECT_EQ(at(spec), position(1, 1));

    // Mind the order of arguments: the finds take index, then type, while position holds type,
    // then index. This is index 1 of type 3, and it restricts the walk to type 3 until the next
    // line lifts that.
    ASSERT_TRUE(spec.find_by_index(1, 3));
    ASSERT_TRUE(spec.restrict_to_type(0));
    EXPECT_EQ(at(spec), position(1, 1)) << "restriction lifted, back to the first attribute";
    while (spec.current_type() != 2)
        spec.next();
    // Even without a restriction, last stays in the current type: it gives (2, 8) and not (14, 2),
    // the end of the whole walk.
    ASSERT_TRUE(spec.last());
    EXPECT_EQ(at(spec), position(2, 8));
}

TEST_F(specification_test, a_restricted_walk_stays_inside_its_type) {
    Archi_specification spec(environment);
    ASSERT_TRUE(spec.restrict_to_type(3));
    EXPECT_EQ(at(spec), position(3, 1));
    ASSERT_TRUE(spec.next());
    EXPECT_EQ(at(spec), position(3, 3));
    EXPECT_FALSE(spec.next()) << "not on to the layer combinations";
    EXPECT_EQ(at(spec), position(3, 3));
    ASSERT_TRUE(spec.previous());
    EXPECT_FALSE(spec.previous());
    EXPECT_EQ(at(spec), position(3, 1));
    ASSERT_TRUE(spec.last());
    EXPECT_EQ(at(spec), position(3, 3));

    EXPECT_FALSE(spec.restrict_to_type(5)) << "a type without attributes";
    EXPECT_EQ(spec.type_count(), 0);
    // Type 2 has attributes, so it is the refused count alone that makes this fail. type_count
    // must then be 0 and not a number left from an earlier type.
    host::state().fail("attribute_get_count", APIERR_GENERAL);
    EXPECT_FALSE(spec.restrict_to_type(2)) << "a refused count";
    EXPECT_EQ(spec.type_count(), 0);
}

TEST_F(specification_test, finds_restrict_the_walk_to_the_found_type) {
    Archi_specification spec(environment);
    EXPECT_FALSE(spec.find_by_name("Walls", 0)) << "no type and no restriction";

    API_Attribute record{};
    ASSERT_TRUE(spec.find_by_name_into("walls", 2, record)) << "the host compares names without case";
    EXPECT_EQ(record.header.index, 2);
    EXPECT_STREQ(record.header.name, "Walls");
    EXPECT_EQ(at(spec), position(2, 2));
    EXPECT_EQ(spec.type_restriction(), 2u);
    // The count is the highest index, not the number of layers: seven exist, but layer 8 makes it
    // 8. A walk up to 7 would miss the last one.
    EXPECT_EQ(spec.type_count(), 8);
    std::vector<position> after;
    while (spec.next())
        after.push_back(at(spec));
    EXPECT_EQ(after, (std::vector<position>{{2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 8}}))
        << "stays among the layers";

    EXPECT_TRUE(spec.find_by_name("Hidden Layer", 0)) << "type 0 is the restriction";
    EXPECT_FALSE(spec.find_by_name("Pen 1", 0));
    EXPECT_EQ(at(spec), position(2, 3)) << "a failed find leaves the cursor";
    // Far longer than the 31 characters an attribute's name keeps; the find has to answer false.
    EXPECT_FALSE(spec.find_by_name(std::string(300, 'x'), 2));

    EXPECT_TRUE(spec.find_by_index(5, 0));
    EXPECT_EQ(at(spec), position(2, 5));
    EXPECT_FALSE(spec.find_by_index(7, 0)) << "a missing index";
    EXPECT_FALSE(spec.find_by_index(0, 0)) << "index 0 is no attribute";
    // A find with a type of its own replaces the restriction, here 2 by 8, so later calls with
    // type 0 refer to the layer combinations.
    ASSERT_TRUE(spec.find_by_index(2, 8));
    EXPECT_EQ(spec.type_restriction(), 8u);
}

TEST_F(specification_test, index_zero_never_becomes_a_search_by_name) {
    add(2, 9, ""); // a layer without a name: what an empty-name search would find
    Archi_specification spec(environment);
    EXPECT_FALSE(spec.find_by_index(0, 2));
    EXPECT_EQ(spec.attribute_at(0, 2), nullptr);
    API_Attribute record{};
    // The record now has a type, index 0 and an empty name. Passed on to the host like this it
    // could match layer 9 by its empty name, so read has to refuse it first.
    record.header.type_code = 2;
    EXPECT_FALSE(spec.read(record));
}

TEST_F(specification_test, attribute_at_wraps_without_moving_the_cursor) {
    Archi_specification spec(environment);
    std::unique_ptr<Archi_attribute> layer(spec.attribute_at(3, 2));
    ASSERT_NE(layer, nullptr);
    EXPECT_NE(dynamic_cast<Archi_layer*>(layer.get()), nullptr);
    EXPECT_EQ(layer->name(), "Hidden Layer");
    EXPECT_EQ(layer->get_database(), &spec);
    EXPECT_EQ(at(spec), position(1, 1));

    std::unique_ptr<Archi_attribute> combination(spec.attribute_at(2, 8));
    EXPECT_NE(dynamic_cast<Archi_layer_combo*>(combination.get()), nullptr);
    EXPECT_EQ(spec.attribute_at(1, 1), nullptr) << "pens have no class here";
    EXPECT_EQ(spec.attribute_at(7, 2), nullptr);

    // Registered after spec was built and still used by the next lookup: creators are looked up
    // when an attribute is wrapped, not when the database is made.
    attribute_creator_registry::register_creator(1, &test_attribute::creator);
    std::unique_ptr<Archi_attribute> pen(spec.attribute_at(2, 0));
    ASSERT_NE(pen, nullptr) << "type 0 is the current type";
    EXPECT_EQ(pen->name(), "Pen 2");
    // From here type 0 means 3, although the lookup just above took it as the cursor's type, 1. A
    // restriction comes before the cursor.
    spec.restrict_to_type(3);
    std::unique_ptr<Archi_attribute> line_type(spec.attribute_at(3, 0));
    EXPECT_EQ(line_type, nullptr) << "type 0 is the restriction: line types have no class";
    std::unique_ptr<Archi_attribute> other(spec.attribute_at(1, 2));
    EXPECT_NE(other, nullptr) << "the restriction does not bind attribute_at";
}

TEST_F(specification_test, current_attribute_moves_on_past_types_without_a_class) {
    Archi_specification spec(environment);
    // The call moves the cursor as a side effect: it starts at (1, 1), passes both pens because
    // type 1 has no class, and stops at (2, 1), the first attribute it can wrap.
    std::unique_ptr<Archi_attribute> first(spec.current_attribute());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->type_code(), 2u) << "past the pens";
    EXPECT_EQ(at(spec), position(2, 1));

    while (spec.current_type() != 12)
        ASSERT_TRUE(spec.next());
    EXPECT_EQ(spec.current_attribute(), nullptr) << "12 and 14 have no class, and the walk ends";
    EXPECT_EQ(at(spec), position(14, 2));

    attribute_creator_registry::register_creator(14, &test_attribute::creator);
    // Steps back to (12, 1), so that current_attribute has to pass type 12 again before it finds
    // the class now registered for 14.
    spec.previous();
    std::unique_ptr<Archi_attribute> last(spec.current_attribute());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->type_code(), 14u);
    EXPECT_EQ(last->get_index(), 2);
}

TEST_F(specification_test, storing_modifies_a_stored_attribute_and_creates_a_new_one) {
    Archi_specification spec(environment);
    std::unique_ptr<Archi_attribute> walls(spec.attribute_at(2, 2));
    walls->set_name("Outer Walls");
    EXPECT_TRUE(walls->is_modified());
    ASSERT_TRUE(walls->store(spec));
    EXPECT_FALSE(walls->is_modified());
    EXPECT_EQ(project().find_attribute(2, 2)->name, "Outer Walls");

    // Not in the host yet, so the first store creates it. The index that comes back, 3 after pens
    // 1 and 2, is what turns the second store into a modify.
    test_attribute pen(1);
    pen.set_name("Pen 3");
    clear_calls();
    ASSERT_TRUE(pen.store(spec));
    EXPECT_EQ(calls(), std::vector<std::string>{"attribute_create"});
    EXPECT_EQ(pen.get_index(), 3) << "the host's new index is taken back";
    EXPECT_FALSE(pen.guid() == API_Guid{});
    pen.set_name("Pen Three");
    clear_calls();
    ASSERT_TRUE(pen.store(spec));
    EXPECT_EQ(calls(), std::vector<std::string>{"attribute_modify"}) << "stored again: a change";
    EXPECT_EQ(project().find_attribute(1, 3)->name, "Pen Three");

    // The fault stays on until clear_faults. In between, the attribute must keep its index, flags
    // and modified state, so that the same store can simply be repeated.
    host::state().fail("attribute_modify", APIERR_GENERAL);
    pen.set_flags(4);
    EXPECT_FALSE(pen.store(spec));
    EXPECT_TRUE(pen.is_modified()) << "a refused store leaves the change to be written";
    EXPECT_EQ(pen.get_index(), 3);
    EXPECT_EQ(pen.flags(), 4) << "the header is kept";
    host::state().clear_faults();
    ASSERT_TRUE(pen.store(spec));
    EXPECT_FALSE(pen.is_modified());
}

TEST_F(specification_test, create_in_host_zeroes_the_own_part_and_releases_the_definitions) {
    API_Attribute record{};
    record.header.type_code = 3;
    std::strcpy(record.header.name, "Dotted");
    // Filled with a pattern so that the zeros found in the host afterwards must come from
    // create_in_host and not from the initialised record.
    std::memset(record.type_part, 0xAB, sizeof record.type_part);
    // Taken before the call, so that a definition block left behind by create_in_host would show
    // as a higher count at the end.
    const Int64 blocks = BMLiveBlockCount();
    clear_calls();
    ASSERT_TRUE(Archi_attribute::create_in_host(record));
    EXPECT_EQ(calls(), (std::vector<std::string>{"attribute_create", "dispose_attribute_defs"}));
    // New indexes follow the highest one, so after 1 and 3 this is 4; the gap at 2 is not filled.
    EXPECT_EQ(record.header.index, 4);
    const host::attribute_model* made = project().find_attribute(3, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "Dotted");
    EXPECT_EQ(made->type_part, std::vector<UInt8>(sizeof record.type_part, 0));
    EXPECT_EQ(BMLiveBlockCount(), blocks);

    // record still holds "Dotted", so the host refuses it. The definitions are disposed of on this
    // path too, or a failed create would leak them.
    clear_calls();
    EXPECT_FALSE(Archi_attribute::create_in_host(record)) << "the name is taken";
    EXPECT_EQ(calls(), (std::vector<std::string>{"attribute_create", "dispose_attribute_defs"}));
}

TEST_F(specification_test, the_host_refuses_attributes_it_cannot_create) {
    struct refused {
        const char* what;
        UInt32 type;
        const char* name;
    };
    const refused cases[] = {{"an empty name", 2, ""},
                             {"a name in use, in another case", 2, "WALLS"},
                             {"type 0", 0, "Zero"},
                             {"type 15", 15, "Fifteen"}};
    for (const refused& c : cases) {
        API_Attribute record{};
        record.header.type_code = c.type;
        std::strcpy(record.header.name, c.name);
        EXPECT_NE(host_attribute_create(&record, nullptr), NoError) << c.what;
        // A refused create must leave the index at 0, because a later store would otherwise take
        // the attribute for one the host already has.
        EXPECT_EQ(record.header.index, 0) << c.what;
    }
    // INT16_MAX is 32767, the largest signed 16-bit index. The next attribute would need 32768,
    // which does not fit, so the host has to refuse it.
    add(7, INT16_MAX, "Last City");
    API_Attribute full{};
    full.header.type_code = 7;
    std::strcpy(full.header.name, "One More");
    EXPECT_NE(host_attribute_create(&full, nullptr), NoError) << "a full table";

    API_AttributeMemo memo;
    // Fills the memo's pointers with garbage. If a refused call left them so, a caller that frees
    // the memo after an error would free invalid addresses.
    std::memset(&memo, 0xFF, sizeof memo);
    EXPECT_NE(host_attribute_get_memo(2, 1, &memo), NoError) << "layers have no memo";
    EXPECT_EQ(memo.layer_states, nullptr) << "the memo is zeroed first";
    EXPECT_NE(host_attribute_get_memo(8, 9, &memo), NoError) << "no such combination";

    API_AttributeDefs definitions{};
    definitions.handles[3] = BMAllocateHandle(16, 0, 0);
    // Counted after the handle is allocated, so disposing of it must bring the count down by
    // exactly one. Its slot is set to null as well.
    const Int64 blocks = BMLiveBlockCount();
    EXPECT_EQ(host_dispose_attribute_defs(&definitions), NoError);
    EXPECT_EQ(BMLiveBlockCount(), blocks - 1);
    EXPECT_EQ(definitions.handles[3], nullptr);
}

TEST_F(specification_test, attribute_basics) {
    test_attribute attribute(2);
    // 44 characters go in and the first 31 stay, so the "tail" is cut off.
    attribute.set_name(std::string(40, 'n') + "tail");
    EXPECT_EQ(attribute.name(), std::string(31, 'n'));
    attribute.set_index(5);
    EXPECT_EQ(attribute.get_index(), 5);
    EXPECT_TRUE(attribute.is_type_named("LAYER"));
    EXPECT_FALSE(attribute.is_type_named("Pen"));
    EXPECT_FALSE(attribute.refresh());
    EXPECT_EQ(attribute.name(), std::string(31, 'n')) << "refresh changes nothing";

    // Names match without regard to case but only as a whole: the plural "Layers" is unknown and
    // gives 0, as does an empty name.
    const std::pair<const char*, Int32> names[] = {{"layercombo", 8}, {"FILLTYPE", 4}, {"Zone", 9},
                                                   {"Font", 10},      {"Layers", 0},   {"", 0}};
    for (const auto& [name, code] : names)
        EXPECT_EQ(attribute_type_from_name(name), code) << name;

    // Types run from 1 to 14, and 0 marks both ends. Going back from 0 gives 14, so a backward
    // walk can start there, while next after 14 answers 0 and stops.
    EXPECT_EQ(Archi_specification::next_type(13), 14u);
    EXPECT_EQ(Archi_specification::next_type(14), 0u);
    EXPECT_EQ(Archi_specification::previous_type(1), 0u);
    EXPECT_EQ(Archi_specification::previous_type(0), 14u);
}

TEST_F(specification_test, layer_operations_store_through_the_database) {
    Archi_specification spec(environment);
    // Flag 1 is hidden and 2 is locked, so layer 5 has 3. This operation clears both, whereas
    // show_layer_at takes away just the hidden flag and stores nothing for layer 4, whose flags
    // are 2.
    spec.show_and_unlock_layer_at(5);
    EXPECT_EQ(host_flags(2, 5), 0) << "the hidden and locked layer";

    clear_calls();
    spec.show_layer_at(4);
    EXPECT_EQ(calls_of("attribute_modify"), 0u) << "the locked layer is visible already";
    EXPECT_EQ(host_flags(2, 4), 2);
    spec.show_and_unlock_layer_at(4);
    EXPECT_EQ(host_flags(2, 4), 0);
    spec.show_layer_at(7); // no such layer: nothing happens
    spec.show_layer_at(3);
    EXPECT_EQ(host_flags(2, 3), 0);

    // With this creator, layer 1 is wrapped in a class that is not Archi_layer. show_layer_at must
    // check the class before it treats the object as a layer, so the hidden flag set below stays.
    attribute_creator_registry::register_creator(2, &test_attribute::creator);
    project().find_attribute(2, 1)->flags = 1;
    spec.show_layer_at(1);
    EXPECT_EQ(host_flags(2, 1), 1) << "an object of another class is no layer";
}

TEST_F(specification_test, reveal_all_layers_clears_every_layer_flag) {
    Archi_specification spec(environment);
    ASSERT_TRUE(spec.reveal_all_layers());
    for (const host::attribute_model& layer : project().attributes[2])
        EXPECT_EQ(layer.flags, 0) << layer.name;
    // The call leaves the database restricted to the layers. Code that was walking other types has
    // to lift the restriction and find its place again.
    EXPECT_EQ(spec.type_restriction(), 2u);
    EXPECT_EQ(project().find_attribute(1, 1)->flags, 0);

    project().attributes.erase(2);
    EXPECT_FALSE(spec.reveal_all_layers());
}

TEST_F(specification_test, the_environment_makes_each_attribute_database_once) {
    // Made on the first request and owned by the environment, so the pointer must not be deleted
    // by the caller or used after the environment is gone.
    Archi_specification* spec = environment.specification();
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(environment.specification(), spec);
    EXPECT_EQ(spec->environment(), &environment);
    Archi_spec_cache* cache = environment.spec_cache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(environment.spec_cache(), cache);
    // The cache is itself an Archi_specification, but the environment keeps it as a second
    // database. Moving or restricting one cursor therefore leaves the other where it was.
    EXPECT_NE(static_cast<Archi_specification*>(cache), spec);
    EXPECT_NE(cache->cached_attribute(2, 2), nullptr);
    // The environment's destructor deletes both (the sanitizer build checks nothing leaks).
}

} // namespace
