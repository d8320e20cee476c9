// The module's four entries, which the host calls in turn, and the entry table that names them.
#pragma once

#include "platform/acapi/host_table.h"

#include "framework/seam.h"

// Version word, the four entry wrappers, trailer.
API_EntryTable module_entry_table();

namespace Archi_frame {

// 2 after describing the add-on; 0 (nothing written) when the record's first word is not 0.
GSErrCode describe_addon(void* environment_record);
// The host's answer to the tool registration.
GSErrCode register_addon_interface();
// The host's answer to the settings-panel handler installation.
GSErrCode initialize_addon();
GSErrCode free_addon_data();

// Test seam: called first inside free_addon_data's entry, so that a test can make that entry throw
// (nothing in free_addon_data fails on its own). Empty unless a test installs one.
using free_entry_probe = void();
seam<free_entry_probe>& free_entry_probe_seam();

} // namespace Archi_frame
