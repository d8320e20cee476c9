/*
 * Checks how a structured exception is raised with and without a translator installed.
 * raise_structured_exception first calls the current thread's translator, if there is one;
 * whatever that throws reaches the caller, and if it returns, a structured_exception carrying the
 * code is thrown instead. The two translators here count their calls in a thread-local counter, so
 * a test can tell whether its own thread's translator ran. The fixture starts each test with no
 * translator and a zero count.
 */
#include "platform/win/seh.h"

#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A type unrelated to structured_exception, so the catch clause that is reached shows which of the
// two was thrown.
struct translated {
    UInt32 code;
};

// Thread-local because the per-thread test raises in a second thread and expects this thread's
// count to remain 0.
thread_local int calls = 0;
thread_local bool infoWasNull = false;

void throwingTranslator(UInt32 code, _EXCEPTION_POINTERS* info) {
    ++calls;
    infoWasNull = info == nullptr;
    throw translated{code};
}

void returningTranslator(UInt32, _EXCEPTION_POINTERS*) {
    ++calls;
}

// Restores whatever translator the thread had when the test started.
class Seh : public ::testing::Test {
protected:
    void SetUp() override {
        // One call both clears the translator and yields the old one for TearDown to reinstall.
        saved = _set_se_translator(nullptr);
        calls = 0;
    }
    void TearDown() override { _set_se_translator(saved); }
    _se_translator_function saved = nullptr;
};

TEST_F(Seh, InstallAnswersThePreviousTranslator) {
    EXPECT_EQ(_set_se_translator(throwingTranslator), nullptr);
    EXPECT_EQ(_set_se_translator(returningTranslator), &throwingTranslator);
    EXPECT_EQ(_set_se_translator(nullptr), &returningTranslator);
    EXPECT_EQ(_set_se_translator(nullptr), nullptr);
}

TEST_F(Seh, NoTranslatorRaisesTheStructuredException) {
    try {
        raise_structured_exception(EXCEPTION_ACCESS_VIOLATION);
        FAIL() << "returned";
    } catch (const structured_exception& e) {
        EXPECT_EQ(e.code, EXCEPTION_ACCESS_VIOLATION);
    }
}

TEST_F(Seh, ThrowingTranslatorsExceptionPropagates) {
    _set_se_translator(throwingTranslator);
    try {
        raise_structured_exception(EXCEPTION_INT_DIVIDE_BY_ZERO);
        FAIL() << "returned";
    } catch (const translated& e) {
        EXPECT_EQ(e.code, EXCEPTION_INT_DIVIDE_BY_ZERO);
    } catch (const structured_exception&) {
        FAIL() << "untranslated";
    }
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(infoWasNull) << "no exception record is given";
}

TEST_F(Seh, ReturningTranslatorLeavesTheFaultUntranslated) {
    _set_se_translator(returningTranslator);
    try {
        raise_structured_exception(EXCEPTION_BREAKPOINT);
        FAIL() << "returned";
    } catch (const structured_exception& e) {
        EXPECT_EQ(e.code, EXCEPTION_BREAKPOINT);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(Seh, StructuredExceptionIsNoStdException) {
    bool caughtByCatchAll = false;
    try {
        // The inner handler would take anything derived from std::exception; only an unrelated
        // type gets past it to the outer catch-all.
        try {
            raise_structured_exception(EXCEPTION_STACK_OVERFLOW);
        } catch (const std::exception&) {
            FAIL() << "caught as std::exception";
        }
    } catch (...) {
        caughtByCatchAll = true;
    }
    EXPECT_TRUE(caughtByCatchAll);
}

TEST_F(Seh, TranslatorIsPerThread) {
    _set_se_translator(throwingTranslator);
    bool otherSawNone = false;
    bool otherRaisedUntranslated = false;
    bool otherOwnTranslatorWorked = false;
    std::thread other([&] {
        otherSawNone = _set_se_translator(returningTranslator) == nullptr;
        try {
            raise_structured_exception(EXCEPTION_ACCESS_VIOLATION);
        } catch (const structured_exception&) {
            otherRaisedUntranslated = true;
        }
        // This reads the new thread's own counter, which started at 0 and was raised once by
        // returningTranslator.
        otherOwnTranslatorWorked = calls == 1;
    });
    other.join();
    EXPECT_TRUE(otherSawNone) << "a new thread starts without a translator";
    EXPECT_TRUE(otherRaisedUntranslated) << "the other thread's translator returned";
    EXPECT_TRUE(otherOwnTranslatorWorked);
    EXPECT_EQ(calls, 0) << "this thread's translator was not called";
    EXPECT_EQ(_set_se_translator(nullptr), &throwingTranslator) << "this thread's translator stays";
    // The line above removed the translator, so the exception arrives untranslated again.
    EXPECT_THROW(raise_structured_exception(EXCEPTION_ACCESS_VIOLATION), structured_exception);
}

} // namespace
