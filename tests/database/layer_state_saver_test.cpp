// The layer state saver: what it captures, with and without a layer combination in use, and how it
// puts the layers back, also when the host refuses one of the stores.
#include "database/attributes/layer_state_saver.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/acapi/request_selectors.h"

#include "addon/archi_application.h"

#include "database/attributes/archi_layer.h"
#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_environment.h"
#include "database/library/archi_specification.h"

#include "tests/database/database_fixture.h"
#include "tests/support/module_wiring.h"

using namespace Archi_frame;

namespace {

// A layer whose stores the host refuses when its index is in `refused`.
class refused_layer : public Archi_layer {
public:
    using Archi_layer::Archi_layer;
    // Has the signature the creator registry takes, so once registered for type 2 the
    // specification hands out these layers in place of plain ones. The caller owns the new object.
    static Archi_attribute* creator(const API_Attribute& record, Archi_specification* database) {
        return new refused_layer(record, database);
    }
    // The fault is in force just for this one store, and the result is kept until the fault is
    // cleared, so the stores of later layers go through. The base store still runs, which is why a
    // refused layer is counted among the attribute_modify calls.
    bool store(Archi_specification& database) override {
        if (refused.count(get_index()) == 0) return Archi_layer::store(database);
        host::state().fail("attribute_modify", APIERR_GENERAL);
        const bool stored = Archi_layer::store(database);
        host::state().clear_faults();
        return stored;
    }
    // Static, because the saver makes the layer objects itself and a test has no instance to
    // configure. TearDown empties it so that no refusal reaches the next test.
    static inline std::set<Int16> refused;
};

// The fixture's layers 1-6 (flags 0, 0, 1, 2, 3, 4) and two combinations: 1 "Plan" showing layers 1
// and 2 and hiding 3, 2 "Shut" hiding and locking layer 2.
class layer_saver_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        project().attributes[8] = {{1, 0, "Plan", {}, {}}, {2, 0, "Shut", {}, {}}};
        // Each pair is a layer index and its flags, where 1 is hidden and 2 is locked; the 3 given
        // to layer 2 in "Shut" is both.
        project().layer_combination_states[1] = {{1, 0}, {2, 0}, {3, 1}};
        project().layer_combination_states[2] = {{2, 3}};
        wiring.emplace({"environment maker"});
    }
    void TearDown() override {
        wiring.reset();
        refused_layer::refused.clear();
        database_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;
    static Archi_specification& attributes() { return *the_application.environment(0)->specification(); }
    static std::unique_ptr<Archi_layer> layer(Int16 index) {
        return std::unique_ptr<Archi_layer>(dynamic_cast<Archi_layer*>(attributes().attribute_at(index, 2)));
    }
    // The index must exist in the project, since the found pointer is used without a check.
    static Int16 host_flags(Int16 index) { return project().find_attribute(2, index)->flags; }
    // Follows the order of the host's list, not the layer index, so after a removal a position no
    // longer equals index minus one.
    static std::vector<Int16> all_host_flags() {
        std::vector<Int16> flags;
        for (const host::attribute_model& layer : project().attributes[2])
            flags.push_back(layer.flags);
        return flags;
    }
    // Goes through the host request, which also applies the combination's flags to its layers.
    // Setting current_layer_combination directly changes just the number.
    static bool make_current(Int16 combination) {
        return host_environment_request(api_environment::change_layer_combination, &combination, nullptr,
                                        nullptr) == NoError;
    }
};

std::vector<std::pair<UInt16, UInt16>> entries(const layer_state_saver& saver) {
    std::vector<std::pair<UInt16, UInt16>> out;
    for (const saved_layer_state& s : saver.saved_layers())
        out.emplace_back(s.layer_index, s.flags);
    return out;
}

TEST_F(layer_saver_test, without_a_combination_the_destructor_puts_back_only_the_layers_that_changed) {
    {
        // The argument turns on restoring in the destructor, so the layers are put back where this
        // block ends.
        layer_state_saver saver(true);
        EXPECT_EQ(saver.layer_combination(), 0);
        EXPECT_EQ(entries(saver),
                  (std::vector<std::pair<UInt16, UInt16>>{{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 4}}));

        // Hiding takes layer 2 from 0 to 1, showing takes layer 3 from 1 to 0 and unlocking takes
        // layer 5 from 3 to 1: three layers to store back.
        ASSERT_TRUE(layer(2)->hide(attributes()));
        ASSERT_TRUE(layer(3)->show(attributes()));
        ASSERT_TRUE(layer(5)->unlock(attributes()));
        // Made after the capture, and gone since: neither is touched.
        project().attributes[2].push_back({7, 1, "New Layer", {}, {}});
        // Position 5 holds layer 6, so the list ends as layers 1 to 5 and 7, and the last flag
        // expected below is the new layer's own 1.
        project().attributes[2].erase(project().attributes[2].begin() + 5);
        // Cleared inside the block, so the count afterwards holds the destructor's stores and not
        // the three made above.
        clear_calls();
    }
    EXPECT_EQ(all_host_flags(), (std::vector<Int16>{0, 0, 1, 2, 3, 1}));
    EXPECT_EQ(calls_of("attribute_modify"), 3u) << "layers whose flags match are not stored";
}

