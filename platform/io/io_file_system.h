// The host's file-system object: its special locations and the making of folders. The special
// locations are folders under the host's home, a POSIX folder given with set_host_home (the host's
// --home) or, until then, by the environment variable VELMORAN_HOST_HOME.
#pragma once

#include <string>

#include "platform/gsroot/gs_types.h"
#include "platform/io/io_location.h"

namespace IO {

class FileSystem {
public:
    enum SpecialFolderID : Int32 {
        UserSettingsFolder = 16, // the user's settings: <home>/Settings
    };

    // EntryNotFound when the host has no home, ErrParam for an unknown id or a null output. The folder
    // itself need not exist.
    GSErrCode GetSpecialLocation(SpecialFolderID id, Location* location) const;
    // The last folder of the location; its parent must exist. EntryExists when something is there.
    GSErrCode CreateFolder(const Location& location);
    // The folder and every missing folder above it; NoError when the folder is there already,
    // WrongEntryType when a file stands in the way.
    GSErrCode CreateFolderTree(const Location& location);
};

extern FileSystem fileSystem;

// An empty path leaves the host without a home.
void set_host_home(const std::string& posix_path);
// Back to the environment's home.
void reset_host_home();
// The home in force: the one set, or the environment's; empty for none.
std::string host_home();

} // namespace IO
