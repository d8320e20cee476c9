/*
 * Checks the owning wrappers for memory blocks by counting the blocks still alive. The fixture
 * takes the block count before each test and compares it afterwards, so a block leaked by a
 * wrapper or by the test itself fails in TearDown. In between, the tests watch the count as
 * ownership ends, moves or is handed over.
 */
#include "platform/gsroot/bm_owned.h"

#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

namespace {

class OwnedHandle : public ::testing::Test {
protected:
    void SetUp() override { baseline = BMLiveBlockCount(); }
    void TearDown() override {
        // The countdown is global to the allocator and outlives a test body. TearDown also runs
        // after a failed ASSERT, so later tests allocate normally again.
        GS::SetAllocationFailureCountdown(-1);
        EXPECT_EQ(BMLiveBlockCount(), baseline) << "every block of the test was freed";
    }
    Int64 live() const { return BMLiveBlockCount() - baseline; }
    Int64 baseline = 0;
};

TEST_F(OwnedHandle, FreesOnEveryWayOut) {
    {
        const BM::owned_handle handle = BM::owned_handle::allocate(8, ALLOCATE_CLEAR);
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle.size(), 8);
        EXPECT_EQ(handle.data()[7], 0);
        EXPECT_EQ(live(), 1);
    }
    EXPECT_EQ(live(), 0) << "scope end";
    try {
        const BM::owned_handle handle(BMAllocateHandle(4, 0, 0));
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(live(), 0) << "exception";
}

TEST_F(OwnedHandle, ReleaseHandsTheHandleOn) {
    BM::owned_handle handle = BM::owned_handle::allocate(4);
    const GSHandle raw = handle.get();
    // Release empties the owner without freeing, so this copy must be killed by hand below or
    // TearDown finds one block too many.
    GSHandle taken = handle.release();
    EXPECT_EQ(taken, raw);
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.size(), 0) << "null has no size";
    EXPECT_EQ(live(), 1) << "the caller holds it now";
    BMKillHandle(&taken);
}

TEST_F(OwnedHandle, ResetMoveAndOutFreeWhatWasHeld) {
    BM::owned_handle a = BM::owned_handle::allocate(4);
    a.reset(BMAllocateHandle(2, 0, 0));
    EXPECT_EQ(live(), 1) << "reset freed the first block";
    // A reset that freed first and stored afterwards would drop the count to 0 and keep a dead
    // handle.
    a.reset(a.get());
    EXPECT_EQ(live(), 1) << "taking the handle held again keeps it";

    BM::owned_handle b(std::move(a));
    EXPECT_FALSE(a);
    EXPECT_EQ(b.size(), 2);
    BM::owned_handle c = BM::owned_handle::allocate(1);
    c = std::move(b);
    EXPECT_EQ(live(), 1) << "the assigned-over block was freed";
    EXPECT_EQ(c.size(), 2);

    *c.out() = BMAllocateHandle(3, 0, 0); // as a host call fills a GSHandle*
    // The 2-byte block had to go when out() was called; otherwise the count would be 2 here.
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(c.size(), 3);
}

TEST_F(OwnedHandle, NoMemoryGivesANullOwner) {
    GS::SetAllocationFailureCountdown(0);
    const BM::owned_handle handle = BM::owned_handle::allocate(16);
    EXPECT_FALSE(handle);
}

struct two_handle_record {
    GSHandle first;
    Int32 count;
    GSHandle second;
    GSHandle not_owned;
};

TEST_F(OwnedHandle, AnOwnedRecordFreesTheHandlesItNames) {
    GSHandle outside = BMAllocateHandle(1, 0, 0);
    {
        BM::owned_record<two_handle_record, &two_handle_record::first, &two_handle_record::second> owned;
        EXPECT_EQ(owned.record.first, nullptr) << "starts zeroed";
        EXPECT_EQ(owned.record.count, 0);
        owned.record.first = BMAllocateHandle(4, 0, 0);
        owned.record.not_owned = outside;
        // The two are outside and first; second is still null and adds no block.
        EXPECT_EQ(live(), 2) << "a null second handle is fine too";
    }
    EXPECT_EQ(live(), 1) << "the handle it does not name stays";
    BMKillHandle(&outside);
}

} // namespace
