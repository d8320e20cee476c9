// The module's exports: the host hands over its function table and takes the entry table.
#include "addon/host_calls.h"
#include "addon/shell/module_entries.h"

extern "C" {

__attribute__((visibility("default"))) GSErrCode SetImportedFuncAddrs(void* const* functions, Int32 count) {
    return host_binding::bind(functions, count) ? NoError : APIERR_GENERAL;
}

__attribute__((visibility("default"))) GSErrCode GetExportedFuncAddrs(API_EntryTable* table) {
    if (table == nullptr) return APIERR_GENERAL;
    *table = module_entry_table();
    return NoError;
}

} // extern "C"
