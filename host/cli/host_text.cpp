/*
 * Turns text between UTF-8 and the code page through UTF-16 as the middle step, and locates
 * characters for error messages. The way in is strict and stops at the first character it cannot
 * carry over; its byte offset is what character_at and column_of expect. The way out reports no
 * failure and gives an empty string instead.
 */
#include "host/cli/host_text.h"

#include <algorithm>

#include "platform/gsroot/ch.h"
#include "platform/gsroot/utf8.h"

namespace host {
namespace {

// The length of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none.
std::size_t sequence_length(unsigned char lead) {
    // Continuation bytes, 0xC0, 0xC1 and 0xF5 upwards start no sequence, so they count as one byte
    // and a scan still moves on.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

} // namespace

bool code_page_of_utf8(std::string_view utf8, std::string& out, std::size_t& bad_at) {
    out.clear();
    for (std::size_t at = 0; at < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[at]);
        if (lead < 0x80) {
            out += char(lead);
            ++at;
            continue;
        }
        // One character at a time, so that the first one refused is the one told.
        const std::size_t length = std::min(sequence_length(lead), utf8.size() - at);
        // A character beyond 16 bits becomes two UTF-16 units, so the size test refuses it before
        // the conversion.
        std::u16string wide;
        char byte[2] = {};
        if (!GS::utf16_from_utf8(utf8.substr(at, length), wide, GS::utf8_invalid::refuse) ||
            wide.size() != 1 || CHUnicode2ANSI(wide.data(), 1, byte, 2) != 1) {
            out.clear();
            bad_at = at;
            return false;
        }
        out += byte[0];
        at += length;
    }
    return true;
}

std::string utf8_of_code_page(std::string_view text) {
    if (text.empty()) return {};
    // Each code-page byte gives at most one UTF-16 unit, so the text's own length plus one is
    // enough room.
    std::u16string wide(text.size() + 1, u'\0');
    const Int32 n = CHANSI2Unicode(text.data(), Int32(text.size()), wide.data(), Int32(wide.size()));
    wide.resize(n < 0 ? 0 : std::size_t(n));
    return GS::utf8_from_utf16(wide);
}

std::string character_at(std::string_view utf8, std::size_t at) {
    if (at >= utf8.size()) return {};
    const std::size_t length =
        std::min(sequence_length(static_cast<unsigned char>(utf8[at])), utf8.size() - at);
    std::u16string wide;
    if (!GS::utf16_from_utf8(utf8.substr(at, length), wide, GS::utf8_invalid::refuse)) {
        static const char digits[] = "0123456789ABCDEF";
        const unsigned char byte = static_cast<unsigned char>(utf8[at]);
        return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 15];
    }
    return std::string(utf8.substr(at, length));
}

std::size_t column_of(std::string_view utf8, std::size_t at) {
    std::size_t column = 1;
    // Continuation bytes (10xxxxxx) are not counted: in "éa" the 'a' at byte 2 is in column 2.
    for (std::size_t i = 0; i < at && i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++column;
    return column;
}

} // namespace host
