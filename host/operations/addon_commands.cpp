// Add-on commands run in another project file. The stand-in host keeps one add-on module: it opens the
// other file as a second project, makes it the project the host operations work on while the add-on
// answers the command, and then puts the calling project back. Nothing of the calling project (its
// current database, undo steps, report lines) changes through the call.
#include <cstdint>
#include <utility>

#include "platform/io/io_location.h"
#include "platform/io/io_posix.h"

#include "host/host_state.h"
#include "host/loader/registrations.h"
#include "host/operations/function_table.h"
#include "host/project/project_file.h"

namespace {

// Swaps the second project in and puts the caller's back on every way out.
class other_project_scope {
public:
    other_project_scope(host::project_model& other, const std::string& key)
        : other_(other), previous_(std::exchange(host::state().running_in_other_project, key)) {
        std::swap(host::state().project, other_);
    }
    ~other_project_scope() {
        std::swap(host::state().project, other_);
        host::state().running_in_other_project = previous_;
    }
    other_project_scope(const other_project_scope&) = delete;
    other_project_scope& operator=(const other_project_scope&) = delete;

private:
    host::project_model& other_;
    std::string previous_;
};

// The open second project of the file; null when the file cannot be opened as a project.
host::project_model* open_other_project(const IO::Location& location, std::string& key) {
    GS::UniString path;
    if (location.ToPath(&path) != NoError) return nullptr;
    key = IO::posix::utf8_from_utf16(path.units());
    auto& open = host::state().other_projects;
    if (auto it = open.find(key); it != open.end()) return &it->second;
    host::project_model opened;
    std::string error;
    if (!host::load_project_file(IO::posix::path_of(location).string(), opened, error)) return nullptr;
    opened.untitled = false;
    opened.file_path = key;
    return &open.emplace(key, std::move(opened)).first->second;
}

} // namespace

GSErrCode host_op_call_addon_command(API_AddonToken, const IO::Location* project_file, const void* addon_id8,
                                     UInt32 command, UInt32 version, char** parameter, bool silent, void*) {
    if (project_file == nullptr || addon_id8 == nullptr) return APIERR_GENERAL;
    // A command is not passed on from inside another command's project.
    if (!host::state().running_in_other_project.empty()) return APIERR_GENERAL;
    std::string key;
    host::project_model* other = open_other_project(*project_file, key);
    if (other == nullptr) return APIERR_BADID;
    other_project_scope scope(*other, key);
    return host::post_addon_command(command, version, UInt64(reinterpret_cast<std::uintptr_t>(parameter)),
                                    silent ? 1 : 0);
}
