// The host's loaded libraries ('GLIB'): their folders as locations made in place in a handle that the
// caller frees, the one the add-on's own folders go in, and the single folder a project may name apart.
#include <new>

#include "platform/acapi/host_table.h"
#include "platform/acapi/records/project_info.h"
#include "platform/gsroot/gs_memory.h"
#include "platform/io/io_location.h"

#include "host/host_state.h"

namespace host {

GSErrCode library_info(void* record, void*, void*) {
    if (record == nullptr) return APIERR_GENERAL;
    auto* info = static_cast<API_LibraryInfo*>(record);
    const project_model& project = state().project;
    const auto& libraries = project.libraries;
    if (libraries.empty()) return APIERR_GENERAL;
    GSHandle handle = BMAllocateHandle(GSSize(libraries.size() * sizeof(IO::Location)), ALLOCATE_CLEAR, 0);
    if (handle == nullptr) return APIERR_GENERAL;
    for (std::size_t i = 0; i < libraries.size(); ++i)
        new (*handle + i * sizeof(IO::Location)) IO::Location(libraries[i].c_str());
    info->count = Int32(libraries.size());
    info->locations = handle;
    info->index = project.own_library;
    // Kept by the host until the next 'GLIB', as its own locations are.
    static IO::Location single;
    single = IO::Location(project.single_library_folder.c_str());
    info->single_folder = project.single_library_folder.empty() ? 0 : 1;
    info->folder = project.single_library_folder.empty() ? nullptr : &single;
    return NoError;
}

} // namespace host
