/*
 * Checks layers and layer combinations by fetching them through an Archi_specification and
 * comparing the objects with the host's project model. A layer operation changes a bit in the
 * object and then stores it, so the tests look at the answer, the object, the host and the number
 * of host calls. A combination knows its layer count from its record but reads the states from the
 * host's memo on first use, and the tests follow that read through success, failure, copying and a
 * changed host. The last test takes the states through project files.
 */
#include <cstring>
#include <memory>

#include "platform/gsroot/gs_memory.h"

#include "framework/exceptions.h"

#include "database/attributes/archi_layer.h"
#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_specification.h"

#include "host/project/project_file.h"

#include "tests/database/database_fixture.h"

using namespace Archi_frame;

namespace {

// The fixture's layers 1-6, and two layer combinations: 1 "Plan" holding states for layers 1-3 (3
// hidden), 2 "Empty" holding none.
class layer_test : public database_test {
protected:
    // The registry is shared by the whole program, so it is emptied here and again in TearDown to
    // keep creators from one test out of another. With none registered, the specification still
    // makes Archi_layer for type 2 and Archi_layer_combo for type 8. The base setup comes first
    // because the lines after it change the project.
    void SetUp() override {
        database_test::SetUp();
        attribute_creator_registry::clear();
        project().attributes[8] = {{1, 0, "Plan", {}, {}}, {2, 0, "Empty", {}, {}}};
        project().layer_combination_states[1] = {{1, 0}, {2, 0}, {3, 1}};
        spec = std::make_unique<Archi_specification>(environment);
    }
    void TearDown() override {
        // Ends the specification while the environment it was made with and the host's project are
        // still there.
        spec.reset();
        attribute_creator_registry::clear();
        database_test::TearDown();
    }
    // Gives null when there is no attribute or it is of another kind. Ownership is released after
    // the type check, so an object of the wrong kind is still deleted by the first pointer.
    template <typename Kind> std::unique_ptr<Kind> made(Int16 index, UInt32 type) {
        std::unique_ptr<Archi_attribute> attribute(spec->attribute_at(index, type));
        if (dynamic_cast<Kind*>(attribute.get()) == nullptr) return nullptr;
        return std::unique_ptr<Kind>(static_cast<Kind*>(attribute.release()));
    }
    std::unique_ptr<Archi_layer> layer(Int16 index) { return made<Archi_layer>(index, 2); }
    std::unique_ptr<Archi_layer_combo> combination(Int16 index) { return made<Archi_layer_combo>(index, 8); }
    static Int16 host_flags(Int16 index) { return project().find_attribute(2, index)->flags; }

