#include "framework/xml_utf8.h"

#include "platform/gsroot/utf8.h"

namespace Archi_frame {
namespace {

constexpr char32_t replacement = 0xFFFD;

// Length of the valid sequence at `at` with its code point; 0 when none starts there.
std::size_t decode_one(const unsigned char* text, std::size_t length, std::size_t at, char32_t& code) {
    const unsigned char lead = text[at];
    std::size_t size = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    if (size == 0 || at + size > length) return 0;
    code = size == 1 ? lead : lead & (0x7F >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((text[at + i] & 0xC0) != 0x80) return 0;
        code = (code << 6) | (text[at + i] & 0x3F);
    }
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[size] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return size;
}

} // namespace

std::string utf8_from_wide(const std::u16string& text) { return GS::utf8_from_utf16(text); }

std::u16string wide_from_utf8(const char* text, std::size_t length) {
    std::u16string out;
    if (text == nullptr) return out;
    out.reserve(length);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t at = 0; at < length;) {
        char32_t code = replacement;
        std::size_t size = decode_one(bytes, length, at, code);
        if (size == 0) {
            code = replacement;
            size = 1;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
        at += size;
    }
    return out;
}

} // namespace Archi_frame
