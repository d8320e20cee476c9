// The calls by which the host, its dialog manager or the GDL extension enter the module, counted: while
// the count stands still no code of the module has run, so nothing the module holds has changed.
#pragma once

#include "platform/gsroot/gs_types.h"

namespace Archi_frame {

// Called first by every way into the module.
void count_module_entry() noexcept;
UInt64 module_entry_count() noexcept;

} // namespace Archi_frame
