#include "platform/io/io_posix.h"

#include "platform/gsroot/utf8.h"

#include "platform/io/io_errors.h"

#include <cerrno>

namespace IO::posix {

std::string utf8_from_utf16(const std::u16string& text) { return GS::utf8_from_utf16(text); }

namespace {

// Length of the valid UTF-8 sequence at `at` and its code point; 0 when none starts there.
std::size_t decode_one(const std::string& text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || at + length > text.size()) return 0;
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last plane are no valid sequences.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

} // namespace

std::u16string utf16_from_utf8(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        std::size_t length = decode_one(text, at, code);
        if (length == 0) {
            out += GS::UniString(std::string(1, text[at]).c_str()).units();
            ++at;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
        at += length;
    }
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
