// Archi_file: the framework's handle on one entry of the file system, a file or a folder, named by a
// host location. Paths are 8-bit texts with the separator "\"; an extension is written with its leading
// "."; every operation answers true or false (or an empty result) and never throws for a host failure.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gsroot/gs_memory.h"
#include "platform/gsroot/gs_types.h"

#include "framework/text.h"

namespace IO {
class File;
class Location;
} // namespace IO

namespace Archi_frame {

class Archi_file_inspector;
class file_filter;
struct file_scan_state;

class Archi_file {
public:
    // The host's open modes as this class uses them: reading in 0 and 3, writing in 1 to 4.
    static constexpr UInt32 read_mode = 0;
    static constexpr UInt32 read_write_mode = 3;

    // Without location: names and paths are empty and every operation fails.
    Archi_file();
    explicit Archi_file(const IO::Location& location);
    explicit Archi_file(const std::string& path);
    explicit Archi_file(const wide_string& path);
    // folder + "\" + name, then the extension unless `no_extension` (appended as it is, no "." added).
    Archi_file(std::string folder, std::string name, std::string extension, bool no_extension);
    // Volume and folder numbers name nothing on this platform: an object without location.
    Archi_file(Int16 volume, Int32 folder, const std::string& name);
    // A copy has its own location and starts closed, in the other's mode.
    Archi_file(const Archi_file& other);
    Archi_file& operator=(const Archi_file& other);
    virtual ~Archi_file();

    // --- Names, paths, kinds ---
    // Empty without location or when the host gives no path.
    std::string path() const;
    // False without location or path; a folder's path gets a final "\".
    bool path_with_separator(std::string& out) const;
    // True when the entry is a folder and `text` is longer than "\" and ends with it.
    bool ends_with_separator(const std::string& text) const;
    // False without location or name.
    bool name(std::string& out) const;
    bool wide_name(wide_string& out) const;
    // The name up to its first "."; empty without location.
    std::string name_without_extension() const;
    // 0 file, 1 folder, 2 another kind; -1 when nothing is there or the type cannot be had.
    Int32 entry_type() const;
    bool is_file() const { return entry_type() == 0; }
    bool is_folder() const { return entry_type() == 1; }
    // False only when the host says that nothing is there; any other answer counts as present.
    static bool exists(const std::string& path);
    bool is_open() const { return file != nullptr; }
    // Null without location.
    const IO::Location* host_location() const { return location.get(); }

    // --- Folders ---
    // True when the host made the folder (its parent must exist).
    static bool create_folder(const IO::Location& location);
    // True when the folder is there afterwards, missing parents made too.
    static bool create_folder_tree(const IO::Location& location);
    // The containing folder; without location when this has none.
    Archi_file parent() const;
    std::string parent_path() const;
    // The subfolder of exactly that name (case counts); an object without location when there is none.
    Archi_file subfolder(const std::string& wanted) const;
    // Names in this folder in the host's listing order: the subfolders, or the files whose names end
    // with `extension` (any case; "." put in front when missing), given without their last extension.
    // Empty when the folder gives no listing.
    std::vector<std::string> contents(bool folders, std::string extension) const;

    // --- Opening and closing ---
    // True when the file is open in mode `wanted` afterwards; a folder or a missing file fails.
    bool open(UInt32 wanted);
    // Makes the file when nothing is there, opens it and sets its type (from the extension) and
    // creator codes. False when it cannot be made or opened.
    bool create(UInt32 creator, std::string extension, UInt32 wanted);
    // False when the host reports a failure on closing; true when nothing was open.
    bool close();
    // False when no file is open (the output is then untouched).
    bool get_size(UInt32& size) const;
    bool get_type_info(UInt32& type, UInt32& creator) const;
    // The type code of an extension: up to five characters after its first ".", 8 bits each. No failure.
    static UInt32 extension_type_code(std::string extension);

    // --- Reading and writing; each opens the file in mode 3 first when it is not open ---
    // `count` bytes into the handle's block, or as many as are left before the end when that is at
    // least one. False when the file cannot be read, nothing is left, or the handle is null or smaller
    // than `count`.
    bool read_bytes(GSHandle handle, UInt32 count);
    // One line without its terminator (CR and LF each end one); empty at the end or on failure.
    std::string read_line();
    // Replaces the whole content by `count` bytes of `block` (0: the BM block's own size), whole or not
    // at all: on failure the old content stays. False when not open for writing or the write fails.
    bool write_bytes(GSConstPtr block, UInt32 count);
    // An empty text: true, nothing done. Else as write_bytes.
    bool write_text(std::string text);
    // Adds the text at the end, whole or not at all, and closes the file. False on any failure.
    bool append_text(std::string text);
    // Copies this file onto `destination` (a file or nothing). The destination is replaced only by a
    // finished copy; false leaves it as it was.
    bool copy_to(Archi_file destination) const;

    // --- Folder scan (framework/folder_scan.h) ---
    // Walks the folder (a file: its folder) and its subfolders, files first, offering every file that
    // passes `filter` to `inspector`. False when the inspector stopped the walk or a file's folder path
    // cannot be had.
    static bool scan(file_scan_state& state, const Archi_file& entry, Archi_file_inspector* inspector,
                     file_filter* filter);
    // One folder and, by recursion, its subfolders; false when the inspector stopped the walk.
    static bool scan_folder(file_scan_state& state, const Archi_file& folder);

private:
    // Full names of the entries of one kind in this folder, in listing order.
    std::vector<std::string> entry_names(bool folders) const;
    bool open_for_use();
    bool replace_content(const char* data, UInt32 count);

    std::unique_ptr<IO::Location> location;
    std::unique_ptr<IO::File> file;
    UInt32 mode = read_write_mode;
};

} // namespace Archi_frame
