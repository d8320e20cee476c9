// The module's exports: the host hands over its function table and takes the entry table; the GDL
// extension asks for data.
#include <type_traits>

#include "host_calls/host_calls.h"

#include "addon/module_entry_count.h"

#include "gdl_service/gdl_data_service.h"

#include "shell/module_entries.h"

#include "gdl_extension/gdx_records.h"

extern "C" {

__attribute__((visibility("default"))) GSErrCode SetImportedFuncAddrs(void* const* functions, Int32 count) {
    Archi_frame::count_module_entry();
    return host_binding::bind(functions, count) ? NoError : APIERR_GENERAL;
}

__attribute__((visibility("default"))) GSErrCode GetExportedFuncAddrs(API_EntryTable* table) {
    Archi_frame::count_module_entry();
    if (table == nullptr) return APIERR_GENERAL;
    *table = module_entry_table();
    return NoError;
}

// One data request of the GDL extension: the answer's rows are appended to `result`. Nothing may cross
// into the other module, so a request that throws answers -7003 and leaves none of its rows behind.
__attribute__((visibility("default"))) short
GDXEntryPoint(const char* request, const gdx_parameters* parameters, gdx_table* result) {
    Archi_frame::count_module_entry();
    if (request == nullptr || parameters == nullptr || result == nullptr)
        return gdl_data_service::unknown_request;
    const std::size_t kept = result->size();
    try {
        gdl_data_service service;
        return service.process_request(request, *parameters, *result);
    } catch (...) {
        result->truncate(kept);
        return gdl_data_service::unknown_request;
    }
}

} // extern "C"

static_assert(std::is_same_v<decltype(&GDXEntryPoint), gdx_entry_point_fn>);
