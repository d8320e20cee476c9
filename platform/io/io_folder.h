// A folder of the host's file library, bound to a location: listing, entry types, creating, copying,
// moving and deleting the entries in it.
#pragma once

#include "platform/gsroot/gs_types.h"
#include "platform/io/io_location.h"

namespace IO {

class Folder {
public:
    enum OnNotFound : Int32 { Fail = 0, Create = 1 };
    enum EntryType : Int32 { FileEntry = 0, FolderEntry = 1, OtherEntry = 2 };
    // Answers true to go on with the listing.
    using EnumCallback = bool (*)(const Folder& folder, const Name& name, bool is_folder, void* user_data);

    // With Create a missing folder is made (its parent must exist).
    explicit Folder(const Location& location, OnNotFound not_found = Fail);

    // NoError when a folder is there; EntryNotFound, WrongEntryType for a file.
    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

    // Calls back once per file and folder, in the byte order of their names (so listings repeat);
    // other kinds of entries are skipped. The folder's status when it is not there, IOFailed when the
    // listing breaks off.
    GSErrCode Enumerate(EnumCallback callback, void* user_data) const;
    // EntryNotFound when nothing of that name is there.
    GSErrCode GetType(const Name& name, EntryType* type) const;
    // An empty file; EntryExists when the name is taken. The entry record is not used.
    GSErrCode CreateFile(const Name& name, void* entry = nullptr);
    // EntryExists when the name is taken.
    GSErrCode CreateFolder(const Name& name);
    // Copies the file `name` into `target` as `new_name`, whole or not at all; EntryExists when the new
    // name is taken, WrongEntryType when `name` is no file.
    GSErrCode Copy(const Name& name, const Folder& target, const Name& new_name) const;
    // Moves the entry `name` into `target` as `new_name` in one step, replacing a file there.
    GSErrCode Move(const Name& name, const Folder& target, const Name& new_name);
    // Deletes a file or an empty folder; EntryNotFound, EntryExists for a folder that is not empty.
    // The data safety and access-denied treatment are accepted and not used.
    GSErrCode Delete(const Name& name, Int32 data_safety = 0, Int32 access_denied_treatment = 2);

private:
    Location location_;
    GSErrCode status_ = NoError;
};

} // namespace IO
