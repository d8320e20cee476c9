/*
 * Checks how Windows structured exceptions turn into Archi_exception objects whose text names the
 * current task of the_application. A scoped_fault_translator installs the translator for its own
 * lifetime; a raised code then goes through it, and it throws for a known code or returns for an
 * unknown one. The task name is global state that the translator reads at the moment of the fault,
 * so the tests set it beforehand.
 */
#include "addon/fault_translator.h"

#include <gtest/gtest.h>

#include "framework/exceptions.h"

#include "addon/archi_application.h"

using namespace Archi_frame;

namespace {

// Returns a copy of the caught exception, so callers can inspect it after the guard is gone.
Archi_exception translated(UInt32 code, const std::string& task_name) {
    the_application.set_current_task_name(task_name);
    scoped_fault_translator guard;
    try {
        raise_structured_exception(code);
    } catch (const Archi_exception& e) {
        return e;
    }
    // FAIL() would not compile here, as it returns void from a function that has a result. This
    // line is reached only if the raise comes back.
    ADD_FAILURE() << "no exception for code " << std::hex << code;
    return {};
}

TEST(fault_translator, known_codes_name_the_task_as_the_tool) {
    struct fault_case {
        UInt32 code;
        const char* start;
    };
    const fault_case cases[] = {
        {0x80000001, "A guard page error has occurred in the "},
        {0x80000002, "A data type misalignment error has occurred in the "},
        {0xC0000005, "An access violation error has occurred in the "},
        {0xC0000008, "An invalid handle error has occurred in the "},
        {0xC000001D, "An illegal instruction error has occurred in the "},
        {0xC0000025, "A noncontinuable error has occurred in the "},
        {0xC0000026, "A disposition error has occurred in the "},
        {0xC000008C, "An array bounds error has occurred in the "},
        {0xC000008D, "A float denormal operand error has occurred in the "},
        {0xC000008E, "A float divide by zero error has occurred in the "},
        {0xC000008F, "A float inexact result error has occurred in the "},
        {0xC0000090, "A float invalid operation error has occurred in the "},
        {0xC0000091, "A float overflow error has occurred in the "},
        {0xC0000092, "A float stach check error has occurred in the "},
        {0xC0000093, "A float underflow error has occurred in the "},
        {0xC0000094, "An integer divide by zero error has occurred in the "},
        {0xC0000095, "An integer overflow error has occurred in the "},
        {0xC00000FD, "A stack overflow error has occurred in the "},
    };
    // The message is the start from the table, the task name and " tool."; the caption is the same
    // for all codes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        Archi_exception e = translated(c.code, "Document Transmittal Dialog");
        EXPECT_EQ(e.message(), std::string(c.start) + "Document Transmittal Dialog tool.");
        EXPECT_EQ(e.caption, "An unexpected fault has occurred in the current tool.");
        // These codes have the top bit set and would be negative as signed 32-bit numbers, so they
        // are compared as unsigned.
        EXPECT_EQ(UInt32(e.code), c.code);
    }
}

// The blank before the name and the one after it both stay when the name is empty.
TEST(fault_translator, empty_task_name_leaves_two_blanks) {
    Archi_exception e = translated(0xC0000005, "");
    EXPECT_EQ(e.message(), "An access violation error has occurred in the  tool.");
}

// For such a code the translator must return normally, and the raw structured_exception then
// carries on to the caller.
TEST(fault_translator, unknown_codes_go_on_untranslated) {
    for (UInt32 code : {0x80000003u, 0x80000004u, 0xC0000006u, 0xC0000007u}) {
        SCOPED_TRACE(code);
        scoped_fault_translator guard;
        EXPECT_NO_THROW(structured_exception_translator(code, nullptr));
        EXPECT_THROW(raise_structured_exception(code), structured_exception);
    }
}

TEST(fault_translator, the_previous_translator_is_put_back) {
    auto sentinel = [](UInt32, _EXCEPTION_POINTERS*) {};
    // Installing a translator returns the one it replaces, and the tests use that to find out
    // which one is active.
    _se_translator_function before = _set_se_translator(sentinel);
    {
        scoped_fault_translator guard;
        // Installs the same function again, so the check changes nothing.
        EXPECT_EQ(_set_se_translator(&structured_exception_translator), &structured_exception_translator);
    }
    EXPECT_EQ(_set_se_translator(before), sentinel);
}

// Here the guard ends through unwinding and not at the end of its block. The null translator it
// found must be back all the same.
TEST(fault_translator, the_translator_is_removed_when_an_exception_leaves_the_guard) {
    _se_translator_function before = _set_se_translator(nullptr);
    try {
        scoped_fault_translator guard;
        raise_structured_exception(0xC0000094);
    } catch (const Archi_exception&) {
    }
    EXPECT_EQ(_set_se_translator(before), nullptr);
}

// The dispatch has to replace "previous" with the offered task before the handler runs, or the
// fault would blame the wrong tool. The text is composed while the task is still registered;
// afterwards the unwinding guard removes it.
TEST(fault_translator, a_fault_in_a_handler_names_the_task_that_was_offered_the_event) {
    struct faulting : Archi_task {
        std::string name() const override { return "Amendry Palette"; }
        bool on_menu_command(menu_event&) override { raise_structured_exception(0xC0000094); }
    } task;
    the_application.set_current_task_name("previous");
    scoped_fault_translator guard;
    try {
        scoped_task_registration registration(the_application, &task, false);
        the_application.menu_command(nullptr);
        FAIL() << "no fault";
    } catch (const Archi_exception& e) {
        EXPECT_EQ(e.message(), "An integer divide by zero error has occurred in the Amendry Palette tool.");
    }
    // the_application is shared between tests, so a leftover pointer to this local task would
    // reach later ones.
    EXPECT_TRUE(the_application.registered_tasks().empty());
}

} // namespace
