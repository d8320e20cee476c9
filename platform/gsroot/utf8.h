// UTF-8 to and from UTF-16, shared by the file library, the resource reader and the XML model.
#pragma once

#include <string>
#include <string_view>

namespace GS {

// A lone surrogate becomes U+FFFD. No failure.
std::string utf8_from_utf16(const std::u16string& text);

// What the decoder makes of a byte that starts no valid sequence: a stray continuation byte, a lead
// byte whose sequence is cut short or broken, an overlong form, an encoded surrogate or a code point
// past U+10FFFF. Such a byte is taken alone, and decoding goes on with the next byte.
enum class utf8_invalid {
    replace,   // U+FFFD
    code_page, // the byte read as a character of the host code page
    refuse,    // the whole text is refused
};

// UTF-8 to UTF-16 into `out` (replaced). False, with `out` empty, only when `invalid` is refuse and
// the text holds such a byte.
bool utf16_from_utf8(std::string_view text, std::u16string& out, utf8_invalid invalid);

} // namespace GS
