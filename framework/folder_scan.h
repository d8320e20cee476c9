// The folder scan: a walk over a folder tree that offers every file passing a file_filter to an
// Archi_file_inspector, which decides which subfolders to enter and when to stop (Archi_file::scan).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "framework/file.h"
#include "framework/wildcard_pattern.h"

namespace Archi_frame {

class Archi_file_inspector {
public:
    virtual ~Archi_file_inspector() = default;
    // A file that passed the filter; true to go on with the scan, false to stop it.
    virtual bool inspect(const Archi_file& file) = 0;
    // True to descend into the subfolder.
    virtual bool enter_folder(const Archi_file&) { return true; }
};

// Judges a file by its name part and its extension (case-insensitive). The creator and file-type
// patterns are carried for callers that describe files by those codes; they never change the answer.
class file_filter {
public:
    // "????" as creator or file type stands for any. No failure.
    file_filter(std::string name, std::string extension, std::string creator, std::string file_type);

    bool accepts(const Archi_file& file) const;
    // False when the file gives no name.
    bool name_matches(const Archi_file& file) const;
    bool extension_matches(const Archi_file& file) const;
    // The position of the last "." when at most three characters follow it; none otherwise.
    static std::optional<std::size_t> extension_position(const std::string& name);
    // The name pattern, ".", the extension pattern: "*.gsm".
    std::string text() const;

private:
    wildcard_pattern name_pattern;
    wildcard_pattern extension_pattern;
    wildcard_pattern creator_pattern;
    wildcard_pattern file_type_pattern;
};

// What a scan runs with; both are the caller's.
struct file_scan_state {
    Archi_file_inspector* inspector = nullptr;
    file_filter* filter = nullptr;
};

} // namespace Archi_frame
