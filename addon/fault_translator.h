// Turns processor faults inside guarded host callbacks into Archi_exceptions that name the tool.
#pragma once

#include <string>

#include "platform/win/seh.h"

namespace Archi_frame {

// Throws an Archi_exception for a known fault code; returns for any other, so the fault goes on.
void structured_exception_translator(UInt32 code, _EXCEPTION_POINTERS* info);

// The message that starts the text for a known fault code; empty for any other.
std::string fault_text_start(UInt32 code);

// Installs the translator for the lifetime of the guard and puts the previous one back after.
class scoped_fault_translator {
public:
    scoped_fault_translator();
    ~scoped_fault_translator();
    scoped_fault_translator(const scoped_fault_translator&) = delete;
    scoped_fault_translator& operator=(const scoped_fault_translator&) = delete;

private:
    _se_translator_function previous_;
};

} // namespace Archi_frame
