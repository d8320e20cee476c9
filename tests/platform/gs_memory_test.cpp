/*
 * Exercises the allocation layer: the new-style operators, the BM pointer and handle blocks and
 * the C-style functions, both in normal use and with forced failures. Two pieces of global state
 * tie the tests together: the count of live BM blocks and the failure countdown. A countdown of n
 * lets n more allocations succeed and then fails the following ones until -1 switches it off. The
 * fixture compares the live count before and after each test, so a test has to free its blocks
 * even where it checks nothing about leaks itself.
 */
#include "platform/gsroot/gs_memory.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Works with the difference from the count at the start, so blocks that were alive before the test
// do not disturb it.
class Memory : public ::testing::Test {
protected:
    void SetUp() override { baseline = BMLiveBlockCount(); }
    void TearDown() override {
        // Some tests end with the countdown still at work, CountdownZeroFailsAtOnce for one;
        // without this line the next test's allocations would fail.
        GS::SetAllocationFailureCountdown(-1);
        EXPECT_EQ(BMLiveBlockCount(), baseline) << "every block of the test was freed";
    }
    Int64 baseline = 0;
};

TEST_F(Memory, NewOperatorCountdown) {
    // Both operators draw on the same countdown: a uses the first success, b the second, and the
    // third call throws. A failed call does not start the count again.
    GS::SetAllocationFailureCountdown(2);
    void* a = GS::NewOperator(16);
    void* b = GS::NewArrayOperator(16);
    EXPECT_THROW(GS::NewOperator(16), GS::OutOfMemoryException) << "third allocation";
    EXPECT_THROW(GS::NewArrayOperator(16), GS::OutOfMemoryException) << "and every one after it";
    GS::SetAllocationFailureCountdown(-1);
    void* c = GS::NewOperator(16);
    EXPECT_NE(c, nullptr) << "failures off again";
    GS::DeleteOperator(a);
    GS::DeleteArrayOperator(b);
    GS::DeleteOperator(c);
}

TEST_F(Memory, CountdownZeroFailsAtOnce) {
    GS::SetAllocationFailureCountdown(0);
    try {
        GS::NewOperator(1);
        // Reached only when the call above did not throw. The BM functions and GS_malloc below
        // report the same condition by returning null.
        FAIL() << "no exception";
    } catch (const GS::OutOfMemoryException& e) {
        EXPECT_STREQ(e.GetMessage(), "Out of memory");
    }
    EXPECT_EQ(BMAllocatePtr(8, 0, 0), nullptr) << "BM pointer";
    EXPECT_EQ(BMAllocateHandle(8, 0, 0), nullptr) << "BM handle";
    EXPECT_EQ(GS_malloc(8), nullptr) << "GS_malloc";
}

TEST_F(Memory, NewOperatorOfZeroBytesIsABlock) {
    // As with the standard operator new, a size of zero still gives a non-null pointer that has to
    // be deleted.
    void* p = GS::NewOperator(0);
    EXPECT_NE(p, nullptr);
    GS::DeleteOperator(p);
    GS::DeleteOperator(nullptr);
    GS::DeleteArrayOperator(nullptr);
}

