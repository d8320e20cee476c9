// The library-folder browser: the file names of one library-part type's files that lie in the folders
// of the host's loaded libraries, found by walking those folders with the framework's folder scan. The
// type's file extension (and Mac file type) and an optional name pattern make the scan's filter.
//
// Nothing here reports a failure: a type the browser has no extension for, or a host that gives no
// libraries, leaves the names empty.
#pragma once

#include <vector>

#include "platform/acapi/records/library_records.h"
#include "platform/gsroot/gs_types.h"

#include "framework/folder_scan.h"
#include "framework/text.h"

namespace IO {
class Location;
}

namespace Archi_frame {

namespace Library {

// Appends the name of every file it is shown to the list (when there is one) and never stops the scan;
// subfolders are entered.
class Record_libparts : public Archi_file_inspector {
public:
    explicit Record_libparts(std::vector<wide_string>* names) : names(names) {}
    bool inspect(const Archi_file& file) override;

private:
    std::vector<wide_string>* names; // not owned
};

} // namespace Library

class Archi_library_browser {
public:
    // Type 0 (none), no name pattern, no names.
    Archi_library_browser();

    // Lists the files of the library-part type (the host's type codes 2-10). The current type again
    // changes nothing, so the names stay as they were even when the folders have changed; type 0 only
    // empties the names.
    void scan(Int32 type_code);
    // Rescans the current type with the pattern for the files' name part ("*" a wildcard, letter case
    // ignored; empty for any name). False when no file matches; the type stays current.
    bool set_name_pattern(const wide_string& pattern);

    // Raises Archi_except_badindex naming the class for an index outside the names.
    wide_string name(Int32 index) const;
    // The host library's part of the current type named as the listed file at the index, filled in by
    // the host; false for an index outside the names or when the host finds no such part.
    bool find_part(Int32 index, API_LibPart& record) const;
    Int32 type() const { return type_code; }
    const wide_string& name_pattern() const { return pattern; }
    const std::vector<wide_string>& names() const { return found; }

    // The file extension and Mac file type of a library-part type; empty for a type without files.
    static const char* extension_of(Int32 type_code);
    static const char* mac_file_type_of(Int32 type_code);
    // The Mac creator code of every library-part file.
    static constexpr const char* creator = "GSAC";

private:
    void scan_folder(const IO::Location& folder);

    Int32 type_code = 0;
    wide_string pattern;
    std::vector<wide_string> found;
};

} // namespace Archi_frame
