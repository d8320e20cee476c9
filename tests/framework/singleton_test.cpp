/*
 * Checks that a module_singleton makes its object on the first get, hands out that same object
 * afterwards and ends it with itself, and that a failed creation leaves the holder empty so that a
 * later get can succeed. The probe type counts constructions and destructions in static members,
 * so SetUp zeroes them before each test, and TearDown switches off the allocator's failure
 * countdown in case a test left it armed.
 */
#include "framework/singleton.h"

#include <stdexcept>

#include <gtest/gtest.h>

using namespace Archi_frame;

namespace {

struct counted {
    static inline int made = 0;
    static inline int ended = 0;
    static inline bool refuse = false;
    counted() {
        // The throw comes before the count, so a refused construction leaves made unchanged; the
        // last test relies on that when it expects 1 after two failed attempts.
        if (refuse) throw std::runtime_error("cannot");
        ++made;
    }
    ~counted() { ++ended; }
    int loads = 0;
};

class singleton_test : public ::testing::Test {
protected:
    void SetUp() override {
        counted::made = counted::ended = 0;
        counted::refuse = false;
    }
    void TearDown() override { GS::SetAllocationFailureCountdown(-1); }
};

TEST_F(singleton_test, one_object_is_made_on_first_use_and_ends_with_its_holder) {
    {
        module_singleton<counted> holder("Error instantiating counted.");
        EXPECT_EQ(holder.existing(), nullptr);
        counted* first = holder.get([](counted& c) { ++c.loads; });
        counted* again = holder.get([](counted& c) { ++c.loads; });
        EXPECT_EQ(first, again);
        EXPECT_EQ(holder.existing(), first);
        EXPECT_EQ(first->loads, 1) << "the made step runs for the new object only";
        EXPECT_EQ(counted::made, 1);
        EXPECT_EQ(counted::ended, 0);
    }
    EXPECT_EQ(counted::ended, 1);
}

TEST_F(singleton_test, an_object_that_cannot_be_made_raises_and_is_tried_again) {
    module_singleton<counted> holder("Error instantiating counted.");
    counted::refuse = true;
    try {
        holder.get();
        FAIL() << "no exception";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.caption, "");
        EXPECT_EQ(e.message(), "Error instantiating counted.");
    }
    EXPECT_EQ(holder.existing(), nullptr);

    counted::refuse = false;
    GS::SetAllocationFailureCountdown(0);
    EXPECT_THROW(holder.get(), GS::OutOfMemoryException) << "out of memory is not a failed construction";
    EXPECT_EQ(holder.existing(), nullptr);

    GS::SetAllocationFailureCountdown(-1);
    EXPECT_NE(holder.get(), nullptr);
    EXPECT_EQ(counted::made, 1);
}

} // namespace
