// Project files of the stand-in host: the project model as JSON. A file holds the project's state and
// teamwork members, its drawing databases with their elements and selection, its stories and its
// attributes, and the add-on data stored with it ("module_data", byte for byte in base64); what a
// session only passes through (call logs, edits, undo steps, report lines) is not kept.
//
// Element indexes are not stored: an element's index is its place among the elements of its type in
// the file, so deleted elements leave no gaps after a save and a load. Byte data (type records, memo
// parts, user data) is base64; texts are UTF-8. An element's memo parts are keyed by their slot in the
// host memo record (its byte offset / 8: "4" is the parameter list). A layer combination's attribute
// may list its per-layer states as "layer_states", a composite's its "fills".
//
// "library_parts" lists the project's library parts in library order: name, type, file, unique "id",
// "parent" subtype id, file "path", sizes, "parameters" and other "sections" (type, index, base64 data,
// text). A parameter is {"name", "type" (the host's type word), "value"} or, for an array, {"name",
// "type", "rows", "columns", "values"}. An object or lamp names the part it was placed from by its id
// ("library_part"); a placed library part may list its "parameters" in place of memo part 4.
#pragma once

#include <string>

#include "host/project/project.h"

namespace host {

// Reads a project file's text into `project`. False, with `project` unchanged and `error` saying what
// is wrong and where, for text that is not a valid project file: text that is no JSON (the byte at
// which it stops being JSON and the parser's reason), values nested more than 64 levels deep (the
// field they sit in), or a project the host cannot hold.
bool read_project(const std::string& text, project_model& project, std::string& error);
// The project file's text; never fails.
std::string write_project(const project_model& project);

// The same through a file; false (and `error`, with the system's reason) when the file cannot be read
// or written or its text is not a valid project file. Saving writes a temporary file of its own name
// beside the target, flushes it to the disk and renames it over the target, so a failed save leaves
// the old file as it was; a symbolic link is followed and the file it points to replaced; a read-only
// target is refused.
bool load_project_file(const std::string& path, project_model& project, std::string& error);
bool save_project_file(const std::string& path, const project_model& project, std::string& error);

// A line with the number of databases, stories and library parts; one line per library part (index,
// name, kind, unique id, number of parameters); one line per database (kind, id, name, element count and
// counts by element type), followed by a line for each placed library part with its parameters.
std::string project_summary(const project_model& project);

} // namespace host
