#include "platform/io/io_posix.h"

#include "platform/gsroot/utf8.h"

#include "platform/io/io_errors.h"

#include <cerrno>

namespace IO::posix {

std::string utf8_from_utf16(const std::u16string& text) { return GS::utf8_from_utf16(text); }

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

Location location_of(const std::string& posix_path) {
    Location location;
    if (posix_path.empty()) return location;
    // Built through the UTF-16 constructor, so "\" in a POSIX name would split it; such names are not
    // reachable through the module's paths anyway.
    std::u16string text = utf16_from_utf8(posix_path);
    return Location(GS::UniString(text));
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
