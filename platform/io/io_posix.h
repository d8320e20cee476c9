// Inside the file library: a location as a POSIX path (names in UTF-8) and back. Not for the modules.
#pragma once

#include <filesystem>
#include <string>

#include "platform/io/io_location.h"

namespace IO::posix {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(const std::u16string& text);
// UTF-8 to UTF-16; a byte that starts no valid sequence is read as a code-page character.
std::u16string utf16_from_utf8(const std::string& text);

// Empty for the empty location.
std::filesystem::path path_of(const Location& location);
std::filesystem::path path_of(const Location& folder, const Name& name);
// A location from a POSIX path text ("/" separated).
Location location_of(const std::string& posix_path);
Name name_of(const std::filesystem::path& file_name);

// Text for the user names a file as the user gave it: each path the host was given ("/tmp/out.xml",
// every location_of remembers its own) is shown in this system's form where the file library's path text
// ("\tmp\out.xml", or a longer path below it) stands in `text`. The module's own texts and bytes are
// left as they are; only what the host prints is rewritten.
void remember_user_path(const std::string& posix_path);
std::string user_text(const std::string& text);

// The IO status for a failed system call's errno.
GSErrCode status_of_errno(int error);

} // namespace IO::posix

namespace IO::posix {

// Whether the next write is to fail (the test hook of SetWriteFailureCountdown); counts the write.
bool consume_write_failure();

} // namespace IO::posix
