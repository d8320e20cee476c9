// The element memo's owner: the host gets the memo back once on every way out, and never a memo that
// was handed on.
#include "host_calls/element_memo.h"

#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

#include "platform/gsroot/gs_memory.h"

#include "tests/support/bound_host.h"

namespace {

using host_calls::element_memo;

// Two measures work together in these tests: the count of live memory blocks shows whether a
// handle was freed, and the recorded host calls show how often a memo was given back.
class element_memo_test : public bound_host_test {
protected:
    // A memo as the host fills one: a coordinate handle of its own.
    static void fill(API_ElementMemo& memo) { memo.coords = BMAllocateHandle(32, ALLOCATE_CLEAR, 0); }
    static std::size_t disposals() { return calls_of("dispose_element_memo"); }
};

// Covers three ways out: the normal end of a scope, an exception passing through it, and a memo
// that was never filled.
TEST_F(element_memo_test, gives_the_memo_back_once_at_the_end_of_its_scope_or_an_exception) {
    // Taken as a baseline, so blocks that others hold do not matter; only the difference counts.
    const Int64 live = BMLiveBlockCount();
    {
        element_memo memo;
        fill(*memo);
        EXPECT_EQ(BMLiveBlockCount(), live + 1);
    }
    EXPECT_EQ(BMLiveBlockCount(), live);
    EXPECT_EQ(disposals(), 1u);

    // Starts the count again at 0, so the next check expects 1 and not 2.
    clear_calls();
    EXPECT_THROW(
        {
            element_memo memo;
            fill(*memo);
            throw std::runtime_error("a later step fails");
        },
        std::runtime_error);
    EXPECT_EQ(BMLiveBlockCount(), live) << "disposed on the way out of the exception";
    EXPECT_EQ(disposals(), 1u);

    clear_calls();
    { element_memo unfilled; }
    EXPECT_EQ(disposals(), 1u) << "a memo the host was given is given back even when it stayed empty";
}

TEST_F(element_memo_test, a_move_hands_the_memo_on_and_the_old_owner_disposes_nothing) {
    const Int64 live = BMLiveBlockCount();
    {
        element_memo first;
        fill(*first);
        element_memo second(std::move(first));
        // A moved-from owner can still be looked into and shows an empty memo.
        EXPECT_EQ(first->coords, nullptr);
        EXPECT_NE(second->coords, nullptr);

        element_memo third;
        fill(*third);
        third = std::move(second);
        EXPECT_EQ(disposals(), 1u) << "the memo moved over goes first";
        // Two handles were allocated and one is already freed, so only the one moved into third is
        // left.
        EXPECT_EQ(BMLiveBlockCount(), live + 1);
    }
    EXPECT_EQ(BMLiveBlockCount(), live);
    EXPECT_EQ(disposals(), 2u) << "one for each memo filled, none for the moved-from owners";
}

TEST_F(element_memo_test, release_hands_the_handles_over_and_dispose_and_reset_give_them_back_now) {
    const Int64 live = BMLiveBlockCount();
    // Declared outside the scope so that the released handles outlive the owner they came from.
    API_ElementMemo taken{};
    {
        element_memo memo;
        fill(*memo);
        taken = memo.release();
        EXPECT_EQ(memo->coords, nullptr);
    }
    EXPECT_EQ(disposals(), 0u);
    ASSERT_NE(taken.coords, nullptr);
    EXPECT_EQ(BMLiveBlockCount(), live + 1) << "the handles stay with the one that took them";
    { const element_memo adopted(taken); }
    EXPECT_EQ(BMLiveBlockCount(), live) << "a memo taken over is disposed by its new owner";
    EXPECT_EQ(disposals(), 1u);

    clear_calls();
    {
        element_memo memo;
        fill(*memo);
        // Gives the memo back but leaves the owner usable: it is empty again, and the fill below
        // makes a second handle for it to look after.
        memo.reset();
        EXPECT_EQ(BMLiveBlockCount(), live);
        EXPECT_EQ(memo->coords, nullptr);
        fill(*memo);
        // After this the destructor has nothing left to do, so the count below is two and not
        // three.
        memo.dispose();
        EXPECT_EQ(BMLiveBlockCount(), live);
    }
    EXPECT_EQ(disposals(), 2u) << "reset keeps owning the next memo, dispose ends the owning";
}

} // namespace
