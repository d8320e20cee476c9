// The host's file-type manager: named groups of file types (description, extension, type and creator
// codes) that the file dialogs offer as their filters.
#pragma once

#include <string>
#include <vector>

#include "platform/gsroot/gs_types.h"

namespace FTM {

using GroupID = UInt32;
using TypeID = UInt32;

// The group every manager's top groups hang under.
constexpr GroupID RootGroup = 0;

struct FileType {
    // The check routine and user data are accepted and not used.
    FileType(const char* description, const char* extension, UInt32 mac_type, UInt32 mac_creator, Int32 icon,
             void* check_routine, void* user_data, bool visible);

    std::string description; // code-page text
    std::string extension;   // without its "."
    UInt32 mac_type = 0;
    UInt32 mac_creator = 0;
    Int32 icon = 0;
    bool visible = true;
};

class FileTypeManager {
public:
    // The name only tells managers apart.
    explicit FileTypeManager(const char* name);
    // Its groups are gone with it.
    ~FileTypeManager();
    FileTypeManager(const FileTypeManager&) = delete;
    FileTypeManager& operator=(const FileTypeManager&) = delete;

    // A new group; the parent is accepted and not used (groups do not nest here). The user data is
    // not used.
    GroupID AddGroup(const char* name, GroupID parent = RootGroup, void* user_data = nullptr);
    // Appends the type to the group; 0 for a group of no manager.
    TypeID AddType(const FileType& type, GroupID group);

private:
    std::string name_;
    std::vector<GroupID> groups_;
};

// The group's types in the order they were added; empty for a group no manager holds.
std::vector<FileType> GroupTypes(GroupID group);

} // namespace FTM
