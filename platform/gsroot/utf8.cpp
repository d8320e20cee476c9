/*
 * Converts text between UTF-16 and UTF-8. Towards UTF-8, surrogate pairs are joined and a lone
 * surrogate becomes U+FFFD, so that direction has no failure result. Towards UTF-16, decode_one
 * checks one sequence at a time, and the caller's utf8_invalid choice decides what happens to a
 * bad byte.
 */
#include "platform/gsroot/utf8.h"

#include "platform/gsroot/ch.h"

namespace GS {

std::string utf8_from_utf16(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // U+20AC, for example, becomes E2 82 AC.
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

namespace {

// Length of the valid sequence at `at` with its code point; 0 when none starts there.
std::size_t decode_one(std::string_view text, std::size_t at, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes.
    code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Smallest code point per length, to refuse overlong forms: E0 80 80 decodes to 0, below
    // 0x800.
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

char16_t code_page_unit(char byte) {
    UniChar unit[2] = {};
    return CHANSI2Unicode(&byte, 1, unit, 2) == 1 ? unit[0] : char16_t(0xFFFD);
}

} // namespace

bool utf16_from_utf8(std::string_view text, std::u16string& out, utf8_invalid invalid) {
    out.clear();
    // Enough for any input, as no byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = 0;
        const std::size_t length = decode_one(text, at, code);
        if (length == 0) {
            if (invalid == utf8_invalid::refuse) {
                out.clear();
                return false;
            }
            out += invalid == utf8_invalid::code_page ? code_page_unit(text[at]) : char16_t(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next one; a cut-off E2 82
            // at the end gives two replacement units.
            ++at;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, split into 0x3D and 0x200, hence D83D DE00.
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
        at += length;
    }
    return true;
}

} // namespace GS