    // Declared before spec, so it is constructed first and destroyed last; the specification is
    // built on it.
    Archi_environment environment{0, 0};
    std::unique_ptr<Archi_specification> spec;
};

TEST_F(layer_test, a_flag_operation_stores_only_when_its_bit_changes) {
    using operation = bool (Archi_layer::*)(Archi_specification&);
    // The operations share one signature, so a member pointer lets a single loop run them all. The
    // answer is true just when a changed flag was stored.
    struct flag_case {
        const char* what;
        operation op;
        Int16 before;
        bool answer;
        Int16 after;
    };
    // Bit 1 is hidden and bit 2 is locked; the 4 belongs to neither and has to survive. Showing 5
    // clears 1 and leaves 4, and unlocking 7 clears 2 and leaves 5. Cases whose bit already has
    // the wanted value answer false.
    const flag_case cases[] = {
        {"show a visible layer", &Archi_layer::show, 0, false, 0},
        {"show a hidden layer elsewhere", &Archi_layer::show, 5, true, 4},
        {"hide a locked layer", &Archi_layer::hide, 2, true, 3},
        {"hide a hidden layer", &Archi_layer::hide, 1, false, 1},
        {"lock a hidden layer", &Archi_layer::lock, 1, true, 3},
        {"lock a locked layer", &Archi_layer::lock, 2, false, 2},
        {"unlock everything set", &Archi_layer::unlock, 7, true, 5},
        {"unlock an unlocked layer", &Archi_layer::unlock, 4, false, 4},
    };
    for (const flag_case& c : cases) {
        // The flags go into the model before the layer is fetched, so the object starts with them.
        project().find_attribute(2, 2)->flags = c.before;
        std::unique_ptr<Archi_layer> walls = layer(2);
        ASSERT_NE(walls, nullptr);
        // Placed after the fetch, so the counts below belong to the operation alone.
        clear_calls();
        EXPECT_EQ(((*walls).*c.op)(*spec), c.answer) << c.what;
        EXPECT_EQ(walls->flags(), c.after) << c.what;
        EXPECT_EQ(host_flags(2), c.after) << c.what;
        EXPECT_EQ(calls_of("attribute_modify"), c.answer ? 1u : 0u) << c.what;
        EXPECT_EQ(calls().size(), c.answer ? 1u : 0u) << c.what << ": no host call without a change";
    }
}

TEST_F(layer_test, hide_then_show_leaves_the_other_bits) {
    // 6 is the locked bit 2 plus the unrelated 4. Hiding adds 1 to give 7, and showing takes away
    // just that 1.
    project().find_attribute(2, 2)->flags = 6;
    std::unique_ptr<Archi_layer> walls = layer(2);
    ASSERT_TRUE(walls->hide(*spec));
    EXPECT_EQ(host_flags(2), 7);
    ASSERT_TRUE(walls->show(*spec));
    EXPECT_EQ(host_flags(2), 6);
    EXPECT_TRUE(walls->is_locked());
    EXPECT_FALSE(walls->is_hidden());
}

TEST_F(layer_test, a_refused_store_answers_false_and_keeps_the_new_flags) {
    std::unique_ptr<Archi_layer> walls = layer(2);
    host::state().fail("attribute_modify", APIERR_GENERAL);
    // The bit is set in the object before the store and is not taken back on failure, so object
    // and host disagree afterwards: hidden here, 0 there. The modified mark records that
    // difference.
    EXPECT_FALSE(walls->hide(*spec));
    EXPECT_TRUE(walls->is_hidden());
    EXPECT_TRUE(walls->is_modified()) << "the new flags are still to be written";
    EXPECT_EQ(host_flags(2), 0);
}

TEST_F(layer_test, create_makes_the_layer_in_the_host) {
    API_Attribute record{};
    record.header.type_code = 2;
    std::strcpy(record.header.name, "Furniture");
    // Filled with a nonzero pattern, so the 0 in layer_value below can only mean that create()
    // cleared this part.
    std::memset(record.type_part, 0x5A, sizeof record.type_part);
    std::unique_ptr<Archi_layer> made(Archi_layer::create(record, *spec));
    ASSERT_NE(made, nullptr);
    // The fixture has layers 1 to 6, so the host gives the new one the next index.
    EXPECT_EQ(made->get_index(), 7);
    EXPECT_EQ(made->name(), "Furniture");
    EXPECT_EQ(made->get_database(), spec.get());
    EXPECT_EQ(made->record().layer_value, 0) << "the own part was zeroed before the host call";
    ASSERT_NE(project().find_attribute(2, 7), nullptr);

    API_Attribute again{};
    again.header.type_code = 2;
    // Differs from the first name just in case, which is enough for the host to treat it as taken.
    // create() answers null then.
    std::strcpy(again.header.name, "furniture");
    EXPECT_EQ(Archi_layer::create(again, *spec), nullptr) << "the host refuses a name in use";
}

TEST_F(layer_test, a_new_layer_is_stored_with_its_own_part) {
    // Made without a host record, it starts as type 2 with layer_value 1.
    Archi_layer fresh;
    EXPECT_EQ(fresh.type_code(), 2u);
    EXPECT_EQ(fresh.record().layer_value, 1);
    fresh.set_name("Fresh");
    // Storing a layer the host does not have yet creates it there and brings the new index back
    // into the object.
    ASSERT_TRUE(fresh.store(*spec));
    EXPECT_EQ(fresh.get_index(), 7);
    const host::attribute_model* stored = project().find_attribute(2, 7);
    ASSERT_NE(stored, nullptr);
    API_Attribute record{};
    // The model keeps the type part as plain bytes. They are put behind an empty header first,
    // because API_LayerRecord covers the record from its start, header included.
    std::memcpy(record.type_part, stored->type_part.data(), sizeof record.type_part);
    API_LayerRecord part;
    std::memcpy(&part, &record, sizeof part);
    EXPECT_EQ(part.layer_value, 1);

    std::unique_ptr<Archi_attribute> copy(fresh.clone());
    EXPECT_EQ(copy->get_index(), 7);
    EXPECT_EQ(static_cast<Archi_layer&>(*copy).record().layer_value, 1);
}

TEST_F(layer_test, a_combination_reads_its_states_once_and_frees_the_memo) {
    std::unique_ptr<Archi_layer_combo> plan = combination(1);
    ASSERT_NE(plan, nullptr);
    // The count comes from the record and is known at once, while state_count() counts the states
    // actually read and stays 0 until the memo is loaded.
    EXPECT_EQ(plan->layer_count(), 3);
    EXPECT_FALSE(plan->is_memo_loaded());
    EXPECT_EQ(plan->state_count(), 0);
    // Taken before the first read, so an equal count afterwards shows that reading left no host
    // memory block behind.
    const Int64 blocks = BMLiveBlockCount();
    clear_calls();
    // This first access loads all the states and the later ones use them, hence the single memo
    // call below. Positions start at 0 and layer indices at 1, so position 2 holds layer 3.
    EXPECT_EQ(plan->layer(0).layer_index(), 1);
    EXPECT_FALSE(plan->layer(1).is_hidden());
    EXPECT_EQ(plan->layer(2).layer_index(), 3);
    EXPECT_TRUE(plan->layer(2).is_hidden());
    EXPECT_EQ(plan->layer(2).flags(), 1);
    EXPECT_EQ(calls(), std::vector<std::string>{"attribute_get_memo"});
    EXPECT_TRUE(plan->is_memo_loaded());
    EXPECT_EQ(BMLiveBlockCount(), blocks) << "the layer-state handle is freed";

    // Three states make 0 to 2 the valid positions: 3 is the first one past the end, and -1 checks
    // the lower bound.
    for (Int32 bad : {3, -1, 1000}) {
        try {
            plan->layer(bad);
            ADD_FAILURE() << "index " << bad << " raised nothing";
        } catch (const Archi_except_badindex& e) {
            EXPECT_NE(e.message().find("Archi_layer_combo::layer"), std::string::npos) << e.message();
        }
    }
}

TEST_F(layer_test, a_combination_without_states_holds_none) {
    std::unique_ptr<Archi_layer_combo> empty = combination(2);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->layer_count(), 0);
    EXPECT_THROW(empty->layer(0), Archi_except_badindex);
    // Loaded and empty are kept apart: the mark is set although no states came, so a count of 0
    // does not mean the memo is unread.
    EXPECT_TRUE(empty->is_memo_loaded()) << "the host delivered the memo";
    EXPECT_EQ(empty->state_count(), 0);
}