TEST_F(Memory, Pointers) {
    GSPtr p = BMAllocatePtr(10, ALLOCATE_CLEAR, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), baseline + 1);
    EXPECT_EQ(BMGetPtrSize(p), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(p[i], 0) << "cleared byte " << i;
    std::memcpy(p, "0123456789", 10);
    // The block may move, so p must take the returned pointer. ALLOCATE_CLEAR here concerns bytes
    // 10 to 19; the first ten keep their contents.
    p = BMReallocPtr(p, 20, ALLOCATE_CLEAR, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(BMGetPtrSize(p), 20);
    EXPECT_EQ(std::memcmp(p, "0123456789", 10), 0) << "contents kept";
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ(p[i], 0) << "grown byte " << i;
    p = BMReallocPtr(p, 4, 0, 0);
    EXPECT_EQ(BMGetPtrSize(p), 4);
    EXPECT_EQ(std::memcmp(p, "0123", 4), 0);
    EXPECT_EQ(BMLiveBlockCount(), baseline + 1) << "a reallocation is the same block";
    // Takes the address of the variable so that it can set it to null, which makes the second call
    // harmless.
    BMKillPtr(&p);
    EXPECT_EQ(p, nullptr);
    BMKillPtr(&p);
    BMKillPtr(nullptr);
    EXPECT_EQ(BMGetPtrSize(nullptr), 0);
    EXPECT_EQ(BMAllocatePtr(-1, 0, 0), nullptr) << "negative size";
}

TEST_F(Memory, FailedPointerReallocKeepsTheBlock) {
    GSPtr p = BMAllocatePtr(4, 0, 0);
    std::memcpy(p, "abcd", 4);
    GS::SetAllocationFailureCountdown(0);
    // The result is deliberately not assigned to p: the old block stays valid after a failure, and
    // overwriting p with null would lose the only pointer to it.
    EXPECT_EQ(BMReallocPtr(p, 400, 0, 0), nullptr);
    GS::SetAllocationFailureCountdown(-1);
    EXPECT_EQ(BMGetPtrSize(p), 4);
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    BMKillPtr(&p);
}

TEST_F(Memory, HandleReallocKeepsTheHandle) {
    GSHandle h = BMAllocateHandle(3, 0, 0);
    ASSERT_NE(h, nullptr);
    ASSERT_NE(*h, nullptr);
    EXPECT_EQ(BMGetHandleSize(h), 3);
    std::memcpy(*h, "abc", 3);
    // A handle points to a master pointer, which in turn points to the data. Resizing may move the
    // data but not the master pointer, so callers keep h and must read *h again after each resize.
    const GSHandle before = h;
    GSHandle grown = BMReallocHandle(h, 100000, ALLOCATE_CLEAR, 0);
    EXPECT_EQ(grown, before) << "the handle value stays";
    EXPECT_EQ(BMGetHandleSize(h), 100000);
    EXPECT_EQ(std::memcmp(*h, "abc", 3), 0) << "contents kept";
    EXPECT_EQ((*h)[99999], 0) << "grown part cleared";
    // Unlike realloc with size 0 in many C libraries, this does not free anything: the handle
    // still counts as a live block and must be killed.
    EXPECT_EQ(BMReallocHandle(h, 0, 0, 0), before) << "shrunk to nothing";
    EXPECT_EQ(BMGetHandleSize(h), 0);
    EXPECT_EQ(BMLiveBlockCount(), baseline + 1);
    BMKillHandle(&h);
    EXPECT_EQ(h, nullptr);
    BMKillHandle(&h);
    BMKillHandle(nullptr);
    EXPECT_EQ(BMGetHandleSize(nullptr), 0);
}

TEST_F(Memory, FailedHandleReallocKeepsTheBlock) {
    GSHandle h = BMAllocateHandle(2, 0, 0);
    std::memcpy(*h, "xy", 2);
    GS::SetAllocationFailureCountdown(0);
    EXPECT_EQ(BMReallocHandle(h, 50, 0, 0), nullptr);
    GS::SetAllocationFailureCountdown(-1);
    EXPECT_EQ(BMGetHandleSize(h), 2);
    EXPECT_EQ(std::memcmp(*h, "xy", 2), 0);
    BMKillHandle(&h);
}

TEST_F(Memory, HandleAllocationFailsHalfway) {
    // The first allocation (the master pointer) succeeds, the data fails: nothing may leak.
    GS::SetAllocationFailureCountdown(1);
    // The leak itself would be noticed in TearDown, by the live count.
    EXPECT_EQ(BMAllocateHandle(8, 0, 0), nullptr);
}

TEST_F(Memory, HandleToHandle) {
    GSHandle src = BMAllocateHandle(5, 0, 0);
    std::memcpy(*src, "hello", 5);
    GSHandle copy = nullptr;
    ASSERT_EQ(BMHandleToHandle(src, &copy), NoError);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, src);
    EXPECT_NE(*copy, *src);
    EXPECT_EQ(BMGetHandleSize(copy), 5);
    EXPECT_EQ(std::memcmp(*copy, "hello", 5), 0);
    // Each handle counts as one block, although it consists of a master pointer and data.
    EXPECT_EQ(BMLiveBlockCount(), baseline + 2);

    // Starts as a copy of src so that the null found afterwards proves the failing call cleared
    // the output. src keeps its own block and is killed below.
    GSHandle failed = src;
    GS::SetAllocationFailureCountdown(0);
    EXPECT_NE(BMHandleToHandle(src, &failed), NoError) << "no memory";
    EXPECT_EQ(failed, nullptr);
    GS::SetAllocationFailureCountdown(-1);
    EXPECT_NE(BMHandleToHandle(nullptr, &failed), NoError) << "null source";
    EXPECT_EQ(failed, nullptr);
    EXPECT_NE(BMHandleToHandle(src, nullptr), NoError) << "null destination";

    // A handle of size 0 is a valid source, in contrast to a null handle.
    GSHandle empty = BMAllocateHandle(0, 0, 0);
    GSHandle emptyCopy = nullptr;
    EXPECT_EQ(BMHandleToHandle(empty, &emptyCopy), NoError) << "empty handle";
    EXPECT_EQ(BMGetHandleSize(emptyCopy), 0);
    BMKillHandle(&empty);
    BMKillHandle(&emptyCopy);
    BMKillHandle(&src);
    BMKillHandle(&copy);
}

