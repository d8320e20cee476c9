// Writing an export file whole or not at all.
#pragma once

#include <functional>
#include <string>

namespace IO {
class Location;
}
namespace export_xml {
class document_sink;
}

enum class export_write_result {
    written,
    // The file cannot be made or opened for writing (a missing or read-only folder, a read-only file).
    cannot_create,
    // A write, the close or the final rename failed (a full disk, for one).
    write_failed,
};

// Writes `content` as the whole content of the file at `target`: into a new file beside it, which
// replaces the target only once every write and the close succeeded. On failure the new file is
// removed again and an existing target keeps its old content.
export_write_result write_whole_file(const IO::Location& target, const std::string& content);

// The same for content made while it is written: `write` hands its pieces to the sink it is given, and
// they go into the new file at once. An exception from `write` removes the new file and leaves.
export_write_result write_whole_file(const IO::Location& target,
                                     const std::function<void(export_xml::document_sink&)>& write);
