// The user-interface preferences in the host's preference store.
#include "register/records/preference_data.h"

#include <algorithm>
#include <optional>

#include "addon/archi_application.h"

#include "database/attributes/attribute_creators.h"
#include "database/elements/archi_environment.h"

#include "tests/database/test_attribute.h"
#include "tests/support/bound_host.h"
#include "tests/support/module_wiring.h"

using namespace Archi_frame;

namespace {

class preference_data_test : public bound_host_test {
protected:
    void SetUp() override {
        bound_host_test::SetUp();
        wiring.emplace({"environment maker"});
        attribute_creator_registry::register_creator(3, &test_attribute::creator);
        host::state().project.attributes[3] = {{1, 0, "Solid", {}, {}}};
        // The record lives as long as the module: each test starts from the defaults, as in a fresh
        // module, whatever a test before it in this process saved.
        *preference_data::instance() = preference_data{};
    }
    void TearDown() override {
        wiring.reset();
        bound_host_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;
    // Counts exact names in the host's call log, so a test clears the log first to count just its
    // own calls.
    static std::size_t calls_of(const std::string& name) {
        const auto names = host::state().call_names();
        return std::size_t(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(preference_data_test, nothing_stored_gives_the_defaults) {
    preference_data& prefs = *preference_data::instance();
    prefs.load();
    EXPECT_EQ(prefs.view_mode, 1u);
    EXPECT_TRUE(prefs.palette_open);
    EXPECT_TRUE(prefs.palette_expanded);
    EXPECT_EQ(prefs.export_filter, 0u);
    EXPECT_EQ(preference_data::instance(), &prefs);
}

TEST_F(preference_data_test, saved_values_come_back_and_the_project_counts_as_changed) {
    preference_data& prefs = *preference_data::instance();
    prefs.view_mode = 2;
    prefs.palette_expanded = false;
    prefs.export_filter = 3;
    host::state().clear_calls();
    ASSERT_TRUE(prefs.save());
    EXPECT_EQ(host::state().preferences.version, 1u);
    // Ten bytes: the view mode 2 in four, one each for palette open (1) and expanded (0), then the
    // filter 3 in four.
    EXPECT_EQ(host::state().preferences.bytes, (std::vector<unsigned char>{2, 0, 0, 0, 1, 0, 3, 0, 0, 0}));
    EXPECT_EQ(calls_of("attribute_modify"), 1u) << "the first line type is stored back";

    // Other values go in first, so the ones checked below can only come from the store.
    prefs.view_mode = 1;
    prefs.palette_expanded = true;
    prefs.export_filter = 0;
    reload_preference_data();
    EXPECT_EQ(prefs.view_mode, 2u);
    EXPECT_TRUE(prefs.palette_open);
    EXPECT_FALSE(prefs.palette_expanded);
    EXPECT_EQ(prefs.export_filter, 3u);
}

TEST_F(preference_data_test, a_record_of_the_other_byte_order_or_a_short_one) {
    auto& stored = host::state().preferences;
    stored.version = 1;
    stored.platform_sign = 0x4D4D; // written big-endian
    stored.bytes = {0, 0, 0, 2, 0, 1, 0, 0, 0, 5};
    preference_data& prefs = *preference_data::instance();
    prefs.load();
    EXPECT_EQ(prefs.view_mode, 2u);
    EXPECT_FALSE(prefs.palette_open);
    EXPECT_TRUE(prefs.palette_expanded);
    EXPECT_EQ(prefs.export_filter, 5u);

    stored.platform_sign = 0x5757;
    // Seven of ten bytes: the view mode 1 is complete here, yet the earlier 2 must stay, so a load
    // takes the whole record or nothing.
    stored.bytes = {1, 0, 0, 0, 1, 1, 7}; // cut short: nothing of it is taken
    prefs.load();
    EXPECT_EQ(prefs.view_mode, 2u);
    EXPECT_EQ(prefs.export_filter, 5u);
}

TEST_F(preference_data_test, a_refused_store_is_reported_and_marks_nothing) {
    host::state().fail("preferences_set", APIERR_GENERAL);
    host::state().clear_calls();
    EXPECT_FALSE(preference_data::instance()->save());
    // The attribute is stored back only once the preferences are in, so a refused save does not
    // mark the project as changed.
    EXPECT_EQ(calls_of("attribute_modify"), 0u);
}

} // namespace
