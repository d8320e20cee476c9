#include "platform/win/seh.h"

namespace {

// As in the run-time library, each thread has its own translator.
thread_local _se_translator_function installed = nullptr;

} // namespace

_se_translator_function _set_se_translator(_se_translator_function translator) {
    const _se_translator_function previous = installed;
    installed = translator;
    return previous;
}

void raise_structured_exception(UInt32 code) {
    // A translator that throws ends the fault here; one that returns lets it go on untranslated.
    if (installed != nullptr) installed(code, nullptr);
    throw structured_exception{code};
}
