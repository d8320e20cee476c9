/*
 * Adapts the platform's UTF conversions to the XML model; a null pointer gives the empty text
 * before a view is built on it.
 */
#include "framework/xml_utf8.h"

#include "platform/gsroot/utf8.h"

namespace Archi_frame {

std::string utf8_from_wide(const std::u16string& text) {
    return GS::utf8_from_utf16(text);
}

std::u16string wide_from_utf8(const char* text, std::size_t length) {
    std::u16string out;
    if (text == nullptr) return out;
    GS::utf16_from_utf8(std::string_view(text, length), out, GS::utf8_invalid::replace);
    return out;
}

} // namespace Archi_frame