TEST_F(layer_test, an_undelivered_memo_raises_at_every_use) {
    std::unique_ptr<Archi_layer_combo> plan = combination(1);
    // The fault stays in force for both attempts, so the second shows whether the first failure
    // left the object marked as read.
    host::state().fail("attribute_get_memo", APIERR_GENERAL);
    const Int64 blocks = BMLiveBlockCount();
    for (int attempt = 1; attempt <= 2; ++attempt) {
        try {
            plan->layer(0);
            ADD_FAILURE() << "attempt " << attempt << " raised nothing";
        } catch (const Archi_except_badindex&) {
            // Position 0 is valid for this combination, so a bad-index exception would hide the
            // real cause, the failed memo.
            ADD_FAILURE() << "attempt " << attempt << " raised the bad-index exception";
        } catch (const Archi_exception& e) {
            EXPECT_EQ(e.message(), "Error retrieving layer combination memo data.") << "attempt " << attempt;
            EXPECT_TRUE(e.caption.empty());
        }
        EXPECT_FALSE(plan->is_memo_loaded()) << "attempt " << attempt;
        EXPECT_EQ(plan->state_count(), 0) << "attempt " << attempt;
    }
    EXPECT_EQ(calls_of("attribute_get_memo"), 2u) << "nothing was marked read";
    EXPECT_EQ(BMLiveBlockCount(), blocks);

    host::state().clear_faults();
    // The same object recovers once the host answers, because a failed read leaves it as it was
    // before.
    EXPECT_EQ(plan->layer(2).layer_index(), 3);
}

TEST_F(layer_test, a_copy_of_a_read_combination_does_not_read_again) {
    std::unique_ptr<Archi_layer_combo> plan = combination(1);
    // Reads the states up front, so that the clone is taken from a combination that already holds
    // them.
    plan->load_states();
    clear_calls();
    std::unique_ptr<Archi_attribute> copy(plan->clone());
    auto& combo = static_cast<Archi_layer_combo&>(*copy);
    EXPECT_TRUE(combo.is_memo_loaded());
    EXPECT_EQ(combo.layer(2).layer_index(), 3);
    EXPECT_TRUE(calls().empty());

    std::unique_ptr<Archi_layer_combo> unread = combination(1);
    // Copied before any read, so there are no states to take over and the first layer() call has
    // to ask the host.
    Archi_layer_combo unread_copy(*unread);
    clear_calls();
    EXPECT_EQ(unread_copy.layer(1).layer_index(), 2);
    EXPECT_EQ(calls_of("attribute_get_memo"), 1u) << "an unread copy reads for itself";
}