TEST_F(layer_saver_test, a_combination_in_use_is_all_that_is_remembered_and_it_is_made_current_again) {
    ASSERT_TRUE(make_current(1));
    {
        layer_state_saver saver(true);
        EXPECT_EQ(saver.layer_combination(), 1);
        EXPECT_TRUE(saver.saved_layers().empty());

        ASSERT_TRUE(make_current(2));
        EXPECT_EQ(host_flags(2), 3);
        // Combination 2 has no state for layer 1, so this change comes from the layer itself.
        // Making combination 1 current again still undoes it, because that one lists layer 1 with
        // flags 0.
        ASSERT_TRUE(layer(1)->hide(attributes()));
        clear_calls();
    }
    EXPECT_EQ(project().current_layer_combination, 1);
    EXPECT_EQ(host_flags(1), 0);
    EXPECT_EQ(host_flags(2), 0);
    EXPECT_EQ(host_flags(3), 1);
    EXPECT_EQ(calls_of("attribute_modify"), 0u) << "single layers are not stored";
}

TEST_F(layer_saver_test, a_refused_store_does_not_stop_the_restore_of_the_later_layers) {
    // Must come before restore() asks for layers, or it would get plain ones that are never
    // refused.
    attribute_creator_registry::register_creator(2, &refused_layer::creator);
    layer_state_saver saver(false);
    // Written straight into the model, so nothing is counted as a call. The value 5 differs from
    // the saved 0, 1 and 2, so all three layers need a store.
    for (Int16 index : {2, 3, 4})
        project().find_attribute(2, index)->flags = 5;
    // The middle one is refused: layer 2 returns to 0, layer 3 stays at 5, and layer 4 must still
    // return to 2.
    refused_layer::refused = {3};
    clear_calls();
    EXPECT_FALSE(saver.restore()) << "the refusal is told at the end";
    EXPECT_EQ(calls_of("attribute_modify"), 3u) << "every changed layer is tried";
    EXPECT_EQ(all_host_flags(), (std::vector<Int16>{0, 0, 5, 2, 3, 4}));

    refused_layer::refused.clear();
    EXPECT_TRUE(saver.restore()) << "a second try puts back the one left";
    EXPECT_EQ(all_host_flags(), (std::vector<Int16>{0, 0, 1, 2, 3, 4}));
}

TEST_F(layer_saver_test, what_a_saver_does_when_there_is_nothing_to_put_back_or_the_host_refuses) {
    {
        layer_state_saver saver(false);
        EXPECT_FALSE(saver.restores_on_destruction());
        // Differs from the captured 0, so a destructor that did restore would have to make a
        // store.
        project().find_attribute(2, 2)->flags = 1;
        clear_calls();
    }
    EXPECT_EQ(host_flags(2), 1) << "with restoring off the destructor changes nothing";
    EXPECT_TRUE(calls().empty());

    // The number is set but the request for it fails, so the saver falls back to capturing the six
    // layers one by one.
    project().current_layer_combination = 1;
    host::state().fail("environment_request", APIERR_GENERAL);
    {
        const layer_state_saver saver;
        EXPECT_EQ(saver.layer_combination(), 0) << "a refused question counts as no combination";
        EXPECT_EQ(saver.saved_layers().size(), 6u);
    }
    host::state().clear_faults();

    layer_state_saver gone(false);
    ASSERT_EQ(gone.layer_combination(), 1);
    // The saver remembers just the number 1, so with the combination gone it has no layer flags to
    // fall back on.
    project().attributes[8].clear();
    EXPECT_FALSE(gone.restore()) << "the host refuses a combination that is gone";

    // Neither a combination nor a layer is left to capture, and restoring nothing counts as
    // success.
    project().current_layer_combination = 0;
    project().attributes[2].clear();
    layer_state_saver empty(true);
    EXPECT_TRUE(empty.saved_layers().empty());
    clear_calls();
    EXPECT_TRUE(empty.restore());
    EXPECT_EQ(calls_of("attribute_modify"), 0u);
}

TEST_F(layer_saver_test, show_and_unlock_all_clears_the_two_bits_of_every_layer) {
    layer_state_saver saver(false);
    clear_calls();
    saver.show_and_unlock_all();
    // Layers 3 and 4 lose one bit each and layer 5 loses two, one store per bit, which makes four.
    // Layer 6 keeps its 4, which is neither of the two bits.
    EXPECT_EQ(all_host_flags(), (std::vector<Int16>{0, 0, 0, 0, 0, 4}));
    EXPECT_EQ(calls_of("attribute_modify"), 4u) << "layer 5 is stored twice, unchanged layers never";
}

} // namespace
