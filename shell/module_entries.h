// The module's four entries, which the host calls in turn, and the entry table that names them.
#pragma once

#include "platform/acapi/host_table.h"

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

} // namespace Archi_frame
