/*
 * Walks a folder tree depth first: the files of a folder that pass the filter go to the inspector
 * before its subfolders are entered, and one bool handed up through the recursion ends the whole
 * walk. The inspector and the filter sit in the state object that every level shares. The filter
 * splits a file name at a short extension and matches both parts in lower case.
 */
#include "framework/folder_scan.h"

#include "framework/constants.h"
#include "framework/text.h"

namespace Archi_frame {
namespace {

std::string any_code(std::string code) {
    return code == "????" ? std::string() : code;
}

} // namespace

// Name and extension are lowered here because the matching lowers the file's parts too; the two
// codes keep their case.
file_filter::file_filter(std::string name, std::string extension, std::string creator, std::string file_type)
    : name_pattern(to_lower(name), match_all_pattern),
      extension_pattern(to_lower(extension), match_all_pattern),
      creator_pattern(any_code(std::move(creator)), match_all_pattern),
      file_type_pattern(any_code(std::move(file_type)), match_all_pattern) {}

// "plan.gsm" gives 4 and "a." gives 1 with an empty extension, but "notes.html" gives none, since
// four characters follow its dot.
std::optional<std::size_t> file_filter::extension_position(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot - 1 > 3) return std::nullopt;
    return dot;
}

bool file_filter::accepts(const Archi_file& file) const {
    return name_matches(file) && extension_matches(file);
}

// Without a short extension the whole name is matched, so "notes.html" is tested as it stands.
bool file_filter::name_matches(const Archi_file& file) const {
    std::string name;
    if (!file.name(name)) return false;
    const auto dot = extension_position(name);
    return name_pattern.matches(to_lower(dot ? name.substr(0, *dot) : name));
}

bool file_filter::extension_matches(const Archi_file& file) const {
    std::string name;
    if (!file.name(name)) return false;
    const auto dot = extension_position(name);
    return extension_pattern.matches(to_lower(dot ? name.substr(*dot + 1) : std::string()));
}

std::string file_filter::text() const {
    return name_pattern.text() + "." + extension_pattern.text();
}

bool Archi_file::scan(file_scan_state& state, const Archi_file& entry, Archi_file_inspector* inspector,
                      file_filter* filter) {
    state.inspector = inspector;
    state.filter = filter;
    if (!entry.is_file()) return scan_folder(state, entry);
    std::string path;
    if (!entry.path_with_separator(path)) return false;
    // Keeps the text through the last separator, so the scan covers the folder that holds the
    // file, not the one file.
    return scan_folder(state, Archi_file(path.substr(0, path.rfind(path_separator[0]) + 1)));
}

bool Archi_file::scan_folder(file_scan_state& state, const Archi_file& folder) {
    bool go_on = true;
    const std::string path = folder.path();
    // Every file once, by its whole name: the filter reads name part and extension from it.
    for (const std::string& name : folder.entry_names(false)) {
        if (!go_on) break;
        Archi_file file(path + path_separator + name);
        if (state.filter == nullptr || state.filter->accepts(file))
            go_on = state.inspector == nullptr || state.inspector->inspect(file);
    }
    for (const std::string& name : folder.contents(true, "")) {
        if (!go_on) break;
        Archi_file subfolder(path + path_separator + name);
        // A refused subfolder is skipped with `go_on` still true, so its siblings are visited;
        // only a false from `inspect` ends the walk.
        if (state.inspector == nullptr || state.inspector->enter_folder(subfolder))
            go_on = scan_folder(state, subfolder);
    }
    return go_on;
}

} // namespace Archi_frame
