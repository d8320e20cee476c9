// Structured-exception translation as the Windows run-time library offers it. Real processor signals are
// not translated here: a fault is raised on purpose through raise_structured_exception, which passes it
// to the translator installed on the calling thread, as the run-time library does for a real fault.
#pragma once

#include "platform/gsroot/gs_types.h"

struct _EXCEPTION_POINTERS; // opaque: the translators of this system never read it

using _se_translator_function = void (*)(UInt32 code, _EXCEPTION_POINTERS* info);

// Installs `translator` for the calling thread and answers the one installed before (null for none).
_se_translator_function _set_se_translator(_se_translator_function translator);

// Thrown by raise_structured_exception when the translator returns (or none is installed): the fault
// goes on as an untranslated structured exception, which only a catch-all handler catches.
struct structured_exception {
    UInt32 code;
};

// Simulates a processor fault with the given Windows exception code on the calling thread.
[[noreturn]] void raise_structured_exception(UInt32 code);

// The fault codes named by the translators.
constexpr UInt32 EXCEPTION_GUARD_PAGE = 0x80000001;
constexpr UInt32 EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr UInt32 EXCEPTION_BREAKPOINT = 0x80000003;
constexpr UInt32 EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr UInt32 EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr UInt32 EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr UInt32 EXCEPTION_INVALID_HANDLE = 0xC0000008;
constexpr UInt32 EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr UInt32 EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025;
constexpr UInt32 EXCEPTION_INVALID_DISPOSITION = 0xC0000026;
constexpr UInt32 EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr UInt32 EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
constexpr UInt32 EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr UInt32 EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr UInt32 EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr UInt32 EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr UInt32 EXCEPTION_FLT_STACK_CHECK = 0xC0000092;
constexpr UInt32 EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr UInt32 EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr UInt32 EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr UInt32 EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
