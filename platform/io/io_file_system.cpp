/*
 * Finds the folders kept under the host's home and makes folders. The home is one process-wide
 * setting, asked anew at every lookup: a home that was set wins over the environment until it is
 * reset. Finding a location creates nothing, so a caller that needs the folder can hand the
 * location to CreateFolderTree.
 */
#include "platform/io/io_file_system.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

#include <sys/stat.h>

#include "platform/io/io_errors.h"
#include "platform/io/io_posix.h"

namespace IO {
namespace {

std::optional<std::string>& chosen_home() {
    static std::optional<std::string> home;
    return home;
}

GSErrCode make_folder(const std::filesystem::path& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return NoError;
    return posix::status_of_errno(errno);
}

} // namespace

FileSystem fileSystem;

void set_host_home(const std::string& posix_path) {
    chosen_home() = posix_path;
}

void reset_host_home() {
    chosen_home().reset();
}

std::string host_home() {
    // An empty home that was set counts too: it hides the environment's, which an unset optional
    // does not.
    if (chosen_home()) return *chosen_home();
    const char* from_environment = std::getenv("VELMORAN_HOST_HOME");
    return from_environment != nullptr ? from_environment : "";
}

GSErrCode FileSystem::GetSpecialLocation(SpecialFolderID id, Location* location) const {
    if (location == nullptr) return ErrParam;
    const std::string home = host_home();
    if (home.empty()) return EntryNotFound;
    switch (id) {
    case UserSettingsFolder: {
        Location settings = posix::location_of(home);
        // The result is built aside, so a failed append leaves *location as it was.
        if (GSErrCode error = settings.AppendToLocal(Name("Settings")); error != NoError) return error;
        *location = settings;
        return NoError;
    }
    }
    return ErrParam;
}

GSErrCode FileSystem::CreateFolder(const Location& location) {
    const auto path = posix::path_of(location);
    if (path.empty()) return EntryNotFound;
    return make_folder(path);
}

GSErrCode FileSystem::CreateFolderTree(const Location& location) {
    const auto path = posix::path_of(location);
    if (path.empty()) return EntryNotFound;
    // Walk down from the top, making what is missing.
    std::filesystem::path partial;
    // For /a/b/c the partial paths are /, /a, /a/b and /a/b/c. Folders made before a failure stay.
    for (const auto& piece : path) {
        partial /= piece;
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode)) return WrongEntryType;
            continue;
        }
        if (errno != ENOENT) return posix::status_of_errno(errno);
        // EntryExists is passed over because another process may make the folder between the stat
        // and the mkdir.
        if (GSErrCode error = make_folder(partial); error != NoError && error != EntryExists) return error;
    }
    return NoError;
}

} // namespace IO
