// Names and locations of the host's file library. A location is a list of local names, absolute or
// relative; its path text uses the separator "\" and the host code page (or UTF-16 in a GS::UniString).
// The file-system calls map a location onto a POSIX path ("\tmp\a.xml" is /tmp/a.xml).
#pragma once

#include <vector>

#include "platform/gsroot/gs_string.h"
#include "platform/gsroot/gs_types.h"

namespace IO {

// One local name: a file or folder name without separators.
class Name {
public:
    Name() = default;
    Name(const char* name); // code-page text; null gives the empty name
    Name(const GS::UniString& name);
    const GS::UniString& ToString() const { return name_; }
    bool IsEmpty() const { return name_.IsEmpty(); }
    friend bool operator==(const Name&, const Name&) = default;

private:
    GS::UniString name_;
};

class Location {
public:
    // The empty location: it names nothing, and every file-system call on it answers EntryNotFound.
    Location() = default;
    // From a path text; "\" and "/" both separate, a leading one makes the location absolute, empty
    // pieces are skipped. The empty text gives the empty location.
    explicit Location(const char* path); // code-page text
    explicit Location(const GS::UniString& path);

    bool IsEmpty() const { return !absolute_ && names_.empty(); }
    bool IsAbsolute() const { return absolute_; }
    // EntryNotFound when there is no local name.
    GSErrCode GetLastLocalName(Name* name) const;
    // EntryNotFound when there is no local name (the location is unchanged).
    GSErrCode DeleteLastLocalName();
    // BadName for an empty name or one holding a separator or a zero character.
    GSErrCode AppendToLocal(const Name& name);
    // The path text: "\" before every name of an absolute location ("\" alone for the root).
    // EntryNotFound (and an empty path) for the empty location; ErrParam for a null output.
    GSErrCode ToPath(GS::UniString* path) const;

    const std::vector<Name>& local_names() const { return names_; }
    friend bool operator==(const Location&, const Location&) = default;

private:
    void parse(const GS::UniString& path);

    std::vector<Name> names_;
    bool absolute_ = false;
};

} // namespace IO