TEST_F(layer_test, states_beyond_what_the_memo_holds_are_not_read) {
    std::unique_ptr<Archi_layer_combo> plan = combination(1);
    ASSERT_EQ(plan->layer_count(), 3);
    // The object still reports the three layers of the record it was made from, but the memo now
    // holds one state. The position is checked against the states read, so position 1 raises
    // although layer_count() said 3.
    project().layer_combination_states[1].resize(1); // the host's combination changed since it was read
    EXPECT_EQ(plan->layer(0).layer_index(), 1);
    EXPECT_EQ(plan->state_count(), 1);
    EXPECT_THROW(plan->layer(1), Archi_except_badindex);
}

TEST_F(layer_test, storing_a_combination_keeps_its_states) {
    std::unique_ptr<Archi_layer_combo> plan = combination(1);
    plan->set_name("Plan View");
    // This object never read its states, so the store has to leave the host's list alone and not
    // replace it with an empty one.
    ASSERT_TRUE(plan->store(*spec));
    std::unique_ptr<Archi_layer_combo> again = combination(1);
    EXPECT_EQ(again->name(), "Plan View");
    EXPECT_EQ(again->layer_count(), 3);
    EXPECT_EQ(again->layer(2).layer_index(), 3);
}

TEST_F(layer_test, layer_states_hold_their_eight_bytes) {
    // The whole entry is compared, so the reserved bytes must be zero in a default state too.
    const Archi_layer_state none;
    const API_LayerStateEntry zero{};
    EXPECT_EQ(std::memcmp(&none.entry(), &zero, sizeof zero), 0);

    API_LayerStateEntry entry{};
    entry.layer_index = 12;
    entry.flags = 1;
    // A reserved byte is set so that the comparison fails if the constructors carry over just the
    // index and flags.
    entry.reserved[3] = 0x77;
    const Archi_layer_state state(entry);
    const Archi_layer_state copy(state);
    EXPECT_EQ(std::memcmp(&copy.entry(), &entry, sizeof entry), 0);
    EXPECT_EQ(copy.layer_index(), 12);
    EXPECT_TRUE(copy.is_hidden());
}

TEST_F(layer_test, project_files_carry_the_layer_states_of_combinations) {
    const char* const text = R"({"attributes": [
        {"type": 2, "index": 1, "name": "Default Layer"},
        {"type": 8, "index": 3, "name": "Plan", "layer_states": [{"layer": 1}, {"layer": 4, "flags": 1}]},
        {"type": 8, "index": 4, "name": "Bare"}]})";
    host::project_model read;
    std::string error;
    ASSERT_TRUE(host::read_project(text, read, error)) << error;
    // Combination 4 lists no states and gets no map entry. The size is checked before operator[]
    // is used, since that would insert an empty entry for a missing key.
    ASSERT_EQ(read.layer_combination_states.size(), 1u);
    const auto& states = read.layer_combination_states[3];
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].layer_index, 4);
    EXPECT_EQ(states[1].flags, 1);

    host::project_model again;
    // Writes the model out and reads it back, so a state lost on either side shows up here.
    ASSERT_TRUE(host::read_project(host::write_project(read), again, error)) << error;
    ASSERT_EQ(again.layer_combination_states[3].size(), 2u);
    EXPECT_EQ(again.layer_combination_states[3][1].layer_index, 4);
    EXPECT_EQ(again.layer_combination_states.count(4), 0u) << "none written for a combination without states";

    project() = read;
    // The project was replaced as a whole, so the specification is made anew before anything is
    // fetched from it.
    spec = std::make_unique<Archi_specification>(environment);
    std::unique_ptr<Archi_layer_combo> plan = combination(3);
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->layer_count(), 2);
    EXPECT_TRUE(plan->layer(1).is_hidden());

    // In turn: states on a layer instead of a combination, a state without a layer, a layer index
    // of 0 where indices start at 1, and a single object where a list is needed.
    const char* const wrong[] = {
        R"({"attributes": [{"type": 2, "index": 1, "layer_states": [{"layer": 1}]}]})",
        R"({"attributes": [{"type": 8, "index": 1, "layer_states": [{"flags": 1}]}]})",
        R"({"attributes": [{"type": 8, "index": 1, "layer_states": [{"layer": 0}]}]})",
        R"({"attributes": [{"type": 8, "index": 1, "layer_states": {"layer": 1}}]})",
    };
    for (const char* file : wrong) {
        // A fresh model for each text, so nothing read from one wrong file can affect the next.
        host::project_model untouched;
        EXPECT_FALSE(host::read_project(file, untouched, error)) << file;
    }
}

} // namespace
