#include "platform/io/io_posix.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/gsroot/utf8.h"
#include "platform/io/io_errors.h"

namespace IO::posix {

std::string utf8_from_utf16(const std::u16string& text) {
    return GS::utf8_from_utf16(text);
}

std::u16string utf16_from_utf8(const std::string& text) {
    std::u16string out;
    GS::utf16_from_utf8(text, out, GS::utf8_invalid::code_page);
    return out;
}

std::filesystem::path path_of(const Location& location) {
    if (location.IsEmpty()) return {};
    std::string text = location.IsAbsolute() ? "/" : "";
    for (const Name& name : location.local_names()) {
        if (!text.empty() && text.back() != '/') text += '/';
        text += utf8_from_utf16(name.ToString().units());
    }
    return std::filesystem::path(text);
}

std::filesystem::path path_of(const Location& folder, const Name& name) {
    Location entry = folder;
    if (entry.AppendToLocal(name) != NoError) return {};
    return path_of(entry);
}

namespace {

Location parsed(const std::string& posix_path) {
    // Built through the UTF-16 constructor, so "\" in a POSIX name would split it; such names are not
    // reachable through the module's paths anyway.
    return Location(GS::UniString(utf16_from_utf8(posix_path)));
}

// The library's path text of each path the user gave, with that path; a handful in a session.
std::vector<std::pair<std::string, std::string>>& user_paths() {
    static std::vector<std::pair<std::string, std::string>> paths;
    return paths;
}

bool ends_path(char c) {
    return c == '\'' || c == '"' || c == '\n' || c == '\r';
}

} // namespace

void remember_user_path(const std::string& posix_path) {
    const Location location = parsed(posix_path);
    GS::UniString text;
    if (location.ToPath(&text) != NoError) return;
    std::string library_text = utf8_from_utf16(text.units());
    std::string shown = posix_path;
    while (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    // A path without a separator reads alike either way.
    if (library_text == shown || library_text.find('\\') == std::string::npos) return;
    auto& paths = user_paths();
    for (const auto& known : paths)
        if (known.first == library_text) return;
    paths.emplace_back(std::move(library_text), std::move(shown));
    // The longest first, so that a path below another is matched whole.
    std::stable_sort(paths.begin(), paths.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

std::string user_text(const std::string& text) {
    const auto& paths = user_paths();
    if (paths.empty() || text.find('\\') == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto match = std::find_if(paths.begin(), paths.end(), [&](const auto& known) {
            const std::string& from = known.first;
            if (text.compare(i, from.size(), from) != 0) return false;
            // The whole of a name: what follows is the end, a separator or no part of a name.
            const std::size_t after = i + from.size();
            return after == text.size() || text[after] == '\\' || text[after] == ' ' || text[after] == '.' ||
                   ends_path(text[after]) || text[after] == ':' || text[after] == ',' || text[after] == ')';
        });
        if (match == paths.end()) {
            out += text[i++];
            continue;
        }
        out += match->second;
        i += match->first.size();
        // Below the given path the names follow with the library's separator up to the path's end.
        for (; i < text.size() && !ends_path(text[i]); ++i)
            out += text[i] == '\\' ? '/' : text[i];
    }
    return out;
}

Location location_of(const std::string& posix_path) {
    if (posix_path.empty()) return Location();
    remember_user_path(posix_path);
    return parsed(posix_path);
}

Name name_of(const std::filesystem::path& file_name) {
    return Name(GS::UniString(utf16_from_utf8(file_name.string())));
}

GSErrCode status_of_errno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return EntryNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return AccessDenied;
    case EEXIST:
    case ENOTEMPTY:
        return EntryExists;
    case EISDIR:
        return WrongEntryType;
    case EFBIG:
        return TooLarge;
    default:
        return IOFailed;
    }
}

} // namespace IO::posix
