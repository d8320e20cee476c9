/*
 * Keeps named groups of file types in one map shared by the whole program. A manager holds just
 * the ids of the groups it added and erases those entries when it is destroyed, while GroupTypes
 * hands out copies. The map and the id counters have no lock, so calls must not overlap.
 */
#include "platform/ftm/ftm.h"

#include <map>

namespace FTM {
namespace {

struct group_entry {
    std::string name;
    std::vector<FileType> types;
};

// Built on first call, so a manager used during static initialisation can already add groups.
std::map<GroupID, group_entry>& groups() {
    static std::map<GroupID, group_entry> all;
    return all;
}

// Starts at 1 because 0 is RootGroup.
GroupID next_group = 1;
TypeID next_type = 1;

} // namespace

FileType::FileType(const char* description, const char* extension, UInt32 mac_type, UInt32 mac_creator,
                   Int32 icon, void*, void*, bool visible)
    : description(description ? description : ""), extension(extension ? extension : ""), mac_type(mac_type),
      mac_creator(mac_creator), icon(icon), visible(visible) {}

FileTypeManager::FileTypeManager(const char* name) : name_(name ? name : "") {}

FileTypeManager::~FileTypeManager() {
    for (GroupID group : groups_)
        groups().erase(group);
}

GroupID FileTypeManager::AddGroup(const char* name, GroupID, void*) {
    const GroupID id = next_group++;
    groups()[id] = group_entry{name ? name : "", {}};
    groups_.push_back(id);
    return id;
}

TypeID FileTypeManager::AddType(const FileType& type, GroupID group) {
    auto it = groups().find(group);
    if (it == groups().end()) return 0;
    it->second.types.push_back(type);
    return next_type++;
}

std::vector<FileType> GroupTypes(GroupID group) {
    auto it = groups().find(group);
    return it == groups().end() ? std::vector<FileType>{} : it->second.types;
}

} // namespace FTM
