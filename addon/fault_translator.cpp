/*
 * Turns structured exceptions into Archi_exceptions that name the running tool. While a
 * scoped_fault_translator lives, the C++ runtime calls structured_exception_translator on a fault;
 * that looks the code up in the table, appends the current task's name and throws. A code outside
 * the table makes it return without throwing.
 */
#include "addon/fault_translator.h"

#include "framework/exceptions.h"

#include "addon/archi_application.h"

namespace Archi_frame {
namespace {

// `start` ends in "in the " so that a task name and " tool." can follow: a task named Wall gives
// "... has occurred in the Wall tool."
struct fault_text {
    UInt32 code;
    const char* start;
};

constexpr fault_text fault_texts[] = {
    {EXCEPTION_GUARD_PAGE, "A guard page error has occurred in the "},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "A data type misalignment error has occurred in the "},
    {EXCEPTION_ACCESS_VIOLATION, "An access violation error has occurred in the "},
    {EXCEPTION_INVALID_HANDLE, "An invalid handle error has occurred in the "},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "An illegal instruction error has occurred in the "},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "A noncontinuable error has occurred in the "},
    {EXCEPTION_INVALID_DISPOSITION, "A disposition error has occurred in the "},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "An array bounds error has occurred in the "},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "A float denormal operand error has occurred in the "},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "A float divide by zero error has occurred in the "},
    {EXCEPTION_FLT_INEXACT_RESULT, "A float inexact result error has occurred in the "},
    {EXCEPTION_FLT_INVALID_OPERATION, "A float invalid operation error has occurred in the "},
    {EXCEPTION_FLT_OVERFLOW, "A float overflow error has occurred in the "},
    {EXCEPTION_FLT_STACK_CHECK, "A float stach check error has occurred in the "},
    {EXCEPTION_FLT_UNDERFLOW, "A float underflow error has occurred in the "},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "An integer divide by zero error has occurred in the "},
    {EXCEPTION_INT_OVERFLOW, "An integer overflow error has occurred in the "},
    {EXCEPTION_STACK_OVERFLOW, "A stack overflow error has occurred in the "},
};

} // namespace

std::string fault_text_start(UInt32 code) {
    // An empty result is the sign of an unknown code, so no entry may have an empty text.
    for (const auto& entry : fault_texts)
        if (entry.code == code) return entry.start;
    return {};
}

void structured_exception_translator(UInt32 code, _EXCEPTION_POINTERS*) {
    const std::string user_text = "An unexpected fault has occurred in the current tool.";
    std::string system_text = fault_text_start(code);
    // Must come before the name is appended, since afterwards the text is never empty.
    if (system_text.empty()) return;
    system_text += the_application.current_task_name() + " tool.";
    // The fault code travels along as a signed number, so codes with the top bit set become
    // negative.
    throw Archi_exception(user_text, system_text, Int32(code));
}

// Keeps the translator it replaces, so guards can nest as long as they end in reverse order, as
// stack objects do.
scoped_fault_translator::scoped_fault_translator()
    : previous_(_set_se_translator(&structured_exception_translator)) {}

scoped_fault_translator::~scoped_fault_translator() {
    _set_se_translator(previous_);
}

} // namespace Archi_frame
