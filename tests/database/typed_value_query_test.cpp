// The application's typed value query, answered by the environment's value store.
#include <cstring>
#include <optional>

#include "addon/archi_application.h"

#include "database/elements/archi_environment.h"
#include "database/values/value_store.h"

#include "tests/database/database_fixture.h"
#include "tests/support/module_wiring.h"

using namespace Archi_frame;

namespace {

// Fills an empty store with a door's values; keeps nothing in the project.
struct door_owner : Archi_value_store_owner {
    // Not persistent, version 1: the values come from populate() and not from the project.
    door_owner() : Archi_value_store_owner(false, 1) {}
    void populate(Archi_value_store_ref& store, Int32) override {
        store->set_decimal_value("Doors\\Width", 900.5, "", "", false, false, "mm", "", "", false);
        store->set_text_value("Doors\\Frame", "Oak", "", "", false, false, 0, false);
    }
    void loaded(Archi_value_store&) override {}
};

class typed_value_query_test : public database_test {
protected:
    void SetUp() override {
        database_test::SetUp();
        wiring.emplace({"environment maker"});
        // The application gets the owner as a plain word, so the owner has to outlive the
        // environment made with it. TearDown therefore drops the environment and clears the word
        // while the member still exists.
        the_application.set_owner_data(value_store_owner_word(&owner));
    }
    void TearDown() override {
        for (GSHandle* h : {&codes, &numbers, &data})
            BMKillHandle(h);
        the_application.drop_environment();
        the_application.set_owner_data(0);
        wiring.reset();
        database_test::TearDown();
    }
    std::optional<test_support::module_wiring> wiring;
    UInt16 query(const char* path, const char* folder = nullptr) {
        // The handles of the previous answer belong to the test and are freed before the next
        // query fills the variables again.
        for (GSHandle* h : {&codes, &numbers, &data})
            BMKillHandle(h);
        return the_application.query_typed_values(path, 0, folder, nullptr, 0, &count, &codes, &numbers,
                                                  &data);
    }
    door_owner owner;
    Int32 count = 0;
    GSHandle codes = nullptr, numbers = nullptr, data = nullptr;
};

TEST_F(typed_value_query_test, the_store_answers_once_it_was_opened) {
    EXPECT_EQ(query("Doors", "Width"), 0xFFFF) << "nothing opened the store yet";
    // The returned reference is dropped at once, yet the environment keeps the store, so the
    // queries below find it.
    the_application.environment(0)->value_store();

    ASSERT_EQ(query("Doors", "Width"), 0);
    ASSERT_EQ(count, 1);
    // A positive code counts from 1 into the numbers: code 1 is numbers[0].
    EXPECT_EQ(reinterpret_cast<Int32*>(*codes)[0], 1);
    EXPECT_EQ(reinterpret_cast<double*>(*numbers)[0], 900.5);

    ASSERT_EQ(query("Doors\\Frame[TYPE]"), 0);
    ASSERT_EQ(count, 1);
    // A negative code points into the text data at offset -code - 1, so -1 is the text at offset
    // 0.
    EXPECT_EQ(reinterpret_cast<Int32*>(*codes)[0], -1);
    EXPECT_STREQ(*data, "String");

    ASSERT_EQ(query("Doors"), 0);
    EXPECT_EQ(count, 2) << "a vector answers with its elements";

    ASSERT_EQ(query("Windows"), 0);
    EXPECT_EQ(count, 0) << "a path that names nothing answers no values";
}

} // namespace
