// The entry table the module gives the host.
#pragma once

#include "platform/acapi/host_table.h"

// Version word, the four entry wrappers (null until the module has entries), trailer.
API_EntryTable module_entry_table();