TEST_F(Memory, LiveCountFindsALeak) {
    GSPtr p = BMAllocatePtr(1, 0, 0);
    GSHandle h = BMAllocateHandle(1, 0, 0);
    EXPECT_EQ(BMLiveBlockCount(), baseline + 2);
    BMKillPtr(&p);
    EXPECT_EQ(BMLiveBlockCount(), baseline + 1);
    BMKillHandle(&h);
}

TEST_F(Memory, HandleState) {
    GSHandle h = BMAllocateHandle(4, 0, 0);
    // A start value that no call here reports, so the 0 below must have been written by the call.
    GSFlags old = 99;
    EXPECT_EQ(BMModifyHandleState(h, BM_HANDLE_LOCK, &old), NoError);
    EXPECT_EQ(old, 0u);
    EXPECT_EQ(BMModifyHandleState(h, BM_HANDLE_UNLOCK, &old), NoError);
    EXPECT_EQ(old, BM_HANDLE_LOCK);
    // The 0 is a null pointer: the caller does not want the previous state.
    EXPECT_EQ(BMModifyHandleState(h, 1, 0), NoError) << "the host's calls pass 0";
    EXPECT_NE(BMModifyHandleState(nullptr, 1, nullptr), NoError);
    BMKillHandle(&h);
}

TEST_F(Memory, InitNesting) {
    // Init calls nest, and each needs its own BMExit; the count is compared with its start value
    // because BM may already be initialized.
    const Int32 before = BMInitCount();
    EXPECT_EQ(BMInit(nullptr, 0), NoError);
    EXPECT_EQ(BMInit(nullptr, 0), NoError);
    EXPECT_EQ(BMInitCount(), before + 2);
    BMExit();
    BMExit();
    EXPECT_EQ(BMInitCount(), before);
}

TEST_F(Memory, CStyleAllocator) {
    void* p = GS_malloc(8);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "12345678", 8);
    p = GS_realloc(p, 16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "12345678", 8), 0);
    // These blocks stay out of the live count, so TearDown would not notice a missing GS_free.
    EXPECT_EQ(BMLiveBlockCount(), baseline) << "not a BM block";
    GS_free(p);
    GS_free(nullptr);
}

} // namespace
